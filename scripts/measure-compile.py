#!/usr/bin/env python3
"""Compile time and peak memory of the translation units of a build.

Reads BUILD/.ninja_log (the last entry of each object) for the slowest units
and the median of that build, then compiles chosen units again, one compile
command of BUILD/compile_commands.json at a time (no compiler cache, the
object written to a scratch file), under /usr/bin/time for the wall time and
the peak memory (maximum resident set) of each:

  - the --top slowest units of the log (or of --log, another build's log);
  - the units whose path matches --match (a regular expression, repeatable);
  - --sample units drawn at random (fixed seed) for a median measured in the
    same way as the slowest ones.

It prints one line per unit measured, slowest first, then the slowest unit
against the median and the largest peak memory.

Usage:
  measure-compile.py --build build [--log FILE] [--top 10] [--sample 30]
                     [--match REGEX ...] [--jobs 1] [--no-run]
"""

from __future__ import annotations

import argparse
import json
import os
import random
import re
import shlex
import statistics
import subprocess
import sys
import tempfile


def ninja_times(log_path: str) -> dict:
    """Seconds per object file, from the last entry of each."""
    times = {}
    with open(log_path, encoding="utf-8") as fh:
        for line in fh:
            if line.startswith("#"):
                continue
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 4 or not fields[3].endswith(".o"):
                continue
            times[fields[3]] = (int(fields[1]) - int(fields[0])) / 1000.0
    return times


def output_of(args: list) -> str:
    for i, a in enumerate(args):
        if a == "-o" and i + 1 < len(args):
            return args[i + 1]
    return ""


def load_commands(build: str) -> dict:
    """The compile entry of each object file, by its path as ninja logs it."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as fh:
        entries = json.load(fh)
    out = {}
    for e in entries:
        args = e["arguments"] if "arguments" in e else shlex.split(e["command"])
        while args and os.path.basename(args[0]) in ("ccache", "sccache"):
            args = args[1:]
        obj = output_of(args)
        if obj:
            out[obj] = (e["directory"], args)
    return out


def measure(directory: str, args: list) -> tuple:
    """(seconds, peak MB) of one compile, its object thrown away."""
    with tempfile.TemporaryDirectory() as scratch:
        args = list(args)
        args[args.index("-o") + 1] = os.path.join(scratch, "unit.o")
        report = os.path.join(scratch, "time.txt")
        cmd = ["/usr/bin/time", "-o", report, "-f", "%e %M"] + args
        proc = subprocess.run(cmd, cwd=directory, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if proc.returncode != 0:
            raise RuntimeError(f"compile failed: {' '.join(args)}\n{proc.stderr[-2000:]}")
        with open(report, encoding="utf-8") as fh:
            seconds, kbytes = fh.read().split()[-2:]
    return float(seconds), int(kbytes) / 1024.0


def short(obj: str) -> str:
    return re.sub(r"^CMakeFiles/[^/]+\.dir/", "", obj)


def main(argv) -> int:
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--build", required=True)
    ap.add_argument("--log", help="the ninja log to rank by (default: the build's)")
    ap.add_argument("--top", type=int, default=10)
    ap.add_argument("--sample", type=int, default=30)
    ap.add_argument("--match", action="append", default=[])
    ap.add_argument("--jobs", type=int, default=1)
    ap.add_argument("--seed", type=int, default=114)
    ap.add_argument("--no-run", action="store_true", help="print the log's figures only")
    opts = ap.parse_args(argv[1:])

    log = ninja_times(opts.log or os.path.join(opts.build, ".ninja_log"))
    commands = load_commands(opts.build)
    logged = {o: t for o, t in log.items() if o in commands}
    if not logged:
        print("no object of the log is in compile_commands.json", file=sys.stderr)
        return 1
    ranked = sorted(logged, key=lambda o: -logged[o])
    log_median = statistics.median(logged.values())
    print(f"log: {len(logged)} units, median {log_median:.1f} s, slowest {logged[ranked[0]]:.1f} s "
          f"({logged[ranked[0]] / log_median:.1f}x) {short(ranked[0])}")
    if opts.no_run:
        for o in ranked[:opts.top]:
            print(f"  {logged[o]:7.1f} s  {logged[o] / log_median:5.1f}x  {short(o)}")
        return 0

    chosen = ranked[:opts.top]
    for pattern in opts.match:
        chosen += [o for o in sorted(commands) if re.search(pattern, o) and o not in chosen]
    rest = [o for o in sorted(commands) if o not in chosen]
    sample = random.Random(opts.seed).sample(rest, min(opts.sample, len(rest)))

    from concurrent.futures import ThreadPoolExecutor
    todo = chosen + sample
    with ThreadPoolExecutor(max_workers=max(1, opts.jobs)) as pool:
        results = dict(zip(todo, pool.map(lambda o: measure(*commands[o]), todo)))

    # Without a sample, the ratios are taken against the log's median.
    median = statistics.median(results[o][0] for o in sample) if sample else log_median
    where = f"median of {len(sample)} sampled units" if sample else "the log's median"
    print(f"measured alone ({opts.jobs} at a time, load {os.getloadavg()[0]:.1f} at the end): "
          f"{where} {median:.1f} s")
    print(f"  {'seconds':>7}  {'x med':>5}  {'peak MB':>7}  unit")
    for o in sorted(chosen, key=lambda o: -results[o][0]):
        seconds, mb = results[o]
        print(f"  {seconds:7.1f}  {seconds / median:5.1f}  {mb:7.0f}  {short(o)}")
    slowest = max(results, key=lambda o: results[o][0])
    heaviest = max(results, key=lambda o: results[o][1])
    print(f"slowest {results[slowest][0]:.1f} s = {results[slowest][0] / median:.1f}x median ({short(slowest)})")
    print(f"largest peak memory {results[heaviest][1]:.0f} MB ({short(heaviest)})")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
