#!/usr/bin/env bash
# Installs what the build needs (Debian packages, non-interactively), then
# configures and builds everything into build/: the four program folders with
# their generated sounds, the scenario runner, tests and benchmarks.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  cmake g++ pkg-config ninja-build clang libclang-rt-14-dev
  qt6-base-dev fonts-dejavu-core
  libsdl2-dev libsndfile1-dev libmpg123-dev
  libespeak-ng-dev espeak-ng espeak-ng-data
  libspeechd-dev speech-dispatcher speech-dispatcher-espeak-ng
  libxtst-dev libcurl4-openssl-dev
  sox lame python3 python3-pyftpdlib python3-openssl openssl
  libgtest-dev libbenchmark-dev
  xvfb xauth xdotool
  dbus-daemon at-spi2-core gir1.2-atspi-2.0 python3-gi orca
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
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
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$jobs"
