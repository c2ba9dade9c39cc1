# Differential test of the formatted-record layer against gfortran: the driver writes a Fortran
# reference program for its case tables, which is compiled and run at test time; its records must
# equal ours byte for byte. Reported as skipped where gfortran is not installed.
add_executable(fmt_difftest ${CMAKE_CURRENT_LIST_DIR}/fmt_difftest.cpp)
target_link_libraries(fmt_difftest PRIVATE vorka_core)
vorka_test_code(fmt_difftest)
find_program(GFORTRAN_EXECUTABLE NAMES gfortran)
# Two tables: records written and read by whole formats, and fields (generated from signs, digits,
# points, exponents, blanks and letters) read under each kind of input descriptor.
foreach(table records fields)
  set(name textio_vs_gfortran)
  if(table STREQUAL "fields")
    set(name textio_fields_vs_gfortran)
  endif()
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} -DGFORTRAN=${GFORTRAN_EXECUTABLE}
                   -DDRIVER=$<TARGET_FILE:fmt_difftest>
                   -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR}/fmt_oracle_${table} -DTABLE=${table}
                   -P ${CMAKE_CURRENT_LIST_DIR}/fmt_oracle.cmake)
  set_tests_properties(${name} PROPERTIES
                       SKIP_REGULAR_EXPRESSION "SKIP: gfortran not found" LABELS oracle)
endforeach()
