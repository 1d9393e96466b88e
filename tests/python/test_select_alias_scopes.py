"""A select item's alias named in WHERE, GROUP BY or HAVING: each dialect
reads such a name its own way (a column only, the alias where no column
has the name, or the alias first). Where the source reads the alias and the
target may not, the reference is written as the aliased expression; where
the source reads a column that the target would take for the alias, the
column is qualified; what cannot be said is refused."""

import pytest

import _tarnwick_sql as tw

# read, write, sql, the SQL written
WRITTEN = [
    # SQLite and DuckDB read the alias in WHERE, PostgreSQL and MySQL do not.
    ("sqlite", "postgres", "SELECT length(v) AS n FROM words WHERE n > 4",
     "SELECT LENGTH(v) AS n FROM words WHERE (LENGTH(v)) > 4"),
    ("duckdb", "mysql", "SELECT a + 1 AS x FROM t WHERE x > 2 AND x < 6",
     "SELECT a + 1 AS x FROM t WHERE (a + 1) > 2 AND (a + 1) < 6"),
    # The item reads a column of the alias's name: WHERE means that column.
    ("sqlite", "postgres", "SELECT upper(name) AS name FROM people WHERE name = 'bob'",
     "SELECT UPPER(name) AS name FROM people WHERE name = 'bob'"),
    # A qualified reference shows the column as well.
    ("duckdb", "postgres", "SELECT a + 1 AS b FROM t WHERE b > 2 AND t.b < 40",
     "SELECT a + 1 AS b FROM t WHERE b > 2 AND t.b < 40"),
    # A name inside a nested query belongs to that query.
    ("sqlite", "postgres", "SELECT a AS x FROM t WHERE EXISTS (SELECT 1 FROM u WHERE u.k = x)",
     "SELECT a AS x FROM t WHERE EXISTS(SELECT 1 FROM u WHERE u.k = x)"),
    # HAVING: every target but DuckDB (which reads the alias first, as
    # MySQL does) gets the aggregate.
    ("mysql", "postgres", "SELECT a, COUNT(*) AS c FROM t GROUP BY a HAVING c > 1",
     "SELECT a, COUNT(*) AS c FROM t GROUP BY a HAVING (COUNT(*)) > 1"),
    ("mysql", "sqlite", "SELECT COUNT(*) AS b, a FROM t GROUP BY a HAVING b > 1",
     "SELECT COUNT(*) AS b, a FROM t GROUP BY a HAVING (COUNT(*)) > 1"),
    ("mysql", "duckdb", "SELECT COUNT(*) AS b, a FROM t GROUP BY a HAVING b > 1",
     "SELECT COUNT(*) AS b, a FROM t GROUP BY a HAVING b > 1"),
    # SQLite reads the column first; inside an aggregate an aggregate's
    # alias cannot be meant. MySQL would read the alias: the column is
    # qualified by the one source.
    ("sqlite", "mysql", "SELECT COUNT(*) AS b, a FROM t GROUP BY a HAVING MAX(b) > 15",
     "SELECT COUNT(*) AS b, a FROM t GROUP BY a HAVING MAX(t.b) > 15"),
    ("sqlite", "mysql", "SELECT COUNT(*) AS b, a FROM t AS s GROUP BY a HAVING MAX(b) > 15",
     "SELECT COUNT(*) AS b, a FROM t AS s GROUP BY a HAVING MAX(s.b) > 15"),
    # GROUP BY for a target that reads no alias there; a constant's alias
    # beside other keys groups nothing and is left out.
    ("sqlite", "tsql", "SELECT a % 2 AS parity, COUNT(*) FROM t GROUP BY parity",
     "SELECT a % 2 AS parity, COUNT_BIG(*) FROM t GROUP BY (a % 2)"),
    ("sqlite", "tsql", "SELECT 'k' AS k, a, COUNT(*) FROM t GROUP BY k, a",
     "SELECT 'k' AS k, a, COUNT_BIG(*) FROM t GROUP BY a"),
    # Every clause at once, and a pair that reads alike stays as it is.
    ("sqlite", "postgres", "SELECT length(v) AS n, COUNT(*) AS c FROM words WHERE n > 0 GROUP BY n HAVING c > 1",
     "SELECT LENGTH(v) AS n, COUNT(*) AS c FROM words WHERE (LENGTH(v)) > 0 GROUP BY n HAVING (COUNT(*)) > 1"),
    ("sqlite", "duckdb", "SELECT length(v) AS n FROM words WHERE n > 4",
     "SELECT LENGTH(v) AS n FROM words WHERE n > 4"),
]


@pytest.mark.parametrize("read, write, sql, expected", WRITTEN, ids=[f"{r}-{w}:{s[:50]}" for r, w, s, _ in WRITTEN])
def test_alias_references_keep_the_source_reading(read, write, sql, expected):
    assert tw.transpile(sql, read=read, write=write, unsupported_level="raise") == [expected]


# read, write, sql: what the target cannot be told is refused
REFUSED = [
    # Two sources: the column cannot be qualified.
    ("sqlite", "mysql", "SELECT COUNT(*) AS b, t.a FROM t JOIN u ON t.a = u.a GROUP BY t.a HAVING MAX(b) > 1"),
    # A constant's alias as the only key.
    ("sqlite", "tsql", "SELECT 'k' AS k, COUNT(*) FROM t GROUP BY k"),
]


@pytest.mark.parametrize("read, write, sql", REFUSED, ids=[f"{r}-{w}:{s[:50]}" for r, w, s in REFUSED])
def test_alias_references_the_target_cannot_be_given_are_refused(read, write, sql):
    with pytest.raises(tw.UnsupportedError):
        tw.transpile(sql, read=read, write=write, unsupported_level="raise")
