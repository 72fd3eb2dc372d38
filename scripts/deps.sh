#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the asset pipeline and the tests need.
# As root it installs what is missing; otherwise it prints the exact apt-get line and fails.
set -euo pipefail

packages=(
  # build and tests
  build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  # engine libraries
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libfreetype-dev libspng-dev zlib1g-dev
  libpugixml-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  # asset pipeline
  python3 librsvg2-bin sox libsox-fmt-mp3 lame festival festvox-kallpc16k festvox-us-slt-hts espeak-ng
  fonts-liberation2 fonts-comic-neue
  # checks of the desktop entry and the AppStream file
  desktop-file-utils appstream
  # the browser build and its test in a real browser
  emscripten node-acorn libstb-dev chromium
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || true
  apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Run as root:" >&2
  echo "  apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
