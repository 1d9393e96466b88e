"""Intervals, date truncation and upserts the target cannot express, at each
level: raise fails with the refusal, warn keeps the construct as written and
warns once, ignore keeps it and says nothing. Nothing of the statement is
lost below raise."""

import warnings

import pytest

import _tarnwick_sql as tw

REFUSED = [
    # (read, write, sql, written below raise, refusal)
    ("postgres", "mysql", "SELECT DATE_TRUNC('millennium', created_at) FROM t",
     "SELECT /* DATE_TRUNC to a unit other than YEAR, QUARTER, MONTH, WEEK, DAY, HOUR, MINUTE or SECOND */ "
     "DATE_TRUNC('millennium', created_at) FROM t",
     "Unsupported: DATE_TRUNC to a unit other than YEAR, QUARTER, MONTH, WEEK, DAY, HOUR, MINUTE or SECOND "
     "is not supported in mysql"),
    ("postgres", "mysql", "SELECT NOW() - INTERVAL '1 day 02:00:00'",
     "SELECT NOW() - INTERVAL '1 day 02:00:00'",
     "Unsupported: INTERVAL given as a text without a unit is not supported in mysql"),
    ("postgres", "mysql", "INSERT INTO t (k, q) VALUES (1, 2) ON CONFLICT (k) DO UPDATE SET q = 1 WHERE t.q > 0",
     "INSERT INTO t (k, q) VALUES (1, 2) ON CONFLICT(k) DO UPDATE SET q = 1 WHERE t.q > 0",
     "Unsupported: ON CONFLICT DO UPDATE with a WHERE condition is not supported in mysql"),
    ("postgres", "mysql", "INSERT INTO t (k) VALUES (1) ON CONFLICT ON CONSTRAINT pk DO NOTHING",
     "INSERT INTO t (k) VALUES (1) ON CONFLICT ON CONSTRAINT pk DO NOTHING",
     "Unsupported: ON CONFLICT ... DO NOTHING on a named conflict target is not supported in mysql"),
    ("mysql", "postgres", "INSERT INTO t (k, n) VALUES (1, 1) ON DUPLICATE KEY UPDATE n = n + 1",
     "INSERT INTO t (k, n) VALUES (1, 1) ON DUPLICATE KEY UPDATE n = n + 1",
     "Unsupported: ON DUPLICATE KEY UPDATE is not supported in postgresql"),
    ("mysql", "duckdb", "REPLACE INTO t (k) VALUES (1)",
     "REPLACE INTO t (k) VALUES (1)",
     "Unsupported: REPLACE INTO with a column list is not supported in duckdb"),
    ("mysql", "sqlite", "SELECT DATE_ADD(d, INTERVAL '30' HOUR_MINUTE) FROM t",
     "SELECT /* this interval in date arithmetic */ DATE_ADD(d, INTERVAL '30' HOUR TO MINUTE) FROM t",
     "Unsupported: this interval in date arithmetic is not supported in sqlite"),
    # A format code the target has no equivalent for is copied as it is.
    ("mysql", "postgres", "SELECT DATE_FORMAT(d, '%Y %U') FROM t", "SELECT TO_CHAR(d, 'YYYY %U') FROM t",
     "Unsupported: DATE_FORMAT with the format '%Y %U' is not supported in postgresql"),
    ("mysql", "duckdb", "SELECT FROM_UNIXTIME(n, '%X-%V') FROM t",
     "SELECT CASE WHEN n >= 0 THEN STRFTIME(TO_TIMESTAMP(n), '%X-%V') END FROM t",
     "Unsupported: FROM_UNIXTIME with the format '%X-%V' is not supported in duckdb"),
    # A date moved by days or more stays a DATE in the source and becomes a
    # timestamp on the target; an operand of unknown type is written as the
    # sum (right for a DATETIME) and reported.
    ("mysql", "postgres", "SELECT TIMESTAMPADD(DAY, 3, d) FROM t", "SELECT d + 3 * INTERVAL '1 day' FROM t",
     "Unsupported: TIMESTAMPADD by days or more of an operand not known to be a date or a timestamp "
     "(a DATE stays a DATE in MySQL) is not supported in postgresql"),
    ("mysql", "duckdb", "SELECT TIMESTAMPADD(DAY, 3, d) FROM t", "SELECT d + INTERVAL 3 DAY FROM t",
     "Unsupported: TIMESTAMPADD by days or more of an operand not known to be a date or a timestamp "
     "(a DATE stays a DATE in MySQL) is not supported in duckdb"),
    ("mysql", "postgres", "SELECT ADD_MONTHS(d, 1) FROM t", "SELECT d + INTERVAL '1 MONTH' FROM t",
     "Unsupported: MySQL's date arithmetic by days or more of an operand not known to be a date or a "
     "timestamp (a DATE stays a DATE in MySQL) is not supported in postgresql"),
    ("tsql", "duckdb", "SELECT DATEADD(month, 1, d) FROM t", "SELECT d + INTERVAL 1 MONTH FROM t",
     "Unsupported: DATEADD by days or more of an operand not known to be a date or a timestamp "
     "(a DATE stays a DATE in the source) is not supported in duckdb"),
    # MySQL reads a number or a text as a date; the target's call fails on one.
    ("mysql", "duckdb", "SELECT YEAR(d) FROM t", "SELECT YEAR(d) FROM t",
     "Unsupported: the function YEAR of an operand not known to be a date or time "
     "(MySQL reads a number as a date) is not supported in duckdb"),
    # SQLite has no interval type: an interval outside date arithmetic.
    ("postgres", "sqlite", "SELECT INTERVAL '2 days'", "SELECT INTERVAL '2 days'",
     "Unsupported: an INTERVAL value outside date arithmetic is not supported in sqlite"),
    ("duckdb", "sqlite", "SELECT id FROM people WHERE INTERVAL 1 DAY > INTERVAL 2 HOUR",
     "SELECT id FROM people WHERE INTERVAL '1' DAY > INTERVAL '2' HOUR",
     "Unsupported: an INTERVAL value outside date arithmetic is not supported in sqlite"),
    # MySQL takes an interval only in date arithmetic.
    ("postgres", "mysql", "SELECT INTERVAL '1 day' < INTERVAL '2 days'", "SELECT INTERVAL 1 DAY < INTERVAL 2 DAY",
     "Unsupported: an INTERVAL value outside date arithmetic is not supported in mysql"),
]


@pytest.mark.parametrize("read, write, sql, kept, refusal", REFUSED)
def test_refused_construct_by_level(read, write, sql, kept, refusal):
    with pytest.raises(tw.TranspileError) as e:
        tw.transpile(sql, read=read, write=write, unsupported_level="raise")
    assert str(e.value) == refusal

    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        assert tw.transpile(sql, read=read, write=write, unsupported_level="warn") == [kept]
    noted = [str(w.message) for w in caught if w.category is tw.UnsupportedWarning]
    assert len(noted) == 1
    assert refusal in noted[0].split("\n")

    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert tw.transpile(sql, read=read, write=write, unsupported_level="ignore") == [kept]
