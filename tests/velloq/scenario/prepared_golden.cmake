# One golden scenario in a fresh program folder: the built folder's data (the
# entries named in DATA, '|' between them; not a player's saves or settings,
# which may lie beside them) is staged with SETUP_FILES (a progress.ini, say)
# added, and the run then goes as any other (tools/scenario/run_golden.cmake),
# with the stage as the built folder.
# HEAD ("file;bytes") then compares the start of a file the run wrote with
# HEAD_EXPECTED (as CMake reads text: line ends as line feeds).
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
string(REPLACE "|" ";" data "${DATA}")
foreach(name IN LISTS data)
  if(EXISTS ${BUILT}/${name})
    file(COPY ${BUILT}/${name} DESTINATION ${STAGE})
  endif()
endforeach()
if(SETUP_FILES)
  string(REPLACE "|" ";" setup_files "${SETUP_FILES}")
  file(COPY ${setup_files} DESTINATION ${STAGE})
endif()
set(BUILT ${STAGE})
include(${GOLDEN})

if(HEAD)
  list(GET HEAD 0 head_file)
  list(GET HEAD 1 head_bytes)
  file(READ ${FRESH_DIR}/${head_file} head LIMIT ${head_bytes})
  if(DEFINED ENV{SCENARIO_UPDATE})
    file(WRITE ${HEAD_EXPECTED} "${head}")
    return()
  endif()
  file(READ ${HEAD_EXPECTED} expected_head)
  if(NOT head STREQUAL expected_head)
    message(FATAL_ERROR "the start of ${head_file} differs from ${HEAD_EXPECTED}:\n${head}")
  endif()
endif()
