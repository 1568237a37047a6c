# SPDX-License-Identifier: GPL-3.0-or-later
# Whether the cache is complete and built from today's recipe: nothing
# printed when it is, otherwise the first part that is not usable, in one
# line. Changes nothing.
#   cmake -DGEOMETRIE_TARGET=windows -DGEOMETRIE_CACHE=/var/cache/geometrie-windows -P Ready.cmake
#     -> qt in /var/cache/geometrie-windows is built from another recipe
include(${CMAKE_CURRENT_LIST_DIR}/Parts.cmake)

foreach(part IN LISTS parts)
    part_problem(problem ${part})
    if(NOT problem STREQUAL "")
        message("${part} in ${GEOMETRIE_CACHE} is ${problem}")
        return()
    endif()
endforeach()
