# Runs palumo-driver-check and checks its exit status and what it prints.
# Run as: cmake "-DCOMMAND=PROGRAM;ARGUMENT;..." -DSTATUS=N "-DEXPECT=REGEX;..." -DJSON=ON|OFF
#         -P expect_check.cmake
# Every regular expression of EXPECT must match the standard output. With JSON, the output must be
# a JSON document whose "conformant" agrees with the status and that has checks.
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE status OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
set(problems "")
if(NOT status STREQUAL STATUS)
    string(APPEND problems "exit status ${status}, expected ${STATUS}\n")
endif()
foreach(pattern IN LISTS EXPECT)
    if(NOT output MATCHES "${pattern}")
        string(APPEND problems "nothing matches: ${pattern}\n")
    endif()
endforeach()
if(JSON)
    string(JSON conformant ERROR_VARIABLE json_error GET "${output}" conformant)
    string(JSON checks ERROR_VARIABLE checks_error LENGTH "${output}" checks)
    if(STATUS EQUAL 0)
        set(expected_conformant ON)
    else()
        set(expected_conformant OFF)
    endif()
    if(json_error OR checks_error)
        string(APPEND problems "not a JSON report: ${json_error}${checks_error}\n")
    elseif(NOT conformant STREQUAL expected_conformant OR checks EQUAL 0)
        string(APPEND problems "\"conformant\" is ${conformant} with ${checks} checks\n")
    endif()
endif()
if(problems)
    message(FATAL_ERROR "${problems}--- standard output:\n${output}--- standard error:\n${errors}")
endif()
message("${output}")
