# Replay of the fuzzing regression corpus: every input that once made a fuzz target fail, and the
# seeds, run through the same harness without the fuzzer (the fuzzers themselves: VORKA_FUZZ).
set(VORKA_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
# The harness and the replay driver, compiled once for the five targets.
add_library(fuzz_replay_run OBJECT ${VORKA_FUZZ_DIR}/fuzz_run.cpp ${VORKA_FUZZ_DIR}/replay_main.cpp)
target_link_libraries(fuzz_replay_run PRIVATE vorka_core)
target_compile_definitions(fuzz_replay_run PRIVATE VORKA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# Shared test support: #include "support/...".
target_include_directories(fuzz_replay_run PRIVATE ${PROJECT_SOURCE_DIR}/tests)
vorka_test_code(fuzz_replay_run)
foreach(t runctl scenario crop substance weather)
  add_executable(fuzz_replay_${t} ${VORKA_FUZZ_DIR}/fuzz_${t}.cpp)
  target_link_libraries(fuzz_replay_${t} PRIVATE fuzz_replay_run vorka_core)
  vorka_test_code(fuzz_replay_${t})
  add_test(NAME fuzz_replay_${t} COMMAND fuzz_replay_${t} ${VORKA_FUZZ_DIR}/corpus/${t})
  set_tests_properties(fuzz_replay_${t} PROPERTIES TIMEOUT 300 LABELS fuzz)
endforeach()
