# SPDX-License-Identifier: GPL-3.0-or-later
# A part's source: Debian's source package SOURCE_PACKAGE of the installed
# version of BINARY_PACKAGE (Debian's patches applied), with the part's own
# patches and changes, in SOURCE_DIR.
#   cmake -DGEOMETRIE_TARGET=web -DGEOMETRIE_CACHE=... -DPART=qt -DSOURCE_PACKAGE=qt6-base
#       -DBINARY_PACKAGE=qt6-base-dev -DSOURCE_DIR=... -P FetchDebianSource.cmake
include(${CMAKE_CURRENT_LIST_DIR}/Parts.cmake)

debian_version(version ${BINARY_PACKAGE})
set(fetched ${SOURCE_DIR}.fetched)
file(REMOVE_RECURSE ${SOURCE_DIR} ${fetched})
file(MAKE_DIRECTORY ${fetched})
message(STATUS "fetching Debian's ${SOURCE_PACKAGE} ${version} source")
execute_process(COMMAND apt-get source ${SOURCE_PACKAGE}=${version} WORKING_DIRECTORY ${fetched} COMMAND_ERROR_IS_FATAL ANY)
# apt-get source unpacks into <package>-<upstream version>.
file(GLOB unpacked LIST_DIRECTORIES true ${fetched}/${SOURCE_PACKAGE}-*)
list(LENGTH unpacked count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "apt-get source ${SOURCE_PACKAGE}=${version} unpacked '${unpacked}'")
endif()
file(RENAME ${unpacked} ${SOURCE_DIR})
file(REMOVE_RECURSE ${fetched})

foreach(patch IN LISTS ${PART}_patches)
    message(STATUS "patching ${SOURCE_PACKAGE}: ${patch}")
    execute_process(COMMAND patch -d ${SOURCE_DIR} -p1 --forward -i ${patch} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
foreach(font IN LISTS ${PART}_fonts_to_subset)
    message(STATUS "cutting ${font} to the page's characters")
    execute_process(COMMAND /usr/bin/python3 ${repository}/tools/lib/subset_font.py
        ${SOURCE_DIR}/${font} ${SOURCE_DIR}/${font}.subset COMMAND_ERROR_IS_FATAL ANY)
    file(RENAME ${SOURCE_DIR}/${font}.subset ${SOURCE_DIR}/${font})
endforeach()
