# Read by CTest before it runs: lists a test program's suites (once per build of the program)
# and adds one test per suite. Every test process pays about a second of dynamic linking and
# sanitizer start-up, so one process per suite rather than per case halves a two-core run.
# A suite that passed with a skipped case exits with 77 (tests/support/SkippedCases.h), which
# CTest reports as skipped, not passed.
# Set by the including file: SONDRIX_TEST_PROGRAM, SONDRIX_TEST_TARGET, SONDRIX_TEST_DIR,
# SONDRIX_SUITES_FILE, SONDRIX_CMAKE (CTest does not set CMAKE_COMMAND here).

if(NOT EXISTS "${SONDRIX_TEST_PROGRAM}")
    add_test("${SONDRIX_TEST_TARGET}_NOT_BUILT" "${SONDRIX_TEST_PROGRAM}")
    return()
endif()

if(NOT EXISTS "${SONDRIX_SUITES_FILE}" OR
   "${SONDRIX_TEST_PROGRAM}" IS_NEWER_THAN "${SONDRIX_SUITES_FILE}")
    execute_process(COMMAND "${SONDRIX_CMAKE}" -E env QT_QPA_PLATFORM=offscreen
                            "${SONDRIX_TEST_PROGRAM}" --gtest_list_tests
                    WORKING_DIRECTORY "${SONDRIX_TEST_DIR}"
                    OUTPUT_VARIABLE listing RESULT_VARIABLE listed TIMEOUT 120)
    if(NOT listed EQUAL 0)
        # A program that cannot list its cases shows up as one failing test; nothing is kept,
        # so the next run lists again.
        add_test("${SONDRIX_TEST_TARGET}_LISTING" "${SONDRIX_TEST_PROGRAM}" --gtest_list_tests)
        return()
    endif()
    # Suite lines start in column 0 and end in '.', typed suites add "  # TypeParam = ...";
    # case lines are indented.
    set(script "")
    string(REPLACE "\n" ";" lines "${listing}")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "^([A-Za-z0-9_/]+)\\.( .*)?$")
            continue()
        endif()
        set(suite "${CMAKE_MATCH_1}")
        if(NOT suite MATCHES "^DISABLED_|/DISABLED_")
            string(APPEND script
                   "add_test([==[${suite}]==] [==[${SONDRIX_TEST_PROGRAM}]==] "
                   "[==[--gtest_filter=${suite}.*]==])\n"
                   "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY "
                   "[==[${SONDRIX_TEST_DIR}]==] ENVIRONMENT QT_QPA_PLATFORM=offscreen "
                   "TIMEOUT 600 SKIP_RETURN_CODE 77)\n")
        endif()
    endforeach()
    file(WRITE "${SONDRIX_SUITES_FILE}" "${script}")
endif()
include("${SONDRIX_SUITES_FILE}")
