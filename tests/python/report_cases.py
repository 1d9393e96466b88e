"""Shared pieces of the tables of (statement, read, write, expected) cases
whose construct a target either runs rewritten or reports: the text of the
unsupported error, a case's test id, and the check under raise."""

import warnings

import pytest

import _tarnwick_sql as tw


def message(feature, write):
    name = {"postgres": "postgresql"}.get(write, write)
    return f"Unsupported: {feature} is not supported in {name}"


def label(case):
    sql, read, write, _ = case
    return f"{read}->{write}:{sql[:48]}"


def check_under_raise(sql, read, write, expected):
    """A reported construct (a tuple whose second item is the feature) fails
    the call with the unsupported error; a rewritten one is written with no
    warning."""
    if isinstance(expected, tuple):
        with pytest.raises(tw.TranspileError) as e:
            tw.transpile(sql, read=read, write=write, unsupported_level="raise")
        assert str(e.value) == message(expected[1], write)
    else:
        with warnings.catch_warnings():
            warnings.simplefilter("error")
            assert tw.transpile(sql, read=read, write=write, unsupported_level="raise") == [expected]
