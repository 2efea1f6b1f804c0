# One bounded fuzz run (see add_fuzz_target): a fresh corpus from the seeds,
# then the fuzzer for SECONDS. Fails on any report, naming the input kept.
set(corpus ${WORK}-corpus)
set(artifacts ${WORK}-artifacts)
file(REMOVE_RECURSE ${corpus} ${artifacts})
file(MAKE_DIRECTORY ${corpus} ${artifacts})
string(REPLACE "|" ";" seeds "${SEEDS}")
if(seeds)
  file(COPY ${seeds} DESTINATION ${corpus})
endif()

set(options)
if(DICT)
  list(APPEND options -dict=${DICT})
endif()

execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=${INPUT_SECONDS}
          -rss_limit_mb=${RSS_MB} -artifact_prefix=${artifacts}/ -print_final_stats=1
          ${options} ${corpus}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(GLOB found ${artifacts}/*)
  message(FATAL_ERROR "the fuzzer reported a fault (exit ${status}); input kept: ${found}")
endif()
