#!/usr/bin/env bash
# Sets up and builds everything, then starts Turvane in its program folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
cd "$root/build/turvane"
exec ./turvane "$@"
