# cmake -DSCRIPT=Dravenhol.rc -DOUTPUT=EmbeddedBitmaps.cpp -P EmbedBitmaps.cmake
# Turns every "ID BITMAP "file"" line of the resource script into a byte array, so the native build
# carries the very files the Windows build compiles into its resources.
file(STRINGS ${SCRIPT} lines REGEX "^[0-9]+[ \t]+BITMAP[ \t]+\"[^\"]+\"")
get_filename_component(folder ${SCRIPT} DIRECTORY)
set(arrays "")
set(table "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^([0-9]+)[ \t]+BITMAP[ \t]+\"([^\"]+)\".*" "\\1;\\2" parts "${line}")
  list(GET parts 0 id)
  list(GET parts 1 name)
  file(READ ${folder}/${name} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const uint8_t bitmap${id}[] = {${bytes}};\n")
  string(APPEND table "    {${id}, bitmap${id}, sizeof bitmap${id}},\n")
endforeach()
file(WRITE ${OUTPUT}.new "// Generated from ${SCRIPT}; do not edit.
#include \"platform/headless/EmbeddedBitmaps.h\"

namespace {
${arrays}}  // namespace

const EmbeddedBitmap embeddedBitmaps[] = {
${table}};
const size_t embeddedBitmapCount = sizeof embeddedBitmaps / sizeof embeddedBitmaps[0];
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
