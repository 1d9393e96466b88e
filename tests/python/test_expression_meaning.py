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
    # An operand of unknown type keeps the subtraction as written.
    ("postgresql", "mysql", "SELECT d - DATE '2024-02-01'", "SELECT d - CAST('2024-02-01' AS DATE)"),
    ("postgresql", "duckdb", "SELECT DATE '2024-03-01' - DATE '2024-02-01'",
     "SELECT CAST('2024-03-01' AS DATE) - CAST('2024-02-01' AS DATE)"),
]


@pytest.mark.parametrize("read,write,sql,expected", CASES)
def test_written_text(read, write, sql, expected):
    assert tw.transpile(sql, read=read, write=write) == [expected]
