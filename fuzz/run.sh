#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time on a corpus
# seeded from the demo installation. Not part of ./test.sh.
#
#   fuzz/run.sh [target ...]        default: every target
#
# KORVAN_FUZZ_SECONDS    seconds per target (default 60)
# KORVAN_FUZZ_JOBS       compile jobs and targets run at once (default 3)
# KORVAN_FUZZ_BUILD_DIR  the build folder (default build-fuzz)
#
# A crash, leak, sanitizer report or time-out leaves its input in
# BUILD/artifacts/TARGET/ and makes the script fail; the corpus grows in
# BUILD/corpus/TARGET/ from run to run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

./scripts/install-deps.sh
need=()
command -v clang++ >/dev/null 2>&1 || need+=(clang)
if ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  need+=(libclang-rt-14-dev)
fi
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  as_root=()
  [ "$(id -u)" -ne 0 ] && as_root=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -q
  "${as_root[@]}" apt-get install -y -q --no-install-recommends "${need[@]}"
fi

build=${KORVAN_FUZZ_BUILD_DIR:-build-fuzz}
seconds=${KORVAN_FUZZ_SECONDS:-60}
jobs=${KORVAN_FUZZ_JOBS:-3}
all=(asm8 asm4 tasm treefile hexlines boardframes clisting padconfig maskoption ramrecords)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")

launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CXX=clang++ cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"

# Seeds: what the programs read every day.
seed() { # target file...
  local dir="$build/corpus/$1"; shift
  mkdir -p "$dir"
  for f in "$@"; do [ -f "$f" ] && cp -f "$f" "$dir/seed-$(basename "$f" | tr ' ' '_')"; done
  return 0
}
demo=$root/demo
seed asm8 "$demo"/SAMPLES/kw03/kw03.asm "$demo"/SAMPLES/ka08/ka08.asm
mkdir -p "$build/corpus/asm4"
for f in kf02 kp01 kp04embedded; do
  [ -f "$demo/SAMPLES/$f/$f.asm" ] && { printf '\x08'; cat "$demo/SAMPLES/$f/$f.asm"; } >"$build/corpus/asm4/seed-$f"
done
seed tasm "$demo"/SAMPLES/ki02/ki02.asm "$demo"/Tasm01.tab
# Small trees: a libFuzzer pass over the 231 KB selection tree takes longer
# than a hundred small ones, so the selection and option trees go in cut to
# their first chips (a cut tree is still a tree).
seed treefile "$demo"/systemstatus.dat "$demo"/icwinpos.dat "$demo"/icwinposinc.dat \
  "$demo"/csourcefilenametree.dat "$demo"/defaultnotoverwrite.dat "$demo"/SAMPLES/chex/blinknametree.dat
for f in icselect opticselect; do
  [ -f "$demo/$f.dat" ] && head -n 120 "$demo/$f.dat" >"$build/corpus/treefile/seed-$f-cut"
done
rm -f "$build/corpus/treefile/seed-icselect.dat" "$build/corpus/treefile/seed-opticselect.dat"
seed clisting "$demo"/SAMPLES/chex/blink.txt "$demo"/SAMPLES/chex/blinkcfilenametree.dat "$demo"/SAMPLES/chex/blink.pro
seed padconfig "$demo"/default.cfg "$demo"/defaultk04spi.cfg
# Chip type and choices in the first two bytes, then the mask-option file.
mkdir -p "$build/corpus/maskoption"
for t in 8:KFX/KF02/kf02mask.hex 25:KFX/KF04/kf04mask.hex 42:"TOUCH PAD/KP04/kp04mask.hex"; do
  n=${t%%:*} f=$demo/${t#*:}
  [ -f "$f" ] && { printf "\\x$(printf %02x "$n")\\x5a"; cat "$f"; } >"$build/corpus/maskoption/seed-type$n"
done
seed maskoption "$demo"/SAMPLES/kf02/kf02.opt
seed ramrecords "$demo"/PIR/KQ01-45/kq01ramid.hex "$demo"/PIR/KQ01-45/kq01ramstatus.hex \
  "$demo"/PIR/KQ01-45/kq01ramclear.hex
seed hexlines "$demo"/iceboard.hex "$demo"/KD/KD01/kd01mask.hex "$demo"/SAMPLES/kf02/kf02.obj
mkdir -p "$build/corpus/boardframes"
# ICE board, normal mode: DTR up, a debug-block read frame, DTR down; and a
# control command followed by the same read.
printf '\x00\x01\x46\x70\x00\x70\x20\x00\x31\x00' >"$build/corpus/boardframes/seed-debugread"
printf '\x03\x04poke flash1 0 A1B2\n\x01\x46\xc6\x00\x00\x20\x00\x31\x00' >"$build/corpus/boardframes/seed-download"

run_one() {
  local t=$1 log="$build/fuzz-$1.log"
  mkdir -p "$build/artifacts/$t"
  set +e
  "$build/fuzz_$t" "$build/corpus/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/artifacts/$t/" >"$log" 2>&1
  local rc=$?
  set -e
  local runs
  runs=$(grep -m1 -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
  local cov
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | grep -oE '[0-9]+' || echo "?")
  if [ $rc -eq 0 ]; then
    echo "fuzz: $t: $runs runs in ${seconds} s, coverage $cov, no finding"
  else
    echo "fuzz: $t: FINDING after $runs runs (exit $rc), see $log and $build/artifacts/$t/"
  fi
  return $rc
}

failed=0
pids=()
names=()
for t in "${targets[@]}"; do
  run_one "$t" & pids+=($!); names+=("$t")
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}"); names=("${names[@]:1}")
  fi
done
for p in "${pids[@]}"; do
  wait "$p" || failed=1
done
exit $failed
