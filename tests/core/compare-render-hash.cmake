# Runs the Windows render program under the emulator and the native one from the native build, and
# fails unless both print the same hash.
if(NOT EXISTS "${NATIVE_PROGRAM}")
  message(FATAL_ERROR "No native render program at ${NATIVE_PROGRAM}: build the native preset first.")
endif()
execute_process(COMMAND ${NATIVE_PROGRAM} OUTPUT_VARIABLE nativeHash RESULT_VARIABLE nativeResult
                OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${EMULATOR} ${WINDOWS_PROGRAM} OUTPUT_VARIABLE windowsHash RESULT_VARIABLE windowsResult
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT nativeResult EQUAL 0 OR NOT windowsResult EQUAL 0)
  message(FATAL_ERROR "A render program failed: native ${nativeResult}, Windows ${windowsResult}")
endif()
if(NOT nativeHash MATCHES "^[0-9a-f]+$" OR NOT nativeHash STREQUAL windowsHash)
  message(FATAL_ERROR "Outputs differ: native ${nativeHash}, Windows ${windowsHash}")
endif()
message(STATUS "Native and Windows render ${nativeHash}")
