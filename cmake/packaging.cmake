# Installing kxcv and its manual, and the Debian package CPack builds of
# them. The glyphs come from Debian's unifont package, where kxcv reads
# them (/usr/share/unifont), so an installed kxcv needs nothing of the
# source tree.
include(GNUInstallDirs)
install(TARGETS kxcv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/man/kxcv.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(KXCV_PACKAGE_CONTACT "kxcv maintainers <kxcv@localhost>" CACHE STRING "The Debian package's maintainer")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kxcv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KXCV_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "PC-9801 address book converter between address data files and CSV")
set(CPACK_PACKAGE_DESCRIPTION
    "The full-screen MS-DOS converter of a PC-9801 address manager's address data files (KXmadd.DAT) to CSV and back, run on a small virtual PC-9801 in a terminal, in a desktop window or from scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries kxcv links come from dpkg-shlibdeps; the glyph file is
# read at run time, and SDL2 loaded only when a window opens, so their
# packages are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "unifont, libsdl2-2.0-0")
set(CPACK_STRIP_FILES ON)
include(CPack)
