#!/usr/bin/env python3
"""Regenerates the function catalogues of the five engines of the harness.

Each catalogue (library/generator/builtin_functions/<engine>.txt) holds the
names of the built-in functions and operators that a user of that engine
writes, one name a line, lower case, sorted, under a header that says which
engine and version they came from, how they were taken, and which families
were left out and why. The engines are started as the harness starts them
(engines.py).

    /usr/bin/python3 tests/engines/refresh_catalogues.py [--engine NAME ...]

The library builds its lists of the targets' built-in functions from these
files: a built-in call of another dialect that the target does not have is
reported by the transpile rather than copied across. The name check of the
transpiler (tests/cpp/entries/function_names_test.cpp) and the sweep
(sweep.py) read them too: every function name in a text written for one of
these engines must be in its catalogue, or the transpile must have reported
the construct.
"""

import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
# The catalogues live with the library, which builds its name lists from them.
CATALOGUE_DIR = os.path.join(os.path.dirname(os.path.dirname(HERE)), "library", "generator", "builtin_functions")

import engines  # noqa: E402

# Families left out of every catalogue: the user of a dialect does not write
# them in a query that a transpile carries to another engine.
COMMON_SKIPPED = [
    "system administration (server signals, backups, replication, WAL and log control, "
    "configuration, sessions and locks): they act on the server, not on rows",
    "catalogue and introspection functions (object sizes, privileges, object descriptions, "
    "index and statistics internals): they read one engine's own catalogue",
    "internal support functions (type input/output, planner support, index access methods, "
    "triggers, event triggers, encoding conversions): no query calls them by name",
]

# PostgreSQL: functions whose names start with these prefixes, or are these
# names, belong to the skipped families.
PG_SKIP_PREFIXES = (
    "pg_", "txid_", "binary_upgrade_", "brin_", "gin_", "gist", "spg_", "btree", "bthandler", "btint", "btoid",
    "btname", "btbool", "btchar", "btfloat", "bttext", "btarray", "btrecord", "btequalimage", "btvarstr",
    "bttid", "btbpchar", "btcostestimate", "btinsert", "btbeginscan", "btgettuple", "btvacuum", "hash",
    "ts_debug",
    "ts_stat", "ts_token_type", "ts_parse", "has_", "obj_description", "col_description", "shobj_description",
    "current_setting", "set_config", "lo_", "xid", "cidr_", "regclass", "regproc", "regoper", "regtype",
    "regnamespace", "regrole", "regcollation", "regconfig", "regdictionary", "system_user", "satisfies_hash",
    "heap_", "amvalidate", "format_type", "to_regclass", "to_regproc", "to_regprocedure", "to_regoper",
    "to_regoperator", "to_regtype", "to_regnamespace", "to_regrole", "to_regcollation", "row_security_active",
    "fmgr_", "plpgsql_", "gtsvector", "tsm_", "aclitem", "acldefault", "aclexplode", "makeaclitem",
    "int4range_canonical", "int8range_canonical", "daterange_canonical", "suppress_redundant_updates_trigger",
    "tsvector_update_trigger", "unique_key_recheck", "ri_fkey",
)
# PostgreSQL result types that mark a function as internal support.
PG_SKIP_TYPES = ("internal", "trigger", "event_trigger", "language_handler", "fdw_handler", "index_am_handler",
                 "table_am_handler", "tsm_handler", "cstring", "opaque")
PG_SKIP_ARG_TYPES = ("internal", "cstring")


def postgresql_catalogue(pg):
    version = pg.run("SHOW server_version")[0][0]
    # Type input/output/send/receive functions and casts named after a type
    # are kept out by their argument and result types; a function whose name
    # has no letter is an operator's support function.
    rows = pg.run("""
        SELECT p.proname, p.prokind, t.typname, coalesce(obj_description(p.oid, 'pg_proc'), ''),
               ARRAY(SELECT a.typname FROM unnest(p.proargtypes::oid[]) AS x(o)
                     JOIN pg_type a ON a.oid = x.o)
          FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
          JOIN pg_type t ON t.oid = p.prorettype
         WHERE n.nspname = 'pg_catalog' AND p.prokind IN ('f', 'a', 'w')""")
    names = set()
    skipped = 0
    for name, kind, rettype, comment, argtypes in rows:
        name = name.lower()
        # Type input and output functions are described as "I/O".
        if (comment.startswith("I/O") or name.startswith(PG_SKIP_PREFIXES) or rettype in PG_SKIP_TYPES
                or any(a in PG_SKIP_ARG_TYPES for a in argtypes)):
            skipped += 1
            continue
        names.add(name)
    operators = {r[0].lower() for r in pg.run(
        "SELECT DISTINCT o.oprname FROM pg_operator o JOIN pg_namespace n ON n.oid = o.oprnamespace "
        "WHERE n.nspname = 'pg_catalog'")}
    header = [
        "PostgreSQL %s" % version,
        "taken with: SELECT proname FROM pg_proc JOIN pg_namespace ON nspname = 'pg_catalog' WHERE prokind IN "
        "('f', 'a', 'w') (normal, aggregate and window functions), and the pg_operator names of pg_catalog",
        "(lines \"operator <name>\")",
    ]
    skip = COMMON_SKIPPED + [
        "functions named pg_*, txid_*, has_*_privilege, lo_* (large objects), reg* casts, index access method "
        "support (brin_*, gin_*, gist*, spg_*, hash*, the btree support functions bt*), and every function that takes or returns internal, cstring, trigger or a handler "
        "type, or is described as a type's I/O function (%d functions in all)" % skipped,
    ]
    return header, skip, sorted(names) + sorted("operator " + o for o in operators)


DUCK_SKIP = ("pragma_", "duckdb_", "current_setting", "checkpoint", "force_checkpoint", "enable_", "disable_",
             "icu_", "test_", "summary", "parquet_", "read_", "glob", "sniff_csv", "which_secret", "get_current_",
             "pg_", "has_", "shobj_description", "obj_description", "col_description", "txid_current",
             "current_database", "current_schema", "current_schemas", "current_catalog", "current_query",
             "version", "in_search_path", "format_pg_type", "format_type", "inet_client", "inet_server",
             "session_user", "current_role", "user")


def duckdb_catalogue(duck):
    version = duck.run("SELECT version()")[0][0]
    rows = duck.run("SELECT DISTINCT function_name, function_type, schema_name FROM duckdb_functions() "
                    "WHERE function_type IN ('scalar', 'aggregate', 'macro') "
                    "AND schema_name IN ('main', 'pg_catalog')")
    names = set()
    skipped = 0
    for name, kind, schema in rows:
        name = name.lower()
        if name.startswith(DUCK_SKIP) or name.startswith("__internal") or name.endswith("__postfix"):
            skipped += 1
            continue
        # Operators are listed as functions whose names hold no letter.
        names.add(("operator " + name) if not re.search(r"[a-z0-9_]", name) else name)
    header = [
        "DuckDB %s" % version,
        "taken with: SELECT DISTINCT function_name FROM duckdb_functions() WHERE function_type IN "
        "('scalar', 'aggregate', 'macro') AND schema_name IN ('main', 'pg_catalog'); names without a letter",
        "are operators (lines \"operator <name>\")",
    ]
    skip = COMMON_SKIPPED + [
        "table functions (read_*, glob, duckdb_* listings, pragma_*): they are relations, not calls in an "
        "expression",
        "functions named pragma_*, duckdb_*, pg_* and has_*_privilege (the PostgreSQL catalogue look-alikes), "
        "settings, checkpoints, the session and version functions (%d names)" % skipped,
    ]
    return header, skip, sorted(names)


SQLITE_SKIP = ("sqlite_", "load_extension", "unlikely", "likely", "likelihood", "fts3_tokenizer", "fts5",
               "changes", "total_changes", "last_insert_rowid")


def sqlite_catalogue(sqlite):
    version = sqlite.run("SELECT sqlite_version()")[0][0]
    rows = sqlite.run("SELECT DISTINCT name, builtin, type FROM pragma_function_list")
    names = set()
    skipped = 0
    for name, builtin, kind in rows:
        name = name.lower()
        if not builtin or name.startswith(SQLITE_SKIP):
            skipped += 1
            continue
        names.add(name)
    header = [
        "SQLite %s (the sqlite3 module of /usr/bin/python3)" % version,
        "taken with: SELECT DISTINCT name FROM pragma_function_list WHERE builtin",
        "operators are not listed by the engine; its expression operators are these lines \"operator <name>\"",
    ]
    skip = COMMON_SKIPPED + [
        "sqlite_* (library version, compile options, source id), load_extension, the planner hints likely, "
        "unlikely and likelihood, the connection counters changes, total_changes and last_insert_rowid, "
        "full-text search internals (%d names)" % skipped,
    ]
    operators = ["||", "->", "->>", "*", "/", "%", "+", "-", "&", "|", "<<", ">>", "<", "<=", ">", ">=", "=",
                 "==", "<>", "!=", "~", "is", "is not", "in", "like", "glob", "regexp", "match", "between",
                 "and", "or", "not", "collate", "escape"]
    return header, skip, sorted(names) + sorted("operator " + o for o in operators)


# Help categories that hold statements, types and server topics, not
# functions.
MARIADB_SKIP_CATEGORIES = ("Administration", "Account Management", "Replication", "Plugins", "Table Maintenance",
                           "Utility", "Transactions", "Prepared Statements", "Compound Statements",
                           "Data Definition", "Data Manipulation", "Data Types", "Language Structure",
                           "Storage Engines", "Help Metadata", "Procedures", "User-Defined Functions")
# One-word topics of the function categories that are statements, or
# functions of the skipped families (locks, replication, the server).
MARIADB_SKIP_NAMES = ("goto", "close", "fetch", "open", "do", "call", "return", "leave", "loop", "iterate",
                      "while", "repeat", "signal", "resignal", "handler", "nosql", "sequences", "vectors",
                      "binlog_gtid_pos", "benchmark", "decode_histogram", "master_pos_wait", "master_gtid_wait",
                      "get_lock", "release_lock", "release_all_locks", "is_free_lock", "is_used_lock", "sleep",
                      "_rowid", "procedure")
MARIADB_SKIP_PREFIXES = ("wsrep_",)


def mariadb_catalogue(my):
    version = my.run("SELECT VERSION()")[0][0]
    rows = my.run("SELECT t.name, c.name FROM mysql.help_topic t JOIN mysql.help_category c "
                  "ON c.help_category_id = t.help_category_id")
    if not rows:
        raise engines.EngineError("mysql.help_topic is empty: this MariaDB was installed without its help "
                                  "tables; the catalogue cannot be taken from it")
    names = set()
    operators = set()
    skipped = 0
    for topic, category in rows:
        # Topic names are markdown: "DATE\_ADD".
        low = topic.replace("\\", "").strip().lower()
        if category in MARIADB_SKIP_CATEGORIES:
            skipped += 1
            continue
        # A function topic is "NAME", "NAME()" or "NAME Function"; an
        # operator's is its sign, alone or as "... Operator (sign)"; a topic
        # of other words is an overview.
        if re.fullmatch(r"[a-z_]+( / [a-z_]+)+", low):
            names.update(low.split(" / "))
            continue
        m = re.fullmatch(r"([a-z_][a-z0-9_]*)(?:\s*\(\s*\))?(?:\s+function)?", low)
        op = re.fullmatch(r"[^a-z0-9\s]+", low) or re.fullmatch(r".* operator \(([^a-z0-9\s]+)\)", low)
        if m and m.group(1) not in MARIADB_SKIP_NAMES and not m.group(1).startswith(MARIADB_SKIP_PREFIXES):
            names.add(m.group(1))
        elif op:
            operators.add(op.group(op.lastindex or 0))
        elif re.fullmatch(r"(not |is )?(not )?[a-z]+( not)?( null| and| json)?", low) and category == "Functions":
            operators.add(low)
        else:
            skipped += 1
    header = [
        "MariaDB %s" % version,
        "taken with: SELECT name FROM mysql.help_topic JOIN mysql.help_category (the server's help tables, "
        "which this server has filled; topic names of one word, written NAME, NAME() or NAME Function; "
        "operators as lines \"operator <name>\")",
    ]
    skip = COMMON_SKIPPED + [
        "help categories that hold statements, types or server topics (%s), the statements among the other "
        "topics (%s), and the lock, replication and server functions (%d topics, overviews of several words "
        "included)" % (", ".join(MARIADB_SKIP_CATEGORIES), ", ".join(MARIADB_SKIP_NAMES[:14]), skipped),
    ]
    return header, skip, sorted(names) + sorted("operator " + o for o in operators)


# ClickHouse: its functions of the category "Internal" (an alias takes its
# function's category) and the names starting with "_" are its own
# machinery; the combinators whose aggregates are listed.
CLICKHOUSE_SKIP_CATEGORIES = ("Internal",)
CLICKHOUSE_COMBINATORS = ("If", "Array", "Distinct", "OrNull", "OrDefault")


def clickhouse_catalogue(ch):
    version = ch.run("SELECT version()")[0][0]
    rows = ch.run("SELECT name, is_aggregate, case_insensitive, alias_to, categories FROM system.functions "
                  "WHERE origin = 'System'")
    category = {name: categories for name, _, _, _, categories in rows}
    names = set()
    aggregates = set()
    skipped = 0
    for name, is_aggregate, case_insensitive, alias_to, categories in rows:
        of = category.get(alias_to, categories) if alias_to else categories
        low = name.lower()
        if low.startswith("_") or any(c.strip() in CLICKHOUSE_SKIP_CATEGORIES for c in of.split(",")):
            skipped += 1
            continue
        # The library's lists hold lower-case names; a case-sensitive one
        # (toDate) is matched by its lower case there too.
        names.add(low)
        if is_aggregate:
            aggregates.add(name)
    combined = {(f + c).lower() for f in aggregates for c in CLICKHOUSE_COMBINATORS}
    header = [
        "ClickHouse %s (embedded: the npm package chdb)" % version,
        "taken with: SELECT name, is_aggregate, case_insensitive, alias_to, categories FROM system.functions "
        "WHERE origin = 'System' (aliases included, each name in lower case: ClickHouse's own spelling is "
        "case-sensitive except for the %d names it marks case_insensitive), and each aggregate (is_aggregate, "
        "%d) with one of the combinators %s appended (system.aggregate_function_combinators)"
        % (sum(1 for r in rows if r[2]), len(aggregates), ", ".join("-" + c for c in CLICKHOUSE_COMBINATORS)),
    ]
    skip = COMMON_SKIPPED + [
        "the category %s of system.functions and the names that start with an underscore: the engine's own "
        "machinery (%d names)" % (", ".join(CLICKHOUSE_SKIP_CATEGORIES), skipped),
        "table functions (system.table_functions: numbers, file, url, ...): they are relations, not calls in "
        "an expression",
        "the other combinators (-State, -Merge, -ForEach, -Resample, ...): they make or read aggregate states",
    ]
    return header, skip, sorted(names | combined)


# Calls that an engine's grammar reads itself, so that its function list
# does not hold them (CAST, COALESCE, EXTRACT, ... in PostgreSQL). Each is
# kept for an engine when one of its probes runs there.
GRAMMAR_FORMS = [
    ("cast", ["SELECT CAST(1 AS DECIMAL(5, 2))"]),
    ("try_cast", ["SELECT TRY_CAST('1' AS INTEGER)"]),
    ("coalesce", ["SELECT COALESCE(NULL, 1)"]),
    ("nullif", ["SELECT NULLIF(1, 2)"]),
    ("greatest", ["SELECT GREATEST(1, 2)"]),
    ("least", ["SELECT LEAST(1, 2)"]),
    ("ifnull", ["SELECT IFNULL(NULL, 1)"]),
    ("if", ["SELECT IF(1 = 1, 1, 2)"]),
    ("iif", ["SELECT IIF(1 = 1, 1, 2)"]),
    ("exists", ["SELECT EXISTS(SELECT 1)"]),
    ("extract", ["SELECT EXTRACT(YEAR FROM DATE '2024-01-01')"]),
    ("trim", ["SELECT TRIM(' a ')", "SELECT TRIM(BOTH 'x' FROM 'xax')"]),
    ("position", ["SELECT POSITION('a' IN 'ba')"]),
    ("substring", ["SELECT SUBSTRING('abc' FROM 2 FOR 1)"]),
    ("overlay", ["SELECT OVERLAY('abc' PLACING 'x' FROM 2 FOR 1)"]),
    ("grouping", ["SELECT a, GROUPING(a) FROM (SELECT 1 AS a) t GROUP BY ROLLUP (a)",
                  "SELECT a, GROUPING(a) FROM (SELECT 1 AS a) t GROUP BY a WITH ROLLUP"]),
    ("row", ["SELECT ROW(1, 2) = ROW(1, 2)"]),
    ("interval", ["SELECT INTERVAL(5, 1, 10)"]),
    ("unnest", ["SELECT UNNEST([1, 2])", "SELECT * FROM UNNEST(ARRAY[1, 2])"]),
    ("xmlelement", ["SELECT XMLELEMENT(NAME a, 'x')"]),
    ("xmlattributes", ["SELECT XMLELEMENT(NAME a, XMLATTRIBUTES(1 AS b))"]),
    ("xmlforest", ["SELECT XMLFOREST(1 AS a)"]),
    ("xmlconcat", ["SELECT XMLCONCAT(XMLELEMENT(NAME a), XMLELEMENT(NAME b))"]),
    ("xmlparse", ["SELECT XMLPARSE(CONTENT '<a/>')"]),
    ("xmlserialize", ["SELECT XMLSERIALIZE(CONTENT XMLELEMENT(NAME a) AS TEXT)"]),
    ("xmltable", ["SELECT * FROM XMLTABLE('/a' PASSING XMLPARSE(DOCUMENT '<a>1</a>') COLUMNS x TEXT PATH '.')"]),
    ("json_table", ["SELECT * FROM JSON_TABLE('[1]', '$[*]' COLUMNS (x INT PATH '$')) AS t"]),
    ("json_object", ["SELECT JSON_OBJECT('a' VALUE 1)", "SELECT JSON_OBJECT('a', 1)"]),
    ("json_array", ["SELECT JSON_ARRAY(1, 2)"]),
    ("json_arrayagg", ["SELECT JSON_ARRAYAGG(a) FROM (SELECT 1 AS a) t"]),
    ("json_objectagg", ["SELECT JSON_OBJECTAGG(a, a) FROM (SELECT 1 AS a) t",
                        "SELECT JSON_OBJECTAGG(a VALUE a) FROM (SELECT 1 AS a) t"]),
    ("percentile_cont", ["SELECT PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY a) FROM (SELECT 1 AS a) t"]),
    ("percentile_disc", ["SELECT PERCENTILE_DISC(0.5) WITHIN GROUP (ORDER BY a) FROM (SELECT 1 AS a) t"]),
    ("char", ["SELECT CHAR(65)"]),
    ("convert", ["SELECT CONVERT('1', CHAR)", "SELECT CONVERT('a' USING utf8mb4)"]),
]


def grammar_forms(engine):
    """The grammar's own calls that `engine` runs, each with the probe that ran."""
    kept = []
    for name, statements in GRAMMAR_FORMS:
        for sql in statements:
            try:
                engine.run(sql)
            except engines.EngineError:
                continue
            kept.append(name)
            break
    return kept


# MariaDB's help tables file some functions under a statement or a data
# type (REPEAT, TIME, TIMESTAMP, ...), so the names the other engines'
# catalogues hold are each probed there too: a name is kept when a call of
# it with up to three NULL arguments runs, or fails otherwise than as an
# unknown function (1305, 1630) or a syntax error (1064).
MARIADB_UNKNOWN = ("1305", "1630", "1064")


def mariadb_probed_names(my, names):
    others = set()
    for engine in ("postgresql", "duckdb", "sqlite"):
        path = os.path.join(CATALOGUE_DIR, engine + ".txt")
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8") as f:
            others.update(line.strip() for line in f
                          if re.fullmatch(r"[a-z_][a-z0-9_]*", line.strip()))
    found = []
    for name in sorted(others - set(names)):
        for args in ("", "NULL", "NULL, NULL", "NULL, NULL, NULL"):
            try:
                my.run("SELECT %s(%s)" % (name, args))
            except engines.EngineError as e:
                if any(code in str(e) for code in MARIADB_UNKNOWN):
                    continue
            found.append(name)
            break
    return found


# ClickHouse reads some calls in its grammar (DATE_ADD(DAY, 1, d), ...),
# which system.functions does not hold: the names of the other catalogues
# are probed there as MariaDB's are, a name kept when a call of it with up
# to three NULL arguments fails otherwise than as an unknown function (46)
# or a syntax error (62).
CLICKHOUSE_UNKNOWN = ("Code: 46.", "Code: 62.")


def clickhouse_probed_names(ch, names):
    others = set()
    for engine in ("postgresql", "duckdb", "sqlite", "mysql"):
        path = os.path.join(CATALOGUE_DIR, engine + ".txt")
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                others.update(line.strip() for line in f if re.fullmatch(r"[a-z_][a-z0-9_]*", line.strip()))
    found = []
    for name in sorted(others - set(names)):
        for args in ("", "NULL", "NULL, NULL", "NULL, NULL, NULL"):
            try:
                ch.run("SELECT %s(%s)" % (name, args))
            except engines.EngineError as e:
                if any(code in str(e) for code in CLICKHOUSE_UNKNOWN):
                    continue
            found.append(name)
            break
    return found


CATALOGUES = {"postgresql": postgresql_catalogue, "duckdb": duckdb_catalogue, "sqlite": sqlite_catalogue,
              "mysql": mariadb_catalogue, "clickhouse": clickhouse_catalogue}


def write(engine, header, skip, names):
    path = os.path.join(CATALOGUE_DIR, engine + ".txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write("# Built-in functions and operators of %s\n" % header[0])
        for line in header[1:]:
            f.write("# %s\n" % line)
        f.write("# regenerate with: /usr/bin/python3 tests/engines/refresh_catalogues.py\n")
        f.write("# skipped:\n")
        for line in skip:
            f.write("#   - %s\n" % line)
        for name in names:
            f.write(name + "\n")
    return path, len(names)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--engine", action="append", choices=sorted(CATALOGUES), help="only this engine (repeatable)")
    args = ap.parse_args()
    wanted = args.engine or sorted(CATALOGUES)
    with engines.Engines() as running:
        for engine in wanted:
            header, skip, names = CATALOGUES[engine](running[engine])
            forms = [f for f in grammar_forms(running[engine]) if f not in names]
            if forms:
                header.append("calls of the grammar that the engine runs, found by a probe each (refresh_catalogues.py "
                              "GRAMMAR_FORMS): " + ", ".join(forms))
                names = sorted(set(names) | set(forms), key=lambda n: (n.startswith("operator "), n))
            if engine == "mysql":
                probed = mariadb_probed_names(running[engine], names)
                if probed:
                    header.append("functions the help tables file under statements or types, found by a probe of "
                                  "the other catalogues' names each (refresh_catalogues.py "
                                  "mariadb_probed_names): " + ", ".join(probed))
                    names = sorted(set(names) | set(probed), key=lambda n: (n.startswith("operator "), n))
            if engine == "clickhouse":
                probed = clickhouse_probed_names(running[engine], names)
                if probed:
                    header.append("calls its grammar reads, found by a probe of the other catalogues' names each "
                                  "(refresh_catalogues.py clickhouse_probed_names): " + ", ".join(probed))
                    names = sorted(set(names) | set(probed), key=lambda n: (n.startswith("operator "), n))
            path, count = write(engine, header, skip, names)
            print("%s: %d names -> %s" % (engine, count, os.path.relpath(path)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
