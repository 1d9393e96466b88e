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
    assert outside.written_calls(tw, text, target) == calls


def test_unknown_calls_are_told_from_known_ones():
    trees = tw.parse("SELECT my_f(a), my_agg(b), LOWER(c) FROM t GROUP BY d", read="spark")
    identifiers, unknown = outside.plain_names(trees)
    assert {"MY_F", "MY_AGG"} <= unknown and "LOWER" not in unknown
    assert {"A", "B", "C", "D", "T"} <= identifiers
