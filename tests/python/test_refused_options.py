"""Option values that used to be taken as something else are refused: an
empty read dialect (it read as generic) and a bool count (True read as 1)."""

import pytest

import _tarnwick_sql as tw


@pytest.mark.parametrize("call, function", [
    (lambda: tw.transpile("SELECT 1", read=""), "transpile"),
    (lambda: tw.transpile("SELECT 1", read="", write="postgres"), "transpile"),
    (lambda: tw.parse("SELECT 1", read=""), "parse"),
    (lambda: tw.parse("SELECT 1", read="", dialect="mysql"), "parse"),
    (lambda: tw.parse_one("SELECT 1", read=""), "parse_one"),
    (lambda: tw.parse_data_type("INT", read=""), "parse_data_type"),
    (lambda: tw.optimize("SELECT 1", read=""), "optimize"),
])
def test_empty_read_dialect_is_refused(call, function):
    with pytest.raises(ValueError, match=rf"^{function}\(\) argument 'read' must not be an empty name$"):
        call()


def test_read_dialect_still_defaults_to_generic():
    assert tw.transpile("SELECT 1") == ["SELECT 1"]
    assert tw.transpile("SELECT 1", read=None) == ["SELECT 1"]
    assert tw.parse_one("SELECT 1", read=None).sql() == "SELECT 1"
    # A type error still comes before the empty name.
    with pytest.raises(TypeError, match=r"^transpile\(\) argument 'write' must be str, not int$"):
        tw.transpile("SELECT 1", read="", write=1)


@pytest.mark.parametrize("call, function, name", [
    (lambda v: tw.transpile("SELECT 1", max_unsupported=v), "transpile", "max_unsupported"),
    (lambda v: tw.format_sql("SELECT 1", max_tokens=v), "format_sql", "max_tokens"),
    (lambda v: tw.format_sql("SELECT 1", max_input_bytes=v), "format_sql", "max_input_bytes"),
])
@pytest.mark.parametrize("value", [True, False])
def test_bool_count_is_refused(call, function, name, value):
    with pytest.raises(TypeError, match=rf"^{function}\(\) argument '{name}' must be int or None, not bool$"):
        call(value)


def test_counts_are_still_taken():
    assert tw.transpile("SELECT 1", max_unsupported=1) == ["SELECT 1"]
    assert tw.transpile("SELECT 1", max_unsupported=None) == ["SELECT 1"]
    tw.format_sql("SELECT 1", max_tokens=100)
