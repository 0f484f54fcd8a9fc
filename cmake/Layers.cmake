# dravenhol_layer(TARGET FOLDER [EXCLUDE ENTRY...]): the headers a layer's library offers.
#
# A layer's sources and the layers above it include its headers by their path from the source root
# ("toolkit/Frame.h"). The library does not get the source root as its include folder but a view
# of its own folder (symbolic links in the build tree), and the views of the layers it links reach
# it through the link. A lower layer therefore cannot include a header of a higher one: the build
# refuses it. EXCLUDE leaves out entries that belong to a layer of their own (a subfolder).
function(dravenhol_layer target folder)
  cmake_parse_arguments(LAYER "" "" "EXCLUDE" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  set(view ${root}/${folder})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${view})
  file(GLOB entries CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/${folder} ${CMAKE_SOURCE_DIR}/${folder}/*)
  foreach(entry IN LISTS entries)
    if(NOT entry IN_LIST LAYER_EXCLUDE)
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder}/${entry} ${view}/${entry} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
