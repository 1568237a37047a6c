# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 GCC (posix threads,
# so std::thread and std::mutex work). The Qt, libjpeg-turbo and GoogleTest
# built by toolchain/ (tools/windows runs it) live in GEOMETRIE_WINDOWS_CACHE
# (default /var/cache/geometrie-windows); Qt's build tools (moc, uic, rcc) are Debian's
# own Linux ones of the same version, which that Qt names itself (it was
# configured with them as its host Qt).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)
find_program(_mingw_cxx ${CMAKE_CXX_COMPILER})
if(NOT _mingw_cxx)
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} is missing (bash tools/windows toolchain installs it)")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/ToolchainCache.cmake)
geometrie_toolchain_cache(GEOMETRIE_WINDOWS_CACHE /var/cache/geometrie-windows)

set(CMAKE_FIND_ROOT_PATH
    /usr/${_mingw}
    ${GEOMETRIE_WINDOWS_CACHE}/qt
    ${GEOMETRIE_WINDOWS_CACHE}/libjpeg-turbo
    ${GEOMETRIE_WINDOWS_CACHE}/googletest)
# Programs run on the build machine; headers, libraries and packages come only
# from the Windows trees.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest runs the Windows programs through Wine, in a Wine prefix of the build
# folder's own, finding the Qt and libjpeg DLLs where the cache has them.
get_filename_component(_wine_run ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${_wine_run}
    --prefix=${CMAKE_BINARY_DIR}/wine
    --path=${GEOMETRIE_WINDOWS_CACHE}/qt/bin
    --path=${GEOMETRIE_WINDOWS_CACHE}/libjpeg-turbo/bin)

# The DLLs a release carries are found by reading the programs' imports with
# the cross objdump. Windows' own DLLs resolve to Wine's builds of them, which
# the release leaves out.
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${_mingw}-objdump)
set(GEOMETRIE_WINDOWS_SYSTEM_DLLS /usr/lib/x86_64-linux-gnu/wine/x86_64-windows
    CACHE PATH "Windows' own DLLs, as Wine has them")
