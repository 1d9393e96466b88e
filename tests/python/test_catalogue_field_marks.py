"""The catalogue's field marks (`position`, `alias_spelling`, `spelling`):
the fields that the comparison ignoring such details leaves aside.

The comparison itself is exercised by the expression tests."""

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
attribute span: Span? omit_absent position
kind 0 Lit
    value: str
"""


def test_marks_reach_the_field_lists(tmp_path):
    header = nodes_header(tmp_path, BASE + """
kind 1 Alias
    this: Expr
    alias_explicit_as: bool alias_spelling default(false)
    cast_form: bool spelling omit_false default(false)
    hidden: Expr? nowalk position
    span
""")
    info = "::tarnwick::FieldInfo::named"
    # One list per record: the descriptions in field order, the members in the same order.
    assert (f'kFieldInfo{{{{{info}("this", true), '
            f'{info}("alias_explicit_as", true, ::tarnwick::Ignore::alias_spellings), '
            f'{info}("cast_form", true, ::tarnwick::Ignore::spellings), '
            f'{info}("hidden", false, ::tarnwick::Ignore::positions), '
            # The attribute's mark reaches its users.
            f'{info}("span", true, ::tarnwick::Ignore::positions)}}}};') in header
    assert ("using FieldMembers = ::tarnwick::detail::Members<&Alias::this_, &Alias::alias_explicit_as, "
            "&Alias::cast_form, &Alias::hidden, &Alias::span>;") in header


@pytest.mark.parametrize("field, message", [
    ("at: Span", "mark it 'position'"),
    ("at: Span? omit_absent", "mark it 'position'"),
    ("x: bool position spelling", "one mark"),
])
def test_refused_marks(tmp_path, field, message):
    with pytest.raises(gen_nodes.CatalogueError, match=message):
        nodes_header(tmp_path, BASE + f"kind 1 Rec\n    {field}\n")
