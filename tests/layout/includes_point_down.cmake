# Fails when a source includes a header of a layer that is not below its own.
#   cmake -DSRC=<source directory> -P includes_point_down.cmake
# The layers, lowest first; folders on one line share a level. A file may include headers of its own
# folder and of the levels below; an include of a folder on its own level or above, or of a folder
# that is no layer, fails. Every quoted or angled include is resolved as the compiler resolves it:
# a quoted one next to the including file first (so "../control/control.hpp" counts as control),
# then from SRC.
set(levels
    "base"
    "textio"
    "state"
    "input water"
    "fate"
    "reports"
    "control")
set(level 0)
foreach(names ${levels})
  string(REPLACE " " ";" names "${names}")
  foreach(name ${names})
    set(level_of_${name} ${level})
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

# The layer of a path below SRC (its first folder), or "" for a file of no layer.
function(layer_of path out)
  file(RELATIVE_PATH rel "${SRC}" "${path}")
  set(${out} "" PARENT_SCOPE)
  if(rel MATCHES "^([^/.][^/]*)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  endif()
endfunction()

get_filename_component(SRC "${SRC}" ABSOLUTE)
file(GLOB_RECURSE files "${SRC}/*.cpp" "${SRC}/*.hpp" "${SRC}/*.h")
if(NOT files)
  message(FATAL_ERROR "no sources in ${SRC}")
endif()
set(bad "")
foreach(f ${files})
  file(RELATIVE_PATH frel "${SRC}" "${f}")
  layer_of("${f}" from)
  if(from STREQUAL "" OR NOT DEFINED level_of_${from})
    string(APPEND bad "\n  src/${frel}: a file outside every layer")
    continue()
  endif()
  get_filename_component(here "${f}" DIRECTORY)
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
  foreach(line ${lines})
    string(REGEX MATCH "#[ \t]*include[ \t]*([\"<])([^\">]+)[\">]" m "${line}")
    set(quote "${CMAKE_MATCH_1}")
    set(target "${CMAKE_MATCH_2}")
    set(resolved "")
    if(quote STREQUAL "\"" AND EXISTS "${here}/${target}")
      get_filename_component(resolved "${here}/${target}" ABSOLUTE)
    elseif(EXISTS "${SRC}/${target}")
      get_filename_component(resolved "${SRC}/${target}" ABSOLUTE)
    elseif(quote STREQUAL "\"")
      string(APPEND bad "\n  src/${frel}: ${line} (no such header)")
      continue()
    else()
      continue()  # a header of the standard library or of the system
    endif()
    file(RELATIVE_PATH trel "${SRC}" "${resolved}")
    if(trel MATCHES "^\\.\\./")
      string(APPEND bad "\n  src/${frel}: ${line} (a header outside src)")
      continue()
    endif()
    layer_of("${resolved}" to)
    if(to STREQUAL from)
      continue()
    endif()
    if(to STREQUAL "" OR NOT DEFINED level_of_${to})
      string(APPEND bad "\n  src/${frel}: ${line} (src/${trel} is in no layer)")
    elseif(NOT level_of_${to} LESS level_of_${from})
      string(APPEND bad "\n  src/${frel}: ${line} (${from} may not include ${to})")
    endif()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "includes that run up the layers:${bad}")
endif()
