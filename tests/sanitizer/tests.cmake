# The sanitizer build: the copies of the model's inline array accessors that the linker keeps in
# the test program and in the program carry the sanitizers' checks.
if(VORKA_SANITIZE)
  find_program(VORKA_OBJDUMP NAMES objdump REQUIRED)
  add_test(NAME sanitizer_checks_accessors
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/accessors_checked.sh ${VORKA_OBJDUMP}
                   $<TARGET_FILE:vorka_tests> $<TARGET_FILE:vorka>)
  set_tests_properties(sanitizer_checks_accessors PROPERTIES LABELS sanitizer)
endif()
