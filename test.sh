#!/usr/bin/env bash
# Installs what is missing, builds everything, the benchmarks too (one that
# no longer compiles fails the build), and runs every test headless, never a
# benchmark, then the tables of timed waits (label "timed") once more with
# every core busy; ends with the build and test times. Its status is that of
# the tests (of the build when that failed). Arguments go to ctest; with
# arguments the timed tables are not run again.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/runlib.sh

./scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
# A test spends about a fifth of its time waiting in real time (a program
# starting, a peer answering): one test more than there are cores keeps
# them busy (on two cores a fresh run's tests take about a tenth less).
test_jobs=$((jobs + 1))
build=${KORVAN_TEST_BUILD_DIR:-build-test}
ctest_args=("$@")

# clang: its precompiled headers load lazily where gcc maps each whole
# (hundreds of MB) into every compile, so the suite builds in well under half
# the processor time. run.sh builds the programs with the system's compiler
# (gcc), under the same warnings.
build_suite() {
  cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$KORVAN_CI_CXX" \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1" \
    -DKORVAN_BUILD_TESTS=ON -DKORVAN_BUILD_BENCH=ON &&
    cmake --build "$build" -j "$jobs"
}

test_suite() {
  local status=0
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j "$test_jobs" "${ctest_args[@]}" || status=$?
  if [ "${#ctest_args[@]}" -eq 0 ]; then
    # A bound judged on the program's own clock holds however busy the
    # machine is: the timed tables again, with a busy loop on every core.
    echo "The timed tables again, with every core busy:"
    QT_QPA_PLATFORM=offscreen scripts/busycores.sh \
      ctest --test-dir "$build" --output-on-failure -j "$test_jobs" -L '^timed$' || status=$?
  fi
  return "$status"
}

build_and_test build_suite test_suite
