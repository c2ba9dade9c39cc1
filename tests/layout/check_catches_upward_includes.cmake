# The layering check run on a small tree (upward_tree/) whose files include upwards in every way a
# source could: it must fail and name each of them, and none of the includes that point down.
#   cmake -DCHECK=<includes_point_down.cmake> -DTREE=<upward_tree> -P check_catches_upward_includes.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${TREE} -P ${CHECK} RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "the layering check passed a tree that includes upwards")
endif()
set(flagged
    "src/state/up_relative.hpp: #include \"../control/run.hpp\" (state may not include control)"
    "src/input/sibling.hpp: #include \"water/w.hpp\" (input may not include water)"
    "src/water/w.hpp: #include \"reports/r.hpp\" (water may not include reports)"
    "src/reports/r.hpp: #include <control/run.hpp> (reports may not include control)"
    "src/fate/f.hpp: #include \"pending.hpp\" (no such header)"
    "src/scratch/x.hpp: a file outside every layer")
foreach(line ${flagged})
  string(FIND "${err}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the layering check does not name: ${line}\nit said:\n${err}")
  endif()
endforeach()
# Each flagged line ends with its reason; the includes that point down have none.
string(REGEX MATCHALL "\n *src/" listed "${err}")
list(LENGTH listed n)
list(LENGTH flagged expected)
if(NOT n EQUAL expected)
  message(FATAL_ERROR "the layering check names ${n} lines, not ${expected}:\n${err}")
endif()
