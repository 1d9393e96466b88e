"""The six exception classes and the mapping of library errors onto them."""

import pytest

import _tarnwick_sql as tw
import _tarnwick_sql_probe as probe

NAMES = ["TarnwickError", "ParseError", "GenerateError", "TranspileError",
         "ValidationError", "ColumnResolutionError"]
BASES = {
    "TarnwickError": "Exception",
    "ParseError": "TarnwickError",
    "GenerateError": "TarnwickError",
    "TranspileError": "TarnwickError",
    "ValidationError": "TarnwickError",
    "ColumnResolutionError": "TranspileError",
}


@pytest.mark.parametrize("classes", [
    {name: getattr(tw, name) for name in NAMES},
    dict(zip(NAMES, probe.exception_classes())),
], ids=["module", "probe"])
def test_class_hierarchy_names_and_docstrings(classes):
    for name, cls in classes.items():
        assert cls.__name__ == name
        assert cls.__module__ == "_tarnwick_sql"
        assert cls.__doc__ is None
        base = BASES[name]
        expected_base = Exception if base == "Exception" else classes[base]
        assert cls.__bases__ == (expected_base,)
        assert issubclass(cls, classes["TarnwickError"])
    assert issubclass(classes["ColumnResolutionError"], classes["TarnwickError"])
    assert not issubclass(classes["ParseError"], classes["TranspileError"])


def test_raised_instance_has_the_message_as_only_argument():
    with pytest.raises(tw.ParseError) as info:
        tw.tokenize("SELECT 'abc")
    assert info.type is tw.ParseError
    assert len(info.value.args) == 1
    assert str(info.value) == info.value.args[0]
    assert info.value.args[0].startswith("Tokenization error at line ")


# (kind, fields, display text)
ERRORS = [
    ("tokenize", dict(message="Unterminated string", line=1, column=12),
     "Tokenization error at line 1, column 12: Unterminated string"),
    ("parse", dict(message="Unexpected end of input", line=2, column=3),
     "Parse error at line 2, column 3: Unexpected end of input"),
    ("syntax", dict(message="bad", line=4, column=5), "Syntax error at line 4, column 5: bad"),
    ("generate", dict(message="oops"), "Generation error: oops"),
    ("unsupported", dict(feature="QUALIFY", dialect="mysql"),
     "Unsupported: QUALIFY is not supported in mysql"),
    ("invalid_input", dict(message="unknown dialect: nope"), "Invalid input: unknown dialect: nope"),
    ("internal", dict(message="transform result stack underflow"),
     "Internal error: transform result stack underflow"),
    ("column_resolution", dict(column_name="x", reason=0), "Cannot resolve column 'x': not found"),
]

# Class raised per family and kind.
MAPPING = {
    "transpile": ["ParseError", "ParseError", "ParseError", "GenerateError", "TranspileError",
                  "TranspileError", "TranspileError", "ColumnResolutionError"],
    "parse": ["ParseError", "ParseError", "ParseError", "TarnwickError", "TarnwickError",
              "TarnwickError", "TarnwickError", "TarnwickError"],
    "generate": ["ParseError", "ParseError", "ParseError", "GenerateError", "GenerateError",
                 "GenerateError", "GenerateError", "GenerateError"],
}
CASES = [(family, kind, fields, text, MAPPING[family][i])
         for family in MAPPING for i, (kind, fields, text) in enumerate(ERRORS)]


@pytest.mark.parametrize("family,kind,fields,text,expected", CASES,
                         ids=[f"{c[0]}-{c[1]}" for c in CASES])
def test_error_mapping(family, kind, fields, text, expected):
    classes = dict(zip(NAMES, probe.exception_classes()))
    with pytest.raises(classes["TarnwickError"]) as info:
        probe.raise_mapped(family, kind, **fields)
    assert info.type is classes[expected]
    assert info.value.args == (text,)
    if expected != "ColumnResolutionError":
        for attribute in ("reason", "column", "ordinal"):
            assert not hasattr(info.value, attribute)


def test_column_resolution_attributes():
    classes = dict(zip(NAMES, probe.exception_classes()))
    with pytest.raises(classes["TranspileError"]) as info:
        probe.raise_mapped("transpile", "column_resolution", column_name="x", reason=0)
    assert info.type is classes["ColumnResolutionError"]
    assert (info.value.reason, info.value.column, info.value.ordinal) == ("not_found", "x", None)

    with pytest.raises(classes["ColumnResolutionError"]) as info:
        probe.raise_mapped("transpile", "column_resolution", ordinal=2, reason=1)
    assert str(info.value) == (
        "Cannot resolve output ordinal 2: indeterminate because an output wildcard could not "
        "be expanded")
    assert (info.value.reason, info.value.column, info.value.ordinal) == ("indeterminate", None, 2)

    with pytest.raises(classes["ColumnResolutionError"]) as info:
        probe.raise_mapped("transpile", "column_resolution", column_name="id", reason=2)
    assert str(info.value) == "Cannot resolve column 'id': ambiguous"
    assert info.value.reason == "ambiguous"
    # The attributes live on the instance, not on the class.
    assert not hasattr(classes["ColumnResolutionError"], "reason")


def test_internal_error_of_parse_family_is_not_a_transpile_error():
    classes = dict(zip(NAMES, probe.exception_classes()))
    with pytest.raises(classes["TarnwickError"]) as info:
        probe.raise_mapped("parse", "internal", message="x")
    assert not isinstance(info.value, classes["TranspileError"])


def test_non_ascii_messages_keep_their_text():
    classes = dict(zip(NAMES, probe.exception_classes()))
    with pytest.raises(classes["ParseError"]) as info:
        probe.raise_mapped("parse", "parse", message="caf\u00e9 \u20ac", line=1, column=1)
    assert str(info.value) == "Parse error at line 1, column 1: caf\u00e9 \u20ac"


def test_conversion_error_replaces_the_pending_error():
    with pytest.raises(RuntimeError) as info:
        probe.conversion_error("out of memory")
    assert str(info.value) == "Python conversion error: out of memory"
