"""The validation result classes: registration, getters, truth value and repr."""

import pytest

import _tarnwick_sql as tw
import _tarnwick_sql_probe as probe


def result(valid, *errors):
    return probe.validation_result(valid, list(errors))


def diagnostic(message="bad", line=1, col=2, start=None, end=None, code="E001",
               severity="error"):
    return (message, line, col, start, end, code, severity)


def test_classes_are_registered_last_before_version():
    names = tw.__all__
    assert names[-3:] == ["ValidationResult", "ValidationErrorInfo", "__version__"]
    assert names.index("CreateTask") + 1 == names.index("ValidationResult")
    for cls in (tw.ValidationResult, tw.ValidationErrorInfo):
        assert cls.__module__ == "tarnwick_sql" and cls.__doc__ is None
        with pytest.raises(TypeError):
            cls()
        with pytest.raises(TypeError):
            type("Sub", (cls,), {})


def test_result_getters_and_truth():
    ok = result(True)
    assert ok.valid is True and ok.errors == [] and bool(ok)
    assert repr(ok) == "ValidationResult(valid=true, errors=0)"
    bad = result(False, diagnostic(), diagnostic("other", 3, 4, 10, 12, "E002", "warning"))
    assert bad.valid is False and not bad
    assert repr(bad) == "ValidationResult(valid=false, errors=2)"
    first, second = bad.errors
    assert (first.message, first.line, first.col, first.start, first.end, first.code,
            first.severity) == ("bad", 1, 2, None, None, "E001", "error")
    assert (second.start, second.end, second.severity) == (10, 12, "warning")
    # Each access makes a new list of new objects with the same fields.
    again = bad.errors
    assert again is not bad.errors and again[0] is not first
    assert again[1].message == "other"
    with pytest.raises(AttributeError):
        bad.valid = True


@pytest.mark.parametrize("message,shown", [
    ("plain", '"plain"'),
    ('say "hi"', '"say \\"hi\\""'),
    ("back\\slash", '"back\\\\slash"'),
    ("a\nb\tc\rd\0e", '"a\\nb\\tc\\rd\\0e"'),
    ("it's", '"it\'s"'),
    ("e\u0301", '"e\\u{301}"'),
    ("bell\x07", '"bell\\u{7}"'),
    ("caf\u00e9", '"caf\u00e9"'),
])
def test_error_info_repr_quotes_and_escapes(message, shown):
    info = result(False, diagnostic(message, 5, 6, 1, 2, 'E"1', "error")).errors[0]
    assert repr(info) == (f"ValidationErrorInfo(message={shown}, line=5, col=6, "
                          f'code="E\\"1", severity="error")')
