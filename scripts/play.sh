#!/usr/bin/env bash
# Starts one of the four programs in its program folder, where it keeps its
# saved games, settings and logs:
#   bash scripts/play.sh [turvane|velloq|ombrisa|thezorvel] [program arguments]
# Turvane when none is named. Set-up runs first (missing packages, then the
# build of what playing needs: the programs, their folders and the scenario
# runner; scripts/test.sh builds the tests and benchmarks); on a machine that
# is set up and a tree that is built it does nothing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
programs=(turvane velloq ombrisa thezorvel)

name="${1:-turvane}"
[ $# -gt 0 ] && shift
known=""
for program in "${programs[@]}"; do [ "$name" = "$program" ] && known=1; done
if [ -z "$known" ]; then
  echo "play.sh: no program named '$name'. Start one of: ${programs[*]}" >&2
  echo "For example: bash scripts/play.sh ${programs[1]}" >&2
  exit 2
fi

"$root/scripts/setup.sh" programs
cd "$root/build/$name"
exec "./$name" "$@"
