#!/usr/bin/env bash
# The sanitizer build: configures and builds build-asan/ with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer, then runs its unit and
# scenario tests and every fuzz target for a bounded time. Any report fails
# the run. The end-to-end tests and the benchmarks' runs stay with build/
# (they time real programs, and no benchmark is built here).
# Extra arguments go to ctest, e.g. scripts/sanitize.sh -R fuzz_wav
# Run scripts/setup.sh first: the sounds generated in build/ are reused here.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-asan"

# Reports: the first one ends the process with a stack; third-party leaks
# are suppressed by name in the listed file.
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen

# The sounds are the same in both folders: start from the generator's cache
# of build/, so no recording is made twice.
for cache in "$root"/build/_obj/assets/*-sounds-cache; do
  [ -d "$cache" ] || continue
  mkdir -p "$build/_obj/assets"
  cp -a -n "$cache" "$build/_obj/assets/" 2>/dev/null || true
done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DSANITIZE=ON -DBUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600 -LE "e2e|cpu_cost|bench" "$@"
