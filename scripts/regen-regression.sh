#!/usr/bin/env bash
# Rewrites the expected files of the report regression suite (tests/regression/<case>/expected/)
# from the program as it stands. Run it only on purpose, after a change that is meant to change
# the reports, and inspect the differences (git diff tests/regression) before committing them.
# The real-weather case runs on the station series in tests/data/weather/ (or the directory named
# by -DVORKA_WEATHER_DIR); without them its test fails and its expected files stay as they are.
#   scripts/regen-regression.sh [case ...]   all cases, or only those named
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/configure.sh
cmake --build build -j"${CMAKE_BUILD_PARALLEL_LEVEL:-4}" --target vorka_tests
filter='Scenarios/Regression.*'
if [[ $# -gt 0 ]]; then
  filter=''
  for c in "$@"; do filter+="${filter:+:}Scenarios/Regression.EveryOutputFileAsChecked/$c"; done
fi
VORKA_REGEN_REGRESSION=1 build/tests/vorka_tests --gtest_filter="$filter"
git status --short tests/regression
