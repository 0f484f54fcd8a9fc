# What a Linux desktop shows of dravenhol: its menu entry, its icon in the hicolor theme at every
# size resources/art/make-art draws it, and the AppStream description software centres list it by,
# whose release is the changelog's newest entry.
if(WIN32 OR CMAKE_CROSSCOMPILING)
  return()
endif()
include(GNUInstallDirs)

set(appStreamId io.github.quennbrik.dravenhol)
set(changelogSource ${CMAKE_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelogSource})
execute_process(COMMAND dpkg-parsechangelog -l ${changelogSource} -S Timestamp
  OUTPUT_VARIABLE releaseTime OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND date -u -d @${releaseTime} +%F
  OUTPUT_VARIABLE releaseDate OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(metainfo ${CMAKE_BINARY_DIR}/packaging/${appStreamId}.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${appStreamId}.metainfo.xml.in ${metainfo} @ONLY)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/dravenhol.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
file(GLOB icons CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/icons/*.png)
foreach(icon IN LISTS icons)
  get_filename_component(size ${icon} NAME_WE)
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME dravenhol.png)
endforeach()
