"""generate() of trees given as plain data (dicts)."""

import json

import pytest

import _tarnwick_sql as tw

SQL = [
    "SELECT a AS b FROM t WHERE x IN (1, 2) LIMIT 5",
    "SELECT CAST(x AS DECIMAL(10, 2)), COALESCE(y, 'z') FROM s.t AS u",
    "SELECT * FROM a LEFT JOIN b ON a.id = b.id ORDER BY 1 DESC NULLS LAST",
    "WITH c AS (SELECT 1 AS n) SELECT n FROM c UNION ALL SELECT 2",
    "UPDATE orders SET status = 'closed' WHERE id = 7",
    "CREATE TABLE t (id BIGINT PRIMARY KEY, name VARCHAR(20) NOT NULL)",
    "SELECT x'ff', 1e10, -0.5, 18446744073709551615",
]


@pytest.mark.parametrize("sql", SQL)
def test_dict_of_a_tree_generates_as_the_tree(sql):
    tree = tw.parse_one(sql)
    expected = tw.generate(tree, "postgres")
    assert tw.generate(tree.to_dict(), "postgres") == expected
    # Keys in any order: through JSON text with sorted keys and back.
    resorted = json.loads(json.dumps(tree.to_dict(), sort_keys=True))
    assert tw.generate(resorted, "postgres") == expected
    # Mixed in a list with node objects.
    assert tw.generate([tree.to_dict(), tree], "postgres") == expected * 2


def test_older_shapes_are_upgraded():
    # An empty record at an expression position is the Null node.
    old = tw.parse_one("SELECT a FROM t").to_dict()
    old["select"]["expressions"].append({})
    old["select"]["expressions"].append({"null": {}})
    assert tw.generate(old) == ["SELECT a, NULL, NULL FROM t"]


def twice(message):
    """A reading that fails, is upgraded and fails again gives both texts."""
    return f"{message}; original error: {message}"


@pytest.mark.parametrize("ast, message", [
    ({"boolean": {"value": "yes"}},
     "Failed to decode AST expression: " + twice('invalid type: string "yes", expected a boolean')),
    ({"is_null": {"not": False, "postfix_form": False}},
     "Failed to decode AST expression: " + twice("missing field `this`")),
    ({"identifier": {"name": float("nan"), "quoted": False}},
     "Failed to decode AST expression: " + twice("invalid type: floating point `NaN`, expected a string")),
    ({"identifier": {"name": float("-inf"), "quoted": False}},
     "Failed to decode AST expression: " + twice("invalid type: floating point `-inf`, expected a string")),
    ({"identifier": {"name": 1e300, "quoted": False}},
     "Failed to decode AST expression: " + twice("invalid type: floating point `1e+300`, expected a string")),
    ({"data_type": {"data_type": "int", "length": 4294967296}},
     "Failed to decode AST expression: " + twice("invalid value: integer `4294967296`, expected u32")),
    ({"s_h_a2": {"this": {"null": None}, "length": (1 << 64) - 1}},
     "Failed to decode AST expression: " + twice("invalid value: integer `18446744073709551615`, expected i64")),
    ({1: 2}, "Failed to decode AST expression: dict keys must have type str"),
    # An int past 64 bits is refused, never wrapped.
    ({"boolean": {"value": 1 << 70}}, "Failed to decode AST expression: integer out of the 64-bit range"),
    ({"s_h_a2": {"this": {"null": None}, "length": 1 << 64}},
     "Failed to decode AST expression: integer out of the 64-bit range"),
    ({"boolean": {"value": object()}},
     "Failed to decode AST expression: unsupported type for plain data: object"),
])
def test_decoding_errors(ast, message):
    with pytest.raises(tw.GenerateError) as raised:
        tw.generate(ast)
    assert str(raised.value) == message


KINDS = "one of `vertica`, `literal`, `boolean`, `null`, `identifier`"


@pytest.mark.parametrize("ast, prefix, name", [
    ({"x": 1}, "Failed to decode AST expression: ", "x"),
    ({"nosuch": {"this": 5}}, "Failed to decode AST expression: ", "nosuch"),
    ([tw.parse_one("SELECT 1"), "SELECT 2"], "Failed to decode AST expression list item: ", "SELECT 2"),
])
def test_unknown_kinds_list_every_key(ast, prefix, name):
    with pytest.raises(tw.GenerateError) as raised:
        tw.generate(ast)
    text = str(raised.value)
    first = f"unknown variant `{name}`, expected {KINDS}"
    assert text.startswith(prefix + first)
    message = text[len(prefix):]
    half = message[:len(message) // 2 - len("; original error: ") // 2]
    assert message == twice(half)
    assert half.endswith("`next_value_for`, `return_stmt`")


def test_keys_that_name_no_field_are_skipped():
    tree = tw.parse_one("SELECT a FROM t WHERE b").to_dict()
    expected = tw.generate(tree)
    tree["select"]["limt"] = 5
    tree["select"]["where_clause"]["note"] = {"anything": [1, 2]}
    assert tw.generate(tree) == expected
    # and the documentation of `generate` says so.
    assert "names no field of its record is skipped unread" in tw.generate.__doc__


def test_records_read_from_lists_of_their_fields():
    column = tw.parse_one("SELECT a").to_dict()["select"]["expressions"][0]
    # `Not` holds `this` and then `inferred_type`, which may be left off.
    assert tw.generate({"not": [column]}) == ["NOT a"]
    assert tw.generate({"not": [column, None]}) == ["NOT a"]


def test_a_dict_that_holds_itself_is_refused():
    looped = {"not": {}}
    looped["not"]["this"] = looped
    with pytest.raises(tw.GenerateError, match="^Failed to decode AST expression: a container holds itself$"):
        tw.generate(looped)


def test_deep_dict_is_read_without_crashing():
    tree = {"column": tw.parse_one("SELECT a").to_dict()["select"]["expressions"][0]["column"]}
    for _ in range(100_000):
        tree = {"not": {"this": tree}}
    try:
        texts = tw.generate(tree)
    except tw.GenerateError as error:
        # The reader takes the whole depth; only the writer may refuse it.
        assert not str(error).startswith("Failed to decode")
    else:
        assert texts[0].endswith("NOT a")



# A dict's keys are gathered and sorted once, whatever their order: many
# keys in descending order are read like ascending ones (and, naming no
# field, skipped).
@pytest.mark.parametrize("order", [reversed, list])
def test_many_keys_in_any_order(order):
    record = tw.parse_one("SELECT a").to_dict()["select"]["expressions"][0]["column"]
    for key in ["k%08d" % i for i in order(range(100_000))]:
        record[key] = 1
    assert tw.generate({"column": record}) == ["a"]


# A failure deep in a tree gives the innermost message alone, with no place;
# an unknown name from the input is cut to a fixed length.
def test_deep_failure_gives_the_innermost_message():
    tree = {"bogus": {}}
    for _ in range(100_000):
        tree = {"paren": {"this": tree}}
    with pytest.raises(tw.GenerateError) as raised:
        tw.generate(tree)
    message = str(raised.value)
    assert message.startswith("Failed to decode AST expression: unknown variant `bogus`, expected " + KINDS)
    assert " at ." not in message and message.count("`bogus`") == 2
    long_name = "n" * 150 + "m" * 150
    with pytest.raises(tw.GenerateError) as raised:
        tw.generate({long_name: {}})
    assert str(raised.value).startswith(
        "Failed to decode AST expression: unknown variant `" + "n" * 100 + "\u2026" + "m" * 100 + "`, expected ")
