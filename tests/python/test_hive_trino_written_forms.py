"""What the Hive and Trino families (Trino, Presto, Athena) read, for
constructs of other dialects their grammars reject as they were written:
each is written in a form the target reads with the source's meaning, or it
is reported (under raise a failure with the unsupported error, under warn
one UnsupportedWarning)."""

import warnings

import pytest

import _tarnwick_sql as tw
from report_cases import check_under_raise, check_under_warn, label, reported

VALUES_ALIASES = "SELECT * FROM (VALUES (1, 2)) AS (a, b), (VALUES (3)) AS (c)"
HIVE_SPANS = "INTERVAL spans other than YEAR TO MONTH and DAY TO SECOND"
SQL_FUNCTION = "CREATE FUNCTION with parameters, a result type or a body"

CASES = [
    # sql, read, write, expected: the written text or reported(feature)
    # Hive reads the spans YEAR TO MONTH and DAY TO SECOND only: the others
    # are DAY TO SECOND with every field given, the sign before them all.
    ("SELECT INTERVAL '1:30' HOUR_MINUTE", "mysql", "hive", "SELECT INTERVAL '0 1:30:00' DAY TO SECOND"),
    ("SELECT INTERVAL '-1:30' HOUR_MINUTE", "mysql", "hive", "SELECT INTERVAL '-0 1:30:00' DAY TO SECOND"),
    ("SELECT INTERVAL '-2 3' DAY_HOUR", "mysql", "hive", "SELECT INTERVAL '-2 3:00:00' DAY TO SECOND"),
    ("SELECT INTERVAL '1 2:3' DAY_MINUTE", "mysql", "hive", "SELECT INTERVAL '1 2:3:00' DAY TO SECOND"),
    ("SELECT INTERVAL '1:30:5.5' HOUR_SECOND", "mysql", "hive", "SELECT INTERVAL '0 1:30:5.5' DAY TO SECOND"),
    ("SELECT INTERVAL '30:5' MINUTE_SECOND", "mysql", "hive", "SELECT INTERVAL '0 0:30:5' DAY TO SECOND"),
    ("SELECT INTERVAL '1-2' YEAR_MONTH", "mysql", "hive", "SELECT INTERVAL '1-2' YEAR TO MONTH"),
    ("SELECT INTERVAL x HOUR_MINUTE", "mysql", "hive", reported(HIVE_SPANS)),
    ("SELECT INTERVAL '1:30:5' HOUR_MINUTE", "mysql", "hive", reported(HIVE_SPANS)),
    ("SELECT INTERVAL '1:30' HOUR_MINUTE", "mysql", "spark", "SELECT INTERVAL '1:30' HOUR TO MINUTE"),
    # Hive's DATE_ADD adds days: an interval of another unit is added by +.
    ("SELECT TIMESTAMPADD('hour', n, ts)", "vertica", "hive", "SELECT ts + INTERVAL (n) HOUR"),
    ("SELECT TIMESTAMPADD('hour', 3, ts)", "vertica", "athena", "SELECT DATE_ADD('HOUR', 3, ts)"),
    # Oracle's DATE holds the time to the second: the target's own
    # timestamp type, which in Hive takes no precision.
    ("SELECT CAST(x AS DATE)", "oracle", "hive", "SELECT CAST(x AS TIMESTAMP)"),
    ("SELECT CAST(x AS DATE)", "oracle", "bigquery", "SELECT CAST(x AS DATETIME)"),
    ("SELECT CAST(x AS DATE)", "oracle", "trino", "SELECT CAST(x AS TIMESTAMP(0))"),
    ("SELECT CAST(x AS TIMESTAMP(9) WITH TIME ZONE)", "oracle", "trino",
     "SELECT CAST(x AS TIMESTAMP(9) WITH TIME ZONE)"),
    # A FROM item named by its columns alone gets a table name in Trino.
    (VALUES_ALIASES, "generic", "trino", "SELECT * FROM (VALUES (1, 2)) AS _t(a, b), (VALUES (3)) AS _t_2(c)"),
    (VALUES_ALIASES, "generic", "athena", "SELECT * FROM (VALUES (1, 2)) AS _t(a, b), (VALUES (3)) AS _t_2(c)"),
    ("SELECT * FROM (SELECT 1) AS s(a)", "postgres", "trino", "SELECT * FROM (SELECT 1) AS s(a)"),
    # Trino's AT TIME ZONE reads a literal zone only.
    ("SELECT STRING(ts, tz)", "bigquery", "trino",
     "SELECT CAST(AT_TIMEZONE(CAST(ts AS TIMESTAMP) AT TIME ZONE 'UTC', tz) AS VARCHAR)"),
    ("SELECT STRING(ts, 'Europe/Paris')", "bigquery", "trino",
     "SELECT CAST(CAST(ts AS TIMESTAMP) AT TIME ZONE 'UTC' AT TIME ZONE 'Europe/Paris' AS VARCHAR)"),
    # Athena's CREATE VIEW, as Trino's, takes no column list.
    ("CREATE VIEW v (a, b) AS SELECT x, y AS z FROM t", "postgres", "athena",
     "CREATE VIEW v AS SELECT x AS a, y AS b FROM t"),
    # Hive's functions are classes.
    ("CREATE FUNCTION f(a INT) RETURNS INT DETERMINISTIC RETURN a + 1", "mysql", "hive", reported(SQL_FUNCTION)),
    ("CREATE FUNCTION f() RETURNS TABLE AS RETURN SELECT 1 AS x", "tsql", "hive", reported(SQL_FUNCTION)),
    ("CREATE FUNCTION f AS 'x.Y' USING JAR 'a.jar'", "spark", "hive", "CREATE FUNCTION f AS 'x.Y' USING JAR 'a.jar'"),
    ("ALTER VIEW v OWNER TO o", "postgres", "hive", reported("ALTER VIEW ... OWNER TO")),
    ("CREATE MATERIALIZED VIEW mv (a, b) AS SELECT 1, 2", "postgres", "hive",
     reported("column lists of materialized views")),
    ("SET @v = 1", "tsql", "hive", reported("SET of a variable or of the character set")),
    ("SET NAMES utf8mb4", "mysql", "hive", reported("SET of a variable or of the character set")),
    ("ANALYZE TABLE t COMPUTE DELTA STATISTICS", "databricks", "hive",
     reported("ANALYZE ... COMPUTE DELTA STATISTICS")),
    ("SELECT SUM(a) OVER (ORDER BY d RANGE BETWEEN INTERVAL 1 DAY PRECEDING AND CURRENT ROW) FROM t", "duckdb",
     "hive", reported("RANGE window frames with an INTERVAL offset")),
    ("CREATE INDEX i ON t (a, b DESC)", "mysql", "hive", reported("CREATE INDEX; index keys with a sort order")),
    ("SELECT ARRAY(SELECT a FROM t)", "bigquery", "hive", reported("ARRAY of a subquery")),
    # LEFT and RIGHT are words of joins there: a call of another arity,
    # which no reading typed, is copied as written.
    ("SELECT LEFT(s, 2, 3)", "snowflake", "trino", reported("LEFT and RIGHT with other than two arguments")),
    ("SELECT LEFT(s, 2, 3)", "snowflake", "hive", reported("LEFT and RIGHT with other than two arguments")),
    # Types of a user's: none in Hive; Trino's type names have no schema.
    ("SELECT CAST(x AS my_type)", "postgres", "hive", reported("user-defined types")),
    ('CREATE TABLE t (a "my type")', "postgres", "hive", reported("user-defined types")),
    ("CREATE TABLE t (a my_type)", "postgres", "hive", reported("user-defined types")),
    ('CREATE TABLE t (b s."My T")', "generic", "trino", reported("user-defined types named with a schema")),
    ('CREATE TABLE t (a "my.type")', "generic", "trino", 'CREATE TABLE t (a "my.type")'),
    ("SELECT TRANSFORM(arr, x INT -> x + 1)", "snowflake", "trino", reported("lambda parameters with a data type")),
    ("SELECT TRANSFORM(arr, x -> x + 1)", "spark", "trino", "SELECT TRANSFORM(arr, x -> x + 1)"),
    ("SELECT JSON_QUERY(doc, 2) FROM t", "mysql", "trino",
     reported("JSON_QUERY with a path that is not a text literal")),
    ("SELECT JSON_QUERY(doc, '$.a') FROM t", "mysql", "trino", "SELECT JSON_QUERY(doc, '$.a') FROM t"),
    ("SELECT x FROM (SELECT EXPLODE(ARRAY(1, 2)) AS x) AS s", "spark", "trino",
     reported("UNNEST in the select list of a subquery or a set operation")),
    # Hive's names: a reserved word as a schema's function, a name that
    # starts with "_", are quoted.
    ("SELECT sch.div(7, 2)", "postgres", "hive", "SELECT sch.`div`(7, 2)"),
    ("SELECT _my_f(s)", "snowflake", "hive", "SELECT `_my_f`(s)"),
    ("SELECT sch.div(7, 2)", "postgres", "trino", "SELECT sch.div(7, 2)"),
    # Hive's FOR COLUMNS without a list is every column.
    ("ANALYZE TABLE t COMPUTE STATISTICS FOR ALL COLUMNS", "spark", "hive",
     "ANALYZE TABLE t COMPUTE STATISTICS FOR COLUMNS"),
    ("ANALYZE TABLE t COMPUTE STATISTICS FOR ALL COLUMNS", "spark", "databricks",
     "ANALYZE TABLE t COMPUTE STATISTICS FOR ALL COLUMNS"),
    # Hive's TBLPROPERTIES values are strings; Spark reads numbers there.
    ("CREATE TABLE t (a INT) WITH (fillfactor = 70)", "postgres", "hive",
     "CREATE TABLE t (a INT) TBLPROPERTIES ('fillfactor'='70')"),
    ("CREATE TABLE t (a INT) WITH (fillfactor = 70)", "postgres", "spark",
     "CREATE TABLE t (a INT) TBLPROPERTIES ('fillfactor'=70)"),
    # Hive's grammar has no ARRAY[...] literal.
    ("SELECT ARRAY_CONSTRUCT(1, 2)", "generic", "hive", "SELECT ARRAY(1, 2)"),
    # Hive's FROM reads VALUES in parentheses only.
    ("SELECT 1 UNION VALUES (2)", "postgres", "hive", "SELECT 1 UNION SELECT * FROM (VALUES (2)) AS `_values`"),
    # Hive's ADD CONSTRAINT takes a name: one is made of the table, the
    # first column and the kind.
    ("ALTER TABLE t ADD UNIQUE (b)", "mysql", "hive", "ALTER TABLE t ADD CONSTRAINT t_b_key UNIQUE (b)"),
    ("ALTER TABLE t ADD PRIMARY KEY (a, b)", "mysql", "hive", "ALTER TABLE t ADD CONSTRAINT t_pkey PRIMARY KEY (a, b)"),
    ("ALTER TABLE t ADD CONSTRAINT u UNIQUE (b)", "mysql", "hive", "ALTER TABLE t ADD CONSTRAINT u UNIQUE (b)"),
]


@pytest.mark.parametrize("sql, read, write, expected", CASES, ids=[label(c) for c in CASES])
def test_under_raise(sql, read, write, expected):
    check_under_raise(sql, read, write, expected)


@pytest.mark.parametrize("sql, read, write, expected", CASES, ids=[label(c) for c in CASES])
def test_under_warn(sql, read, write, expected):
    check_under_warn(sql, read, write, expected)


@pytest.mark.parametrize("target", ["tidb", "singlestore"])
def test_index_key_prefix_is_read_back_as_a_prefix(target):
    # TiDB and SingleStore read MySQL's key prefix name(10): the text written
    # for them reads back as a prefix of the column, not as a call of NAME.
    [text] = tw.transpile("CREATE INDEX i ON t (name(10), (lower(f)))", read="mysql", write=target)
    assert text == "CREATE INDEX i ON t(name(10), (LOWER(f)))"
    [tree] = tw.parse(text, read=target)
    assert "prefix_length=10" in repr(tree) and "Function(" not in repr(tree), repr(tree)


# A partition kind Doris reads by its word (kept as the source's text) is
# its own: BigQuery and ClickHouse would read PARTITION BY FOO (a) as a call
# of FOO. The writer reports it: a generation error under raise, a note
# under warn.
PARTITION_FOO = "the table property PARTITION BY FOO of the source dialect is not supported by the target dialect"


@pytest.mark.parametrize("target", ["bigquery", "clickhouse"])
def test_source_text_partition_kind_is_reported(target):
    sql = "CREATE TABLE t (a INT) PARTITION BY FOO (a)"
    with pytest.raises(tw.GenerateError, match="PARTITION BY FOO"):
        tw.transpile(sql, read="doris", write=target, unsupported_level="raise")
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        [text] = tw.transpile(sql, read="doris", write=target, unsupported_level="warn")
    assert [str(w.message) for w in caught if w.category is tw.UnsupportedWarning] == [PARTITION_FOO]
    assert "FOO(" not in text
