#!/usr/bin/env python3
"""Generated queries on the engines: transpiled SQL keeps its meaning for
queries nobody picked.

querygen.py writes COUNT statements per source engine from a SEED: typed
expression trees over the harness fixture, in the source dialect's spelling.
Each runs on its source engine (one the engine refuses is dropped) and is
transpiled under raise for every other engine, whose rows are compared the
harness's way (run.run_cell: normalized, ordered when the query orders).
A pair (query, target) holds, is reported (the transpile refused it with a
note) or is silent: it gave SQL, with no note, that the target refuses
("engine") or that returns other rows ("rows"). A silent pair is minimized:
clauses are dropped and nodes replaced by a descendant or a literal of their
type while the pair stays silent the same way.

The run in CI (the engines leg of scripts/test.sh) is the fixed seed and
count below; its silent pairs are recorded in generated_silent.txt with
their minimized texts, shrink-only as the harness's records: a pair that
starts to fail silently fails the run, and so does a recorded one that no
longer does, until the record is rewritten with --regenerate (which fails
the run when it adds a pair; run it once more to record a true limit).
A run keeps a recorded pair's minimized text; --regenerate first runs that
text again and minimizes the pair anew when it no longer fails the way the
whole query does (its cause was mended, the query fails for another one).

    /usr/bin/python3 tests/engines/generated.py [--build build] [--regenerate]
        [--show] [--source ENGINE ...]

A campaign runs other seeds or more queries; it checks no record, prints
the distinct minimized silent queries and writes them as harness cases
(cases/<topic>.txt lines, named gen_<seed>_<source>_<index>) to --cases,
from which each cause, once mended, becomes a case:

    /usr/bin/python3 tests/engines/generated.py --seed 7 --count 2000 \\
        --cases build/generated-cases.txt

The summary gives, per source, the queries made, those that ran on the
source engine, and the pairs that hold, are reported or are silent, with the
distinct silent causes (distinct minimized texts); and, per source and
target, the invariant "no warning => same rows": of the pairs given SQL with
no note, those that return the source's rows.
"""

import argparse
import os
import re
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import engines  # noqa: E402
import querygen  # noqa: E402
import run  # noqa: E402

# The CI run: a fixed seed and a fixed count per source (not a time).
CI_SEED = 116
CI_COUNT = 1000
RECORD = os.path.join(HERE, "generated_silent.txt")
RECORD_HEADER = """\
# Generated pairs (tests/engines/generated.py, seed %d, %d queries per source)
# that fail with no note: query, target, kind ("engine": the target refuses
# the SQL written for it; "rows": it returns other rows), and the query
# minimized (in its source's dialect) while it fails so. Shrink-only: a new
# silent pair fails the run, and so does one that no longer fails silently,
# until this file is rewritten with
#   /usr/bin/python3 tests/engines/generated.py --regenerate
"""
SHORT = {"postgresql": "pg", "mysql": "my", "sqlite": "lite", "duckdb": "duck", "clickhouse": "ch"}
LONG = {v: k for k, v in SHORT.items()}
MINIMIZE_SECONDS = 20


class RecordError(Exception):
    pass


def query_id(source, index):
    return "%s-%04d" % (SHORT.get(source, source), index)


def read_record(path=RECORD):
    record = {}
    for number, text in run.record_lines(path):
        parts = text.split(None, 3)
        if len(parts) != 4 or parts[1] not in run.TARGETS or parts[2] not in ("engine", "rows"):
            raise RecordError("%s:%d: expected 'query target engine|rows minimized-sql'"
                              % (os.path.basename(path), number))
        record[(parts[0], parts[1])] = (parts[2], parts[3])
    return record


def write_record(pairs, seed, count, path=RECORD):
    lines = [RECORD_HEADER % (seed, count)]
    for p in pairs:
        if p["silent"]:
            lines.append("%s %s %s %s\n" % (p["id"], p["target"], p["silent"], p["minimized"]))
    engines.replace_text(path, "".join(lines))


def record_problems(pairs, before, record, regenerated):
    """What fails the run against the record of silent pairs: a pair silent
    now that `before` (the record as the run found it) does not hold as
    silent of that kind, and a pair of `record` (as it stands after the
    run: rewritten when `regenerated`) that is no longer silent."""
    problems = []
    silent = {(p["id"], p["target"]): p for p in pairs if p["silent"]}
    for key, p in sorted(silent.items()):
        was = before.get(key)
        if was is None or was[0] != p["silent"]:
            problems.append("%s -> %s fails with no note (%s; recorded silent: %s)%s: %s\n      minimized: %s"
                            "\n      query: %s\n      written: %s"
                            % (key[0], key[1], p["silent"], was[0] if was else "no",
                               " and was added to the record, which only shrinks: mend it (or, for a true "
                               "limit, run --regenerate again)" if regenerated else "",
                               p["detail"][:300], p["minimized"], p["sql"], p["written"]))
    for key in sorted(record):
        if key not in silent:
            problems.append("%s -> %s no longer fails silently (recorded: %s): update the record with "
                            "/usr/bin/python3 tests/engines/generated.py --regenerate" % (key + (record[key][0],)))
    return problems


def verdict_of(holds, detail):
    """holds, reported, or the silent kind (engine, rows)."""
    if holds:
        return "holds"
    if detail.startswith("transpile: "):
        return "reported"
    return "rows" if detail.startswith("rows: ") else "engine"


_QUOTED = re.compile(r"\"[^\"]*\"|'[^']*'|`[^`]*`|\([^()]*\)|\d+")


_LITERAL = re.compile(r"'[^']*'|\b\d+(?:\.\d+)?(?:e0)?\b|\bc\d+\b|\b\w+\.\w+\b")


def cause(p):
    """What a silent pair is counted under among the distinct causes: its
    source and target, and the target's refusal without its names and
    numbers, or, for other rows, the minimized text with its literals,
    columns and aliases left out (the same fault over another column is one
    cause)."""
    if p["silent"] == "engine":
        return (p["source"], p["target"], "engine", error_shape(p["detail"]))
    return (p["source"], p["target"], "rows", _LITERAL.sub("_", p["minimized"]))


def error_shape(detail):
    """An engine's refusal without its names and numbers: a minimized query
    must be refused the same way, not for another cause."""
    return " ".join(_QUOTED.sub("_", detail).split()[:6])


class Runner:
    def __init__(self, module, running):
        self.module = module
        self.running = running

    def source_rows(self, source, sql, ordered):
        case = {"sql": sql, "ordered": ordered, "source": source}
        return case, run.run_case_sql(self.running[source], case, sql)

    def pair(self, case, target, expected):
        holds, detail, sql = run.run_cell(self.module, self.running[target], case, target, expected)
        return verdict_of(holds, detail), detail, sql

    def verdict(self, source, target, ordered):
        """The verdict of a text on the pair, for the minimizer: None when the
        source refuses it."""
        def judge(sql):
            try:
                case, expected = self.source_rows(source, sql, ordered)
            except engines.EngineError:
                return None
            kind, detail, _ = self.pair(case, target, expected)
            return (kind, error_shape(detail)) if kind == "engine" else kind
        return judge


def still_fails(runner, p, minimized):
    """Whether a recorded minimized text still fails as the whole query does
    now: a mend of its cause leaves the whole query failing for another one,
    which the record must then show (a rewrite re-minimizes it)."""
    want = (p["silent"], error_shape(p["detail"])) if p["silent"] == "engine" else p["silent"]
    return runner.verdict(p["source"], p["target"], p["ordered"])(minimized) == want


def minimize(runner, root, gen, source, target):
    ordered = querygen.is_ordered(root, source)
    judge = runner.verdict(source, target, ordered)
    deadline = time.monotonic() + MINIMIZE_SECONDS

    def timed(sql):
        if time.monotonic() > deadline:
            return "out of time"
        return judge(sql)

    small, _ = querygen.minimize(root, gen, timed)
    return small.render()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(HERE, "..", "..", "build"),
                        help="build folder whose python/ holds the module (default: build)")
    parser.add_argument("--seed", type=int, default=CI_SEED, help="the seed (default: CI's, %d)" % CI_SEED)
    parser.add_argument("--count", type=int, default=CI_COUNT,
                        help="queries per source (default: CI's, %d)" % CI_COUNT)
    parser.add_argument("--source", action="append", choices=querygen.SOURCES, help="only this source")
    parser.add_argument("--regenerate", action="store_true", help="rewrite generated_silent.txt from this run")
    parser.add_argument("--show", action="store_true", help="print every silent pair with its minimized query")
    parser.add_argument("--cases", help="a campaign: write its minimized silent queries as harness cases here")
    args = parser.parse_args()
    ci = args.seed == CI_SEED and args.count == CI_COUNT and not args.source
    if args.regenerate and not ci:
        print("generated: --regenerate needs CI's seed and count and every source")
        return 2

    sys.path.insert(0, os.path.join(os.path.abspath(args.build), "python"))
    try:
        import _tarnwick_sql as module
    except ImportError as e:
        print("generated: cannot import _tarnwick_sql from %s/python (%s): build first" % (args.build, e))
        return 2
    try:
        record = read_record() if ci else {}
    except RecordError as e:
        print("generated: %s" % e)
        return 2

    start = time.monotonic()
    pairs = []
    made = {}
    ran = {}
    try:
        with engines.Engines() as running:
            for engine in running.values():
                run.load_fixture(engine)
            runner = Runner(module, running)
            ready = time.monotonic()
            for source in args.source or querygen.SOURCES:
                made[source] = ran[source] = 0
                for index in range(args.count):
                    form, root, gen = querygen.generate(args.seed, source, index)
                    sql = root.render()
                    made[source] += 1
                    try:
                        case, expected = runner.source_rows(source, sql, querygen.is_ordered(root, source))
                    except engines.EngineError:
                        continue
                    ran[source] += 1
                    for target in run.TARGETS:
                        if target == source:
                            continue
                        kind, detail, written = runner.pair(case, target, expected)
                        p = {"id": query_id(source, index), "source": source, "target": target, "form": form,
                             "verdict": kind, "silent": kind if kind in ("engine", "rows") else None,
                             "detail": detail, "sql": sql, "written": written, "minimized": None,
                             "ordered": querygen.is_ordered(root, source)}
                        if p["silent"]:
                            recorded = record.get((p["id"], target))
                            if recorded and recorded[0] == kind and (
                                    not args.regenerate or still_fails(runner, p, recorded[1])):
                                p["minimized"] = recorded[1]
                            else:
                                p["minimized"] = minimize(runner, root, gen, source, target)
                        pairs.append(p)
    except (engines.EngineError, engines.FixtureError) as e:
        print("generated: %s" % e)
        return 2
    finished = time.monotonic()

    problems = []
    if ci:
        before = record
        if args.regenerate:
            write_record(pairs, args.seed, args.count)
            record = read_record()
        problems = record_problems(pairs, before, record, args.regenerate)

    if args.show:
        for p in pairs:
            if p["silent"]:
                print("  %s -> %s [%s] %s\n      minimized: %s" % (p["id"], p["target"], p["silent"],
                                                                   p["detail"][:200], p["minimized"]))

    print("generated: seed %d, %d queries per source; engines ready in %.1f s, queries in %.1f s"
          % (args.seed, args.count, ready - start, finished - ready))
    for source in made:
        mine = [p for p in pairs if p["source"] == source]
        count = {v: sum(1 for p in mine if p["verdict"] == v) for v in ("holds", "reported", "engine", "rows")}
        texts = {p["minimized"] for p in mine if p["silent"]}
        causes = {cause(p) for p in mine if p["silent"]}
        print("  %-10s made %d, ran on the source %d; pairs: %d hold, %d reported, %d silent (%d refused, "
              "%d other rows); minimized: %d distinct texts, %d distinct causes"
              % (source, made[source], ran[source], count["holds"], count["reported"],
                 count["engine"] + count["rows"], count["engine"], count["rows"], len(texts), len(causes)))
    print("  no warning => same rows (pairs given SQL with no note: those that return the source's rows):")
    for source in made:
        cells = []
        for target in run.TARGETS:
            mine = [p for p in pairs if p["source"] == source and p["target"] == target
                    and p["verdict"] != "reported"]
            if target == source:
                continue
            held = sum(1 for p in mine if p["verdict"] == "holds")
            cells.append("%s %d/%d" % (target, held, len(mine)))
        print("    %-10s -> %s" % (source, ", ".join(cells)))

    if args.cases:
        seen = set()
        lines = []
        for p in pairs:
            if p["silent"] and cause(p) not in seen:
                seen.add(cause(p))
                order = "ordered" if p["ordered"] else "unordered"
                lines.append("# %s -> %s (%s): %s\ngen_%d_%s %s %s %s\n"
                             % (p["source"], p["target"], p["silent"], p["detail"][:160].replace("\n", " "),
                                args.seed, p["id"].replace("-", "_"), p["source"], order, p["minimized"]))
        engines.replace_text(os.path.abspath(args.cases), "".join(lines))
        print("generated: %d minimized silent queries (one a cause) written to %s" % (len(lines), args.cases))

    for p in problems:
        print("generated: " + p)
    if problems:
        print("generated: %d problem(s)" % len(problems))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
