"""The call names the outside checks take from a written text
(tests/outside/run.py): names right before "(" as the target writes them,
not table, column or alias names, not qualified routines; and the calls the
reader did not know, which mark a user's function."""

import importlib.util
import pathlib

import pytest

import _tarnwick_sql as tw

RUN = pathlib.Path(__file__).resolve().parent.parent / "outside" / "run.py"
spec = importlib.util.spec_from_file_location("outside_run", RUN)
outside = importlib.util.module_from_spec(spec)
spec.loader.exec_module(outside)


@pytest.mark.parametrize("target, text, calls", [
    ("trino", "SELECT my_f(a), LOWER(b), COUNT(*) FROM t", ["MY_F", "LOWER", "COUNT"]),
    # A table's column list and a derived table's column aliases call nothing.
    ("trino", "INSERT INTO products (a, b) VALUES (1, LOWER('x'))", ["LOWER"]),
    ("spark", "SELECT * FROM (VALUES (1, 2)) AS v(a, b)", []),
    ("trino", "CREATE TABLE t (x DECIMAL(10, 2))", []),
    # A qualified routine and a quoted name are a user's own.
    ("trino", 'SELECT ds.fn(a), "Odd"(b), ABS(c) FROM t', ["ABS"]),
    ("spark", "SELECT `odd`(a), NVL(a, 1) FROM t", ["NVL"]),
])
def test_written_calls(target, text, calls):
    assert outside.written_calls(tw, text, target)[0] == calls


# The tokens alone take a clause's word before "(" for a call; the trees read
# back tell them apart.
@pytest.mark.parametrize("target, text, name, called", [
    ("trino", "SELECT ARRAY_PREPEND(arr, 1), foo(x) FROM t", "ARRAY_PREPEND", True),
    ("trino", "SELECT ARRAY_PREPEND(arr, 1), foo(x) FROM t", "FOO", True),
    ("mysql", "CREATE INDEX i ON t (name(10), (LOWER(f)))", "NAME", False),
    ("trino", "CREATE TABLE b (r VARCHAR, EXCLUDE USING btree (LOWER(r) WITH =))", "BTREE", False),
    ("oracle", "CREATE TABLE s (y INT) PARTITION BY LIST (y) (PARTITION p VALUES (10))", "LIST", False),
    ("spark", "INSERT INTO w (id) VALUES (1) ON CONFLICT (id) DO NOTHING", "CONFLICT", False),
])
def test_clause_words_are_no_calls(target, text, name, called):
    calls, trees = outside.written_calls(tw, text, target)
    assert (name in calls and outside.called_in(trees, name, target)) == called


def test_unknown_calls_are_told_from_known_ones():
    trees = tw.parse("SELECT my_f(a), my_agg(b), LOWER(c) FROM t GROUP BY d", read="spark")
    identifiers, unknown = outside.plain_names(trees)
    assert {"MY_F", "MY_AGG"} <= unknown and "LOWER" not in unknown
    assert {"A", "B", "C", "D", "T"} <= identifiers


# The grammars give "line:column" from 1 (as dt-sql-parser reports them).
@pytest.mark.parametrize("text, error, offset", [
    ("CREATE TABLE t (a INT GENERATED ALWAYS AS IDENTITY)", "1:43 missing '(' at 'IDENTITY'", 42),
    ("SELECT 1\nFROM t QUALIFY x = 1", "2:16 'x' is not valid at this position", 24),
    ("SELECT 1\r\nFROM t", "2:1 'FROM' is not valid", 10),
    ("SELECT 1 FROM t WITH", "1:21 Statement is incomplete", 20),
    ("SELECT 1", "checker failed: boom", None),
])
def test_error_offsets(text, error, offset):
    assert outside.error_offset(text, error) == offset


# A gap excuses a finding only where its construct stands at the position
# the grammar reports: a gap elsewhere in the text excuses nothing, and a
# fault of ours inside the construct (an identity column that is not BIGINT,
# a CLONE of a table function) is no gap.
@pytest.mark.parametrize("target, text, error, classified", [
    ("databricks", "CREATE TABLE t (a BIGINT GENERATED ALWAYS AS IDENTITY)", "1:46 missing '(' at 'IDENTITY'",
     True),
    ("databricks", "CREATE TABLE t (a INT GENERATED ALWAYS AS IDENTITY)", "1:43 missing '(' at 'IDENTITY'", False),
    ("databricks", "CREATE TABLE t CLONE s", "1:16 'CLONE' is not valid at this position", True),
    ("databricks", "CREATE TABLE t CLONE REMOTE('h', db, s)", "1:16 'CLONE' is not valid at this position",
     False),
    # QUALIFY is a gap of Databricks, but the grammar stopped elsewhere.
    ("databricks", "SELECT a FROM t QUALIFY ROW_NUMBER() OVER (ORDER BY a) = 1 LIMIT ALL",
     "1:64 'ALL' is not valid at this position", False),
    ("databricks", "SELECT a FROM t QUALIFY ROW_NUMBER() OVER (ORDER BY a) = 1",
     "1:25 'ROW_NUMBER' is not valid at this position", True),
    # The same construct for a target whose grammar has no such gap.
    ("spark", "SELECT a FROM t QUALIFY ROW_NUMBER() OVER (ORDER BY a) = 1",
     "1:25 'ROW_NUMBER' is not valid at this position", False),
])
def test_gaps_are_classified_where_the_grammar_stops(target, text, error, classified):
    assert (outside.gap_reason(outside.read_gaps(), target, text, error) is not None) == classified
