"""diff: the edits between two statements, written as dicts."""

import collections
import os

import pytest

import _tarnwick_sql as tw

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")


def kinds(edits):
    """(edit_type, node kind key) per edit."""
    return [(e["edit_type"], next(iter(e["expression"]))) for e in edits]


@pytest.mark.parametrize(
    "sql1,sql2,expected",
    [
        ("SELECT a, b FROM t WHERE a > 1", "SELECT a, b FROM t WHERE a > 1", []),
        ("SELECT 1", "SELECT 2",
         [("remove", "select"), ("remove", "literal"), ("insert", "select"), ("insert", "literal")]),
        ("SELECT tab1.col FROM x", "SELECT tab2.col FROM x", [("update", "column")]),
        ("SELECT a, b", "SELECT b, a", [("move", "column")]),
        ("SELECT a FROM t ORDER BY a", "SELECT a FROM t ORDER BY a DESC", [("update", "ordered")]),
        ("SELECT a FROM t UNION SELECT b FROM u", "SELECT a FROM t UNION ALL SELECT b FROM u",
         [("update", "union")]),
        ("SELECT CAST(a AS INT) FROM t", "SELECT CAST(a AS TEXT) FROM t", [("update", "cast")]),
        ("SELECT a FROM t", "SELECT DISTINCT a FROM t", [("update", "select")]),
        ("SELECT a FROM t", "SELECT a FROM t WHERE b > 1",
         [("insert", "gt"), ("insert", "column"), ("insert", "literal")]),
    ],
)
def test_edit_scripts(sql1, sql2, expected):
    assert kinds(tw.diff(sql1, sql2)) == expected


def test_dict_shapes():
    edits = tw.diff("SELECT xx, tab1.col, 1 FROM t", "SELECT tab2.col, xx, 2 FROM t")
    assert {e["edit_type"] for e in edits} == {"insert", "remove", "move", "update"}
    for edit in edits:
        if edit["edit_type"] in ("insert", "remove"):
            assert list(edit) == ["edit_type", "expression"]
        else:
            assert list(edit) == ["edit_type", "expression", "source", "target"]
            assert edit["expression"] == edit["target"]
    update = next(e for e in edits if e["edit_type"] == "update")
    assert update["source"]["column"]["table"]["name"] == "tab1"
    assert update["target"]["column"]["table"]["name"] == "tab2"


def test_equal_calls_give_equal_lists():
    sql1 = "SELECT t1.alpha, t1.beta, t1.gamma FROM t ORDER BY t1.alpha"
    sql2 = "SELECT t2.alpha, t2.beta, t2.gamma FROM t ORDER BY t1.alpha DESC"
    first = tw.diff(sql1, sql2)
    assert [e["edit_type"] for e in first] == ["update"] * 4
    # By source position: the three columns, then the ORDER BY item.
    assert [next(iter(e["source"])) for e in first] == ["column", "column", "column", "ordered"]
    assert all(tw.diff(sql1, sql2) == first for _ in range(5))


def test_arguments_and_dialect():
    assert tw.diff(sql1="SELECT `a` FROM t", sql2="SELECT `b` FROM t", dialect="mysql") == tw.diff(
        "SELECT `a` FROM t", "SELECT `b` FROM t", "mysql")
    with pytest.raises(TypeError, match="sql1"):
        tw.diff(1, "SELECT 1")
    with pytest.raises(TypeError, match="sql2"):
        tw.diff("SELECT 1", None)
    with pytest.raises(TypeError, match="dialect"):
        tw.diff("SELECT 1", "SELECT 1", 3)


@pytest.mark.parametrize(
    "sql1,sql2,dialect,error,text",
    [
        ("SELECT 1; SELECT 2", "SELECT 1", "generic", tw.ParseError, "Expected 1 statement, found 2"),
        ("SELECT 1", "SELECT 1; SELECT 2; SELECT 3", "generic", tw.ParseError, "Expected 1 statement, found 3"),
        # The source is read and reported first.
        ("SELECT 1; SELECT 2", "SELECT (", "generic", tw.ParseError, "Expected 1 statement, found 2"),
        # The dialect is resolved before any text is parsed.
        ("SELECT (", "SELECT (", "nope", ValueError, "Unknown dialect: nope"),
    ],
)
def test_failures(sql1, sql2, dialect, error, text):
    with pytest.raises(error) as caught:
        tw.diff(sql1, sql2, dialect)
    assert text in str(caught.value)


@pytest.mark.parametrize("name,dialect", [("spider_select.txt", "sqlite"), ("gretel_select.txt", "mysql")])
def test_select_corpora(name, dialect):
    with open(os.path.join(DATA, name), encoding="utf-8") as corpus:
        statements = [line.rstrip("\n") for line in corpus if line.strip()]
    counts = collections.Counter()
    for sql in statements:
        try:
            same = tw.diff(sql, sql, dialect)
        except tw.ParseError:
            counts["unparsed"] += 1
            continue
        assert same == [], sql
        counts["equal"] += 1
        head, sep, rest = sql.lstrip().partition(" ")
        if head.upper() == "SELECT" and not rest.upper().startswith("DISTINCT"):
            assert tw.diff(sql, f"SELECT DISTINCT {rest}", dialect) != [], sql
            counts["distinct"] += 1
    print(name, dict(counts))
    assert counts["equal"] > len(statements) * 9 // 10
    assert counts["distinct"] > len(statements) // 2


def first_position(node):
    """The start of the first span met breadth first in a node's plain data."""
    pending = [node]
    while pending:
        x = pending.pop(0)
        if isinstance(x, dict):
            if isinstance(x.get("span"), dict):
                return x["span"]["start"]
            pending.extend(x.values())
        elif isinstance(x, list):
            pending.extend(x)
    return -1


def placed(edits):
    """Each edit with the positions of its nodes, which tell repeated leaves apart."""
    out = []
    for e in edits:
        kind = next(iter(e["expression"]))
        if e["edit_type"] in ("insert", "remove"):
            out.append(f"{e['edit_type']} {kind} {first_position(e['expression'])}")
        else:
            out.append(f"{e['edit_type']} {kind} {first_position(e['source'])}->{first_position(e['target'])}")
    return out


# Repeated and near-equal leaves: which copy matches which decides the moves.
# Equal scores go to the later source leaf first, and each takes the latest
# free target leaf.
@pytest.mark.parametrize(
    "sql1,sql2,expected",
    [
        ("SELECT a + a + b, a FROM t", "SELECT a, b + a + a FROM t",
         ["move column 7->7", "move column 15->10", "move column 18->18"]),
        ("SELECT x1, x1, x10, x10, x100 FROM t", "SELECT x10, x1, x100, x1, x10 FROM t",
         ["move column 15->7", "move column 25->16"]),
        ("SELECT a, a, b, a FROM t WHERE a = a", "SELECT b, a, a FROM t WHERE a = a AND a = 1",
         ["insert and 28", "insert eq 38", "insert literal -1", "move column 13->7", "move column 16->28",
          "move eq 31->28", "move column 35->38"]),
        ("SELECT ab, ba, aba, bab FROM t", "SELECT bab, aba, ba, ab FROM t",
         ["move column 7->21", "move column 11->17", "update column 15->7", "update column 20->12"]),
        ("SELECT a FROM t UNION SELECT a FROM t UNION SELECT b FROM t",
         "SELECT b FROM t UNION SELECT a FROM t UNION SELECT a FROM t",
         ["move column 7->29", "move column 29->51", "move column 51->7"]),
    ],
)
def test_repeated_leaves_match_in_a_fixed_order(sql1, sql2, expected):
    assert placed(tw.diff(sql1, sql2)) == expected


def test_cte_edits_carry_the_whole_cte():
    # A CTE is a node of its own whose child is its query: a renamed CTE is
    # an update of it alone, a change deep in nested CTEs touches only the
    # changed column, and a removed CTE is written with its query.
    renamed = tw.diff("WITH a AS (SELECT x FROM t) SELECT x FROM a", "WITH b AS (SELECT x FROM t) SELECT x FROM b")
    assert kinds(renamed) == [("remove", "table"), ("insert", "table"), ("update", "cte")]
    nested = "WITH a AS (WITH c AS (SELECT {} FROM t) SELECT x FROM c) SELECT x FROM a"
    assert kinds(tw.diff(nested.format("x"), nested.format("y"))) == [("remove", "column"), ("insert", "column")]
    deep = "WITH c AS (" * 100 + "SELECT {} FROM t" + ") SELECT x FROM c" * 100
    assert tw.diff(deep.format("x"), deep.format("x")) == []
    assert kinds(tw.diff(deep.format("x"), deep.format("y"))) == [("remove", "column"), ("insert", "column")]
    removed = tw.diff("WITH a AS (SELECT x FROM t) SELECT 1", "SELECT 1")
    assert kinds(removed)[:3] == [("remove", "select"), ("remove", "cte"), ("remove", "select")]
    cte = removed[1]["expression"]["cte"]
    assert cte["alias"]["name"] == "a"
    assert cte["this"]["select"]["expressions"][0]["column"]["name"]["name"] == "x"


@pytest.mark.parametrize(
    "sql,whole",
    [
        (" UNION ALL ".join(f"SELECT a FROM t{i}" for i in range(300)), True),
        ("SELECT " + " + ".join(["a * 2"] * 300), True),
        # Each CTE's edit holds the query the edit of its SELECT holds.
        ("WITH c AS (" * 150 + "SELECT a FROM t" + ") SELECT a FROM c" * 150, True),
        # The SELECT itself is kept; the AND tree is removed and inserted.
        ("SELECT a WHERE " + " AND ".join(f"a{i}" for i in range(300)), False),
    ],
)
def test_every_leaf_changed_shares_the_nodes_of_nested_edits(sql, whole):
    # Each inner node is removed and inserted with its subtree: the dict of
    # a node an edit of its own holds is that edit's object, so the result
    # grows with the statements; the values are the trees' own dicts.
    changed = sql.replace("a", "z")
    edits = tw.diff(sql, changed)
    removes = [e["expression"] for e in edits if e["edit_type"] == "remove"]
    inserts = [e["expression"] for e in edits if e["edit_type"] == "insert"]
    if whole:
        assert removes[0] == tw.parse_one(sql).to_dict()
        assert inserts[0] == tw.parse_one(changed).to_dict()
    # The distinct dicts of the whole result: a few per node, where copies
    # would give the square of the chain's length.
    seen = set()
    stack = [e for e in edits]
    while stack:
        value = stack.pop()
        if isinstance(value, dict):
            if id(value) in seen:
                continue
            seen.add(id(value))
            stack.extend(value.values())
        elif isinstance(value, list):
            stack.extend(value)
    assert len(seen) < 40 * len(edits)
