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
@pytest.mark.parametrize("read", ["mysql", "tidb", "singlestore", "doris", "starrocks"])
def test_binary_literals_in_numeric_context(sql, postgresql, sqlite, read):
    # The MySQL-compatible engines read 0x41 as MySQL does (a bare `0`
    # before a name x41 would be another query). MySQL's own X'41' is read
    # as a number by MySQL and as a text by MariaDB: reported.
    if read == "mysql" and "X'" in sql:
        for write in ("postgresql", "sqlite", "duckdb"):
            with pytest.raises(tw.TranspileError, match="X'..' hexadecimal literal read as a number"):
                tw.transpile(sql, read=read, write=write, unsupported_level="raise")
        return
    assert tw.transpile(sql, read=read, write="postgresql") == [postgresql]
    assert tw.transpile(sql, read=read, write="sqlite") == [sqlite]


@pytest.mark.parametrize("read", ["doris", "starrocks"])
def test_zero_x_literals_of_doris_and_starrocks(read):
    # Text in a concatenation, bytes elsewhere, the literal again for the
    # engine itself.
    assert tw.transpile("SELECT CONCAT(0x41, 'b'), 0x41", read=read, write="postgresql") == [
        "SELECT CONCAT('A', 'b'), CAST('\\x41' AS BYTEA)"]
    assert tw.transpile("SELECT 0x41 AS v", read=read, write=read) == ["SELECT x'41' AS v"]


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


def test_binary_literals_compared_with_each_other_stay_bytes():
    assert tw.transpile("SELECT x'41' = b'01000001'", read="mysql", write="postgresql") == [
        "SELECT CAST('\\x41' AS BYTEA) = CAST('\\x41' AS BYTEA)"]


@pytest.mark.parametrize("sql", ["SELECT c = 0x41 FROM t", "SELECT 1 FROM t WHERE b'101' < COALESCE(c, d)"])
@pytest.mark.parametrize("write", ["postgresql", "sqlite", "duckdb"])
def test_binary_literals_compared_with_a_value_of_unknown_kind_are_reported(sql, write):
    # MySQL reads the literal as a number or a string by the other side's kind.
    with pytest.raises(tw.TranspileError, match="kind the text does not show"):
        tw.transpile(sql, read="mysql", write=write, unsupported_level="raise")


@pytest.mark.parametrize("sql, shown, write", [
    ("SELECT CAST(c AS DECIMAL(10, 0)) = 0x41 FROM t", "65", "postgresql"),
    ("SELECT 0x41 < CAST(c AS CHAR(3)) FROM t", "'A'", "sqlite"),
])
def test_binary_literals_compared_with_a_cast_take_its_kind(sql, shown, write):
    [text] = tw.transpile(sql, read="mysql", write=write, unsupported_level="raise")
    assert shown in text and "x'" not in text.lower() and "BYTEA" not in text, text


@pytest.mark.parametrize("sql, expected", [
    ("SELECT ABS(0x41), FLOOR(0x41), CEIL(0x41)", "ABS(65), FLOOR(65), CEIL(65)"),
    ("SELECT SIGN(b'1'), EXP(0x01), POWER(0x02, 2)", "SIGN(1), EXP(1), POWER(2, 2)"),
    ("SELECT ROUND(0x41), CEILING(b'11')", "ROUND(65), CEIL(3)"),
])
@pytest.mark.parametrize("write", ["postgresql", "sqlite", "duckdb"])
def test_binary_literals_in_numeric_functions_are_numbers(sql, expected, write):
    [text] = tw.transpile(sql, read="mysql", write=write)
    assert expected in text and "x'" not in text.lower() and "BYTEA" not in text and "UNHEX" not in text, text


# Every MySQL call that reads its arguments as numbers, those the targets
# guard for their domain (SQRT, LN, LOG ...) included: the guard must see the
# number, and no byte form may reach the call.
NUMBER_CALLS = ["SQRT({})", "LN({})", "LOG({})", "LOG(2, {})", "LOG({}, 8)", "LOG10({})", "LOG2({})",
                "MOD({}, 3)", "MOD(7, {})", "SIN({})", "COS({})", "TAN({})", "ASIN({})", "ACOS({})",
                "ATAN({})", "ATAN2({}, 1)", "ATAN2(1, {})", "COT({})", "DEGREES({})", "RADIANS({})",
                "POW({}, 2)", "POWER(2, {})", "EXP({})", "TRUNCATE({}, 1)"]


@pytest.mark.parametrize("call", NUMBER_CALLS)
@pytest.mark.parametrize("write", ["postgresql", "sqlite", "duckdb"])
def test_binary_literals_in_every_number_call_are_numbers(call, write):
    [text] = tw.transpile("SELECT " + call.format("0x41") + ", " + call.format("b'1'"), read="mysql", write=write,
                          unsupported_level="ignore")
    assert "65" in text and "x'" not in text.lower() and "BYTEA" not in text and "UNHEX" not in text, text


@pytest.mark.parametrize("sql, expected", [
    ("SELECT CAST(0x41 AS SIGNED), CAST(b'101' AS UNSIGNED)", ["CAST(65 AS", "CAST(5 AS"]),
    ("SELECT CAST(x'41' AS CHAR)", ["CAST('A' AS"]),
    ("SELECT 0x41 IN (65, 66), 65 IN (0x41, 1)", ["65 IN (65, 66)", "65 IN (65, 1)"]),
    ("SELECT x'41' IN ('A', 'B')", ["'A' IN ('A', 'B')"]),
    ("SELECT 0x41 BETWEEN 60 AND 70, x'41' NOT BETWEEN 'A' AND 'B'", ["65 BETWEEN 60", "'A' NOT BETWEEN 'A'"]),
    ("SELECT 0x41 DIV 2", ["65"]),
    ("SELECT CASE 0x41 WHEN 65 THEN 1 END, CASE x'41' WHEN 'A' THEN 1 END", ["CASE 65 WHEN 65", "CASE 'A' WHEN 'A'"]),
    ("SELECT NULLIF(0x41, 65), NULLIF('A', x'41'), 0x41 <=> 65", ["NULLIF(65, 65)", "NULLIF('A', 'A')", "65 IS"]),
])
@pytest.mark.parametrize("write", ["postgresql", "sqlite", "duckdb"])
def test_binary_literals_in_casts_in_lists_and_ranges_take_the_shown_kind(sql, expected, write):
    [text] = tw.transpile(sql, read="mysql", write=write, unsupported_level="raise")
    assert all(e in text for e in expected), text
    assert "x'" not in text.lower() and "BYTEA" not in text and "UNHEX" not in text, text


@pytest.mark.parametrize("sql, reason", [
    ("SELECT 0x41 IN (c, 1) FROM t", "kind the text does not show"),
    ("SELECT 0x41 IN (SELECT c FROM t)", "kind the text does not show"),
    ("SELECT b'1' BETWEEN c AND 2 FROM t", "kind the text does not show"),
    ("SELECT CASE c WHEN 0x41 THEN 1 END FROM t", "kind the text does not show"),
    ("SELECT GREATEST(0x41, 1), LEAST(b'1', 'a')", "GREATEST or LEAST"),
])
def test_binary_literals_in_comparisons_of_unshown_kinds_are_reported(sql, reason):
    with pytest.raises(tw.TranspileError, match=reason):
        tw.transpile(sql, read="mysql", write="postgresql", unsupported_level="raise")


def test_binary_literals_cast_to_bytes_or_among_themselves_stay_bytes():
    assert tw.transpile("SELECT CAST(0x41 AS BINARY), GREATEST(0x41, 0x42)", read="mysql", write="sqlite",
                        unsupported_level="raise") == ["SELECT CAST(x'41' AS BLOB), MAX(x'41', x'42')"]


@pytest.mark.parametrize("write", ["postgresql", "duckdb"])
def test_hex_of_a_binary_literal_is_the_digits_of_its_bytes(write):
    assert tw.transpile("SELECT HEX(0x41), HEX(b'1'), HEX(x'ff00'), HEX(0x141)", read="mysql", write=write) == [
        "SELECT '41', '01', 'FF00', '0141'"]


@pytest.mark.parametrize("sql", ["SELECT B'101' | B'010'", "SELECT CAST(X'1F' AS INT)"])
@pytest.mark.parametrize("write", ["mysql", "tidb", "singlestore", "sqlite", "duckdb"])
def test_postgres_bit_strings_are_reported_where_they_would_be_bytes_or_text(sql, write):
    # MySQL's B'101' is the byte 0x05, DuckDB's a text; PostgreSQL's is a string of three bits.
    with pytest.raises(tw.TranspileError, match="bit-string literal"):
        tw.transpile(sql, read="postgres", write=write, unsupported_level="raise")
    assert tw.transpile(sql, read="postgres", write="postgres", unsupported_level="raise") == [sql.replace("X'", "x'")]


@pytest.mark.parametrize("sql, postgresql, mysql", [
    ("SELECT 0b101 + 0", "SELECT 5 + 0", "SELECT B'101' + 0"),
    ("SELECT 0b01", "SELECT CAST('\\x01' AS BYTEA)", "SELECT B'01'"),
    ("SELECT CONCAT(0b01000001, 'b')", "SELECT 'A' || 'b'", "SELECT CONCAT(B'01000001', 'b')"),
    # Only a lower-case 0b and binary digits: the others are names.
    ("SELECT 0b12, 0B1, 0b", "SELECT \"0b12\", \"0B1\", \"0b\"", "SELECT 0b12, 0B1, 0b"),
    # A name that would read as one stays quoted.
    ("SELECT `0b1` FROM t", "SELECT \"0b1\" FROM t", "SELECT `0b1` FROM t"),
])
def test_the_0b_form_is_a_bit_literal(sql, postgresql, mysql):
    assert tw.transpile(sql, read="mysql", write="postgresql") == [postgresql]
    assert tw.transpile(sql, read="mysql", write="mysql") == [mysql]


@pytest.mark.parametrize("sql", ["SELECT 0x010000000000000000 + 0", "SELECT 0x010000000000000000 = 1"])
@pytest.mark.parametrize("write", ["postgresql", "sqlite", "duckdb"])
def test_binary_literals_wider_than_64_bits_as_numbers_are_reported(sql, write):
    with pytest.raises(tw.TranspileError, match="more than 64 bits"):
        tw.transpile(sql, read="mysql", write=write, unsupported_level="raise")


def test_mysql_writes_hex_strings_in_the_0x_form():
    # X'141' is refused by MySQL; a hexadecimal string read elsewhere is a
    # number in MySQL's arithmetic only as 0x41 (MariaDB reads X'41' + 1 as
    # 'A' + 1), while MySQL's own X'41' is kept as read.
    assert tw.transpile("SELECT X'41' + 1, 0x141, X''", read="mysql", write="mysql") == ["SELECT X'41' + 1, 0x141, X''"]
    assert tw.transpile("SELECT X'41'", read="sqlite", write="mysql") == ["SELECT 0x41"]
    assert tw.transpile("SELECT X'41' + 1", read="tidb", write="mysql") == ["SELECT 0x41 + 1"]


@pytest.mark.parametrize("sql", [
    "SELECT X'41' * 2", "SELECT -x'41'", "SELECT X'3130' = 10", "SELECT CAST(X'41' AS SIGNED)",
    "SELECT ABS(X'41')", "SELECT X'41' IN (65, 1)", "SELECT X'31' | 0",
])
@pytest.mark.parametrize("write", ["postgresql", "sqlite", "duckdb"])
def test_quoted_hex_literals_read_as_numbers_are_reported(sql, write):
    # MySQL reads X'41' there as 65, MariaDB as the number 'A' spells (0).
    with pytest.raises(tw.TranspileError, match="X'..' hexadecimal literal read as a number"):
        tw.transpile(sql, read="mysql", write=write, unsupported_level="raise")
    assert tw.transpile(sql, read="mysql", write="mysql", unsupported_level="raise") == [
        sql.replace("x'", "X'")]


def test_quoted_hex_literals_keep_their_form_through_plain_data():
    tree = tw.parse_one("SELECT X'41', 0x41", read="mysql")
    literals = [e["literal"] for e in tree.to_dict()["select"]["expressions"]]
    assert literals == [{"literal_type": "quoted_hex_string", "value": "41"},
                        {"literal_type": "hex_string", "value": "41"}]
    assert tw.generate(tree.to_dict(), "mysql") == ["SELECT X'41', 0x41"]
    # As text or bytes both forms read alike on every server.
    assert tw.transpile("SELECT CONCAT(X'41', 'b'), X'41' = 'A', X'41'", read="mysql", write="postgresql") == [
        "SELECT 'A' || 'b', 'A' = 'A', CAST('\\x41' AS BYTEA)"]


@pytest.mark.parametrize("write, expected", [
    ("mysql", "SELECT 65, 65 + 1, 0x41"),
    ("postgresql", "SELECT 65, 65 + 1, CAST('\\x41' AS BYTEA)"),
])
def test_sqlite_hex_numbers_are_integers(write, expected):
    # SQLite's 0x41 is the integer 65, its X'41' a blob.
    assert tw.transpile("SELECT 0x41, 0x41 + 1, X'41'", read="sqlite", write=write) == [expected]
