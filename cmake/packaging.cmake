# Installing kxcv and its manual, and the Debian package CPack builds of
# them. The glyphs come from Debian's unifont package, where kxcv reads
# them (/usr/share/unifont), so an installed kxcv needs nothing of the
# source tree.
include(GNUInstallDirs)
install(TARGETS kxcv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Stripped as dh_strip strips a program: the symbols, and the compiler's
# .comment and .note sections too (the build ID stays).
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/kxcv\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")

# The package's version: kxcv's, with the revision of its packaging.
set(KXCV_DEBIAN_VERSION ${PROJECT_VERSION}-1)
# The maintainer a distributor sets. The default's domain is reserved as
# invalid (RFC 2606): no mail can reach it, or anyone else.
set(KXCV_PACKAGE_CONTACT "the kxcv authors <kxcv@kxcv.invalid>" CACHE STRING "The Debian package's maintainer")

# Compressed as Debian's tools compress them: gzip -9, with no name or time
# in the header. The changelog's date is the last commit's (SOURCE_DATE_EPOCH,
# which string(TIMESTAMP) reads).
set(kxcv_doc ${CMAKE_BINARY_DIR}/package-doc)
string(TIMESTAMP KXCV_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/changelog.in ${kxcv_doc}/changelog.Debian @ONLY)
find_program(KXCV_GZIP gzip REQUIRED)
set(kxcv_gzipped)
foreach(pair "man/kxcv.1=kxcv.1.gz" "NEWS=changelog.gz" "README.md=README.md.gz"
             "${kxcv_doc}/changelog.Debian=changelog.Debian.gz")
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 from)
  list(GET pair 1 to)
  cmake_path(ABSOLUTE_PATH from BASE_DIRECTORY ${CMAKE_SOURCE_DIR})
  add_custom_command(OUTPUT ${kxcv_doc}/${to}
                     COMMAND ${KXCV_GZIP} -9n -c ${from} > ${kxcv_doc}/${to}
                     DEPENDS ${from} VERBATIM)
  list(APPEND kxcv_gzipped ${kxcv_doc}/${to})
endforeach()
add_custom_target(kxcv_doc DEPENDS ${kxcv_gzipped})
add_dependencies(kxcv kxcv_doc)
install(FILES ${kxcv_doc}/kxcv.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The postal code table --postal-codes reads, where it looks from bin/.
if(KXCV_POSTAL_TABLE)
  install(FILES ${KXCV_POSTAL_TABLE} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/kxcv)
endif()
# The package's documents: the licences, what each version brought, the
# README that --help points to.
install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/copyright ${kxcv_doc}/changelog.gz ${kxcv_doc}/changelog.Debian.gz
              ${kxcv_doc}/README.md.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/kxcv)
# What lintian says that does not apply, each with its reason: in the
# package only.
install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        RENAME kxcv COMPONENT debian EXCLUDE_FROM_ALL)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};kxcv;ALL;/" "${CMAKE_BINARY_DIR};kxcv;debian;/")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kxcv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_VERSION ${KXCV_DEBIAN_VERSION})
set(CPACK_PACKAGE_CONTACT ${KXCV_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converter of PC-9801 address books to CSV and back")
set(CPACK_PACKAGE_DESCRIPTION [[
kxcv converts the address books of a PC-9801 address manager between its
address data files (KXmadd.DAT) and CSV text (KXmadd.K3), in either
direction. It is the original full-screen MS-DOS converter, run on a small
virtual PC-9801 with the MS-DOS services it needs, so old address books
can be read, kept and moved to today's programs.

It runs in a terminal, in a desktop window, or from scripts (--batch), and
imports and exports the CSV of spreadsheets and address books (RFC 4180,
UTF-8 or Shift-JIS).]])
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
