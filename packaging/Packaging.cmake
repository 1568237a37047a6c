# SPDX-License-Identifier: GPL-3.0-or-later
# What an installed Geometrie is, on every system: the program and its content
# files (every lesson text and picture in data/), then what the system adds
# (Packaging-posix.cmake, Packaging-win.cmake, Packaging-wasm.cmake for the
# web page) and the packages CPack makes of it.
include(GNUInstallDirs)

file(GLOB content_files CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/data/*.txt ${PROJECT_SOURCE_DIR}/data/*.jpg)
if(EMSCRIPTEN)
    # A web page: the program's JavaScript and WebAssembly beside the page;
    # the content files travel inside the program (Packaging-wasm.cmake).
    set(packaging wasm)
    set(GEOMETRIE_INSTALL_BINDIR .)
elseif(WIN32)
    # One folder: the program beside its DLLs and its content files, which it
    # opens by bare name from its working folder (the shortcuts start it there).
    set(packaging win)
    set(GEOMETRIE_INSTALL_BINDIR .)
    set(GEOMETRIE_INSTALL_CONTENTDIR .)
else()
    set(packaging posix)
    set(GEOMETRIE_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
    set(GEOMETRIE_INSTALL_CONTENTDIR ${CMAKE_INSTALL_DATADIR}/geometrie)
endif()

install(TARGETS geometrie RUNTIME DESTINATION ${GEOMETRIE_INSTALL_BINDIR})
if(GEOMETRIE_INSTALL_CONTENTDIR)
    install(FILES ${content_files} DESTINATION ${GEOMETRIE_INSTALL_CONTENTDIR})
endif()

# Qt's translations (GEOMETRIE_QT_TRANSLATIONS, top CMakeLists.txt) travel
# with the program where it carries Qt.
if(NOT packaging STREQUAL "posix" AND NOT EXISTS ${GEOMETRIE_QT_TRANSLATIONS})
    message(FATAL_ERROR "${GEOMETRIE_QT_TRANSLATIONS} is missing (Debian's qt6-translations-l10n)")
endif()

# Where the program carries Qt and libjpeg-turbo with it (Windows, the web
# page), their licences go beside its own in licences/: Qt's LGPL 3 (which
# builds on the GPL 3) with the notices of the code Qt bundles and how it was
# built (the cache's BUILD-NOTE.txt), the terms of Qt's translations, and
# libjpeg-turbo's.
function(geometrie_install_bundled_licences)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION licences RENAME Geometrie-GPL-3.0-or-later.txt)
    cmake_path(GET Qt6_DIR PARENT_PATH qt_cmake_dir)
    cmake_path(GET qt_cmake_dir PARENT_PATH qt_lib_dir)
    cmake_path(GET qt_lib_dir PARENT_PATH qt_prefix)
    install(FILES
        ${qt_prefix}/LICENSES/LGPL-3.0-only.txt ${qt_prefix}/LICENSES/GPL-3.0-only.txt
        ${qt_prefix}/LICENSES/THIRD-PARTY-NOTICES.txt ${qt_prefix}/LICENSES/BUILD-NOTE.txt
        DESTINATION licences/Qt)
    # Qt's translations: the GPL 3 with The Qt Company's exception, as
    # Debian documents them.
    install(FILES /usr/share/doc/qt6-translations-l10n/copyright
        DESTINATION licences/Qt RENAME qttranslations-copyright.txt)
    cmake_path(GET JPEG_INCLUDE_DIR PARENT_PATH jpeg_prefix)
    install(FILES ${jpeg_prefix}/LICENSE.md ${jpeg_prefix}/README.ijg DESTINATION licences/libjpeg-turbo)
endfunction()

set(CPACK_PACKAGE_NAME geometrie)
set(CPACK_PACKAGE_VENDOR "Geometrie")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The binaries go into every package stripped of their symbols and debug
# information.
set(CPACK_STRIP_FILES ON)

include(${CMAKE_CURRENT_LIST_DIR}/Packaging-${packaging}.cmake)
include(CPack)
