# A Debian package of the installed program: `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME geometrie)
set(CPACK_PACKAGE_VENDOR "Geometrie")
set(CPACK_PACKAGE_CONTACT "Geometrie maintainers <geometrie@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Perimeter and area of plane shapes, a teaching program in Czech")
set(CPACK_PACKAGE_DESCRIPTION
    "Pupils choose a rectangle, triangle, trapezoid or circle, type its dimensions and see its perimeter and area, a labelled picture with the formulas and lesson texts with program fragments.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# Libraries from the binary's own dependencies, plus what it loads or reads at
# run time: Qt's platform plugins and the window's fonts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wine, fonts-liberation")
include(CPack)
