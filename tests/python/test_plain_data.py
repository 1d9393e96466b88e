"""The plain-data form as Python objects: the same keys and values as the
JSON value, with each record's keys in declaration order."""

import json

import pytest

import _tarnwick_sql_probe as probe

SQL = [
    "SELECT a AS b FROM t WHERE x IN (1, 2) LIMIT 5",
    "SELECT CAST(x AS INT), CASE WHEN y THEN 'z' END FROM s.t AS u",
    "SELECT * FROM a JOIN b ON a.id = b.id ORDER BY 1 DESC",
]


@pytest.mark.parametrize("sql", SQL)
def test_python_objects_equal_the_json_value(sql):
    assert probe.plain_data(sql) == json.loads(probe.plain_data_json(sql))


def test_dict_keys_in_declaration_order_json_keys_sorted():
    sql = "SELECT a AS b"
    alias = probe.plain_data(sql)["select"]["expressions"][0]["alias"]
    assert list(alias) == ["this", "alias", "column_aliases", "alias_explicit_as",
                           "pre_alias_comments", "trailing_comments"]
    column = alias["this"]["column"]
    assert list(column) == ["name", "table", "join_mark", "trailing_comments", "span"]
    assert list(column["span"]) == ["start", "end", "line", "column"]
    assert column["name"]["name"] == "a" and column["table"] is None
    text = probe.plain_data_json(sql)
    assert text.index('"alias":') < text.index('"this":')


def test_values_keep_their_python_types():
    select = probe.plain_data("SELECT 1.50, NULL, TRUE")["select"]
    assert select["expressions"] == [
        {"literal": {"literal_type": "number", "value": "1.50"}},
        {"null": None},
        {"boolean": {"value": True}},
    ]


def test_parse_failure_is_raised():
    with pytest.raises(ValueError):
        probe.plain_data("SELECT (")
