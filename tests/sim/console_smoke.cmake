# Runs the console tool for 2 s against the simulated controllers and checks
# that it logged in and streamed pressures.
# Usage: cmake -DCONSOLE=<tool> -DDATA_DIR=<folder> -P console_smoke.cmake
file(REMOVE_RECURSE "${DATA_DIR}")
execute_process(
    COMMAND "${CONSOLE}" --simulator --pin 4962 --seconds 2 --data-dir "${DATA_DIR}"
    INPUT_FILE /dev/null
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE rc
    TIMEOUT 20)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "console exited with ${rc}\n${err}\n${out}")
endif()
if(NOT out MATCHES "(^|\n)< AUTH_OK\n")
    message(FATAL_ERROR "no AUTH_OK line:\n${out}")
endif()
if(NOT out MATCHES "\n< P:[-0-9.]+,[-0-9.]+,[-0-9.]+\n")
    message(FATAL_ERROR "no P: line:\n${out}")
endif()
if(NOT out MATCHES "\nconnectionState=authenticated\n")
    message(FATAL_ERROR "the link never became authenticated:\n${out}")
endif()
message(STATUS "console logged in and streamed")
