"""MySQL's execution hints (the SELECT modifiers, t STRAIGHT_JOIN u, a
table's USE / FORCE / IGNORE INDEX) on every target. The MySQL family reads
them and generic keeps what it reads: both get the statement as written.
Every other target refuses them, and since they steer only the plan, the
cache or the scheduling, each gets the plain statement at every level;
under warn a dropped index hint is noted."""

import warnings

import pytest

import _tarnwick_sql as tw

# The targets that are written the hints as read.
KEPT = {"generic", "mysql", "tidb", "singlestore", "doris", "starrocks"}

# sql read as MySQL, the plain statement every other target gets
HINTS = [
    ("SELECT STRAIGHT_JOIN a FROM t STRAIGHT_JOIN u ON t.x = u.x", "SELECT a FROM t JOIN u ON t.x = u.x"),
    ("SELECT SQL_NO_CACHE HIGH_PRIORITY a FROM t", "SELECT a FROM t"),
    ("SELECT a FROM t USE INDEX (i) FORCE INDEX FOR JOIN (j)", "SELECT a FROM t"),
    ("SELECT SQL_CALC_FOUND_ROWS SQL_BIG_RESULT SQL_SMALL_RESULT SQL_BUFFER_RESULT a FROM t "
     "IGNORE INDEX FOR ORDER BY (k) WHERE a > 1", "SELECT a FROM t WHERE a > 1"),
    # Without a condition the join pairs every row: CROSS JOIN, which every
    # target reads (many read JOIN only with ON or USING).
    ("SELECT a FROM t STRAIGHT_JOIN u", "SELECT a FROM t CROSS JOIN u"),
    # Hints below the statement's root, in a subquery and a nested join.
    ("SELECT a FROM t WHERE a IN (SELECT HIGH_PRIORITY a FROM u USE INDEX (i))",
     "SELECT a FROM t WHERE a IN (SELECT a FROM u)"),
    ("SELECT a FROM t JOIN (u STRAIGHT_JOIN v ON u.x = v.x) ON t.x = u.x",
     "SELECT a FROM t JOIN (u JOIN v ON u.x = v.x) ON t.x = u.x"),
]

CASES = [(sql, write, sql if write in KEPT else plain) for sql, plain in HINTS for write in tw.dialects()]


@pytest.mark.parametrize("sql, write, expected", CASES, ids=[f"{w}:{s[:40]}" for s, w, _ in CASES])
def test_each_target_gets_the_hints_or_the_plain_statement(sql, write, expected):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        texts = tw.transpile(sql, read="mysql", write=write, unsupported_level="warn")
    assert texts == [expected]
    messages = [str(w.message) for w in caught if w.category is tw.UnsupportedWarning]
    noted = "INDEX" in sql and write not in KEPT
    assert len(messages) == noted and all(m.startswith("index hint dropped for ") for m in messages)
    assert tw.transpile(sql, read="mysql", write=write, unsupported_level="raise") == [expected]


# T-SQL's table hints, MySQL's index hints on an UPDATE and SQLite's index
# hints: dropped with a note naming the hint under warn, never refused.
@pytest.mark.parametrize("read, sql, expected, note", [
    ("tsql", "SELECT * FROM t WITH (NOLOCK) AS a", "SELECT * FROM t AS a", "table hint"),
    ("tsql", "UPDATE t WITH (ROWLOCK) SET x = 1", "UPDATE t SET x = 1", "table hint"),
    ("mysql", "UPDATE t USE INDEX (i) SET x = 1", "UPDATE t SET x = 1", "index hint"),
    # SQLite keeps its own hints: MySQL stands for a target without them.
    ("sqlite", "SELECT * FROM t INDEXED BY i", "SELECT * FROM t", "index hint"),
    ("sqlite", "SELECT * FROM t NOT INDEXED JOIN u INDEXED BY j ON t.x = u.x",
     "SELECT * FROM t JOIN u ON t.x = u.x", "index hint"),
])
@pytest.mark.parametrize("write", ["postgres", "sqlite", "duckdb"])
def test_dropped_hints_are_noted_not_refused(read, sql, expected, note, write):
    if write == read:
        write = "mysql"
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        assert tw.transpile(sql, read=read, write=write, unsupported_level="warn") == [expected]
    messages = [str(w.message) for w in caught if w.category is tw.UnsupportedWarning]
    assert len(messages) == 1 and messages[0].startswith(f"{note} dropped for ")
    assert tw.transpile(sql, read=read, write=write, unsupported_level="raise") == [expected]


# The other readers of the hints give the same: kept for their own family,
# dropped for a target outside it.
SOURCES = [
    (read, write, "SELECT STRAIGHT_JOIN SQL_NO_CACHE a FROM t USE INDEX (i) STRAIGHT_JOIN u ON t.x = u.x",
     expected)
    for read in ("tidb", "singlestore", "doris", "starrocks")
    for write, expected in (
        (read, "SELECT STRAIGHT_JOIN SQL_NO_CACHE a FROM t USE INDEX (i) STRAIGHT_JOIN u ON t.x = u.x"),
        ("oracle", "SELECT a FROM t JOIN u ON t.x = u.x"),
        ("snowflake", "SELECT a FROM t JOIN u ON t.x = u.x"),
        ("clickhouse", "SELECT a FROM t JOIN u ON t.x = u.x"),
    )
]


@pytest.mark.parametrize("read, write, sql, expected", SOURCES, ids=[f"{r}->{w}" for r, w, _, _ in SOURCES])
def test_other_readers_of_the_hints(read, write, sql, expected):
    assert tw.transpile(sql, read=read, write=write, unsupported_level="raise") == [expected]


# MySQL reads a table's index hints after its alias: they are written there,
# wherever the source put them.
ALIASED = [
    ("SELECT a FROM t AS x USE INDEX (i)", "mysql", "SELECT a FROM t AS x USE INDEX (i)"),
    ("SELECT a FROM t x FORCE INDEX FOR JOIN (i) IGNORE INDEX (j)", "mysql",
     "SELECT a FROM t AS x FORCE INDEX FOR JOIN (i) IGNORE INDEX (j)"),
    ("SELECT a FROM t USE INDEX (i) AS x", "mysql", "SELECT a FROM t AS x USE INDEX (i)"),
    ("SELECT a FROM t AS x USE INDEX (i)", "tidb", "SELECT a FROM t AS x USE INDEX (i)"),
    ("SELECT a FROM t AS x USE INDEX (i)", "generic", "SELECT a FROM t AS x USE INDEX (i)"),
    ("SELECT a FROM t AS x USE INDEX (i)", "oracle", "SELECT a FROM t x"),
    ("SELECT a FROM t AS x USE INDEX (i)", "postgres", "SELECT a FROM t AS x"),
]


@pytest.mark.parametrize("sql, write, expected", ALIASED, ids=[f"{w}:{s}" for s, w, _ in ALIASED])
def test_index_hints_follow_the_alias(sql, write, expected):
    assert tw.transpile(sql, read="mysql", write=write) == [expected]
