#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Tuvila II needs,
# then configures and builds the project into build/. Safe to run again: on a built
# tree it checks the packages, lets Ninja find nothing to do and returns in about a second.
set -euo pipefail
cd "$(dirname "$0")/.."

# One set-up at a time in a clone: two configures or builds in one build/ at once break each
# other. The lock goes with this process, however it ends.
mkdir -p build
exec {lock}>build/setup.lock
if ! flock -n "$lock"; then
  echo "setup: another set-up is running in this folder; waiting for it to finish"
  flock "$lock"
fi

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-multimedia-dev libqt6opengl6-dev
  qt6-qpa-plugins qt6-translations-l10n libgl-dev
  libx11-dev libxkbfile-dev libxi-dev libxtst-dev
  libespeak-ng-dev espeak-ng-data espeak-ng
  libgif-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-color-emoji fonts-liberation fonts-dejavu-core
  xvfb xauth xdotool imagemagick x11-utils
  libcsv-dev libacl1-dev pulseaudio pulseaudio-utils
)

# One dpkg-query for all packages; names it does not know at all are missing too.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null \
            | awk '$NF == "installed" { print $1 }' || true)
missing=()
for p in "${packages[@]}"; do
  grep -qx -- "$p" <<<"$installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  if [ "$(id -u)" -ne 0 ]; then
    # Say what is missing and why root is needed before a password prompt, or instead of one.
    echo "setup: packages missing: ${missing[*]}" >&2
    if ! command -v sudo >/dev/null; then
      echo "setup: installing them with apt-get needs root, and sudo is not installed;" \
           "run tools/setup.sh as root or install sudo" >&2
      exit 1
    fi
    echo "setup: installing them with apt-get needs root; asking sudo" >&2
    sudo_cmd="sudo"
  fi
  $sudo_cmd apt-get update
  $sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

# A build/ configured by an earlier set-up with another generator (Unix Makefiles) is
# taken over: CMake cannot switch generators in place, so its cache goes first.
# The program folder and other outputs stay; Ninja rebuilds what it cannot vouch for.
if [ -f build/CMakeCache.txt ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' build/CMakeCache.txt; then
  echo "setup: build/ was configured with another generator; configuring it again for Ninja"
  rm -rf build/CMakeCache.txt build/CMakeFiles
  find build -name Makefile -o -name cmake_install.cmake -o -name CTestTestfile.cmake | xargs -r rm -f
fi

# Configure once; afterwards Ninja re-runs CMake by itself when a CMake file changes.
# Without its cache (deleted to reset the build, or by the takeover above) nothing can be built.
if [ ! -f build/CMakeCache.txt ] || [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build -j"$(nproc)"
