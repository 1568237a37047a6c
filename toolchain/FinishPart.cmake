# SPDX-License-Identifier: GPL-3.0-or-later
# A part's last step: its key files checked, its stamp (the recipe it was
# built from, WORK/<part>.recipe) written, its sources and build in WORK
# removed.
#   cmake -DGEOMETRIE_TARGET=windows -DGEOMETRIE_CACHE=... -DPART=qt -DWORK=... -P FinishPart.cmake
include(${CMAKE_CURRENT_LIST_DIR}/Parts.cmake)

foreach(file IN LISTS ${PART}_files)
    if(NOT EXISTS ${GEOMETRIE_CACHE}/${PART}/${file})
        message(FATAL_ERROR "${PART} was installed without ${file}")
    endif()
endforeach()
file(COPY_FILE ${WORK}/${PART}.recipe ${GEOMETRIE_CACHE}/${PART}.stamp)
file(REMOVE_RECURSE ${WORK}/${PART})
