# Runs a benchmark program on the cases FILTER selects, each for one iteration, and fails unless
# every selected case ran to its end. A case that cannot run (a tool or an input missing, a step
# that failed) reports it through SkipWithError and the program still exits 0, and a filter that
# selects nothing runs nothing: only the program's JSON report tells a run from none.
# Set by the test (cmake/Sondrix.cmake, sondrix_bench_test): PROGRAM, FILTER, REPORT.

file(REMOVE "${REPORT}")
execute_process(COMMAND "${PROGRAM}" "--benchmark_filter=${FILTER}" --benchmark_min_time=0
                        "--benchmark_out=${REPORT}" --benchmark_out_format=json
                RESULT_VARIABLE exit_code)
if(NOT exit_code EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ended with ${exit_code}")
endif()
if(NOT EXISTS "${REPORT}")
    message(FATAL_ERROR "${PROGRAM} wrote no report")
endif()

file(READ "${REPORT}" report)
# A filter that selects no case leaves the report empty.
if(report STREQUAL "")
    message(FATAL_ERROR "no case of ${PROGRAM} matches '${FILTER}'")
endif()
string(JSON count ERROR_VARIABLE unreadable LENGTH "${report}" benchmarks)
if(unreadable)
    message(FATAL_ERROR "${REPORT}: ${unreadable}")
endif()
if(count EQUAL 0)
    message(FATAL_ERROR "no case of ${PROGRAM} matches '${FILTER}'")
endif()

set(failed "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    string(JSON name GET "${report}" benchmarks ${i} name)
    string(JSON iterations GET "${report}" benchmarks ${i} iterations)
    string(JSON error ERROR_VARIABLE no_error GET "${report}" benchmarks ${i} error_occurred)
    if(error)
        string(JSON why GET "${report}" benchmarks ${i} error_message)
        list(APPEND failed "${name}: ${why}")
    else()
        message(STATUS "ran ${name} (${iterations} iterations)")
    endif()
endforeach()
if(failed)
    list(JOIN failed "\n  " lines)
    message(FATAL_ERROR "cases that did not run:\n  ${lines}")
endif()
