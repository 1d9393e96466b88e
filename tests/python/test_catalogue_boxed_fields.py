"""The catalogue's `boxed` field mark: an optional value kept out of line.

The records' member types come from the generator; the C++ side
(`OptionalBox`) is exercised by the expression tests."""

import os
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "library", "expressions"))

import gen_nodes  # noqa: E402


def nodes_header(tmp_path, text):
    (tmp_path / "a.nodes").write_text(text)
    em = gen_nodes.Emitter(gen_nodes.load(str(tmp_path)))
    return "\n".join(em.emit_family_h(f) for f in em.families)


BASE = """
attribute inferred_type: DataType? nowalk boxed omit_absent
record DataType
    name: str
record Clause
    this: Expr
kind 0 Lit
    value: str
"""


def test_boxed_fields_and_the_rest(tmp_path):
    header = nodes_header(tmp_path, BASE + """
kind 1 Query
    clause: Clause? boxed omit_absent
    rare_list: [Expr]? boxed
    note: str? boxed
    child: Expr? boxed
    common: Clause?
    inferred_type
""")
    assert "::tarnwick::OptionalBox<::tarnwick::ast::Clause> clause;" in header
    assert "::tarnwick::OptionalBox<std::vector<::tarnwick::Expression>> rare_list;" in header
    assert "::tarnwick::OptionalBox<std::string> note;" in header
    assert "::tarnwick::OptionalBox<::tarnwick::Expression> child;" in header
    # Unmarked optionals stay inline; an attribute's mark reaches its users.
    assert "std::optional<::tarnwick::ast::Clause> common;" in header
    assert "::tarnwick::OptionalBox<::tarnwick::ast::DataType> inferred_type;" in header
    # The field list, keys and walk marks do not change.
    assert '::tarnwick::FieldInfo::named("clause", true), ' in header
    assert '::tarnwick::FieldInfo::named("inferred_type", false)}};' in header
    assert "Members<&Query::clause, " in header and "&Query::inferred_type>;" in header


@pytest.mark.parametrize("field", ["x: Clause boxed", "x: [Expr] boxed", "x: bool boxed"])
def test_boxed_needs_an_optional(tmp_path, field):
    with pytest.raises(gen_nodes.CatalogueError, match="not optional"):
        nodes_header(tmp_path, BASE + f"kind 1 Rec\n    {field}\n")


def test_boxed_on_a_record_that_contains_itself(tmp_path):
    # Such a field is already stored out of line by the recursion boxing.
    with pytest.raises(gen_nodes.CatalogueError, match="already kept out of line"):
        nodes_header(tmp_path, BASE + "kind 1 Rec\n    inner: Rec? boxed\n")
