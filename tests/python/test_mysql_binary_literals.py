"""MySQL's hexadecimal (X'41', 0x41) and bit (B'01') literals written for
PostgreSQL and SQLite with MySQL's value: a number under an arithmetic or bit
operator or compared with a number, a string in a concatenation or compared
with a string, and their bytes elsewhere (PostgreSQL reads X'41' and B'01' as
bit strings and SQLite has no B'01'); MySQL itself gets the 0x form."""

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


@pytest.mark.parametrize("sql, expected", [
    ("SELECT 0x41 = 65, 64 < 0x41, b'101' <> -5", "SELECT 65 = 65, 64 < 65, 5 <> -5"),
    ("SELECT x'41' = 'A', 'AC' >= 0x4142", "SELECT 'A' = 'A', 'AC' >= 'AB'"),
])
def test_binary_literals_compared_with_a_literal_take_its_kind(sql, expected):
    for write in ("postgresql", "sqlite"):
        assert tw.transpile(sql, read="mysql", write=write) == [expected]


def test_binary_literals_compared_with_other_values_stay_bytes():
    # A column or another binary literal gives no number or text context.
    assert tw.transpile("SELECT c = 0x41, x'41' = b'01000001' FROM t", read="mysql", write="postgresql") == [
        "SELECT c = CAST('\\x41' AS BYTEA), CAST('\\x41' AS BYTEA) = CAST('\\x41' AS BYTEA) FROM t"]


@pytest.mark.parametrize("sql", ["SELECT 0x010000000000000000 + 0", "SELECT 0x010000000000000000 = 1"])
@pytest.mark.parametrize("write", ["postgresql", "sqlite", "duckdb"])
def test_binary_literals_wider_than_64_bits_as_numbers_are_reported(sql, write):
    with pytest.raises(tw.TranspileError, match="more than 64 bits"):
        tw.transpile(sql, read="mysql", write=write, unsupported_level="raise")


def test_mysql_writes_hex_strings_in_the_0x_form():
    # X'141' is refused by MySQL and MariaDB reads X'41' + 1 as 'A' + 1.
    assert tw.transpile("SELECT X'41' + 1, 0x141, X''", read="mysql", write="mysql") == ["SELECT 0x41 + 1, 0x141, X''"]
    assert tw.transpile("SELECT X'41'", read="sqlite", write="mysql") == ["SELECT 0x41"]
