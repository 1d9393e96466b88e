"""Two query shapes MySQL reads otherwise than the other engines: a
positional ORDER BY element whose NULL placement MySQL would not keep (a
set operation's, a SELECT's), and a recursive CTE whose column MySQL sizes
by the anchor's string.

Each case gives the statement and the same statement with the rewrite
written out in the source: both must be written alike for MySQL."""

import pytest

import _tarnwick_sql as tw

# read, sql, the same statement with its NULL key written out
POSITIONS = [
    # PostgreSQL and DuckDB sort NULLs last ascending, MySQL first: a NULL
    # key names the output column of the position.
    ("postgres", "SELECT a FROM t UNION SELECT b FROM u ORDER BY 1",
     "SELECT a FROM t UNION SELECT b FROM u ORDER BY CASE WHEN a IS NULL THEN 1 ELSE 0 END, 1"),
    ("postgres", "SELECT a AS x FROM t UNION SELECT b FROM u ORDER BY 1 DESC",
     "SELECT a AS x FROM t UNION SELECT b FROM u ORDER BY CASE WHEN x IS NULL THEN 1 ELSE 0 END DESC, 1 DESC"),
    ("duckdb", "SELECT t.a FROM t INTERSECT SELECT b FROM u ORDER BY 1",
     "SELECT t.a FROM t INTERSECT SELECT b FROM u ORDER BY CASE WHEN a IS NULL THEN 1 ELSE 0 END, 1"),
    # A SELECT's position names its item.
    ("postgres", "SELECT a + 1 AS x, t.b FROM t ORDER BY 1, 2",
     "SELECT a + 1 AS x, t.b FROM t ORDER BY CASE WHEN a + 1 IS NULL THEN 1 ELSE 0 END, 1, "
     "CASE WHEN t.b IS NULL THEN 1 ELSE 0 END, 2"),
]


@pytest.mark.parametrize("read, sql, written_out", POSITIONS, ids=[f"{r}:{s[:50]}" for r, s, _ in POSITIONS])
def test_positional_elements_keep_their_null_placement(read, sql, written_out):
    got = tw.transpile(sql, read=read, write="mysql", unsupported_level="raise")
    assert got == tw.transpile(written_out, read=read, write="mysql", unsupported_level="raise")
    assert "CASE WHEN" in got[0]


@pytest.mark.parametrize("sql", [
    # MySQL's own placement.
    "SELECT a FROM t UNION SELECT b FROM u ORDER BY 1 NULLS FIRST",
    # A literal is never NULL.
    "SELECT 1 UNION SELECT 2 ORDER BY 1",
])
def test_positions_that_need_no_key_get_none(sql):
    [got] = tw.transpile(sql, read="postgres", write="mysql", unsupported_level="raise")
    assert "CASE WHEN" not in got


@pytest.mark.parametrize("sql", [
    # An expression of a set operation's first SELECT has no name to sort by.
    "SELECT a + 0 FROM t UNION SELECT b FROM u ORDER BY 1",
    # A star before the position hides what it names.
    "SELECT * FROM t UNION SELECT a, b FROM u ORDER BY 1",
])
def test_positions_that_name_no_column_are_refused(sql):
    with pytest.raises(tw.TranspileError, match="^Unsupported: "):
        tw.transpile(sql, read="postgres", write="mysql", unsupported_level="raise")


# read, sql, the same statement with the anchor's cast written out
RECURSIVE = [
    ("postgres",
     "WITH RECURSIVE r(n, s) AS (SELECT 1, 'a' UNION ALL SELECT n + 1, s || 'ab' FROM r WHERE n < 5) SELECT * FROM r",
     "WITH RECURSIVE r(n, s) AS (SELECT 1, CAST('a' AS CHAR(4000)) UNION ALL SELECT n + 1, s || 'ab' FROM r "
     "WHERE n < 5) SELECT * FROM r"),
    # A column the recursive part concatenates to.
    ("duckdb",
     "WITH RECURSIVE r(n, p) AS (SELECT id, name FROM people WHERE id = 1 UNION ALL "
     "SELECT r.n + 1, r.p || '/' || x.name FROM r JOIN people AS x ON x.id = r.n + 1) SELECT * FROM r",
     "WITH RECURSIVE r(n, p) AS (SELECT id, CAST(name AS CHAR(4000)) FROM people WHERE id = 1 UNION ALL "
     "SELECT r.n + 1, r.p || '/' || x.name FROM r JOIN people AS x ON x.id = r.n + 1) SELECT * FROM r"),
    # A cast of no length, which MySQL sizes by its operand.
    ("postgres",
     "WITH RECURSIVE r(n, s) AS (SELECT 1, CAST('x' AS TEXT) UNION ALL SELECT n + 1, s || 'y' FROM r WHERE n < 3) "
     "SELECT * FROM r",
     "WITH RECURSIVE r(n, s) AS (SELECT 1, CAST('x' AS CHAR(4000)) UNION ALL SELECT n + 1, s || 'y' FROM r "
     "WHERE n < 3) SELECT * FROM r"),
]


@pytest.mark.parametrize("read, sql, written_out", RECURSIVE, ids=[f"{r}:{s[:60]}" for r, s, _ in RECURSIVE])
def test_recursive_anchor_strings_are_wide_enough(read, sql, written_out):
    got = tw.transpile(sql, read=read, write="mysql", unsupported_level="raise")
    assert got == tw.transpile(written_out, read=read, write="mysql", unsupported_level="raise")
    assert "CHAR(4000)" in got[0]


def test_a_with_that_is_not_recursive_keeps_its_literals():
    [got] = tw.transpile("WITH r AS (SELECT 1 AS n, 'a' AS s) SELECT * FROM r", read="postgres", write="mysql")
    assert "CAST" not in got
