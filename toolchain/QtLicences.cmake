# SPDX-License-Identifier: GPL-3.0-or-later
# What the releases carry with Qt, into the cache's qt/LICENSES: Qt's
# licences, the notices of the third-party code compiled into it (but that
# of qt_unused_code: other platforms, switched-off modules), the note on how
# it was built (NOTE) with Qt's patches beside it, and Qt's configure summary.
#   cmake -DGEOMETRIE_TARGET=web -DGEOMETRIE_CACHE=... -DSOURCE_DIR=... -DBINARY_DIR=...
#       -DNOTE=... -P QtLicences.cmake
include(${CMAKE_CURRENT_LIST_DIR}/Parts.cmake)

set(into ${GEOMETRIE_CACHE}/qt/LICENSES)
file(GLOB licences ${SOURCE_DIR}/LICENSES/*.txt)
file(COPY ${licences} ${NOTE} ${qt_patches} DESTINATION ${into})
execute_process(
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/qt_notices.py ${SOURCE_DIR} ${qt_unused_code}
    OUTPUT_FILE ${into}/THIRD-PARTY-NOTICES.txt
    COMMAND_ERROR_IS_FATAL ANY)
file(COPY_FILE ${BINARY_DIR}/config.summary ${GEOMETRIE_CACHE}/qt/config.summary)
