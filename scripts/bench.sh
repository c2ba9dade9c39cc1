#!/usr/bin/env bash
# Builds and runs the benchmarks (in build/, configured by scripts/configure.sh -DVORKA_BENCH=ON)
# and prints the table of the whole runs: seconds per run (wall clock and CPU), CPU microseconds
# per step, steps, and the ratio of the whole run's CPU time per step to its kernel floor (the
# transport step and the end-of-step partitions alone), and the share of a step that the guard of
# the reports against numbers that are not finite takes. CPU times hold up better than wall times on a shared machine.
# Benchmarks take minutes (the hourly 26-year corners most); run one at a time on a shared machine.
#   scripts/bench.sh                 the corner runs, the 100-compartment runs on the example's and
#                                    on real weather, their kernel floors and the finite check
#   scripts/bench.sh REGEX           the benchmarks whose names match REGEX (Google Benchmark filter)
set -euo pipefail
cd "$(dirname "$0")/.."
filter=${1:-'BM_Corner|BM_Transport|BM_RealWeather'}
bash scripts/configure.sh -DVORKA_BENCH=ON
cmake --build build -j"${CMAKE_BUILD_PARALLEL_LEVEL:-4}" --target vorka_bench
out=$(mktemp --suffix=.json)
build/bench/vorka_bench --benchmark_filter="$filter" --benchmark_out="$out" \
  --benchmark_out_format=json
python3 - "$out" <<'PY'
import json, sys
rows = json.load(open(sys.argv[1]))["benchmarks"]
unit = {"s": 1, "ms": 1e-3, "us": 1e-6, "ns": 1e-9}
def key(r):
    n = r["name"].split("/")
    return n[0].replace("Kernel", "").replace("Check", "").replace("WholeRun", "").replace("Run", ""), tuple(
        p for p in n[1:] if p.isdigit())
kernel = {key(r): r["cpu_time"] * unit[r["time_unit"]] * 1e6 for r in rows if "Kernel" in r["name"]}
check = {key(r): r["cpu_time"] * unit[r["time_unit"]] * 1e6 for r in rows if "Check" in r["name"]}
print()
print("| run | s/run wall | s/run CPU | us/step CPU | steps | kernel us/step | run / kernel | finite check % of step |")
print("|---|---:|---:|---:|---:|---:|---:|---:|")
for r in rows:
    if "Kernel" in r["name"] or "Check" in r["name"] or not r.get("steps"):
        continue
    f = unit[r["time_unit"]]
    wall, cpu, steps = r["real_time"] * f, r["cpu_time"] * f, r["steps"]
    us = cpu * 1e6 / steps
    k = kernel.get(key(r))
    # A transport whole run (several steps options) pairs with the one transport kernel.
    if k is None and key(r)[0] == "BM_Transport":
        k = kernel.get(("BM_Transport", ()))
    label = r.get("label") or r["name"]
    c = check.get(key(r))
    print(f"| {label} | {wall:.2f} | {cpu:.2f} | {us:.1f} | {int(steps)} | "
          + (f"{k:.1f} | {us / k:.2f} |" if k else "- | - |")
          + (f" {100 * c / us:.2f} |" if c else " - |"))
PY
rm -f "$out"
