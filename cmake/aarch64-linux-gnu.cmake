# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building for 64-bit ARM with Debian's g++-aarch64-linux-gnu; the
# tests run under qemu-user with the cross toolchain's libraries.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# GoogleTest cross-built beside the project (tools/test-aarch64 builds it
# through toolchain/).
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu ${GEOMETRIE_AARCH64_PREFIX})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GEOMETRIE_AARCH64_PREFIX)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
