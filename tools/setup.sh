#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Tuvila II needs,
# then configures and builds the project into build/. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-multimedia-dev libqt6opengl6-dev
  qt6-qpa-plugins libgl-dev
  libx11-dev libxkbfile-dev libxi-dev libxtst-dev
  libespeak-ng-dev espeak-ng-data espeak-ng
  libgif-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-color-emoji fonts-liberation fonts-dejavu-core
  xvfb xauth xdotool imagemagick x11-utils
  libcsv-dev pulseaudio pulseaudio-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update
  $sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
