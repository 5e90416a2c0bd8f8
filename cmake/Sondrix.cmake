# Helpers shared by every folder's CMakeLists.txt.

set(SONDRIX_EXPORT_DIR ${CMAKE_BINARY_DIR}/exports)

# sondrix_library(<Target> SOURCES ... [LINKS ...] [PRIVATE_LINKS ...])
# A shared library with hidden visibility and its export header "<target lower case>_export.h",
# which defines <TARGET UPPER CASE>_EXPORT.
function(sondrix_library target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
    add_library(${target} SHARED ${ARG_SOURCES})
    string(TOLOWER ${target} lower)
    string(TOUPPER ${target} upper)
    generate_export_header(${target} BASE_NAME ${upper}
                           EXPORT_FILE_NAME ${SONDRIX_EXPORT_DIR}/${lower}_export.h)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${SONDRIX_EXPORT_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
endfunction()

# sondrix_loaded_module(<target>)
# A library the program loads with dlopen: every symbol it needs must be found when it is linked
# (-Wl,--no-undefined), or a missing one shows only at the first use. Not with clang's sanitizers
# or libFuzzer's coverage: clang links their runtime into programs only, so a module leaves their
# hooks for the program that loads it.
function(sondrix_loaded_module target)
    set(clang_runtime_in_programs_only OFF)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND
       (SONDRIX_SANITIZE OR SONDRIX_LIBFUZZER OR CMAKE_CXX_FLAGS MATCHES "-fsanitize="))
        set(clang_runtime_in_programs_only ON)
    endif()
    if(NOT clang_runtime_in_programs_only)
        target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
endfunction()

# Test code itself is not optimised in Debug: optimising the sanitizer-instrumented test bodies
# took half of their compile time, and the libraries they drive stay optimised.
# In a unity build the test files are included files, for which GCC warns about every test
# class deriving from a fixture in the file's anonymous namespace.
function(sondrix_test_code_options target)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>
                                             $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# Test files are compiled several to a unit: each file parses the same Qt, GoogleTest and
# project headers and instantiates the same templates, which was most of a test file's build.
# Each test file keeps its code in a namespace named after the file, so that files of one unit
# do not clash. 0 or 1 compiles every file alone.
set(SONDRIX_TEST_UNITY_BATCH 8 CACHE STRING "Test files compiled together in one unit")

# sondrix_test(<name> SOURCES ... LIBS ...)
# A GoogleTest program run through CTest, headless, with the shared test main.
function(sondrix_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE SondrixTestSupport ${ARG_LIBS})
    sondrix_test_code_options(${name})
    if(SONDRIX_TEST_UNITY_BATCH GREATER 1)
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON
                                                 UNITY_BUILD_BATCH_SIZE ${SONDRIX_TEST_UNITY_BATCH})
    endif()
    if(SONDRIX_PCH)
        # One precompiled header for every test program: building one per program cost more
        # than it saved on a two-core machine.
        target_precompile_headers(${name} REUSE_FROM SondrixTestPch)
    endif()
    # One CTest test per suite, listed when CTest starts (cmake/TestSuites.cmake).
    set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake")
    file(GENERATE OUTPUT "${include_file}" CONTENT
"set(SONDRIX_TEST_PROGRAM [==[$<TARGET_FILE:${name}>]==])
set(SONDRIX_TEST_TARGET ${name})
set(SONDRIX_CMAKE [==[${CMAKE_COMMAND}]==])
set(SONDRIX_TEST_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(SONDRIX_SUITES_FILE [==[${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/TestSuites.cmake]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# With libFuzzer, every library and program is built with coverage instrumentation, so the
# fuzzers are guided by the code they test and not only by their harness. Link the sanitizers
# too (SONDRIX_SANITIZE): their runtime serves the coverage hooks of programs that are not
# fuzzers.
if(SONDRIX_LIBFUZZER)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "SONDRIX_LIBFUZZER needs clang (-DCMAKE_CXX_COMPILER=clang++ "
                            "-DCMAKE_C_COMPILER=clang)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
    set(SONDRIX_FUZZ_SECONDS 60 CACHE STRING "Seconds each fuzz_run_<target> runs")
endif()

# sondrix_fuzzer(<name> SOURCES ... LIBS ... [SEEDS dir-or-files...] [RUNS n])
# A target defining LLVMFuzzerTestOneInput. With SONDRIX_LIBFUZZER it is a libFuzzer program:
# CTest runs it for n inputs over a corpus made from the seeds, and the target fuzz_run_<name>
# fuzzes for SONDRIX_FUZZ_SECONDS (corpus kept in the build folder). -max_len is the size of the
# largest seed (at least 4096), so every seed is taken whole. Otherwise it links a small driver
# that replays the seeds and deterministic mutations of them, which CTest runs so every reader
# sees damaged input on each test run.
function(sondrix_fuzzer name)
    cmake_parse_arguments(ARG "" "RUNS" "SOURCES;LIBS;SEEDS" ${ARGN})
    if(NOT ARG_RUNS)
        set(ARG_RUNS 2000)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    if(SONDRIX_LIBFUZZER)
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        # A list inside one command argument would be split into arguments of its own, so
        # every seed after the first would be lost: the seeds travel joined by '|'.
        string(REPLACE ";" "|" seeds "${ARG_SEEDS}")
        set(run ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${name}>
                -DCORPUS=${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus "-DSEEDS=${seeds}")
        set(replay ${run} -DLIMIT=-runs=${ARG_RUNS} -P ${PROJECT_SOURCE_DIR}/cmake/RunFuzzer.cmake)
        add_custom_target(fuzz_run_${name}
            COMMAND ${run} -DLIMIT=-max_total_time=${SONDRIX_FUZZ_SECONDS}
                    -P ${PROJECT_SOURCE_DIR}/cmake/RunFuzzer.cmake
            DEPENDS ${name} USES_TERMINAL)
    else()
        target_link_libraries(${name} PRIVATE SondrixFuzzDriver)
        set(replay $<TARGET_FILE:${name}> --runs ${ARG_RUNS} ${ARG_SEEDS})
    endif()
    # In a TMPDIR of its own, which it must leave empty: a target that leaves a folder at each
    # input fills the disk of every test run.
    add_test(NAME ${name}
        COMMAND ${CMAKE_COMMAND} -DTMPDIR=${CMAKE_CURRENT_BINARY_DIR}/${name}-tmp
                -P ${PROJECT_SOURCE_DIR}/cmake/RunInATmpdirOfItsOwn.cmake -- ${replay})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# sondrix_bench_test(<target> [PART name] [FILTER regex] [ENVIRONMENT var=value...]
#                    [FIXTURES name...])
# CI's run of a benchmark program (label bench): every case FILTER selects (its smallest input)
# for one iteration (SONDRIX_BENCH_ONCE, bench/support/Scale.h), failing on a case that reports an
# error or on a filter that selects nothing (cmake/RunBench.cmake). FIXTURES names the tests that
# make its inputs. A program whose cases take long is run as parts, each a test of its own
# (Bench.<target>.<part>), so that they run side by side. Without the tests there is nothing to
# register.
function(sondrix_bench_test target)
    cmake_parse_arguments(ARG "" "FILTER;PART" "ENVIRONMENT;FIXTURES" ${ARGN})
    if(NOT SONDRIX_BUILD_TESTS)
        return()
    endif()
    if(NOT ARG_FILTER)
        set(ARG_FILTER ".")
    endif()
    set(name ${target})
    if(ARG_PART)
        string(APPEND name .${ARG_PART})
    endif()
    add_test(NAME Bench.${name}
        COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> "-DFILTER=${ARG_FILTER}"
                -DREPORT=${CMAKE_CURRENT_BINARY_DIR}/${name}-report.json
                -P ${PROJECT_SOURCE_DIR}/cmake/RunBench.cmake)
    set(environment QT_QPA_PLATFORM=offscreen SONDRIX_BENCH_ONCE=1 ${ARG_ENVIRONMENT})
    set_tests_properties(Bench.${name} PROPERTIES
        LABELS bench
        TIMEOUT 600
        ENVIRONMENT "${environment}")
    if(ARG_FIXTURES)
        set_tests_properties(Bench.${name} PROPERTIES FIXTURES_REQUIRED "${ARG_FIXTURES}")
    endif()
endfunction()
