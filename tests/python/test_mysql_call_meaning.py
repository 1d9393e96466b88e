"""MySQL calls written for PostgreSQL, SQLite and DuckDB with MySQL's
meaning kept, the key columns MySQL refuses as TEXT, and the forms that are
reported. The engine harness (tests/engines/cases/mysql_function_meaning.txt)
runs the same rewrites; these pin the text and the reports."""

import pytest

import _tarnwick_sql as tw

CASES = [
    # ISNULL of one operand is a 0/1 test; T-SQL's two-operand ISNULL is not this.
    ("mysql", "postgresql", "SELECT ISNULL(a)", "SELECT CASE WHEN a IS NULL THEN 1 ELSE 0 END"),
    ("mysql", "sqlite", "SELECT ISNULL(a) + 1", "SELECT CASE WHEN a IS NULL THEN 1 ELSE 0 END + 1"),
    # FIELD: the first equal operand's position, else 0.
    ("mysql", "duckdb", "SELECT FIELD(a, 'x', 'y')",
     "SELECT CASE WHEN a = 'x' THEN 1 WHEN a = 'y' THEN 2 ELSE 0 END"),
    # WEEKDAY counts from Monday; the targets' day of week from Sunday.
    ("mysql", "duckdb", "SELECT WEEKDAY(d)", "SELECT ((EXTRACT(DAYOFWEEK FROM d) + 6) % 7)"),
    ("mysql", "sqlite", "SELECT WEEKDAY(d)", "SELECT ((CAST(STRFTIME('%w', d) AS INTEGER) + 6) % 7)"),
    # STD is the population standard deviation.
    ("mysql", "postgresql", "SELECT STD(x), STDDEV(x)", "SELECT STDDEV_POP(x), STDDEV_POP(x)"),
    # A week of mode 0 is the same text with and without the mode.
    ("mysql", "duckdb", "SELECT WEEK(d, 0)",
     "SELECT CAST(((EXTRACT(DAYOFYEAR FROM d) - EXTRACT(DAYOFWEEK FROM d) + 6) - "
     "(EXTRACT(DAYOFYEAR FROM d) - EXTRACT(DAYOFWEEK FROM d) + 6) % 7) / NULLIF(7, 0) AS INT)"),
    # CONCAT is NULL with a NULL operand, as the || chain is.
    ("mysql", "postgresql", "SELECT CONCAT(a, ' (', b, ')')", "SELECT a || ' (' || b || ')'"),
    ("mysql", "duckdb", "SELECT CONCAT(a, b, c)", "SELECT CAST(a AS TEXT) || b || c"),
    # REGEXP_REPLACE replaces every match.
    ("mysql", "postgresql", "SELECT REGEXP_REPLACE(s, 'a', '')", "SELECT REGEXP_REPLACE(s, 'a', '', 'g')"),
    # A DATE moved by days or longer stays a DATE; by hours it is a DATETIME.
    ("mysql", "postgresql", "SELECT DATE_ADD(DATE '2024-01-31', INTERVAL 1 MONTH)",
     "SELECT CAST(CAST('2024-01-31' AS DATE) + INTERVAL '1 MONTH' AS DATE)"),
    ("mysql", "duckdb", "SELECT DATE_SUB(CAST(x AS DATE), INTERVAL 2 WEEK)",
     "SELECT CAST(CAST(x AS DATE) - INTERVAL '2' WEEK AS DATE)"),
    ("mysql", "postgresql", "SELECT DATE_ADD(DATE '2024-01-31', INTERVAL 1 HOUR)",
     "SELECT CAST('2024-01-31' AS DATE) + INTERVAL '1 HOUR'"),
    ("mysql", "postgresql", "SELECT DATE_ADD(CAST(d AS DATETIME), INTERVAL 1 DAY)",
     "SELECT CAST(d AS TIMESTAMP) + INTERVAL '1 DAY'"),
    # STRING_AGG takes text only; a text argument is left alone.
    ("mysql", "postgresql", "SELECT GROUP_CONCAT(id)", "SELECT STRING_AGG(CAST(id AS TEXT), ',')"),
    ("mysql", "postgresql", "SELECT GROUP_CONCAT('x')", "SELECT STRING_AGG('x', ',')"),
    ("mysql", "postgresql", "SELECT GROUP_CONCAT(DISTINCT id)", "SELECT STRING_AGG(DISTINCT CAST(id AS TEXT), ',')"),
    # Under DISTINCT PostgreSQL orders by the arguments only; a text key would sort numbers as text.
    ("mysql", "postgresql", "SELECT GROUP_CONCAT(DISTINCT id ORDER BY id)",
     "SELECT STRING_AGG(DISTINCT id, ',' ORDER BY id NULLS FIRST)"),
    # ROUND with places exists for NUMERIC only.
    ("mysql", "postgresql", "SELECT ROUND(x, 2), ROUND(1.25, 1), ROUND(x)",
     "SELECT ROUND(CAST(x AS DECIMAL), 2), ROUND(1.25, 1), ROUND(x)"),
    ("duckdb", "postgresql", "SELECT ROUND(CAST(x AS INTEGER), 2)", "SELECT ROUND(CAST(x AS INT), 2)"),
    # The source dialect's own text is kept.
    ("mysql", "mysql", "SELECT FIELD(a, b), WEEKDAY(d), CONCAT(a, b, c)", "SELECT FIELD(a, b), WEEKDAY(d), CONCAT(a, b, c)"),
    ("postgresql", "postgresql", "SELECT ROUND(x, 2)", "SELECT ROUND(x, 2)"),
    ("duckdb", "duckdb", "SELECT WEEK(d)", "SELECT WEEK(d)"),
    # PostgreSQL's and DuckDB's flags: 'g' is MySQL's only behaviour, 'i' an inline flag.
    ("postgresql", "mysql", "SELECT REGEXP_REPLACE(s, 'a', 'b', 'g')", "SELECT REGEXP_REPLACE(s, 'a', 'b')"),
    ("postgresql", "mysql", "SELECT REGEXP_REPLACE(s, 'a', 'b', 'ig')", "SELECT REGEXP_REPLACE(s, '(?i)a', 'b')"),
    ("duckdb", "mysql", "SELECT REGEXP_REPLACE(s, p, 'b', 'gic')", "SELECT REGEXP_REPLACE(s, p, 'b')"),
    ("duckdb", "mysql", "SELECT REGEXP_REPLACE(s, p, 'b', 'gci')", "SELECT REGEXP_REPLACE(s, CONCAT('(?i)', p), 'b')"),
    # A number literal's date parts are known: MySQL's reading of it as a date
    # (a day that does not exist, a negative number, a clock past 23:59:59: NULL).
    ("mysql", "duckdb",
     "SELECT DAY(20240229), MONTH(240105), YEAR(691231), YEAR(0), DAY(20230229), DAY(-1), "
     "DAY(20240105123000), DAY(20240105250000), DAY(20240105.7), YEAR(CAST(d AS DATE))",
     "SELECT 29, 1, 2069, 0, NULL, NULL, 5, NULL, 5, YEAR(CAST(d AS DATE))"),
    # An arrow's key that is not a plain name is quoted in the path.
    ("postgresql", "mysql", "SELECT j -> 'a-b', j #> '{a b,c}'",
     "SELECT JSON_EXTRACT(j, '$.\"a-b\"'), JSON_EXTRACT(j, '$.\"a b\".c')"),
    # Key columns MySQL would refuse as TEXT.
    ("postgresql", "mysql",
     "CREATE TABLE t (a TEXT PRIMARY KEY, b VARCHAR UNIQUE, c TEXT, d TEXT, e VARCHAR(9), PRIMARY KEY (C))",
     "CREATE TABLE t (a VARCHAR(255) PRIMARY KEY, b VARCHAR(255) UNIQUE, c VARCHAR(255), d TEXT, e VARCHAR(9), "
     "PRIMARY KEY (C))"),
    ("sqlite", "mysql", "CREATE TABLE t (a TEXT, UNIQUE (a))", "CREATE TABLE t (a VARCHAR(255), UNIQUE (a))"),
]


@pytest.mark.parametrize("read,write,sql,expected", CASES)
def test_written_form(read, write, sql, expected):
    assert tw.transpile(sql, read=read, write=write, unsupported_level="raise") == [expected]


REPORTED = [
    ("mysql", "postgresql", "SELECT WEEK(d, 3)", "WEEK with a mode other than 0"),
    ("mysql", "sqlite", "SELECT WEEK(d, m)", "WEEK with a mode other than 0"),
    ("mysql", "duckdb", "SELECT REGEXP_REPLACE(s, 'a', '', 2)",
     "REGEXP_REPLACE with a position, occurrence or match type"),
    ("postgresql", "mysql", "SELECT REGEXP_REPLACE(s, '(a)', '\\1b')", "REGEXP_REPLACE of the first match only"),
    ("duckdb", "mysql", "SELECT REGEXP_REPLACE(s, 'a', r, 'i')", "REGEXP_REPLACE of the first match only"),
    ("postgresql", "mysql", "SELECT REGEXP_REPLACE(s, 'a', 'b', 'gx')", "REGEXP_REPLACE flags other than"),
    ("postgresql", "mysql", "SELECT REGEXP_REPLACE(s, 'a', 'b', f)", "flags that are not a literal"),
    ("postgresql", "mysql", "SELECT REGEXP_REPLACE(s, 'a', 'b', 1, 0, 'g')", "a start position"),
    # MariaDB's path finds no quoted key that starts with '-'.
    ("postgresql", "mysql", "SELECT j ->> '-x'", "a JSON key starting with '-'"),
    ("postgresql", "mysql", "SELECT j #>> '{a,-x}'", "a JSON key starting with '-'"),
    # A column of unknown type: a DATE stays a DATE (MySQL's sum), a number
    # or a text is read as a date (its date parts).
    ("mysql", "postgresql", "SELECT DATE_ADD(d, INTERVAL 1 DAY)", "date arithmetic by days or more of an operand"),
    ("mysql", "duckdb", "SELECT YEAR(d)", "the function YEAR of an operand not known to be a date or time"),
]


@pytest.mark.parametrize("read,write,sql,feature", REPORTED)
def test_reported(read, write, sql, feature):
    with pytest.raises(tw.TranspileError, match=feature):
        tw.transpile(sql, read=read, write=write, unsupported_level="raise")
