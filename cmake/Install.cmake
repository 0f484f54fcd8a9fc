# What `cmake --install` puts where. A Linux build installs what a user of the plug-in runs: the LV2
# bundle where every LV2 host looks, the JACK application and qpxhost with their manual pages, and the
# Qpx module qpxhost renders through by default. A Windows build installs its DLL into a folder named for its word size, which
# is what the Windows zip (scripts/windows-zip) holds. Tests and benchmarks are never installed.
include(GNUInstallDirs)

if(WIN32)
  math(EXPR wordBits "${CMAKE_SIZEOF_VOID_P} * 8")
  set(DRAVENHOL_WINDOWS_INSTALL_DIR "${wordBits}-bit" CACHE STRING
    "Folder under the install prefix for the Windows DLL")
  dravenhol_install_targets(TARGETS ${PROJECT_NAME} LIBRARY DESTINATION ${DRAVENHOL_WINDOWS_INSTALL_DIR}
    RUNTIME DESTINATION ${DRAVENHOL_WINDOWS_INSTALL_DIR})
  return()
endif()
if(CMAKE_CROSSCOMPILING)
  return()
endif()

# Installed binaries carry no symbol tables, whether or not the user asks `cmake --install` to strip.
# (The Windows DLL is stripped when it is linked; its debug information stays in the build.)
install(CODE "set(CMAKE_INSTALL_DO_STRIP ON)")

# dravenhol_install_binaries(DESTINATION TARGETS... [PERMISSIONS ...]): installs the targets' binaries
# stripped, and without the .comment section (the compilers' names and versions), which Debian's
# strip step removes from its own packages and lintian notes on any binary that keeps it.
function(dravenhol_install_binaries destination)
  cmake_parse_arguments(PARSE_ARGV 1 binaries "" "" "TARGETS;PERMISSIONS")
  if(binaries_PERMISSIONS)
    set(permissions PERMISSIONS ${binaries_PERMISSIONS})
  endif()
  dravenhol_install_targets(TARGETS ${binaries_TARGETS} LIBRARY DESTINATION ${destination} ${permissions}
    RUNTIME DESTINATION ${destination} ${permissions})
  foreach(target IN LISTS binaries_TARGETS)
    install(CODE "
      set(binary \"${destination}/$<TARGET_FILE_NAME:${target}>\")
      if(NOT IS_ABSOLUTE \"\${binary}\")
        set(binary \"\${CMAKE_INSTALL_PREFIX}/\${binary}\")
      endif()
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment \"\$ENV{DESTDIR}\${binary}\"
        COMMAND_ERROR_IS_FATAL ANY)")
  endforeach()
endfunction()

# LV2 hosts look in ~/.lv2, /usr/lib/lv2 and /usr/local/lib/lv2 whatever the machine's library
# folder is called, so the bundle goes to lib/lv2 and not to the multiarch CMAKE_INSTALL_LIBDIR.
# A per-user install sets this to $HOME/.lv2 (an absolute folder is taken as it is).
set(DRAVENHOL_LV2_INSTALL_DIR "lib/lv2" CACHE STRING
  "Folder of LV2 bundles, relative to the install prefix or absolute ($HOME/.lv2 for one user)")
# Loadable modules are read, not executed, as Debian installs its shared objects.
set(moduleFile PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(bundle ${DRAVENHOL_LV2_INSTALL_DIR}/${PROJECT_NAME}.lv2)
dravenhol_install_binaries(${bundle} TARGETS dravenhol_lv2_audio dravenhol_lv2_ui_binary ${moduleFile})
install(DIRECTORY ${DRAVENHOL_LV2_BUNDLE}/ DESTINATION ${bundle} FILES_MATCHING PATTERN "*.ttl")

dravenhol_install_binaries(${CMAKE_INSTALL_BINDIR} TARGETS qpxhost dravenhol)
install(FILES ${QPXHOST_MANUAL} ${DRAVENHOL_JACK_MANUAL} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# qpxhost renders through the Qpx module when no --module is given; it finds it there.
dravenhol_install_binaries(${QPXHOST_MODULE_INSTALL_DIR} TARGETS ${PROJECT_NAME} ${moduleFile})
