# Captures the editor with CAPTURE_PROGRAM (under EMULATOR, when given) and compares the capture with
# EXPECTED using COMPARE_PROGRAM, a native program; SCALE, when given, is the picture's display scale.
if(NOT EXISTS "${COMPARE_PROGRAM}")
  message(FATAL_ERROR "No comparison program at ${COMPARE_PROGRAM}: build the native preset first.")
endif()
set(capture "${WORK_DIR}/panel-capture.ppm")
execute_process(COMMAND ${EMULATOR} ${CAPTURE_PROGRAM} ${capture} RESULT_VARIABLE captured)
if(NOT captured EQUAL 0)
  message(FATAL_ERROR "The capture program failed: ${captured}")
endif()
execute_process(COMMAND ${COMPARE_PROGRAM} ${EXPECTED} ${capture} ${SCALE} RESULT_VARIABLE compared)
if(NOT compared EQUAL 0)
  message(FATAL_ERROR "The editor does not show the reviewed panel ${EXPECTED}")
endif()
