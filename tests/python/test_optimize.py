"""optimize, set_limit, set_offset and set_order_by."""
import pytest

import _tarnwick_sql as tw


@pytest.mark.parametrize("sql, kwargs, expected", [
    ("", {}, ""),
    ("SELECT 1; SELECT 2", {}, "SELECT 1;\nSELECT 2"),
    ("x OR TRUE", {}, "TRUE"),
    ("NOT (a < 3)", {}, "a >= 3"),
    ("a OR (b AND c)", {}, "(a OR b) AND (a OR c)"),
    ("SELECT CAST('2024-01-01' AS TEXT) AS d FROM t", {"dialect": "postgres"}, "SELECT '2024-01-01' AS d FROM t"),
    ("SELECT 1 FROM a JOIN c ON c.x = b.x JOIN b ON b.y = a.y", {},
     "SELECT 1 FROM a JOIN b ON b.y = a.y JOIN c ON c.x = b.x"),
    # read wins over dialect: read and written as postgresql (mysql would
    # write the identifier with backticks).
    ('SELECT "a b" FROM t', {"dialect": "mysql", "read": "postgresql"}, 'SELECT "a b" FROM t'),
    ("SELECT 1", {"dialect": None}, "SELECT 1"),
    # Folding reaches the values and conditions inside a statement; sort,
    # grouping and DISTINCT ON keys stay as written (ORDER BY 1 + 1 is no
    # ORDER BY 2), and so does the operand of member access.
    ("SELECT 1 + 2 FROM t", {}, "SELECT 3 FROM t"),
    ("SELECT a FROM t WHERE NOT NOT a > 0", {}, "SELECT a FROM t WHERE a > 0"),
    ("SELECT a FROM t WHERE a > 0 AND TRUE", {}, "SELECT a FROM t WHERE a > 0"),
    ("SELECT a FROM t WHERE a IN (SELECT 2 * 3 FROM u WHERE 1 = 1)", {},
     "SELECT a FROM t WHERE a IN (SELECT 6 FROM u WHERE TRUE)"),
    ("SELECT a FROM t ORDER BY 1 + 1", {}, "SELECT a FROM t ORDER BY 1 + 1"),
    ("SELECT a, COUNT(*) FROM t GROUP BY 1 + 0, a", {}, "SELECT a, COUNT(*) FROM t GROUP BY 1 + 0, a"),
    ("SELECT a FROM t UNION SELECT 1 + 1 ORDER BY 0 + 1", {}, "SELECT a FROM t UNION SELECT 2 ORDER BY 0 + 1"),
    ("SELECT (c).f FROM t", {"dialect": "postgres"}, "SELECT (c).f FROM t"),
    ("UPDATE t SET a = 2 * 2 WHERE b = 1 AND TRUE", {}, "UPDATE t SET a = 4 WHERE b = 1"),
    # A CTE used once moves into the main SELECT unless its query reads a
    # name that a CTE at or after it defines (in either case of the name).
    ("WITH a AS (SELECT x FROM t), b AS (SELECT x FROM a) SELECT x FROM b", {},
     "WITH a AS (SELECT x FROM t) SELECT x FROM (SELECT x FROM a) b"),
    ("WITH a AS (SELECT x FROM b), b AS (SELECT x FROM t) SELECT x FROM a", {},
     "WITH a AS (SELECT x FROM b), b AS (SELECT x FROM t) SELECT x FROM a"),
    ("WITH a AS (SELECT x FROM A), b AS (SELECT x FROM t) SELECT x FROM a", {},
     "WITH a AS (SELECT x FROM A), b AS (SELECT x FROM t) SELECT x FROM a"),
])
def test_optimize(sql, kwargs, expected):
    assert tw.optimize(sql, **kwargs) == expected


def test_optimize_errors():
    with pytest.raises(ValueError, match="^Unknown dialect: nope$"):
        tw.optimize("SELECT 1", "nope")
    with pytest.raises(tw.ParseError):
        tw.optimize("SELECT (")
    with pytest.raises(tw.ParseError, match="E_GUARD_NESTING_DEPTH_EXCEEDED"):
        tw.optimize("SELECT " + "(" * 600 + "1" + ")" * 600)  # the default guard limits
    with pytest.raises(TypeError):
        tw.optimize(1)
    with pytest.raises(TypeError):
        tw.optimize("SELECT 1", "generic", "postgres")  # read is keyword-only


def one(sql):
    return tw.parse_one(sql)


def test_set_limit_and_offset():
    tree = one("SELECT a FROM t")
    assert tw.set_limit(tree, 10).sql() == "SELECT a FROM t LIMIT 10"
    assert tw.set_limit(tree, True).sql() == "SELECT a FROM t LIMIT 1"
    assert tw.set_limit(tree, 2 ** 64 - 1).sql() == "SELECT a FROM t LIMIT 18446744073709551615"
    assert tw.set_offset(tree, 3).sql() == "SELECT a FROM t OFFSET 3"
    assert tree.sql() == "SELECT a FROM t"  # the argument is not changed
    assert [t.sql() for t in tw.set_limit([tree, one("SELECT 1 UNION SELECT 2")], 1)] == [
        "SELECT a FROM t LIMIT 1", "SELECT 1 UNION SELECT 2 LIMIT 1"]
    assert tw.set_limit(one("x + 1"), 10).sql() == "x + 1"
    with pytest.raises(OverflowError):
        tw.set_limit(tree, -1)
    with pytest.raises(OverflowError):
        tw.set_offset(tree, 2 ** 64)
    with pytest.raises(TypeError, match="limit"):
        tw.set_limit(tree, 1.5)
    with pytest.raises(TypeError, match="offset"):
        tw.set_offset(tree, "3")


def test_set_order_by():
    tree = one("SELECT a, b FROM t ORDER BY c")
    desc = tw.col("b").desc()
    assert tw.set_order_by(tree, [tw.col("a"), desc]).sql() == "SELECT a, b FROM t ORDER BY a, b DESC"
    assert tw.set_order_by(tree, tw.col("a")).sql() == tw.set_order_by(tree, [tw.col("a")]).sql()
    assert tw.set_order_by(one("INSERT INTO t VALUES (1)"), tw.col("a")).sql() == "INSERT INTO t VALUES (1)"
    assert tree.sql() == "SELECT a, b FROM t ORDER BY c"


def test_rename_tables_still_reads_its_mapping():
    with pytest.raises(RuntimeError, match="^Failed to decode table mapping: "):
        tw.rename_tables(one("SELECT 1"), {"a": 1})
    assert tw.rename_tables(one("SELECT a.x FROM a"), {"a": "b"}).sql() == "SELECT b.x FROM b"
