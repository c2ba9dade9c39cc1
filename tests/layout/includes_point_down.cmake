# Fails when a source of a subsystem includes a header of one above it.
#   cmake -DSRC=<source directory> -P includes_point_down.cmake
# Each rule: a folder of SRC, then the folder whose headers its files must not include.
set(rules
    "state:control" "input:control" "water:control" "fate:control" "reports:control"
    "water:fate")
set(bad "")
foreach(rule ${rules})
  string(REPLACE ":" ";" pair "${rule}")
  list(GET pair 0 folder)
  list(GET pair 1 above)
  file(GLOB_RECURSE files "${SRC}/${folder}/*.cpp" "${SRC}/${folder}/*.hpp")
  if(NOT files)
    message(FATAL_ERROR "no sources in ${SRC}/${folder}")
  endif()
  foreach(f ${files})
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${above}/")
    foreach(line ${lines})
      file(RELATIVE_PATH rel "${SRC}" "${f}")
      string(APPEND bad "\n  src/${rel}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "includes that run up the subsystems:${bad}")
endif()
