"""Target rewrites whose output is plain SQL, run on SQLite (Python's own
engine): the rows they give must be the rows the source construct gives.
The T-SQL text is read back as T-SQL and written for SQLite."""

import itertools
import sqlite3

import _tarnwick_sql as tw


def through_tsql(sql, read):
    (tsql,) = tw.transpile(sql, read, "tsql", unsupported_level="raise")
    (lite,) = tw.transpile(tsql, "tsql", "sqlite", unsupported_level="raise")
    # T-SQL's COUNT_BIG is written back as read until T-SQL calls are
    # normalized for other targets; SQLite counts with COUNT, and takes the
    # two-argument ISNULL as IFNULL.
    return lite.replace("COUNT_BIG(", "COUNT(").replace("ISNULL(", "IFNULL(")


def overlaps(s1, e1, s2, e2):
    """OVERLAPS as the standard defines it: each period half-open after
    putting its bounds in order; a period of one instant is that instant."""
    s1, e1 = min(s1, e1), max(s1, e1)
    s2, e2 = min(s2, e2), max(s2, e2)
    return s1 == s2 or (s1 > s2 and s1 < e2) or (s2 > s1 and s2 < e1)


def test_overlaps_rewrite_is_half_open_on_every_arrangement():
    points = range(4)
    rows = list(itertools.product(points, repeat=4))
    db = sqlite3.connect(":memory:")
    db.execute("CREATE TABLE p (id INTEGER, a INTEGER, b INTEGER, c INTEGER, d INTEGER)")
    db.executemany("INSERT INTO p VALUES (?, ?, ?, ?, ?)", [(i,) + r for i, r in enumerate(rows)])
    sql = through_tsql("SELECT id FROM p WHERE (a, b) OVERLAPS (c, d)", "postgres")
    got = {r[0] for r in db.execute(sql)}
    expected = {i for i, r in enumerate(rows) if overlaps(*r)}
    assert got == expected
    # The touching pair of the standard's example does not overlap.
    assert not overlaps(1, 2, 2, 3)


def test_filter_rewrite_counts_and_sums_the_filtered_rows():
    db = sqlite3.connect(":memory:")
    db.execute("CREATE TABLE t (g INTEGER, x INTEGER, y INTEGER)")
    db.executemany("INSERT INTO t VALUES (?, ?, ?)",
                   [(1, 5, 1), (1, 7, -1), (1, None, 2), (2, 3, 0), (2, 4, 9), (2, 4, 8)])
    sql = through_tsql(
        "SELECT g, SUM(x) FILTER (WHERE y > 0), COUNT(*) FILTER (WHERE y > 0), "
        "COUNT(DISTINCT x) FILTER (WHERE y > 0) FROM t GROUP BY g ORDER BY g", "postgres")
    assert list(db.execute(sql)) == [(1, 5, 2, 1), (2, 8, 2, 1)]


def test_like_any_and_all_expansion_keeps_the_matches():
    db = sqlite3.connect(":memory:")
    db.execute("CREATE TABLE w (id INTEGER, x TEXT, y INTEGER)")
    words = ["apple", "banana", "avocado", "blueberry", "cherry", "ab"]
    db.executemany("INSERT INTO w VALUES (?, ?, ?)", [(i, x, i % 2) for i, x in enumerate(words)])
    cases = {
        "x LIKE ANY ('a%', 'b%') AND y = 1": lambda x, y: (x[0] in "ab") and y == 1,
        "x LIKE ALL ('a%', '%b%') OR y = 1": lambda x, y: (x.startswith("a") and "b" in x) or y == 1,
        "x LIKE ALL ('a%', '%o') AND y = 0": lambda x, y: x.startswith("a") and x.endswith("o") and y == 0,
    }
    for condition, keep in cases.items():
        (duck,) = tw.transpile(f"SELECT id FROM w WHERE {condition}", "snowflake", "duckdb")
        (lite,) = tw.transpile(duck, "duckdb", "sqlite")
        got = {r[0] for r in db.execute(lite)}
        assert got == {i for i, x in enumerate(words) if keep(x, i % 2)}, (condition, lite)


def test_postgres_arrow_text_of_a_key_is_postgres_text():
    # PostgreSQL's ->> gives the text there: 'true' for true, '1' for 1, NULL
    # for a JSON null or a missing key; SQLite's own ->> gives the SQL value.
    db = sqlite3.connect(":memory:")
    doc = '{"t": true, "i": 1, "s": "x", "n": null, "a-b": 2}'
    (lite,) = tw.transpile(
        "SELECT j ->> 't', j ->> 'i', j ->> 's', j ->> 'n', j ->> 'm', j ->> 'a-b' FROM (SELECT '%s' AS j) AS d" % doc,
        read="postgres", write="sqlite", unsupported_level="raise")
    assert db.execute(lite).fetchall() == [("true", "1", "x", None, None, "2")]
    (lite,) = tw.transpile("SELECT j ->> 0, j ->> 1, j ->> -1, j ->> 3 FROM (SELECT '[1, true, \"x\"]' AS j) AS d",
                           read="postgres", write="sqlite", unsupported_level="raise")
    assert db.execute(lite).fetchall() == [("1", "true", "x", None)]


def test_json_value_path_read_in_postgres_is_still_a_path_on_sqlite():
    # JSON_VALUE's path reaches SQLite as its own '$...' path under ->>; the
    # ->> key rewrite of PostgreSQL input must not take it for a key.
    db = sqlite3.connect(":memory:")
    (lite,) = tw.transpile(
        "SELECT JSON_VALUE(j, '$.user.id'), JSON_VALUE(j, '$.user.name') "
        "FROM (SELECT '{\"user\": {\"id\": 7, \"name\": \"Ann\"}}' AS j) AS d",
        read="postgres", write="sqlite", unsupported_level="raise")
    assert db.execute(lite).fetchall() == [("7", "Ann")]
