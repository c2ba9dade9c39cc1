#!/usr/bin/env bash
# Builds the model and its tests and runs every test.
#   scripts/test.sh             release build in build/
#   scripts/test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
dir=build
opts=(-DCMAKE_BUILD_TYPE=Release -DVORKA_WERROR=ON -DVORKA_BENCH=ON)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  opts=(-DCMAKE_BUILD_TYPE=Release -DVORKA_WERROR=ON -DVORKA_SANITIZE=ON)
fi
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$dir" "${opts[@]}" >/dev/null
cmake --build "$dir" -j"$jobs"
cd "$dir"
ctest --output-on-failure --no-tests=error -j"$jobs"
