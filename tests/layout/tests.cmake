# The subsystems include only those below them: the run driver (control) stands above all, and the
# water budget below the substance fate that it drives.
add_test(NAME layout_includes_point_down
         COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR}/src
                 -P ${CMAKE_CURRENT_LIST_DIR}/includes_point_down.cmake)
