"""String and number built-ins whose edges read otherwise between engines:
the text written for each target (the rows are checked on the engines by the
harness, tests/engines/cases/string_number_edges.txt)."""

import pytest

import _tarnwick_sql as tw

CASES = [
    # MySQL's TRIM strips whole repeats of the text; the others any of its characters.
    ("mysql", "postgresql", "SELECT TRIM(LEADING 'ab' FROM 'abbax'), TRIM(BOTH 'ba' FROM 'abab')",
     "SELECT 'bax', 'abab'"),
    ("postgresql", "mysql", "SELECT TRIM(LEADING 'ab' FROM 'abbax'), TRIM(TRAILING 'ab' FROM 'xabba')",
     "SELECT 'x', 'x'"),
    ("mysql", "duckdb", "SELECT TRIM(TRAILING 'o.b' FROM name)",
     r"SELECT REGEXP_REPLACE(name, '(?:o\.b)+$', '')"),
    ("postgresql", "mysql", "SELECT TRIM(BOTH 'a]' FROM name)",
     r"SELECT REGEXP_REPLACE(REGEXP_REPLACE(name, '(?-i)^[a\\]]+', ''), '(?-i)[a\\]]+\\z', '')"),
    # One character, or none, reads the same everywhere (the column, whose
    # type the text does not show, as written).
    ("mysql", "postgresql", "SELECT TRIM(LEADING 'x' FROM name), TRIM(BOTH '' FROM name)",
     "SELECT TRIM(LEADING 'x' FROM name), TRIM(BOTH '' FROM name)"),
    ("mysql", "mysql", "SELECT TRIM(LEADING 'ab' FROM name)", "SELECT TRIM(LEADING 'ab' FROM name)"),
    # LPAD and RPAD with an empty fill: the text cut to the length in PostgreSQL, NULL in MySQL
    # where it needs padding, an error in DuckDB.
    ("postgresql", "duckdb", "SELECT lpad(x, 3, ''), rpad(x, 3, f)",
     "SELECT SUBSTRING(x, 1, 3), CASE WHEN f = '' THEN SUBSTRING(x, 1, 3) ELSE RPAD(x, 3, f) END"),
    # MySQL pads the text of a column of any type: it is cast to one.
    ("mysql", "postgresql", "SELECT LPAD(x, 3, '')",
     "SELECT CASE WHEN LENGTH(CAST(x AS VARCHAR)) < 3 THEN NULL ELSE SUBSTRING(CAST(x AS VARCHAR) FROM 1 FOR 3) END"),
    # MySQL rounds a double's half to the even neighbour at any digit.
    ("mysql", "duckdb", "SELECT round(0.125E0, 2)",
     "SELECT CASE WHEN ABS(0.125E0 * 100 - ROUND(0.125E0 * 100)) = 0.5 THEN 2 * ROUND(0.125E0 * 100 / 2)"
     " ELSE ROUND(0.125E0 * 100) END / 100"),
    ("mysql", "mysql", "SELECT round(0.125E0, 2)", "SELECT ROUND(0.125E0, 2)"),
    # SQLite reads a text's leading number: the literal's value is written.
    ("sqlite", "postgresql", "SELECT CAST('7.9' AS INTEGER), CAST(' 12abc' AS INTEGER), '3x' + 4, 'abc' - '1.5e1z'",
     "SELECT 7, 12, 3 + 4, 0 - 1.5e1"),
    ("sqlite", "duckdb", "SELECT CAST('-7.9x' AS REAL), '5.' * 2, CAST('99999999999999999999' AS INTEGER)",
     "SELECT CAST((-7.9) AS DOUBLE), 5.0 * 2, 9223372036854775807"),
    ("sqlite", "sqlite", "SELECT CAST('7.9' AS INTEGER), '3x' + 4", "SELECT CAST('7.9' AS INTEGER), '3x' + 4"),
    ("sqlite", "postgresql", "SELECT CAST(x AS INTEGER)",
     "SELECT CAST(COALESCE(SUBSTRING(CAST(x AS TEXT) FROM '^[[:space:]]*[-+]?[0-9]+'), CASE WHEN CAST(x AS TEXT) = 'true' THEN '1' WHEN NOT x IS NULL THEN '0' END) AS BIGINT)"),
    # STRCMP of the MySQL family: -1, 0 or 1, NULL for a NULL operand.
    ("mysql", "postgresql", "SELECT STRCMP(name, 2)",
     "SELECT CASE WHEN CAST(name AS VARCHAR) < CAST(2 AS VARCHAR) THEN -1 WHEN CAST(name AS VARCHAR) > "
     "CAST(2 AS VARCHAR) THEN 1 WHEN CAST(name AS VARCHAR) = CAST(2 AS VARCHAR) THEN 0 END"),
]


@pytest.mark.parametrize("read,write,sql,expected", CASES)
def test_written_text(read, write, sql, expected):
    assert tw.transpile(sql, read=read, write=write) == [expected]


# What has no form for the target is reported, never written as it was.
REFUSED = [
    ("mysql", "sqlite", "SELECT TRIM(LEADING 'ab' FROM name)", "as a whole string"),
    ("mysql", "postgresql", "SELECT TRIM(LEADING chars FROM name)", "no literal"),
    ("postgresql", "mysql", "SELECT TRIM(LEADING chars FROM name)", "no literal"),
]


@pytest.mark.parametrize("read,write,sql,note", REFUSED)
def test_refused(read, write, sql, note):
    with pytest.raises(tw.TranspileError, match=note):
        tw.transpile(sql, read=read, write=write, unsupported_level="raise")
