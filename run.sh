#!/usr/bin/env bash
# Installs what is missing, builds the suite, seeds the installation folder
# from demo/ when it is empty, and starts the programmer (rigdesk).
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
build=${KORVAN_BUILD_DIR:-build}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVAN_BUILD_TESTS=OFF
cmake --build "$build" -j "$jobs"

export KORVAN_ICE_HOME=${KORVAN_ICE_HOME:-$HOME/.local/share/korvan-ice}
mkdir -p "$KORVAN_ICE_HOME"
if [ -z "$(ls -A "$KORVAN_ICE_HOME")" ]; then
  echo "Seeding $KORVAN_ICE_HOME from demo/"
  cp -a demo/. "$KORVAN_ICE_HOME/"
fi
export KORVAN_BIN_DIR="$PWD/$build/bin"

exec "$build/bin/rigdesk" "$@"
