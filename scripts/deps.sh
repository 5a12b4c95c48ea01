#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need.
# Only what is missing is installed; apt-get update runs at most once.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  freeglut3-dev libgl-dev libglu1-mesa-dev libosmesa6-dev
  libdevil-dev libcrypto++-dev libsdl2-mixer-dev libwxgtk3.2-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev libpugixml-dev libtinyxml2-dev
  clang libclang-rt-14-dev clang-format
  xvfb xauth xdotool x11-apps imagemagick libx11-dev libxfixes-dev
  fonts-dejavu-core xclip libinih-dev libsdl2-dev vorbis-tools
  desktop-file-utils appstream lintian help2man dpkg-dev fakeroot file
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg -s "$p" >/dev/null 2>&1 || ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
