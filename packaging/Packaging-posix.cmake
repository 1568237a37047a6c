# SPDX-License-Identifier: GPL-3.0-or-later
# What a Linux distribution expects beside the program: its launcher and icons,
# AppStream metadata, manual pages, the copyright file and the changelog; and
# a Debian package of it all (`cpack -G DEB` in the build folder).

# The launcher's file name is the program's AppStream id, which software
# centres use to match the launcher with the program's metadata.
set(GEOMETRIE_APP_ID org.geometrie.Geometrie)
# The launcher starts the program in the folder of its content files, named
# under the prefix the install really uses (a package's, or one given to
# `cmake --install --prefix`).
set(launcher ${PROJECT_BINARY_DIR}/app/${GEOMETRIE_APP_ID}.desktop)
install(CODE "
    set(GEOMETRIE_CONTENT_DIR \"\${CMAKE_INSTALL_PREFIX}/${GEOMETRIE_INSTALL_CONTENTDIR}\")
    configure_file(\"${PROJECT_SOURCE_DIR}/packaging/geometrie.desktop.in\" \"${launcher}\" @ONLY)
")
install(FILES ${launcher} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/app/icons/geometrie-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME geometrie.png)
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/packaging/${GEOMETRIE_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Tags lintian reports on purpose, each with its reason in the file.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME geometrie)

# Manual pages and the changelog are compressed as Debian's own tools do it:
# maximum compression, no file name and no time stamp, so that the package
# does not change with the time it was built.
find_program(GEOMETRIE_GZIP gzip REQUIRED)
set(compressed ${PROJECT_BINARY_DIR}/packaging)
install(CODE "
    file(MAKE_DIRECTORY \"${compressed}/cs\")
    foreach(pair \"geometrie.1;geometrie.1.gz\" \"geometrie.cs.1;cs/geometrie.1.gz\" \"changelog;changelog.gz\")
        list(GET pair 0 source)
        list(GET pair 1 target)
        execute_process(COMMAND \"${GEOMETRIE_GZIP}\" -9nc \"${PROJECT_SOURCE_DIR}/packaging/\${source}\"
                        OUTPUT_FILE \"${compressed}/\${target}\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
")
install(FILES ${compressed}/geometrie.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${compressed}/cs/geometrie.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/cs/man1)
install(FILES ${compressed}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_CONTACT "Geometrie maintainers <maintainers@geometrie.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://geometrie.org/)
# Debian's style: a synopsis that is a clause (no article, no full stop), then
# paragraphs wrapped to fit a terminal; CPack turns blank lines into " .".
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "perimeter and area of plane shapes, a teaching program in Czech")
set(CPACK_PACKAGE_DESCRIPTION [[
Geometrie teaches how to compute the perimeter and the area of plane
shapes. Pupils choose a rectangle, a triangle, a trapezoid or a circle,
type its dimensions and see both results, written with the decimal
separator of their own locale.

Beside the calculator the window shows a labelled picture of the chosen
shape with its formulas, and lesson texts: an introduction, a short
program fragment for each shape and an advanced solution for all four.

The user interface is in Czech.]])
# Libraries from the binary's own dependencies, plus what it loads or reads at
# run time: Qt's platform plugins, Qt's translations of its own texts and the
# window's fonts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-wine, fonts-liberation")
# CPack's separate -dbgsym package lists absolute paths in its md5sums, so it
# is not made; the unstripped build/app/geometrie has the same build id and
# serves a debugger as the symbol file.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/StripComment.cmake)
