# Writes the linker's dynamic list of the desktop program: every symbol the front-end module
# names, defined there or not (its references to the engine, and its own copies of the engine's
# inline functions and their static objects, which must resolve to the program's one copy). The
# program exports those it has and keeps the rest of its symbols to itself, so its dynamic symbol
# table stays small. Run as a script: cmake -DNM=... -DMODULE=... -DOUT=... -P dynamic_list.cmake
execute_process(COMMAND ${NM} -D --format=posix ${MODULE} OUTPUT_VARIABLE _syms COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" _syms "${_syms}")
set(_list "{\n")
foreach(line IN LISTS _syms)
  # "name type [value size]"; versioned names (name@VERSION) are the system libraries'.
  string(REGEX MATCH "^[^ @]+ " _name "${line}")
  if(_name)
    string(STRIP "${_name}" _name)
    string(APPEND _list "  \"${_name}\";\n")
  endif()
endforeach()
string(APPEND _list "};\n")
file(WRITE ${OUT}.tmp "${_list}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.tmp ${OUT})
file(REMOVE ${OUT}.tmp)
