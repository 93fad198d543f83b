#!/usr/bin/env bash
# Installs the Debian 12 packages the suite needs, when they are missing.
#
#   scripts/install-deps.sh [--desktop]
#
# --desktop also installs what the programs' windows need on screen: a font
# with the CJK glyphs of the download window's time units.
set -euo pipefail

# libclang-dev: clang's own headers, for the plugin through which the
# compiler holds the suite's rules (cmake/rules/korvanrules.cpp). xvfb and
# openbox: the tests of the keyboard and the windows' places on a real X
# display start their own X server, and a window manager on it
# (tests/support/xdisplay.h).
packages=(
  build-essential clang libclang-dev cmake ninja-build pkg-config lld
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libqt6sql6-sqlite libgl-dev libxcb1-dev
  poppler-utils xvfb openbox
)
if [ "${1:-}" = --desktop ]; then
  packages+=(fonts-wqy-microhei)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
  else
    echo "These packages are missing and this user cannot install them: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
