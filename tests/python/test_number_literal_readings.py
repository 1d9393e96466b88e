"""A number followed at once by letters (0x41, 0b101, 1d, 123abc) reads
differently in each engine: MySQL's hexadecimal and bit literals or a name
that starts with digits, SQLite's hexadecimal integer, DuckDB's number
before an alias, and an error in PostgreSQL (trailing junk) and SQLite
(unrecognized token). Each reader takes the engine's reading, or refuses
the text the engine refuses; none reads 0x41 as 0 AS x41 where the engine
does not."""

import pytest

import _tarnwick_sql as tw

REFUSED = None

# (reader, text, the text written back for the reader's own dialect, or
# REFUSED)
READINGS = [
    ("postgres", "SELECT 0x41", REFUSED),
    ("postgres", "SELECT 0b101", REFUSED),
    ("postgres", "SELECT 1d", REFUSED),
    ("postgres", "SELECT .5x", REFUSED),
    ("postgres", "SELECT 1e3, .5e1, 1.e2, 1::INT", "SELECT 1e3, 0.5e1, 1.e2, CAST(1 AS INT)"),
    ("sqlite", "SELECT 0x41", "SELECT 65"),
    ("sqlite", "SELECT 0x", REFUSED),
    ("sqlite", "SELECT 0b101", REFUSED),
    ("sqlite", "SELECT 123abc", REFUSED),
    ("duckdb", "SELECT 0x41", "SELECT 0 AS x41"),
    ("duckdb", "SELECT 1d", "SELECT 1 AS d"),
    ("mysql", "SELECT 0x41, 0b101", "SELECT 0x41, B'101'"),
    ("mysql", "SELECT 1d", "SELECT 1d"),
    ("tidb", "SELECT 0x41", "SELECT 0x41"),
    ("singlestore", "SELECT 0x41", "SELECT 0x41"),
]


@pytest.mark.parametrize("read, sql, written", READINGS)
def test_numbers_running_into_words_read_as_the_engine_reads_them(read, sql, written):
    if written is REFUSED:
        with pytest.raises(tw.TarnwickError, match="Trailing junk after a number"):
            tw.parse(sql, read=read)
        assert not tw.validate(sql, read).valid
    else:
        assert tw.transpile(sql, read=read, write=read) == [written]


# 1_000: a name where names may start with digits and numbers hold no `_`
# (MySQL reads the column 1_000), the number 1000 where `_` separates digits.
@pytest.mark.parametrize("read, for_postgres", [
    ("mysql", 'SELECT "1_000", "1_a" FROM t'),
    ("spark", 'SELECT "1_000", "1_a" FROM t'),
    ("clickhouse", 'SELECT 1000, "1_a" FROM t'),
    ("duckdb", "SELECT 1000, 1 AS _a FROM t"),
])
def test_digits_with_underscores(read, for_postgres):
    assert tw.transpile("SELECT 1_000, 1_a FROM t", read=read, write="postgres") == [for_postgres]
