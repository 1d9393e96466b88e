"""Constructs that a target cannot run as written, one row per (construct,
target): either the statement is rewritten into a form the target runs with
the same meaning, or the construct is reported. Under raise a report fails
the call with the unsupported error; under warn it is one UnsupportedWarning
and the statement is still written."""

import pytest

from report_cases import check_under_raise, check_under_warn, label, reported


ON_CONFLICT = "INSERT INTO t (a, b) VALUES (1, 2) ON CONFLICT (a) DO UPDATE SET b = excluded.b"
LOCK = "SELECT a FROM t FOR UPDATE SKIP LOCKED"
APPLY = "SELECT * FROM t CROSS APPLY (SELECT b FROM u WHERE u.a = t.a) AS x"
OUTER_APPLY = "SELECT * FROM t OUTER APPLY (SELECT b FROM u WHERE u.a = t.a) AS x"
STAR = "* EXCEPT, EXCLUDE, REPLACE and RENAME"
DML_LIMIT = "UPDATE and DELETE with ORDER BY or LIMIT"
HIVE_ORDER = "CLUSTER BY, DISTRIBUTE BY and SORT BY"
MERGE = ("MERGE INTO t USING s ON t.a = s.a WHEN MATCHED THEN UPDATE SET b = s.b "
         "WHEN NOT MATCHED THEN INSERT (a, b) VALUES (s.a, s.b)")
GROUPING = "CUBE, ROLLUP and GROUPING SETS"
RECURSIVE = "WITH RECURSIVE r (n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 3) SELECT n FROM r"
IDENTITY = "CREATE TABLE t (a INT GENERATED ALWAYS AS IDENTITY, b INT)"
REGEXP = "regular expression predicates"
TSQL_IDENTITY = "CREATE TABLE t (a INT IDENTITY(1, 1), b INT)"

CASES = [
    # sql, read, write, expected: the written text or reported(feature)
    (ON_CONFLICT, "postgres", "snowflake", reported("ON CONFLICT")),
    (ON_CONFLICT, "postgres", "bigquery", reported("ON CONFLICT")),
    ("INSERT INTO t (a) VALUES (1) ON CONFLICT (a) DO NOTHING", "postgres", "oracle", reported("ON CONFLICT")),
    (LOCK, "postgres", "sqlite", reported("FOR UPDATE and FOR SHARE locking reads")),
    (LOCK, "postgres", "bigquery", reported("FOR UPDATE and FOR SHARE locking reads")),
    (LOCK, "postgres", "snowflake", reported("FOR UPDATE and FOR SHARE locking reads")),
    (LOCK, "postgres", "hive", reported("FOR UPDATE and FOR SHARE locking reads")),
    (LOCK, "postgres", "mysql", LOCK),
    (APPLY, "tsql", "sqlite", reported("LATERAL joins and subqueries")),
    (APPLY, "tsql", "bigquery", reported("LATERAL joins and subqueries")),
    (APPLY, "tsql", "hive", reported("LATERAL joins and subqueries")),
    (OUTER_APPLY, "tsql", "sqlite", reported("LATERAL joins and subqueries")),
    ("SELECT * FROM t, LATERAL (SELECT b FROM u WHERE u.a = t.a) AS x", "postgres", "bigquery",
     reported("LATERAL joins and subqueries")),
    (APPLY, "tsql", "postgres", "SELECT * FROM t INNER JOIN LATERAL (SELECT b AS b FROM u WHERE u.a = t.a) AS x ON TRUE"),
    ("SELECT * EXCLUDE (a) FROM t", "snowflake", "postgres", reported(STAR)),
    ("SELECT * EXCLUDE (a) FROM t", "snowflake", "mysql", reported(STAR)),
    ("SELECT * EXCLUDE (a) FROM t", "snowflake", "tsql", reported(STAR)),
    ("SELECT * EXCEPT (a) FROM t", "bigquery", "postgres", reported(STAR)),
    ("SELECT * REPLACE (a + 1 AS a) FROM t", "bigquery", "mysql", reported(STAR)),
    ("SELECT t.* EXCEPT (a) FROM t", "bigquery", "tsql", reported(STAR)),
    ("SELECT * EXCEPT (a) FROM t", "bigquery", "duckdb", "SELECT * EXCLUDE (a) FROM t"),
    ("UPDATE t SET a = 1 WHERE b = 2 LIMIT 1", "mysql", "postgres",
     "UPDATE t SET a = 1 WHERE (tableoid, ctid) IN (SELECT tableoid, ctid FROM t WHERE b = 2 LIMIT 1)"),
    ("UPDATE t SET a = 1 WHERE b = 2 LIMIT 1", "mysql", "tsql", "UPDATE TOP (1) t SET a = 1 WHERE b = 2"),
    ("DELETE FROM t WHERE b = 2 ORDER BY a", "mysql", "postgres", "DELETE FROM t WHERE b = 2"),
    ("DELETE FROM t WHERE b = 2 ORDER BY a", "mysql", "bigquery", reported(DML_LIMIT)),
    ("DELETE FROM t WHERE b = 2 ORDER BY a LIMIT 1", "mysql", "duckdb",
     "DELETE FROM t WHERE rowid IN (SELECT rowid FROM t WHERE b = 2 ORDER BY a NULLS FIRST LIMIT 1)"),
    ("DELETE FROM t WHERE b = 2 LIMIT 1", "mysql", "tsql", "DELETE TOP (1) FROM t WHERE b = 2"),
    ("DELETE FROM t WHERE b = 2 ORDER BY a LIMIT 1", "mysql", "tsql", reported("UPDATE and DELETE with ORDER BY")),
    ("DELETE FROM t WHERE b = 2 LIMIT 1", "mysql", "sqlite",
     "DELETE FROM t WHERE rowid IN (SELECT rowid FROM t WHERE b = 2 LIMIT 1)"),
    # One order for all rows is an order of each reducer's rows; NULLs stay first.
    ("SELECT a FROM t CLUSTER BY a", "hive", "postgres", "SELECT a FROM t ORDER BY a NULLS FIRST"),
    ("SELECT a FROM t CLUSTER BY a", "hive", "mysql", "SELECT a FROM t ORDER BY a"),
    ("SELECT a FROM t DISTRIBUTE BY a SORT BY a", "hive", "postgres", "SELECT a FROM t ORDER BY a NULLS FIRST"),
    ("SELECT a FROM t DISTRIBUTE BY a SORT BY a DESC", "hive", "postgres",
     "SELECT a FROM t ORDER BY a DESC NULLS LAST"),
    ("SELECT a FROM t SORT BY a", "hive", "mysql", "SELECT a FROM t ORDER BY a"),
    ("SELECT a FROM t DISTRIBUTE BY a", "hive", "mysql", "SELECT a FROM t"),
    ("SELECT a FROM t SORT BY a ORDER BY b", "hive", "postgres", reported(HIVE_ORDER)),
    ("SELECT a FROM t SORT BY a ORDER BY b", "hive", "duckdb", reported(HIVE_ORDER)),
    ("SELECT a FROM t CLUSTER BY a", "hive", "spark", "SELECT a FROM t CLUSTER BY a"),
    (MERGE, "postgres", "mysql", reported("MERGE")),
    (MERGE, "postgres", "sqlite", reported("MERGE")),
    ("SELECT SUM(a) OVER (ORDER BY b ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW EXCLUDE CURRENT ROW) FROM t",
     "postgres", "mysql", reported("window frame EXCLUDE clauses")),
    ("SELECT SUM(a) OVER (ORDER BY b ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW EXCLUDE TIES) FROM t",
     "postgres", "sqlite",
     "SELECT SUM(a) OVER (ORDER BY b NULLS LAST ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW EXCLUDE TIES) "
     "FROM t"),
    # One ROLLUP over plain columns has MySQL's WITH ROLLUP form.
    ("SELECT a, b, SUM(c) FROM t GROUP BY ROLLUP (a, b)", "postgres", "mysql",
     "SELECT a, b, SUM(c) FROM t GROUP BY a, b WITH ROLLUP"),
    # Any other grouping sets, and all of them for SQLite: one GROUP BY per
    # set in a UNION ALL, the columns a set leaves out as NULL.
    ("SELECT a, b, SUM(c) FROM t GROUP BY ROLLUP (a, b)", "postgres", "sqlite",
     "SELECT * FROM (SELECT a, b, SUM(c) FROM t GROUP BY a, b UNION ALL SELECT a, NULL AS b, SUM(c) FROM t "
     "GROUP BY a UNION ALL SELECT NULL AS a, NULL AS b, SUM(c) FROM t) AS _tarnwick_grouping"),
    ("SELECT a, b, SUM(c) FROM t GROUP BY a, ROLLUP (b)", "postgres", "mysql",
     "SELECT * FROM (SELECT a, b, SUM(c) FROM t GROUP BY a, b UNION ALL SELECT a, NULL AS b, SUM(c) FROM t "
     "GROUP BY a) AS _tarnwick_grouping"),
    ("SELECT a, b, SUM(c) FROM t GROUP BY ROLLUP ((a, b))", "postgres", "mysql",
     "SELECT * FROM (SELECT a, b, SUM(c) FROM t GROUP BY a, b UNION ALL SELECT NULL AS a, NULL AS b, SUM(c) "
     "FROM t) AS _tarnwick_grouping"),
    ("SELECT a, b, SUM(c) FROM t GROUP BY CUBE (a, b)", "postgres", "sqlite",
     "SELECT * FROM (SELECT a, b, SUM(c) FROM t GROUP BY a, b UNION ALL SELECT a, NULL AS b, SUM(c) FROM t "
     "GROUP BY a UNION ALL SELECT NULL AS a, b, SUM(c) FROM t GROUP BY b UNION ALL SELECT NULL AS a, NULL AS b, "
     "SUM(c) FROM t) AS _tarnwick_grouping"),
    ("SELECT a, b, SUM(c) FROM t GROUP BY GROUPING SETS ((a), (b))", "postgres", "mysql",
     "SELECT * FROM (SELECT a, NULL AS b, SUM(c) FROM t GROUP BY a UNION ALL SELECT NULL AS a, b, SUM(c) FROM t "
     "GROUP BY b) AS _tarnwick_grouping"),
    # A window reads the rows of all sets at once: no union gives it.
    ("SELECT a, SUM(SUM(c)) OVER () FROM t GROUP BY CUBE (a, b)", "postgres", "mysql", reported(GROUPING)),
    ("SELECT a, SUM(SUM(c)) OVER () FROM t GROUP BY CUBE (a, b)", "postgres", "sqlite", reported(GROUPING)),
    ("SELECT a, b, SUM(c) FROM t GROUP BY GROUPING SETS ((a), (b))", "postgres", "sqlite",
     "SELECT * FROM (SELECT a, NULL AS b, SUM(c) FROM t GROUP BY a UNION ALL SELECT NULL AS a, b, SUM(c) FROM t "
     "GROUP BY b) AS _tarnwick_grouping"),
    # MySQL's WITH ROLLUP is the ROLLUP of the items before it.
    ("SELECT a, SUM(c) FROM t GROUP BY a WITH ROLLUP", "mysql", "sqlite",
     "SELECT * FROM (SELECT a, SUM(c) FROM t GROUP BY a UNION ALL SELECT NULL AS a, SUM(c) FROM t) AS "
     "_tarnwick_grouping"),
    ("SELECT a FROM t WHERE REGEXP_LIKE(a, 'x+')", "oracle", "sqlite", reported("regular expression predicates")),
    ("SELECT a FROM t WHERE a ~ 'x+'", "postgres", "sqlite", reported("regular expression predicates")),
    # Oracle reads a recursive CTE without the RECURSIVE word, given its columns.
    (RECURSIVE, "postgres", "oracle",
     "WITH r(n) AS (SELECT 1 FROM DUAL UNION ALL SELECT n + 1 FROM r WHERE n < 3) SELECT n FROM r"),
    ("WITH RECURSIVE r AS (SELECT 1 AS n UNION ALL SELECT n + 1 FROM r WHERE n < 3) SELECT n FROM r",
     "postgres", "oracle", reported("recursive CTEs without a column list")),
    ("WITH RECURSIVE r (n) AS (SELECT 1 UNION SELECT n + 1 FROM r WHERE n < 3) SELECT n FROM r", "postgres",
     "oracle", reported("recursive CTEs over UNION without ALL")),
    ("WITH RECURSIVE c AS (SELECT 1 AS n) SELECT n FROM c", "postgres", "oracle",
     "WITH c AS (SELECT 1 AS n FROM DUAL) SELECT n FROM c"),
    ("SELECT * FROM (VALUES (1, 'a'), (2, 'b')) AS v(x, y)", "postgres", "bigquery",
     "SELECT * FROM (SELECT 1 AS x, 'a' AS y UNION ALL SELECT 2, 'b') AS v"),
    ("SELECT * FROM (VALUES (1, 'a'), (2, 'b')) AS v", "postgres", "bigquery", reported("VALUES tables")),
    ("SELECT * FROM t TABLESAMPLE (10 ROWS)", "snowflake", "postgres", reported("TABLESAMPLE by row count")),
    ("SELECT * FROM t TABLESAMPLE (10)", "snowflake", "postgres", "SELECT * FROM t TABLESAMPLE BERNOULLI (10)"),
    # MySQL's execution hints steer the plan only: dropped.
    ("SELECT STRAIGHT_JOIN a FROM t JOIN u ON t.a = u.a", "mysql", "postgres", "SELECT a FROM t JOIN u ON t.a = u.a"),
    ("SELECT STRAIGHT_JOIN SQL_NO_CACHE a FROM t JOIN u ON t.a = u.a", "mysql", "tsql",
     "SELECT a FROM t JOIN u ON t.a = u.a"),
    ("SELECT a FROM t STRAIGHT_JOIN u ON t.a = u.a", "mysql", "postgres", "SELECT a FROM t JOIN u ON t.a = u.a"),
    ("SELECT a FROM t STRAIGHT_JOIN u ON t.a = u.a", "mysql", "tsql", "SELECT a FROM t JOIN u ON t.a = u.a"),
    ("SELECT a FROM t USE INDEX (i) WHERE a = 1", "mysql", "postgres", "SELECT a FROM t WHERE a = 1"),
    ("SELECT a FROM t FORCE INDEX (i) WHERE a = 1", "mysql", "tsql", "SELECT a FROM t WHERE a = 1"),
    # Hints below the statement's root are found too.
    ("DELETE FROM t WHERE a IN (SELECT SQL_SMALL_RESULT a FROM u)", "mysql", "postgres",
     "DELETE FROM t WHERE a IN (SELECT a FROM u)"),
    ("SELECT a FROM t JOIN (u STRAIGHT_JOIN v ON u.a = v.a) ON t.a = u.a", "mysql", "postgres",
     "SELECT a FROM t JOIN (u JOIN v ON u.a = v.a) ON t.a = u.a"),
    ("SELECT a FROM t STRAIGHT_JOIN u ON t.a = u.a", "mysql", "tidb", "SELECT a FROM t STRAIGHT_JOIN u ON t.a = u.a"),
    ("REPLACE INTO t (a, b) VALUES (1, 2)", "mysql", "postgres", reported("REPLACE INTO")),
    ("REPLACE INTO t (a, b) VALUES (1, 2)", "mysql", "tsql", reported("REPLACE INTO")),
    ("CREATE OR REPLACE TABLE t COPY GRANTS AS SELECT 1 AS a", "snowflake", "postgres", reported("COPY GRANTS")),
    ("CREATE TABLE t (a INT, d DATE) PARTITION BY d", "bigquery", "postgres",
     reported("PARTITION BY table properties")),
    ("CREATE TABLE t (a INT, d DATE) PARTITION BY d", "bigquery", "mysql", reported("PARTITION BY table properties")),
    ("CREATE TABLE t (a INT) PARTITIONED BY (d DATE)", "hive", "postgres", "CREATE TABLE t (a INT, d DATE)"),
    ("COMMENT ON TABLE t IS 'x'", "postgres", "mysql", reported("COMMENT ON")),
    ("COMMENT ON COLUMN t.a IS 'x'", "postgres", "tsql", reported("COMMENT ON")),
    ("COMMENT ON TABLE t IS 'x'", "postgres", "sqlite", reported("COMMENT ON")),
    ("COMMENT ON TABLE t IS 'x'", "postgres", "snowflake", "COMMENT ON TABLE t IS 'x'"),
    ("CREATE TABLE t (a INT, EXCLUDE USING gist (a WITH =))", "postgres", "mysql", reported("EXCLUDE constraints")),
    ("CREATE TABLE t (a INT, b INT GENERATED ALWAYS AS (a + 1) STORED)", "postgres", "hive",
     reported("generated columns")),
    (IDENTITY, "postgres", "hive", reported("identity columns")),
    (IDENTITY, "postgres", "mysql", reported("identity columns")),
    (IDENTITY, "postgres", "sqlite", reported("identity columns")),
    (TSQL_IDENTITY, "tsql", "mysql", reported("identity columns")),
    (TSQL_IDENTITY, "tsql", "sqlite", reported("identity columns")),
    (IDENTITY, "postgres", "duckdb", "CREATE TABLE t (a INT GENERATED ALWAYS AS IDENTITY, b INT)"),
    ("CREATE TABLE t (a INT AUTO_INCREMENT PRIMARY KEY, b INT)", "mysql", "hive", reported("AUTO_INCREMENT columns")),
    # "C" orders by code point: SQLite's BINARY.
    ('SELECT a COLLATE "C" FROM t', "postgres", "sqlite", "SELECT a COLLATE BINARY FROM t"),
    ('SELECT a FROM t WHERE a < b COLLATE "POSIX"', "postgres", "sqlite",
     "SELECT a FROM t WHERE a < b COLLATE BINARY"),
    ('SELECT a COLLATE "de_DE" FROM t', "postgres", "sqlite", reported("COLLATE")),
    ('SELECT a FROM t ORDER BY a COLLATE "C"', "postgres", "mysql", reported("COLLATE")),
    ("SELECT a COLLATE utf8mb4_bin FROM t", "tidb", "mysql", "SELECT a COLLATE utf8mb4_bin FROM t"),
    ('SELECT a COLLATE "C" FROM t', "postgres", "hive", reported("COLLATE")),
    ('SELECT a FROM t ORDER BY a COLLATE "C"', "postgres", "bigquery", reported("COLLATE")),
    ("SELECT ts AT TIME ZONE 'UTC' FROM t", "postgres", "sqlite", reported("AT TIME ZONE")),
    ("SELECT a, x FROM t LATERAL VIEW EXPLODE(arr) v AS x", "hive", "oracle", reported("LATERAL VIEW")),
    # T-SQL has no regular expressions: a pattern without operators is a
    # PATINDEX search with LIKE's wildcards escaped; any other is reported.
    ("SELECT a FROM t WHERE a ~ 'x'", "postgres", "tsql", "SELECT a FROM t WHERE PATINDEX('%x%', a) > 0"),
    ("SELECT a FROM t WHERE a ~ 'a_b%c'", "postgres", "tsql", "SELECT a FROM t WHERE PATINDEX('%a[_]b[%]c%', a) > 0"),
    ("SELECT a FROM t WHERE a !~ 'x'", "postgres", "tsql", "SELECT a FROM t WHERE NOT PATINDEX('%x%', a) > 0"),
    ("SELECT a FROM t WHERE a ~ '^x'", "postgres", "tsql",
     reported("regular expression patterns with operators or non-literal patterns", REGEXP)),
    ("SELECT a FROM t WHERE a ~ '[ab]'", "postgres", "tsql",
     reported("regular expression patterns with operators or non-literal patterns", REGEXP)),
    ("SELECT a FROM t WHERE a ~ b", "postgres", "tsql",
     reported("regular expression patterns with operators or non-literal patterns", REGEXP)),
]


@pytest.mark.parametrize("sql, read, write, expected", CASES, ids=[label(c) for c in CASES])
def test_under_raise(sql, read, write, expected):
    check_under_raise(sql, read, write, expected)


@pytest.mark.parametrize("sql, read, write, expected", CASES, ids=[label(c) for c in CASES])
def test_under_warn(sql, read, write, expected):
    # A MySQL index hint is dropped with a note; nothing else is noted.
    hinted = read == "mysql" and " INDEX (" in sql
    check_under_warn(sql, read, write, expected,
                     lambda notes: len(notes) == hinted and
                     all(n.startswith("index hint dropped for ") for n in notes))
