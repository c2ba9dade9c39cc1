#!/usr/bin/env bash
# Builds and runs the benchmarks (Release, -DVORKA_BENCH=ON, in build/) and prints the table of
# the whole runs: seconds per run, microseconds per step, steps, and the ratio of the whole run's
# time per step to its kernel floor (the transport step and the end-of-step partitions alone).
# Benchmarks take minutes (the hourly 26-year corners most); run one at a time on a shared machine.
#   scripts/bench.sh                 the corner runs and their kernel floors
#   scripts/bench.sh REGEX           the benchmarks whose names match REGEX (Google Benchmark filter)
set -euo pipefail
cd "$(dirname "$0")/.."
filter=${1:-'BM_Corner'}
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVORKA_BENCH=ON >/dev/null
cmake --build build -j4 --target vorka_bench
out=$(mktemp --suffix=.json)
build/bench/vorka_bench --benchmark_filter="$filter" --benchmark_out="$out" \
  --benchmark_out_format=json
python3 - "$out" <<'PY'
import json, sys
rows = json.load(open(sys.argv[1]))["benchmarks"]
kernel = {}
for r in rows:
    name = r["name"].split("/")
    if "Kernel" in name[0]:
        kernel[(name[0].replace("Kernel", "Run"), tuple(name[1:3 + 1]))] = r.get("us/step")
print()
print("| run | s/run | us/step | steps | kernel us/step | run / kernel |")
print("|---|---:|---:|---:|---:|---:|")
for r in rows:
    name = r["name"].split("/")
    if "Run" not in name[0] or "us/step" not in r:
        continue
    secs = r["real_time"] * {"s": 1, "ms": 1e-3, "us": 1e-6, "ns": 1e-9}[r["time_unit"]]
    k = kernel.get((name[0], tuple(name[1:3 + 1])))
    label = r.get("label") or r["name"]
    print(f"| {label} | {secs:.2f} | {r['us/step']:.1f} | {int(r.get('steps', 0))} | "
          + (f"{k:.1f} | {r['us/step'] / k:.2f} |" if k else "- | - |"))
PY
rm -f "$out"
