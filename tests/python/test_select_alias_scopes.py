"""A select item's alias named in WHERE, GROUP BY or HAVING: each dialect
reads such a name its own way (a column only, the alias where no column
has the name, or the alias first). Where the source reads the alias and the
target may not, the reference is written as the aliased expression; where
the source reads a column that the target would take for the alias, the
column is qualified; what cannot be said is refused.

Each case gives the statement and the same statement as the source reads
it, with the references written out: both must be written alike."""

import pytest

import _tarnwick_sql as tw

# read, write, sql, the same statement with its references written out
WRITTEN_OUT = [
    # SQLite and DuckDB read the alias in WHERE, PostgreSQL and MySQL do not.
    ("sqlite", "postgres", "SELECT length(v) AS n FROM words WHERE n > 4",
     "SELECT length(v) AS n FROM words WHERE (length(v)) > 4"),
    ("duckdb", "mysql", "SELECT a + 1 AS x FROM t WHERE x > 2 AND x < 6",
     "SELECT a + 1 AS x FROM t WHERE (a + 1) > 2 AND (a + 1) < 6"),
    # HAVING: PostgreSQL reads no alias; SQLite reads a column first, where
    # MySQL reads the alias first.
    ("mysql", "postgres", "SELECT a, COUNT(*) AS c FROM t GROUP BY a HAVING c > 1",
     "SELECT a, COUNT(*) AS c FROM t GROUP BY a HAVING (COUNT(*)) > 1"),
    ("mysql", "sqlite", "SELECT COUNT(*) AS b, a FROM t GROUP BY a HAVING b > 1",
     "SELECT COUNT(*) AS b, a FROM t GROUP BY a HAVING (COUNT(*)) > 1"),
    # SQLite reads the column first, and an aggregate's alias cannot be
    # meant inside an aggregate: MySQL, which would read the alias, gets the
    # column qualified by the one source.
    ("sqlite", "mysql", "SELECT COUNT(*) AS b, a FROM t GROUP BY a HAVING MAX(b) > 15",
     "SELECT COUNT(*) AS b, a FROM t GROUP BY a HAVING MAX(t.b) > 15"),
    ("sqlite", "mysql", "SELECT COUNT(*) AS b, a FROM t AS s GROUP BY a HAVING MAX(b) > 15",
     "SELECT COUNT(*) AS b, a FROM t AS s GROUP BY a HAVING MAX(s.b) > 15"),
    # GROUP BY for a target that reads no alias there; a constant's alias
    # beside other keys groups nothing and is left out.
    ("sqlite", "tsql", "SELECT a % 2 AS parity, COUNT(*) FROM t GROUP BY parity",
     "SELECT a % 2 AS parity, COUNT(*) FROM t GROUP BY (a % 2)"),
    ("sqlite", "tsql", "SELECT 'k' AS k, a, COUNT(*) FROM t GROUP BY k, a",
     "SELECT 'k' AS k, a, COUNT(*) FROM t GROUP BY a"),
    # Every clause at once.
    ("sqlite", "postgres", "SELECT length(v) AS n, COUNT(*) AS c FROM words WHERE n > 0 GROUP BY n HAVING c > 1",
     "SELECT length(v) AS n, COUNT(*) AS c FROM words WHERE (length(v)) > 0 GROUP BY n HAVING (COUNT(*)) > 1"),
]


@pytest.mark.parametrize("read, write, sql, written_out", WRITTEN_OUT,
                         ids=[f"{r}-{w}:{s[:50]}" for r, w, s, _ in WRITTEN_OUT])
def test_alias_references_are_written_as_the_source_reads_them(read, write, sql, written_out):
    got = tw.transpile(sql, read=read, write=write, unsupported_level="raise")
    assert got == tw.transpile(written_out, read=read, write=write, unsupported_level="raise")
    assert got != tw.transpile(sql, read=write, write=write, unsupported_level="raise")


# read, write, sql, a part of the SQL written that keeps the bare name
KEPT = [
    # The item reads a column of the alias's name: WHERE means that column.
    ("sqlite", "postgres", "SELECT upper(name) AS name FROM people WHERE name = 'bob'", "WHERE name = 'bob'"),
    # A qualified reference shows the column as well.
    ("duckdb", "postgres", "SELECT a + 1 AS b FROM t WHERE b > 2 AND t.b < 40", "WHERE b > 2"),
    # A name inside a nested query belongs to that query.
    ("sqlite", "postgres", "SELECT a AS x FROM t WHERE EXISTS (SELECT 1 FROM u WHERE u.k = x)", "u.k = x"),
    # Both read the alias first in HAVING, or both in WHERE.
    ("mysql", "duckdb", "SELECT COUNT(*) AS b, a FROM t GROUP BY a HAVING b > 1", "HAVING b > 1"),
    ("sqlite", "duckdb", "SELECT length(v) AS n FROM words WHERE n > 4", "WHERE n > 4"),
]


@pytest.mark.parametrize("read, write, sql, part", KEPT, ids=[f"{r}-{w}:{s[:50]}" for r, w, s, _ in KEPT])
def test_names_the_source_reads_alike_stay(read, write, sql, part):
    [got] = tw.transpile(sql, read=read, write=write, unsupported_level="raise")
    assert part in got


# read, write, sql: what the target cannot be told is refused
REFUSED = [
    # Two sources: the column cannot be qualified.
    ("sqlite", "mysql", "SELECT COUNT(*) AS b, t.a FROM t JOIN u ON t.a = u.a GROUP BY t.a HAVING MAX(b) > 1"),
    # A constant's alias as the only key.
    ("sqlite", "tsql", "SELECT 'k' AS k, COUNT(*) FROM t GROUP BY k"),
]


@pytest.mark.parametrize("read, write, sql", REFUSED, ids=[f"{r}-{w}:{s[:50]}" for r, w, s in REFUSED])
def test_alias_references_the_target_cannot_be_given_are_refused(read, write, sql):
    with pytest.raises(tw.TranspileError, match="^Unsupported: "):
        tw.transpile(sql, read=read, write=write, unsupported_level="raise")
