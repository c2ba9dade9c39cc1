# The layers include only those below them: base, textio, state, input and water (one level),
# fate, reports, control (the run driver, above all).
add_test(NAME layout_includes_point_down
         COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR}/src
                 -P ${CMAKE_CURRENT_LIST_DIR}/includes_point_down.cmake)
# The check itself catches every way of including upwards.
add_test(NAME layout_check_catches_upward_includes
         COMMAND ${CMAKE_COMMAND} -DCHECK=${CMAKE_CURRENT_LIST_DIR}/includes_point_down.cmake
                 -DTREE=${CMAKE_CURRENT_LIST_DIR}/upward_tree
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_catches_upward_includes.cmake)
