# One golden scenario in a fresh program folder: the built folder's data (the
# entries named in DATA, '|' between them; not a player's saves or settings,
# which may lie beside them) is staged with SETUP_FILES (a progress.ini, say)
# added, and the run then goes as any other (tools/scenario/run_golden.cmake),
# with the stage as the built folder.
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
