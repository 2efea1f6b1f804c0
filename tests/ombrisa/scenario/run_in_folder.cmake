# One Ombrisa scenario in a prepared program folder: the built folder's
# recordings and training paths are copied into a fresh FOLDER and fixture
# files placed there; then the runner plays SCRIPT, and its transcript and the
# files it leaves are compared with the expected ones. The folder's path reads
# FOLDER in every comparison and CR LF reads LF, so a golden file holds for
# any build folder. SCENARIO_UPDATE=1 in the environment rewrites the
# expected files (never the fixtures).
#
# Lists arrive with '|' for ';'. PLACE: "fixture>name" items; FILES:
# "name>expected" items ("(no file NAME)" stands for a file that is absent).
foreach(list PLACE FILES)
  string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()

file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
file(COPY ${BUILT}/sounds2 ${BUILT}/waypoints.txt DESTINATION ${FOLDER})
foreach(item IN LISTS PLACE)
  string(REPLACE ">" ";" pair "${item}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  file(COPY_FILE ${from} ${FOLDER}/${to})
endforeach()

set(args ombrisa ${SCRIPT} --dir ${FOLDER})
if(SEED)
  list(APPEND args --seed ${SEED})
endif()
execute_process(COMMAND ${RUNNER} ${args}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "scenario exited with ${status}\n${err}")
endif()

set(failures "")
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
if(failures)
  message(FATAL_ERROR "${failures}${err}")
endif()
