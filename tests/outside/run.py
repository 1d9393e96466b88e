#!/usr/bin/env python3
"""Outside checks of the SQL written for targets without an engine here.

Every statement of the shared corpora (their copies in tests/data), of the
case files (tests/data/cases), of the engine harness's cases
(tests/engines/cases) and of the construct files (constructs/<dialect>.txt,
one statement a line in that dialect) is transpiled at the warn level from
its dialect to each target below, and each text written is checked from
outside the project:

- grammar: the text written for spark, databricks, hive, trino, presto and
  athena must be read by that target's ANTLR grammar (npm dt-sql-parser,
  bundled at install time; grammar_runner.mjs, a long-lived node process per
  grammar fed JSON lines); a case file's bare expression (CAST(x AS INT)) is
  checked as the one item of a SELECT;
- functions: every name the text calls, written for a target that npm
  sql-formatter lists built-ins of (catalogue_dump.mjs), must be in that
  target's list of functions, keywords or types, or in
  catalogue_additions.txt (real built-ins the lists lack, each with its
  documentation), or be a user's function: a call the source read as
  unknown, whose name the source's own list does not hold. The same lists
  are the library's data (library/generator/builtin_functions/, written by
  refresh_lists.py; the run fails where they differ), from which the
  generator reports a typed call, or a source's built-in copied by its
  name, written for a target whose list lacks it. A name before "(" that
  no node of the text read back writes as a call (a clause's word: USING
  btree (...), PARTITION BY LIST (...)) is no call.

A grammar finding of a construct the target reads beyond the grammar that
checks it (grammar_gaps.txt: the target, a pattern of the text written, the
target's documentation) takes that documentation as its reason, in place of
the grammar's message, when the construct stands where the grammar stopped:
the pattern matches a span of the text that holds the position the grammar
reports (a gap elsewhere in the text excuses nothing). Each statement is
counted once a target: rejected with no warning (a fault of ours unless a
gap), or rejected although the transpile warned (it reported what the
target cannot express, yet wrote text the target's grammar refuses: a form
the target reads beats the note). The calls are checked in transpiles that
did not warn. What fails today is known_failures.txt, shrink-only, for both
kinds of rejection: a new finding fails the run; a recorded one no longer
found fails it too and asks for --regenerate, which rewrites the record
keeping the reasons of the lines that stay. The controls (controls.txt) prove the checkers reject what they
must and read what they must.

    /usr/bin/python3 tests/outside/run.py [--build build] [--regenerate]
        [--show] [--only SUBSTRING]
"""

import argparse
import glob
import json
import os
import queue
import re
import subprocess
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "python"))
from case_statements import case_file_statements  # noqa: E402
import time
import warnings

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
DATA = os.path.join(ROOT, "tests", "data")
RECORD = os.path.join(HERE, "known_failures.txt")
ADDITIONS = os.path.join(HERE, "catalogue_additions.txt")
CONTROLS = os.path.join(HERE, "controls.txt")
GAPS = os.path.join(HERE, "grammar_gaps.txt")

# Target -> the grammar that reads it.
GRAMMARS = {"spark": "spark", "databricks": "spark", "hive": "hive",
            "trino": "trino", "presto": "trino", "athena": "trino"}
# Target -> the sql-formatter list of its built-ins.
CATALOGUES = {"bigquery": "bigquery", "snowflake": "snowflake", "spark": "spark", "databricks": "spark",
              "trino": "trino", "presto": "presto", "athena": "trino", "tsql": "transactsql",
              "fabric": "transactsql", "oracle": "plsql", "redshift": "redshift", "clickhouse": "clickhouse",
              "hive": "hive", "singlestore": "singlestoredb", "tidb": "tidb"}
# A list made of its parent's with the lines of catalogue_additions.txt of
# its own (built-ins of the family's dialect that the parent lacks).
DERIVED_LISTS = {"presto": "trino"}
# Source dialect -> the lists that tell its built-ins from a user's function:
# sql-formatter's and the engines' own catalogues.
SOURCE_LISTS = dict(CATALOGUES, mysql="mysql", postgres="postgresql", sqlite="sqlite", duckdb="duckdb")
ENGINE_LISTS = {"mysql": "mysql.txt", "postgres": "postgresql.txt", "sqlite": "sqlite.txt", "duckdb": "duckdb.txt"}
# Targets with an engine in the harness whose catalogue, taken from the
# engine (tests/engines/refresh_catalogues.py), is their list of functions
# in place of sql-formatter's (whose keywords and type names stay words).
ENGINE_TARGET_LISTS = {"clickhouse": "clickhouse.txt"}
TARGETS = sorted(set(GRAMMARS) | set(CATALOGUES))
# The node processes per grammar: the checks run in parallel.
WORKERS = 3
# The plain-data keys of calls the reader does not know.
UNKNOWN_CALLS = ("function", "aggregate_function")

RECORD_HEADER = """\
# Findings of the outside checks (tests/outside/run.py) today. Lines, tab-separated:
#   grammar  <target> <source dialect> <statement> <reason>
#     the text written for <target> is rejected by its grammar, no warning given
#   warned   <target> <source dialect> <statement> <reason>
#     the same, where the transpile warned
#   function <target> <NAME> <reason> <an example: source dialect, statement>
#     a written call of NAME that <target>'s catalogue lacks, no warning given
# A new finding fails the run; when one goes, rewrite this file with
#   /usr/bin/python3 tests/outside/run.py --regenerate
# (the reasons of the lines that stay are kept; a new line's reason is what
# the checker said, to be replaced by the fault's class where known).
"""


def escape(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def short(error):
    """A grammar's error without the list of what it expected."""
    error = error.split(" expecting ", 1)[0]
    return error if len(error) <= 100 else error[:97] + "..."


def unescape(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            out.append({"t": "\t", "n": "\n", "\\": "\\"}.get(text[i + 1], text[i + 1]))
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


# ------------------------------------------------------------------ statements

def corpus_statements():
    out = []
    for name, dialect in (("spider_select.txt", "sqlite"), ("gretel_select.txt", "mysql"),
                          ("gretel_insert.txt", "mysql"), ("gretel_update.txt", "mysql"),
                          ("gretel_delete.txt", "mysql")):
        with open(os.path.join(DATA, name), encoding="utf-8") as f:
            out += [(dialect, line.rstrip("\n")) for line in f if line.strip()]
    return out


def harness_statements():
    sys.path.insert(0, os.path.join(ROOT, "tests", "engines"))
    import run as harness  # noqa: E402  (the engine harness's case reader)
    sys.path.pop(0)
    return [(case["source"], case["sql"]) for case in harness.read_cases()]


def construct_statements():
    out = []
    for path in sorted(glob.glob(os.path.join(HERE, "constructs", "*.txt"))):
        dialect = os.path.splitext(os.path.basename(path))[0]
        with open(path, encoding="utf-8") as f:
            out += [(dialect, line.rstrip("\n")) for line in f if line.strip() and not line.startswith("#")]
    return out


def all_statements(tw):
    seen, out = set(), []
    for read, sql in (corpus_statements() + case_file_statements() + harness_statements()
                      + construct_statements()):
        read = "postgres" if read == "postgresql" else read
        if (read, sql) in seen or read not in tw.dialects():
            continue
        seen.add((read, sql))
        out.append((read, sql))
    return out


# ------------------------------------------------------------------ catalogues

def read_catalogues():
    names = sorted(set(SOURCE_LISTS.values()) - set(DERIVED_LISTS))
    dump = subprocess.run(["node", os.path.join(HERE, "catalogue_dump.mjs")] + names,
                          check=True, capture_output=True, text=True)
    data = json.loads(dump.stdout)
    lists = {}
    for name, parts in data["dialects"].items():
        lists[name] = {"functions": {n.upper() for n in parts["functions"]},
                       "words": {n.upper() for n in parts["keywords"] + parts["dataTypes"]}}
    for name, parent in DERIVED_LISTS.items():
        lists[name] = {part: set(names) for part, names in lists[parent].items()}
    with open(ADDITIONS, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.split(None, 2)
            if len(fields) != 3 or fields[0] not in lists:
                raise SystemExit("%s:%d: expected '<list> <NAME> <documentation>'" % (ADDITIONS, number))
            lists[fields[0]]["functions"].add(fields[1].upper())
            for name, parent in DERIVED_LISTS.items():
                if fields[0] == parent:
                    lists[name]["functions"].add(fields[1].upper())
    for dialect, file in ENGINE_LISTS.items():
        path = os.path.join(ROOT, "library", "generator", "builtin_functions", file)
        with open(path, encoding="utf-8") as f:
            extra = {line.strip().upper() for line in f
                     if line.strip() and not line.startswith(("#", "operator "))}
        lists[SOURCE_LISTS[dialect]]["functions"] |= extra
    for dialect, file in ENGINE_TARGET_LISTS.items():
        path = os.path.join(ROOT, "library", "generator", "builtin_functions", file)
        with open(path, encoding="utf-8") as f:
            lists[CATALOGUES[dialect]]["functions"] = {line.strip().upper() for line in f
                                                       if line.strip() and not line.startswith(("#", "operator "))}
    return data["version"], lists


def written_calls(tw, text, target):
    """The names `text` calls as written for `target`, and the trees of the
    text read back: an unquoted name right before "(", not after "." (a
    qualified name is a user's routine) and not the name of a table, column
    or alias of those trees (INSERT INTO t (a) calls nothing). Keywords
    before "(" (VALUES, IN, CAST) are the grammar's, which the grammar check
    reads."""
    try:
        tokens = tw.tokenize(text, target)
        trees = tw.parse(text, read=target)
    except tw.TarnwickError:
        return [], []
    names, _ = plain_names(trees)
    calls = []
    for i in range(len(tokens) - 1):
        if tokens[i]["token_type"] != "VAR" or tokens[i + 1]["token_type"] != "L_PAREN":
            continue
        if i > 0 and tokens[i - 1]["token_type"] == "DOT":
            continue
        name = tokens[i]["text"].upper()
        if name not in names:
            calls.append(name)
    return calls, trees


def called_in(trees, name, target):
    """Whether a node of `trees` is written for `target` as a call of
    `name`: a word of a clause before "(" (USING btree (...), PARTITION BY
    LIST (...), ON CONFLICT (...), an index column's prefix name(10)) is
    none, though the tokens alone cannot tell it from one."""
    for tree in trees:
        if tree is None:
            continue
        for node in tree.walk():
            node = node[0] if isinstance(node, tuple) else node
            head = node.sql(dialect=target).lstrip()
            if head[:len(name)].upper() == name and head[len(name):].lstrip().startswith("("):
                return True
    return False


def plain_names(trees):
    """The names of the trees' plain data: those of tables, columns, aliases
    and types, and those of the calls the reader did not know."""
    identifiers, unknown = set(), set()
    stack = [tree.to_dict() for tree in trees if tree is not None]
    while stack:
        value = stack.pop()
        if isinstance(value, list):
            stack.extend(value)
        elif isinstance(value, dict):
            for key, member in value.items():
                if key in UNKNOWN_CALLS and isinstance(member, dict) and isinstance(member.get("name"), str):
                    unknown.add(member["name"].upper())
                if isinstance(member, (dict, list)):
                    stack.append(member)
            if isinstance(value.get("name"), str) and "quoted" in value and "args" not in value:
                identifiers.add(value["name"].upper())
            if isinstance(value.get("data_type"), str):  # DECIMAL(10, 2) is a type, no call
                identifiers.add(value["data_type"].upper())
    return identifiers, unknown


# ------------------------------------------------------------------ grammars

class GrammarPool:
    """WORKERS node processes per grammar; check() takes (grammar, text)
    pairs and gives each pair's errors."""

    def __init__(self):
        self.runner = os.path.join(HERE, "grammar_runner.mjs")

    def _work(self, grammar, jobs, answers):
        proc = subprocess.Popen(["node", self.runner, grammar], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                text=True, encoding="utf-8", bufsize=1)
        try:
            while True:
                try:
                    key = jobs.get_nowait()
                except queue.Empty:
                    break
                proc.stdin.write(json.dumps({"sql": key[1]}) + "\n")
                proc.stdin.flush()
                line = proc.stdout.readline()
                if not line:
                    raise RuntimeError("the %s grammar checker stopped" % grammar)
                answers[key] = json.loads(line)["errors"]
        finally:
            proc.stdin.close()
            proc.wait()

    def check(self, pairs):
        answers, threads, failures = {}, [], []
        by_grammar = {}
        for key in pairs:
            by_grammar.setdefault(key[0], []).append(key)
        for grammar, keys in by_grammar.items():
            jobs = queue.Queue()
            for key in keys:
                jobs.put(key)
            for _ in range(WORKERS):
                def work(g=grammar, j=jobs):
                    try:
                        self._work(g, j, answers)
                    except Exception as e:  # noqa: BLE001  (reported below, the run fails)
                        failures.append(str(e))
                thread = threading.Thread(target=work)
                thread.start()
                threads.append(thread)
        for thread in threads:
            thread.join()
        if failures:
            raise SystemExit("grammar check failed: " + "; ".join(failures))
        return answers


# ------------------------------------------------------------------ the run

def transpile_warned(tw, sql, read, write):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        texts = tw.transpile(sql, read=read, write=write, unsupported_level="warn")
    return texts, [str(w.message) for w in caught if w.category is tw.UnsupportedWarning]


# The module and the catalogues, for the forked workers of find().
SHARED = {}


def find_part(part):
    return find_serial(SHARED["tw"], part, SHARED["lists"])


def find(tw, statements, lists):
    """find_serial over parts of the statements, in parallel processes."""
    import multiprocessing
    SHARED.update(tw=tw, lists=lists)
    count = min(8, os.cpu_count() or 1)
    parts = [statements[i::count * 4] for i in range(count * 4)]
    grammar_cells, functions = {}, {}
    with multiprocessing.get_context("fork").Pool(count) as pool:
        for cells, calls in pool.imap(find_part, parts):
            for key, found in cells.items():
                grammar_cells.setdefault(key, []).extend(found)
            for key, (reason, number, example) in calls.items():
                entry = functions.setdefault(key, [reason, 0, example])
                entry[1] += number
    for found in grammar_cells.values():
        found.sort()
    return grammar_cells, functions


def bare_expression(tw, sql, read, trees):
    """Whether `sql` is one expression, not a statement: what SELECT reads
    as its one item."""
    if len(trees) != 1 or trees[0] is None:
        return False
    try:
        wrapped = tw.parse("SELECT " + sql, read=read)
    except tw.TarnwickError:
        return False
    if len(wrapped) != 1 or type(wrapped[0]).__name__ != "Select" or len(wrapped[0].expressions) != 1:
        return False
    return wrapped[0].expressions[0].sql(dialect=read) == trees[0].sql(dialect=read)


def find_serial(tw, statements, lists):
    """The texts for the grammars, {(grammar, text): [(target, read, sql,
    warned)]},
    and the calls no catalogue holds, {(target, NAME): [reason, calls,
    example]}."""
    grammar_cells = {}   # (grammar, text) -> [(target, read, sql, warned)]
    functions = {}       # (target, NAME) -> [reason, count, example]
    for read, sql in statements:
        try:
            trees = tw.parse(sql, read=read)
        except tw.TarnwickError:
            continue
        _, unknown = plain_names(trees)
        # A case file's bare expression is checked as the item of a SELECT:
        # the grammars read statements.
        prefix = "SELECT " if bare_expression(tw, sql, read, trees) else ""
        source_list = lists.get(SOURCE_LISTS.get(read, ""), {"functions": set()})["functions"]
        for target in TARGETS:
            try:
                texts, notes = transpile_warned(tw, sql, read, target)
            except tw.TarnwickError:
                continue
            warned = bool(notes)
            for text in texts:
                if target in GRAMMARS:
                    grammar_cells.setdefault((GRAMMARS[target], prefix + text), []).append(
                        (target, read, sql, warned))
                if warned or target not in CATALOGUES:
                    continue
                known = lists[CATALOGUES[target]]
                calls, written_trees = written_calls(tw, text, target)
                for name in calls:
                    if name in known["functions"] or name in known["words"]:
                        continue
                    if name in unknown and name not in source_list:
                        continue  # a user's function, copied as called
                    if not called_in(written_trees, name, target):
                        continue  # a word of a clause, no call
                    reason = "copied built-in of the source" if name in unknown else "written by the transpile"
                    entry = functions.setdefault((target, name), [reason, 0, "%s | %s" % (read, sql)])
                    entry[1] += 1
    return grammar_cells, functions


def read_gaps():
    """[(target, compiled pattern, reason)] of grammar_gaps.txt."""
    gaps = []
    with open(GAPS, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 3 or fields[0] not in GRAMMARS:
                raise SystemExit("%s:%d: expected '<target>\\t<pattern>\\t<documentation>'" % (GAPS, number))
            gaps.append((fields[0], re.compile(fields[1]), fields[2]))
    return gaps


def error_offset(text, error):
    """The offset in `text` of a grammar error "line:column message" (lines
    and columns from 1), or None where the checker gave no position."""
    head = error.split(" ", 1)[0]
    line, _, column = head.partition(":")
    if not (line.isdigit() and column.isdigit()):
        return None
    starts = [0] + [m.end() for m in re.finditer(r"\r\n|\r|\n", text)]
    row = int(line) - 1
    if row >= len(starts):
        return len(text)
    return min(starts[row] + max(int(column) - 1, 0), len(text))


def gap_reason(gaps, target, text, error):
    """The reason of the first gap of `target` whose construct stands where
    the grammar stopped (a match of its pattern spans the position of
    `error`, or the grammar stopped at the token right after it), or None."""
    offset = error_offset(text, error)
    if offset is None:
        return None
    for gap_target, pattern, reason in gaps:
        if gap_target != target:
            continue
        for match in pattern.finditer(text):
            end = match.end() + len(text[match.end():]) - len(text[match.end():].lstrip())
            if match.start() <= offset <= end:
                return reason
            if match.start() > offset:
                break
    return None


def read_record():
    record = {}
    if not os.path.exists(RECORD):
        return record
    with open(RECORD, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if fields[0] in ("grammar", "warned") and len(fields) == 5:
                record[(fields[0], fields[1], fields[2], unescape(fields[3]))] = fields[4]
            elif fields[0] == "function" and len(fields) == 5:
                record[("function", fields[1], fields[2])] = fields[3] + "\t" + fields[4]
            else:
                raise SystemExit("%s: cannot read line: %s" % (RECORD, line))
    return record


def write_record(findings, old, classified):
    """Writes the findings, keeping the reasons of the lines that stay; a
    grammar finding of a construct the target reads beyond its grammar
    (grammar_gaps.txt) takes that reason."""
    lines = []
    for key in sorted(findings):
        if key[0] in ("grammar", "warned"):
            reason = findings[key] if key in classified else old.get(key) or findings[key]
            lines.append("%s\t%s\t%s\t%s\t%s" % (key[0], key[1], key[2], escape(key[3]), reason))
        else:
            reason = old[key] if key in old else findings[key]
            lines.append("function\t%s\t%s\t%s" % (key[1], key[2], reason))
    with open(RECORD, "w", encoding="utf-8") as f:
        f.write(RECORD_HEADER + "".join(line + "\n" for line in lines))


def run_controls(pool):
    """Each control line is 'accept|reject <grammar> <SQL>'."""
    wanted = {}
    with open(CONTROLS, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if not line.strip() or line.startswith("#"):
                continue
            verdict, grammar, sql = line.rstrip("\n").split(None, 2)
            if verdict not in ("accept", "reject") or grammar not in set(GRAMMARS.values()):
                raise SystemExit("%s:%d: expected 'accept|reject <grammar> <SQL>'" % (CONTROLS, number))
            wanted[(grammar, sql)] = verdict
    answers = pool.check(list(wanted))
    wrong = ["%s %s %s (errors: %s)" % (verdict, key[0], key[1], answers[key])
             for key, verdict in wanted.items() if (verdict == "reject") != bool(answers[key])]
    return len(wanted), wrong


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--regenerate", action="store_true", help="rewrite known_failures.txt")
    parser.add_argument("--show", action="store_true", help="print every finding")
    parser.add_argument("--only", help="check only the statements holding this text")
    args = parser.parse_args()
    sys.path.insert(0, os.path.join(os.path.abspath(args.build), "python"))
    import _tarnwick_sql as tw  # noqa: E402

    start = time.time()
    pool = GrammarPool()
    controls, wrong = run_controls(pool)
    if wrong:
        print("outside checks: controls that do not hold:\n  " + "\n  ".join(wrong))
        return 1
    version, lists = read_catalogues()
    import refresh_lists  # noqa: E402  (beside this script)
    stale = refresh_lists.stale()
    if stale:
        print("outside checks: the library's lists are not sql-formatter's %s: %s; "
              "run tests/outside/refresh_lists.py" % (version, ", ".join(stale)))
        return 1
    statements = all_statements(tw)
    if args.only:
        statements = [s for s in statements if args.only in s[1]]
    grammar_cells, functions = find(tw, statements, lists)
    answers = pool.check(list(grammar_cells))

    findings, gaps, classified = {}, read_gaps(), set()
    checked = {}  # target -> the statements whose text its grammar checked
    for key, cells in grammar_cells.items():
        for target, read, sql, warned in cells:
            checked.setdefault(target, set()).add((read, sql))
            if not answers[key]:
                continue
            finding = ("warned" if warned else "grammar", target, read, sql)
            reason = gap_reason(gaps, target, key[1], answers[key][0])
            if reason:
                classified.add(finding)
            findings[finding] = reason or "rejected: " + short(answers[key][0])
    for (target, name), (reason, count, example) in functions.items():
        findings[("function", target, name)] = "%s (%d calls)\t%s" % (reason, count, escape(example))

    per_target = {}
    for key in findings:
        cell = per_target.setdefault(key[1], [0, 0, 0, 0])
        if key[0] == "function":
            cell[2] += functions[(key[1], key[2])][1]
        elif key in classified:
            cell[3] += 1
        else:
            cell[0 if key[0] == "grammar" else 1] += 1
    print("outside checks: %d statements from %d sources to %d targets; %d texts checked by the grammars; "
          "%d controls; sql-formatter %s; %.1f s"
          % (len(statements), len({s[0] for s in statements}), len(TARGETS), len(grammar_cells), controls,
             version, time.time() - start))
    for target in TARGETS:
        grammar, warned, calls, gap = per_target.get(target, (0, 0, 0, 0))
        if target in GRAMMARS:
            print("  %-11s statements checked by the grammar: %5d   rejected, no warning: %4d   rejected, "
                  "warned: %4d   read beyond the grammar: %4d   calls of a built-in the target lacks, "
                  "no warning: %4d" % (target, len(checked.get(target, ())), grammar, warned, gap, calls))
        else:
            print("  %-11s calls of a built-in the target lacks, no warning: %4d" % (target, calls))

    print("  of the grammar findings, %d are of constructs the target reads beyond its grammar (%s), "
          "each at the position the grammar reports" % (len(classified), os.path.basename(GAPS)))
    old = read_record()
    if args.only:
        # A part of the statements: compare only the grammar cells it covers.
        covered = {(kind, t, r, s) for cells in grammar_cells.values() for t, r, s, _ in cells
                   for kind in ("grammar", "warned")}
        old = {k: v for k, v in old.items() if k in covered}
        findings = {k: v for k, v in findings.items() if k[0] != "function"}
    if args.regenerate:
        write_record(findings, read_record(), classified)
        print("outside checks: wrote %s (%d lines)" % (os.path.relpath(RECORD, ROOT), len(findings)))
        return 0
    new = sorted(k for k in findings if k not in old)
    gone = sorted(k for k in old if k not in findings)
    if args.show:
        for key in sorted(findings):
            print("  " + " | ".join(key) + " | " + findings[key])
    for key in new:
        print("NEW   " + " | ".join(escape(k) for k in key) + " | " + findings[key])
    for key in gone:
        print("GONE  " + " | ".join(escape(k) for k in key) + "  (update the record: --regenerate)")
    if new or gone:
        print("outside checks: %d new findings, %d recorded ones no longer found" % (len(new), len(gone)))
        return 1
    print("outside checks: %d findings, all recorded" % len(findings))
    return 0


if __name__ == "__main__":
    sys.exit(main())
