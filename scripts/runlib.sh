# Steps of run.sh and test.sh that can be tried on their own
# (tests/scripts/test_runlib.sh does): sourced, not run.

# The compiler of the suite's test build (test.sh) and of its sanitizer
# build, which CI's build so proves to compile.
KORVAN_CI_CXX=clang++

# The marker seeding leaves in a finished installation folder. A folder
# without it was never seeded or its seeding was cut short.
KORVAN_SEED_MARKER=.korvan-demo-seeded

# seed_install DEMO HOME
# Copies every file of DEMO that HOME lacks, never over a file that is
# there, until HOME holds the marker; a folder seeded to the end is left as
# it is (a file the user deleted later stays deleted).
seed_install() {
  local demo=$1 home=$2 rel copied=0
  [ -e "$home/$KORVAN_SEED_MARKER" ] && return 0
  mkdir -p "$home" || return 1
  while IFS= read -r -d '' rel; do
    rel=${rel#./}
    if [ -d "$demo/$rel" ]; then
      [ -d "$home/$rel" ] || mkdir -p "$home/$rel" || return 1
    elif [ ! -e "$home/$rel" ] && [ ! -L "$home/$rel" ]; then
      cp -p "$demo/$rel" "$home/$rel" || return 1
      copied=$((copied + 1))
    fi
  done < <(cd "$demo" && find . -mindepth 1 -print0 | sort -z)
  if [ "$copied" -gt 0 ]; then
    echo "Seeded $home from $demo ($copied files copied, none overwritten)"
  fi
  : > "$home/$KORVAN_SEED_MARKER"
}

# abs_path PATH: PATH made absolute (its folder must exist).
abs_path() {
  local dir
  dir=$(cd "$(dirname "$1")" && pwd) || return 1
  printf '%s/%s\n' "$dir" "$(basename "$1")"
}

# start_board ICESIM SOCKET PARENT_PID [POLLS]
# Starts the simulated board on SOCKET and waits until it listens (at most
# POLLS times 50 ms, 5 s by default). Sets icesim_pid. On failure prints
# why (with icesim's own message) to stderr, leaves no icesim behind and
# returns 1.
start_board() {
  local icesim=$1 socket=$2 parent=$3 polls=${4:-100} log
  log=$(mktemp "${TMPDIR:-/tmp}/korvan-icesim-log.XXXXXX") || return 1
  "$icesim" --socket "$socket" --parent-pid "$parent" >/dev/null 2>"$log" &
  icesim_pid=$!
  local _
  for _ in $(seq "$polls"); do
    [ -S "$socket" ] && break
    kill -0 "$icesim_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ -S "$socket" ] && kill -0 "$icesim_pid" 2>/dev/null; then
    rm -f "$log"
    return 0
  fi
  kill "$icesim_pid" 2>/dev/null
  wait "$icesim_pid" 2>/dev/null
  {
    echo "run.sh: the simulated ICE board did not start on $socket, so rigdesk is not started."
    if [ -s "$log" ]; then
      sed 's/^/  /' "$log"
    fi
    echo "  Name a real board with KORVAN_COM1=/dev/ttyS0, or see what stops icesim by running:"
    echo "  $(abs_path "$icesim") --socket $(printf '%q' "$socket")"
  } >&2
  rm -f "$log"
  icesim_pid=
  return 1
}

# board_commands ICESIM SOCKET: the commands a user types to drive the
# simulated board, with icesim's absolute path.
board_commands() {
  local icesim socket
  icesim=$(abs_path "$1") || return 1
  socket=$(printf '%q' "$2")
  echo "Its mode switch: $icesim --socket $socket --send \"mode download\" (or \"mode normal\")."
  echo "Its other commands (stop, break, poke ...): $icesim --socket $socket --send help"
}

# duration SECONDS: "42 s", or "3 min 7 s" from a minute on.
duration() {
  local s=$1
  if [ "$s" -ge 60 ]; then
    echo "$((s / 60)) min $((s % 60)) s"
  else
    echo "$s s"
  fi
}

# build_and_test BUILD TESTS
# Runs the command BUILD and, when it succeeded, the command TESTS; then
# prints how long each took. Returns the status of TESTS, or that of BUILD
# when the build failed (the tests are then not run).
build_and_test() {
  # Named apart from the callers' own variables: bash's locals are seen by
  # the commands this runs, so a local "build" would hide test.sh's folder.
  local build_cmd=$1 tests_cmd=$2 start status=0 build_seconds
  start=$SECONDS
  "$build_cmd" || status=$?
  build_seconds=$((SECONDS - start))
  if [ "$status" -ne 0 ]; then
    echo "Build time: $(duration "$build_seconds") (the build failed)"
    return "$status"
  fi
  start=$SECONDS
  "$tests_cmd" || status=$?
  echo "Build time: $(duration "$build_seconds")"
  echo "Test time: $(duration $((SECONDS - start)))"
  return "$status"
}
