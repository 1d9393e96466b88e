"""Kind lines carry tags: the tagged families (`aggregate`, `predicate`, ...),
an infix operator's `precedence(n)` and its `spelling("text")`. The generator
turns them into `is_<family>_kind`, `kind_precedence` and `kind_spelling`
(expressions/kind_traits.h) and refuses tags it cannot place."""

import os
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "library", "expressions"))

import gen_nodes  # noqa: E402

BASE = """
family sum: tagged
family test: tagged
kind 0 Add: Op precedence(4) spelling("+")   # the record follows
    left: Expr required
    right: Expr required
kind 1 Sub: Op precedence(4) spelling("-")
kind 2 Json: Op spelling("#-")                # a '#' inside a text is text
kind 3 Total: Agg sum
    this: Expr required
kind 4 Equal: Op test spelling("=")
kind 5 Plain: Op
kind 6 Flag: unit test
kind 7 Named "NamedRecord" sum test
    this: Expr required
"""


def load(tmp_path, text):
    (tmp_path / "00_shared_records.nodes").write_text("record Identifier\n    name: str required\n")
    (tmp_path / "01_kinds.nodes").write_text(text)
    return gen_nodes.load(str(tmp_path))


def traits(tmp_path, text=BASE):
    return gen_nodes.Emitter(load(tmp_path, text)).emit_kind_traits_h()


def cases_of(header, function):
    """The kinds a generated switch function answers for, with the answer."""
    body = header.split(function, 1)[1].split("\n}\n", 1)[0]
    out, pending = {}, []
    for line in body.splitlines():
        line = line.strip()
        if line.startswith("case Kind::"):
            pending.append(line[len("case Kind::"):-1])
        elif line.startswith("return") and pending:
            for k in pending:
                out[k] = line[len("return "):-1]
            pending = []
    return out


def test_tags_give_the_family_tests_and_the_operator_traits(tmp_path):
    header = traits(tmp_path)
    assert cases_of(header, "is_sum_kind(") == {"Total": "true", "Named": "true"}
    assert cases_of(header, "is_test_kind(") == {"Equal": "true", "Flag": "true", "Named": "true"}
    assert cases_of(header, "kind_precedence(") == {"Add": "4", "Sub": "4"}
    assert cases_of(header, "kind_spelling(") == {"Add": '"+"', "Sub": '"-"', "Json": '"#-"', "Equal": '"="'}


def test_tags_leave_the_kind_and_its_record_as_declared(tmp_path):
    cat = load(tmp_path, BASE)
    by_name = {k.name: k for k in cat.kinds.values()}
    assert by_name["Json"].record == "Op" and by_name["Json"].spelling == "#-"
    assert cat.decls["Named"].message_name == "NamedRecord" and by_name["Named"].tags == ["sum", "test"]
    assert [f.name for f in cat.decls["Op"].fields] == ["left", "right"]
    assert by_name["Flag"].storage == "unit"


@pytest.mark.parametrize(
    "line, message",
    [
        ("kind 8 Odd: unit missing", "'missing' is not a declared family"),
        ("kind 8 Odd: unit query", "'query' is a range of kinds"),
        ("kind 8 Odd: unit sum sum", "'sum' is tagged twice"),
        ("kind 8 Odd: unit precedence(0)", "precedence\\(n\\)"),
        ('kind 8 Odd: unit precedence("x")', "precedence\\(n\\)"),
        ("kind 8 Odd: unit precedence(2) precedence(3)", "precedence is given twice"),
        ('kind 8 Odd: unit spelling("")', "spelling"),
        ("kind 8 Odd: unit spelling(3)", "spelling"),
        ('kind 8 Odd: unit spelling("a") spelling("b")', "spelling is given twice"),
        ("kind 8 Odd: unit sum(1)", "takes no argument"),
        ("kind 8 Odd: unit Sum", "expected 'kind N Name"),
    ],
)
def test_a_tag_that_cannot_be_placed_is_refused(tmp_path, line, message):
    text = BASE + "family query: Add..Sub\n" + line + "\n"
    with pytest.raises(gen_nodes.CatalogueError, match=message):
        load(tmp_path, text)


@pytest.mark.parametrize(
    "text, message",
    [
        (BASE + "family unused: tagged\n", "family unused: no kind is tagged with it"),
        (BASE + "family sum: tagged\n", "family 'sum' is already declared"),
        (BASE + "family precedence: tagged\n", "is a trait of kind lines"),
    ],
)
def test_a_tagged_family_is_declared_once_and_used(tmp_path, text, message):
    with pytest.raises(gen_nodes.CatalogueError, match=message):
        load(tmp_path, text)


CATALOGUE = os.path.join(HERE, "..", "..", "library", "expressions", "catalogue")


def test_the_operators_of_the_catalogue_bind_as_sql_does():
    kinds = {k.name: k for k in gen_nodes.load(CATALOGUE).kinds.values()}
    level = {name: kinds[name].precedence for name in ("Or", "Xor", "And", "Add", "Sub", "Mul", "Div", "Mod")}
    assert level["Or"] < level["Xor"] < level["And"] < level["Add"] == level["Sub"] < level["Mul"]
    assert level["Mul"] == level["Div"] == level["Mod"]
    regroup = {name for name, k in kinds.items() if "associative" in k.tags}
    assert regroup == {"Or", "Xor", "And", "Add", "Mul"}
    # Subtraction, division and modulo keep a right operand of their level
    # in parentheses, so no operator of those levels may regroup.
    assert not {"Sub", "Div", "Mod"} & regroup


def test_a_value_aggregate_is_an_aggregate_over_the_one_value_record():
    # The rewrites read a value aggregate's record as AggFunc (its `this` and
    # `filter`): a kind tagged so with another record would be misread.
    kinds = gen_nodes.load(CATALOGUE).kinds.values()
    value = [k for k in kinds if "value_aggregate" in k.tags]
    assert len(value) >= 19
    assert [k.name for k in value if k.record != "AggFunc" or "aggregate" not in k.tags] == []


def test_every_spelled_or_ranked_operator_is_a_binary_operator():
    kinds = gen_nodes.load(CATALOGUE).kinds.values()
    odd = [k.name for k in kinds if (k.spelling or k.precedence) and k.record not in ("BinaryOp", "Xor")]
    assert odd == []
