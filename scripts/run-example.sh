#!/usr/bin/env bash
# Builds the model and runs it on the example scenario in a scratch copy of examples/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc 2>/dev/null || echo 2)" --target vorka
work=$(mktemp -d)
mkdir -p "$work/run/case"
cp -r examples/. "$work/run/case/"
cd "$work/run/case"
status=0
"$OLDPWD/build/vorka" || status=$?
echo
echo "exit status: $status"
echo "results in $work/run/case:"
ls -l *.VRK *.vrk 2>/dev/null || true
exit "$status"
