"""annotate_types, and the readers of the schema and function catalogue options."""

import collections
import dataclasses
import inspect
import os

import pytest

import _tarnwick_sql as tw
import _tarnwick_sql_probe as probe

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
SCHEMA_PREFIX = "Invalid schema object (expected ValidationSchema shape): "
TABLE_KEYS = ["name", "schema", "columns", "aliases", "primaryKey", "uniqueKeys", "foreignKeys"]


def nodes(value, key):
    """Every node of the plain data whose kind key is `key`, in pre-order."""
    found = []
    stack = [value]
    while stack:
        item = stack.pop()
        if isinstance(item, dict):
            if list(item) == [key] and isinstance(item[key], dict):
                found.append(item[key])
            stack.extend(reversed(list(item.values())))
        elif isinstance(item, list):
            stack.extend(reversed(item))
    return found


SCHEMA = {"tables": [
    {"name": "t", "columns": [{"name": "i", "type": "INT"}, {"name": "c", "type": "VARCHAR(10)"}]},
    {"name": "u", "schema": "s", "columns": [{"name": "d", "type": "DATE"}], "aliases": ["uu"]},
]}


def test_one_dict_per_statement_with_inferred_types():
    result = tw.annotate_types("SELECT 1 + 2.0")
    assert isinstance(result, list) and len(result) == 1
    assert list(result[0]) == ["select"]
    (addition,) = nodes(result, "add")
    assert addition["inferred_type"]["data_type"] == "double"
    # The literal kinds have no slot: a statement of literals reads as parsed.
    assert tw.annotate_types("SELECT 1; SELECT 'a'", schema=None) == [
        tw.parse_one("SELECT 1").to_dict(), tw.parse_one("SELECT 'a'").to_dict()]
    assert tw.annotate_types("") == []


def test_nodes_without_type_carry_no_inferred_type():
    (column,) = nodes(tw.annotate_types("SELECT x FROM t"), "column")
    assert "inferred_type" not in column


def test_schema_types_columns():
    result = tw.annotate_types("SELECT i, c, d FROM t JOIN uu ON TRUE", SCHEMA)
    types = [column.get("inferred_type") for column in nodes(result, "column")]
    assert types[0]["data_type"] == "int"
    assert types[1]["data_type"] == "var_char" and types[1]["length"] == 10
    assert types[2] == {"data_type": "date"}
    qualified = tw.annotate_types("SELECT u.d FROM s.u", SCHEMA, "postgres")
    assert nodes(qualified, "column")[0]["inferred_type"] == {"data_type": "date"}
    # A name folding unlike the schema's is another table.
    quoted = tw.annotate_types('SELECT d FROM "U"', SCHEMA, "postgres")
    assert "inferred_type" not in nodes(quoted, "column")[0]


def test_dialect_rules():
    duck = tw.annotate_types("SELECT SUM(i) FROM t", SCHEMA, dialect="duckdb")
    assert nodes(duck, "sum")[0]["inferred_type"]["data_type"] == "int128"
    generic = tw.annotate_types("SELECT SUM(i) FROM t", SCHEMA)
    assert nodes(generic, "sum")[0]["inferred_type"]["data_type"] == "big_int"


def test_positional_aliases_follow_declared_column_order():
    schema = {"tables": [{"name": "t", "columns": [
        {"name": "z", "type": "DATE"}, {"name": "a", "type": "INT"}, {"name": "m", "type": "TEXT"}]}]}
    cases = [
        ("SELECT p, q, r FROM t AS s(p, q, r)", ["date", "int", "text"]),
        ("WITH c(p, q) AS (SELECT m, z FROM t) SELECT q, p FROM c", ["date", "text"]),
        ("SELECT p, q FROM (SELECT a, m FROM t) AS w(p, q)", ["int", "text"]),
    ]
    for sql, expected in cases:
        (statement,) = tw.annotate_types(sql, schema, "postgres")
        items = statement["select"]["expressions"]
        assert [item["column"].get("inferred_type", {}).get("data_type") for item in items] == expected, sql


@pytest.mark.parametrize("name,dialect", [("spider_select.txt", "sqlite"), ("gretel_select.txt", "mysql")])
def test_select_corpora_annotate(name, dialect):
    with open(os.path.join(DATA, name), encoding="utf-8") as corpus:
        statements = [line.rstrip("\n") for line in corpus if line.strip()]
    # Every statement reads and annotates; most carry some typed node.
    typed = 0
    for sql in statements:
        result = tw.annotate_types(sql, dialect=dialect)
        assert result, sql
        typed += next(typed_nodes(result), None) is not None
    assert typed > len(statements) // 2


def typed_nodes(value):
    stack = [value]
    while stack:
        item = stack.pop()
        if isinstance(item, dict):
            if "inferred_type" in item:
                yield item
            stack.extend(item.values())
        elif isinstance(item, list):
            stack.extend(item)


@pytest.mark.parametrize("call,exception,text", [
    (lambda: tw.annotate_types("SELECT 1", dialect=None), TypeError, "dialect"),
    (lambda: tw.annotate_types(b"SELECT 1"), TypeError, "sql"),
    (lambda: tw.annotate_types("SELECT 1", dialect=" postgres"), ValueError, "Unknown dialect:  postgres"),
    (lambda: tw.annotate_types("SELECT 1", schema={}), ValueError, SCHEMA_PREFIX + "missing field `tables`"),
    (lambda: tw.annotate_types("SELECT (", SCHEMA), tw.ParseError, "Parse error"),
])
def test_argument_and_input_errors(call, exception, text):
    with pytest.raises(exception) as info:
        call()
    assert text in str(info.value)


def test_deep_input_is_a_parse_error():
    with pytest.raises(tw.ParseError) as info:
        tw.annotate_types("SELECT " + "(" * 600 + "1" + ")" * 600)
    assert "E_GUARD_" in str(info.value)


def test_docstring_and_signature():
    assert tw.annotate_types.__doc__.startswith("Parse SQL and annotate the AST with inferred type information.")
    assert str(inspect.signature(tw.annotate_types)) == "(sql, schema=None, dialect='generic')"


# ------------------------------------------------------------------ readers

def schema_error(value):
    with pytest.raises(ValueError) as info:
        probe.read_validation_schema(value)
    return str(info.value)


def catalog_error(value):
    with pytest.raises(ValueError) as info:
        probe.read_function_catalog(value)
    return str(info.value)


@pytest.mark.parametrize("value,message", [
    ({}, "missing field `tables`"),
    ({"Strict": True}, "unknown field `Strict`, expected `tables` or `strict`"),
    ({"tables": [{}]}, "missing field `name`"),
    ({"tables": [{"name": "t"}]}, "missing field `columns`"),
    ({"tables": [{"name": "t", "columns": [], "primary_key": []}]},
     "unknown field `primary_key`, expected one of " + ", ".join(f"`{k}`" for k in TABLE_KEYS)),
    ({"tables": [{"name": "t", "columns": [{"name": "a", "type": None}]}]},
     "unexpected type: 'None' is not an instance of 'str'"),
    ({"tables": [{"name": 5, "columns": []}]}, "unexpected type: 'int' object is not an instance of 'str'"),
    ({"tables": [{"name": "t", "columns": [], "foreignKeys": [{}]}]}, "missing field `columns`"),
    ({"tables": [[]]}, "unexpected type: 'list' object is not an instance of 'Mapping'"),
    ({"tables": 5}, "unexpected type: 'int' object is not an instance of 'Sequence'"),
    ({"tables": [], 1: 2}, "dict keys must have type str"),
    # A text where a list of names is expected is refused, not read as its letters.
    ({"tables": [{"name": "t", "columns": [], "aliases": "ab"}]},
     "unexpected type: 'str' object is not an instance of 'Sequence'"),
    ({"tables": "t"}, "unexpected type: 'str' object is not an instance of 'Sequence'"),
    (None, "unexpected type: 'None' is not an instance of 'Mapping'"),
])
def test_schema_reader_faults(value, message):
    assert schema_error(value) == message
    if value is not None:
        with pytest.raises(ValueError) as info:
            tw.annotate_types("SELECT 1", schema=value)
        assert str(info.value) == SCHEMA_PREFIX + message


def test_schema_reader_values():
    assert probe.read_validation_schema({"tables": []}) == {"tables": [], "strict": None}
    assert probe.read_validation_schema({"tables": [], "strict": None}) == {"tables": [], "strict": None}
    (column,) = probe.read_validation_schema({"tables": [{"name": "t", "columns": [{"name": "a"}]}]})["tables"][0]["columns"]
    assert column == {"name": "a", "type": "", "nullable": None, "primary_key": False, "unique": False,
                      "references": None}
    flags = {"name": "a", "primaryKey": None, "nullable": "no", "unique": [0]}
    (column,) = probe.read_validation_schema({"tables": [{"name": "t", "columns": [flags]}]})["tables"][0]["columns"]
    assert (column["primary_key"], column["nullable"], column["unique"]) == (False, True, True)
    table = probe.read_validation_schema(
        {"tables": [{"name": "t", "columns": [], "aliases": ("x", "y"), "uniqueKeys": [["a", "b"]]}]})["tables"][0]
    assert table["aliases"] == ["x", "y"] and table["unique_keys"] == [["a", "b"]]
    assert probe.read_validation_schema(
        {"tables": [{"name": "t", "columns": [], "aliases": {"only"}}]})["tables"][0]["aliases"] == ["only"]


def test_mappings_and_dataclasses_read_like_dicts():
    @dataclasses.dataclass
    class Schema:
        tables: list
        strict: object = None

    as_dict = {"tables": [{"name": "t", "columns": [{"name": "a", "type": "INT"}]}], "strict": True}
    assert probe.read_validation_schema(Schema(as_dict["tables"], True)) == probe.read_validation_schema(as_dict)
    ordered = collections.OrderedDict(as_dict)
    assert probe.read_validation_schema(ordered) == probe.read_validation_schema(as_dict)

    class Pairs(collections.abc.Mapping):
        def __init__(self, items):
            self._items = items

        def __getitem__(self, key):
            return dict(self._items)[key]

        def __iter__(self):
            return iter(k for k, _ in self._items)

        def __len__(self):
            return len(self._items)

    assert probe.read_validation_schema(Pairs([("tables", [])])) == {"tables": [], "strict": None}
    # A mapping that is not a dict may give a key twice.
    assert schema_error(Pairs([("tables", []), ("tables", [])])) == "duplicate field `tables`"
    assert tw.annotate_types("SELECT a FROM t", Schema(as_dict["tables"]))[0]


def test_truth_test_failure_is_reported():
    class Odd:
        def __bool__(self):
            raise RuntimeError("no truth")

    assert schema_error({"tables": [], "strict": Odd()}) == "RuntimeError: no truth"


@pytest.mark.parametrize("value,message", [
    ({}, "missing field `functions`"),
    ({"functions": [], "nameCase": None}, "expected either a str or dict for enum"),
    ({"functions": [], "nameCase": "Sensitive"},
     "unknown variant `Sensitive`, expected `insensitive` or `sensitive`"),
    ({"functions": [], "nameCase": {"a": 1, "b": 2}}, "expected tagged enum dict to have exactly 1 key"),
    ({"functions": [], "nameCase": {1: 1}}, "dict keys must have type str"),
    ({"functions": [{"name": "f", "signatures": [{"minArity": -1}]}]},
     "OverflowError: can't convert negative int to unsigned"),
    ({"functions": [{"name": "f", "signatures": [{"minArity": 1.5}]}]},
     "TypeError: 'float' object cannot be interpreted as an integer"),
    ({"functions": [{"name": "f", "signatures": [{"maxArity": 1}]}]}, "missing field `minArity`"),
    ({"functions": [{"name": "f", "signatures": [{"minArity": 1, "max": 2}]}]},
     "unknown field `max`, expected `minArity` or `maxArity`"),
])
def test_function_catalog_reader_faults(value, message):
    assert catalog_error(value) == message


def test_function_catalog_reader_values():
    assert probe.read_function_catalog({"functions": []}) == {"name_case": "insensitive", "functions": []}
    catalog = probe.read_function_catalog({"nameCase": {"sensitive": None}, "functions": [
        {"name": "f", "signatures": [{"minArity": True}, {"minArity": 2, "maxArity": None}], "nameCase": None},
        {"name": "g", "signatures": [], "nameCase": "insensitive"},
    ]})
    assert catalog["name_case"] == "sensitive"
    f, g = catalog["functions"]
    assert f["signatures"] == [{"min_arity": 1, "max_arity": None}, {"min_arity": 2, "max_arity": None}]
    assert f["name_case"] is None and g["name_case"] == "insensitive"
