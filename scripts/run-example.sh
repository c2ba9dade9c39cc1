#!/usr/bin/env bash
# Builds the model (in build/, configured as the tests build it: scripts/configure.sh) and runs it
# on the example scenario in a scratch copy of examples/: a new directory vorka-example.XXXXXX
# under $TMPDIR (/tmp), named before and after the run and kept; the repository stays clean.
#   scripts/run-example.sh        the groundwater run of examples/
#   scripts/run-example.sh soil   the soil-concentration run of examples/soil/ (its zone file lies
#                                 two directories above the run directory, as the model expects)
set -euo pipefail
cd "$(dirname "$0")/.."
variant=${1:-}
if [[ -n "$variant" && "$variant" != soil ]]; then
  echo "usage: $0 [soil]" >&2
  exit 2
fi
bash scripts/setup.sh
bash scripts/configure.sh
# Jobs: CMAKE_BUILD_PARALLEL_LEVEL when it is set, else one per processor.
cmake --build build -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}" --target vorka
work=$(mktemp -d -t vorka-example.XXXXXX)
mkdir -p "$work/run/case"
cp -r examples/. "$work/run/case/"
rm -rf "$work/run/case/soil"
# The soil variant lays its own files over the scratch directory: the zone file at its top, the
# run-control, crop and substance files in run/case.
if [[ "$variant" == soil ]]; then cp -r examples/soil/. "$work/"; fi
cd "$work/run/case"
echo "running the example in $work/run/case (kept after the run)"
status=0
"$OLDPWD/build/vorka" || status=$?
echo
echo "exit status: $status"
echo "results in $work/run/case (kept; remove $work when done):"
ls -l *.VRK *.vrk 2>/dev/null || true
exit "$status"
