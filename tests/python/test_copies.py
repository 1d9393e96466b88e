"""copy.copy and copy.deepcopy of trees: a new root owning a whole copy of
the tree below the node, equal to it and writing the same SQL."""

import copy

import pytest

import _tarnwick_sql as tw


@pytest.mark.parametrize("copier", [copy.copy, copy.deepcopy])
@pytest.mark.parametrize("sql, dialect", [
    ("SELECT a AS b FROM s.t WHERE x IN (1, 2) ORDER BY 1 DESC LIMIT 5", "postgres"),
    ("WITH c AS (SELECT 1 AS n) SELECT n FROM c UNION ALL SELECT 2", "generic"),
    ("CREATE TABLE t (id BIGINT PRIMARY KEY, name VARCHAR(20) NOT NULL)", "mysql"),
    ("SELECT /* note */ CAST(y AS NUMERIC), 'a' FROM `p.d.t`", "bigquery"),
])
def test_copy_is_an_equal_separate_tree(copier, sql, dialect):
    tree = tw.parse_one(sql, read=dialect)
    copied = copier(tree)
    assert copied is not tree
    assert type(copied) is type(tree)
    assert copied == tree
    assert copied.to_dict() == tree.to_dict()
    assert copied.sql(dialect=dialect) == tree.sql(dialect=dialect)
    assert copied.parent is None


@pytest.mark.parametrize("copier", [copy.copy, copy.deepcopy])
def test_copy_of_a_child_is_a_root_of_that_subtree(copier):
    tree = tw.parse_one("SELECT a + 1 AS b FROM t")
    child = tree.expressions[0]
    copied = copier(child)
    assert child.parent is not None
    assert copied.parent is None
    assert copied == child and copied.sql() == "a + 1 AS b"
    # The copy outlives the tree it came from.
    del tree, child
    assert copied.this.sql() == "a + 1"


def test_deepcopy_inside_containers():
    trees = [tw.parse_one("SELECT 1"), tw.parse_one("SELECT 2")]
    data = {"trees": trees, "same": trees[0]}
    copied = copy.deepcopy(data)
    assert [t.sql() for t in copied["trees"]] == ["SELECT 1", "SELECT 2"]
    assert copied["trees"][0] is not trees[0]
    # The memo keeps one copy of an object held twice.
    assert copied["same"] is copied["trees"][0]
