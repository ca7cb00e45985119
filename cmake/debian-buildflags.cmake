# Debian's compiler and linker flags for a package, all hardening on (dpkg-buildflags with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all: fortified functions, stack protector, read-only
# relocations bound at start, format checks). The package preset includes this file after
# project() through CMAKE_PROJECT_INCLUDE, so it applies to every target.
find_program(TL_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${TL_DPKG_BUILDFLAGS} --get ${kind}
                  OUTPUT_VARIABLE _tl_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endforeach()
string(APPEND CMAKE_CXX_FLAGS " ${_tl_CPPFLAGS} ${_tl_CXXFLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${_tl_LDFLAGS}")
string(APPEND CMAKE_MODULE_LINKER_FLAGS " ${_tl_LDFLAGS}")
message(STATUS "Debian build flags: ${_tl_CPPFLAGS} ${_tl_CXXFLAGS} | ${_tl_LDFLAGS}")
