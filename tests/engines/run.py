#!/usr/bin/env python3
"""The real-engine harness: transpiled SQL must return the source's rows.

Each case (cases/*.txt) is a source dialect, ordered or unordered, and one
SQL statement. The source dialect's engine runs the statement as written and
gives the expected rows; then, for each of the four engines (the source's
own included), transpile(sql, read=source, write=target) runs there and its
rows, normalized (engines.normalize_rows), must equal the expected ones.
Every (case, target) pair is a cell. A case read in a dialect without an
engine here (bigquery, ...) gives its expected rows itself, as JSON after
" => " at the end of its line; its cells are the four engines. The cases of the topic "optimize" have
a second cell per target, named "optimize:<case>": the transpiled text is
optimized for the target (optimize(sql, dialect=target)) and must still
return the source's rows.

known_failures.txt records every cell that fails today, with its reason. A
cell that fails and is not recorded fails the run; so does a recorded cell
that now holds: then update the record with --regenerate. The controls
(controls.txt) run one text unchanged on two engines whose answers must
differ, proving the normalization hides no real difference.

    /usr/bin/python3 tests/engines/run.py [--build build] [--regenerate]
        [--show] [--case SUBSTRING]
"""

import argparse
import glob
import json
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import engines  # noqa: E402

TARGETS = ("postgresql", "mysql", "sqlite", "duckdb")
ORDERS = ("ordered", "unordered")
RECORD = os.path.join(HERE, "known_failures.txt")
REASONS = ("not built: normalization", "not built: dialect transform", "not built: writer", "fault: ")
RECORD_HEADER = """\
# Cells of the engine harness that fail today: case, target engine, reason.
# A reason is "not built: normalization", "not built: dialect transform",
# "not built: writer" or "fault: <what is wrong>". A new failure fails the
# run; when a cell starts to hold, update this file with
#   /usr/bin/python3 tests/engines/run.py --regenerate
# (it keeps the reasons of the cells that still fail and marks new ones
# "unclassified: ...", which must be replaced by a reason before the run
# passes).
"""


class CaseError(Exception):
    """A case or data file that cannot be used as written."""


def read_cases(only=None):
    cases = []
    seen = {}
    for path in sorted(glob.glob(os.path.join(HERE, "cases", "*.txt"))):
        topic = os.path.splitext(os.path.basename(path))[0]
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                text = line.strip()
                if not text or text.startswith("#"):
                    continue
                parts = text.split(None, 3)
                where = "%s:%d" % (os.path.relpath(path, HERE), number)
                if len(parts) != 4 or parts[2] not in ORDERS:
                    raise CaseError("%s: expected 'name dialect ordered|unordered SQL'" % where)
                name, source, order, sql = parts
                rows = None
                if source not in TARGETS:
                    sql, arrow, given = sql.rpartition(" => ")
                    try:
                        rows = json.loads(given) if arrow else None
                    except ValueError:
                        rows = None
                    if not isinstance(rows, list) or not all(isinstance(r, list) for r in rows):
                        raise CaseError("%s: a case read in %s (no engine: one of %s has one) ends with "
                                        "' => ' and its rows as a JSON list of lists"
                                        % (where, source, ", ".join(TARGETS)))
                if name in seen:
                    raise CaseError("%s: case name %s is used again (first at %s)" % (where, name, seen[name]))
                seen[name] = where
                if only is None or only in name:
                    cases.append({"name": name, "topic": topic, "source": source,
                                  "ordered": order == "ordered", "sql": sql, "where": where, "rows": rows})
    return cases


def read_controls():
    controls = []
    with open(os.path.join(HERE, "controls.txt"), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            parts = text.split(None, 2)
            pair = parts[1].split(",") if len(parts) == 3 else []
            if len(pair) != 2 or any(p not in TARGETS for p in pair):
                raise CaseError("controls.txt:%d: expected 'name engine,engine SQL'" % number)
            controls.append({"name": parts[0], "engines": pair, "sql": parts[2]})
    return controls


def read_record():
    record = {}
    if not os.path.exists(RECORD):
        return record
    with open(RECORD, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            parts = text.split(None, 2)
            if len(parts) != 3 or parts[1] not in TARGETS:
                raise CaseError("known_failures.txt:%d: expected 'case target reason'" % number)
            record[(parts[0], parts[1])] = parts[2]
    return record


def write_record(cells, record):
    lines = [RECORD_HEADER]
    for cell in cells:
        if cell["holds"]:
            continue
        key = (cell["case"]["name"], cell["target"])
        reason = record.get(key) or "unclassified: " + cell["detail"][:150]
        lines.append("%s %s %s\n" % (key[0], key[1], reason))
    with open(RECORD, "w", encoding="utf-8") as f:
        f.writelines(lines)


def load_fixture(engine):
    with open(os.path.join(HERE, "fixture.sql"), encoding="utf-8") as f:
        text = "".join(line for line in f if not line.lstrip().startswith("--"))
    for statement in text.split(";\n"):
        if statement.strip():
            try:
                engine.run(statement)
            except engines.EngineError as e:
                raise engines.EngineError("%s could not load the fixture: %s\n%s" % (engine.name, e, statement))


def short(value, limit=300):
    text = repr(value)
    return text if len(text) <= limit else text[:limit] + "..."


def run_cell(module, engine, case, target, expected):
    """Transpiles the case for the target and runs it; gives (holds, detail, sql)."""
    try:
        statements = module.transpile(case["sql"], read=case["source"], write=target,
                                      unsupported_level="raise")
    except Exception as e:
        return False, "transpile: %s: %s" % (type(e).__name__, e), None
    sql = ";\n".join(statements)
    if len(statements) != 1:
        return False, "transpile gave %d statements" % len(statements), sql
    try:
        rows = engines.normalize_rows(engine.run(statements[0]), case["ordered"])
    except engines.EngineError as e:
        return False, "engine: %s" % e, sql
    if rows != expected:
        return False, "rows: expected %s, got %s" % (short(expected), short(rows)), sql
    return True, "", sql


OPTIMIZE_TOPIC = "optimize"


def run_optimize_cell(module, engine, case, target, expected, transpiled):
    """Optimizes the case's text for the target and runs it; gives (holds, detail, sql)."""
    if transpiled is None:
        return False, "transpile failed", None
    try:
        sql = module.optimize(transpiled, dialect=target)
    except Exception as e:
        return False, "optimize: %s: %s" % (type(e).__name__, e), None
    try:
        rows = engines.normalize_rows(engine.run(sql), case["ordered"])
    except engines.EngineError as e:
        return False, "engine: %s" % e, sql
    if rows != expected:
        return False, "rows: expected %s, got %s" % (short(expected), short(rows)), sql
    return True, "", sql


def run_controls(running, controls):
    problems = []
    for control in controls:
        results = []
        for name in control["engines"]:
            try:
                results.append(engines.normalize_rows(running[name].run(control["sql"]), True))
            except engines.EngineError as e:
                problems.append("control %s: %s refused it: %s" % (control["name"], name, e))
                break
        else:
            if results[0] == results[1]:
                problems.append("control %s: %s and %s gave the same rows %s; the normalization hides a "
                                "difference" % (control["name"], control["engines"][0], control["engines"][1],
                                                short(results[0])))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(HERE, "..", "..", "build"),
                        help="build folder whose python/ holds the module (default: build)")
    parser.add_argument("--regenerate", action="store_true", help="rewrite known_failures.txt from this run")
    parser.add_argument("--show", action="store_true", help="print every failing cell with its SQL")
    parser.add_argument("--case", help="run only the cases whose name contains this text")
    args = parser.parse_args()

    sys.path.insert(0, os.path.join(os.path.abspath(args.build), "python"))
    try:
        import _tarnwick_sql as module
    except ImportError as e:
        print("engines: cannot import _tarnwick_sql from %s/python (%s): build first" % (args.build, e))
        return 2

    try:
        cases = read_cases(args.case)
        controls = read_controls()
        record = read_record()
    except CaseError as e:
        print("engines: %s" % e)
        return 2

    start = time.monotonic()
    problems = []
    cells = []
    try:
        with engines.Engines() as running:
            for engine in running.values():
                load_fixture(engine)
            ready = time.monotonic()
            problems += run_controls(running, controls)
            for case in cases:
                try:
                    given = case["rows"]
                    expected = engines.normalize_rows(
                        given if given is not None else running[case["source"]].run(case["sql"]), case["ordered"])
                except engines.EngineError as e:
                    problems.append("case %s (%s): its source engine %s refuses it: %s"
                                    % (case["name"], case["where"], case["source"], e))
                    continue
                for target in TARGETS:
                    holds, detail, sql = run_cell(module, running[target], case, target, expected)
                    cells.append({"case": case, "target": target, "holds": holds, "detail": detail, "sql": sql})
                    if case["topic"] == OPTIMIZE_TOPIC:
                        holds, detail, sql = run_optimize_cell(module, running[target], case, target, expected,
                                                               sql)
                        cells.append({"case": dict(case, name="optimize:" + case["name"]), "target": target,
                                      "holds": holds, "detail": detail, "sql": sql})
    except engines.EngineError as e:
        print("engines: %s" % e)
        return 2

    held = sum(1 for c in cells if c["holds"])
    names = {c["case"]["name"] for c in cells} | {c["name"] for c in cases}
    if args.regenerate:
        if args.case:
            print("engines: --regenerate needs the whole set of cases (no --case)")
            return 2
        write_record(cells, record)
        record = read_record()

    for cell in cells:
        key = (cell["case"]["name"], cell["target"])
        where = "%s -> %s" % (cell["case"]["name"], cell["target"])
        if args.show and not cell["holds"]:
            print("  %s [%s] %s\n      sql: %s" % (where, record.get(key, "not recorded"), cell["detail"],
                                                 cell["sql"]))
        if not cell["holds"] and key not in record:
            problems.append("new failure %s (%s): %s\n      source: %s\n      written: %s"
                            % (where, cell["case"]["where"], cell["detail"], cell["case"]["sql"], cell["sql"]))
        elif cell["holds"] and key in record:
            problems.append("%s now holds (recorded: %s): update the record with "
                            "/usr/bin/python3 tests/engines/run.py --regenerate" % (where, record[key]))
    for key, reason in sorted(record.items()):
        if not reason.startswith(REASONS):
            problems.append("recorded cell %s -> %s has no reason of the known kinds: %s" % (key + (reason,)))
        if key[0] not in names and args.case is None:
            problems.append("recorded cell %s -> %s names no case" % key)

    print("engines: %d of %d cells hold (%d cases, %d controls; engines ready in %.1f s, cells in %.1f s)"
          % (held, len(cells), len(cases), len(controls), ready - start, time.monotonic() - ready))
    by_reason = {}
    for cell in cells:
        if not cell["holds"]:
            reason = record.get((cell["case"]["name"], cell["target"]), "not recorded")
            kind = next((r.rstrip(": ") for r in REASONS if reason.startswith(r)), reason.split(":")[0])
            by_reason[kind] = by_reason.get(kind, 0) + 1
    for kind, count in sorted(by_reason.items()):
        print("  %4d %s" % (count, kind))
    for p in problems:
        print("engines: " + p)
    if problems:
        print("engines: %d problem(s)" % len(problems))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
