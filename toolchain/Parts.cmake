# SPDX-License-Identifier: GPL-3.0-or-later
# What the toolchain cache is made of, for the project that builds it and for
# the scripts that check it: a target's file (windows.cmake, web.cmake,
# aarch64.cmake) names its parts and their options, this file describes them.
#
# Each part lives in <cache>/<part> and is marked complete by
# <cache>/<part>.stamp, which holds the part's recipe (what it was built from,
# one line each) and is written last. A part without its stamp, with another
# recipe or with a key file missing is not usable: it is built again whole.
#
# Script mode and project mode both: nothing here needs a compiler.

set(repository ${CMAKE_CURRENT_LIST_DIR}/..)
cmake_path(NORMAL_PATH repository)

# The installed version of Debian package `package`.
#   debian_version(v qt6-base-dev) -> v = 6.4.2+dfsg-10
function(debian_version variable package)
    execute_process(
        COMMAND dpkg-query -W -f=\${Version} ${package}
        OUTPUT_VARIABLE version
        RESULT_VARIABLE failed
        ERROR_QUIET)
    if(failed OR version STREQUAL "")
        message(FATAL_ERROR "Debian's ${package} is not installed")
    endif()
    set(${variable} ${version} PARENT_SCOPE)
endfunction()

# Debian's folder for the host's libraries: the host Qt's CMake files are
# there, which the cross-built Qt uses for its build tools (moc, uic, rcc).
#   x86_64 -> /usr/lib/x86_64-linux-gnu
execute_process(
    COMMAND dpkg-architecture -qDEB_HOST_MULTIARCH
    OUTPUT_VARIABLE host_multiarch
    OUTPUT_STRIP_TRAILING_WHITESPACE)
set(host_qt_options -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/${host_multiarch}/cmake)

include(${CMAKE_CURRENT_LIST_DIR}/${GEOMETRIE_TARGET}.cmake)

debian_version(jpeg_version libjpeg62-turbo-dev)
debian_version(googletest_version googletest)
debian_version(qt_version qt6-base-dev)
# 6.4.2+dfsg-10 -> 6.4.2
string(REGEX REPLACE "[+~-].*" "" qt_upstream_version ${qt_version})

# What each part is built from, before its options and the target's line.
set(libjpeg-turbo_source "libjpeg-turbo ${jpeg_version}")
set(googletest_source "googletest ${googletest_version}")
set(qt_source "qt6-base ${qt_version}")
# Qt's source as built: the patches and the files that change it, by digest.
foreach(input IN LISTS qt_patches qt_source_inputs)
    file(SHA256 ${input} digest)
    string(APPEND qt_source " ${digest}")
endforeach()

# The recipe of `part`: its source, its options one a line, the target.
#   part_recipe(r googletest) -> "googletest 1.12.1-0.2\n-DBUILD_GMOCK=ON\n...\nemscripten 3.1.6~dfsg-5\n"
function(part_recipe variable part)
    set(recipe "${${part}_source}\n")
    foreach(option IN LISTS ${part}_options)
        string(APPEND recipe "${option}\n")
    endforeach()
    set(${variable} "${recipe}${target_recipe_line}\n" PARENT_SCOPE)
endfunction()

# Why `part` cannot be used, or "" when it can:
# "missing", "incomplete (no stamp)", "built from another recipe",
# "broken (<file> is missing)".
function(part_problem variable part)
    set(folder ${GEOMETRIE_CACHE}/${part})
    set(stamp ${GEOMETRIE_CACHE}/${part}.stamp)
    part_recipe(recipe ${part})
    set(problem "")
    if(NOT EXISTS ${stamp} AND NOT EXISTS ${folder})
        set(problem "missing")
    elseif(NOT EXISTS ${stamp} OR NOT IS_DIRECTORY ${folder})
        set(problem "incomplete (no stamp)")
    else()
        file(READ ${stamp} built)
        if(NOT built STREQUAL recipe)
            set(problem "built from another recipe")
        else()
            foreach(file IN LISTS ${part}_files)
                set(size 0)
                if(EXISTS ${folder}/${file})
                    file(SIZE ${folder}/${file} size)
                endif()
                if(size EQUAL 0)
                    set(problem "broken (${file} is missing)")
                    break()
                endif()
            endforeach()
        endif()
    endif()
    set(${variable} "${problem}" PARENT_SCOPE)
endfunction()
