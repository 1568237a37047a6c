# SPDX-License-Identifier: GPL-3.0-or-later
# Run at install time (cmake_install.cmake, so also by CPack): installs Qt's
# plugins into their folders beside the program, and every DLL that the
# program and the plugins import, directly or through each other, beside
# it, stripped like the program when the install strips.
#
# CMake reads the imports with the cross objdump and looks the DLLs up in
# lower case, as Windows' names are case-blind; on this Linux build machine
# the folders are not, so they are looked up through a folder of links with
# lower-case names, and each DLL is installed under its real name.
#
# Set by the install code that includes this file:
#   runtime_program   the program's .exe
#   runtime_plugins   "folder;plugin.dll" pairs, e.g. "platforms;.../qwindows.dll"
#   runtime_dirs      where the DLLs come from (Qt, libjpeg-turbo, MinGW-w64)
#   runtime_system    Windows' own DLLs (Wine's), which stay out
#   runtime_links     a scratch folder for the lower-case links
#   runtime_strip     the cross strip

set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(modules)
foreach(pair IN LISTS runtime_plugins)
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 folder)
    list(GET pair 1 plugin)
    file(INSTALL DESTINATION "${prefix}/${folder}" TYPE SHARED_LIBRARY FILES "${plugin}")
    cmake_path(GET plugin FILENAME name)
    list(APPEND modules "${plugin}")
    list(APPEND installed "${prefix}/${folder}/${name}")
endforeach()

file(REMOVE_RECURSE "${runtime_links}")
file(MAKE_DIRECTORY "${runtime_links}")
foreach(dir IN LISTS runtime_dirs)
    file(GLOB dlls "${dir}/*.dll")
    foreach(dll IN LISTS dlls)
        cmake_path(GET dll FILENAME name)
        string(TOLOWER "${name}" lower)
        if(NOT EXISTS "${runtime_links}/${lower}")
            file(CREATE_LINK "${dll}" "${runtime_links}/${lower}" SYMBOLIC)
        endif()
    endforeach()
endforeach()

file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES "${runtime_program}"
    MODULES ${modules}
    DIRECTORIES "${runtime_links}" "${runtime_system}"
    # Windows' API sets are names the system resolves itself.
    PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
    POST_EXCLUDE_REGEXES "^${runtime_system}/"
    RESOLVED_DEPENDENCIES_VAR links
    UNRESOLVED_DEPENDENCIES_VAR unresolved)
if(unresolved)
    message(FATAL_ERROR "DLLs found neither in ${runtime_dirs} nor among Windows' own: ${unresolved}")
endif()
foreach(link IN LISTS links)
    file(REAL_PATH "${link}" dll)
    file(INSTALL DESTINATION "${prefix}" TYPE SHARED_LIBRARY FILES "${dll}")
    cmake_path(GET dll FILENAME name)
    list(APPEND installed "${prefix}/${name}")
endforeach()

# Debian's MinGW-w64 run-time DLLs carry their debugging information.
if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND "${runtime_strip}" --strip-unneeded ${installed} COMMAND_ERROR_IS_FATAL ANY)
endif()
