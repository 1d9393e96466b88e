#!/usr/bin/env python3
"""Runs the pathological benchmarks one size per process and prints the
curves: time, time per input byte and peak memory (the process's maximum
resident set) at each size. Flat time per byte means linear work.

    python3 bench/pathological.py [path/to/tarnwick_bench] [curves | nested]

The benchmark binary defaults to build/tarnwick_bench. `nested` prints only
the table of nested constructs (BM_NestedTranspile: each family at each
depth for every target, in milliseconds), `curves` only the curves; without
either both are printed.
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
    "BM_NotChainToPostgres": [1 << 10, 1 << 12, 1 << 14, 1 << 16],
    "BM_PrettyNestedCase": [125, 250, 500, 1000],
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


NESTED_DEPTHS = [16, 30, 50]


def nested_table(binary):
    listed = subprocess.run([binary, "--benchmark_list_tests=true", "--benchmark_filter=^BM_NestedTranspile/"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, check=True).stdout
    names = []
    for line in listed.split():
        name = line.rsplit("/", 1)[0]
        if name not in names:
            names.append(name)
    family = None
    for name in names:
        _, fam, target = name.split("/")
        if fam != family:
            family = fam
            print(f"BM_NestedTranspile/{fam} (ms at each depth)")
            print(f"  {'target':>12}" + "".join(f" {depth:>9}" for depth in NESTED_DEPTHS))
        cells = []
        for depth in NESTED_DEPTHS:
            try:
                ms, _, _ = run_one(binary, name, depth)
                cells.append(f"{ms:>9.2f}")
            except SystemExit:
                cells.append(f"{'error':>9}")
        print(f"  {target:>12}" + "".join(f" {cell}" for cell in cells))


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/tarnwick_bench"
    part = sys.argv[2] if len(sys.argv) > 2 else "all"
    if part in ("all", "nested"):
        nested_table(binary)
        print()
    if part == "nested":
        return
    for name, sizes in CASES.items():
        print(f"{name}")
        print(f"  {'size':>8} {'bytes':>10} {'time ms':>10} {'ns/byte':>8} {'peak MB':>8}")
        for size in sizes:
            ms, nbytes, rss = run_one(binary, name, size)
            print(f"  {size:>8} {int(nbytes):>10} {ms:>10.2f} {ms * 1e6 / nbytes:>8.2f} {rss:>8.1f}")
        print()


if __name__ == "__main__":
    main()
