#!/usr/bin/env bash
# Configures build/ the one way that every script building there shares (the example, the tests,
# the benchmarks, the regeneration of the expected reports): a release build whose compiler
# warnings are errors. Any one of them then reuses the model that another compiled.
#   scripts/configure.sh [CMAKE OPTIONS...]   further options, e.g. -DVORKA_BENCH=ON, which adds
#                                             targets but changes no flag of the model
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVORKA_WERROR=ON "$@" >/dev/null
