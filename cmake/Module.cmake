# add_dravenhol_module(NAME [SOURCES...]): the loadable module, exporting exactly `main`.
# Extra sources let tests build deliberately broken modules on the same entry point.
function(add_dravenhol_module name)
  add_library(${name} MODULE ${CMAKE_SOURCE_DIR}/plugin/ModuleEntry.cpp ${ARGN})
  target_link_libraries(${name} PRIVATE dravenhol_module_parts dravenhol_module_load)
  target_sources(${name} PRIVATE $<TARGET_OBJECTS:dravenhol_module_bitmaps>)
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  if(WIN32)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/plugin/Dravenhol.def)
    # The DLL a user installs carries no debug information: it goes to NAME.dll.debug, which the DLL
    # names, so a debugger (or addr2line on the DLL) still reads a crash address as file and line.
    set(dll $<TARGET_FILE:${name}>)
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${dll} ${dll}.debug
      COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=${dll}.debug ${dll}
      VERBATIM)
    set_property(TARGET ${name} APPEND PROPERTY ADDITIONAL_CLEAN_FILES ${dll}.debug)
  else()
    target_link_options(${name} PRIVATE
      -Wl,--version-script=${CMAKE_SOURCE_DIR}/plugin/exports.map -Wl,--no-undefined)
    set_target_properties(${name} PROPERTIES LINK_DEPENDS ${CMAKE_SOURCE_DIR}/plugin/exports.map)
  endif()
endfunction()
