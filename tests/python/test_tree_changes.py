"""qualify_tables and rename_tables over parsed trees."""
import pytest

import _tarnwick_sql as tw


def one(sql, read="generic"):
    return tw.parse_one(sql, read=read)


@pytest.mark.parametrize("sql, mapping, options, expected", [
    ("SELECT a.x FROM a", {"a": "b"}, {}, "SELECT b.x FROM b"),
    ("SELECT a.x FROM a", {"a": "b"}, {"alias_renamed_tables": True}, "SELECT b.x FROM b AS b"),
    ("SELECT * FROM a AS t", {"a": "b"}, {"alias_renamed_tables": True}, "SELECT * FROM b AS t"),
    ("SELECT * FROM a AS t", {"a": "b"},
     {"alias_renamed_tables": True, "preserve_existing_aliases": False}, "SELECT * FROM b AS b"),
    ("SELECT t.x FROM a AS t", {"t": "u"}, {}, "SELECT t.x FROM a AS t"),
    ("SELECT a.x FROM a", {}, {}, "SELECT a.x FROM a"),
])
def test_rename_tables(sql, mapping, options, expected):
    tree = one(sql)
    renamed = tw.rename_tables(tree, mapping, **options)
    assert renamed.sql() == expected
    assert tree.sql() == sql  # the argument is not changed


def test_rename_tables_list_and_mapping_errors():
    assert [t.sql() for t in tw.rename_tables([one("SELECT * FROM a")], {"a": "b"})] == ["SELECT * FROM b"]
    assert tw.rename_tables([], {"a": "b"}) == []
    with pytest.raises(RuntimeError, match="^Failed to decode table mapping: "):
        tw.rename_tables(one("SELECT 1"), {"a": 1})
    with pytest.raises(TypeError):
        tw.rename_tables(one("SELECT 1"), {}, alias_renamed_tables=1)


@pytest.mark.parametrize("sql, options, expected", [
    ("SELECT a FROM t", {}, "SELECT a FROM t AS t"),
    ("SELECT a FROM t", {"db": "d"}, "SELECT a FROM d.t AS t"),
    ("SELECT a FROM t", {"db": "d", "catalog": "c"}, "SELECT a FROM c.d.t AS t"),
    ("SELECT * FROM (SELECT 1)", {"alias_prefix": ""}, "SELECT * FROM (SELECT 1) AS _0"),
    ("SELECT t.a FROM x AS t WHERE t.b = 1", {"canonicalize_table_aliases": True},
     "SELECT _0.a FROM x AS _0 WHERE _0.b = 1"),
])
def test_qualify_tables(sql, options, expected):
    assert tw.qualify_tables(one(sql), **options).sql() == expected


def test_qualify_tables_unknown_dialect():
    with pytest.raises(ValueError, match="Unknown dialect"):
        tw.qualify_tables(one("SELECT 1"), dialect="nope")
