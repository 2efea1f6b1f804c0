# libFuzzer targets: built by every clang build, run as tests by the
# sanitizer build (SANITIZE), whose libraries carry the coverage they steer by.
#
# add_fuzz_target(NAME name SOURCES source... [LIBS library...] [SEEDS file...]
#                 [DICT file])
# builds the fuzzer `name`; with SANITIZE, the test `name` (label fuzz) is a
# run of FUZZ_SECONDS on a fresh corpus made of the SEEDS, its mutations
# drawing on the libFuzzer dictionary DICT. Any report fails it: a
# crash, a sanitizer finding, a leak, an input that runs longer than
# FUZZ_INPUT_SECONDS or takes more than FUZZ_RSS_MB of memory. The input that
# failed is kept in <name>-artifacts/ beside the fuzzer; `name <input>` replays it.
set(FUZZ_SECONDS 20 CACHE STRING "How long each fuzz target runs as a test")
set(FUZZ_INPUT_SECONDS 30 CACHE STRING "Longest a single fuzz input may run")
set(FUZZ_RSS_MB 1024 CACHE STRING "Most memory a fuzz run may take")
set(FUZZ_RUN_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/run_fuzz.cmake)
# Numbers at the limits, for the readers of text files.
set(FUZZ_NUMBERS_DICT ${PROJECT_SOURCE_DIR}/tests/sanitizers/numbers.dict)

function(add_fuzz_target)
  cmake_parse_arguments(F "" "NAME;DICT" "SOURCES;LIBS;SEEDS" ${ARGN})
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  add_executable(${F_NAME} ${F_SOURCES})
  target_include_directories(${F_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)

  if(NOT SANITIZE)
    return()
  endif()
  string(REPLACE ";" "|" seeds "${F_SEEDS}")
  add_test(NAME ${F_NAME}
    COMMAND ${CMAKE_COMMAND}
      -DFUZZER=$<TARGET_FILE:${F_NAME}> -DSEEDS=${seeds} -DDICT=${F_DICT}
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}
      -DSECONDS=${FUZZ_SECONDS} -DINPUT_SECONDS=${FUZZ_INPUT_SECONDS} -DRSS_MB=${FUZZ_RSS_MB}
      -P ${FUZZ_RUN_SCRIPT})
  math(EXPR timeout "${FUZZ_SECONDS} + 2 * ${FUZZ_INPUT_SECONDS} + 60")
  set_tests_properties(${F_NAME} PROPERTIES LABELS fuzz TIMEOUT ${timeout})
endfunction()
