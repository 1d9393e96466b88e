"""T-SQL's TRY_CAST of text to an integer type: a literal is read as T-SQL
reads it (a signed run of digits between blanks, within the type's range,
else NULL); text known only at run time is reported for targets whose cast
reads fractions and exponents or clamps past the range, and for DuckDB, whose
TRY_CAST gives NULL past the range, is that cast under a test of the text's
shape. The rows on the engines are proved by
tests/engines/cases/tsql_text_integer_try_casts.txt and
tests/engines/cases/tsql_run_time_text_try_casts.txt."""

import pytest

import _tarnwick_sql as tw

TARGETS = ["postgres", "mysql", "duckdb", "sqlite"]


@pytest.mark.parametrize("target", TARGETS)
@pytest.mark.parametrize("sql", [
    "SELECT TRY_CAST(x AS INT) FROM t",
    "SELECT TRY_CAST(UPPER(x) AS BIGINT) FROM t",
    # Blank text and a lone sign are T-SQL's own values, not decided here.
    "SELECT TRY_CAST('' AS INT)",
    "SELECT TRY_CAST(' - ' AS SMALLINT)",
])
def test_text_known_at_run_time_is_reported(sql, target):
    with pytest.raises(tw.TranspileError, match="TRY_CAST of (blank )?text to an integer is not supported in"):
        tw.transpile(sql, "tsql", target, unsupported_level="raise")


SHOWN_TEXT = [
    "SELECT TRY_CAST(CAST(x AS VARCHAR(10)) AS INT) FROM t",
    "SELECT TRY_CAST(CONCAT(x, '1') AS BIGINT) FROM t",
]


@pytest.mark.parametrize("sql", SHOWN_TEXT)
def test_text_shown_at_run_time_is_cast_under_a_shape_test_for_duckdb(sql):
    out = tw.transpile(sql, "tsql", "duckdb", unsupported_level="raise")[0]
    # The digits between blanks are cast, blank text and a lone sign (not
    # decided) fail when the query runs, any other text gives NULL.
    assert out.startswith("SELECT CASE WHEN REGEXP_FULL_MATCH("), out
    assert "' *[-+]?[0-9]+ *') THEN TRY_CAST(" in out, out
    assert "' *[-+]? *') THEN ERROR(" in out and " ELSE " not in out, out


@pytest.mark.parametrize("target", ["postgres", "mysql", "sqlite"])
@pytest.mark.parametrize("sql", SHOWN_TEXT)
def test_text_shown_at_run_time_stays_reported_elsewhere(sql, target):
    with pytest.raises(tw.TranspileError, match="TRY_CAST of text to an integer is not supported in"):
        tw.transpile(sql, "tsql", target, unsupported_level="raise")


def test_nested_run_time_casts_stay_reported_for_duckdb():
    # The form writes its operand three times; a TRY_CAST inside it is not
    # copied threefold a level.
    sql = "SELECT TRY_CAST(CAST(TRY_CAST(CAST(x AS VARCHAR(9)) AS INT) AS VARCHAR(9)) AS INT) FROM t"
    with pytest.raises(tw.TranspileError, match="TRY_CAST of text to an integer is not supported in"):
        tw.transpile(sql, "tsql", "duckdb", unsupported_level="raise")


@pytest.mark.parametrize("target", ["mysql", "duckdb", "sqlite"])
@pytest.mark.parametrize("sql,kept", [
    ("SELECT TRY_CAST('1.5' AS INT)", "NULL"),
    ("SELECT TRY_CAST('1e3' AS INT)", "NULL"),
    ("SELECT TRY_CAST('2147483648' AS INT)", "NULL"),
    ("SELECT TRY_CAST('-0' AS TINYINT)", "'-0'"),
    ("SELECT TRY_CAST(' -2147483648 ' AS INT)", "' -2147483648 '"),
])
def test_text_literal_read_as_tsql_reads_it(sql, kept, target):
    out = tw.transpile(sql, "tsql", target, unsupported_level="raise")[0]
    assert out.startswith(f"SELECT CAST({kept} AS "), out
    assert "TRY_CAST" not in out


@pytest.mark.parametrize("target", ["mysql", "duckdb", "sqlite"])
def test_number_operand_keeps_its_rewrite(target):
    # A number is truncated as before; nothing is reported for it.
    out = tw.transpile("SELECT TRY_CAST(1.5 AS INT)", "tsql", target, unsupported_level="raise")[0]
    assert "NULL" not in out, out
