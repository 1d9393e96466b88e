"""What the default unsupported level `warn` costs over `ignore` in transpile.

Under warn the gathering checks (the target-support check and the other
check rows that fail from raise on) walk every statement to turn what they
find into notes; under ignore they do not run. This transpiles the Spider and
Gretel SELECT statements from one dialect to a few targets under both
levels, one statement per call, and prints the CPU time of each and the
share warn adds.

    PYTHONPATH=build/python /usr/bin/python3 bench/warn_level_bench.py [--rounds N] [--limit N]

CPU time is noisy on a shared machine; for instruction counts run it under
callgrind with --rounds 1 and read the inclusive cost of the check functions
(`check_target_support`, `run_check`).
"""

import argparse
import os
import time
import warnings

import _tarnwick_sql as tw

HERE = os.path.dirname(os.path.abspath(__file__))
CORPORA = ("spider_select.txt", "gretel_select.txt")
TARGETS = ("postgresql", "mysql", "sqlite", "tsql", "bigquery", "oracle")


def corpus(limit):
    statements = []
    for name in CORPORA:
        with open(os.path.join(HERE, "..", "tests", "data", name), encoding="utf-8") as f:
            statements.extend(line.strip() for line in f if line.strip())
    return statements[:limit] if limit else statements


def run(statements, level):
    start = time.process_time()
    for target in TARGETS:
        for sql in statements:
            try:
                tw.transpile(sql, read="generic", write=target, unsupported_level=level)
            except Exception:  # noqa: BLE001 - a refused statement costs what it costs
                pass
    return time.process_time() - start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--limit", type=int, default=0)
    parser.add_argument("--only", choices=("warn", "ignore"))
    args = parser.parse_args()
    warnings.simplefilter("ignore")
    statements = corpus(args.limit)
    calls = len(statements) * len(TARGETS)
    levels = (args.only,) if args.only else ("ignore", "warn")
    best = {level: min(run(statements, level) for _ in range(args.rounds)) for level in levels}
    for level, seconds in best.items():
        print(f"{level:6s} {seconds:8.3f} s CPU  {calls / seconds:10.0f} calls/s  ({calls} calls)")
    if len(best) == 2:
        print(f"warn adds {100.0 * (best['warn'] - best['ignore']) / best['ignore']:.1f}% over ignore")


if __name__ == "__main__":
    main()
