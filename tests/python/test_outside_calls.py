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
