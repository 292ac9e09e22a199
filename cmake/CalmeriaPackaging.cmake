# Installation layout and the Debian package (`make package`, CPack's DEB generator).
#
# The package holds the executable in /usr/bin, the desktop entry, the icon in the hicolor theme, the
# AppStream metainfo, a manual page and the Debian copyright and changelog. Debug information goes to a
# separate calmeria-dbgsym package (.ddeb); the executable in the .deb is stripped. `Depends` is what
# dpkg-shlibdeps finds from the linked libraries plus the media and font packages the page needs at run time, and
# libcurl, which the updater opens itself.
include(GNUInstallDirs)

set(CALMERIA_PRODUCT_NAME "Calmeria")
set(CALMERIA_EXECUTABLE_NAME "calmeria")
set(CALMERIA_PACKAGE_MAINTAINER "Calmeria <support@${CALMERIA_MAKER_DOMAIN}>")
set(CALMERIA_DEB_RELEASE 1)
set(CALMERIA_DEB_VERSION "${PROJECT_VERSION}-${CALMERIA_DEB_RELEASE}")
# The release date follows SOURCE_DATE_EPOCH when set, so two builds of one source give the same files.
string(TIMESTAMP CALMERIA_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP CALMERIA_COPYRIGHT_YEAR "%Y" UTC)
string(TIMESTAMP CALMERIA_RELEASE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)

set(_linux ${CMAKE_SOURCE_DIR}/packaging/linux)
set(_generated ${CMAKE_BINARY_DIR}/packaging)
configure_file(${_linux}/calmeria.desktop.in ${_generated}/${CALMERIA_BUNDLE_ID}.desktop @ONLY)
configure_file(${_linux}/calmeria.metainfo.xml.in ${_generated}/${CALMERIA_BUNDLE_ID}.metainfo.xml @ONLY)
configure_file(${_linux}/calmeria.1.in ${_generated}/calmeria.1 @ONLY)
configure_file(${_linux}/copyright.in ${_generated}/copyright @ONLY)
configure_file(${_linux}/changelog.in ${_generated}/changelog.Debian @ONLY)

# Debian wants manual pages and changelogs compressed with gzip -9n (no name, no time stamp).
find_program(GZIP_PROGRAM gzip REQUIRED)
foreach(_file calmeria.1 changelog.Debian)
  add_custom_command(
    OUTPUT ${_generated}/${_file}.gz
    COMMAND ${GZIP_PROGRAM} -9nc ${_generated}/${_file} > ${_generated}/${_file}.gz
    DEPENDS ${_generated}/${_file}
    VERBATIM)
  list(APPEND _compressed ${_generated}/${_file}.gz)
endforeach()
add_custom_target(package_documents ALL DEPENDS ${_compressed})

install(TARGETS calmeria RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_generated}/${CALMERIA_BUNDLE_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_generated}/${CALMERIA_BUNDLE_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(_size 16 24 32 48 64 128 256 512)
  install(FILES ${CMAKE_SOURCE_DIR}/web/icons/hicolor/${_size}x${_size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
          RENAME ${CALMERIA_BUNDLE_ID}.png)
endforeach()
install(FILES ${_generated}/calmeria.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_generated}/copyright ${_generated}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "calmeria")
set(CPACK_PACKAGE_VENDOR "${CALMERIA_PRODUCT_NAME}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${CALMERIA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "background music player for shops")
set(CPACK_PACKAGE_DESCRIPTION
  "Calmeria plays royalty-free background music all day for cafés, restaurants,\n"
  "bars, salons, boutiques, spas, gyms, hotels and offices. Its curated playlists\n"
  "crossfade without silence, follow an hourly schedule and work with no network.\n"
  "The interface is in French.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CALMERIA_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION "sound")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${CALMERIA_MAKER_DOMAIN}/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# MP3 decoding (good), the base elements, and the colour emoji of the playlist icons; libcurl, which the updater
# opens when it first fetches, so dpkg-shlibdeps does not see it among the linked libraries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, fonts-noto-color-emoji, libcurl4 (>= 7.85.0)")
# Sound through the desktop's sound server rather than bare ALSA.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-pulseaudio")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)

include(CPack)
