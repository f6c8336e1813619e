# Run by the build (cmake -P): runs COMMAND (a list) and writes what it prints
# to OUTPUT; fails when the command fails.
execute_process(COMMAND ${COMMAND} OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE failed)
if(failed)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "${COMMAND} failed: ${failed}")
endif()
