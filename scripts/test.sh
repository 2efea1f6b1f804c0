#!/usr/bin/env bash
# Sets up and builds everything, then runs every test: unit and scenario tests,
# one short run of every benchmark (label bench: any error or skip fails it)
# through CTest, and the end-to-end tests under Xvfb. Then the same unit and
# scenario tests again under the sanitizers, and every fuzz target for a
# bounded time, in build-asan/ (scripts/sanitize.sh). Fails when either fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
status=0
(
  cd "$root/build"
  export QT_QPA_PLATFORM=offscreen
  ctest --output-on-failure -j "$(nproc)" --timeout 300
) || status=1
"$root/scripts/sanitize.sh" || status=1
exit "$status"
