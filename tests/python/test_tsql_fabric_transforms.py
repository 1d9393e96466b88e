"""The per-node transforms of the T-SQL and Fabric targets: names, argument
orders and types of calls, booleans as numbers, ANY / ALL over arrays,
output column names, named windows, formats, MAKE_TIME, row-value IN as
EXISTS, LATERAL as APPLY, and Fabric's narrower types."""

import pytest

import _tarnwick_sql as tw


def one(sql, read, write):
    out = tw.transpile(sql, read, write)
    assert len(out) == 1, out
    return out[0]


CASES = [
    # Operators and built-in function nodes.
    ("SELECT a ILIKE 'x%' ESCAPE '!' FROM t", "generic", "tsql",
     "SELECT CAST(CASE WHEN LOWER(a) LIKE LOWER('x%') ESCAPE '!' THEN 1 "
     "WHEN NOT LOWER(a) LIKE LOWER('x%') ESCAPE '!' THEN 0 ELSE NULL END AS BIT) FROM t"),
    ("SELECT * FROM t WHERE a ILIKE 'x%' ESCAPE '!'", "generic", "tsql",
     "SELECT * FROM t WHERE LOWER(a) LIKE LOWER('x%') ESCAPE '!'"),
    ("SELECT 'a' || 'b'", "generic", "tsql", "SELECT 'a' + 'b'"),
    # A number operand of || is made text: T-SQL's + would add it.
    ("SELECT s || 1, CAST(x AS INT) || s FROM t", "generic", "tsql",
     "SELECT s + CAST(1 AS VARCHAR(MAX)), CAST(CAST(x AS INTEGER) AS VARCHAR(MAX)) + s FROM t"),
    ("SELECT COALESCE(a, b) FROM t", "generic", "tsql", "SELECT ISNULL(a, b) FROM t"),
    ("SELECT COALESCE(a, b, c) FROM t", "generic", "tsql", "SELECT COALESCE(a, b, c) FROM t"),
    ("SELECT TO_NUMBER(x, 'FM999.00') FROM t", "generic", "tsql",
     "SELECT TRY_CONVERT(NUMERIC(18, 2), x) FROM t"),
    # A format with no TRY_CONVERT form: T-SQL has no TO_NUMBER, which is reported.
    ("SELECT TO_NUMBER(x, '99G999') FROM t", "generic", "tsql",
     "SELECT /* the function TO_NUMBER */ TO_NUMBER(x, '99G999') FROM t"),
    ("SELECT LENGTH(s), LN(x), CHR(65), REPEAT(s, 3) FROM t", "generic", "tsql",
     "SELECT LEN(s), LOG(x), CHAR(65), REPLICATE(s, 3) FROM t"),
    # T-SQL's = pads the shorter text with blanks and LEN drops trailing ones.
    ("SELECT * FROM t WHERE STARTS_WITH(s, p)", "generic", "tsql",
     "SELECT * FROM t WHERE (LEFT(s, LEN(REPLACE(p, ' ', '.'))) = p"
     " AND LEN(REPLACE(s, ' ', '.')) >= LEN(REPLACE(p, ' ', '.')))"),
    ("SELECT a FROM t WHERE a NOT IN (1, 2)", "generic", "tsql", "SELECT a FROM t WHERE NOT a IN (1, 2)"),
    ("SELECT a FROM t WHERE a IN (1, 2)", "generic", "tsql", "SELECT a FROM t WHERE a IN (1, 2)"),
    ("SELECT SAFE_CAST(x AS INT) FROM t", "bigquery", "tsql", "SELECT TRY_CAST(x AS INTEGER) FROM t"),
    # Aggregates: DISTINCT carried, ANY_VALUE as MAX, ORDER BY dropped.
    ("SELECT STDDEV(DISTINCT x) FROM t", "generic", "tsql", "SELECT STDEV(DISTINCT x) FROM t"),
    ("SELECT STDDEV_POP(x), VARIANCE(x), VAR_POP(x) FROM t", "generic", "tsql",
     "SELECT STDEVP(x), VAR(x), VARP(x) FROM t"),
    ("SELECT ANY_VALUE(x) FROM t", "generic", "tsql", "SELECT MAX(x) FROM t"),
    ("SELECT BOOL_OR(a > 1) FROM t", "generic", "tsql",
     "SELECT CAST(MAX(CASE WHEN a > 1 THEN 1 WHEN NOT a > 1 THEN 0 ELSE NULL END) AS BIT) FROM t"),
    ("SELECT BOOL_AND(flag) FROM t", "generic", "tsql",
     "SELECT CAST(MIN(CASE WHEN flag <> 0 THEN 1 WHEN NOT flag <> 0 THEN 0 ELSE NULL END) AS BIT) FROM t"),
    ("SELECT BOOL_AND(c) OVER (PARTITION BY k) FROM t", "postgres", "tsql",
     "SELECT CAST(MIN(CASE WHEN c <> 0 THEN 1 WHEN NOT c <> 0 THEN 0 ELSE NULL END) OVER (PARTITION BY k) AS BIT) FROM t"),
    # STRING_AGG takes no DISTINCT in T-SQL; GROUP_CONCAT's comma is written out.
    ("SELECT GROUP_CONCAT(x) FROM t", "mysql", "tsql", "SELECT STRING_AGG(x, ',') FROM t"),
    # T-SQL's own `name = expression` items are aliases; elsewhere the item is
    # a comparison and stays one.
    ("SELECT total = a + b FROM t", "tsql", "tsql", "SELECT a + b AS total FROM t"),
    ("SELECT total = a + b FROM t", "tsql", "fabric", "SELECT a + b AS total FROM t"),
    ("SELECT @v = a FROM t", "tsql", "tsql", "SELECT @v = a FROM t"),
    ("SELECT t.x = 1 FROM t", "tsql", "tsql", "SELECT t.x = 1 FROM t"),
    ("SELECT total = a + b FROM t", "generic", "tsql",
     "SELECT CAST(CASE WHEN total = a + b THEN 1 WHEN NOT total = a + b THEN 0 ELSE NULL END AS BIT) FROM t"),
    # ANY / ALL over arrays (NOT IN in the form the T-SQL writer gives every NOT IN).
    ("SELECT * FROM t WHERE x > ANY(ARRAY[1, 2])", "generic", "tsql", "SELECT * FROM t WHERE (x > 1 OR x > 2)"),
    ("SELECT * FROM t WHERE x = ANY(ARRAY[])", "generic", "tsql", "SELECT * FROM t WHERE 1 = 0"),
    ("SELECT * FROM t WHERE x = ANY(ARRAY[1, 2])", "generic", "tsql", "SELECT * FROM t WHERE x IN (1, 2)"),
    ("SELECT * FROM t WHERE x <> ALL(ARRAY[1, 2])", "generic", "tsql", "SELECT * FROM t WHERE NOT x IN (1, 2)"),
    ("SELECT * FROM t WHERE x > ALL(ARRAY[])", "generic", "tsql", "SELECT * FROM t WHERE 1 = 1"),
    # MAKE_TIME.
    ("SELECT MAKE_TIME(10, 30, 15.5)", "generic", "tsql", "SELECT TIMEFROMPARTS(10, 30, 15, 500000, 6)"),
    ("SELECT MAKE_TIME(10, 30, 15)", "generic", "tsql", "SELECT TIMEFROMPARTS(10, 30, 15, 0, 0)"),
    ("SELECT MAKE_TIME(h, m, s) FROM t", "generic", "tsql",
     "SELECT TIMEFROMPARTS(h, m, CAST(ROUND(s * 1000000, 0) AS BIGINT) / 1000000, "
     "CAST(ROUND(s * 1000000, 0) AS BIGINT) % 1000000, 6) FROM t"),
    # Function calls by name.
    # STRPOS(string, substring); CHARINDEX takes the substring first.
    ("SELECT STRPOS(s, 'x') FROM t", "generic", "tsql", "SELECT CHARINDEX('x', s) FROM t"),
    ("SELECT DATE_ADD(d, 5) FROM t", "generic", "tsql", "SELECT DATEADD(DAY, 5, d) FROM t"),
    ("SELECT GET_PATH(v, 'a.b') FROM t", "generic", "tsql",
     "SELECT ISNULL(JSON_QUERY(v, '$.a.b'), JSON_VALUE(v, '$.a.b')) FROM t"),
    ("SELECT MD5(x) FROM t", "generic", "tsql",
     "SELECT LOWER(CONVERT(VARCHAR(32), HASHBYTES('MD5', x), 2)) FROM t"),
    ("SELECT DATE_TRUNC('month', '2024-05-06')", "generic", "tsql",
     "SELECT DATETRUNC(MONTH, CAST('2024-05-06' AS DATETIME2))"),
    ("SELECT DATEDIFF(day, a, b) FROM t", "tsql", "tsql", "SELECT DATEDIFF(DAY, a, b) FROM t"),
    # Epoch numbers: T-SQL has no TO_TIMESTAMP, so the count is added to the
    # epoch; DATEADD takes an INT, so the fraction is added apart.
    ("SELECT TO_TIMESTAMP(x) FROM t", "generic", "tsql",
     "SELECT DATEADD(SECOND, x, CAST('1970-01-01' AS DATETIME2)) FROM t"),
    ("SELECT TO_TIMESTAMP(a + b) FROM t", "generic", "tsql",
     "SELECT DATEADD(SECOND, a + b, CAST('1970-01-01' AS DATETIME2)) FROM t"),
    ("SELECT TO_TIMESTAMP(ms, 3) FROM t", "snowflake", "tsql",
     "SELECT DATEADD(MILLISECOND, ms % 1000, DATEADD(SECOND, ms / 1000, CAST('1970-01-01' AS DATETIME2))) FROM t"),
    ("SELECT UNIX_TO_TIME(ms, 3) FROM t", "generic", "tsql",
     "SELECT DATEADD(MILLISECOND, ms % 1000, DATEADD(SECOND, ms / 1000, CAST('1970-01-01' AS DATETIME2))) FROM t"),
    ("SELECT TO_TIMESTAMP(1700000000) FROM t", "snowflake", "tsql",
     "SELECT DATEADD(SECOND, 1700000000, CAST('1970-01-01' AS DATETIME2)) FROM t"),
    ("SELECT TO_TIMESTAMP(x) FROM t", "generic", "fabric",
     "SELECT DATEADD(MICROSECOND, CAST(ROUND(x * 1e6, 0) AS BIGINT) % 1000000, DATEADD(SECOND, CAST(ROUND(x * 1e6, 0) AS BIGINT) / 1000000, CAST('1970-01-01' AS DATETIME2(6)))) FROM t"),
    # Formats.
    ("SELECT TO_DATE(s, 'YYYY-MM-DD') FROM t", "generic", "tsql", "SELECT CONVERT(DATE, s, 23) FROM t"),
    ("SELECT TO_CHAR(d, 'YYYY-MM-DD') FROM t", "generic", "tsql", "SELECT FORMAT(d, 'yyyy-MM-dd') FROM t"),
    ("SELECT TO_CHAR(d, 'HH24:MI') FROM t", "postgres", "tsql", "SELECT FORMAT(d, 'HH\\:mm') FROM t"),
    # Row values as EXISTS.
    ("SELECT * FROM t WHERE (a, b) IN (SELECT x, y FROM u)", "generic", "tsql",
     "SELECT * FROM t WHERE EXISTS(SELECT 1 FROM u WHERE u.x = t.a AND u.y = t.b)"),
    ("SELECT * FROM t WHERE (a, b) NOT IN (SELECT x, y FROM u WHERE u.k > 0)", "generic", "tsql",
     "SELECT * FROM t WHERE NOT EXISTS(SELECT 1 FROM u WHERE (u.x = t.a OR u.x IS NULL OR t.a IS NULL) "
     "AND (u.y = t.b OR u.y IS NULL OR t.b IS NULL) AND u.k > 0)"),
    ("SELECT * FROM t WHERE (a, b) IN (VALUES (1, 2), (3, 4))", "generic", "tsql",
     "SELECT * FROM t WHERE EXISTS(SELECT 1 FROM (VALUES (1, 2), (3, 4)) AS _tarnwick_values(_tarnwick_value_1, "
     "_tarnwick_value_2) WHERE _tarnwick_values._tarnwick_value_1 = t.a AND _tarnwick_values._tarnwick_value_2 = t.b)"),
    ("SELECT x FROM t WHERE (a, b) = (SELECT x, y FROM u)", "generic", "tsql",
     "SELECT x FROM t WHERE EXISTS(SELECT 1 FROM u WHERE u.x = t.a AND u.y = t.b)"),
    # A subquery that removes duplicates, groups or limits is compared as a
    # derived table: its WHERE would test other rows.
    ("SELECT * FROM t WHERE (a, b) IN (SELECT DISTINCT x, y FROM u)", "generic", "tsql",
     "SELECT * FROM t WHERE EXISTS(SELECT 1 FROM (SELECT DISTINCT x, y FROM u) AS _tarnwick_values(_tarnwick_value_1, "
     "_tarnwick_value_2) WHERE _tarnwick_values._tarnwick_value_1 = t.a AND _tarnwick_values._tarnwick_value_2 = t.b)"),
    ("SELECT * FROM t WHERE (a, b) IN (SELECT x, MAX(y) FROM u GROUP BY x)", "generic", "tsql",
     "SELECT * FROM t WHERE EXISTS(SELECT 1 FROM (SELECT x, MAX(y) FROM u GROUP BY x) AS _tarnwick_values("
     "_tarnwick_value_1, _tarnwick_value_2) WHERE _tarnwick_values._tarnwick_value_1 = t.a "
     "AND _tarnwick_values._tarnwick_value_2 = t.b)"),
    # LATERAL as APPLY.
    ("SELECT * FROM t LEFT JOIN LATERAL (SELECT x FROM u) AS l ON l.x > t.y", "generic", "tsql",
     "SELECT * FROM t OUTER APPLY (SELECT * FROM (SELECT x AS x FROM u) AS _tarnwick_lateral_source "
     "WHERE _tarnwick_lateral_source.x > t.y) AS l"),
    ("SELECT * FROM t JOIN LATERAL (SELECT x FROM u) AS l ON TRUE", "generic", "tsql",
     "SELECT * FROM t CROSS APPLY (SELECT x AS x FROM u) AS l"),
    ("SELECT * FROM a, LATERAL (SELECT * FROM b WHERE b.k = a.k) AS c", "generic", "tsql",
     "SELECT * FROM a CROSS APPLY (SELECT * FROM b WHERE b.k = a.k) AS c"),
    # Output column names of CTEs and derived tables.
    ("WITH c AS (SELECT 1, 'a', x, 1 + 2) SELECT * FROM c", "generic", "tsql",
     "WITH c AS (SELECT 1 AS [1], 'a' AS [a], x AS [x], 1 + 2 AS [_col_0]) SELECT * FROM c"),
    # Named windows for ranking functions.
    ("SELECT ROW_NUMBER() OVER w FROM t WINDOW w AS (PARTITION BY a ORDER BY b "
     "ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)", "generic", "tsql",
     "SELECT ROW_NUMBER() OVER (PARTITION BY a ORDER BY b) FROM t WINDOW w AS (PARTITION BY a ORDER BY b "
     "ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)"),
    # The transforms are the write side's: reading T-SQL or Fabric for another
    # target does not run them.
    ("SELECT LEN(x) FROM t WHERE a NOT IN (1, 2)", "tsql", "postgres",
     "SELECT LENGTH(RTRIM(x)) FROM t WHERE a NOT IN (1, 2)"),
    ("SELECT LEN(x) FROM t WHERE a NOT IN (1, 2)", "fabric", "duckdb",
     "SELECT LENGTH(RTRIM(x)) FROM t WHERE NOT a IN (1, 2)"),
    # Data types.
    ("CREATE TABLE t (a TEXT, b INT, c BOOLEAN, d DECIMAL(10, 2))", "generic", "tsql",
     "CREATE TABLE t (a VARCHAR(MAX), b INTEGER, c BIT, d NUMERIC(10, 2))"),
    # Fabric.
    ("SELECT CAST(x AS TIMESTAMP(9)) FROM t", "generic", "fabric", "SELECT CAST(x AS DATETIME2(6)) FROM t"),
    ("SELECT CAST(x AS TIMESTAMP(3)) FROM t", "generic", "fabric", "SELECT CAST(x AS DATETIME2(3)) FROM t"),
    ("SELECT CAST(x AS NVARCHAR(MAX)) FROM t", "tsql", "fabric", "SELECT CAST(x AS VARCHAR(MAX)) FROM t"),
    ("SELECT CAST(x AS NVARCHAR(50)) FROM t", "tsql", "fabric", "SELECT CAST(x AS VARCHAR(50)) FROM t"),
    # Not in the T-SQL family's list of built-ins: the group's MAX, as T-SQL
    # writes it, not the call copied in.
    ("SELECT ANY_VALUE(x) FROM t", "generic", "fabric", "SELECT MAX(x) FROM t"),
    ("CREATE TABLE t (a TIMESTAMP(3), b VARCHAR, c TINYINT, d DECIMAL(10, 2))", "generic", "fabric",
     "CREATE TABLE t (a DATETIME2(3), b VARCHAR(1), c SMALLINT, d DECIMAL(10, 2))"),
    ("SELECT CAST(x AS TIMESTAMP WITH TIME ZONE) AT TIME ZONE 'UTC' FROM t", "postgres", "fabric",
     "SELECT CAST(CAST(x AS DATETIMEOFFSET(6)) AT TIME ZONE 'UTC' AS DATETIME2(6)) FROM t"),
    # UNIX_TO_TIME's scale is kept: milliseconds are 1e3 microseconds each. The
    # count goes in as whole seconds and the microseconds left: DATEADD takes
    # an INT, which microseconds since 1970 are far past.
    ("SELECT UNIX_TO_TIME(ts) FROM t", "generic", "fabric",
     "SELECT DATEADD(MICROSECOND, CAST(ROUND(ts * 1e6, 0) AS BIGINT) % 1000000, DATEADD(SECOND, CAST(ROUND(ts * 1e6, 0) AS BIGINT) / 1000000, CAST('1970-01-01' AS DATETIME2(6)))) FROM t"),
    ("SELECT UNIX_TO_TIME(ts, 3) FROM t", "generic", "fabric",
     "SELECT DATEADD(MICROSECOND, CAST(ROUND(ts * 1e3, 0) AS BIGINT) % 1000000, DATEADD(SECOND, CAST(ROUND(ts * 1e3, 0) AS BIGINT) / 1000000, CAST('1970-01-01' AS DATETIME2(6)))) FROM t"),
]


@pytest.mark.parametrize("sql, read, write, expected", CASES, ids=[f"{c[2]}: {c[0]}" for c in CASES])
def test_transform(sql, read, write, expected):
    got = one(sql, read, write)
    print(got)
    assert expected is None or got == expected


@pytest.mark.parametrize("sql, read, write", [
    ("SELECT GROUP_CONCAT(DISTINCT x) FROM t", "mysql", "tsql"),
    ("SELECT STRING_AGG(DISTINCT x, ',') FROM t", "postgres", "tsql"),
    ("SELECT UNIX_TO_TIME(ts, s) FROM t", "generic", "fabric"),
    ("SELECT UNIX_TO_TIME(ts, s) FROM t", "generic", "tsql"),
    ("SELECT UNIX_TO_TIME(ts, 5) FROM t", "generic", "tsql"),
    ("SELECT TO_TIMESTAMP(x, 5) FROM t", "snowflake", "tsql"),
])
def test_reported_unsupported(sql, read, write):
    with pytest.raises(tw.TranspileError, match="Unsupported: .* is not supported in"):
        tw.transpile(sql, read, write, unsupported_level="raise")
