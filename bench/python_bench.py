"""Statements per second of the Python module on the shared SELECT corpus.

Runs each entry (parse, transpile within a dialect and between two
dialects, format_sql) over the Spider and Gretel SELECT statements of
bench/data, one statement per call, first on one thread and then on 16 threads at once
(each thread doing the whole corpus), and prints statements per second and
the 16-thread speedup.

    PYTHONPATH=build/python python3 bench/python_bench.py [--rounds N] [--threads N]

Compare the single-thread parse figure with the C++ parse of the same corpus:
    build/tarnwick_bench --benchmark_filter='BM_SelectParse$'
"""

import argparse
import pathlib
import threading
import time

import _tarnwick_sql as tw

DATA = pathlib.Path(__file__).resolve().parent / "data"


def corpus():
    statements = []
    for name in ("spider_select.txt", "gretel_select.txt"):
        statements += [line for line in (DATA / name).read_text().splitlines() if line]
    return statements


def entries():
    return [
        ("parse", lambda sql: tw.parse(sql)),
        ("transpile", lambda sql: tw.transpile(sql)),
        ("transpile duckdb->tsql", lambda sql: tw.transpile(sql, "duckdb", "tsql")),
        ("format_sql", lambda sql: tw.format_sql(sql)),
    ]


def run_once(call, statements):
    failed = 0
    for sql in statements:
        try:
            call(sql)
        except tw.TarnwickError:
            failed += 1
    return failed


def single(call, statements, rounds):
    best = float("inf")
    for _ in range(rounds):
        start = time.perf_counter()
        failed = run_once(call, statements)
        best = min(best, time.perf_counter() - start)
    return len(statements) / best, failed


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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--threads", type=int, default=16)
    args = parser.parse_args()
    statements = corpus()
    print(f"{len(statements)} statements")
    for name, call in entries():
        rate, failed = single(call, statements, args.rounds)
        many = threaded(call, statements, args.threads, args.rounds)
        print(f"{name:<22} 1 thread: {rate:10.0f} stmt/s ({1e6 / rate:6.1f} us/stmt, {failed} failed)   "
              f"{args.threads} threads: {many:10.0f} stmt/s   speedup {many / rate:5.2f}x")


if __name__ == "__main__":
    main()
