"""Regular-expression flags and match types read in another dialect: for
MySQL in the forms MariaDB runs too (the pattern's inline options, the
calls' short forms), for DuckDB as constants; what neither can take is
reported. The engine harness (tests/engines/cases/regexp_match_parameters.txt)
runs them; these pin the text and the reports."""

import pytest

import _tarnwick_sql as tw

WRITTEN = [
    # 'i' and 'c' become the pattern's own option, the last letter deciding.
    ("postgresql", "mysql", "SELECT regexp_like(s, 'a', 'i'), regexp_like(s, 'a', 'ic')",
     "SELECT s REGEXP '(?i)a', s REGEXP '(?-i)a'"),
    ("duckdb", "mysql", "SELECT regexp_matches(s, p, 'i')", "SELECT s REGEXP CONCAT('(?i)', p)"),
    # Oracle's first match from the first character: MariaDB's two-argument
    # REGEXP_SUBSTR, NULL where nothing matches (MariaDB's own call gives '').
    ("oracle", "mysql", "SELECT REGEXP_SUBSTR(s, 'b.', 1, 1, 'i')",
     "SELECT CASE WHEN s REGEXP '(?i)b.' THEN REGEXP_SUBSTR(s, '(?i)b.') END"),
    ("postgresql", "mysql", "SELECT regexp_substr(s, 'b.')",
     "SELECT CASE WHEN s REGEXP 'b.' THEN REGEXP_SUBSTR(s, 'b.') END"),
    ("oracle", "mysql", "SELECT REGEXP_INSTR(s, 'b', 1, 1, 0, 'c')", "SELECT REGEXP_INSTR(s, '(?-i)b')"),
    ("oracle", "mysql", "SELECT REGEXP_REPLACE(s, 'a', 'x', 1, 0, 'i')", "SELECT REGEXP_REPLACE(s, '(?i)a', 'x')"),
    # MySQL's own text is kept: MySQL 8 reads its match types.
    ("mysql", "mysql", "SELECT REGEXP_LIKE(s, 'a', 'i'), REGEXP_SUBSTR(s, 'a', 2, 1, 'c')",
     "SELECT REGEXP_LIKE(s, 'a', 'i'), REGEXP_SUBSTR(s, 'a', 2, 1, 'c')"),
    # A literal option stays for DuckDB.
    ("postgresql", "duckdb", "SELECT regexp_like(s, 'a', 'i')", "SELECT REGEXP_MATCHES(s, 'a', 'i')"),
]


@pytest.mark.parametrize("read,write,sql,expected", WRITTEN)
def test_written_form(read, write, sql, expected):
    assert tw.transpile(sql, read=read, write=write, unsupported_level="raise") == [expected]


REPORTED = [
    ("postgresql", "mysql", "SELECT regexp_like(s, 'a', f)", "flags other than a literal of 'i' and 'c'"),
    ("postgresql", "mysql", "SELECT regexp_like(s, 'a', 'x')", "flags other than a literal of 'i' and 'c'"),
    ("oracle", "mysql", "SELECT REGEXP_SUBSTR(s, 'a', 1, 2)", "REGEXP_SUBSTR from a position or of an occurrence"),
    ("oracle", "mysql", "SELECT REGEXP_SUBSTR(s, 'a', 2)", "REGEXP_SUBSTR from a position or of an occurrence"),
    ("oracle", "mysql", "SELECT REGEXP_SUBSTR(s, '(a)', 1, 1, 'i', 1)", "REGEXP_SUBSTR from a position"),
    ("oracle", "mysql", "SELECT REGEXP_INSTR(s, 'a', 1, 1, 1)", "REGEXP_INSTR from a position"),
    ("snowflake", "mysql", "SELECT REGEXP_SUBSTR(s, 'a', 1, 1, f)", "REGEXP_SUBSTR with a match type other than"),
    ("postgresql", "duckdb", "SELECT regexp_like(s, 'a', CASE WHEN n > 1 THEN 'i' END)",
     "regular-expression options that are not a literal"),
    ("oracle", "duckdb", "SELECT REGEXP_INSTR(s, 'a')", "the function REGEXP_INSTR"),
]


@pytest.mark.parametrize("read,write,sql,feature", REPORTED)
def test_reported(read, write, sql, feature):
    with pytest.raises(tw.TranspileError, match=feature.replace("(", r"\(")):
        tw.transpile(sql, read=read, write=write, unsupported_level="raise")
