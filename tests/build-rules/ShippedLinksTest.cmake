cmake_minimum_required(VERSION 3.25)
# cmake -DSOURCE=source-root -DWORK=folder -DGENERATOR=generator -P ShippedLinksTest.cmake
# The check of what ships, on a small project configured once per case: an installed program that
# links, through a library of its own, a library marked as made for tests, one whose library
# compiles a file of tests/, one holding object files of such a library, and one linking only what
# ships.
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/tests/Fake.c "int fake(void) { return 0; }\n")
file(WRITE ${WORK}/main.c "int main(void) { return 0; }\n")
file(WRITE ${WORK}/CMakeLists.txt "
cmake_minimum_required(VERSION 3.25)
project(ShippedLinks LANGUAGES C)
include(${SOURCE}/cmake/ShippedLinks.cmake)
add_library(fakes STATIC tests/Fake.c)
add_library(fake_objects OBJECT tests/Fake.c)
dravenhol_test_support(fakes fake_objects)
add_library(middle STATIC main.c)
if(CASE STREQUAL marked)
  target_link_libraries(middle PUBLIC \$<LINK_ONLY:fakes>)
elseif(CASE STREQUAL source)
  target_sources(middle PRIVATE tests/Fake.c)
elseif(CASE STREQUAL objects)
  target_sources(middle PRIVATE \$<TARGET_OBJECTS:fake_objects>)
endif()
add_executable(program main.c)
target_link_libraries(program PRIVATE middle)
dravenhol_install_targets(TARGETS program RUNTIME DESTINATION bin)
dravenhol_check_shipped_links()
")

# Each case and what configuring says (empty: it succeeds).
set(cases
  "clean|"
  "marked|program is installed but links test support: program -> middle -> fakes \\(fakes, which is made for tests\\)"
  "source|program -> middle \\(middle, which compiles tests/Fake.c\\)"
  "objects|program -> middle \\(fake_objects, which is made for tests, whose object files middle holds\\)")
set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 expected)
  file(REMOVE_RECURSE ${WORK}/build-${name})
  execute_process(COMMAND ${CMAKE_COMMAND} -G ${GENERATOR} -S ${WORK} -B ${WORK}/build-${name} -DCASE=${name}
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE said)
  string(REGEX REPLACE "[ \n]+" " " said "${said}")
  if(expected STREQUAL "" AND NOT result EQUAL 0)
    string(APPEND failures "${name}: refused: ${said}\n")
  elseif(NOT expected STREQUAL "" AND (result EQUAL 0 OR NOT said MATCHES "${expected}"))
    string(APPEND failures "${name}: expected \"${expected}\", got (${result}) ${said}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
