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


@pytest.mark.parametrize("ast, message", [
    ({"nosuch": {}},
     "Failed to decode AST expression: unknown expression kind `nosuch`; "
     "original error: unknown expression kind `nosuch`"),
    ({"boolean": {"value": "yes"}},
     "Failed to decode AST expression: invalid type: string, expected a boolean at .boolean.value; "
     "original error: invalid type: string, expected a boolean"),
    ({"is_null": {"not": False, "postfix_form": False}},
     "Failed to decode AST expression: missing field `this` at .is_null; "
     "original error: missing field `this`"),
    ({1: 2}, "Failed to decode AST expression: dict keys must have type str"),
    ({"boolean": {"value": 1 << 70}}, "Failed to decode AST expression: integer out of the 64-bit range"),
    ({"boolean": {"value": object()}},
     "Failed to decode AST expression: unsupported type for plain data: object"),
    ([tw.parse_one("SELECT 1"), "SELECT 2"],
     "Failed to decode AST expression list item: invalid type: string, expected an expression object; "
     "original error: invalid type: string, expected an expression object"),
])
def test_decoding_errors(ast, message):
    with pytest.raises(tw.GenerateError) as raised:
        tw.generate(ast)
    assert str(raised.value) == message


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
# keys in descending order are read like ascending ones (the first unknown
# field in byte order is the one reported).
@pytest.mark.parametrize("order", [reversed, list])
def test_many_keys_in_any_order(order):
    record = tw.parse_one("SELECT a").to_dict()["select"]["expressions"][0]["column"]
    for key in ["k%08d" % i for i in order(range(100_000))]:
        record[key] = 1
    with pytest.raises(tw.GenerateError) as raised:
        tw.generate({"column": record})
    assert str(raised.value) == (
        "Failed to decode AST expression: unknown field `k00000000` of Column at .column; "
        "original error: unknown field `k00000000` of Column")


# The place of a failure deep in a tree is cut to a fixed length, and a
# place both readings failed at is written once.
def test_deep_failure_message_stays_short():
    tree = {"bogus": {}}
    for _ in range(100_000):
        tree = {"paren": {"this": tree}}
    with pytest.raises(tw.GenerateError) as raised:
        tw.generate(tree)
    message = str(raised.value)
    assert message.startswith("Failed to decode AST expression: unknown expression kind `bogus` at .paren.this")
    assert "…" in message and message.count(".paren") < 60
    assert message.endswith("; original error: unknown expression kind `bogus`")
