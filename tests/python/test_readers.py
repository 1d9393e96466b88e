"""The common argument readers: guard limits, error levels, dialect names."""

import pytest

import _tarnwick_sql as tw
import _tarnwick_sql_probe as probe

DEFAULTS = {
    "max_parser_depth": 1024,
    "max_input_bytes": 16777216,
    "max_tokens": 1000000,
    "max_ast_nodes": 1000000,
    "max_ast_depth": 512,
    "max_parenthesis_depth": 512,
    "max_function_call_depth": 64,
}
GUARD_KEYS = ["maxParserDepth", "maxInputBytes", "maxTokens", "maxAstNodes", "maxAstDepth",
              "maxParenthesisDepth", "maxFunctionCallDepth"]
UNKNOWN_FIELD = "unknown field `{}`, expected one of " + ", ".join(f"`{k}`" for k in GUARD_KEYS)
TYPE_TEXT = "Complexity guard limits must be nonnegative integers or None"
PREFIX = "Invalid complexity guard options: "


class IntSub(int):
    pass


def test_guard_absent_none_and_empty():
    assert probe.read_complexity_guard(None) is None
    assert probe.read_complexity_guard({}) == DEFAULTS


def test_guard_values_fill_their_fields():
    limits = dict(zip(GUARD_KEYS, range(1, 8)))
    assert list(probe.read_complexity_guard(limits).values()) == list(range(1, 8))
    assert probe.read_complexity_guard({"maxTokens": None}) == {**DEFAULTS, "max_tokens": None}
    assert probe.read_complexity_guard({"maxAstDepth": 0}) == {**DEFAULTS, "max_ast_depth": 0}
    assert probe.read_complexity_guard({"maxInputBytes": 2**64 - 1})["max_input_bytes"] == 2**64 - 1
    assert probe.read_complexity_guard({"maxTokens": IntSub(5)})["max_tokens"] == 5


@pytest.mark.parametrize("value", [True, False, 1.5, 1.0, "3", [1]])
def test_guard_non_integer_limits_raise_type_error(value):
    with pytest.raises(TypeError) as info:
        probe.read_complexity_guard({"maxTokens": value})
    assert str(info.value) == TYPE_TEXT


@pytest.mark.parametrize("guard,text", [
    ({"maxTokens": -1}, "invalid value: integer `-1`, expected usize"),
    ({"maxTokens": 2**64}, f"invalid value: integer `{2**64}`, expected usize"),
    ({"maxTokens": -2**70}, f"invalid value: integer `{-2**70}`, expected usize"),
    ({"maxtokens": 1}, UNKNOWN_FIELD.format("maxtokens")),
    ({1: 1}, "dict keys must have type str"),
    ({"maxTokens": 1, 1: 1}, "dict keys must have type str"),
    # Entries are read in sorted key order: the negative value comes first.
    ({"zeta": 1, "maxTokens": -1}, "invalid value: integer `-1`, expected usize"),
    ({"maxTokens": 1, "aaa": 1}, UNKNOWN_FIELD.format("aaa")),
])
def test_guard_bad_entries_raise_value_error(guard, text):
    with pytest.raises(ValueError) as info:
        probe.read_complexity_guard(guard)
    assert str(info.value) == PREFIX + text


def test_guard_type_pass_comes_before_keys():
    with pytest.raises(TypeError, match=TYPE_TEXT):
        probe.read_complexity_guard({"zeta": True, "maxTokens": -1})
    with pytest.raises(TypeError, match=TYPE_TEXT):
        probe.read_complexity_guard({1: 1.5})


def test_guard_argument_must_be_a_dict():
    with pytest.raises(TypeError, match="complexity_guard"):
        probe.read_complexity_guard([("maxTokens", 1)])


@pytest.mark.parametrize("level", [None, "warn", "RAISE", "Ignore", "immediate"])
def test_error_level_accepts_and_hands_text_on_unchanged(level):
    assert probe.check_error_level(level) == level


@pytest.mark.parametrize("level,shown", [("Rasie", "rasie"), ("", ""), ("WARN ", "warn ")])
def test_error_level_rejects_with_lower_case_text(level, shown):
    with pytest.raises(ValueError) as info:
        probe.check_error_level(level)
    assert str(info.value) == f"Unsupported error_level: {shown}"


@pytest.mark.parametrize("level,number", [
    (None, None), ("ignore", 0), ("Warn", 1), ("RAISE", 2), ("Immediate", 3)])
def test_unsupported_level(level, number):
    assert probe.read_unsupported_level(level) == number


def test_unsupported_level_rejects():
    with pytest.raises(ValueError) as info:
        probe.read_unsupported_level("Fatal")
    assert str(info.value) == "Unsupported unsupported_level: fatal"


def test_module_function_dialect_names():
    # Aliases and any case resolve; the empty name is generic.
    for name in ["postgres", "PostgreSQL", "POSTGRES", "", "GENERIC", "tsql"]:
        tw.tokenize("SELECT 1", name)
    with pytest.raises(ValueError) as info:
        tw.tokenize("SELECT 1", "NoSuchDialect")
    assert str(info.value) == "Unknown dialect: NoSuchDialect"


def test_guard_record_reader():
    assert probe.read_guard_limits_record(None) is None
    assert probe.read_guard_limits_record({}) == DEFAULTS
    # The interpreter's index conversion: True counts as 1.
    assert probe.read_guard_limits_record({"maxTokens": True})["max_tokens"] == 1
    assert probe.read_guard_limits_record({"maxTokens": None})["max_tokens"] is None
    with pytest.raises(ValueError, match="^" + UNKNOWN_FIELD.format("maxtokens") + "$"):
        probe.read_guard_limits_record({"maxtokens": 1})
    with pytest.raises(ValueError, match="struct ComplexityGuardOptions"):
        probe.read_guard_limits_record(5)
    with pytest.raises(ValueError, match="dict keys must have type str"):
        probe.read_guard_limits_record({2: 1})
    for bad in (-1, 2**64, 1.5):
        with pytest.raises(ValueError):
            probe.read_guard_limits_record({"maxTokens": bad})


def test_dialect_type_entry_reader():
    assert probe.read_dialect_type_entry("postgresql") == "postgresql"
    assert probe.read_dialect_type_entry({"duckdb": None}) == "duckdb"
    names = ("generic postgresql mysql bigquery snowflake duckdb sqlite hive spark trino presto "
             "redshift tsql oracle clickhouse databricks athena teradata doris starrocks "
             "materialize risingwave singlestore cockroachdb tidb druid solr tableau dune fabric "
             "drill dremio exasol datafusion hana vertica").split()
    expected = "one of " + ", ".join(f"`{n}`" for n in names)
    for bad in ("postgres", "PostgreSQL"):
        with pytest.raises(ValueError) as info:
            probe.read_dialect_type_entry(bad)
        assert str(info.value) == f"unknown variant `{bad}`, expected {expected}"
    with pytest.raises(ValueError, match="^expected either a str or dict for enum$"):
        probe.read_dialect_type_entry(3)
    with pytest.raises(ValueError, match="^expected tagged enum dict to have exactly 1 key$"):
        probe.read_dialect_type_entry({"a": 1, "b": 2})


def test_signature_key_matcher():
    assert probe.match_signature_key("minArity") == "minArity"
    assert probe.match_signature_key("maxArity") == "maxArity"
    with pytest.raises(ValueError) as info:
        probe.match_signature_key("minarity")
    assert str(info.value) == "unknown field `minarity`, expected `minArity` or `maxArity`"
    with pytest.raises(ValueError, match="^dict keys must have type str$"):
        probe.match_signature_key(1)
