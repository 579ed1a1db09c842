#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only those
# missing), then configures the build in build/. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  cmake ninja-build g++ clang ccache mold pkg-config
  qt6-base-dev qt6-serialport-dev qt6-image-formats-plugins libqt6svg6 qt6-translations-l10n
  libtiff-dev libgtest-dev libgmock-dev libbenchmark-dev libosmesa6-dev
  libtiff-tools libmagick++-6.q16-dev libmagickcore-6.q16-6-extra imagemagick-6.q16 netpbm ghostscript
  fonts-ipafont-gothic fonts-ipafont-mincho
  xvfb xauth
  python3 python3-pil python3-ezdxf python3-matplotlib python3-shapely
  hp2xx socat
  assimp-utils admesh libdxflib-dev poppler-utils
  libboost-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

BUILD_TYPE="${TLV_BUILD_TYPE:-Release}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" ${TLV_CMAKE_ARGS:-} >/dev/null
echo "Configured build/ ($BUILD_TYPE)."
