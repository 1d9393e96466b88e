"""SQLite's table index hints, INDEXED BY name and NOT INDEXED, on every
target. SQLite runs them as written, the index name quoted where it needs
quotes; generic keeps what it reads. They steer only SQLite's plan, so every
other target gets the statement without them at every level, the drop noted
under warn."""

import warnings

import pytest

import _tarnwick_sql as tw

KEPT = {"sqlite", "generic"}

# sql read as SQLite, what SQLite and generic are written, the statement
# without its hints
HINTS = [
    ("SELECT a FROM t INDEXED BY ix", "SELECT a FROM t INDEXED BY ix", "SELECT a FROM t INDEXED BY ix",
     "SELECT a FROM t"),
    # The index name keeps its quotes, in the target's quoting.
    ('SELECT a FROM t INDEXED BY "a b"', 'SELECT a FROM t INDEXED BY "a b"', 'SELECT a FROM t INDEXED BY "a b"',
     "SELECT a FROM t"),
    ("SELECT a FROM t INDEXED BY [a b]", 'SELECT a FROM t INDEXED BY "a b"', 'SELECT a FROM t INDEXED BY "a b"',
     "SELECT a FROM t"),
    ('SELECT a FROM t INDEXED BY "a""b" WHERE a = 1', 'SELECT a FROM t INDEXED BY "a""b" WHERE a = 1',
     'SELECT a FROM t INDEXED BY "a""b" WHERE a = 1', "SELECT a FROM t WHERE a = 1"),
    ('SELECT a FROM t INDEXED BY "select"', 'SELECT a FROM t INDEXED BY "select"',
     'SELECT a FROM t INDEXED BY "select"', "SELECT a FROM t"),
    # Both hints after the alias, with AS or without.
    ("SELECT a FROM t x NOT INDEXED WHERE a = 1", "SELECT a FROM t AS x NOT INDEXED WHERE a = 1",
     "SELECT a FROM t NOT INDEXED AS x WHERE a = 1", "SELECT a FROM t x WHERE a = 1"),
    ("SELECT a FROM t AS x NOT INDEXED", "SELECT a FROM t AS x NOT INDEXED", "SELECT a FROM t NOT INDEXED AS x",
     "SELECT a FROM t AS x"),
    ('SELECT x.a FROM t x INDEXED BY "i x"', 'SELECT x.a FROM t AS x INDEXED BY "i x"',
     'SELECT x.a FROM t INDEXED BY "i x" AS x', "SELECT x.a FROM t x"),
    ("SELECT x.a FROM t AS x INDEXED BY i", "SELECT x.a FROM t AS x INDEXED BY i",
     "SELECT x.a FROM t INDEXED BY i AS x", "SELECT x.a FROM t AS x"),
    # Hints on several tables, in a join and below the statement's root.
    ("SELECT t.a FROM t INDEXED BY i JOIN u NOT INDEXED ON t.a = u.a",
     "SELECT t.a FROM t INDEXED BY i JOIN u NOT INDEXED ON t.a = u.a",
     "SELECT t.a FROM t INDEXED BY i JOIN u NOT INDEXED ON t.a = u.a", "SELECT t.a FROM t JOIN u ON t.a = u.a"),
    ("SELECT a FROM t WHERE a IN (SELECT a FROM u AS v INDEXED BY i)",
     "SELECT a FROM t WHERE a IN (SELECT a FROM u AS v INDEXED BY i)",
     "SELECT a FROM t WHERE a IN (SELECT a FROM u INDEXED BY i AS v)",
     "SELECT a FROM t WHERE a IN (SELECT a FROM u AS v)"),
]

CASES = [(sql, write, sqlite if write == "sqlite" else generic if write == "generic" else plain)
         for sql, sqlite, generic, plain in HINTS for write in tw.dialects()]


def written(read, write, given):
    """The text a target is written: the given text for SQLite and generic;
    for another target, what it is written for the given statement without
    hints."""
    if write in KEPT:
        return given
    return tw.transpile(given, read=read, write=write, unsupported_level="raise")[0]


@pytest.mark.parametrize("sql, write, expected", CASES, ids=[f"{w}:{s[:50]}" for s, w, _ in CASES])
def test_each_target_gets_the_hints_or_the_plain_statement(sql, write, expected):
    expected = written("sqlite", write, expected)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        texts = tw.transpile(sql, read="sqlite", write=write, unsupported_level="warn")
    assert texts == [expected]
    notes = [str(w.message) for w in caught if w.category is tw.UnsupportedWarning]
    # One note for the statement, however many hints it drops.
    if write in KEPT:
        assert notes == []
    else:
        assert len(notes) == 1 and notes[0].startswith("index hint dropped for "), notes
        assert notes[0].endswith(": it steers the plan only")
    assert tw.transpile(sql, read="sqlite", write=write, unsupported_level="raise") == [expected]


# What SQLite is written runs as read there: it reads its own output back to
# the same text.
@pytest.mark.parametrize("sql", [h[0] for h in HINTS])
def test_sqlite_reads_its_output_back(sql):
    once = tw.transpile(sql, read="sqlite", write="sqlite")
    assert tw.transpile(once[0], read="sqlite", write="sqlite") == once


# Every reader reads the hints (the index name in the reader's own quotes):
# SQLite and generic are written them, the others the plain statement. A
# T-SQL source's table hints all go for a target outside its family.
SOURCES = [(read, write) for read in tw.dialects() for write in ("sqlite", "generic", "postgres", "mysql", "tsql",
                                                                 "oracle", "bigquery", "duckdb")]
TSQL_FAMILY = {"tsql", "fabric"}


def quoted_in(dialect, name):
    return tw.transpile(f'SELECT 1 FROM "{name}"', read="generic", write=dialect)[0][len("SELECT 1 FROM "):]


@pytest.mark.parametrize("read, write", SOURCES, ids=[f"{r}->{w}" for r, w in SOURCES])
def test_other_readers_of_the_hints(read, write):
    # The selected column is qualified: ClickHouse reads a bare name that both
    # joined tables show as the first's and writes it qualified.
    sql = f"SELECT t.a FROM t INDEXED BY {quoted_in(read, 'i x')} JOIN u NOT INDEXED ON t.a = u.a"
    plain = "SELECT t.a FROM t JOIN u ON t.a = u.a"
    texts = tw.transpile(sql, read=read, write=write, unsupported_level="raise")
    if write in KEPT and read not in TSQL_FAMILY:
        assert texts == [f"SELECT t.a FROM t INDEXED BY {quoted_in(write, 'i x')} JOIN u NOT INDEXED ON t.a = u.a"]
    else:
        assert texts == tw.transpile(plain, read=read, write=write, unsupported_level="raise")


# INDEXED without BY is no hint: a word some dialects read as an alias.
@pytest.mark.parametrize("read", ["sqlite", "postgres", "mysql", "duckdb", "generic"])
def test_indexed_alone_is_an_alias(read):
    assert tw.transpile("SELECT a FROM t indexed WHERE a = 1", read=read, write="postgres") == [
        "SELECT a FROM t AS indexed WHERE a = 1"]


# Broken hints are the module's own parse error.
@pytest.mark.parametrize("sql", ["SELECT a FROM t INDEXED BY", "SELECT a FROM t INDEXED BY ?",
                                 "SELECT a FROM (SELECT 1) INDEXED BY i",
                                 "SELECT a FROM (SELECT 1) AS s NOT INDEXED"])
def test_broken_hints_fail_to_parse(sql):
    with pytest.raises(tw.ParseError):
        tw.transpile(sql, read="sqlite", write="sqlite")
