"""The engine harness reads each engine's values into one comparable form:
equal values of two engines compare equal, different ones stay different.
The controls of tests/engines/controls.txt check the same on the engines."""

import datetime
import decimal
import os
import sys

import pytest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "engines"))
import engines  # noqa: E402


def duck(type_name, value):
    return engines.normalize_value(engines._duck_value(type_name, value))


@pytest.mark.parametrize("duck_value, other", [
    # DuckDB cuts a fraction after its last digit that is not zero.
    (("TIMESTAMP", "2024-01-02 03:04:05.001"), datetime.datetime(2024, 1, 2, 3, 4, 5, 1000)),
    (("TIMESTAMP_MS", "1970-01-01 00:00:00.5"), datetime.datetime(1970, 1, 1, 0, 0, 0, 500000)),
    (("TIMESTAMP", "2024-01-02 03:04:05"), datetime.datetime(2024, 1, 2, 3, 4, 5)),
    (("TIME", "03:04:05.25"), datetime.time(3, 4, 5, 250000)),
    # A BLOB comes as the hex of its bytes, the other drivers give the bytes.
    (("BLOB", "5a6fc3ab"), memoryview(b"Zo\xc3\xab")),
    (("BLOB", "ff00"), b"\xff\x00"),
    # A list's elements are read as its element type.
    (("TIMESTAMP[]", ["2024-01-02 03:04:05.001", None]), [datetime.datetime(2024, 1, 2, 3, 4, 5, 1000), None]),
    (("DECIMAL(10,2)[3]", ["12.50"]), [12.5]),
])
def test_equal_values_of_two_engines_compare_equal(duck_value, other):
    assert duck(*duck_value) == engines.normalize_value(other)


@pytest.mark.parametrize("duck_value, other", [
    # Nanoseconds past the sixth digit are kept, not cut.
    (("TIMESTAMP_NS", "2024-01-02 03:04:05.123456789"), datetime.datetime(2024, 1, 2, 3, 4, 5, 123456)),
    (("TIMESTAMP", "2024-01-02 03:04:05.000001"), datetime.datetime(2024, 1, 2, 3, 4, 5)),
    # The escaped text of a BLOB is other bytes than the BLOB's own.
    (("BLOB", "5c78464630"), b"\xff\x00"),
    (("BLOB", "ff00"), b"\xff\x00\x00"),
])
def test_different_values_stay_different(duck_value, other):
    assert duck(*duck_value) != engines.normalize_value(other)


def test_nanosecond_digits_that_are_zero_are_cut():
    assert duck("TIMESTAMP_NS", "2024-01-02 03:04:05.123456000") == "2024-01-02 03:04:05.123456"


def test_json_texts_keep_the_quotes_of_a_string():
    # PostgreSQL's json comes as its text; a JSON string is no SQL text.
    assert engines.normalize_value('"Alice"') != engines.normalize_value("Alice")
    assert engines.normalize_value('{"b": 1, "a": [1, 2]}') == engines.normalize_value('{"a":[1,2],"b":1}')


def test_sqlite_timestamp_texts_are_read_as_timestamps():
    sqlite = engines.SQLite()
    sqlite.start()
    try:
        rows = sqlite.run("SELECT strftime('%Y-%m-%d %H:%M:%f', '2024-01-02 03:04:05.001'), "
                          "'at 2024-01-02 03:04:05.1', '2024-01-02 03:04:05.10 x'")
    finally:
        sqlite.stop()
    # Only a text that is a whole timestamp is read as one.
    assert rows == [("2024-01-02 03:04:05.001000", "at 2024-01-02 03:04:05.1", "2024-01-02 03:04:05.10 x")]
    assert rows[0][0] == engines.normalize_value(datetime.datetime(2024, 1, 2, 3, 4, 5, 1000))


def ch(type_name, value):
    return engines.normalize_value(engines._ch_value(type_name, value))


@pytest.mark.parametrize("ch_value, other", [
    # Decimals come as text (quoted in the answer), kept to their last digit.
    (("Decimal(10, 2)", "12.50"), 12.5),
    (("Nullable(Decimal(38, 3))", "12345678901234567890.123"), decimal.Decimal("12345678901234567890.123")),
    (("Nullable(Int32)", None), None),
    (("UInt64", 18446744073709551615), 18446744073709551615),
    (("Float64", "inf"), float("inf")),
    (("Bool", True), True),
    # Date32 and DateTime64 texts are the dates and timestamps the drivers give.
    (("Nullable(Date32)", "1969-07-20"), datetime.date(1969, 7, 20)),
    (("DateTime64(6)", "2020-01-01 00:00:00.500000"), datetime.datetime(2020, 1, 1, 0, 0, 0, 500000)),
    (("DateTime64(3)", "2020-01-01 00:00:00.000"), datetime.datetime(2020, 1, 1)),
    # An Array's elements and a Tuple's, named or not, by their own types.
    (("Array(Nullable(Decimal(10, 2)))", ["1.50", None]), [1.5, None]),
    (("Tuple(a Int8, b Date)", [1, "2024-02-29"]), [1, datetime.date(2024, 2, 29)]),
    (("LowCardinality(String)", "abc"), "abc"),
    # A Variant's value by the one member that writes it so: a quoted
    # Decimal, a number of its Float64 (a UNION of 1.25 and a Decimal).
    (("Variant(Decimal(10, 2), Float64)", "-10.50"), decimal.Decimal("-10.5")),
    (("Variant(Decimal(10, 2), Float64)", 1.25), 1.25),
    (("Variant(Date, Int64)", "2024-02-29"), datetime.date(2024, 2, 29)),
])
def test_clickhouse_values_compare_equal_to_the_others(ch_value, other):
    assert ch(*ch_value) == engines.normalize_value(other)


@pytest.mark.parametrize("ch_value, other", [
    (("DateTime64(9)", "2024-01-02 03:04:05.123456789"), datetime.datetime(2024, 1, 2, 3, 4, 5, 123456)),
    (("Date", "2024-02-29"), datetime.datetime(2024, 2, 29)),
    (("String", "1"), 1),
    # Two members that write quoted texts: which one wrote it is unknown.
    (("Variant(Decimal(10, 2), String)", "5"), 5),
])
def test_clickhouse_values_that_differ_stay_different(ch_value, other):
    assert ch(*ch_value) != engines.normalize_value(other)


def test_clickhouse_map_is_its_json_text():
    assert ch("Map(String, UInt8)", {"b": 1, "a": 2}) == '{"a":2,"b":1}'
