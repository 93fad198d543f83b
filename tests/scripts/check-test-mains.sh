#!/usr/bin/env bash
# check-test-mains.sh SOURCE_DIR | --self-test
# Every test program runs its test classes under the watch of
# tests/support/programwatch.h (through KORVAN_TEST_MAIN and its kin): a
# program that closes itself or a box nobody answers fails the running test
# there. A test program that runs QTest on its own would race them again:
# this fails on any QTest::qExec or QTEST_*MAIN under tests/ or bench/
# (the watch's own file excepted), naming file and line.
set -uo pipefail

scan() {
  local root=$1
  grep -rnE --include='*.cpp' --include='*.h' 'QTest::qExec|QTEST_[A-Z_]*MAIN' "$root" 2>/dev/null \
    | grep -v '/support/programwatch\.[ch]' || true
}

check() {
  local found
  found=$(scan "$1")
  if [ -n "$found" ]; then
    echo "test programs that run QTest outside the watch (use KORVAN_TEST_MAIN):"
    echo "$found"
    return 1
  fi
  return 0
}

if [ "${1:-}" = "--self-test" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/tests/support" "$work/tests/link"
  echo 'int runWatched() { return QTest::qExec(nullptr); }' > "$work/tests/support/programwatch.cpp"
  echo 'KORVAN_TEST_MAIN(LinkTest)' > "$work/tests/link/test_link.cpp"
  check "$work" > /dev/null || { echo "self-test: a watched tree was refused"; exit 1; }
  for plant in 'QTEST_MAIN(LinkTest)' 'QTEST_GUILESS_MAIN(LinkTest)' 'return QTest::qExec(&t, argc, argv);'; do
    echo "$plant" > "$work/tests/link/test_planted.cpp"
    out=$(check "$work") && { echo "self-test: \"$plant\" was not found"; exit 1; }
    grep -q 'test_planted.cpp:1:' <<< "$out" || { echo "self-test: \"$plant\" not named: $out"; exit 1; }
  done
  echo "self-test passed"
  exit 0
fi

src=${1:?usage: check-test-mains.sh SOURCE_DIR | --self-test}
check "$src/tests" && check "$src/bench"
