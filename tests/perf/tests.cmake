# Heap allocations of the year, day and step loops. Its own program: it replaces the global
# operator new to count allocations, which must not reach the main test binary.
add_executable(vorka_perf_tests ${CMAKE_CURRENT_LIST_DIR}/step_alloc.cpp)
target_link_libraries(vorka_perf_tests PRIVATE vorka_core GTest::gtest GTest::gtest_main)
target_include_directories(vorka_perf_tests PRIVATE ${PROJECT_SOURCE_DIR}/bench)
target_compile_definitions(vorka_perf_tests PRIVATE VORKA_EXAMPLES="${PROJECT_SOURCE_DIR}/examples")
vorka_test_code(vorka_perf_tests)
gtest_discover_tests(vorka_perf_tests DISCOVERY_TIMEOUT 60
                     PROPERTIES FAIL_REGULAR_EXPRESSION ${VORKA_GTEST_RAN_NOTHING})
