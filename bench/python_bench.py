"""Statements per second of the Python module on the shared SELECT corpus.

Runs each entry (parse, transpile within a dialect and between two
dialects, format_sql) over the Spider and Gretel SELECT statements of
bench/data, one statement per call, first on one thread and then on 16
threads at once (each thread doing the whole corpus), and prints statements
per second and the 16-thread speedup.

    PYTHONPATH=build/python python3 bench/python_bench.py [--rounds N] [--threads N]

The single-thread parse figure is set against the C++ parse of the same
corpus (`BM_SelectParse` of build/tarnwick_bench, run by this script when the
program is there; `--cpp-bench PATH` names another). Both sides are measured
in CPU time of the working thread, since the C++ figure is CPU time: on a
loaded machine wall time also counts the time the process waits for a core.

Wall and CPU figures are noisy on a shared machine; instruction counts are
not. For those, run each side once under callgrind, with an empty loop as
the baseline of the Python side (interpreter start, reading the corpus):

    valgrind --tool=callgrind python3 bench/python_bench.py --only parse --rounds 1 --threads 0 --cpp-bench ''
    valgrind --tool=callgrind python3 bench/python_bench.py --only noop --rounds 1 --threads 0 --cpp-bench ''

and compare the difference with the instructions of the C++ parse of the
corpus.
"""

import argparse
import json
import pathlib
import subprocess
import threading
import time

import _tarnwick_sql as tw

HERE = pathlib.Path(__file__).resolve().parent
DATA = HERE / "data"
DEFAULT_CPP_BENCH = HERE.parent / "build" / "tarnwick_bench"


def corpus():
    statements = []
    for name in ("spider_select.txt", "gretel_select.txt"):
        statements += [line for line in (DATA / name).read_text().splitlines() if line]
    return statements


# Name, call. `noop` is the baseline of instruction counts and runs only
# when asked for by --only.
ENTRIES = [
    ("parse", lambda sql: tw.parse(sql)),
    ("transpile", lambda sql: tw.transpile(sql)),
    ("transpile duckdb->tsql", lambda sql: tw.transpile(sql, "duckdb", "tsql")),
    ("format_sql", lambda sql: tw.format_sql(sql)),
]
NOOP = ("noop", lambda sql: None)


def run_once(call, statements):
    failed = 0
    for sql in statements:
        try:
            call(sql)
        except tw.TarnwickError:
            failed += 1
    return failed


def single(call, statements, rounds):
    """Best wall and CPU seconds of one pass over the corpus, and the failures."""
    best_wall = best_cpu = float("inf")
    failed = 0
    for _ in range(rounds):
        wall = time.perf_counter()
        cpu = time.thread_time()
        failed = run_once(call, statements)
        best_cpu = min(best_cpu, time.thread_time() - cpu)
        best_wall = min(best_wall, time.perf_counter() - wall)
    return best_wall, best_cpu, failed


def threaded(call, statements, threads, rounds):
    best = float("inf")
    for _ in range(rounds):
        workers = [threading.Thread(target=run_once, args=(call, statements)) for _ in range(threads)]
        start = time.perf_counter()
        for worker in workers:
            worker.start()
        for worker in workers:
            worker.join()
        best = min(best, time.perf_counter() - start)
    return threads * len(statements) / best


def cpp_parse_seconds(program, rounds):
    """CPU seconds per statement of the C++ parse (BM_SelectParse), best of
    `rounds` repetitions, or None when the program cannot be run."""
    if not program or not pathlib.Path(program).is_file():
        return None
    command = [str(program), "--benchmark_filter=BM_SelectParse$", "--benchmark_format=json",
               f"--benchmark_repetitions={rounds}"]
    try:
        done = subprocess.run(command, capture_output=True, text=True, check=True)
        report = json.loads(done.stdout)
    except (OSError, subprocess.CalledProcessError, json.JSONDecodeError):
        return None
    figures = [run["per_stmt"] for run in report.get("benchmarks", [])
               if run.get("run_type", "iteration") == "iteration" and "per_stmt" in run]
    return min(figures) if figures else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--threads", type=int, default=16, help="0 skips the threaded runs")
    parser.add_argument("--only", default="", help="comma-separated entry names (parse, transpile, "
                        "'transpile duckdb->tsql', format_sql, noop)")
    parser.add_argument("--cpp-bench", default=str(DEFAULT_CPP_BENCH),
                        help="the C++ benchmark program; empty skips the C++ figure")
    args = parser.parse_args()
    wanted = [name.strip() for name in args.only.split(",") if name.strip()]
    entries = [entry for entry in ENTRIES + [NOOP] if entry[0] in wanted] if wanted else ENTRIES
    statements = corpus()
    print(f"{len(statements)} statements")
    parse_cpu = None
    for name, call in entries:
        wall, cpu, failed = single(call, statements, args.rounds)
        rate = len(statements) / wall
        line = (f"{name:<22} 1 thread: {rate:10.0f} stmt/s ({1e6 * wall / len(statements):6.1f} us/stmt wall, "
                f"{1e6 * cpu / len(statements):6.1f} us/stmt CPU, {failed} failed)")
        if args.threads > 0:
            many = threaded(call, statements, args.threads, args.rounds)
            line += f"   {args.threads} threads: {many:10.0f} stmt/s   speedup {many / rate:5.2f}x"
        print(line, flush=True)
        if name == "parse":
            parse_cpu = cpu / len(statements)
    if parse_cpu is not None and args.cpp_bench:
        cpp = cpp_parse_seconds(args.cpp_bench, args.rounds)
        if cpp is None:
            print(f"C++ parse: no figure ({args.cpp_bench} could not be run)")
        else:
            print(f"C++ parse (BM_SelectParse): {1e6 * cpp:6.1f} us/stmt CPU   "
                  f"Python parse: {1e6 * parse_cpu:6.1f} us/stmt CPU   ratio {parse_cpu / cpp:4.2f}x")


if __name__ == "__main__":
    main()
