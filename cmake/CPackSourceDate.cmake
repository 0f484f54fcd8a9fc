# Read by cpack before it makes the package: the package's times are its commit's
# (SOURCE_DATE_EPOCH, as Debian's builders set it), so that two builds of one commit give the same
# bytes. A time already given, or a source that is no git checkout, is left as it is.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C "${CPACK_DRAVENHOL_SOURCE_DIR}" log -1 --format=%ct
    OUTPUT_VARIABLE commitTime OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_QUIET)
  if(status EQUAL 0 AND commitTime MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${commitTime})
  endif()
endif()
