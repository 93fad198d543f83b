#!/usr/bin/env bash
# The steps of run.sh on their own: seeding an installation folder that is
# empty, half seeded or the user's own; starting the simulated board, and
# refusing when it does not start; the board commands printed with an
# absolute path. And the end of test.sh: the build and test times, and the
# busy cores it runs the timed tables on.
#   test_runlib.sh SOURCE_DIR ICESIM
set -uo pipefail
source_dir=$1
icesim=$2
. "$source_dir/scripts/runlib.sh"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { if ! eval "$1"; then fail "$2"; fi; }

work=$(mktemp -d "${TMPDIR:-/tmp}/korvan-runlib.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A small demo folder.
demo=$work/demo
mkdir -p "$demo/TOUCH PAD/KP01" "$demo/SAMPLES/kf02"
printf 'selection\r\n' > "$demo/icselect.dat"
printf 'options\r\n' > "$demo/opticselect.dat"
printf 'mask\r\n' > "$demo/TOUCH PAD/KP01/kp01mask.hex"
printf 'source\r\n' > "$demo/SAMPLES/kf02/kf02.asm"

# 1. An empty folder gets every file.
home=$work/empty
seed_install "$demo" "$home" > "$work/out1"
check 'diff -r -x "$KORVAN_SEED_MARKER" "$demo" "$home" >/dev/null' "an empty folder is seeded whole"
check '[ -e "$home/$KORVAN_SEED_MARKER" ]' "a finished seeding leaves its marker"
check 'grep -q "4 files copied" "$work/out1"' "the seeding says how many files it copied"

# 2. A folder whose seeding was cut short (no marker) gets the missing files;
#    the files there, changed by the user, stay as they are.
home=$work/partial
mkdir -p "$home/SAMPLES/kf02"
printf 'the user selected kp01\r\n' > "$home/icselect.dat"
printf 'my own program\r\n' > "$home/SAMPLES/kf02/kf02.asm"
printf 'mine\r\n' > "$home/mine.cfg"
seed_install "$demo" "$home" > /dev/null
check '[ "$(cat "$home/icselect.dat")" = "$(printf "the user selected kp01\r")" ]' "a seeded file the user changed is kept"
check '[ "$(cat "$home/SAMPLES/kf02/kf02.asm")" = "$(printf "my own program\r")" ]' "the user's program is kept"
check 'cmp -s "$demo/opticselect.dat" "$home/opticselect.dat"' "a missing top file is copied"
check 'cmp -s "$demo/TOUCH PAD/KP01/kp01mask.hex" "$home/TOUCH PAD/KP01/kp01mask.hex"' "a missing folder is copied"
check '[ -e "$home/mine.cfg" ]' "the user's own files stay"
check '[ -e "$home/$KORVAN_SEED_MARKER" ]' "the completed folder gets its marker"

# 3. A finished folder is left alone: a file the user deleted stays deleted.
rm "$home/opticselect.dat"
seed_install "$demo" "$home" > /dev/null
check '[ ! -e "$home/opticselect.dat" ]' "a seeded folder is not seeded again"

# 4. The simulated board starts and listens.
sock=$work/sim/board.sock
mkdir -p "$work/sim"
if start_board "$icesim" "$sock" $$ 2> "$work/err4"; then
  check '[ -S "$sock" ]' "the board listens on its socket"
  check '"$icesim" --socket "$sock" --send help | grep -q "stop ADDR"' "the board answers help"
  kill "$icesim_pid" 2>/dev/null
  wait "$icesim_pid" 2>/dev/null
else
  fail "the simulated board did not start: $(cat "$work/err4")"
fi

# 5. A board that cannot start: start_board says so, with icesim's own
#    message, and leaves nothing running.
fake=$work/bin/icesim
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "icesim: cannot listen on $2: Name error" >&2\nexit 1\n' > "$fake"
chmod +x "$fake"
if start_board "$fake" "$work/sim/other.sock" $$ 2> "$work/err5"; then
  fail "a board that exits at once counts as started"
else
  check 'grep -q "did not start" "$work/err5"' "the refusal says the board did not start"
  check 'grep -q "rigdesk is not started" "$work/err5"' "the refusal says rigdesk is not started"
  check 'grep -q "Name error" "$work/err5"' "the refusal carries icesim's own message"
  check '[ -z "$icesim_pid" ]' "no board is left to end"
fi
# A board that never listens (hangs): bounded wait, then the refusal.
printf '#!/bin/sh\nexec sleep 30\n' > "$fake"
if start_board "$fake" "$work/sim/never.sock" $$ 4 2> "$work/err6"; then
  fail "a board that never listens counts as started"
else
  check 'grep -q "did not start" "$work/err6"' "a board that never listens is refused"
  check '[ -z "$icesim_pid" ]' "the silent board is ended"
fi

# 6. The commands to drive the board name icesim by its absolute path.
(cd "$work" && board_commands "bin/icesim" "/tmp/x y/board.sock") > "$work/out7"
check 'grep -q "^Its mode switch: $work/bin/icesim --socket /tmp/x\\\\ y/board.sock --send \"mode download\"" "$work/out7"' \
  "the mode command names icesim absolutely: $(cat "$work/out7")"
check 'grep -q -- "--send help" "$work/out7"' "the help command is printed"

# 7. The end of test.sh: how long the build and the tests took, and the
#    tests' status (the build's when it failed, without running the tests).
built() { return 0; }
tests_that_fail() { sleep 1; return 8; }
build_and_test built tests_that_fail > "$work/out8"
status=$?
check '[ "$status" -eq 8 ]' "the tests' status is returned: $status"
check 'grep -qx "Build time: 0 s" "$work/out8"' "the build time is printed: $(cat "$work/out8")"
check 'grep -qx "Test time: [12] s" "$work/out8"' "the test time is printed: $(cat "$work/out8")"
build_fails() { return 3; }
never_run() { echo "the tests ran"; }
build_and_test build_fails never_run > "$work/out9"
status=$?
check '[ "$status" -eq 3 ]' "a failed build's status is returned: $status"
check '! grep -q "the tests ran" "$work/out9"' "no test runs after a failed build"
check 'grep -qx "Build time: 0 s (the build failed)" "$work/out9"' "the failed build's time is printed"
# The commands see the caller's own variables: test.sh's build folder is
# named "build", and a local of that name would hide it.
build=the-callers-folder
tests=the-callers-tests
build_sees_folder() { [ "$build" = the-callers-folder ]; }
tests_see_theirs() { [ "$tests" = the-callers-tests ]; }
build_and_test build_sees_folder tests_see_theirs > "$work/out10"
status=$?
check '[ "$status" -eq 0 ]' "the build and test commands see the caller's variables: $(cat "$work/out10")"
check '[ "$(duration 59)" = "59 s" ] && [ "$(duration 1207)" = "20 min 7 s" ]' "durations read in minutes and seconds"

# 8. scripts/busycores.sh: the command runs beside a busy loop per core and
#    its status is the script's; no loop outlives the command, whether it
#    ends or fails or the run is ended (which ends the command too).
busy=$source_dir/scripts/busycores.sh
# The processes of the list that still run a busy loop or the sleep below.
alive() {
  local pid
  for pid in $(cat "$1"); do
    tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null | grep -Eq 'while :|^sleep 60' && echo "$pid"
  done
}
KORVAN_BUSY_CORES=2 bash "$busy" bash -c 'pgrep -P "$PPID" > "$0"; exit 5' "$work/beside"
status=$?
check '[ "$status" -eq 5 ]' "busycores.sh gives the command's status: $status"
check '[ "$(wc -l < "$work/beside")" -eq 3 ]' "two busy loops run beside the command: $(cat "$work/beside")"
check '[ -z "$(alive "$work/beside")" ]' "no busy loop outlives the command: $(alive "$work/beside")"
KORVAN_BUSY_CORES=2 bash "$busy" sleep 60 &
runner=$!
for _ in $(seq 100); do
  [ "$(pgrep -P "$runner" | wc -l)" -ge 3 ] && break
  sleep 0.05
done
pgrep -P "$runner" > "$work/ended"
kill -TERM "$runner"
wait "$runner"
status=$?
check '[ "$status" -eq 143 ]' "an ended run says so: $status"
check '[ "$(wc -l < "$work/ended")" -eq 3 ]' "the loops and the command ran: $(cat "$work/ended")"
check '[ -z "$(alive "$work/ended")" ]' "an ended run leaves no loop and no command: $(alive "$work/ended")"
# (What a failed check left running goes, or it would hold this run's output.)
for pid in $(alive "$work/beside") $(alive "$work/ended"); do kill "$pid"; done

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
echo "all checks passed"
