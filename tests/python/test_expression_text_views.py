"""repr, args, arg, text and to_dict of Expression objects."""

import gc

import os

import pytest

import _tarnwick_sql as tw

# Memory measured by the resident size means nothing under the address
# sanitizer, whose quarantine keeps freed memory; the release run measures it.
leak_check = pytest.mark.skipif(os.environ.get("TW_SANITIZED") == "1",
                                reason="resident size is not a leak measure under the sanitizer")


def rss_kib():
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError("no VmRSS")


def column(sql="a"):
    return tw.parse_one(f"SELECT {sql}").expressions[0]


# --------------------------------------------------------------------- repr

def test_repr_one_line_and_spread_forms():
    assert repr(column("1 + 2")) == ("Add(left=Literal(literal_type=number, value=1), "
                                     "right=Literal(literal_type=number, value=2))")
    # A non-empty list spreads its node over lines, indented two spaces a level.
    assert repr(column("f(1, 2)")) == ("Function(\n"
                                       "  args=[\n"
                                       "    Literal(literal_type=number, value=1),\n"
                                       "    Literal(literal_type=number, value=2)],\n"
                                       "  name=f)")
    # Records that are not nodes have no name.
    assert repr(column("CAST(1 AS INT)")) == ("Cast(this=Literal(literal_type=number, value=1), "
                                              "to=(data_type=int))")


def test_repr_leaves_out_empty_and_false_fields_and_names_unit_kinds():
    assert repr(column("NULL")) == "Null"
    assert repr(column("TRUE")) == "Boolean(value=True)"
    assert repr(column("FALSE")) == "Boolean"
    # An empty list, and false flags, are left out; a true flag is written.
    assert repr(column("1").isin()) == "In(this=Literal(literal_type=number, value=1))"
    assert repr(column("1").not_in()) == "In(not=True, this=Literal(literal_type=number, value=1))"
    # Keys in byte order: `alias` before `this`; a quoted name says so.
    assert repr(column("1").as_("b c")) == ("Alias(alias=(name=b c, quoted=True), "
                                            "this=Literal(literal_type=number, value=1))")


def test_repr_writes_texts_raw_and_line_breaks_spread_enclosing_nodes():
    assert repr(column("'x\ny'")) == "Literal(\n  literal_type=string,\n  value=x\ny)"
    assert repr(column("(1)")) == "Paren(this=Literal(literal_type=number, value=1))"
    assert repr(column("('x\ny')")) == ("Paren(\n  this=Literal(\n    literal_type=string,\n"
                                         "    value=x\ny))")


def test_repr_of_deep_trees_does_not_crash():
    deep = tw.parse_one("SELECT " + "(" * 400 + "1" + ")" * 400,
                        complexity_guard={key: None for key in [
                            "maxParserDepth", "maxInputBytes", "maxTokens", "maxAstNodes",
                            "maxAstDepth", "maxParenthesisDepth", "maxFunctionCallDepth"]})
    assert repr(deep).count("Paren") == 400


def test_repr_indentation_stops_growing_at_a_fixed_depth():
    unlimited = {key: None for key in [
        "maxParserDepth", "maxInputBytes", "maxTokens", "maxAstNodes", "maxAstDepth",
        "maxParenthesisDepth", "maxFunctionCallDepth"]}

    def nested_calls(depth):
        return tw.parse_one("SELECT " + "f(1, " * depth + "1" + ")" * depth,
                            complexity_guard=unlimited).expressions[0]

    def deepest_indent(text):
        return max(len(line) - len(line.lstrip(" ")) for line in text.split("\n"))

    # Two spaces a level (a call and its argument list take two), up to 32
    # levels, and no further.
    shallow = repr(nested_calls(3))
    assert shallow.split("\n")[:4] == ["Function(", "  args=[", "    Literal(literal_type=number, value=1),",
                                        "    Function("]
    indents = [deepest_indent(repr(nested_calls(depth))) for depth in range(1, 40)]
    assert indents[:16] == [4 * depth for depth in range(1, 17)]
    assert max(indents) == 2 * (32 + 1)
    # So the text grows with the depth, not with its square.
    assert len(repr(nested_calls(4000))) < 2.1 * len(repr(nested_calls(2000)))


# ---------------------------------------------------------------- field views

def test_args_in_key_order_with_nodes_as_objects():
    select = tw.parse_one("SELECT a, b FROM t WHERE c = 1")
    args = select.args
    assert list(args) == sorted(args)
    assert [e.sql() for e in args["expressions"]] == ["a", "b"]
    assert all(e.parent is None for e in args["expressions"])
    # A nested record that is not a node comes back as plain data.
    assert isinstance(args["where_clause"], dict)
    assert args["where_clause"]["this"] == {"eq": args["where_clause"]["this"]["eq"]}
    assert args["distinct"] is False


def test_arg_reads_one_field():
    eq = column("a = 1")
    left = eq.arg("left")
    assert isinstance(left, tw.Column) and left.parent is None
    assert left == eq.this
    assert eq.arg("nosuch") is None
    assert eq.arg("LEFT") is None
    assert column("NULL").arg("this") is None
    assert tw.parse_one("SELECT 1").arg("joins") == []
    assert tw.parse_one("SELECT DISTINCT 1").arg("distinct") is True
    name = column("a").arg("name")
    assert type(name) is dict and (name["name"], name["quoted"]) == ("a", False)
    assert column("1").arg("value") == "1"
    with pytest.raises(TypeError):
        eq.arg(1)
    with pytest.raises(TypeError):
        eq.arg()


@pytest.mark.parametrize("sql, key, text", [
    ("a", "name", "a"),               # a record with a name
    ("t.a", "table", "t"),
    ("a = 1", "left", "a"),           # a node field: its name
    ("a = 1", "right", "1"),
    ("NULL", "this", ""),             # unit kind: no fields
    ("a = 1", "nosuch", ""),
    ("a = 1", "left_comments", ""),   # a list
    ("a", "join_mark", "false"),
    ("(SELECT 1)", "this", ""),       # a node without a name
])
def test_text_of_a_field(sql, key, text):
    assert column(sql).text(key) == text


def test_to_dict_keeps_declaration_order():
    data = column("a = 1").to_dict()
    assert list(data) == ["eq"]
    assert list(data["eq"])[:2] == ["left", "right"]
    assert data["eq"]["left"] == {"column": data["eq"]["left"]["column"]}
    assert column("NULL").to_dict() == {"null": None}
    assert isinstance(tw.parse_one("SELECT 1").to_dict()["select"], dict)


@leak_check
def test_views_do_not_leak():
    select = tw.parse_one("SELECT a AS x, (b) + 1 FROM t WHERE c = 1 AND d > 2")
    calls = [repr, lambda n: n.args, lambda n: n.arg("expressions"), lambda n: n.arg("from"),
             lambda n: n.text("distinct"), lambda n: n.to_dict(), lambda n: n.arg(3)]

    def run(rounds):
        for _ in range(rounds):
            for call in calls:
                try:
                    call(select)
                except TypeError:
                    pass

    run(200)
    gc.collect()
    before = rss_kib()
    run(2000)
    gc.collect()
    grown = rss_kib() - before
    assert grown < 4096, f"memory grew by {grown} KiB"
