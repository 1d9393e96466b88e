"""Constructs the reader used to refuse or lose: each is read, written for a
dialect, and the written text reads back to the same text (a fixpoint)."""

import pytest

import _tarnwick_sql as tw

# (read dialect, SQL, write dialect, the text written)
CASES = [
    # MySQL's prefix ! is NOT.
    ("mysql", "SELECT !(1 = 2)", "mysql", "SELECT NOT (1 = 2)"),
    ("mysql", "SELECT !a, ! !b", "mysql", "SELECT NOT a, NOT NOT b"),
    # One-word interval spans: HOUR_MINUTE is HOUR TO MINUTE.
    ("mysql", "SELECT d + INTERVAL '1:30' HOUR_MINUTE", "mysql", "SELECT d + INTERVAL '1:30' HOUR_MINUTE"),
    ("mysql", "SELECT d - INTERVAL '1 2' day_hour", "mysql", "SELECT d - INTERVAL '1 2' DAY_HOUR"),
    ("mysql", "SELECT d + INTERVAL '1:30' HOUR_MINUTE", "postgresql",
     "SELECT d + INTERVAL '1:30' HOUR TO MINUTE"),
    # (an interval alone is no MySQL value, so the span is written in arithmetic)
    ("postgresql", "SELECT d + INTERVAL '1-2' YEAR TO MONTH", "mysql", "SELECT d + INTERVAL '1-2' YEAR_MONTH"),
    # DuckDB's integer division and its LISTAGG with the order inside.
    ("duckdb", "SELECT 7 // 2", "duckdb", "SELECT 7 // 2"),
    ("duckdb", "SELECT listagg(v, '-' ORDER BY v) FROM w", "duckdb",
     "SELECT LISTAGG(v, '-' ORDER BY v) FROM w"),
    # LIMIT ALL is no limit.
    ("postgresql", "SELECT a FROM t LIMIT ALL OFFSET 2", "postgresql", "SELECT a FROM t OFFSET 2"),
    ("postgresql", "SELECT a FROM t LIMIT ALL", "postgresql", "SELECT a FROM t"),
    ("duckdb", "SELECT a FROM t UNION SELECT b FROM u LIMIT ALL", "duckdb",
     "SELECT a FROM t UNION SELECT b FROM u"),
    # A set operator after a parenthesised FROM item belongs to the query,
    # unless the item's own parentheses enclose it.
    ("generic", "SELECT COUNT(*) FROM (SELECT a FROM t) UNION SELECT 5", "generic",
     "SELECT COUNT(*) FROM (SELECT a FROM t) UNION SELECT 5"),
    ("generic", "SELECT * FROM ((SELECT 1) UNION SELECT 2) AS s", "generic",
     "SELECT * FROM ((SELECT 1) UNION SELECT 2) AS s"),
    # DESCRIBE keeps the object's kind and name.
    ("snowflake", "DESCRIBE WAREHOUSE w1", "snowflake", "DESCRIBE WAREHOUSE w1"),
    ("snowflake", "DESCRIBE SEQUENCE s1", "snowflake", "DESCRIBE SEQUENCE s1"),
    ("snowflake", "DESCRIBE SHARE s1", "snowflake", "DESCRIBE SHARE s1"),
    ("snowflake", "DESC PIPE my_pipe", "snowflake", "DESCRIBE PIPE my_pipe"),
    ("snowflake", "DESC STAGE db.sc.st", "snowflake", "DESCRIBE STAGE db.sc.st"),
    ("snowflake", "DESCRIBE STREAM s1", "snowflake", "DESCRIBE STREAM s1"),
    ("snowflake", "DESCRIBE TASK t1", "snowflake", "DESCRIBE TASK t1"),
    ("snowflake", "DESCRIBE pipe", "snowflake", "DESCRIBE TABLE pipe"),
    ("spark", "DESCRIBE SCHEMA db1", "spark", "DESCRIBE SCHEMA db1"),
    # EXPLAIN options besides ANALYZE, and RETURNS type NOT NULL, have no
    # place in their nodes: those statements are kept as written.
    ("postgresql", "EXPLAIN (ANALYZE TRUE, VERBOSE) SELECT 1", "postgresql",
     "EXPLAIN (ANALYZE TRUE, VERBOSE) SELECT 1"),
    ("postgresql", "EXPLAIN (VERBOSE) SELECT 1", "postgresql", "EXPLAIN (VERBOSE) SELECT 1"),
    ("postgresql", "EXPLAIN (ANALYZE) SELECT 1", "postgresql", "EXPLAIN ANALYZE SELECT 1"),
    ("clickhouse", "TRUNCATE TABLE IF EXISTS t ON CLUSTER c", "clickhouse",
     "TRUNCATE TABLE IF EXISTS t ON CLUSTER c"),
    ("snowflake", "CREATE FUNCTION f() RETURNS FLOAT NOT NULL AS '1'", "snowflake",
     "CREATE FUNCTION f() RETURNS FLOAT NOT NULL AS '1'"),
    ("tsql", "CREATE EXTERNAL TABLE t WITH (LOCATION = '/x/', DATA_SOURCE = ds) AS SELECT * FROM s", "tsql",
     "CREATE EXTERNAL TABLE t WITH (LOCATION='/x/', DATA_SOURCE=ds) AS SELECT * FROM s"),
    ("bigquery", "DECLARE x STRUCT<f1 STRING> DEFAULT ('a')", "bigquery",
     "DECLARE x STRUCT<f1 STRING> DEFAULT ('a')"),
    ("tsql", "ALTER PROCEDURE p AS BEGIN SELECT 1; END", "tsql", "ALTER PROCEDURE p AS BEGIN SELECT 1; END"),
    # Comments: one after AS on a line of its own, and nested block comments
    # where the target reads them nested.
    ("tsql", "CREATE VIEW v AS\n-- c\nSELECT 1 AS a", "tsql", "CREATE VIEW v AS /* c */ SELECT 1 AS a"),
    ("postgresql", "SELECT 1 /* a /* b */ c */", "postgresql", "SELECT 1 /* a /* b */ c */"),
    ("postgresql", "SELECT 1 /* a /* b */ c */", "sqlite", "SELECT 1 /* a / * b * / c */"),
    ("generic", "SELECT 1 /* a /* b */ c */", "generic", "SELECT 1 /* a /* b */ c */"),
    # PIVOT with two FOR items, in the form the writer gives them.
    ("duckdb", "SELECT * FROM t PIVOT (SUM(x) FOR a IN (1, 2) FOR b IN ('x', 'y'))", "duckdb",
     "SELECT * FROM t PIVOT(SUM(x) FOR a IN (1, 2) b IN ('x', 'y'))"),
    # Array constructors in each target's spelling; Snowflake's PUT.
    ("postgresql", "SELECT ARRAY[1, 2]", "postgresql", "SELECT ARRAY[1, 2]"),
    ("postgresql", "SELECT ARRAY[1, 2]", "spark", "SELECT ARRAY(1, 2)"),
    ("postgresql", "SELECT ARRAY[1, 2]", "duckdb", "SELECT [1, 2]"),
    ("duckdb", "SELECT [1, 2]", "duckdb", "SELECT [1, 2]"),
    ("snowflake", "PUT file:///tmp/data.csv @my_stage", "snowflake", "PUT file:///tmp/data.csv @my_stage"),
]


@pytest.mark.parametrize("read,sql,write,expected", CASES, ids=[f"{c[0]}-{c[2]}:{c[1][:40]}" for c in CASES])
def test_read_and_written_back(read, sql, write, expected):
    written = tw.transpile(sql, read=read, write=write, unsupported_level="raise")
    assert written == [expected]
    assert tw.transpile(expected, read=write, write=write, unsupported_level="raise") == [expected]


def test_bang_binds_as_a_prefix_operator():
    # ! binds tighter than comparison, so !a = b compares NOT a with b, and
    # keeps doing so when written with NOT.
    tree = tw.parse_one("SELECT !a = b", read="mysql").expressions[0]
    assert type(tree) is tw.Eq and type(tree.this) is tw.Paren and type(tree.this.this) is tw.Not
    assert tw.transpile("SELECT !a = b, !a AND b, !a + 1", read="mysql", write="mysql") == [
        "SELECT (NOT a) = b, NOT a AND b, (NOT a) + 1"]
    # Outside MySQL's family ! stays refused at the start of an operand.
    with pytest.raises(tw.ParseError):
        tw.parse_one("SELECT !(1 = 2)", read="postgresql")


def test_describe_kind_words_still_name_tables():
    # Without a name after it, the word is the described table.
    assert tw.transpile("DESCRIBE schema", read="spark", write="spark") == ["DESCRIBE schema"]
    assert tw.transpile("DESCRIBE share.t", read="snowflake", write="snowflake") == ["DESCRIBE TABLE share.t"]
