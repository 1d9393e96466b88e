"""Two query shapes MySQL reads otherwise than the other engines: a
positional ORDER BY element whose NULL placement MySQL would not keep (a
set operation's, a SELECT's), and a recursive CTE whose column MySQL sizes
by the anchor's string."""

import pytest

import _tarnwick_sql as tw

# read, sql, the SQL written for MySQL
POSITIONS = [
    # PostgreSQL sorts NULLs last ascending, first descending; MySQL the
    # other way: a NULL key names the output column of the position.
    ("postgres", "SELECT a FROM t UNION SELECT b FROM u ORDER BY 1",
     "SELECT a FROM t UNION SELECT b FROM u ORDER BY CASE WHEN a IS NULL THEN 1 ELSE 0 END, 1"),
    ("postgres", "SELECT a AS x FROM t UNION SELECT b FROM u ORDER BY 1 DESC",
     "SELECT a AS x FROM t UNION SELECT b FROM u ORDER BY CASE WHEN x IS NULL THEN 1 ELSE 0 END DESC, 1 DESC"),
    ("duckdb", "SELECT t.a FROM t INTERSECT SELECT b FROM u ORDER BY 1",
     "SELECT t.a FROM t INTERSECT SELECT b FROM u ORDER BY CASE WHEN a IS NULL THEN 1 ELSE 0 END, 1"),
    # A SELECT's position names its item.
    ("postgres", "SELECT a + 1 AS x, t.b FROM t ORDER BY 1, 2",
     "SELECT a + 1 AS x, t.b FROM t ORDER BY CASE WHEN x IS NULL THEN 1 ELSE 0 END, 1, "
     "CASE WHEN t.b IS NULL THEN 1 ELSE 0 END, 2"),
    ("postgres", "SELECT a + 1, b FROM t ORDER BY 1",
     "SELECT a + 1, b FROM t ORDER BY CASE WHEN a + 1 IS NULL THEN 1 ELSE 0 END, 1"),
    # The placement MySQL keeps by itself needs no key.
    ("postgres", "SELECT a FROM t UNION SELECT b FROM u ORDER BY 1 NULLS FIRST",
     "SELECT a FROM t UNION SELECT b FROM u ORDER BY 1"),
]


@pytest.mark.parametrize("read, sql, expected", POSITIONS, ids=[f"{r}:{s[:50]}" for r, s, _ in POSITIONS])
def test_positional_elements_keep_their_null_placement(read, sql, expected):
    assert tw.transpile(sql, read=read, write="mysql", unsupported_level="raise") == [expected]


@pytest.mark.parametrize("sql", [
    # An expression of a set operation's first SELECT has no name to sort by.
    "SELECT a + 0 FROM t UNION SELECT b FROM u ORDER BY 1",
    # A star before the position hides what it names.
    "SELECT * FROM t UNION SELECT a, b FROM u ORDER BY 1",
])
def test_positions_that_name_no_column_are_refused(sql):
    with pytest.raises(tw.UnsupportedError):
        tw.transpile(sql, read="postgres", write="mysql", unsupported_level="raise")


# read, sql, the SQL written for MySQL
RECURSIVE = [
    ("postgres",
     "WITH RECURSIVE r(n, s) AS (SELECT 1, 'a' UNION ALL SELECT n + 1, s || 'ab' FROM r WHERE n < 5) SELECT * FROM r",
     "WITH RECURSIVE r(n, s) AS (SELECT 1, CAST('a' AS CHAR(4000)) UNION ALL SELECT n + 1, CONCAT(s, 'ab') FROM r "
     "WHERE n < 5) SELECT * FROM r"),
    # A column the recursive part concatenates to, and a cast of no length.
    ("duckdb",
     "WITH RECURSIVE r(n, p) AS (SELECT id, name FROM people WHERE id = 1 UNION ALL "
     "SELECT r.n + 1, r.p || '/' || x.name FROM r JOIN people AS x ON x.id = r.n + 1) SELECT * FROM r",
     "WITH RECURSIVE r(n, p) AS (SELECT id, CAST(name AS CHAR(4000)) FROM people WHERE id = 1 UNION ALL "
     "SELECT r.n + 1, CONCAT(r.p, '/', x.name) FROM r JOIN people AS x ON x.id = r.n + 1) SELECT * FROM r"),
    ("postgres",
     "WITH RECURSIVE r(n, s) AS (SELECT 1, CAST('x' AS TEXT) UNION ALL SELECT n + 1, s || 'y' FROM r WHERE n < 3) "
     "SELECT * FROM r",
     "WITH RECURSIVE r(n, s) AS (SELECT 1, CAST('x' AS CHAR(4000)) UNION ALL SELECT n + 1, CONCAT(s, 'y') FROM r "
     "WHERE n < 3) SELECT * FROM r"),
    # A WITH that is not recursive keeps its literal.
    ("postgres", "WITH r AS (SELECT 1 AS n, 'a' AS s) SELECT * FROM r",
     "WITH r AS (SELECT 1 AS n, 'a' AS s) SELECT * FROM r"),
]


@pytest.mark.parametrize("read, sql, expected", RECURSIVE, ids=[f"{r}:{s[:60]}" for r, s, _ in RECURSIVE])
def test_recursive_anchor_strings_are_wide_enough(read, sql, expected):
    assert tw.transpile(sql, read=read, write="mysql", unsupported_level="raise") == [expected]
