# One short run of a benchmark program as a test (see add_bench): every
# benchmark in it for MIN_TIME seconds, its results written as JSON to OUT
# and read back. Google Benchmark exits 0 even when a benchmark stops with
# an error, so the results decide: the test fails when the program fails,
# runs no benchmark, or any benchmark reports an error or a skip (both carry
# "error_occurred" in the JSON). No timing is judged.
file(REMOVE ${OUT})
execute_process(
  COMMAND ${BENCH} --benchmark_min_time=${MIN_TIME} --benchmark_out=${OUT}
          --benchmark_out_format=json
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the benchmark program failed (exit ${status})")
endif()
if(NOT EXISTS ${OUT})
  message(FATAL_ERROR "the benchmark program wrote no results to ${OUT}")
endif()

file(READ ${OUT} results)
string(JSON count ERROR_VARIABLE problem LENGTH "${results}" benchmarks)
if(problem OR count EQUAL 0)
  message(FATAL_ERROR "no benchmark ran: ${problem}")
endif()
set(failures "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${results}" benchmarks ${i} name)
  string(JSON errored ERROR_VARIABLE absent GET "${results}" benchmarks ${i} error_occurred)
  if(NOT absent)
    string(JSON why ERROR_VARIABLE absent GET "${results}" benchmarks ${i} error_message)
    list(APPEND failures "${name}: ${why}")
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n  " listed)
  message(FATAL_ERROR "benchmarks that stopped with an error or were skipped:\n  ${listed}")
endif()
