# One Turvane scenario in a prepared program folder: the built folder's
# sounds and maps are copied into a fresh FOLDER, fixture files are placed and
# named files removed; then the runner plays SCRIPT there, and its transcript
# and the files it leaves are compared with the expected ones. The folder's
# path reads FOLDER in every comparison, so a golden file holds for any build
# folder. SCENARIO_UPDATE=1 in the environment rewrites the expected files.
#
# Lists arrive with '|' for ';'. PLACE: "fixture>name" items; REMOVE: names;
# FILES: "name>expected" items; ABSENT: names that must be gone afterwards.
foreach(list PLACE REMOVE FILES ABSENT)
  string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()

file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
if(EXISTS ${BUILT}/sounds)
  file(COPY ${BUILT}/sounds DESTINATION ${FOLDER})
endif()
file(GLOB maps ${BUILT}/map*.txt)
if(maps)
  file(COPY ${maps} DESTINATION ${FOLDER})
endif()
foreach(item IN LISTS PLACE)
  string(REPLACE ">" ";" pair "${item}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  file(COPY_FILE ${from} ${FOLDER}/${to})
endforeach()
foreach(name IN LISTS REMOVE)
  file(REMOVE ${FOLDER}/${name})
endforeach()

execute_process(COMMAND ${RUNNER} turvane ${SCRIPT} --dir ${FOLDER}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "scenario exited with ${status}\n${err}")
endif()

set(failures "")
# Compares `actual` (with the folder's path as FOLDER and CR LF as LF) with
# the file `expected`. Fixtures are never rewritten.
function(compare actual expected)
  string(REPLACE "${FOLDER}" "FOLDER" actual "${actual}")
  string(REPLACE "\r\n" "\n" actual "${actual}")
  if(DEFINED ENV{SCENARIO_UPDATE} AND NOT expected MATCHES "/fixtures/")
    file(WRITE ${expected} "${actual}")
    message(STATUS "rewrote ${expected}")
    return()
  endif()
  set(wanted "")
  if(EXISTS ${expected})
    file(READ ${expected} wanted)
  endif()
  if(NOT actual STREQUAL wanted)
    get_filename_component(name ${expected} NAME)
    set(actual_file ${FOLDER}.${name}.actual)
    file(WRITE ${actual_file} "${actual}")
    execute_process(COMMAND diff -u ${expected} ${actual_file} OUTPUT_VARIABLE difference)
    set(failures "${failures}${name} differs:\n${difference}\n" PARENT_SCOPE)
  endif()
endfunction()

compare("${out}" ${EXPECTED})
foreach(item IN LISTS FILES)
  string(REPLACE ">" ";" pair "${item}")
  list(GET pair 0 name)
  list(GET pair 1 expected)
  set(content "(no file ${name})\n")
  if(EXISTS ${FOLDER}/${name})
    file(READ ${FOLDER}/${name} content)
  endif()
  compare("${content}" ${expected})
endforeach()
foreach(name IN LISTS ABSENT)
  if(EXISTS ${FOLDER}/${name})
    string(APPEND failures "${name} is still there\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}${err}")
endif()
