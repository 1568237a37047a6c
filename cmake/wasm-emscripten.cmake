# SPDX-License-Identifier: GPL-3.0-or-later
# Builds for WebAssembly with Debian's emscripten, through the toolchain file
# of the Qt that toolchain/ built into GEOMETRIE_WEB_CACHE (default
# /var/cache/geometrie-web): it loads emscripten's own
# (QT_CHAINLOAD_TOOLCHAIN_FILE), checks emscripten against the one Qt was
# built with, and finds the cache's Qt and its host tools (Debian's moc, uic
# and rcc of the same version). Test programs run under node.
include(${CMAKE_CURRENT_LIST_DIR}/ToolchainCache.cmake)
geometrie_toolchain_cache(GEOMETRIE_WEB_CACHE /var/cache/geometrie-web)

# Test programs run under node (node 18 and later have a fetch of their own,
# which emscripten's loader mistakes for a browser's).
find_program(GEOMETRIE_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${GEOMETRIE_NODE} --no-experimental-fetch
    ${CMAKE_CURRENT_LIST_DIR}/../tests/support/run_wasm_test.js)

# Qt checks the emscripten of the cache's emsdk folder against its own.
if(NOT DEFINED ENV{EMSDK})
    set(ENV{EMSDK} ${GEOMETRIE_WEB_CACHE}/emsdk)
endif()
set(QT_CHAINLOAD_TOOLCHAIN_FILE /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# Optional: without the cache's Qt the project's first check names what is
# missing and the command that builds it.
include(${GEOMETRIE_WEB_CACHE}/qt/lib/cmake/Qt6/qt.toolchain.cmake OPTIONAL)

# emcc's JavaScript tools, run at link time, find Debian's JavaScript modules
# (acorn) only through NODE_PATH when the machine's node is not Debian's.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

list(APPEND CMAKE_FIND_ROOT_PATH ${GEOMETRIE_WEB_CACHE}/libjpeg-turbo ${GEOMETRIE_WEB_CACHE}/googletest)
