#!/usr/bin/env bash
# No thread of the programs or of their tests waits by yielding the core. On
# a loaded machine a yield hands the core to any busy program for the rest
# of its time slice (milliseconds): a poll or a test clock's millisecond that
# yields takes a thousand times as long as it should, and on an idle core a
# loop of yields keeps the core busy. A wait sleeps instead: the handshakes'
# short pauses (link/handshake.cpp) and a test thread's letOthersRun
# (tests/support/shortpause.h) sleep a few microseconds.
#
# Usage: check-yields.sh [SOURCE_DIR]    exit 1 on a yield anywhere in the tree
#        check-yields.sh --self-test     shows that each way is found
set -euo pipefail
. "$(cd "$(dirname "$0")" && pwd)/sourcewalk.sh"

pattern='(^|[^A-Za-z0-9_])(yield[ \t]*\(|yieldCurrentThread|sched_yield|pthread_yield|thrd_yield)'

check_tree() {
  local root=$1
  cd "$root"
  local found
  found=$(cxx_files "${KORVAN_TREE_DIRS[@]}" |
          xargs -0 -r awk -v pat="$pattern" "$CODE_AWK"'
            FNR == 1 { code_file() }
            code($0) ~ pat { print FILENAME ":" FNR ": " $0 }')
  report_found "A wait that yields the core (sleep a few microseconds instead: a test's thread with
korvan::test::letOthersRun, tests/support/shortpause.h; the programs' polls as link/handshake.cpp pauses):" "$found"
}

self_test() {
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  mkdir -p "$tmp/link" "$tmp/tests/support"
  # A comment or a text that names a yield is none; nor is a name that
  # only ends in one.
  printf '// never std::this_thread::yield() here\nconst char* t = "sched_yield()";\nbool yields() const;\nvoid giveyield(int);\n' \
    > "$tmp/link/clean.cpp"
  must_pass "a clean tree"
  must_refuse_each tests/support/planted.cpp \
    'std::this_thread::yield();' \
    'QThread::yieldCurrentThread();' \
    'sched_yield();' \
    'pthread_yield();' \
    'using std::this_thread::yield; yield ();'
}

if [ "${1:-}" = "--self-test" ]; then
  self_test
else
  check_tree "${1:-$(dirname "$0")/..}"
fi
