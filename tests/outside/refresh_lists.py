#!/usr/bin/env python3
"""Writes the built-in lists of the targets checked from outside as the
library's data: library/generator/builtin_functions/<dialect>.txt, one name a
line, for each dialect whose built-ins npm sql-formatter lists (the package
pinned in package-lock.json, read by catalogue_dump.mjs): its functions,
keywords and data types, with the real built-ins its list lacks
(catalogue_additions.txt). The generator reports a typed call, or a built-in
call of the read dialect copied across by its name, that the target's list
lacks; where a list lacks a real built-in that is written, it is added there.

run.py fails when a committed list is not what this script writes.

    /usr/bin/python3 tests/outside/refresh_lists.py [--check]
"""

import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
LISTS = os.path.join(ROOT, "library", "generator", "builtin_functions")
ADDITIONS = os.path.join(HERE, "catalogue_additions.txt")

# sql-formatter's dialect -> the library's dialect whose list it is. The
# other dialects of a family (databricks, presto, athena, fabric) take their
# parent's list.
DIALECTS = {"bigquery": "bigquery", "snowflake": "snowflake", "spark": "spark", "trino": "trino",
            "transactsql": "tsql", "plsql": "oracle", "redshift": "redshift",
            "hive": "hive", "singlestoredb": "singlestore", "tidb": "tidb"}
# ClickHouse's list is the catalogue of its engine in the harness
# (tests/engines/refresh_catalogues.py), not written here.
# A dialect of a family with built-ins its parent lacks: its list is its
# parent's sql-formatter list with its own lines of catalogue_additions.txt.
DERIVED = {"presto": "trino"}
# The MySQL dialect writes for MySQL 8 and MariaDB, and its list is the
# MariaDB engine's catalogue (tests/engines/refresh_catalogues.py): the MySQL 8
# built-ins that catalogue lacks are the names of sql-formatter's mysql list
# (MySQL 8.0's function reference) that it does not hold, written beside it.
MYSQL8 = os.path.join(LISTS, "mysql.mysql8.txt")
ENGINE_MYSQL = os.path.join(LISTS, "mysql.txt")


def additions():
    out = {}
    with open(ADDITIONS, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.split(None, 2)
            if len(fields) != 3:
                raise SystemExit("%s:%d: expected '<list> <NAME> <documentation>'" % (ADDITIONS, number))
            out.setdefault(fields[0], set()).add(fields[1].lower())
    return out


def mysql8_text(listed):
    """mysql.mysql8.txt: MySQL 8's built-in names (sql-formatter's mysql list,
    one-word names only) that the MariaDB engine's catalogue lacks."""
    with open(ENGINE_MYSQL, encoding="utf-8") as f:
        engine = {line.strip() for line in f if line.strip() and not line.startswith("#")}
    names = {n.lower() for n in listed["functions"]}
    names = {n for n in names if re.fullmatch(r"[a-z_][a-z0-9_]*", n)} - engine
    lines = ["# Built-in functions of MySQL 8 that the MariaDB catalogue beside this file (mysql.txt)",
             "# lacks: the names of npm sql-formatter's mysql list (MySQL 8.0's function reference,",
             "# dist/esm/languages/mysql/mysql.functions.js) that mysql.txt does not hold. The MySQL",
             "# dialect writes for both servers: a call of one of these names is written as it is,",
             "# not reported (MariaDB, the engine the tests run, refuses those it lacks; its cells say so).",
             "# regenerate with: /usr/bin/python3 tests/outside/refresh_lists.py"]
    return "\n".join(lines + sorted(names, key=lambda n: n.encode("utf-8"))) + "\n"


def texts():
    """{path: text} of every list this script writes."""
    dump = subprocess.run(["node", os.path.join(HERE, "catalogue_dump.mjs")] + sorted(DIALECTS) + ["mysql"],
                          check=True, capture_output=True, text=True)
    data = json.loads(dump.stdout)
    extra = additions()
    out = {}
    for name, dialect in sorted(list(DIALECTS.items()) + [(d, d) for d in DERIVED]):
        listed = DERIVED.get(name, name)
        parts = data["dialects"][listed]
        names = {n.lower() for n in parts["functions"] + parts["keywords"] + parts["dataTypes"]}
        names |= extra.get(listed, set()) | extra.get(name, set())
        lines = ["# Built-in functions, keywords and data types of %s as npm sql-formatter %s lists them"
                 % (dialect, data["version"]) + (" for %s" % listed if name in DERIVED else ""),
                 "# (dist/esm/languages/%s/%s.functions.js and .keywords.js), with the built-ins of"
                 % (listed, listed),
                 "# tests/outside/catalogue_additions.txt that its list lacks; the generator reports",
                 "# a typed call or a source's built-in copied by its name that is not in it",
                 "# regenerate with: /usr/bin/python3 tests/outside/refresh_lists.py"]
        lines += sorted(names, key=lambda n: n.encode("utf-8"))
        out[os.path.join(LISTS, dialect + ".txt")] = "\n".join(lines) + "\n"
    out[MYSQL8] = mysql8_text(data["dialects"]["mysql"])
    return out


def stale():
    """The committed lists that differ from what the package gives."""
    wrong = []
    for path, text in texts().items():
        try:
            with open(path, encoding="utf-8") as f:
                if f.read() == text:
                    continue
        except FileNotFoundError:
            pass
        wrong.append(os.path.relpath(path, ROOT))
    return wrong


def main(argv):
    if "--check" in argv:
        wrong = stale()
        for path in wrong:
            print("stale: %s (run tests/outside/refresh_lists.py)" % path)
        return 1 if wrong else 0
    for path, text in texts().items():
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print("wrote %s" % os.path.relpath(path, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
