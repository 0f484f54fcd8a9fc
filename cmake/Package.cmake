# `cpack` in a native build tree makes the Debian package dravenhol_<version>_<arch>.deb, laid out
# like Debian's own LV2 collections: the bundle in /usr/lib/lv2, where every LV2 host finds it
# without LV2_PATH, the JACK application and qpxhost in /usr/bin. Its dependencies are what dpkg-shlibdeps finds the
# binaries need.
if(WIN32 OR CMAKE_CROSSCOMPILING)
  return()
endif()

string(TOLOWER ${PROJECT_NAME} packageName)
string(TOLOWER ${DRAVENHOL_VENDOR} vendorDomain)
set(DRAVENHOL_PACKAGE_MAINTAINER "${DRAVENHOL_VENDOR} <packages@${vendorDomain}.invalid>" CACHE STRING
  "The Debian package's Maintainer field: NAME <ADDRESS>")

# The changelog's newest entry names the version being packaged; a release that bumps
# project(VERSION) without an entry would ship a package whose history stops short of it.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog newestEntry LIMIT_COUNT 1)
if(NOT newestEntry MATCHES "^${packageName} \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with '${newestEntry}': add an entry for ${PROJECT_VERSION}")
endif()

set(docFolder ${CMAKE_INSTALL_DATAROOTDIR}/doc/${packageName})
set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog ${changelog} COPYONLY)
add_custom_command(OUTPUT ${changelog}.gz
  COMMAND gzip -9nkf ${changelog}
  DEPENDS ${changelog}
  VERBATIM)
add_custom_target(dravenhol_changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${changelog}.gz DESTINATION ${docFolder})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${packageName})
set(CPACK_PACKAGE_VENDOR ${DRAVENHOL_VENDOR})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "metallic swept comb-filter effect (LV2 plug-in)")
set(CPACK_PACKAGE_DESCRIPTION "\
Dravenhol is a stereo audio effect: a swept state-variable filter feeds a
short feedback comb, mixed with inverted polarity against the dry signal,
for a metallic, ringing sweep. The sweep runs free (0.01 to 10 Hz) or locked
to the host's tempo in one of 18 note values.
.
This package holds the LV2 plug-in with its nine factory presets and its
panel (an X11 UI); dravenhol, the effect with its panel as a JACK
application for playing live without a host; and qpxhost, a command-line host
that renders audio files through the effect.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${DRAVENHOL_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DRAVENHOL_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/CPackSourceDate.cmake)
include(CPack)
