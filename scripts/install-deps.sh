#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, and
# any further packages named on the command line (the fuzzer's clang, say).
# Does nothing when every package is already installed.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-svg-dev
  qt6-image-formats-plugins qt6-tools-dev
  fonts-liberation fonts-dejavu-core
  xvfb xauth libgif-dev xdg-utils poppler-utils
  desktop-file-utils appstream dpkg-dev file libglib2.0-bin
  libxlsxwriter-dev unzip
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo_cmd=(sudo)
  else
    echo "error: packages are missing (${missing[*]}) and this is neither root nor has sudo" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
