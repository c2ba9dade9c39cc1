#!/usr/bin/env bash
# Runs one libFuzzer target on the input files of the fuzz scenario for a given time.
#   scripts/fuzz.sh TARGET [SECONDS] [JOBS] [LIBFUZZER FLAGS...]
# TARGET is runctl, scenario, crop, substance or weather. The working corpus grows in
# fuzz-work/TARGET (not committed); it starts from the committed corpus tests/fuzz/corpus/TARGET.
# Inputs that fail are written to fuzz-work/findings/; copy each into tests/fuzz/corpus/TARGET
# once it is fixed, so that the tests replay it. Further flags go to libFuzzer as they are, e.g.
# -fork=1 -ignore_crashes=1 to keep fuzzing after a finding.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS] [JOBS]}
seconds=${2:-900}
jobs=${3:-1}
shift $(( $# < 3 ? $# : 3 ))
case "$target" in runctl|scenario|crop|substance|weather) ;; *) echo "unknown target $target" >&2; exit 2;; esac
# clang 16: the first Debian clang whose std::source_location works with the system libstdc++.
need=()
command -v clang++-16 >/dev/null 2>&1 || need+=(clang-16)
ls /usr/lib/llvm-16/lib/clang/16/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
  need+=(libclang-rt-16-dev)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}" >/dev/null
fi
CC=clang-16 CXX=clang++-16 cmake -S . -B build-fuzz -DVORKA_FUZZ=ON -DVORKA_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target "fuzz_$target"
mkdir -p "fuzz-work/$target" fuzz-work/findings
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Without the fake stacks of use-after-return detection a simulated year runs a third faster.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_stack_use_after_return=0}
parallel=()
[ "$jobs" -gt 1 ] && parallel=(-jobs="$jobs" -workers="$jobs")
exec "build-fuzz/fuzz_$target" "fuzz-work/$target" "tests/fuzz/corpus/$target" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=65536 \
  -artifact_prefix="fuzz-work/findings/$target-" -print_final_stats=1 \
  "${parallel[@]}" "$@"
