# Starting the programs of a cross build on this machine. CMAKE_CROSSCOMPILING_EMULATOR (set by
# the toolchain file) runs a target program here; CTest puts it in front of the commands it starts
# itself (add_test with a target, discovered GoogleTest cases), but not in front of the programs
# those start in turn: a test that runs `teddylane`, or a GoogleTest death test that starts its
# own program again by argv[0].
#
# tl_launcher(TARGET VAR) sets VAR to the command that starts TARGET: the program itself in a
# native build. In a cross build it writes the launcher script <binary dir>/TARGET-emulated, which
# runs the program through the emulator with the script itself as the program's argv[0] (qemu's
# -0), and gives the target the same argv[0] in the emulator CTest uses; so a program that starts
# itself again by argv[0] comes back through the launcher, and so through the emulator.
function(tl_launcher target var)
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(${var} $<TARGET_FILE:${target}> PARENT_SCOPE)
    return()
  endif()
  set(launcher ${CMAKE_BINARY_DIR}/${target}-emulated)
  set(words)
  foreach(word ${CMAKE_CROSSCOMPILING_EMULATOR})
    string(APPEND words "'${word}' ")
  endforeach()
  file(GENERATE OUTPUT ${launcher}
       CONTENT "#!/bin/sh\nexec ${words}-0 \"$0\" '$<TARGET_FILE:${target}>' \"$@\"\n"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR ${CMAKE_CROSSCOMPILING_EMULATOR} -0 ${launcher})
  set(${var} ${launcher} PARENT_SCOPE)
endfunction()
