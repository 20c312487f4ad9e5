# Writes OUTPUT, a ctest file with one test for each case of the host's suite
# SUITE, as its --gtest_list_tests names them, so that under the emulator each
# case passes, fails or skips on its own line, and a case that hangs costs
# only its own time. Each runs with the environment that the including file
# sets in suite_environment.
execute_process(COMMAND ${SUITE} --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${SUITE} --gtest_list_tests failed: ${errors}")
endif()
# "suite." on a line of its own, then "  case" for each of its cases; either
# may be followed by a comment that shows the parameter.
string(REGEX REPLACE "[ ]*#[^\n]*" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(tests "")
set(suite "")
foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ]+\\.)$")
        set(suite ${CMAKE_MATCH_1})
    elseif(line MATCHES "^  ([^ ]+)$" AND suite)
        set(name ${suite}${CMAKE_MATCH_1})
        string(APPEND tests
            "add_test([==[${name}]==] [==[${SUITE}]==] [==[--gtest_filter=${name}]==])\n"
            "set_tests_properties([==[${name}]==] PROPERTIES ENVIRONMENT \"\${suite_environment}\"\n"
            "    SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
    endif()
endforeach()
if(NOT tests)
    message(FATAL_ERROR "${SUITE} --gtest_list_tests named no tests")
endif()
file(WRITE ${OUTPUT}.new "${tests}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
