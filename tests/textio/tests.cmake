# Differential test of the formatted-record layer against gfortran: the driver writes a Fortran
# reference program for its case tables, which is compiled and run at test time; its records must
# equal ours byte for byte. Reported as skipped where gfortran is not installed.
add_executable(fmt_difftest ${CMAKE_CURRENT_LIST_DIR}/fmt_difftest.cpp)
target_link_libraries(fmt_difftest PRIVATE vorka_core)
vorka_test_code(fmt_difftest)
find_program(GFORTRAN_EXECUTABLE NAMES gfortran)
add_test(NAME textio_vs_gfortran
         COMMAND ${CMAKE_COMMAND} -DGFORTRAN=${GFORTRAN_EXECUTABLE}
                 -DDRIVER=$<TARGET_FILE:fmt_difftest>
                 -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR}/fmt_oracle
                 -P ${CMAKE_CURRENT_LIST_DIR}/fmt_oracle.cmake)
set_tests_properties(textio_vs_gfortran PROPERTIES
                     SKIP_REGULAR_EXPRESSION "SKIP: gfortran not found" LABELS oracle)
