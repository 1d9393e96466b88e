"""MySQL's hexadecimal (X'41', 0x41) and bit (B'01') literals written for
PostgreSQL and SQLite with MySQL's value: a number under an arithmetic or bit
operator, a string in a concatenation, and their bytes elsewhere (PostgreSQL
reads X'41' and B'01' as bit strings and SQLite has no B'01')."""

import pytest

import _tarnwick_sql as tw


@pytest.mark.parametrize("sql, postgresql, sqlite", [
    ("SELECT 0x41 + 1", "SELECT 65 + 1", "SELECT 65 + 1"),
    ("SELECT X'41' * 2, -0x10", "SELECT 65 * 2, -16", "SELECT 65 * 2, -16"),
    ("SELECT b'101' + 0, 0x0F & 5", "SELECT 5 + 0, 15 & 5", "SELECT 5 + 0, 15 & 5"),
])
def test_binary_literals_in_numeric_context(sql, postgresql, sqlite):
    assert tw.transpile(sql, read="mysql", write="postgresql") == [postgresql]
    assert tw.transpile(sql, read="mysql", write="sqlite") == [sqlite]


@pytest.mark.parametrize("write", ["postgresql", "sqlite"])
def test_binary_literals_in_a_concatenation_are_text(write):
    [text] = tw.transpile("SELECT CONCAT(x'41', 'b'), CONCAT(0x4142, b'01000011')", read="mysql", write=write)
    assert "'A'" in text and "'AB'" in text and "'C'" in text, text
    assert "x'" not in text.lower(), text


@pytest.mark.parametrize("sql, postgresql, sqlite_bytes", [
    ("SELECT x'41'", "SELECT CAST('\\x41' AS BYTEA)", "'41'"),
    ("SELECT b'01'", "SELECT CAST('\\x01' AS BYTEA)", "'01'"),
    ("SELECT 0x141", "SELECT CAST('\\x0141' AS BYTEA)", "'0141'"),
])
def test_binary_literals_elsewhere_are_bytes(sql, postgresql, sqlite_bytes):
    assert tw.transpile(sql, read="mysql", write="postgresql") == [postgresql]
    [text] = tw.transpile(sql, read="mysql", write="sqlite")
    assert text.lower() == "select x" + sqlite_bytes.lower(), text
