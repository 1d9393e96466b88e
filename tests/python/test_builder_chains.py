"""Chains of builder calls, each on the result of the one before: every value
keeps the tree it had when it was made, whatever is built from it or from
an earlier value later, read or not read in between."""

import copy

import pytest

import _tarnwick_sql as tw

# Each row: how a chain starts, the call made n times (given i), the SQL of
# the value after i calls.
CHAINS = [
    pytest.param(lambda: tw.select("a").from_("t"), lambda q, i: q.where(f"a{i} = {i}"),
                 lambda i: "SELECT a FROM t" + (" WHERE " + " AND ".join(f"a{k} = {k}" for k in range(i)) if i else ""),
                 id="where"),
    pytest.param(lambda: tw.select("a").from_("t"), lambda q, i: q.join(f"t{i}"),
                 lambda i: "SELECT a FROM t" + "".join(f" JOIN t{k}" for k in range(i)), id="join"),
    pytest.param(lambda: tw.case(), lambda q, i: q.when(f"a = {i}", f"{i}"),
                 lambda i: "CASE" + "".join(f" WHEN a = {k} THEN {k}" for k in range(i)) + " END", id="case_when"),
    pytest.param(lambda: tw.condition("a = 0"), lambda q, i: q.and_(f"a{i} = 1"),
                 lambda i: " AND ".join(["a = 0"] + [f"a{k} = 1" for k in range(i)]), id="and_"),
    pytest.param(lambda: tw.column("a"), lambda q, i: q + i,
                 lambda i: "a" + "".join(f" + {k}" for k in range(i)), id="operator"),
    # The calls that wrap their receiver: each value is the next one's operand.
    pytest.param(lambda: tw.column("a"), lambda q, i: q.not_(), lambda i: "NOT " * i + "a", id="not_"),
    pytest.param(lambda: tw.column("a"), lambda q, i: ~q, lambda i: "NOT " * i + "a", id="invert"),
    pytest.param(lambda: tw.column("a"), lambda q, i: -q, lambda i: "- " * (i - 1) + "-a" if i else "a",
                 id="negative"),
    pytest.param(lambda: tw.column("a"), lambda q, i: q.as_(f"x{i}"),
                 lambda i: "a" + "".join(f" AS x{k}" for k in range(i)), id="as_"),
    pytest.param(lambda: tw.column("a"), lambda q, i: q.cast("INT"),
                 lambda i: "CAST(" * i + "a" + " AS INT)" * i, id="cast"),
    pytest.param(lambda: tw.column("a"), lambda q, i: q.between(i, i + 1),
                 lambda i: "a" + "".join(f" BETWEEN {k} AND {k + 1}" for k in range(i)), id="between"),
    pytest.param(lambda: tw.column("a"), lambda q, i: q.isin(i, "x"),
                 lambda i: "a" + "".join(f" IN ({k}, 'x')" for k in range(i)), id="isin"),
    pytest.param(lambda: tw.column("a"), lambda q, i: q.desc() if i % 2 else q.asc(),
                 lambda i: "a" + "".join(" DESC" if k % 2 else " ASC" for k in range(i)), id="asc_desc"),
]


@pytest.mark.parametrize("start, step, expected", CHAINS)
def test_earlier_values_keep_their_trees(start, step, expected):
    values = [start()]
    for i in range(6):
        values.append(step(values[-1], i))
    # Read newest first, so the older values are built again from the chain.
    for i in reversed(range(len(values))):
        assert values[i].sql() == expected(i)
    # Every value stays as it was when read again, and a copy equals it.
    for i, value in enumerate(values):
        assert value.sql() == expected(i)
        assert copy.copy(value) == value


@pytest.mark.parametrize("start, step, expected", CHAINS)
def test_branches_from_earlier_and_read_values(start, step, expected):
    base = start()
    first = step(base, 0)
    second = step(first, 1)
    # A second call on an older value (not the newest of its chain).
    other = step(first, 7)
    assert other.sql() == step(step(start(), 0), 7).sql()
    assert second.sql() == expected(2)
    assert first.sql() == expected(1)
    # A value whose children were handed out, then built on.
    child = second.args
    third = step(second, 2)
    assert second.args == child and second.sql() == expected(2)
    assert third.sql() == expected(3)
    assert base.sql() == expected(0)


def test_a_failed_call_on_the_newest_value_changes_nothing():
    query = tw.select("a").from_("t").where("a = 1")
    with pytest.raises(tw.TarnwickError, match="when is not supported for select"):
        query.when("b", "c")
    with pytest.raises(tw.ParseError):
        query.where("a = = 1")
    assert query.sql() == "SELECT a FROM t WHERE a = 1"
    assert query.where("b = 2").sql() == "SELECT a FROM t WHERE a = 1 AND b = 2"
    wrapped = tw.column("a").not_()
    with pytest.raises(tw.TarnwickError, match="cast type is not one data type"):
        wrapped.cast("INT(")
    assert wrapped.cast("INT").sql() == "CAST(NOT a AS INT)"
    assert wrapped.sql() == "NOT a"


def test_a_long_chain_equals_the_same_tree_built_in_one_call():
    conditions = [f"a{i} = {i}" for i in range(2000)]
    query = tw.select("a").from_("t")
    for condition in conditions:
        query = query.where(condition)
    assert query == tw.select("a").from_("t").where(*conditions)
    assert query.sql().endswith(" AND a1998 = 1998 AND a1999 = 1999")


def test_a_chain_that_mixes_wrapping_and_clause_calls_keeps_each_value():
    # The tree's kind changes along the chain: each value is of its own
    # tree's class and keeps its tree, read after the values built on it.
    steps = [lambda q: q.eq(1), lambda q: q.not_(), lambda q: q.and_("b"), lambda q: q.as_("x"),
             lambda q: tw.select(q).from_("t"), lambda q: q.where("c")]
    values = [tw.column("a")]
    for step in steps:
        values.append(step(values[-1]))
    assert values[-1].sql() == "SELECT NOT a = 1 AND b AS x FROM t WHERE c"
    assert [type(v).__name__ for v in values] == ["Column", "Eq", "Not", "And", "Alias", "Select", "Select"]
    assert [v.sql() for v in values[:5]] == ["a", "a = 1", "NOT a = 1", "NOT a = 1 AND b", "NOT a = 1 AND b AS x"]
