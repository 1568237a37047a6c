# SPDX-License-Identifier: GPL-3.0-or-later
# The cache of cross-built libraries that a toolchain file builds against:
# the folder the environment variable of the same name gives, or `default`;
# try_compile projects get the same folder. A build folder stays with the
# cache it was configured against (its Qt is found there once): another one
# named later is an error, not ignored.
#   geometrie_toolchain_cache(GEOMETRIE_WEB_CACHE /var/cache/geometrie-web)
#     -> GEOMETRIE_WEB_CACHE = $GEOMETRIE_WEB_CACHE, or /var/cache/geometrie-web
macro(geometrie_toolchain_cache variable default)
    if(DEFINED ENV{${variable}})
        if(DEFINED CACHE{${variable}} AND NOT "$CACHE{${variable}}" STREQUAL "$ENV{${variable}}")
            message(FATAL_ERROR "${CMAKE_BINARY_DIR} was configured against ${variable}=$CACHE{${variable}}, "
                "not $ENV{${variable}}: remove it to build against the other cache")
        endif()
        set(${variable} "$ENV{${variable}}" CACHE PATH "Cross-built Qt, libjpeg-turbo and GoogleTest")
    else()
        set(${variable} ${default} CACHE PATH "Cross-built Qt, libjpeg-turbo and GoogleTest")
    endif()
    list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ${variable})
endmacro()
