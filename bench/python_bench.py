"""Statements per second of the Python module on the shared SELECT corpus.

Runs each entry (parse, transpile within a dialect and between two
dialects, format_sql) over the Spider and Gretel SELECT statements of
tests/data, first on one thread and then on 16 threads at once (each thread
doing the whole corpus), and prints statements per second and the 16-thread
speedup. Each is run with one statement per call and with 100 statements per
call (`--per-call`, a comma-separated list): the module keeps the
interpreter lock for texts too short to gain from giving it up (one
statement), and gives it up for longer ones, so 16 threads should give at
least the one-thread throughput at one statement per call and at least 8
times it at 100 (on an otherwise idle machine: the load average is printed).

    PYTHONPATH=build/python python3 bench/python_bench.py [--rounds N] [--threads 4,8,16] [--per-call 1,5,100]

Each threaded figure comes with where its threads spent the wall time of
the best round, as a mean over the threads: running (CPU), waiting for a
core (the kernel's run-queue wait, so the machine's other load) and the
rest, waiting on a lock (mostly the interpreter lock). On a loaded machine
the run-queue share tells how far the speedup is the load's; the lock share
is what the module can change.

`--sizes` prints the 16-thread speedup of transpile for calls of 1, 2, 4 ...
64 statements, with the text size of each: where the module's threshold
(kLockKeptBelowBytes in python/pyref.h) sits relative to the point from
which giving up the lock pays.

`--kept` prints instead the resident memory the process gains while it
parses the corpus and keeps every result, the bytes the C allocator handed
out meanwhile and the bytes it then holds free (mallinfo2): the figures of
the same trees in C++ are those of build/tarnwick_bench_memory.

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
import ctypes
import json
import os
import pathlib
import subprocess
import threading
import time

import _tarnwick_sql as tw

HERE = pathlib.Path(__file__).resolve().parent
DATA = HERE.parent / "tests" / "data"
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


def grouped(statements, per_call):
    """The statements joined into texts of `per_call` statements each."""
    if per_call <= 1:
        return list(statements)
    return [";\n".join(statements[i:i + per_call]) for i in range(0, len(statements), per_call)]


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


def run_queue_seconds():
    """Seconds this thread has waited for a core, or None off Linux."""
    try:
        with open(f"/proc/self/task/{threading.get_native_id()}/schedstat") as stat:
            return int(stat.read().split()[1]) / 1e9
    except (OSError, IndexError, ValueError):
        return None


def timed_run(call, statements, times):
    wall = time.perf_counter()
    cpu = time.thread_time()
    queued = run_queue_seconds()
    run_once(call, statements)
    after = run_queue_seconds()
    waited = after - queued if queued is not None and after is not None else None
    times.append((time.perf_counter() - wall, time.thread_time() - cpu, waited))


def threaded(call, statements, threads, rounds):
    """Statements per second of the best round; the CPU seconds of its
    threads; and the mean share of a thread's wall time spent running,
    waiting for a core and waiting on a lock in that round (the last two
    None when the run queue is unknown)."""
    best = float("inf")
    cpu_seconds = 0.0
    shares = (None, None, None)
    for _ in range(rounds):
        times = []
        workers = [threading.Thread(target=timed_run, args=(call, statements, times)) for _ in range(threads)]
        start = time.perf_counter()
        for worker in workers:
            worker.start()
        for worker in workers:
            worker.join()
        elapsed = time.perf_counter() - start
        if elapsed < best:
            best = elapsed
            wall = sum(t[0] for t in times)
            cpu_seconds = sum(t[1] for t in times)
            cpu = cpu_seconds / wall
            if all(t[2] is not None for t in times):
                queued = sum(t[2] for t in times) / wall
                shares = (cpu, queued, max(0.0, 1.0 - cpu - queued))
            else:
                shares = (cpu, None, None)
    return threads * len(statements) / best, cpu_seconds, shares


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


def report(name, call, texts, count, rounds, thread_counts):
    wall, cpu, failed = single(call, texts, rounds)
    rate = count / wall
    print(f"{name:<30} 1 thread: {rate:10.0f} stmt/s ({1e6 * wall / count:6.1f} us/stmt wall, "
          f"{1e6 * cpu / count:6.1f} us/stmt CPU, {failed} failed)", flush=True)
    for threads in thread_counts:
        many, cpu_seconds, (running, queued, locked) = threaded(call, texts, threads, rounds)
        many *= count / len(texts)
        # CPU a statement against one thread's: above 1 when threads slow
        # one another down while running (shared caches, contended memory).
        cpu_ratio = cpu_seconds / (threads * count) / (cpu / count)
        line = (f"{'':<30} {threads:2} threads: {many:10.0f} stmt/s   speedup {many / rate:5.2f}x   "
                f"CPU a statement {cpu_ratio:4.2f}x   running {running:4.0%}")
        if queued is not None:
            line += f", waiting for a core {queued:4.0%}, on a lock {locked:4.0%}"
        print(line, flush=True)
    return cpu / count


def sizes(statements, rounds, thread_counts):
    call = dict(ENTRIES)["transpile duckdb->tsql"]
    for per_call in (1, 2, 4, 8, 16, 32, 64):
        texts = grouped(statements, per_call)
        mean = sum(len(t.encode()) for t in texts) / len(texts)
        report(f"{per_call:>3} per call ({mean:6.0f} bytes)", call, texts, len(statements), rounds, thread_counts)


def resident_bytes():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")


class _Mallinfo2(ctypes.Structure):
    _fields_ = [(name, ctypes.c_size_t) for name in (
        "arena", "ordblks", "smblks", "hblks", "hblkhd", "usmblks", "fsmblks", "uordblks", "fordblks",
        "keepcost")]


def c_allocator():
    """Bytes the C allocator has handed out (its heap and its mmapped blocks)
    and bytes it holds free, or None where the C library has no mallinfo2."""
    try:
        libc = ctypes.CDLL(None)
        mallinfo2 = libc.mallinfo2
    except (OSError, AttributeError):
        return None
    mallinfo2.restype = _Mallinfo2
    info = mallinfo2()
    return info.uordblks + info.hblkhd, info.fordblks


def kept(statements):
    """Resident memory gained while every parse result is kept, against the
    bytes the C allocator handed out meanwhile (the trees; the module's
    Python objects come from the interpreter's own arenas, but for the few
    larger than its small-object limit), and the bytes it then holds free."""
    run_once(tw.parse, statements)  # one-time tables first, as the C++ program does
    before = resident_bytes()
    allocator_before = c_allocator()
    results = [tw.parse(sql) for sql in statements]
    gained = resident_bytes() - before
    allocator_after = c_allocator()
    print(f"parse, all {len(results)} results kept")
    print(f"  resident gained           {gained / 1e6:.2f} MB")
    if allocator_before and allocator_after:
        live = allocator_after[0] - allocator_before[0]
        print(f"  allocated bytes gained    {live / 1e6:.2f} MB")
        print(f"  resident / those bytes    {gained / live if live > 0 else 0.0:.2f}")
        print(f"  allocator's free bytes    {allocator_after[1] / 1e6:.2f} MB")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--threads", default="16",
                        help="thread counts of the threaded runs, comma-separated; 0 skips them")
    parser.add_argument("--per-call", default="1,5,100", help="statements per call, comma-separated")
    parser.add_argument("--sizes", action="store_true", help="the speedup by call size (transpile)")
    parser.add_argument("--kept", action="store_true", help="resident memory of the kept parse results")
    parser.add_argument("--only", default="", help="comma-separated entry names (parse, transpile, "
                        "'transpile duckdb->tsql', format_sql, noop)")
    parser.add_argument("--cpp-bench", default=str(DEFAULT_CPP_BENCH),
                        help="the C++ benchmark program; empty skips the C++ figure")
    args = parser.parse_args()
    wanted = [name.strip() for name in args.only.split(",") if name.strip()]
    entries = [entry for entry in ENTRIES + [NOOP] if entry[0] in wanted] if wanted else ENTRIES
    thread_counts = [int(n) for n in args.threads.split(",") if n.strip() and int(n) > 0]
    statements = corpus()
    print(f"{len(statements)} statements; {os.cpu_count()} cores, load average "
          f"{os.getloadavg()[0]:.1f}", flush=True)
    if args.kept:
        kept(statements)
        return
    if args.sizes:
        sizes(statements, args.rounds, thread_counts)
        return
    parse_cpu = None
    for per_call in [int(n) for n in args.per_call.split(",") if n.strip()]:
        texts = grouped(statements, per_call)
        print(f"-- {per_call} statement(s) per call", flush=True)
        for name, call in entries:
            cpu = report(name, call, texts, len(statements), args.rounds, thread_counts)
            if name == "parse" and per_call == 1:
                parse_cpu = cpu
    if parse_cpu is not None and args.cpp_bench:
        cpp = cpp_parse_seconds(args.cpp_bench, args.rounds)
        if cpp is None:
            print(f"C++ parse: no figure ({args.cpp_bench} could not be run)")
        else:
            print(f"C++ parse (BM_SelectParse): {1e6 * cpp:6.1f} us/stmt CPU   "
                  f"Python parse: {1e6 * parse_cpu:6.1f} us/stmt CPU   ratio {parse_cpu / cpp:4.2f}x")
    print(f"load average at the end {os.getloadavg()[0]:.1f}")


if __name__ == "__main__":
    main()
