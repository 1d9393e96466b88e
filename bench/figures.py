#!/usr/bin/env python3
"""The library's speed figures in one report.

Runs, over the shared corpora (one statement per call):
  * build/tarnwick_bench_figures pinned to one core: CPU time per statement
    of parse, parse + generate, tokenize (per statement, and the corpus as
    one script, ASCII and with one non-ASCII line; bench/data's pair of
    inputs with a third of the lines past ASCII and the same lines left
    ASCII, by line and as one script, with their ratio per statement and
    per byte; the script with one character past ASCII in a name, a string
    or a comment at its start, middle or end, against its ASCII twin),
    transpile duckdb->tsql, mysql->postgresql and generic->generic (each with
    and without a notes list: the Python entry passes one, which runs the
    target-support checks; both are printed with their ratio); the median of
    interleaved rounds;
  * build/tarnwick_bench_memory: allocations and bytes kept per statement;
  * with --callgrind, the same workloads once under callgrind: instructions
    per statement, the steady figure on a shared machine.

    python3 bench/figures.py [--build DIR] [--rounds N] [--cpu K] [--callgrind] [--only NAME,...]

The load of the machine (1-minute load average and the number of cores) is
printed with the figures: CPU time still rises on a busy machine (caches and
memory bandwidth are shared), instruction counts do not.
"""
import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def run(command):
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        sys.stderr.write(done.stdout + done.stderr)
        raise SystemExit(f"failed: {' '.join(command)}")
    return done.stdout


def timing(program, rounds, cpu, only):
    command = [program, "--rounds", str(rounds)]
    if only:
        command += ["--only", only]
    if cpu is not None and os.path.exists("/usr/bin/taskset"):
        command = ["taskset", "-c", str(cpu)] + command
    return run(command)


def statements_of(text):
    """workload name -> statements, from the timing or callgrind listing."""
    out = {}
    for line in text.splitlines():
        m = re.match(r"^(\S.*?)\s{2,}(\d+) statements", line)
        if m:
            out[m.group(1)] = int(m.group(2))
    return out


def callgrind_counts(program, only):
    with tempfile.TemporaryDirectory() as tmp:
        out_file = os.path.join(tmp, "callgrind.out")
        command = ["valgrind", "--tool=callgrind", "--collect-atstart=no", f"--callgrind-out-file={out_file}",
                   program, "--callgrind", "--rounds", "1"]
        if only:
            command += ["--only", only]
        listing = run(command)
        counts = statements_of(listing)
        figures = {}
        for path in sorted(glob.glob(out_file + "*")):
            name = total = None
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    if line.startswith("desc: Trigger: Client Request: "):
                        name = line.split("Client Request: ", 1)[1].strip()
                    elif line.startswith("summary:") or line.startswith("totals:"):
                        total = int(line.split()[1])
            if name in counts and total is not None:
                figures[name] = total / counts[name]
        return figures


# The pair of tokenizer inputs: a third of the lines past ASCII, and the same
# tokens left ASCII (bench/data/make_third_non_ascii.py).
THIRD = ("third non-ASCII", "third ASCII")


def third_bytes():
    """Bytes of each input of the pair (lines and their line feeds)."""
    out = []
    for name in ("third_non_ascii.txt", "third_ascii.txt"):
        with open(os.path.join(HERE, "data", name), "rb") as f:
            out.append(sum(len(line.rstrip(b"\n")) + 1 for line in f if line.strip()))
    return out


def medians_of(text):
    """workload name -> median ns a statement, from the timing table."""
    out = {}
    for line in text.splitlines():
        m = re.match(r"^(\S.*?)\s{2,}(\d+)\s+\d+\s+\d+\s+\d+\s+\d+$", line)
        if m:
            out[m.group(1)] = float(m.group(2))
    return out


def print_third_ratios(figures, unit):
    """The cost of the input past ASCII over its ASCII pair, a statement and a
    byte, for the line-by-line and the script workloads measured."""
    wide_bytes, ascii_bytes = third_bytes()
    for prefix in ("tokenize ", "tokenize script "):
        wide, plain = figures.get(prefix + THIRD[0]), figures.get(prefix + THIRD[1])
        if not wide or not plain:
            continue
        per_byte = (wide / wide_bytes) / (plain / ascii_bytes)
        print(f"  {prefix + 'third non-ASCII / ASCII':<40} {wide / plain:6.3f} a statement "
              f"({wide:.0f} / {plain:.0f} {unit}), {per_byte:6.3f} a byte")


def print_one_char_ratios(figures, unit):
    """The script with one character past ASCII over its ASCII twin, for each
    kind and place measured."""
    prefix = "tokenize script 1 char "
    for name in figures:
        if not (name.startswith(prefix) and name.endswith(" non-ASCII")):
            continue
        pair = name[len(prefix):-len(" non-ASCII")]
        wide, plain = figures[name], figures.get(prefix + pair + " ASCII")
        if wide and plain:
            print(f"  {'1 char ' + pair + ' / ASCII':<40} {wide / plain:6.3f} ({wide:.0f} / {plain:.0f} {unit})")


def print_noted_ratios(figures, unit):
    """Each transpile measured the way the Python entry calls it (with a
    notes list, so the target-support checks run) over the same without,
    and over parse + generate."""
    base = figures.get("parse+generate")
    for name in figures:
        if not name.endswith(" with notes"):
            continue
        noted, plain = figures[name], figures.get(name[:-len(" with notes")])
        if not plain:
            continue
        line = f"  {name + ' / without':<40} {noted / plain:6.3f} ({noted:.0f} / {plain:.0f} {unit})"
        if base:
            line += f"; / parse+generate {noted / base:6.3f}, without {plain / base:6.3f}"
        print(line)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--rounds", type=int, default=13)
    parser.add_argument("--cpu", type=int, default=(os.cpu_count() or 1) - 1, help="core to pin to")
    parser.add_argument("--callgrind", action="store_true")
    parser.add_argument("--only", default="")
    args = parser.parse_args()
    program = os.path.join(args.build, "tarnwick_bench_figures")
    memory = os.path.join(args.build, "tarnwick_bench_memory")
    load = os.getloadavg()[0]
    print(f"machine: {os.cpu_count()} cores, load average {load:.1f} at the start")
    listing = timing(program, args.rounds, args.cpu, args.only)
    print(listing, end="")
    print_third_ratios(medians_of(listing), "ns")
    print_one_char_ratios(medians_of(listing), "ns")
    print_noted_ratios(medians_of(listing), "ns")
    if os.path.exists(memory) and not args.only:
        corpus = None
        for line in run([program, "--rounds", "1", "--only", "none"]).splitlines():
            m = re.match(r"^corpus (.*): \d+ statements", line)
            if m:
                corpus = m.group(1)
        print("\nallocations (SELECT statements of the corpus, generic parse):")
        print(run([memory] + ([corpus] if corpus else [])), end="")
    if args.callgrind:
        print("\ninstructions per statement (callgrind):")
        counts = callgrind_counts(program, args.only)
        for name, value in counts.items():
            print(f"  {name:<48} {value:12.0f}")
        print_third_ratios(counts, "instructions")
        print_one_char_ratios(counts, "instructions")
        print_noted_ratios(counts, "instructions")
    print(f"machine: load average {os.getloadavg()[0]:.1f} at the end")


if __name__ == "__main__":
    main()
