# SPDX-License-Identifier: GPL-3.0-or-later
# What the Windows program needs beside itself: the DLLs it and Qt's plugins
# import, the plugins, and the licences of all of it; packed by CPack into a
# zip and an installer (`cpack` in the cross build's folder).

# Qt's platform plugin and the style of Windows' own controls, in the folders
# Qt looks for them beside the program, and the DLLs that the program and
# the plugins import (InstallWindowsRuntime.cmake): from Qt's and
# libjpeg-turbo's builds and the cross compiler's run time; Windows' own DLLs
# (those Wine has) stay out.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name
    OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
cmake_path(GET libgcc PARENT_PATH gcc_runtime_dir)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
    OUTPUT_VARIABLE winpthread OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
cmake_path(GET winpthread PARENT_PATH winpthread_dir)
cmake_path(GET JPEG_INCLUDE_DIR PARENT_PATH jpeg_prefix)
install(CODE "
    set(runtime_program \"$<TARGET_FILE:geometrie>\")
    set(runtime_plugins \"platforms:$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>\"
                        \"styles:$<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>\")
    set(runtime_dirs \"$<TARGET_FILE_DIR:Qt6::Core>\" \"${jpeg_prefix}/bin\" \"${gcc_runtime_dir}\" \"${winpthread_dir}\")
    set(runtime_system \"${GEOMETRIE_WINDOWS_SYSTEM_DLLS}\")
    set(runtime_links \"${PROJECT_BINARY_DIR}/runtime-dll-names\")
    set(runtime_strip \"${CMAKE_STRIP}\")
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM ${CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM})
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL ${CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL})
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND})
    include(\"${CMAKE_CURRENT_LIST_DIR}/InstallWindowsRuntime.cmake\")
")

# Qt's translations where the program looks for them (qt_translations_win.cpp).
install(FILES ${GEOMETRIE_QT_TRANSLATIONS} DESTINATION translations)

# The licences: the program's, Qt's (its translations' too) and
# libjpeg-turbo's, and those of MinGW-w64's run time as Debian documents them
# (libwinpthread-1.dll; libstdc++-6.dll and libgcc_s_seh-1.dll under GCC's
# run-time exception).
geometrie_install_bundled_licences()
install(FILES /usr/share/doc/mingw-w64-x86-64-dev/copyright
    DESTINATION licences/MinGW-w64 RENAME mingw-w64-runtime.txt)
install(FILES /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright
    DESTINATION licences/MinGW-w64 RENAME gcc-runtime.txt)

# geometrie-<version>-win64.zip holding the folder geometrie-<version>, and
# geometrie-<version>-setup.exe (CPackOptions-win.cmake names them per
# generator), the installer made from NSIS.template.in.
set(CPACK_GENERATOR ZIP NSIS)
# Stripping writes a time into every DLL's and the program's header: one
# time for both packages, so that the installer installs the zip's bytes.
string(TIMESTAMP CPACK_GEOMETRIE_STRIP_TIME "%s" UTC)
set(CPACK_PACKAGE_FILE_NAME geometrie-${PROJECT_VERSION}-win64)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackOptions-win.cmake)
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/nsis)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Geometrie)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/app/icons/geometrie.ico)
# makensis's warnings and errors only.
set(CPACK_NSIS_EXECUTABLE_PRE_ARGUMENTS -V2)
