# cmake -DSCRIPT=Dravenhol.rc -DOUTPUT=EmbeddedBitmaps.cpp -P EmbedBitmaps.cmake
# Turns every "ID BITMAP "file"" and "ID PNG "file"" line of a resource script, and of the scripts
# it #includes, into a byte array, so the native build carries the very files the Windows build
# compiles into its resources. File names are taken relative to the script that names them.
set(arrays "")
set(table "")

function(embed_script script)
  get_filename_component(folder ${script} DIRECTORY)
  file(STRINGS ${script} lines REGEX "^(#include[ \t]+\"[^\"]+\"|[0-9]+[ \t]+(BITMAP|PNG)[ \t]+\"[^\"]+\")")
  foreach(line IN LISTS lines)
    if(line MATCHES "^#include[ \t]+\"([^\"]+)\"")
      embed_script(${folder}/${CMAKE_MATCH_1})
      continue()
    endif()
    string(REGEX REPLACE "^([0-9]+)[ \t]+(BITMAP|PNG)[ \t]+\"([^\"]+)\".*" "\\1;\\3" parts "${line}")
    list(GET parts 0 id)
    list(GET parts 1 name)
    file(READ ${folder}/${name} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND arrays "const uint8_t bitmap${id}[] = {${bytes}};\n")
    string(APPEND table "    {${id}, bitmap${id}, sizeof bitmap${id}},\n")
  endforeach()
  set(arrays "${arrays}" PARENT_SCOPE)
  set(table "${table}" PARENT_SCOPE)
endfunction()

embed_script(${SCRIPT})
if(table STREQUAL "")
  # An empty array is not C++; a table of no bitmaps still needs a declaration to satisfy.
  set(table "    {0, nullptr, 0},\n")
  set(count 0)
else()
  set(count "sizeof embeddedBitmaps / sizeof embeddedBitmaps[0]")
endif()
file(WRITE ${OUTPUT}.new "// Generated from ${SCRIPT}; do not edit.
#include \"platform/headless/EmbeddedBitmaps.h\"

namespace {
${arrays}}  // namespace

const EmbeddedBitmap embeddedBitmaps[] = {
${table}};
const size_t embeddedBitmapCount = ${count};
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
