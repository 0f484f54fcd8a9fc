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
  dravenhol_layer_folder(${target} ${folder})
endfunction()

# Every layer names the folders its sources may include from: its own and those of the layers it
# links. The build checks this before compiling a layer, so an upward include stops the build with
# the rule it breaks rather than only a missing file.
set_property(GLOBAL PROPERTY DRAVENHOL_LAYERS "")

function(dravenhol_layer_folder target folder)
  set_target_properties(${target} PROPERTIES DRAVENHOL_FOLDER ${folder} DRAVENHOL_REACH ${folder})
  set_property(GLOBAL APPEND PROPERTY DRAVENHOL_LAYERS ${target})
endfunction()

# dravenhol_layer_link(TARGET LIBRARY...): links the layers below and widens what TARGET may include.
function(dravenhol_layer_link target)
  target_link_libraries(${target} PUBLIC ${ARGN})
  get_target_property(reach ${target} DRAVENHOL_REACH)
  foreach(library IN LISTS ARGN)
    if(TARGET ${library})
      get_target_property(below ${library} DRAVENHOL_REACH)
      if(below)
        list(APPEND reach ${below})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set_target_properties(${target} PROPERTIES DRAVENHOL_REACH "${reach}")
endfunction()

# Folders of test support inside a layer's folder: no layer may include them, and they are no part
# of the layer around them. Only tests link them (ShippedLinks.cmake sees to it).
set(DRAVENHOL_TEST_FOLDERS platform/testing platform/headless/testing platform/win32/testing)

# The window systems behind platform/Platform.h. Their headers are the platform's own business: only
# their own code, and what is built on a backend on purpose (a display for a host program), may
# include them, never the layers above the platform.
set(DRAVENHOL_BACKEND_FOLDERS platform/headless platform/win32)
# What the test support of every backend declares alike; no backend folder of its own.
set(DRAVENHOL_TEST_DECLARATIONS platform/testing)
set(DRAVENHOL_BACKEND_VIEW ${CMAKE_BINARY_DIR}/layers/platform_backends)
# Displays for host programs on a window system of their own (a real X server's, a script's): a
# layer where that system is built, and elsewhere no part of the platform layer around them.
set(DRAVENHOL_DISPLAY_FOLDERS platform/scripted platform/x11)

# dravenhol_backend_view(): the backends' headers under their paths from the source root, for the
# platform's own sources and the libraries built on a backend (dravenhol_backend_reach).
function(dravenhol_backend_view)
  file(REMOVE_RECURSE ${DRAVENHOL_BACKEND_VIEW})
  file(MAKE_DIRECTORY ${DRAVENHOL_BACKEND_VIEW}/platform)
  foreach(folder IN LISTS DRAVENHOL_BACKEND_FOLDERS DRAVENHOL_TEST_DECLARATIONS)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${DRAVENHOL_BACKEND_VIEW}/${folder} SYMBOLIC)
  endforeach()
endfunction()

# dravenhol_backend_reach(TARGET FOLDER): TARGET is built on the backend in FOLDER and may include it.
function(dravenhol_backend_reach target folder)
  target_include_directories(${target} PUBLIC ${DRAVENHOL_BACKEND_VIEW})
  if(TARGET ${target})
    get_target_property(reach ${target} DRAVENHOL_REACH)
    if(reach)
      list(APPEND reach ${folder})
      set_target_properties(${target} PROPERTIES DRAVENHOL_REACH "${reach}")
    endif()
  endif()
endfunction()

# Every header and source in a layer's folder is checked, whatever target builds it (or none, as for
# a header alone), except the folders of the layers and the test support inside it.
function(dravenhol_layer_files folder folders result)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h ${CMAKE_SOURCE_DIR}/${folder}/*.cpp
       ${CMAKE_SOURCE_DIR}/${folder}/*.c)
  foreach(inner IN LISTS folders)
    string(FIND "${inner}" "${folder}/" at)
    if(at EQUAL 0)
      list(FILTER files EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${inner}/")
    endif()
  endforeach()
  set(${result} ${files} PARENT_SCOPE)
endfunction()

# dravenhol_check_folder(NAME FOLDER REACH FOLDERS TARGET): TARGET builds only after FOLDER's files
# are found to include nothing outside REACH.
function(dravenhol_check_folder name folder reach folders target)
  dravenhol_layer_files(${folder} "${folders}" files)
  set(stamp ${CMAKE_BINARY_DIR}/layers/${name}.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DLAYER=${folder}" "-DREACH=${reach}" "-DFOLDERS=${folders}" "-DFILES=${files}"
      -DROOT=${CMAKE_SOURCE_DIR} -DSTAMP=${stamp} -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake
    DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake
    COMMENT "Checking that ${folder}/ includes only what lies below it"
    VERBATIM)
  add_custom_target(${name}_layer_check DEPENDS ${stamp})
  add_dependencies(${target} ${name}_layer_check)
endfunction()

function(dravenhol_add_layer_checks)
  get_property(layers GLOBAL PROPERTY DRAVENHOL_LAYERS)
  set(folders ${DRAVENHOL_TEST_FOLDERS} ${DRAVENHOL_BACKEND_FOLDERS} ${DRAVENHOL_DISPLAY_FOLDERS})
  foreach(layer IN LISTS layers)
    get_target_property(folder ${layer} DRAVENHOL_FOLDER)
    list(APPEND folders ${folder})
  endforeach()
  foreach(layer IN LISTS layers)
    get_target_property(folder ${layer} DRAVENHOL_FOLDER)
    get_target_property(reach ${layer} DRAVENHOL_REACH)
    dravenhol_check_folder(${layer} ${folder} "${reach}" "${folders}" ${layer})
  endforeach()
  # Every backend's files are checked in every build, so a native build also finds a Windows source
  # that reaches above the platform.
  foreach(folder IN LISTS DRAVENHOL_BACKEND_FOLDERS)
    string(MAKE_C_IDENTIFIER ${folder} name)
    dravenhol_check_folder(${name} ${folder} "${folder};platform" "${folders}" dravenhol_platform)
  endforeach()
endfunction()
