# SPDX-License-Identifier: GPL-3.0-or-later
# Builds for WebAssembly with Debian's emscripten. The Qt, libjpeg-turbo and GoogleTest built
# by tools/web live in GEOMETRIE_WEB_CACHE (default /var/cache/geometrie-web);
# Qt's build tools (moc, uic, rcc) are Debian's own Linux ones of the same
# version. Test programs run under node.
if(DEFINED ENV{GEOMETRIE_WEB_CACHE})
    set(GEOMETRIE_WEB_CACHE "$ENV{GEOMETRIE_WEB_CACHE}" CACHE PATH "Qt and GoogleTest built for WebAssembly")
else()
    set(GEOMETRIE_WEB_CACHE /var/cache/geometrie-web CACHE PATH "Qt and GoogleTest built for WebAssembly")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GEOMETRIE_WEB_CACHE)

# Test programs run under node (node 18 and later have a fetch of their own,
# which emscripten's loader mistakes for a browser's).
find_program(GEOMETRIE_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${GEOMETRIE_NODE} --no-experimental-fetch
    ${CMAKE_CURRENT_LIST_DIR}/../tests/support/run_wasm_test.js)

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# emcc's JavaScript tools, run at link time, find Debian's JavaScript modules
# (acorn) only through NODE_PATH when the machine's node is not Debian's.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
# Qt checks the emscripten of the cache's emsdk folder against its own.
if(NOT DEFINED ENV{EMSDK})
    set(ENV{EMSDK} ${GEOMETRIE_WEB_CACHE}/emsdk)
endif()
# What qt_add_executable calls of Qt's own toolchain file, which this one
# stands in for (it checks the emscripten in EMSDK against Qt's).
if(EXISTS ${GEOMETRIE_WEB_CACHE}/qt/lib/cmake/Qt6/QtPublicWasmToolchainHelpers.cmake)
    include(${GEOMETRIE_WEB_CACHE}/qt/lib/cmake/Qt6/QtPublicWasmToolchainHelpers.cmake)
endif()

# Every failure travels as a C++ exception to the one place that reports it:
# emscripten's default throws but never catches.
set(CMAKE_CXX_FLAGS_INIT -fexceptions)
set(CMAKE_EXE_LINKER_FLAGS_INIT -fexceptions)

list(APPEND CMAKE_FIND_ROOT_PATH ${GEOMETRIE_WEB_CACHE}/qt ${GEOMETRIE_WEB_CACHE}/libjpeg-turbo
    ${GEOMETRIE_WEB_CACHE}/googletest)

if(NOT DEFINED QT_HOST_PATH)
    set(QT_HOST_PATH /usr CACHE PATH "")
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
endif()
