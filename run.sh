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

# The table assembler lives in the installation folder as "TASM.EXE" beside
# its tables; the IDE copies it into the project folder and runs it there.
install -m 755 "$build/bin/tasm" "$KORVAN_ICE_HOME/TASM.EXE"
for table in Tasm01.tab Tasm02.tab; do
  [ -e "$KORVAN_ICE_HOME/$table" ] || cp demo/$table "$KORVAN_ICE_HOME/"
done

# No device named for COM1: a simulated ICE board stands in for it, so the
# programs can be tried without hardware. icesim listens on a socket in a
# private folder and ends with rigdesk (and with this script, should it be
# killed).
if [ -z "${KORVAN_COM1:-}" ]; then
  simdir=$(mktemp -d "${TMPDIR:-/tmp}/korvan-icesim.XXXXXX")
  "$build/bin/icesim" --socket "$simdir/board.sock" --parent-pid $$ >/dev/null &
  icesim_pid=$!
  trap 'kill "$icesim_pid" 2>/dev/null; wait "$icesim_pid" 2>/dev/null; rm -rf "$simdir"' EXIT
  for _ in $(seq 100); do
    [ -S "$simdir/board.sock" ] && break
    kill -0 "$icesim_pid" 2>/dev/null || break
    sleep 0.05
  done
  export KORVAN_COM1="sim:$simdir/board.sock"
  echo "COM1 is the simulated ICE board (icesim, $KORVAN_COM1); set KORVAN_COM1=/dev/ttyS0 for a real board."
  echo "Its mode switch: $build/bin/icesim --socket $simdir/board.sock --send \"mode download\" (or \"mode normal\")."
  status=0
  "$build/bin/rigdesk" "$@" || status=$?
  exit "$status"
fi

exec "$build/bin/rigdesk" "$@"
