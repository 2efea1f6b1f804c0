#!/usr/bin/env bash
# Installs what the build needs (Debian packages, non-interactively), then
# configures build/ and builds the named targets there, or everything when
# none is named: the four program folders with their generated sounds, the
# scenario runner, tests and benchmarks.
#   bash scripts/setup.sh [TARGET...]    # "programs": what playing needs
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  cmake g++ pkg-config ninja-build clang libclang-rt-14-dev
  qt6-base-dev fonts-dejavu-core
  libsdl2-dev libsndfile1-dev libmpg123-dev
  libespeak-ng-dev espeak-ng espeak-ng-data
  libspeechd-dev speech-dispatcher speech-dispatcher-espeak-ng
  libxtst-dev libcurl4-openssl-dev libglib2.0-dev
  sox lame python3 python3-pyftpdlib python3-openssl openssl
  libgtest-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils openbox gdb
  dbus-daemon at-spi2-core gir1.2-atspi-2.0 python3-gi orca
)

# One query for all of them: a start on a set-up machine stays quick.
installed="$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null |
  awk '$1 == "ii" { print $2 }' || true)"
declare -A have=()
while read -r p; do [ -n "$p" ] && have[$p]=1; done <<<"$installed"
missing=()
for p in "${packages[@]}"; do
  [ -n "${have[$p]:-}" ] || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

jobs="$(nproc)"
# Configured once; after that the build itself re-runs CMake when a build file
# or a globbed folder changes, and otherwise does nothing.
if [ ! -f "$root/build/build.ninja" ]; then
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$root/build" -j "$jobs" "${targets[@]}"
