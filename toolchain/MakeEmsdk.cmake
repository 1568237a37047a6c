# SPDX-License-Identifier: GPL-3.0-or-later
# The emsdk folder Qt's configure finds emscripten through (EMSDK): its
# .emscripten names upstream/emscripten, which holds links to every visible
# entry of Debian's emscripten and to the em* programs of /usr/bin (the
# wrappers win where both have one: they come last).
#   cmake -DGEOMETRIE_CACHE=... -P MakeEmsdk.cmake
set(into ${GEOMETRIE_CACHE}/emsdk)
file(REMOVE_RECURSE ${into})
file(MAKE_DIRECTORY ${into}/upstream/emscripten)
file(GLOB entries /usr/share/emscripten/*)
# Not the hidden ones: emscripten's own configuration stays in its folder.
list(FILTER entries EXCLUDE REGEX "/\\.[^/]*$")
file(GLOB wrappers /usr/bin/em*)
list(APPEND entries ${wrappers})
foreach(entry IN LISTS entries)
    cmake_path(GET entry FILENAME name)
    file(REMOVE ${into}/upstream/emscripten/${name})
    file(CREATE_LINK ${entry} ${into}/upstream/emscripten/${name} SYMBOLIC)
endforeach()
file(WRITE ${into}/.emscripten "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'\n")
