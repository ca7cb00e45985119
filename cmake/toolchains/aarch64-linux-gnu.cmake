# Cross build for 64-bit ARM Linux with Debian's cross compiler (g++-aarch64-linux-gnu); programs
# built here run on this machine through qemu user-mode emulation (qemu-user-static).
#
# Libraries: the target's C and C++ runtime come from the cross compiler's sysroot
# (/usr/aarch64-linux-gnu); Box2D, GoogleTest and Google Benchmark are built for the target from
# Debian's source packages into TL_CROSS_PREFIX by tools/cross_deps.sh, which also links the
# header-only libraries (GLM, nlohmann-json, CLI11) of this machine's packages in there.
# `./run build cross-aarch64` makes that prefix before it configures.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(TL_CROSS_TRIPLET aarch64-linux-gnu)
set(TL_CROSS_SYSROOT /usr/${TL_CROSS_TRIPLET})
set(CMAKE_C_COMPILER ${TL_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TL_CROSS_TRIPLET}-g++)

# Libraries, headers and packages only from the sysroot and the prefix, never this machine's own;
# programs (tools run during the build) only from this machine.
if(NOT TL_CROSS_PREFIX)
  set(TL_CROSS_PREFIX ${CMAKE_CURRENT_LIST_DIR}/../../build/cross-aarch64-deps/prefix)
endif()
get_filename_component(TL_CROSS_PREFIX "${TL_CROSS_PREFIX}" ABSOLUTE)
set(TL_CROSS_PREFIX ${TL_CROSS_PREFIX} CACHE PATH "Target libraries built by tools/cross_deps.sh")
set(CMAKE_FIND_ROOT_PATH ${TL_CROSS_SYSROOT} ${TL_CROSS_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${TL_CROSS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest, test discovery and add_test(COMMAND <target>) run target programs through this; the
# tests that start the program themselves go through the launcher script the top CMakeLists
# makes from it (TL_PROGRAM).
find_program(TL_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TL_QEMU_AARCH64} -L ${TL_CROSS_SYSROOT})
