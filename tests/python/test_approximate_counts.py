"""Approximate distinct counts reach a target that has no approximate count
as a reported Unsupported, never as a call the target lacks; the targets
that have one keep their spelling."""

import pytest

import _tarnwick_sql as tw


@pytest.mark.parametrize("read, sql", [
    ("vertica", "SELECT APPROXIMATE_COUNT_DISTINCT(x) FROM t"),
    ("snowflake", "SELECT APPROX_COUNT_DISTINCT(x) FROM t"),
])
@pytest.mark.parametrize("write", ["postgres", "mysql", "sqlite"])
def test_reported_where_missing(read, sql, write):
    with pytest.raises(tw.TranspileError, match="Unsupported: approximate distinct counts is not supported in"):
        tw.transpile(sql, read, write, unsupported_level="raise")


@pytest.mark.parametrize("read, sql, write, expected", [
    ("vertica", "SELECT APPROXIMATE_COUNT_DISTINCT(x) FROM t", "redshift",
     "SELECT APPROXIMATE COUNT(DISTINCT x) FROM t"),
    ("snowflake", "SELECT APPROX_COUNT_DISTINCT(x) FROM t", "bigquery", "SELECT APPROX_COUNT_DISTINCT(x) FROM t"),
    ("snowflake", "SELECT APPROX_COUNT_DISTINCT(x) FROM t", "doris", "SELECT APPROX_COUNT_DISTINCT(x) FROM t"),
])
def test_kept_where_present(read, sql, write, expected):
    assert tw.transpile(sql, read, write) == [expected]
