#!/usr/bin/env python3
"""Runs optimize over the SELECT corpora and over long generated statements,
and prints counts and times: how many statements optimize, how many of the
outputs parse again, and how the time of a long AND chain grows with its
size (flat time per node means linear work).

    PYTHONPATH=build/python python3 bench/optimize_corpus.py [corpus folder]

The corpus folder defaults to ../shared/corpus beside the worktrees.
"""
import os
import sys
import time

import _tarnwick_sql as tw

CORPORA = (("spider_select.txt", "sqlite"), ("gretel_select.txt", "mysql"))


def corpus(folder, name, dialect):
    path = os.path.join(folder, name)
    with open(path, encoding="utf-8") as f:
        lines = [line.strip() for line in f if line.strip()]
    done = unparsed = failed = reparsed = 0
    problems = []
    start = time.perf_counter()
    for sql in lines:
        try:
            tw.parse(sql, read=dialect)
        except tw.ParseError:
            unparsed += 1
            continue
        try:
            out = tw.optimize(sql, dialect)
        except tw.TarnwickError as e:
            failed += 1
            problems.append((sql, "optimize: %s" % e))
            continue
        done += 1
        try:
            tw.parse(out, read=dialect)
            reparsed += 1
        except tw.ParseError as e:
            problems.append((sql, "output does not parse: %s\n    %s" % (e, out)))
    elapsed = time.perf_counter() - start
    print("%s (%s): %d statements, %d not parsed as input, %d optimized, %d failed, %d outputs re-parse; "
          "%.2f s (%.0f statements/s)" % (name, dialect, len(lines), unparsed, done, failed, reparsed, elapsed,
                                          len(lines) / elapsed if elapsed else 0))
    for sql, what in problems[:10]:
        print("  %s\n    %s" % (sql[:200], what))
    return not problems


def balanced_and(terms):
    parts = ["c%d = %d" % (i, i) for i in range(terms)]
    while len(parts) > 1:
        parts = ["(%s AND %s)" % (parts[i], parts[i + 1]) if i + 1 < len(parts) else parts[i]
                 for i in range(0, len(parts), 2)]
    return parts[0]


def long_chains():
    print("balanced AND trees (SELECT a FROM t WHERE (c0 = 0 AND c1 = 1) AND ...), the reduced rule list past "
          "10000 connectors:")
    for terms in (3125, 6250, 12500, 25000, 50000):
        sql = "SELECT a FROM t WHERE " + balanced_and(terms)
        tree = tw.parse_one(sql)
        start = time.perf_counter()
        tw.optimize(sql)
        elapsed = time.perf_counter() - start
        nodes = sum(1 for _ in tree.walk())
        print("  %6d nodes: %.3f s, %.2f us/node" % (nodes, elapsed, elapsed / nodes * 1e6))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "..",
                                                                  "shared", "corpus")
    ok = all([corpus(folder, name, dialect) for name, dialect in CORPORA])
    long_chains()
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
