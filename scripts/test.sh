#!/usr/bin/env bash
# Builds the model and its tests and runs every test.
#   scripts/test.sh             release build in build/ (the configuration the example shares:
#                               scripts/configure.sh), the benchmarks built too
#   scripts/test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Jobs: CMAKE_BUILD_PARALLEL_LEVEL for the build and CTEST_PARALLEL_LEVEL for the tests when they
# are set (a shared machine limits them so), else one per processor.
jobs=$(nproc 2>/dev/null || echo 2)
dir=build
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DVORKA_WERROR=ON -DVORKA_SANITIZE=ON >/dev/null
else
  bash scripts/configure.sh -DVORKA_BENCH=ON
fi
cmake --build "$dir" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}"
cd "$dir"
ctest --output-on-failure --no-tests=error -j"${CTEST_PARALLEL_LEVEL:-$jobs}"
