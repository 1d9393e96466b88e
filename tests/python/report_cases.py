"""Shared pieces of the tables of (statement, read, write, expected) cases
whose construct a target either runs rewritten or reports: the expected
value of a reported construct, the text of the unsupported error, a case's
test id, and the checks under raise and under warn."""

import warnings

import pytest

import _tarnwick_sql as tw


def reported(feature, warned=None):
    """Reported as `feature`; under warn as `warned` when another check
    finds the construct first there."""
    return ("reported", feature, warned or feature)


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


def check_under_warn(sql, read, write, expected, allowed_notes=None):
    """Under warn a reported construct is an UnsupportedWarning and the
    statement is still written; a
    rewritten one is written with no note, or only with the notes that
    `allowed_notes(notes)` accepts."""
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        texts = tw.transpile(sql, read=read, write=write, unsupported_level="warn")
    assert len(texts) == 1 and texts[0]
    notes = [str(w.message) for w in caught if w.category is tw.UnsupportedWarning]
    if isinstance(expected, tuple):
        # The checks before generation give the error's text; the writer's
        # own reports give the feature alone.
        assert any(n == expected[2] or message(expected[2], write) in n for n in notes), notes
    else:
        assert texts == [expected]
        assert allowed_notes(notes) if allowed_notes else not notes, notes
