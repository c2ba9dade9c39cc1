# The sanitizer build: the copies of the model's inline array accessors that the linker keeps in
# the program and in every test program carry the sanitizers' checks. The test is added at the end
# of this directory, when every test program is defined (those of the modules included after this
# one too); it skips, saying why, where it cannot disassemble them (no GNU objdump, or programs
# that are not x86-64).
if(VORKA_SANITIZE)
  find_program(VORKA_OBJDUMP NAMES objdump)
  set(VORKA_ACCESSOR_CHECK ${CMAKE_CURRENT_LIST_DIR}/accessors_checked.sh)
  function(vorka_add_accessor_check)
    set(objdump ${VORKA_OBJDUMP})
    if(NOT objdump)
      set(objdump objdump)
    endif()
    set(programs $<TARGET_FILE:vorka>)
    get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      get_target_property(type ${t} TYPE)
      if(type STREQUAL "EXECUTABLE")
        list(APPEND programs $<TARGET_FILE:${t}>)
      endif()
    endforeach()
    add_test(NAME sanitizer_checks_accessors
             COMMAND bash ${VORKA_ACCESSOR_CHECK} ${objdump} ${programs})
    set_tests_properties(sanitizer_checks_accessors PROPERTIES LABELS sanitizer
                         SKIP_RETURN_CODE 77 COST 10)
  endfunction()
  cmake_language(DEFER CALL vorka_add_accessor_check)
endif()
