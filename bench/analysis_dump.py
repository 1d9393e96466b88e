#!/usr/bin/env python3
"""Dumps what `analyze_query` and `diff` give for the statements of the
shared corpora, so that a change meant to make them faster can be checked
against a dump made before it (the two dumps must be equal).

    PYTHONPATH=build/python /usr/bin/python3 bench/analysis_dump.py OUT.jsonl
    cmp BEFORE.jsonl AFTER.jsonl

Each SELECT of the corpora is analysed in the generic and the sqlite
dialect; each statement of a corpus file is diffed against the next one and
against itself with one literal changed. A few generated inputs with long
chains (set operations, sums, AND chains, wide select lists) are added, at
sizes small enough for the slow roads. The pair edits of `diff` come in an
order the library does not fix, so they are sorted before they are written.
"""
import hashlib
import json
import os
import re
import sys

import _tarnwick_sql as tw

HERE = os.path.dirname(os.path.abspath(__file__))


def corpus_dir():
    d = HERE
    while True:
        cand = os.path.join(os.path.dirname(d), "shared", "corpus")
        if os.path.isdir(cand):
            return cand
        if os.path.dirname(d) == d:
            raise SystemExit("no shared corpus found")
        d = os.path.dirname(d)


def outcome(call):
    try:
        return call()
    except Exception as e:  # the error is part of the behaviour
        return {"error": type(e).__name__, "message": str(e)}


def edit_key(edit):
    return json.dumps(edit, sort_keys=True, default=str)


def diff_result(a, b, dialect):
    result = outcome(lambda: tw.diff(a, b, dialect))
    if isinstance(result, dict):
        return result
    out = []
    for edit in result:
        out.append({k: (v.sql() if hasattr(v, "sql") else v) for k, v in edit.items()})
    pairs = sorted((e for e in out if e["edit_type"] not in ("insert", "remove")), key=edit_key)
    return [e for e in out if e["edit_type"] in ("insert", "remove")] + pairs


def generated():
    yield "union", " UNION ".join(f"SELECT a{i} FROM t{i}" for i in range(40))
    yield "union_all", " UNION ALL ".join(f"SELECT a, b{i % 3} FROM t{i % 5} AS x" for i in range(30))
    yield "mixed_ops", " EXCEPT ".join(f"(SELECT a{i} FROM t UNION SELECT a FROM u{i})" for i in range(12))
    yield "wide", "SELECT " + ", ".join(f"c{i}, c{i} + 1 AS d{i}" for i in range(150)) + " FROM t"
    yield "sum", "SELECT " + " + ".join("a" for _ in range(200)) + " FROM t"
    yield "ands", "SELECT * FROM t WHERE " + " AND ".join(f"x{i % 7} = {i % 4}" for i in range(150))
    yield "join_chain", "SELECT t0.a FROM t0" + "".join(f" JOIN t{i} ON t{i - 1}.a = t{i}.a" for i in range(1, 30))
    yield "join_unqualified", "SELECT a FROM t0" + "".join(f" JOIN t{i} ON a = b{i}" for i in range(1, 12))
    yield "join_repeated", ("SELECT x.a FROM t AS x JOIN u AS y ON x.a = y.a JOIN v AS x2 ON x2.a = y.b "
                            "JOIN u AS y ON y.c = x.c LEFT JOIN t ON t.a = x2.a JOIN w USING (a) NATURAL JOIN z")
    yield "join_derived", ("SELECT s.a FROM (SELECT x.a FROM x JOIN y ON x.a = y.a) AS s "
                           "JOIN (SELECT x.a FROM (SELECT 1 AS a) AS x JOIN y ON x.a = y.a) AS r ON s.a = r.a "
                           "JOIN (SELECT z.a FROM (SELECT b AS a FROM q) AS z JOIN y ON z.a = y.a) AS w ON w.a = r.a")
    yield "join_correlated", ("SELECT a FROM t JOIN u ON t.a = u.a WHERE EXISTS (SELECT 1 FROM v JOIN w "
                              "ON v.a = w.a AND v.b = t.b AND w.c = c)")
    yield "cte_union", ("WITH c AS (SELECT a, b FROM t) " +
                        " UNION ".join(f"SELECT a, b FROM c WHERE a > {i}" for i in range(25)))


# Tables of the join inputs: some share column names, some are left out.
JOIN_SCHEMA = {"tables": [{"name": name, "columns": [{"name": c, "type": "INT"} for c in columns]}
                          for name, columns in [("t", "abc"), ("u", "ab"), ("v", "ac"), ("w", "a"),
                                                ("x", "ab"), ("y", "a"), ("t0", "a"), ("t1", "ab1"),
                                                ("t2", "ab2"), ("t3", "a")]]}


class HashedLines:
    """Writes one line per record: its label and the hash of its JSON text."""

    def __init__(self, path):
        self.file = open(path, "w")

    def write(self, text):
        record = json.loads(text)
        label = " ".join(str(x) for x in record[:-1])
        self.file.write(label + " " + hashlib.sha1(text.encode()).hexdigest() + "\n")

    def close(self):
        self.file.close()


def main():
    out = HashedLines(sys.argv[1])
    root = corpus_dir()
    for name in sorted(os.listdir(root)):
        if not name.endswith(".txt"):
            continue
        lines = [l.strip() for l in open(os.path.join(root, name), encoding="utf-8") if l.strip()]
        for i, sql in enumerate(lines):
            if sql.upper().startswith("SELECT") or sql.upper().startswith("WITH"):
                for dialect in ("generic", "sqlite"):
                    r = outcome(lambda: tw.analyze_query(sql, options={"dialect": dialect}))
                    out.write(json.dumps(["analyze", name, i, dialect, r], sort_keys=True, default=str) + "\n")
            if i + 1 < len(lines):
                r = diff_result(sql, lines[i + 1], "generic")
                out.write(json.dumps(["diff", name, i, r], sort_keys=True, default=str) + "\n")
            changed = re.sub(r"\b\d+\b", "7", sql, count=1)
            r = diff_result(sql, changed, "generic")
            out.write(json.dumps(["diff_self", name, i, r], sort_keys=True, default=str) + "\n")
    for label, sql in generated():
        r = outcome(lambda: tw.analyze_query(sql))
        out.write(json.dumps(["analyze", label, r], sort_keys=True, default=str) + "\n")
        if label.startswith("join"):
            r = outcome(lambda: tw.analyze_query(sql, {"schema": JOIN_SCHEMA}))
            out.write(json.dumps(["analyze_schema", label, r], sort_keys=True, default=str) + "\n")
        shuffled = sql.replace("a1", "a9", 1).replace("= 1", "= 2", 1).replace("UNION SELECT", "UNION ALL SELECT", 2)
        for other in (sql, shuffled, sql + " LIMIT 3"):
            r = diff_result(sql, other, "generic")
            out.write(json.dumps(["diff", label, r], sort_keys=True, default=str) + "\n")
    out.close()


if __name__ == "__main__":
    main()
