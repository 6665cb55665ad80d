# Test and benchmark programs: one of each per folder of tests/ and bench/.

find_package(GTest REQUIRED)
include(GoogleTest)

# Qt Test would define each folder's absolute path, which defeats the precompiled header and the cache.
set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
# Its headers also test the macro of Qt Network, so the precompiled header would not fit those who use that.
set_property(TARGET Qt6::Network PROPERTY INTERFACE_COMPILE_DEFINITIONS "")

_telvo_precompile(tests
    HEADERS ${TELVO_STANDARD_HEADERS} <QtWidgets> <QTest> <gmock/gmock.h>
        [["tests/support/printers.h"]]
    LINKS Qt6::Widgets Qt6::Test GTest::gmock)
target_include_directories(precompiled_tests PRIVATE "${PROJECT_BINARY_DIR}/include/tests_support")

add_custom_target(benchmarks)

function(_telvo_checking_program name)
    cmake_parse_arguments(ARG "" "" "USES;LINKS;RUNS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS *.cpp *.h)
    list(FILTER sources EXCLUDE REGEX "[/_]main\\.cpp$")
    add_executable(${name} ${sources})
    _telvo_link_sanitizer_support(${name})
    set_target_properties(${name} PROPERTIES
        AUTOMOC ON RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/tests/bin")
    _telvo_rescan_for_moc(${name} ${sources})
    _telvo_expose_headers(${name} PRIVATE)
    _telvo_use(${name} PRIVATE ${ARG_USES})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS})
    if(ARG_RUNS)
        add_dependencies(${name} ${ARG_RUNS})
    endif()
endfunction()

# The fixtures and helpers that lie beside a folder's tests: every source but the tests (*_test.cpp) and programs'
# *main.cpp, with what the folder USES, LINKS and RUNS. The folder's program links it, and so does a probe of one of
# its files or of a file that includes one of its headers.
function(_telvo_folder_fixtures name)
    cmake_parse_arguments(ARG "" "" "USES;LINKS;RUNS" ${ARGN})
    file(GLOB helpers CONFIGURE_DEPENDS *.cpp *.h)
    list(FILTER helpers EXCLUDE REGEX "([/_]main|_test)\\.cpp$")
    set(compiled ${helpers})
    list(FILTER compiled INCLUDE REGEX "\\.cpp$")
    if(compiled)
        # Objects rather than an archive, so that nothing in them is dropped for want of a caller.
        add_library(${name} OBJECT ${helpers})
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
        _telvo_rescan_for_moc(${name} ${helpers})
        target_precompile_headers(${name} REUSE_FROM precompiled_tests)
        if(NOT CMAKE_BUILD_TYPE)
            target_compile_options(${name} PRIVATE -O0)
        endif()
        set(scope PUBLIC)
    else()
        add_library(${name} INTERFACE ${helpers})
        set(scope INTERFACE)
    endif()
    _telvo_expose_headers(${name} ${scope})
    _telvo_use(${name} ${scope} tests/support ${ARG_USES})
    target_link_libraries(${name} ${scope} ${ARG_LINKS})
    if(ARG_RUNS)
        add_dependencies(${name} ${ARG_RUNS})
    endif()
endfunction()

# telvo_tests(LABEL <area> [USES <folder>...] [LINKS <library>...] [RUNS <program>...])
#
# Builds the current folder's tests (*_test.cpp) into one program named for the folder (tests/platform/core gives
# tests_platform_core), over a library of the folder's other sources (fixtures_of_tests_platform_core), which `./run
# probe` links too. Each test runs in a process of its own.
# The tests of a suite named Acceptance... prove a fault found by acceptance and its mend: they carry the label
# `acceptance` besides the area's, so that `./run test -L acceptance` runs them all.
function(telvo_tests)
    cmake_parse_arguments(ARG "" "LABEL" "USES;LINKS;RUNS" ${ARGN})
    _telvo_current_folder()
    set(fixtures fixtures_of_${folder_target})
    _telvo_folder_fixtures(${fixtures} USES ${ARG_USES} LINKS ${ARG_LINKS} RUNS ${ARG_RUNS})
    file(GLOB tests CONFIGURE_DEPENDS *_test.cpp)
    add_executable(${folder_target} ${tests})
    _telvo_link_sanitizer_support(${folder_target})
    set_target_properties(${folder_target} PROPERTIES
        AUTOMOC ON RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/tests/bin")
    _telvo_rescan_for_moc(${folder_target} ${tests})
    target_link_libraries(${folder_target} PRIVATE ${fixtures} test_main)
    target_precompile_headers(${folder_target} REUSE_FROM precompiled_tests)
    if(NOT CMAKE_BUILD_TYPE)
        # Assertion macros are slow to optimise and gain nothing from it.
        target_compile_options(${folder_target} PRIVATE -O0)
    endif()
    gtest_discover_tests(${folder_target} TEST_FILTER "-Acceptance*"
        DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 300)
    gtest_discover_tests(${folder_target} TEST_FILTER "Acceptance*" TEST_LIST ${folder_target}_acceptance
        DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        PROPERTIES LABELS acceptance TIMEOUT 300)
    # The discovery takes one label alone, so the area's is added once the tests are known.
    set(labels "${CMAKE_CURRENT_BINARY_DIR}/${folder_target}_acceptance_labels.cmake")
    file(WRITE "${labels}" "if(${folder_target}_acceptance)\n"
        "  set_tests_properties(\${${folder_target}_acceptance} PROPERTIES LABELS \"${ARG_LABEL};acceptance\")\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${labels}")
endfunction()

# telvo_benchmark([USES <folder>...] [LINKS <library>...] [RUNS <program>...])
#
# Builds the current folder's sources into one program named for it (bench/link gives bench_link).
function(telvo_benchmark)
    _telvo_current_folder()
    _telvo_checking_program(${folder_target} ${ARGN})
    target_sources(${folder_target} PRIVATE "${PROJECT_SOURCE_DIR}/bench/support/bench_main.cpp")
    _telvo_use(${folder_target} PRIVATE bench/support)
    target_link_libraries(${folder_target} PRIVATE Qt6::Widgets)
    target_precompile_headers(${folder_target} REUSE_FROM precompiled_widgets)
    add_dependencies(benchmarks ${folder_target})
endfunction()

if(NOT CMAKE_BUILD_TYPE)
    target_compile_options(precompiled_tests PRIVATE -O0)
endif()
