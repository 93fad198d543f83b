#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer
# in a build folder of its own and runs it. Not part of ./test.sh: it takes
# several times as long.
#
#   scripts/sanitize.sh [ctest arguments...]      e.g. -R test_asm8
#
# KORVAN_SANITIZE_BUILD_DIR  the build folder (default build-sanitize)
# KORVAN_SANITIZE_JOBS       parallel compile and test jobs (default 3)
# KORVAN_SANITIZE_TARGETS    build only these targets, blank-separated (default:
#                            everything); pass the matching -R to ctest
# KORVAN_SANITIZE_LEAKS=1    also report leaks at exit (off by default: the Qt
#                            platform plugins and font caches keep memory to
#                            the end on purpose, which buries real reports)
#
# Any sanitizer report ends the test that hit it with a failure; the report
# is in the test's output (ctest --output-on-failure) and in
# BUILD/sanitize-ctest.log.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
. scripts/runlib.sh

build=${KORVAN_SANITIZE_BUILD_DIR:-build-sanitize}
jobs=${KORVAN_SANITIZE_JOBS:-3}
flags="-O1 -g -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$KORVAN_CI_CXX" \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DKORVAN_BUILD_TESTS=ON "${launcher[@]}"
start=$(date +%s)
targets=()
for t in ${KORVAN_SANITIZE_TARGETS:-}; do
  targets+=(--target "$t")
done
cmake --build "$build" -j "$jobs" "${targets[@]}"
echo "sanitize: build took $(( $(date +%s) - start )) s"

leaks=0
if [ "${KORVAN_SANITIZE_LEAKS:-0}" = 1 ]; then
  leaks=1
fi
export ASAN_OPTIONS="detect_leaks=$leaks:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

start=$(date +%s)
set +e
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@" 2>&1 | tee "$build/sanitize-ctest.log"
status=${PIPESTATUS[0]}
set -e
echo "sanitize: tests took $(( $(date +%s) - start )) s"
reports=$(grep -cE "ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer" "$build/sanitize-ctest.log" || true)
echo "sanitize: $reports sanitizer reports in $build/sanitize-ctest.log"
if [ "$reports" != 0 ]; then
  status=1
fi
exit "$status"
