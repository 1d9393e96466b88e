#!/usr/bin/env python3
"""Runs the pathological benchmarks one size per process and prints the
curves: time, time per input byte and peak memory (the process's maximum
resident set) at each size. Flat time per byte means linear work.

    python3 bench/pathological.py [path/to/tarnwick_bench]

The benchmark binary defaults to build/tarnwick_bench.
"""
import json
import os
import subprocess
import sys

CASES = {
    "BM_DollarTags": [1 << 10, 1 << 12, 1 << 14, 1 << 16, 1 << 18],
    "BM_NestedParens": [1 << 8, 1 << 10, 1 << 12, 1 << 14, 1 << 16],
    "BM_LongList": [1 << 10, 1 << 12, 1 << 14, 1 << 16, 1 << 18],
    "BM_Commas": [1, 2, 4, 8, 16],
    "BM_AnnotateNestedSubqueries": [625, 1250, 2500, 5000, 10000],
    "BM_AnnotateLongSum": [1 << 10, 1 << 12, 1 << 14, 1 << 16],
    "BM_ValidateManyAliases": [250, 500, 1000, 2000, 4000],
    "BM_ValidateLongSum": [1 << 10, 1 << 12, 1 << 14, 1 << 16],
    "BM_LintGroupedLongSum": [1 << 10, 1 << 12, 1 << 14, 1 << 16],
    "BM_AnalyzeUnionChain": [100, 200, 400, 800],
    "BM_AnalyzeWideSelect": [500, 1000, 2000, 4000],
    "BM_DiffLongSum": [500, 1000, 2000, 4000],
    "BM_DiffAndChain": [500, 1000, 2000, 4000],
    "BM_DiffUnionChain": [250, 500, 1000, 2000],
}


def run_one(binary, name, size):
    cmd = [binary, f"--benchmark_filter=^{name}/{size}$", "--benchmark_format=json",
           "--benchmark_min_time=0.2"]
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    if status != 0:
        raise SystemExit(f"{name}/{size} failed with status {status}")
    report = json.loads(out)
    bench = report["benchmarks"][0]
    if bench.get("error_occurred"):
        raise SystemExit(f"{name}/{size}: {bench.get('error_message')}")
    ms = bench["real_time"]  # the benchmarks report milliseconds
    return ms, bench["bytes"], usage.ru_maxrss / 1024.0  # ru_maxrss is in KiB


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/tarnwick_bench"
    for name, sizes in CASES.items():
        print(f"{name}")
        print(f"  {'size':>8} {'bytes':>10} {'time ms':>10} {'ns/byte':>8} {'peak MB':>8}")
        for size in sizes:
            ms, nbytes, rss = run_one(binary, name, size)
            print(f"  {size:>8} {int(nbytes):>10} {ms:>10.2f} {ms * 1e6 / nbytes:>8.2f} {rss:>8.1f}")
        print()


if __name__ == "__main__":
    main()
