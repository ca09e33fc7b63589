# Runs the console tool with its PIN from standard input and a typed login,
# with every log category on, and checks that it logged in and that neither
# the PIN nor the master password shows in its output or its log.
# Usage: cmake -DCONSOLE=<tool> -DDATA_DIR=<folder> -DINPUT=<file> -P console_secrets.cmake
file(REMOVE_RECURSE "${DATA_DIR}")
file(WRITE "${INPUT}" "4962\nAUTH:4962\nAUTH_MASTER:ZARVEK-MASTER-7319\n")
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "QT_LOGGING_RULES=*.debug=true"
            "${CONSOLE}" --simulator --ask-pin --seconds 3 --data-dir "${DATA_DIR}"
    INPUT_FILE "${INPUT}"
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
if(NOT out MATCHES "\n> AUTH:\\*\\*\\*\\*\n" OR NOT out MATCHES "\n> AUTH_MASTER:\\*\\*\\*\\*\n")
    message(FATAL_ERROR "the typed logins were not echoed masked:\n${out}")
endif()
if(NOT err MATCHES "airride.link: > AUTH:\\*\\*\\*\\*")
    message(FATAL_ERROR "the log has no redacted login (is airride.link on?):\n${err}")
endif()
foreach(secret 4962 ZARVEK-MASTER-7319)
    string(FIND "${out}${err}" "${secret}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "'${secret}' shows in the output or the log:\n${out}\n${err}")
    endif()
endforeach()
message(STATUS "console logged in with the PIN from standard input; no secret shown")
