"""Constructs written for targets whose engines are not run here (the
ClickHouse, Spark, Hive and Trino families), and MariaDB's missing LATERAL:
each is written in a form the target reads with the source's meaning, or it
is reported. Under raise a report fails the call; under warn it is an
UnsupportedWarning and the statement is still written."""

import warnings

import pytest

import _tarnwick_sql as tw
from report_cases import check_under_raise, check_under_warn, label, reported


LATERAL = "SELECT * FROM t, LATERAL (SELECT b FROM u WHERE u.a = t.a) AS x"
APPLY = "SELECT * FROM t CROSS APPLY (SELECT b FROM u WHERE u.a = t.a) AS x"
KEPT_TEXT = "statements kept as text of the source dialect"
FILE_FORMAT = "CREATE FILE FORMAT f TYPE = CSV"

CASES = [
    # sql, read, write, expected: the written text or reported(feature)
    # MariaDB, which runs the MySQL target's SQL, has no LATERAL.
    (LATERAL, "postgres", "mysql", reported("LATERAL joins and subqueries")),
    (APPLY, "tsql", "mysql", reported("LATERAL joins and subqueries")),
    (LATERAL, "postgres", "duckdb", LATERAL),
    # ClickHouse's SAMPLE k is a ratio of the rows up to 1, a number of rows
    # above: written as a percentage or a count elsewhere, and back.
    ("SELECT * FROM t SAMPLE 0.1", "clickhouse", "clickhouse", "SELECT * FROM t SAMPLE 0.1"),
    ("SELECT * FROM t SAMPLE 10000", "clickhouse", "clickhouse", "SELECT * FROM t SAMPLE 10000"),
    ("SELECT * FROM t SAMPLE 1/10 OFFSET 1/2", "clickhouse", "clickhouse",
     "SELECT * FROM t SAMPLE 1 / 10 OFFSET 1 / 2"),
    ("SELECT * FROM t SAMPLE 0.1", "clickhouse", "spark", "SELECT * FROM t TABLESAMPLE (10 PERCENT)"),
    ("SELECT * FROM t SAMPLE 0.1", "clickhouse", "trino", "SELECT * FROM t TABLESAMPLE BERNOULLI (10)"),
    ("SELECT * FROM t SAMPLE 1/8", "clickhouse", "postgres", "SELECT * FROM t TABLESAMPLE BERNOULLI (12.5)"),
    ("SELECT * FROM t SAMPLE 0.005", "clickhouse", "duckdb", "SELECT * FROM t TABLESAMPLE (0.5 PERCENT)"),
    ("SELECT * FROM t SAMPLE 10000", "clickhouse", "spark", "SELECT * FROM t TABLESAMPLE (10000 ROWS)"),
    ("SELECT * FROM t SAMPLE 10000", "clickhouse", "trino", reported("TABLESAMPLE by row count")),
    ("SELECT * FROM t TABLESAMPLE (10 PERCENT)", "spark", "clickhouse", "SELECT * FROM t SAMPLE 0.1"),
    ("SELECT * FROM t TABLESAMPLE BERNOULLI (25)", "postgres", "clickhouse", "SELECT * FROM t SAMPLE 0.25"),
    ("SELECT * FROM t TABLESAMPLE (50 ROWS)", "spark", "clickhouse", "SELECT * FROM t SAMPLE 50"),
    # An interval of a column: the Spark family's interval literal holds a
    # constant only, Hive reads the amount in parentheses and has no WEEK.
    ("SELECT d - INTERVAL id MONTH FROM t", "mysql", "spark", "SELECT d - id * INTERVAL '1' MONTH FROM t"),
    ("SELECT d + INTERVAL (id * 2) DAY FROM t", "mysql", "databricks",
     "SELECT d + (id * 2) * INTERVAL '1' DAY FROM t"),
    ("SELECT INTERVAL (a + b) WEEK FROM t", "duckdb", "spark", "SELECT (a + b) * INTERVAL '7' DAY FROM t"),
    ("SELECT d - INTERVAL id MONTH FROM t", "mysql", "hive", "SELECT d - INTERVAL (id) MONTH FROM t"),
    ("SELECT INTERVAL (a + b) WEEK FROM t", "duckdb", "hive", "SELECT INTERVAL ((a + b) * 7) DAY FROM t"),
    # A statement kept as the source's text is the source's SQL only.
    (FILE_FORMAT, "snowflake", "snowflake", FILE_FORMAT),
    (FILE_FORMAT, "snowflake", "trino", reported(KEPT_TEXT)),
    (FILE_FORMAT, "snowflake", "spark", reported(KEPT_TEXT)),
    (FILE_FORMAT, "snowflake", "duckdb", reported(KEPT_TEXT)),
    ("SELECT CAST(s AS DATE FORMAT 'YYYY-MM-DD')", "bigquery", "trino",
     "SELECT CAST(DATE_PARSE(s, '%Y-%m-%d') AS DATE)"),
    ("SELECT CAST(s AS TIMESTAMP FORMAT 'YYYY-MM-DD')", "bigquery", "trino", reported("CAST ... FORMAT")),
    ("SELECT groupConcat(',')(x) FROM t", "clickhouse", "trino",
     reported("parametric aggregates (f(parameters)(arguments))")),
    ("SELECT * FROM ML.PREDICT(MODEL m, TABLE d.t)", "bigquery", "trino",
     reported("BigQuery ML functions (ML.PREDICT and the like)")),
    ("CREATE DOMAIN d AS TEXT CHECK (VALUE <> '')", "postgres", "spark",
     reported("CREATE TYPE and CREATE DOMAIN")),
]


@pytest.mark.parametrize("sql, read, write, expected", CASES, ids=[label(c) for c in CASES])
def test_under_raise(sql, read, write, expected):
    check_under_raise(sql, read, write, expected)


@pytest.mark.parametrize("sql, read, write, expected", CASES, ids=[label(c) for c in CASES])
def test_under_warn(sql, read, write, expected):
    check_under_warn(sql, read, write, expected)


# What a sample's target cannot hold is noted and the rest is written.
NOTED = [
    ("SELECT * FROM t SAMPLE 1/10 OFFSET 1/2", "clickhouse", "spark", "SAMPLE ... OFFSET"),
    ("SELECT * FROM t TABLESAMPLE (1 ROWS)", "spark", "clickhouse",
     "TABLESAMPLE of a number of rows that is not a whole number above 1"),
    ("SELECT * FROM t TABLESAMPLE (BUCKET 1 OUT OF 4)", "hive", "clickhouse", "TABLESAMPLE (BUCKET x OUT OF y)"),
    ("CREATE ICEBERG TABLE t CATALOG = 'c' EXTERNAL_VOLUME = v", "snowflake", "spark",
     "ICEBERG table (Iceberg files in an external volume)"),
]


@pytest.mark.parametrize("sql, read, write, note", NOTED, ids=[f"{c[1]}->{c[2]}:{c[0][:40]}" for c in NOTED])
def test_sample_notes(sql, read, write, note):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        tw.transpile(sql, read=read, write=write, unsupported_level="warn")
    notes = [str(w.message) for w in caught if w.category is tw.UnsupportedWarning]
    assert any(note in n for n in notes), notes
    # Under raise the note fails the call.
    with pytest.raises(tw.TarnwickError):
        tw.transpile(sql, read=read, write=write, unsupported_level="raise")
