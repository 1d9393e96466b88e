"""Expression getters, navigation, walks and searches, deep trees and leaks."""

import gc
import os
import threading

import pytest

import _tarnwick_sql as tw

UNLIMITED = {key: None for key in ["maxParserDepth", "maxInputBytes", "maxTokens", "maxAstNodes",
                                   "maxAstDepth", "maxParenthesisDepth", "maxFunctionCallDepth"]}


def expr(text, dialect="generic"):
    """The first select-list item of SELECT <text>."""
    return tw.parse_one("SELECT " + text, dialect).expressions[0]


# ------------------------------------------------------------------ getters

def test_child_getters_of_an_operator():
    node = expr("a + b")
    assert node.kind == "add"
    left, right = node.this, node.expression
    assert (left.sql(), right.sql()) == ("a", "b")
    assert left.parent is node and right.parent is node
    assert left.depth == node.depth + 1 == 2 and left.this is None
    assert node.expressions == []
    # Each access makes a new, equal object.
    assert node.this is not left and node.this == left


def test_list_children_and_parent_select():
    select = tw.parse_one("SELECT COALESCE(a, b, c) FROM (SELECT x FROM t) AS s")
    call = select.expressions[0]
    assert call.parent is select and call.parent_select is select
    assert [c.sql() for c in call.expressions] == ["a", "b", "c"]
    assert call.this is None
    inner = select.find(tw.Subquery).this
    column = inner.expressions[0]
    assert column.parent_select is inner
    assert select.parent_select is None


NAMES = [
    # sql, name, alias, alias_or_name, output_name
    ("TRUE", "TRUE", "", "TRUE", ""),
    ("NULL", "NULL", "", "NULL", ""),
    ("1.5", "1.5", "", "1.5", "1.5"),
    ("'abc'", "abc", "", "abc", "abc"),
    ("a AS x", "a", "x", "x", "x"),
    ("t.c", "c", "", "c", "c"),
    ("*", "*", "", "*", "*"),
    ("SUM_IF(a, b)", "SUM_IF", "", "SUM_IF", ""),
    ("-5", "", "", "", ""),
    ("CAST(a AS INT)", "", "", "", ""),
    ("my_func(a)", "my_func", "", "my_func", ""),
]


@pytest.mark.parametrize("sql,name,alias,alias_or_name,output", NAMES)
def test_name_getters(sql, name, alias, alias_or_name, output):
    node = expr(sql)
    assert (node.name, node.alias, node.alias_or_name, node.output_name) == (
        name, alias, alias_or_name, output)


def test_table_names_and_aliases():
    select = tw.parse_one("SELECT 1 FROM t, u AS v")
    t, u = select.find_all(tw.Table)
    assert (t.name, t.alias, t.alias_or_name, t.output_name) == ("t", "", "t", "")
    assert (u.name, u.alias, u.alias_or_name) == ("u", "v", "v")


LITERALS = [
    # sql, is_string, is_number, is_int (generic, unless a dialect is given)
    ("42", False, True, True),
    ("-42", False, True, True),
    ("4.2", False, True, False),
    ("1e3", False, True, False),
    ("9223372036854775807", False, True, True),
    ("9223372036854775808", False, True, False),
    ("-9223372036854775808", False, True, False),
    ("-9223372036854775807", False, True, True),
    ("+7", False, True, True),
    ("0x1F bigquery", False, True, False),
    ("X'1F'", False, False, False),
    ("$$d$$", True, False, False),
    ("'x'", True, False, False),
    ("x", False, False, False),
]


@pytest.mark.parametrize("sql,is_string,is_number,is_int", LITERALS)
def test_literal_tests(sql, is_string, is_number, is_int):
    text, _, dialect = sql.partition(" ")
    node = expr(text, dialect or "generic")
    assert (node.is_string, node.is_number, node.is_int) == (is_string, is_number, is_int)


def test_is_star_comments_type_and_tree_depth():
    assert expr("*").is_star and not expr("a").is_star
    assert expr("a >= b /* note */").comments == ["/* note */"]
    assert expr("a >= b").comments == []
    assert expr("a").type_ is None
    assert tw.parse_one("SELECT 1").tree_depth == 1
    assert expr("NOT NULL").tree_depth == 1
    assert expr("NOT NULL").this.tree_depth == 0


# --------------------------------------------------------------- navigation

def test_children_root_and_find_ancestor():
    select = tw.parse_one("SELECT a + b FROM t")
    children = select.children()
    assert [c.kind for c in children] == ["add", "table"]
    for child in children:
        assert child.parent is select
        assert child.root() is select
        assert child.find_ancestor(tw.Select) is select
        assert child.find_ancestor("SELECT") is select
        assert child.find_ancestor(tw.Column) is None
    assert select.iter_expressions() == children
    grandchild = children[0].children()[1]
    assert grandchild.root() is select and grandchild.depth == 2
    assert select.root() is select and select.find_ancestor(tw.Select) is None
    assert select.find_ancestor() is None


def test_walk_orders():
    select = tw.parse_one("SELECT a + b, c FROM t")
    dfs = [n.kind for n in select.walk()]
    assert dfs == ["select", "add", "column", "column", "column", "table"]
    assert [n.kind for n in select.walk("dfs")] == dfs
    bfs = select.walk(" BFS \n")
    assert [n.kind for n in bfs] == ["select", "add", "column", "table", "column", "column"]
    walked = select.walk()
    assert walked[0] == select and walked[0] is not select
    assert all(n.parent is None for n in walked)
    leaf = expr("NULL")
    assert leaf.walk() == [leaf] and leaf.children() == [] and leaf.is_leaf()


def test_walk_order_errors():
    node = tw.parse_one("SELECT 1")
    with pytest.raises(ValueError, match="^Unsupported walk order: post$"):
        node.walk("post")
    with pytest.raises(TypeError):
        node.walk(None)
    with pytest.raises(TypeError):
        node.walk(order=1)


def test_find_and_find_all_filters():
    select = tw.parse_one("SELECT a FROM (SELECT b FROM t) AS s WHERE c = 1")
    assert select.find("SELECT") == select.find(tw.Select)
    assert select.find(tw.Select).expressions[0].sql() == "b"
    assert len(select.find_all(tw.Select)) == 1
    assert [c.sql() for c in select.find_all(tw.Column)] == ["a", "b", "c"]
    assert [c.sql() for c in select.find_all("column", tw.Literal)] == ["a", "b", "c", "1"]
    assert select.find() is None and select.find_all() == []
    assert select.find(tw.Expression) is None
    assert select.find("Column") is not None and select.find("AlterTable") is None
    # Texts lose their surrounding white space; only A-Z are lowered.
    assert select.find(" Select ") == select.find(tw.Select)
    assert [c.sql() for c in select.find_all("column\n", "\u3000literal\t")] == ["a", "b", "c", "1"]
    assert select.find("al ter_table") is None and select.find("Sélect") is None
    assert tw.parse_one("SELECT 1").find(tw.Select) is None
    found = select.find(tw.Column)
    assert found.parent is None and found.root() is found and found.find_ancestor(tw.Select) is None
    for bad in (1, None, 2.5):
        with pytest.raises(ValueError, match="must be type objects or strings"):
            select.find(bad)
        with pytest.raises(ValueError, match="must be type objects or strings"):
            select.find_ancestor(bad)
    with pytest.raises(TypeError):
        select.find(types=tw.Column)


def test_class_names_are_put_into_snake_case():
    class AlterTable:
        pass

    wrapper = tw.parse_one("SELECT x FROM t")
    assert wrapper.find(AlterTable) is None
    # A callable's __name__ is snake-cased: a function named Column finds columns.
    def Column():  # noqa: N802
        pass
    assert wrapper.find(Column).sql() == "x"


def test_unnest_unalias_flatten():
    paren = expr("(((y)))")
    assert paren.unnest().sql() == "y" and paren.unnest().parent is None
    column = expr("y")
    assert column.unnest() is column and column.unalias() is column
    alias = expr("a AS x")
    assert alias.unalias().sql() == "a"
    assert [n.sql() for n in expr("a AND b AND c").flatten()] == ["a", "b", "c"]
    assert [n.sql() for n in expr("(a OR b) AND c").flatten()] == ["(a OR b)", "c"]
    assert [n.sql() for n in expr("a OR b").flatten()] == ["a", "b"]
    assert expr("a").flatten() == [] and tw.parse_one("SELECT 1").flatten() == []


def test_children_live_after_the_root_is_gone():
    node = tw.parse_one("SELECT a + b FROM t")
    walked = node.walk()
    child = node.this if node.this is not None else node.expressions[0]
    del node
    gc.collect()
    assert child.sql() == "a + b"
    assert [n.kind for n in walked][0] == "select"


# --------------------------------------------------------------- deep trees

def parse_unlimited(sql):
    return tw.parse_one(sql, complexity_guard=UNLIMITED)


def test_walks_over_a_large_tree_share_the_tree():
    root = parse_unlimited("SELECT " + " AND ".join(["a"] * 50000))  # 100,000 nodes
    walked = root.walk()
    assert len(walked) == len(root.walk("bfs")) == 100000
    assert len(root.find_all(tw.Column)) == 50000
    assert len(root.expressions[0].flatten()) == 50000
    # A chain: walking it copies nothing, so the walk stays linear.
    chain = parse_unlimited("SELECT " + "NOT " * 50000 + "x")
    assert chain.tree_depth == 50001
    assert len(chain.walk()) == len(chain.find_all(tw.Not)) + 2 == 50002


def test_deep_trees_compare_and_free_without_crashing():
    a = parse_unlimited("SELECT " + "NOT " * 20000 + "x")
    b = parse_unlimited("SELECT " + "NOT " * 20000 + "x")
    assert a == b
    assert a != parse_unlimited("SELECT " + "NOT " * 20000 + "y")
    assert [n.kind for n in a.expressions[0].flatten()] == ["column"]
    # Nested parentheses unwrap in a loop; deeply nested data types compare.
    parens = parse_unlimited("SELECT " + "(" * 30000 + "x" + ")" * 30000).expressions[0]
    assert parens.unnest().kind == "column" and parens.tree_depth == 30000
    nested = "ARRAY<" * 3000 + "INT" + ">" * 3000
    assert (tw.parse_data_type(nested, complexity_guard=UNLIMITED)
            == tw.parse_data_type(nested, complexity_guard=UNLIMITED))
    assert (tw.parse_data_type(nested, complexity_guard=UNLIMITED)
            != tw.parse_data_type(nested.replace("INT", "TEXT"), complexity_guard=UNLIMITED))
    # A long chain of child objects, each holding its parent, is freed in a loop.
    node = a.expressions[0]
    for _ in range(19000):
        node = node.this
    assert node.depth == 19001
    del a
    del node
    gc.collect()


# -------------------------------------------------------------------- leaks

def rss_kib():
    with open("/proc/self/statm") as statm:
        pages = int(statm.read().split()[1])
    import resource
    return pages * resource.getpagesize() // 1024


CALLS = [
    lambda n: n.kind, lambda n: n.tree_depth, lambda n: n.this, lambda n: n.expression,
    lambda n: n.expressions, lambda n: n.name, lambda n: n.alias, lambda n: n.alias_or_name,
    lambda n: n.output_name, lambda n: n.comments, lambda n: n.type_, lambda n: n.is_int,
    lambda n: n.is_string, lambda n: n.is_number, lambda n: n.is_star, lambda n: n.parent,
    lambda n: n.depth, lambda n: n.parent_select, lambda n: n.sql(), lambda n: str(n),
    lambda n: n.sql("nosuch"), lambda n: n.is_leaf(), lambda n: n.root(),
    lambda n: n.find_ancestor(tw.Select), lambda n: n.children(), lambda n: n.walk(),
    lambda n: n.walk("bfs"), lambda n: n.walk("bad"), lambda n: n.find(tw.Column),
    lambda n: n.find_all(tw.Column, "literal"), lambda n: n.find(1), lambda n: n.unnest(),
    lambda n: n.unalias(), lambda n: n.flatten(), lambda n: n.iter_expressions(),
    lambda n: n == n, lambda n: n != 1,
    lambda n: tw.parse("SELECT a AS x, (b) FROM t WHERE c = 1 AND d > 2"),
    lambda n: tw.parse_one("SELECT 1; SELECT 2"), lambda n: tw.parse_data_type("DECIMAL(10, 2)"),
    lambda n: tw.parse_one("INT", into=tw.DataType), lambda n: tw.parse("SELECT (", "nosuch"),
]


@pytest.mark.skipif(os.environ.get("TW_SANITIZED") == "1",
                    reason="resident size is not a leak measure under the sanitizer")
def test_methods_do_not_leak():
    root = tw.parse_one("SELECT a AS x, (b) + 1 FROM t WHERE c = 1 AND d > 2")
    nodes = [root, root.expressions[0], root.expressions[1].this]

    def run(rounds):
        for _ in range(rounds):
            for node in nodes:
                for call in CALLS:
                    try:
                        call(node)
                    except (ValueError, tw.TarnwickError):
                        pass

    run(300)
    gc.collect()
    before = rss_kib()
    run(3000)
    gc.collect()
    grown = rss_kib() - before
    assert grown < 4096, f"memory grew by {grown} KiB"


@pytest.mark.skipif(os.environ.get("TW_SANITIZED") == "1",
                    reason="resident size is not a leak measure under the sanitizer")
def test_trees_given_up_by_ending_threads_are_freed():
    # A parsed tree dropped by a thread may wait for that thread's next
    # library call; a thread that ends first must still free it.
    sql = "SELECT " + ", ".join(f"c{i} + {i}" for i in range(4000))
    assert len(sql) < 64 * 1024

    def work():
        assert tw.parse_one(sql).kind == "select"

    def run(count):
        for _ in range(count):
            thread = threading.Thread(target=work)
            thread.start()
            thread.join()

    run(10)
    gc.collect()
    before = rss_kib()
    run(150)
    gc.collect()
    grown = rss_kib() - before
    assert grown < 16384, f"memory grew by {grown} KiB"
