# One scenario in a prepared program folder, for the programs whose goldens
# need their data files around them: a fresh FOLDER gets the entries of the
# built folder BUILT named by COPY (globs; entries named in SKIP are left
# out), fixture files are placed and named files removed; then the runner
# plays SCRIPT for PROGRAM there (with SEED when given), and its transcript and the files it leaves are compared with the expected ones. The
# folder's path reads FOLDER in every comparison and CR LF reads LF, so a
# golden file holds for any build folder. SCENARIO_UPDATE=1 in the
# environment rewrites the expected files (never the fixtures).
#
# Lists arrive with '|' for ';'. COPY: globs; SKIP: names; PLACE:
# "fixture>name" items (folders of the name are made); REMOVE: names; FILES:
# "name>expected" items ("(no file NAME)" stands for a file that is absent);
# ABSENT: names that must be gone afterwards.
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST), which a -P script lacks by default

foreach(list COPY SKIP PLACE REMOVE FILES ABSENT)
  string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()

file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
foreach(pattern IN LISTS COPY)
  file(GLOB entries LIST_DIRECTORIES true ${BUILT}/${pattern})
  foreach(entry IN LISTS entries)
    get_filename_component(name ${entry} NAME)
    if(NOT name IN_LIST SKIP)
      file(COPY ${entry} DESTINATION ${FOLDER})
    endif()
  endforeach()
endforeach()
foreach(item IN LISTS PLACE)
  string(REPLACE ">" ";" pair "${item}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  get_filename_component(parent "${FOLDER}/${to}" DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(COPY_FILE "${from}" "${FOLDER}/${to}")
endforeach()
foreach(name IN LISTS REMOVE)
  file(REMOVE ${FOLDER}/${name})
endforeach()

set(args ${PROGRAM} ${SCRIPT} --dir ${FOLDER})
if(SEED)
  list(APPEND args --seed ${SEED})
endif()
execute_process(COMMAND ${RUNNER} ${args}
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
