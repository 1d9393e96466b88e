"""Expressions whose value an engine reads otherwise than the source: the
text written for each target (the rows are checked on the engines by the
harness, tests/engines/cases/expression_meaning.txt)."""

import pytest

import _tarnwick_sql as tw

CASES = [
    # An integer quotient where the text shows both operands are integers.
    ("postgresql", "duckdb", "SELECT (COUNT(*) + 3) / 4, (n + 1) / 2 FROM t",
     "SELECT (COUNT(*) + 3) // 4, (n + 1) / 2 FROM t"),
    ("sqlite", "mysql", "SELECT (COUNT(*) * 2 - 1) / 4 FROM t", "SELECT (COUNT(*) * 2 - 1) DIV 4 FROM t"),
    # DATE less DATE counts days in PostgreSQL; MySQL subtracts numbers.
    ("postgresql", "mysql", "SELECT (DATE '2024-03-01' - DATE '2024-01-01') / 7",
     "SELECT (DATEDIFF(CAST('2024-03-01' AS DATE), CAST('2024-01-01' AS DATE))) DIV 7"),
    ("postgresql", "sqlite", "SELECT DATE '2024-03-01' - DATE '2024-02-01'",
     "SELECT CAST(JULIANDAY(DATE('2024-03-01')) - JULIANDAY(DATE('2024-02-01')) AS INTEGER)"),
    # DuckDB counts days the same way; a call whose value is a date shows a date.
    ("duckdb", "mysql", "SELECT CURRENT_DATE - MAKE_DATE(2024, 1, 1)",
     "SELECT DATEDIFF(CURRENT_DATE, CASE WHEN 2024 >= 1 AND 2024 <= 9999 AND 1 >= 1 AND 1 <= 12 AND 1 >= 1 "
     "AND 1 <= 31 THEN CAST(CONCAT(LPAD(2024, 4, '0'), '-', 1, '-', 1) AS DATE) END)"),
    ("duckdb", "sqlite", "SELECT LAST_DAY(DATE '2024-02-10') - CAST(x AS DATE) FROM t",
     "SELECT CAST(JULIANDAY(DATE(DATE('2024-02-10', 'start of month', '+1 month', '-1 day'))) "
     "- JULIANDAY(DATE(x)) AS INTEGER) FROM t"),
    # An operand of unknown type keeps the subtraction as written.
    ("postgresql", "mysql", "SELECT d - DATE '2024-02-01'", "SELECT d - CAST('2024-02-01' AS DATE)"),
    ("duckdb", "sqlite", "SELECT CURRENT_DATE - d FROM t", "SELECT CURRENT_DATE - d FROM t"),
    ("postgresql", "duckdb", "SELECT DATE '2024-03-01' - DATE '2024-02-01'",
     "SELECT CAST('2024-03-01' AS DATE) - CAST('2024-02-01' AS DATE)"),
    # SQLite's zero divisor gives NULL; its integer quotient truncates as PostgreSQL's does.
    ("sqlite", "postgresql", "SELECT 1 / 0, n / (n - n) FROM nums",
     "SELECT 1 / NULLIF(0, 0), n / NULLIF((n - n), 0) FROM nums"),
    ("sqlite", "duckdb", "SELECT 1.5 / 0, 7 / NULLIF(n, 0)", "SELECT 1.5 / NULLIF(0, 0), 7 / NULLIF(n, 0)"),
    ("sqlite", "sqlite", "SELECT 1 / 0", "SELECT 1 / 0"),
    # Aggregates of predicates: the count of true rows; MAX is a number in MySQL, a boolean in DuckDB.
    ("mysql", "postgresql", "SELECT SUM(n > 2), MAX(n > 2), AVG(a = b) FROM nums",
     "SELECT SUM(CAST(n > 2 AS INT)), MAX(CAST(n > 2 AS INT)), AVG(CAST(a = b AS INT)) FROM nums"),
    ("duckdb", "postgresql", "SELECT SUM(n > 2), MAX(n > 2), MIN(n IS NULL), SUM(n) FROM nums",
     "SELECT SUM(CAST(n > 2 AS INT)), BOOL_OR(n > 2), BOOL_AND(n IS NULL), SUM(n) FROM nums"),
    ("duckdb", "duckdb", "SELECT MAX(n > 2) FROM nums", "SELECT MAX(n > 2) FROM nums"),
    # A boolean as text: 'true' in DuckDB and PostgreSQL, '1' in MySQL and SQLite.
    ("duckdb", "mysql", "SELECT CAST(1 < 2 AS VARCHAR), CAST(n AS VARCHAR)",
     "SELECT CASE 1 < 2 WHEN TRUE THEN 'true' WHEN FALSE THEN 'false' END, CAST(n AS CHAR)"),
    ("mysql", "postgresql", "SELECT CAST(1 < 2 AS CHAR)", "SELECT CAST(CAST(1 < 2 AS INT) AS TEXT)"),
    # ROUND of a double: halves away from zero in DuckDB and SQLite, to even in PostgreSQL and MySQL.
    ("duckdb", "mysql", "SELECT round(CAST(x AS DOUBLE), 1), round(x), round(2.5)",
     "SELECT CAST(ROUND(CAST(CAST(x AS DOUBLE) AS DECIMAL(65, 30)), 1) AS DOUBLE), ROUND(x), ROUND(2.5)"),
    ("postgresql", "duckdb", "SELECT round(CAST(x AS DOUBLE PRECISION))",
     "SELECT CASE WHEN ABS(CAST(x AS DOUBLE) - ROUND(CAST(x AS DOUBLE))) = 0.5 THEN 2 * ROUND(CAST(x AS DOUBLE) / 2)"
     " ELSE ROUND(CAST(x AS DOUBLE)) END"),
    # PostgreSQL reads 2.5E0 as an exact number, the others as a double.
    ("postgresql", "sqlite", "SELECT round(-0.5E0)", "SELECT ROUND(-0.5E0)"),
    ("mysql", "postgresql", "SELECT round(2.5E0)", "SELECT ROUND(CAST(2.5E0 AS DOUBLE PRECISION))"),
    ("mysql", "postgresql", "SELECT round(CAST(x AS DOUBLE))", "SELECT ROUND(CAST(x AS DOUBLE PRECISION))"),
    # MySQL's DECIMAL is DECIMAL(10, 0).
    ("mysql", "postgresql", "SELECT CAST(2.675 AS DECIMAL), CAST(x AS DECIMAL(6, 2))",
     "SELECT CAST(2.675 AS DECIMAL(10, 0)), CAST(x AS DECIMAL(6, 2))"),
    ("mysql", "duckdb", "SELECT CAST(x AS DECIMAL)", "SELECT CAST(x AS DECIMAL(10, 0))"),
    ("mysql", "mysql", "SELECT CAST(x AS DECIMAL)", "SELECT CAST(x AS DECIMAL)"),
    # DuckDB's LIKE has no escape character: its backslashes are matched as themselves.
    ("duckdb", "postgresql", r"SELECT 'a_b' LIKE 'a\_b', x ILIKE 'a%', x LIKE 'a!_' ESCAPE '!'",
     r"SELECT 'a_b' LIKE 'a\\_b', x ILIKE 'a%', x LIKE 'a!_' ESCAPE '!'"),
    ("duckdb", "duckdb", r"SELECT x LIKE 'a\_b'", r"SELECT x LIKE 'a\_b'"),
    # PostgreSQL's SUBSTRING from a start before 1 counts the length from there.
    ("postgresql", "mysql", "SELECT substring(x FROM -2 FOR 4), substring(x FROM 0), substring(x FROM -5 FOR 2)",
     "SELECT SUBSTRING(x, 1, 1), SUBSTRING(x, 1), SUBSTRING(x, 1, 0)"),
    # A computed start: DuckDB counts one below 1 from the end.
    ("postgresql", "duckdb", "SELECT substring(x FROM n FOR 2)",
     "SELECT SUBSTRING(x FROM CASE WHEN n < 1 THEN 1 ELSE n END FOR CASE WHEN n < 1 THEN n + 2 - 1 ELSE 2 END)"),
]


@pytest.mark.parametrize("read,write,sql,expected", CASES)
def test_written_text(read, write, sql, expected):
    assert tw.transpile(sql, read=read, write=write) == [expected]
