#!/usr/bin/env bash
# busycores.sh COMMAND [ARGS...]
# Runs COMMAND with every core of the machine busy: one busy loop per core
# (nproc, or KORVAN_BUSY_CORES) at the command's own priority, for as long
# as the command runs. The loops end with it, also when it fails or the
# run is interrupted (which ends the command too). Its status is the
# command's.
set -u

cores=${KORVAN_BUSY_CORES:-$(nproc 2>/dev/null || echo 2)}
loops=()
command_pid=

end_all() {
  [ -n "$command_pid" ] && kill "$command_pid" 2>/dev/null
  if [ "${#loops[@]}" -gt 0 ]; then
    kill "${loops[@]}" 2>/dev/null
    wait "${loops[@]}" 2>/dev/null
  fi
}
trap end_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Each loop a process of its own, ended by its id.
for _ in $(seq "$cores"); do
  bash -c 'while :; do :; done' &
  loops+=($!)
done

"$@" &
command_pid=$!
status=0
wait "$command_pid" || status=$?
command_pid=
exit "$status"
