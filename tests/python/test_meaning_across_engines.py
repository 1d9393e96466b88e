"""Constructs of PostgreSQL, SQLite and DuckDB whose meaning another engine
reads otherwise: the text written for each target, and the reports where a
target has no form. The rows are checked on the engines by the harness
(tests/engines/cases/engine_meaning.txt)."""

import pytest

import _tarnwick_sql as tw

CASES = [
    # Integer division truncates in PostgreSQL and SQLite, gives the fraction in MySQL and DuckDB.
    ("postgresql", "mysql", "SELECT 7 / 2, -7 / 2, COUNT(*) / 3, CAST(n AS INTEGER) / 4",
     "SELECT 7 DIV 2, -7 DIV 2, COUNT(*) DIV 3, CAST(n AS SIGNED) DIV 4"),
    ("sqlite", "duckdb", "SELECT 7 / 2, (1 + 6) / 2", "SELECT 7 // 2, (1 + 6) // 2"),
    # Fractional operands keep the division as written (an integer or a
    # column and a bare column of unknown type are reported).
    ("postgresql", "mysql", "SELECT AVG(n) / m, 7 / 2.0, 7.5 / 2, n / 2.5",
     "SELECT AVG(n) / m, 7 / 2.0, 7.5 / 2, n / 2.5"),
    ("postgresql", "postgresql", "SELECT 7 / 2", "SELECT 7 / 2"),
    # SQLite's LIKE ignores ASCII case.
    ("sqlite", "postgresql", "SELECT a LIKE 'B%', a NOT LIKE 'x!_' ESCAPE '!'",
     "SELECT a ILIKE 'B%', a NOT ILIKE 'x!_' ESCAPE '!'"),
    ("sqlite", "duckdb", "SELECT a LIKE 'B%'", "SELECT a ILIKE 'B%'"),
    ("sqlite", "mysql", "SELECT a LIKE 'B%'", "SELECT LOWER(a) LIKE LOWER('B%')"),
    ("sqlite", "sqlite", "SELECT a LIKE 'B%'", "SELECT a LIKE 'B%'"),
    # A case-sensitive LIKE is GLOB in SQLite, GLOB's own wildcards bracketed and escapes resolved.
    ("postgresql", "sqlite", "SELECT a LIKE 'B_%'", "SELECT a GLOB 'B?*'"),
    ("duckdb", "sqlite", "SELECT a LIKE 'a*?[%', a NOT LIKE 'x!_!%' ESCAPE '!'",
     "SELECT a GLOB 'a[*][?][[]*', NOT a GLOB 'x_%'"),
    # SQLite's glob(X, Y) is Y GLOB X; GLOB names no built-in elsewhere.
    ("sqlite", "postgresql", "SELECT glob('A?*', a)", "SELECT CAST(a AS TEXT) ~ '^A..*$'"),
    ("sqlite", "duckdb", "SELECT glob('[^a]*', a)", "SELECT CAST(a AS TEXT) GLOB '[!a]*'"),
    ("postgresql", "postgresql", "SELECT glob('A*', a)", "SELECT GLOB('A*', a)"),
    # SQLite's CAST of a fraction to an integer truncates; the others round.
    # A column's text is read as its leading integer.
    ("sqlite", "postgresql", "SELECT CAST(49.99 AS INTEGER), CAST(-2.5 AS BIGINT), CAST(x AS INTEGER)",
     "SELECT CAST(TRUNC(49.99) AS INT), CAST(TRUNC(-2.5) AS BIGINT), "
     "CAST(COALESCE(SUBSTRING(CAST(x AS TEXT) FROM '^[[:space:]]*[-+]?[0-9]+'), CASE WHEN CAST(x AS TEXT) = 'true' THEN '1' WHEN NOT x IS NULL THEN '0' END) AS BIGINT)"),
    ("sqlite", "mysql", "SELECT CAST(49.99 AS INTEGER)", "SELECT CAST(TRUNCATE(49.99, 0) AS SIGNED)"),
    ("sqlite", "duckdb", "SELECT CAST(7 AS INTEGER)", "SELECT CAST(7 AS INT)"),
    # SQLite's scalar max and min are NULL when an argument is NULL.
    ("sqlite", "postgresql", "SELECT max(1, NULL), min(2, x), max(1, 3)",
     "SELECT NULL, CASE WHEN x IS NULL THEN NULL ELSE LEAST(2, x) END, GREATEST(1, 3)"),
    ("sqlite", "duckdb", "SELECT max(a, b)",
     "SELECT CASE WHEN a IS NULL OR b IS NULL THEN NULL ELSE GREATEST(a, b) END"),
    ("sqlite", "postgresql", "SELECT max(a) FROM t", "SELECT MAX(a) FROM t"),
    # SIMILAR TO matches the whole text with SQL wildcards; DuckDB's takes a regular expression.
    ("postgresql", "duckdb", "SELECT 'Jack' SIMILAR TO 'J%', 'a.b' NOT SIMILAR TO 'a_(b|c)'",
     "SELECT REGEXP_MATCHES('Jack', '^(?:J.*)$'), NOT REGEXP_MATCHES('a.b', '^(?:a.(b|c))$')"),
    ("postgresql", "mysql", "SELECT x SIMILAR TO '1.5\\%'", "SELECT x REGEXP '^(?:1\\\\.5\\\\%)$'"),
    # regexp_full_match is anchored for the targets that match anywhere.
    ("duckdb", "postgresql", "SELECT regexp_full_match(a, 'J.*'), regexp_full_match(a, p)",
     "SELECT a ~ '^(?:J.*)$', a ~ ('^(?:' || p || ')$')"),
    ("duckdb", "mysql", "SELECT regexp_full_match(a, 'ac')", "SELECT a REGEXP '^(?:ac)$'"),
    # SQLite lets a CTE name itself without RECURSIVE.
    ("sqlite", "postgresql", "WITH c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 3) SELECT n FROM c",
     "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 3) SELECT n FROM c"),
    ("sqlite", "mysql", "WITH a AS (SELECT 1), b AS (SELECT * FROM b) SELECT * FROM a",
     "WITH RECURSIVE a AS (SELECT 1), b AS (SELECT * FROM b) SELECT * FROM a"),
    ("sqlite", "duckdb", "WITH a AS (SELECT 1) SELECT * FROM a", "WITH a AS (SELECT 1) SELECT * FROM a"),
    ("sqlite", "postgresql", "WITH a AS (SELECT * FROM s.a) SELECT * FROM a",
     "WITH a AS (SELECT * FROM s.a) SELECT * FROM a"),
    # SQLite has no DATE type: the date part of a text is DATE(x).
    ("postgresql", "sqlite", "SELECT CAST(x AS DATE), CAST('2023-05-01 10:20:30' AS DATE)",
     "SELECT DATE(x), DATE('2023-05-01 10:20:30')"),
    ("mysql", "sqlite", "SELECT CAST(x AS DATE)", "SELECT DATE(x)"),
    # Date formats: PostgreSQL templates, strftime codes and MySQL's codes converted field by field.
    ("postgresql", "duckdb", "SELECT to_char(d, 'DD/MM/YYYY HH24:MI:SS'), to_char(d, 'IYYY-\"W\"IW')",
     "SELECT STRFTIME(d, '%d/%m/%Y %H:%M:%S'), STRFTIME(d, '%G-W%V')"),
    ("postgresql", "mysql", "SELECT to_char(d, 'Mon DD, YYYY HH12:MI AM')",
     "SELECT DATE_FORMAT(d, '%b %d, %Y %I:%i %p')"),
    ("postgresql", "sqlite", "SELECT to_char(d, 'YYYY-MM-DD \"at\" HH24')", "SELECT STRFTIME('%Y-%m-%d at %H', d)"),
    ("duckdb", "postgresql", "SELECT strftime(d, '%G-W%V')", "SELECT TO_CHAR(d, 'IYYY-\"W\"IW')"),
    ("duckdb", "mysql", "SELECT strftime(d, '%G-W%V %H:%M')", "SELECT DATE_FORMAT(d, '%x-W%v %H:%i')"),
    ("duckdb", "sqlite", "SELECT strftime(d, '%Y-%m-%d %%')", "SELECT STRFTIME('%Y-%m-%d %%', d)"),
    ("mysql", "postgresql", "SELECT DATE_FORMAT(d, '%D %M')", "SELECT TO_CHAR(d, 'FMDDth FMMonth')"),
    ("postgresql", "duckdb", "SELECT to_char(d, 'Month')", "SELECT RPAD(STRFTIME(d, '%B'), 9, ' ')"),
    # TRY_CAST gives NULL where the cast fails; PostgreSQL and MySQL have none.
    ("duckdb", "postgresql", "SELECT TRY_CAST('abc' AS INTEGER), TRY_CAST(' 7 ' AS INTEGER), TRY_CAST(2.5 AS INTEGER)",
     "SELECT CAST(NULL AS INT), CAST(' 7 ' AS INT), CAST(2.5 AS INT)"),
    ("duckdb", "mysql", "SELECT TRY_CAST('1e3' AS BIGINT)", "SELECT CAST(CAST('1e3' AS DECIMAL(38, 0)) AS SIGNED)"),
    ("duckdb", "postgresql", "SELECT TRY_CAST(x AS INTEGER)",
     "SELECT CASE WHEN CAST(x AS TEXT) ~ '^\\s*[-+]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][-+]?[0-9]+)?\\s*$' "
     "THEN CAST(CAST(x AS DECIMAL(38, 0)) AS INT) END"),
    # Calls of one engine in the forms of the others.
    ("postgresql", "duckdb", "SELECT num_nulls(a, b), num_nonnulls(a)",
     "SELECT (CASE WHEN a IS NULL THEN 1 ELSE 0 END + CASE WHEN b IS NULL THEN 1 ELSE 0 END), "
     "(CASE WHEN NOT a IS NULL THEN 1 ELSE 0 END)"),
    ("postgresql", "sqlite", "SELECT btrim(s), btrim(s, 'x')", "SELECT TRIM(s), TRIM(s, 'x')"),
    ("postgresql", "mysql", "SELECT btrim(s, 'x')", "SELECT TRIM(BOTH 'x' FROM s)"),
    ("postgresql", "mysql", "SELECT width_bucket(n, 0, 40, 4)",
     "SELECT CASE WHEN n < 0 THEN 0 WHEN n >= 40 THEN (4) + 1 "
     "ELSE CAST(FLOOR(CAST((n - 0) AS DOUBLE) * (4) / (40 - 0)) AS SIGNED) + 1 END"),
    ("sqlite", "postgresql", "SELECT total(a), unixepoch(x) FROM t",
     "SELECT CAST(COALESCE(SUM(a), 0) AS DOUBLE PRECISION), CAST(EXTRACT(EPOCH FROM CAST(x AS TIMESTAMP)) AS BIGINT) "
     "FROM t"),
    ("sqlite", "mysql", "SELECT unixepoch(x)", "SELECT CAST(UNIX_TIMESTAMP(CAST(x AS DATETIME(6))) AS SIGNED)"),
    ("duckdb", "postgresql", "SELECT list_append(l, 3)", "SELECT ARRAY_APPEND(l, 3)"),
    ("duckdb", "sqlite", "SELECT TRY_CAST('x1' AS INTEGER), TRY_CAST('12.5' AS BIGINT), TRY_CAST(' 3 ' AS INTEGER)",
     "SELECT CAST(NULL AS INTEGER), CAST(ROUND('12.5') AS BIGINT), CAST(' 3 ' AS INTEGER)"),
    # string_to_array with a NULL delimiter splits into characters.
    ("postgresql", "duckdb", "SELECT string_to_array(s, NULL), string_to_array(s, ',')",
     "SELECT STR_SPLIT(s, ''), STR_SPLIT(s, ',')"),
    # DuckDB divides by zero to an infinity, which SQLite reads from a REAL past its range.
    ("duckdb", "sqlite", "SELECT a / 0, -a / 0.0, a / b, a / 2",
     "SELECT a * 9e999, -a * 9e999, CASE WHEN b = 0 THEN a * 9e999 ELSE CAST(a AS REAL) / b END, "
     "CAST(a AS REAL) / 2"),
    # MySQL converts a call's operand to the type the call takes; DuckDB binds no such call
    # (and writes a whole DOUBLE's text with a '.0' MySQL's has not).
    ("mysql", "duckdb", "SELECT BIT_COUNT(x), BIT_COUNT(7), BIT_COUNT(2.5), BIT_LENGTH(x), BIT_LENGTH('ab'), "
     "BIT_AND(x) FROM t",
     "SELECT BIT_COUNT(CAST(ROUND(x) AS BIGINT)), BIT_COUNT(7), BIT_COUNT(CAST(ROUND(2.5) AS BIGINT)), "
     "BIT_LENGTH(CASE WHEN TYPEOF(x) IN ('DOUBLE', 'FLOAT') THEN REGEXP_REPLACE(CAST(x AS TEXT), '\\.0$', '') "
     "ELSE CAST(x AS TEXT) END), BIT_LENGTH('ab'), COALESCE((CAST(BIT_AND(CAST(ROUND(x) AS BIGINT)) AS INT128) "
     "+ 18446744073709551616) % 18446744073709551616, 18446744073709551615) FROM t"),
    # A number SQLite's json_extract takes from a literal document stays a number; a
    # string, or a document known only at run time, stays the text.
    ("sqlite", "postgresql",
     "SELECT json_extract('{\"a\": [1, 2.5, \"3\"]}', '$.a[0]'), json_extract('{\"a\": [2.5]}', '$.a[0]'), "
     "json_extract('{\"a\": \"3\"}', '$.a'), json_extract(j, '$.a')",
     "SELECT CAST(CAST('{\"a\": [1, 2.5, \"3\"]}' AS JSON) #>> '{a,0}' AS BIGINT), "
     "CAST(CAST('{\"a\": [2.5]}' AS JSON) #>> '{a,0}' AS DOUBLE PRECISION), "
     "CAST('{\"a\": \"3\"}' AS JSON) ->> 'a', CAST(j AS JSON) ->> 'a'"),
    ("sqlite", "mysql", "SELECT json_extract('{\"a\": 1}', '$.a')",
     "SELECT CAST(JSON_UNQUOTE(JSON_EXTRACT('{\"a\": 1}', '$.a')) AS SIGNED)"),
    # JSON_VALUE gives no object or array.
    ("mysql", "duckdb", "SELECT JSON_VALUE(j, '$.a')",
     "SELECT CASE JSON_TYPE(j, '$.a') WHEN 'OBJECT' THEN NULL WHEN 'ARRAY' THEN NULL ELSE j ->> '$.a' END"),
]


@pytest.mark.parametrize("read,write,sql,expected", CASES)
def test_meaning_kept_for_the_target(read, write, sql, expected):
    assert tw.transpile(sql, read=read, write=write, unsupported_level="raise") == [expected]


REPORTED = [
    ("postgresql", "sqlite", "SELECT a LIKE b", "case-sensitive LIKE of a pattern that GLOB cannot express"),
    ("postgresql", "sqlite", "SELECT a LIKE 'ab!' ESCAPE '!'", "case-sensitive LIKE of a pattern that GLOB cannot"),
    ("duckdb", "sqlite", "SELECT a LIKE 'a\\_b'", "case-sensitive LIKE of a pattern that GLOB cannot"),
    ("postgresql", "duckdb", "SELECT a SIMILAR TO p", "SIMILAR TO of a pattern that is not a literal"),
    ("postgresql", "duckdb", "SELECT a SIMILAR TO 'a#%' ESCAPE '#'", "SIMILAR TO of a pattern that is not"),
    ("postgresql", "sqlite", "SELECT a SIMILAR TO 'a%'", "regular expression predicates"),
    ("postgresql", "duckdb", "SELECT string_to_array(s, '')", "string_to_array with an empty delimiter"),
    ("postgresql", "mysql", "SELECT string_to_array(s, ',')", r"string_to_array \(arrays\)"),
    ("postgresql", "sqlite", "SELECT string_to_array(s, NULL)", r"string_to_array \(arrays\)"),
    ("postgresql", "duckdb", "SELECT to_char(d, 'Mon HH12 am')", "TO_CHAR with the format 'Mon HH12 am'"),
    ("postgresql", "mysql", "SELECT to_char(d, 'YYYY Q')", "TO_CHAR with the format 'YYYY Q'"),
    ("postgresql", "duckdb", "SELECT to_char(n, 'FM0000')", "TO_CHAR with the format 'FM0000'"),
    ("postgresql", "mysql", "SELECT to_char(n, '999D99')", r"TO_CHAR with the format '999D99'"),
    ("duckdb", "mysql", "SELECT strftime(d, f)", "STRFTIME with a non-literal format"),
    ("duckdb", "mysql", "SELECT strftime(d, '%g')", "STRFTIME with the format '%g'"),
    ("duckdb", "sqlite", "SELECT strftime(d, '%b')", "STRFTIME with the format '%b'"),
    ("mysql", "duckdb", "SELECT DATE_FORMAT(d, '%D')", "DATE_FORMAT with the format '%D'"),
    ("duckdb", "postgresql", "SELECT TRY_CAST(x AS DATE)", "TRY_CAST to a type other than an integer"),
    ("postgresql", "mysql", "SELECT btrim(s, 'xy')", "btrim of a set of several characters"),
    ("postgresql", "duckdb", "SELECT width_bucket(n, 40, 0, 4)", "width_bucket with bounds other than rising"),
    ("postgresql", "sqlite", "SELECT width_bucket(n, lo, 40, 4)", "width_bucket with bounds other than rising"),
    ("sqlite", "postgresql", "SELECT printf('%5.1f', 5)", "SQLite's printf directive %5.1f"),
    ("duckdb", "postgresql", "SELECT arg_max(name, score, 2) FROM t", "ARG_MAX"),
    ("duckdb", "mysql", "SELECT max_by(DISTINCT name, score) FROM t", "MAX_BY"),
    ("duckdb", "sqlite", "SELECT arg_min(name, score) OVER () FROM t", "ARG_MIN"),
    ("duckdb", "postgresql", "SELECT time_bucket(INTERVAL '1 month', ts)", "TIME_BUCKET of months or years"),
    ("duckdb", "postgresql", "SELECT time_bucket(INTERVAL '1 day', ts, TIMESTAMP '2024-01-01')", "TIME_BUCKET with an origin"),
    ("duckdb", "mysql", "SELECT a / 0", "a division by zero, which DuckDB gives as an infinity"),
    ("duckdb", "singlestore", "SELECT a / -0.0", "a division by zero, which DuckDB gives as an infinity"),
    # A divisor zero only at run time: MySQL's quotient is NULL, DuckDB's an infinity or NaN.
    ("duckdb", "mysql", "SELECT a / (b - 1)", "a division by a divisor that may be zero, which DuckDB gives as an"),
    # SQLite holds DuckDB's infinity (9e999) but no NaN, which 0 / 0 is.
    ("duckdb", "sqlite", "SELECT 0 / b", "a zero divided by a divisor that may be zero, which DuckDB gives as NaN"),
    # DuckDB's NaN for every row, which no DOUBLE of these targets holds.
    ("duckdb", "mysql", "SELECT acosh(0.5)", "ACOSH of a number below 1, which DuckDB gives as NaN"),
    ("duckdb", "sqlite", "SELECT acosh(-(2))", "ACOSH of a number below 1, which DuckDB gives as NaN"),
    ("duckdb", "sqlite", "SELECT corr(2, a) FROM t", "CORR of a constant, which DuckDB gives as NaN"),
    ("duckdb", "mysql", "SELECT regr_slope(a, 2) OVER (ORDER BY a) FROM t",
     "REGR_SLOPE of a constant x, which DuckDB gives as NaN"),
]

# The same calls where the tree does not show a NaN: written with no report.
NAN_NOT_SHOWN = [
    ("duckdb", "mysql", "SELECT acosh(1), acosh(x) FROM t"),
    ("duckdb", "mysql", "SELECT a / 2, a / -0.5, a / NULLIF(b, 0), a / (NULLIF(b, 0)) FROM t"),
    ("duckdb", "sqlite", "SELECT a / b, 5 / b, a / 0 FROM t"),
    ("duckdb", "sqlite", "SELECT corr(a, b), regr_slope(2, a) FROM t"),
]


@pytest.mark.parametrize("read,write,sql", NAN_NOT_SHOWN)
def test_nan_not_shown_is_written(read, write, sql):
    assert len(tw.transpile(sql, read=read, write=write, unsupported_level="raise")) == 1


@pytest.mark.parametrize("read,write,sql,feature", REPORTED)
def test_construct_without_a_form_is_reported(read, write, sql, feature):
    with pytest.raises(tw.TranspileError, match=feature):
        tw.transpile(sql, read=read, write=write, unsupported_level="raise")
    assert len(tw.transpile(sql, read=read, write=write, unsupported_level="ignore")) == 1
