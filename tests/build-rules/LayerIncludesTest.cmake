cmake_minimum_required(VERSION 3.25)
# cmake -DSOURCE=source-root -DWORK=folder -P LayerIncludesTest.cmake
# The layer check on a small tree: a layer `front` that may include `base`, beside `upper`, a tool
# folder outside every layer and a bare name nothing in the tree holds (a system header).
file(REMOVE_RECURSE ${WORK})
foreach(header base/Names.h upper/Panel.h tools/cli/Arguments.h front/Options.h)
  file(WRITE ${WORK}/${header} "")
endforeach()

# Each case: an include line of front/Options.cpp, and what the check says (empty: it passes).
set(cases
  "#include \"Options.h\"|"
  "#include \"base/Names.h\"|"
  "#include \"stdlib_like.h\"|"
  "#include \"upper/Panel.h\"|front/Options.cpp includes \"upper/Panel.h\"; front/ may include only front/, base/"
  "#include \"Names.h\"|includes \"Names.h\" \\(base/Names.h\\) by its bare name"
  "#include \"Panel.h\"|includes \"Panel.h\" \\(upper/Panel.h\\); front/ may include only"
  "#include \"Arguments.h\"|includes \"Arguments.h\" \\(tools/cli/Arguments.h\\); front/ may include only"
  "#include \"../tools/cli/Arguments.h\"|includes \"../tools/cli/Arguments.h\"; front/ may include only")
set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 include)
  list(LENGTH parts count)
  set(expected "")
  if(count GREATER 1)
    list(GET parts 1 expected)
  endif()
  file(WRITE ${WORK}/front/Options.cpp "${include}\n")
  file(REMOVE ${WORK}/checked)
  execute_process(COMMAND ${CMAKE_COMMAND} -DLAYER=front "-DREACH=front;base" "-DFOLDERS=front;base;upper"
    -DFILES=${WORK}/front/Options.cpp -DROOT=${WORK} -DSTAMP=${WORK}/checked
    -P ${SOURCE}/cmake/CheckLayerIncludes.cmake
    RESULT_VARIABLE result ERROR_VARIABLE said)
  string(REGEX REPLACE "[ \n]+" " " said "${said}")
  if(expected STREQUAL "" AND NOT result EQUAL 0)
    string(APPEND failures "${include}: refused: ${said}\n")
  elseif(NOT expected STREQUAL "" AND (result EQUAL 0 OR NOT said MATCHES "${expected}"))
    string(APPEND failures "${include}: expected \"${expected}\", got (${result}) ${said}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
