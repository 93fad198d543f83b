#!/usr/bin/env bash
# Installs what is missing, builds the suite, seeds the installation folder
# from demo/ until it holds every demo file (never over a file of the
# user's), and starts the programmer (rigdesk).
set -euo pipefail
cd "$(dirname "$0")"
. scripts/runlib.sh

./scripts/install-deps.sh --desktop

jobs=$(nproc 2>/dev/null || echo 2)
build=${KORVAN_BUILD_DIR:-build}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVAN_BUILD_TESTS=OFF
cmake --build "$build" -j "$jobs"

export KORVAN_ICE_HOME=${KORVAN_ICE_HOME:-$HOME/.local/share/korvan-ice}
seed_install demo "$KORVAN_ICE_HOME"
export KORVAN_BIN_DIR
KORVAN_BIN_DIR=$(cd "$build/bin" && pwd)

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
  trap 'rm -rf "$simdir"' EXIT
  start_board "$KORVAN_BIN_DIR/icesim" "$simdir/board.sock" $$ || exit 1
  trap 'kill "$icesim_pid" 2>/dev/null; wait "$icesim_pid" 2>/dev/null; rm -rf "$simdir"' EXIT
  export KORVAN_COM1="sim:$simdir/board.sock"
  echo "COM1 is the simulated ICE board (icesim, $KORVAN_COM1); set KORVAN_COM1=/dev/ttyS0 for a real board."
  board_commands "$KORVAN_BIN_DIR/icesim" "$simdir/board.sock"
  status=0
  "$KORVAN_BIN_DIR/rigdesk" "$@" || status=$?
  exit "$status"
fi

exec "$KORVAN_BIN_DIR/rigdesk" "$@"
