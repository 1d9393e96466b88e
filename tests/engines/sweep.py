#!/usr/bin/env python3
"""Generates the sweep: cases over every built-in function of each engine.

For each engine of the harness, each function of its catalogue
(library/generator/builtin_functions/<engine>.txt) is called with typical arguments over the
fixture's columns and literals: NULLs, negative numbers, empty and non-ASCII
strings, dates at month ends and leap days, integer and decimal operands. A
call is kept as a case when its own engine runs it, gives the same rows twice
and, for an aggregate, the same rows over the rows in another order; the
first argument lists (of the list below) that run give a function its cases.
Calls of the current time, random values, sequences and the server's state
are left out: their rows differ from run to run.

The whole sweep is written to sweep/<engine>.txt and run with
    /usr/bin/python3 tests/engines/run.py --whole-sweep [--regenerate]
(its record is sweep/known_failures.txt); a fixed sample of it, the same
names on every run, is written to cases/sweep_<engine>.txt, which the engine
leg of CI runs with the other cases (record: known_failures.txt).

    /usr/bin/python3 tests/engines/sweep.py [--engine NAME ...]

Then run the harness with --regenerate (and --whole-sweep) and give the new
failing cells their reasons with
    /usr/bin/python3 tests/engines/sweep.py --classify
"""

import argparse
import os
import re
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
CATALOGUE_DIR = os.path.join(os.path.dirname(os.path.dirname(HERE)), "library", "generator", "builtin_functions")

import engines  # noqa: E402
import run  # noqa: E402

SHORT = {"postgresql": "pg", "mysql": "my", "sqlite": "lite", "duckdb": "duck", "clickhouse": "ch"}
# The share of the names (in percent) that the CI sample takes, per engine:
# about sixty cases each.
SAMPLE_PERCENT = {"postgresql": 22, "mysql": 25, "sqlite": 75, "duckdb": 18, "clickhouse": 7}
VARIANTS = 2  # cases per function in the whole sweep

# Argument lists, tried in this order; people has 8 rows with NULLs in every
# column, mixed case and non-ASCII names (Zoë, Ángel), a leap day
# (2000-02-29) and a year end (1978-12-31), negative and zero scores.
ARGUMENTS = [
    [],
    ["name"], ["score"], ["ratio"], ["id"], ["born"], ["joined"], ["-7"], ["''"], ["city"],
    ["name", "2"], ["name", "'a'"], ["score", "id"], ["ratio", "2"], ["id", "3"], ["score", "1"],
    ["born", "1"], ["born", "joined"], ["'month'", "born"], ["born", "'YYYY-MM'"], ["born", "'%Y-%m'"],
    ["'%Y-%m'", "born"], ["name", "city"], ["-7", "2"], ["name", "'[a-z]+'"],
    ["name", "2", "3"], ["name", "'a'", "'x'"], ["name", "1", "'-'"], ["id", "1", "10"],
    ["name", "'[a-z]'", "'x'"],
]

# ---------------------------------------------------------------- argument kinds
# MariaDB and SQLite run a call whatever its arguments' types (a name is the
# number 0 to BIN, a number the text '2' to IFNULL), so the first argument
# list that runs can be one no user writes. For those functions the kinds
# of the leading arguments a typical call gives, one of: integer, number
# (an integer or decimal), text, date (a date or timestamp), timestamp,
# format (a '%' pattern), json (a JSON document), path (a JSON path);
# only the argument lists (of ARGUMENTS and JSON_ARGUMENTS) whose leading
# arguments have those kinds are tried.
ARGUMENT_KINDS = {
    "mysql": {
        "bin": ("integer",), "bit_xor": ("integer",), "char": ("integer",), "date": ("timestamp",),
        "hour": ("timestamp",), "minute": ("timestamp",), "power": ("number", "number"),
        "stddev_samp": ("number",), "interval": ("number", "number"),
        "ifnull": ("text", "text"), "nvl": ("text", "text"), "nullif": ("text", "text"),
        "json_merge_patch": ("json", "json"), "json_value": ("json", "path"),
        "time": ("timestamp",), "timestamp": ("date",), "repeat": ("text", "integer"),
    },
    "sqlite": {
        "abs": ("number",), "coalesce": ("text", "text"), "ifnull": ("text", "text"),
        "nullif": ("text", "text"), "iif": ("number",), "instr": ("text", "text"),
        "replace": ("text", "text", "text"), "strftime": ("format", "date"), "json": ("json",),
    },
}
# Argument lists with JSON documents and paths, tried only for the
# functions whose kinds ask for them.
JSON_ARGUMENTS = [
    ["'{\"a\": 1, \"b\": [2, 3]}'"], ["'{\"a\": 1, \"b\": [2, 3]}'", "'$.a'"],
    ["'{\"a\": 1, \"b\": [2, 3]}'", "'{\"b\": null, \"c\": 4}'"],
]
_KINDS_OF_COLUMN = {"name": {"text"}, "city": {"text"}, "score": {"number"}, "ratio": {"number"},
                    "id": {"integer", "number"}, "born": {"date"}, "joined": {"date", "timestamp"}}


def argument_kinds(arg):
    if arg in _KINDS_OF_COLUMN:
        return _KINDS_OF_COLUMN[arg]
    if re.match(r"^-?[0-9]+$", arg):
        return {"integer", "number"}
    if re.match(r"^-?[0-9.]+$", arg):
        return {"number"}
    if arg.startswith("'{"):
        return {"json"}
    if arg.startswith("'$"):
        return {"path"}
    if arg.startswith("'%"):
        return {"format"}
    return {"text"}


def argument_lists(engine_name, name):
    kinds = ARGUMENT_KINDS.get(engine_name, {}).get(name)
    if kinds is None:
        return ARGUMENTS
    return [args for args in ARGUMENTS + JSON_ARGUMENTS
            if len(args) >= len(kinds) and all(k in argument_kinds(a) for a, k in zip(args, kinds))]


VOLATILE = re.compile(
    r"^(now|sysdate|curdate|curtime|current_|localtime|localtimestamp|utc_|statement_timestamp|"
    r"transaction_timestamp|clock_timestamp|timeofday|today|get_current|unix_timestamp$|unixepoch$|"
    r"random|rand$|rand_|setseed|uuid|gen_random|nextval|currval|lastval|setval|sleep|benchmark|"
    r"version|connection_id|database|schema|user|session_user|system_user|current_user|last_insert_id|"
    r"row_count|found_rows|txid|pg_|inet_client|inet_server|getvariable|changes|total_changes|"
    r"sys_guid|encrypt|des_|old_password|password|random_bytes|kdf|compress|uncompress|"
    r"string_agg|group_concat|array_agg|list$|json_agg|jsonb_agg|json_arrayagg|json_objectagg|"
    r"json_group_array|json_group_object|first|last|any_value|arbitrary|histogram|mode$|list_|"
    r"array_to_string_agg|xmlagg|string_agg_|listagg|bit_string_agg|bitstring_agg)")
NAME = re.compile(r"^[a-z_][a-z0-9_]*$")


def catalogue(engine):
    with open(os.path.join(CATALOGUE_DIR, engine + ".txt"), encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")
                and not line.startswith("operator ")]


def rows_of(engine, sql):
    return engines.normalize_rows(engine.run(sql), True)


def try_call(engine, name, args):
    """The case SQL and whether it is ordered, for one call that `engine`
    runs with stable rows, or None."""
    call = "%s(%s)" % (name, ", ".join(args))
    scalar = "SELECT id, %s AS v FROM people ORDER BY id" % call
    try:
        first = rows_of(engine, scalar)
        if len(first) == 8 and rows_of(engine, scalar) == first:
            return scalar, True, any(r[1] is not None for r in first)
        if len(first) != 1:
            return None
    except engines.EngineError:
        pass
    aggregate = "SELECT %s AS v FROM people" % call
    try:
        first = rows_of(engine, aggregate)
        again = rows_of(engine, "SELECT %s AS v FROM (SELECT * FROM people ORDER BY id DESC) AS people" % call)
    except engines.EngineError:
        return None
    if len(first) != 1 or again != first or rows_of(engine, aggregate) != first:
        return None
    return aggregate, False, first[0][0] is not None


# PostgreSQL functions that only implement an operator (int4pl behind +):
# a user writes the operator.
PG_OPERATOR_FUNCTIONS = """
    SELECT DISTINCT p.proname FROM pg_proc p JOIN pg_operator o ON o.oprcode = p.oid
     WHERE NOT EXISTS (SELECT 1 FROM pg_proc q WHERE q.proname = p.proname
                        AND q.oid NOT IN (SELECT oprcode FROM pg_operator)
                        AND coalesce(obj_description(q.oid, 'pg_proc'), '') NOT LIKE 'implementation of%')"""


# ---------------------------------------------------- argument hints
# A weakly typed engine (SQLite, MySQL) runs abs(name) or coalesce(name, 2)
# as well as abs(score): the first argument list that runs is then not a
# call anyone writes. sweep_argument_kinds.txt names, per engine and
# function, the kind of each argument (text, number, date; "same" for the
# kind of the first one) or the arguments themselves; the hinted functions
# take only the argument lists of those kinds.
ARGUMENT_KINDS_FILE = os.path.join(HERE, "sweep_argument_kinds.txt")
KINDS = ("text", "number", "date", "same")
DATE_ARGUMENTS = {"born", "joined"}


def argument_kind(arg):
    if arg in DATE_ARGUMENTS:
        return "date"
    if arg.startswith("'"):
        return "text"
    if arg in ("name", "city"):
        return "text"
    return "number"


def read_argument_hints(path=ARGUMENT_KINDS_FILE):
    """{(engine, function): ("kinds", [kind, ...]) or ("arguments", [[arg, ...], ...])}"""
    hints = {}
    if not os.path.exists(path):
        return hints
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            engine_name, name, rest = (line.split(None, 2) + [""])[:3]
            if rest.startswith("="):
                # the arguments themselves, separated by " ; "; a function
                # may have several such lines
                lists = hints.get((engine_name, name), ("arguments", []))[1]
                hints[(engine_name, name)] = ("arguments", lists + [[a.strip() for a in rest[1:].split(" ; ")]])
                continue
            kinds = rest.split()
            if not kinds or any(k not in KINDS for k in kinds):
                raise SystemExit("%s:%d: unknown argument kind in %r" % (path, number, rest))
            hints[(engine_name, name)] = ("kinds", kinds)
    return hints


def kinds_match(args, kinds):
    if len(args) != len(kinds):
        return False
    for arg, kind in zip(args, kinds):
        want = argument_kind(args[0]) if kind == "same" else kind
        if argument_kind(arg) != want:
            return False
    return True


def arguments_for(engine_name, name, hints):
    hint = hints.get((engine_name, name))
    if hint is None:
        return argument_lists(engine_name, name)
    kind, value = hint
    if kind == "arguments":
        return value
    return [args for args in ARGUMENTS if kinds_match(args, value)]


# ClickHouse's catalogue lists its function names in lower case, and its
# aggregates with combinators appended (sumIf): the sweep calls the names of
# system.functions in its own spelling, and leaves out those it marks as not
# deterministic (now64, rand, blockNumber, ...).
CLICKHOUSE_FUNCTIONS = "SELECT name, deterministic FROM system.functions WHERE origin = 'System'"


def sweep_cases(engine_name, engine):
    cases = []
    hints = read_argument_hints()
    skip = set()
    spelling = {}
    if engine_name == "postgresql":
        skip = {r[0] for r in engine.run(PG_OPERATOR_FUNCTIONS)}
    if engine_name == "clickhouse":
        rows = engine.run(CLICKHOUSE_FUNCTIONS)
        spelling = {name.lower(): name for name, _ in sorted(rows, key=lambda r: r[0] == r[0].lower())}
        skip = {name.lower() for name, deterministic in rows if deterministic == 0}
    for name in catalogue(engine_name):
        if not NAME.match(name) or VOLATILE.match(name) or name in skip or (spelling and name not in spelling):
            continue
        # Calls whose rows hold a value come first; one that gives only
        # NULLs is kept when there is no other.
        found = []
        only_nulls = []
        for args in arguments_for(engine_name, name, hints):
            got = try_call(engine, spelling.get(name, name), args)
            if got is None:
                continue
            (found if got[2] else only_nulls).append(got[:2])
            if len(found) == VARIANTS:
                break
        found = found or only_nulls[:1]
        for number, (sql, ordered) in enumerate(found, 1):
            case = "sweep_%s_%s%s" % (SHORT[engine_name], name, "" if number == 1 else "_%d" % number)
            cases.append((name, number, "%s %s %s %s" % (case, engine_name, "ordered" if ordered else "unordered",
                                                          sql)))
    return cases


def in_sample(engine, name):
    return zlib.crc32(name.encode()) % 100 < SAMPLE_PERCENT[engine]


HEADER = """\
# Generated by tests/engines/sweep.py from library/generator/builtin_functions/%s.txt (%s); do not edit.
# %s
"""


def write_cases(path, engine, lines, what):
    with open(os.path.join(CATALOGUE_DIR, engine + ".txt"), encoding="utf-8") as f:
        version = f.readline().strip("# \n").replace("Built-in functions and operators of ", "")
    engines.replace_text(path, HEADER % (engine, version, what) + "".join(line + "\n" for line in lines))


def generate(wanted):
    with engines.Engines() as running:
        for engine_name in wanted:
            engine = running[engine_name]
            run.load_fixture(engine)
            cases = sweep_cases(engine_name, engine)
            whole = [line for _, _, line in cases]
            sample = [line for name, number, line in cases if number == 1 and in_sample(engine_name, name)]
            write_cases(os.path.join(HERE, "sweep", engine_name + ".txt"), engine_name, whole,
                        "The whole sweep: run with /usr/bin/python3 tests/engines/run.py --whole-sweep")
            write_cases(os.path.join(HERE, "cases", "sweep_" + engine_name + ".txt"), engine_name, sample,
                        "A fixed sample of sweep/%s.txt, run by the engine leg with the other cases" % engine_name)
            print("%s: %d cases over %d functions; %d in the sample"
                  % (engine_name, len(whole), len({n for n, _, _ in cases}), len(sample)))


# The reason a failing sweep cell is recorded with, from what the harness
# found: the transpile refused the call (reported), the target refused the
# text written for it, or the rows differ.
def reason_of(detail):
    if detail.startswith("transpile: "):
        return "not built: dialect transform (reported: %s)" % detail[len("transpile: "):][:110]
    if detail.startswith("engine: "):
        return "not built: dialect transform (silent: the target refuses the text: %s)" % detail[8:][:100]
    return "not built: normalization (silent: other rows)"


def classify(record_path):
    if not os.path.exists(record_path):
        return
    lines = []
    changed = 0
    with open(record_path, encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split(None, 2)
            if len(parts) == 3 and parts[0].startswith("sweep_") and parts[2].startswith("unclassified: "):
                line = "%s %s %s\n" % (parts[0], parts[1], reason_of(parts[2][len("unclassified: "):]))
                changed += 1
            lines.append(line)
    engines.replace_text(record_path, "".join(lines))
    print("%s: %d sweep cells given a reason" % (os.path.relpath(record_path), changed))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--engine", action="append", choices=run.TARGETS, help="only this engine (repeatable)")
    ap.add_argument("--classify", action="store_true",
                    help="give the unclassified sweep cells of both records their reasons, and stop")
    args = ap.parse_args()
    if args.classify:
        classify(run.RECORD)
        classify(run.SWEEP_RECORD)
        return 0
    generate(args.engine or list(run.TARGETS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
