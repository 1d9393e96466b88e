"""Rewrites for targets that lack a construct of the source: aggregate
FILTER, DATE_BIN, FETCH WITH TIES, OVERLAPS, OFFSET without ORDER BY,
format(), GROUP BY DISTINCT, type-named calls, LIKE ANY / ALL, casts and
literals, type mappings, SQLite defaults, and the target-support texts."""

import pytest

import _tarnwick_sql as tw


def one(sql, read, write, **options):
    out = tw.transpile(sql, read, write, **options)
    assert len(out) == 1, out
    return out[0]


REWRITES = [
    # Aggregate FILTER moved into the argument.
    ("SELECT SUM(x) FILTER (WHERE y > 0) FROM t", "postgres", "tsql",
     "SELECT SUM(CASE WHEN y > 0 THEN x END) FROM t"),
    ("SELECT COUNT(*) FILTER (WHERE y > 0) FROM t", "postgres", "tsql",
     "SELECT COUNT_BIG(CASE WHEN y > 0 THEN 1 END) FROM t"),
    ("SELECT COUNT(DISTINCT x) FILTER (WHERE y > 0) FROM t", "postgres", "fabric",
     "SELECT COUNT_BIG(DISTINCT CASE WHEN y > 0 THEN x END) FROM t"),
    ("SELECT SUM(x) FROM t", "postgres", "tsql", "SELECT SUM(x) FROM t"),
    # DATE_BIN with a simple interval; others stay and are reported.
    ("SELECT DATE_BIN('15 minutes', ts, o) FROM t", "postgres", "tsql",
     "SELECT DATE_BUCKET(MINUTE, 15, ts, o) FROM t"),
    ("SELECT DATE_BIN(INTERVAL '1 day', ts, o) FROM t", "postgres", "tsql",
     "SELECT DATE_BUCKET(DAY, 1, ts, o) FROM t"),
    # CTE MATERIALIZED hints dropped, whichever statement holds the WITH.
    ("WITH c AS MATERIALIZED (SELECT 1 AS x) SELECT x FROM c", "postgres", "tsql",
     "WITH c AS (SELECT 1 AS x) SELECT x FROM c"),
    ("WITH c AS NOT MATERIALIZED (SELECT 1 AS x) SELECT x FROM c UNION SELECT x FROM c", "postgres", "tsql",
     "WITH c AS (SELECT 1 AS x) SELECT x FROM c UNION SELECT x FROM c"),
    ("WITH c AS MATERIALIZED (SELECT 1 AS x) INSERT INTO t SELECT x FROM c", "postgres", "tsql",
     "WITH c AS (SELECT 1 AS x) INSERT INTO t SELECT x FROM c"),
    ("WITH c AS MATERIALIZED (SELECT 1 AS x) UPDATE t SET y = 1 WHERE y IN (SELECT x FROM c)", "postgres",
     "fabric", "WITH c AS (SELECT 1 AS x) UPDATE t SET y = 1 WHERE y IN (SELECT x FROM c)"),
    ("WITH c AS MATERIALIZED (SELECT 1 AS x) DELETE FROM t WHERE y IN (SELECT x FROM c)", "postgres", "tsql",
     "WITH c AS (SELECT 1 AS x) DELETE FROM t WHERE y IN (SELECT x FROM c)"),
    # FETCH ... WITH TIES as TOP (n) WITH TIES.
    ("SELECT a FROM t ORDER BY x FETCH FIRST 5 ROWS WITH TIES", "postgres", "tsql",
     "SELECT TOP (5) WITH TIES a FROM t ORDER BY CASE WHEN x IS NULL THEN 1 ELSE 0 END, x"),
    # OFFSET needs an ORDER BY; a zero OFFSET is dropped.
    ("SELECT a FROM t OFFSET 5", "postgres", "tsql",
     "SELECT a FROM t ORDER BY (SELECT NULL) OFFSET 5 ROWS"),
    ("SELECT a FROM t OFFSET 0", "postgres", "tsql", "SELECT a FROM t"),
    # An ordered query below the top, wherever it stands, keeps its order
    # with OFFSET 0 ROWS.
    ("INSERT INTO x SELECT a FROM t ORDER BY a", "duckdb", "tsql",
     "INSERT INTO x SELECT a FROM t ORDER BY CASE WHEN t.a IS NULL THEN 1 ELSE 0 END, t.a OFFSET 0 ROWS"),
    ("WITH c AS (SELECT a FROM t ORDER BY a) SELECT a FROM c", "duckdb", "tsql",
     "WITH c AS (SELECT a FROM t ORDER BY CASE WHEN t.a IS NULL THEN 1 ELSE 0 END, t.a OFFSET 0 ROWS) "
     "SELECT a FROM c"),
    ("SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u ORDER BY 1)", "duckdb", "tsql",
     "SELECT a FROM t WHERE EXISTS(SELECT 1 FROM u ORDER BY 1 OFFSET 0 ROWS)"),
    ("SELECT a FROM t WHERE a IN (SELECT b FROM u OFFSET 2)", "duckdb", "fabric",
     "SELECT a FROM t WHERE a IN (SELECT b FROM u ORDER BY (SELECT NULL) OFFSET 2 ROWS)"),
    # PostgreSQL sorts NULLs last when ascending, T-SQL first: a key keeps the order.
    ("SELECT a FROM t ORDER BY a", "postgres", "tsql",
     "SELECT a FROM t ORDER BY CASE WHEN t.a IS NULL THEN 1 ELSE 0 END, t.a"),
    ("SELECT s.a FROM (SELECT a FROM t ORDER BY a) AS s", "postgres", "tsql",
     "SELECT s.a FROM (SELECT a AS a FROM t ORDER BY CASE WHEN t.a IS NULL THEN 1 ELSE 0 END, t.a OFFSET 0 ROWS) AS s"),
    # format() as CONCAT.
    ("SELECT format('Hello %s, you are %s', name, age)", "postgres", "tsql",
     "SELECT CONCAT('Hello ', name, ', you are ', age)"),
    ("SELECT format('%s', x)", "postgres", "tsql", "SELECT CONCAT(x, '')"),
    ("SELECT format('100%%')", "postgres", "tsql", "SELECT '100%'"),
    ("SELECT format('%s%s', a, b)", "postgres", "fabric", "SELECT CONCAT(a, b)"),
    # GROUP BY DISTINCT as one GROUPING SETS list.
    ("SELECT a, b, c FROM t GROUP BY DISTINCT ROLLUP(a, b), ROLLUP(a, c)", "postgres", "tsql",
     "SELECT a, b, c FROM t GROUP BY GROUPING SETS ((a, b, c), (a, b), (a, c), (a), ())"),
    ("SELECT a FROM t GROUP BY DISTINCT a, ROLLUP(a, b)", "postgres", "tsql",
     "SELECT a FROM t GROUP BY GROUPING SETS ((a, b), (a))"),
    # Calls named after a type.
    ("SELECT int8(a), float8(b), bool(d)", "postgres", "duckdb",
     "SELECT CAST(a AS BIGINT), CAST(b AS DOUBLE), CAST(d AS BOOLEAN)"),
    ("SELECT int4(a, b)", "postgres", "duckdb", "SELECT /* the function INT4 */ INT4(a, b)"),
    ("SELECT int8(a)", "postgres", "postgres", "SELECT INT8(a)"),
    # LIKE ANY / ALL expanded, with the parentheses the chains need.
    ("SELECT * FROM t WHERE x LIKE ANY ('a%', 'b%') AND y = 1", "snowflake", "duckdb",
     "SELECT * FROM t WHERE (x LIKE 'a%' OR x LIKE 'b%') AND y = 1"),
    ("SELECT * FROM t WHERE x LIKE ALL ('a%', 'b%') OR y = 1", "snowflake", "duckdb",
     "SELECT * FROM t WHERE (x LIKE 'a%' AND x LIKE 'b%') OR y = 1"),
    ("SELECT * FROM t WHERE x LIKE ALL ('a%', 'b%') AND y = 1", "snowflake", "duckdb",
     "SELECT * FROM t WHERE x LIKE 'a%' AND x LIKE 'b%' AND y = 1"),
    ("SELECT * FROM t WHERE x LIKE ANY ('a%')", "snowflake", "duckdb",
     "SELECT * FROM t WHERE x LIKE 'a%'"),
    # Casts and literals for T-SQL.
    ("SELECT TRUE::text", "postgres", "tsql", "SELECT 'true'"),
    ("SELECT booleq(a, b)", "postgres", "tsql",
     "SELECT CAST(CASE WHEN a = b THEN 1 WHEN NOT a = b THEN 0 ELSE NULL END AS BIT)"),
    ("SELECT '\\x48656c6c6f'::bytea", "postgres", "tsql", "SELECT 0x48656c6c6f"),
    ("SELECT CAST(x AS INTERVAL)", "postgres", "tsql", "SELECT CAST(x AS VARCHAR(MAX)) /* INTERVAL casts */"),
    ("SELECT CAST(x AS INTERVAL)", "postgres", "tsql", "SELECT CAST(x AS VARCHAR(MAX))", "ignore"),
    # Type mappings.
    ("CREATE TABLE t (a JSONB, b NUMERIC, c NUMERIC(10, 2))", "postgres", "fabric",
     "CREATE TABLE t (a VARCHAR(MAX), b DECIMAL(38, 10), c DECIMAL(10, 2))"),
    ("CREATE TABLE t (a VARCHAR(20), b CHAR(3), c TIMESTAMPTZ, d TIMESTAMP, e BIT)", "postgres", "sqlite",
     "CREATE TABLE t (a TEXT, b TEXT, c TEXT, d TIMESTAMP, e INTEGER)"),
    # SQLite defaults of a double-quoted word.
    ('CREATE TABLE t (s TEXT DEFAULT "active")', "sqlite", "postgres",
     "CREATE TABLE t (s TEXT DEFAULT 'active')"),
    ("CREATE TABLE t (s TEXT DEFAULT 'x')", "sqlite", "postgres", "CREATE TABLE t (s TEXT DEFAULT 'x')"),
]


@pytest.mark.parametrize("case", REWRITES, ids=lambda c: f"{c[1]}->{c[2]}: {c[0]}")
def test_rewrite_for_target(case):
    sql, read, write, expected = case[:4]
    level = case[4] if len(case) > 4 else "warn"
    assert one(sql, read, write, unsupported_level=level) == expected


REFUSALS = [
    ("SELECT format()", "postgres", "tsql",
     "Unsupported: PostgreSQL format() (missing format string) is not supported in tsql"),
    ("SELECT format(pattern_col, x)", "postgres", "tsql",
     "Unsupported: PostgreSQL format() (dynamic format strings) is not supported in tsql"),
    ("SELECT format('%I', t)", "postgres", "fabric",
     "Unsupported: PostgreSQL format() (unsupported format specifier %I) is not supported in fabric"),
    ("SELECT format('50%')", "postgres", "tsql",
     "Unsupported: PostgreSQL format() (unterminated format specifier) is not supported in tsql"),
    ("SELECT format('%s %s', a)", "postgres", "tsql",
     "Unsupported: PostgreSQL format() (not enough arguments) is not supported in tsql"),
    ("SELECT format('%s', a, b)", "postgres", "tsql",
     "Unsupported: PostgreSQL format() (unused format arguments) is not supported in tsql"),
    ("SELECT 1 FROM t GROUP BY DISTINCT CUBE(c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13)",
     "postgres", "tsql",
     "Unsupported: GROUP BY DISTINCT expansion beyond 4096 grouping sets is not supported in tsql"),
    ("SELECT 1 FROM t GROUP BY DISTINCT CUBE(c1, c2, c3, c4, c5, c6), CUBE(c7, c8, c9, c10, c11, c12, c13)",
     "postgres", "fabric",
     "Unsupported: GROUP BY DISTINCT expansion beyond 4096 grouping sets is not supported in fabric"),
    ("SELECT FIRST_VALUE(x) OVER (PARTITION BY g) FROM t", "postgres", "tsql",
     "FIRST_VALUE without ORDER BY"),
    ("SELECT SUM(x) OVER (ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) FROM t", "postgres", "tsql",
     "window frames without ORDER BY"),
    ("SELECT CAST(x AS INTERVAL)", "postgres", "tsql", "INTERVAL casts"),
]


@pytest.mark.parametrize("case", REFUSALS, ids=lambda c: f"{c[1]}->{c[2]}: {c[0]}")
def test_refused_for_target(case):
    sql, read, write, message = case
    with pytest.raises(tw.TranspileError) as raised:
        tw.transpile(sql, read, write, unsupported_level="raise")
    assert str(raised.value) == message if message.startswith("Unsupported") else message in str(raised.value)


def test_window_diagnostics_follow_named_windows_and_stay_quiet_with_order():
    quiet = [
        "SELECT FIRST_VALUE(x) OVER (PARTITION BY g ORDER BY y) FROM t",
        "SELECT FIRST_VALUE(x) OVER w FROM t WINDOW w AS (ORDER BY y)",
        "SELECT PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY x) OVER (PARTITION BY g) FROM t",
    ]
    for sql in quiet:
        tw.transpile(sql, "postgres", "tsql", unsupported_level="raise")


def test_cube_of_twelve_passes_and_deep_and_chain_reaches_tsql():
    cols = ", ".join(f"c{i}" for i in range(1, 13))
    out = one(f"SELECT 1 FROM t GROUP BY DISTINCT CUBE({cols})", "postgres", "tsql")
    assert out.count("(") >= 4096
    chain = " AND ".join(["a = 1"] * 100_000)
    out = one(f"SELECT 1 FROM t WHERE {chain}", "postgres", "tsql")
    assert out.startswith("SELECT 1 FROM t WHERE a = 1 AND")


def test_overlaps_is_half_open():
    out = one("SELECT 1 FROM t WHERE (a, b) OVERLAPS (c, d)", "postgres", "tsql")
    assert "OVERLAPS" not in out
    # The projection keeps its OVERLAPS (not a search condition).
    out = one("SELECT (a, b) OVERLAPS (c, d) AS o FROM t", "postgres", "tsql")
    assert "OVERLAPS" in out
