"""Constructs a target reads otherwise, or not at all: Snowflake IDENTIFIER
table names, seeded random fractions, UNNEST WITH ORDINALITY for the Hive
family, DuckDB MAP literals, string_split and regular-expression matches
for T-SQL. Each is written in the target's own form or reported.
TO_UNIXTIME's SQLite form is run on SQLite."""

import sqlite3
import warnings

import pytest

import _tarnwick_sql as tw


def written(sql, read, write):
    try:
        return tw.transpile(sql, read, write, unsupported_level="raise")[0]
    except (tw.TranspileError, tw.GenerateError) as e:
        return "error: " + str(e)


CASES = [
    # IDENTIFIER('...') stands for a name: written as the name, quoted by the
    # target's rules; never as SQL text.
    ("snowflake", "postgres", "SELECT * FROM IDENTIFIER('t1')", "SELECT * FROM t1"),
    ("snowflake", "duckdb", "SELECT x.a FROM IDENTIFIER('db.s.t1') AS x", "SELECT x.a FROM db.s.t1 AS x"),
    ("snowflake", "mysql", "SELECT * FROM IDENTIFIER('\"My Table\"')", "SELECT * FROM `My Table`"),
    ("snowflake", "postgres", "SELECT * FROM IDENTIFIER('a;DROP TABLE t')",
     'SELECT * FROM "a;DROP TABLE t"'),
    ("snowflake", "postgres", "SELECT * FROM IDENTIFIER('select')", 'SELECT * FROM "select"'),
    ("snowflake", "postgres", "SELECT IDENTIFIER('col') FROM t", "SELECT col FROM t"),
    ("databricks", "postgres", "ALTER VIEW IDENTIFIER('v1') RENAME TO IDENTIFIER('v2')",
     "ALTER VIEW v1 RENAME TO v2"),
    ("snowflake", "postgres", "CREATE TABLE IDENTIFIER('t1') (c1 INT)", "CREATE TABLE t1 (c1 INT)"),
    ("snowflake", "postgres", "DELETE FROM IDENTIFIER('s.t1') WHERE a = 1", "DELETE FROM s.t1 WHERE a = 1"),
    ("snowflake", "snowflake", "SELECT * FROM IDENTIFIER('t1')", "SELECT * FROM IDENTIFIER('t1')"),
    ("snowflake", "databricks", "SELECT * FROM IDENTIFIER('t1')", "SELECT * FROM IDENTIFIER('t1')"),
    ("snowflake", "postgres", "SELECT * FROM IDENTIFIER($v)",
     "error: IDENTIFIER of a variable or expression as a name"),
    ("snowflake", "postgres", "SELECT * FROM IDENTIFIER('a..b')",
     "error: IDENTIFIER of a variable or expression as a name"),
    # A seeded fraction: Snowflake's RANDOM(n) draws a 64-bit integer, so the
    # fraction is UNIFORM over the seeded draw; targets without a seeded
    # fraction report the seed.
    ("mysql", "snowflake", "SELECT RAND(5)", "SELECT UNIFORM(CAST(0 AS FLOAT), CAST(1 AS FLOAT), RANDOM(5))"),
    ("mysql", "snowflake", "SELECT RAND()", "SELECT UNIFORM(CAST(0 AS FLOAT), CAST(1 AS FLOAT), RANDOM())"),
    ("snowflake", "snowflake", "SELECT RANDOM(5)", "SELECT RANDOM(5)"),
    ("mysql", "tsql", "SELECT RAND(5)", "SELECT RAND(5)"),
    ("mysql", "spark", "SELECT RAND(5)", "SELECT RAND(5)"),
    ("mysql", "postgres", "SELECT RAND(5)", "error: RANDOM with a seed"),
    ("mysql", "sqlite", "SELECT RAND(5)", "error: RANDOM with a seed"),
    ("mysql", "oracle", "SELECT RAND(5)", "error: RANDOM with a seed"),
    ("mysql", "bigquery", "SELECT RAND(5)", "error: RANDOM with a seed"),
    ("mysql", "trino", "SELECT RAND(5)", "error: RANDOM with a seed"),
    ("mysql", "redshift", "SELECT RAND(5)", "error: RANDOM with a seed"),
    ("mysql", "postgres", "SELECT RAND()", "SELECT RANDOM()"),
    ("snowflake", "mysql", "SELECT RANDOM(5)", "error: RANDOM with a seed (a 64-bit integer draw)"),
    # UNNEST WITH ORDINALITY for the Hive family: POSEXPLODE counts from
    # zero, so every reference to the position gets + 1.
    ("postgres", "spark", "SELECT x, n FROM UNNEST(ARRAY[10, 20]) WITH ORDINALITY AS t(x, n) WHERE t.n > 1",
     "SELECT x, (n + 1) AS n FROM POSEXPLODE(ARRAY(10, 20)) AS unnest(n, x) WHERE (n + 1) > 1"),
    ("postgres", "databricks", "SELECT n * 2 FROM UNNEST(ARRAY[10, 20]) WITH ORDINALITY AS t(x, n)",
     "SELECT (n + 1) * 2 FROM POSEXPLODE(ARRAY(10, 20)) AS unnest(n, x)"),
    ("postgres", "hive", "SELECT * FROM UNNEST(ARRAY[10, 20]) WITH ORDINALITY AS t(x, n)",
     "error: UNNEST WITH ORDINALITY"),
    # DuckDB MAP {k: v} is a map: the Presto family's constructor; BigQuery
    # has no map type. A brace literal without MAP stays a struct.
    ("duckdb", "trino", "SELECT MAP {'a': 1, 'b': 2}", "SELECT MAP(ARRAY['a', 'b'], ARRAY[1, 2])"),
    ("duckdb", "presto", "SELECT MAP {'a': 1}", "SELECT MAP(ARRAY['a'], ARRAY[1])"),
    ("duckdb", "bigquery", "SELECT MAP {'a': 1}", "error: MAP"),
    ("duckdb", "trino", "SELECT {'a': 1}", "SELECT CAST(ROW(1) AS ROW(a INTEGER))"),
    # A quoted call name that is the target's reserved word keeps the
    # target's quotes; any other goes bare.
    ("spark", "hive", "SELECT `range`(1, 2), `myfn`(x)", "SELECT `range`(1, 2), MYFN(x)"),
    ("spark", "trino", "SELECT `select`(y)", 'SELECT "select"(y)'),
    # DuckDB's string_split gives a list; T-SQL's STRING_SPLIT is a table
    # of `value` rows: a derived table in FROM, CROSS APPLY after others.
    ("duckdb", "tsql", "SELECT x FROM UNNEST(string_split('a,b', ',')) AS t(x)",
     "SELECT x FROM (SELECT value AS x FROM STRING_SPLIT('a,b', ',')) AS t"),
    ("duckdb", "tsql", "SELECT p.id, t.x FROM p, UNNEST(string_split(p.s, ';')) AS t(x)",
     "SELECT p.id, t.x FROM p CROSS APPLY (SELECT value AS x FROM STRING_SPLIT(p.s, ';')) AS t"),
    ("duckdb", "tsql", "SELECT p.id, t.x FROM p CROSS JOIN UNNEST(string_split(p.s, ';')) AS t(x)",
     "SELECT p.id, t.x FROM p CROSS APPLY (SELECT value AS x FROM STRING_SPLIT(p.s, ';')) AS t"),
    ("duckdb", "tsql", "SELECT x FROM UNNEST(string_split(s, ', ')) AS t(x)",
     "error: STRING_SPLIT with a separator that is not one character"),
    ("duckdb", "tsql", "SELECT string_split(s, ',') FROM t", "error: STRING_SPLIT as a list value"),
    ("duckdb", "tsql", "SELECT a FROM p, UNNEST(string_split(p.s, ',')) AS t(x), q",
     "error: UNNEST of STRING_SPLIT here"),
    # Regular-expression matches for T-SQL: the REGEXP_LIKE the writer gives
    # passes the check; SIMILAR TO has no form there.
    ("postgres", "tsql", "SELECT a FROM t WHERE a ~ 'x'", "SELECT a FROM t WHERE PATINDEX('%x%', a) > 0"),
    ("postgres", "tsql", "SELECT a FROM t WHERE regexp_like(a, 'x')", "SELECT a FROM t WHERE PATINDEX('%x%', a) > 0"),
    ("postgres", "fabric", "SELECT a FROM t WHERE a ~* 'x'",
     "SELECT a FROM t WHERE PATINDEX(LOWER('%x%'), LOWER(a)) > 0"),
    ("postgres", "tsql", "SELECT a FROM t WHERE a SIMILAR TO 'x%'", "SELECT a FROM t WHERE a LIKE 'x%'"),
    ("postgres", "tsql", "SELECT a FROM t WHERE a ~ 'x.*y'", "error: regular expression patterns with operators"),
    ("postgres", "tsql", "SELECT a FROM t WHERE a SIMILAR TO '(x|y)%'", "error: regular expression predicates"),
    ("postgres", "tsql", "SELECT a FROM t WHERE regexp_like(a, 'x', 'i')", "error: regular expression predicates"),
    # From another source, the check of the finished tree still refuses it.
    ("snowflake", "tsql", "SELECT a FROM t WHERE REGEXP_LIKE(a, 'x.*')", "error: regular expression predicates"),
]


# Under warn a refused string_split keeps its own SELECT as written, with a
# note, while the other SELECT of the statement is still rewritten.
KEPT_UNDER_WARN = [
    ("SELECT x FROM UNNEST(string_split('a,b', ',')) AS t(x) UNION ALL SELECT string_split(s, ',') FROM u",
     "SELECT x FROM (SELECT value AS x FROM STRING_SPLIT('a,b', ',')) AS t UNION ALL SELECT STRING_SPLIT(s, ',') FROM u",
     "STRING_SPLIT as a list value"),
    ("SELECT x FROM UNNEST(string_split('a,b', ';;')) AS t(x) UNION ALL "
     "SELECT y FROM UNNEST(string_split('a,b', ',')) AS t(y)",
     "SELECT x FROM OPENJSON(STRING_SPLIT('a,b', ';;')) AS t(x) UNION ALL "
     "SELECT y FROM (SELECT value AS y FROM STRING_SPLIT('a,b', ',')) AS t",
     "STRING_SPLIT with a separator that is not one character"),
]


@pytest.mark.parametrize("sql,expected,note", KEPT_UNDER_WARN)
def test_refused_split_keeps_only_its_select_under_warn(sql, expected, note):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        out = tw.transpile(sql, "duckdb", "tsql", unsupported_level="warn")
    assert out == [expected]
    assert [str(w.message) for w in caught if w.category is tw.UnsupportedWarning] == [
        f"Unsupported: {note} is not supported in tsql"]


@pytest.mark.parametrize("read,write,sql,expected", CASES, ids=[f"{c[0]}-{c[1]}-{i}" for i, c in enumerate(CASES)])
def test_written_for_target(read, write, sql, expected):
    got = written(sql, read, write)
    if expected.startswith("error: "):
        assert got.startswith("error: ") and expected[7:] in got, got
    else:
        assert got == expected


def test_unixtime_on_sqlite_keeps_the_fraction():
    (sql,) = tw.transpile("SELECT TO_UNIXTIME(ts) FROM t", "trino", "sqlite", unsupported_level="raise")
    db = sqlite3.connect(":memory:")
    db.execute("CREATE TABLE t (ts TEXT)")
    db.executemany("INSERT INTO t VALUES (?)",
                   [("1970-01-01 00:00:00",), ("2024-02-29 12:34:56.250",), ("1969-12-31 23:59:59.500",)])
    assert [r[0] for r in db.execute(sql)] == [0, 1709210096.25, -0.5]



# An inner join with no condition pairs every row of both sides. The targets
# that read JOIN only with ON or USING get CROSS JOIN; the others keep the
# join as read (CROSS JOIN would mean the same there).
CONDITION_NEEDED = {"athena", "bigquery", "clickhouse", "cockroachdb", "duckdb", "dune", "fabric", "materialize",
                    "oracle", "postgres", "presto", "redshift", "risingwave", "teradata", "trino", "tsql"}
JOINS_WITHOUT_CONDITION = [
    (write, "SELECT a FROM t CROSS JOIN u" if write in CONDITION_NEEDED else "SELECT a FROM t JOIN u")
    for write in tw.dialects()
]


@pytest.mark.parametrize("write,expected", JOINS_WITHOUT_CONDITION)
def test_join_without_condition(write, expected):
    assert written("SELECT a FROM t JOIN u", "mysql", write) == expected
    # With a condition the join stays a join.
    assert written("SELECT a FROM t JOIN u ON t.x = u.x", "mysql", write) == "SELECT a FROM t JOIN u ON t.x = u.x"


# T-SQL's computed columns take no type: the declared type is kept as a cast
# of the expression, in the column's T-SQL spelling; YEAR keeps its date cast
# under it, and a predicate under it is made a value. A column with no type
# of its own is left as it came.
COMPUTED_COLUMNS = [
    ("postgres", "CREATE TABLE t (a INT, b INT GENERATED ALWAYS AS (a + 1) STORED)",
     "CREATE TABLE t (a INTEGER, b AS (CAST(a + 1 AS INTEGER)) PERSISTED)"),
    ("postgres", "CREATE TABLE t (a INT, b BIGINT GENERATED ALWAYS AS (a * 2) STORED)",
     "CREATE TABLE t (a INTEGER, b AS (CAST(a * 2 AS BIGINT)) PERSISTED)"),
    ("postgres", "CREATE TABLE t (a INT, b NUMERIC(10, 2) GENERATED ALWAYS AS (a / 3) STORED)",
     "CREATE TABLE t (a INTEGER, b AS (CAST(a / 3 AS NUMERIC(10, 2))) PERSISTED)"),
    ("postgres", "CREATE TABLE t (a TEXT, b TEXT GENERATED ALWAYS AS (UPPER(a)) STORED)",
     "CREATE TABLE t (a VARCHAR(MAX), b AS (CAST(UPPER(a) AS VARCHAR(MAX))) PERSISTED)"),
    ("postgres", "CREATE TABLE t (a INT, b BOOLEAN GENERATED ALWAYS AS (a > 1) STORED)",
     "CREATE TABLE t (a INTEGER, b AS (CAST(CAST(CASE WHEN a > 1 THEN 1 WHEN NOT a > 1 THEN 0 ELSE NULL END"
     " AS BIT) AS BIT)) PERSISTED)"),
    ("postgres", "ALTER TABLE t ADD COLUMN b BIGINT GENERATED ALWAYS AS (a + 1) STORED",
     "ALTER TABLE t ADD b AS (CAST(a + 1 AS BIGINT)) PERSISTED"),
    ("mysql", "CREATE TABLE t (a INT, b BIGINT AS (a + 1))",
     "CREATE TABLE t (a INTEGER, b AS (CAST(a + 1 AS BIGINT)))"),
    ("mysql", "CREATE TABLE t (a DOUBLE, b DECIMAL(8, 2) AS (a * 2) VIRTUAL)",
     "CREATE TABLE t (a FLOAT, b AS (CAST(a * 2 AS NUMERIC(8, 2))))"),
    ("mysql", "CREATE TABLE t (a VARCHAR(10), b VARCHAR(20) GENERATED ALWAYS AS (CONCAT(a, 'x')) STORED)",
     # MySQL's CONCAT is NULL for a NULL operand, T-SQL's skips it.
     "CREATE TABLE t (a VARCHAR(10), b AS (CAST(CASE WHEN a IS NULL THEN NULL ELSE CONCAT(a, 'x') END"
     " AS VARCHAR(20))) PERSISTED)"),
    ("mysql", "CREATE TABLE t (d DATE, y INT AS (YEAR(d)) STORED)",
     "CREATE TABLE t (d DATE, y AS (CAST(YEAR(CAST(d AS DATE)) AS INTEGER)) PERSISTED)"),
    ("sqlite", "CREATE TABLE t (a INT, b INT GENERATED ALWAYS AS (a + 1) STORED)",
     "CREATE TABLE t (a INTEGER, b AS (CAST(a + 1 AS INTEGER)) PERSISTED)"),
    ("duckdb", "CREATE TABLE t (a INT, b AS (a + 1))", "CREATE TABLE t (a INTEGER, b AS (a + 1))"),
    ("tsql", "CREATE TABLE t (a INT, b AS (a + 1) PERSISTED)", "CREATE TABLE t (a INTEGER, b AS (a + 1) PERSISTED)"),
]


@pytest.mark.parametrize("read,sql,expected", COMPUTED_COLUMNS,
                         ids=[f"{c[0]}-{i}" for i, c in enumerate(COMPUTED_COLUMNS)])
def test_computed_column_keeps_its_type_for_tsql(read, sql, expected):
    assert written(sql, read, "tsql") == expected
