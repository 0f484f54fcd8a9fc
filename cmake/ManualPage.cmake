# dravenhol_manual_page(TARGET SOURCE VARIABLE): a manual page with the version filled in,
# compressed as Debian ships manual pages; VARIABLE names the compressed file for the install.
function(dravenhol_manual_page target source variable)
  get_filename_component(name ${source} NAME)
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${name})
  configure_file(${source} ${page} @ONLY)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND gzip -9nkf ${page}
    DEPENDS ${page}
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${page}.gz)
  set(${variable} ${page}.gz CACHE INTERNAL "The compressed manual page of ${target}")
endfunction()
