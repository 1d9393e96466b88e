"""The catalogue generator's plain-data declarations: write rules, their
checks, attribute rules and their replacement, enum spellings and tags."""

import os
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "library", "expressions"))

import gen_nodes  # noqa: E402


def load(tmp_path, text):
    (tmp_path / "a.nodes").write_text(text)
    return gen_nodes.load(str(tmp_path))


BASE = """
attribute comments: [str] omit_empty
kind 0 Lit
    value: str
"""


def rules_header(tmp_path, text):
    return gen_nodes.Emitter(load(tmp_path, BASE + text)).emit_write_rules_h()


def test_rules_attribute_rule_and_its_replacement(tmp_path):
    header = rules_header(tmp_path, """
kind 1 Rec
    this: Expr
    flag: bool omit_false
    comments
kind 2 Other
    comments always
""")
    assert ("template <> struct PlainForm<ast::Rec> : PlainDefaults {\n"
            "  static constexpr WriteRule kRules[] = {WriteRule::Always, WriteRule::OmitFalse, WriteRule::OmitEmpty};") in header
    # A record whose fields are all always written lists no rules.
    assert "PlainForm<ast::Other>" not in header
    assert "PlainForm<ast::Lit>" not in header


@pytest.mark.parametrize("field", [
    "x: str omit_absent",
    "x: str? omit_empty",
    "x: [str] omit_false",
    "x: u32 omit_true",
])
def test_rule_must_fit_the_field_type(tmp_path, field):
    with pytest.raises(gen_nodes.CatalogueError, match="does not fit field Rec.x"):
        load(tmp_path, BASE + f"kind 1 Rec\n    {field}\n")


def test_one_rule_per_field(tmp_path):
    with pytest.raises(gen_nodes.CatalogueError, match="one write rule"):
        load(tmp_path, BASE + "kind 1 Rec\n    x: bool? omit_absent omit_false\n")


def test_tags_positional_alternatives_and_snake_case_enums(tmp_path):
    header = rules_header(tmp_path, """
kind 1 Rec
    t: T
    e: E
variant T internal("type")
    UInt8 "uint8"
    PartitionBest
    Node(Expr)
enum E snake_case: VarChar NChar
""")
    assert 'static constexpr std::string_view kTagKey = "type";' in header
    assert 'static constexpr std::string_view kTag = "uint8";' in header
    assert 'static constexpr std::string_view kTag = "partition_best";' in header
    assert ("template <> struct PlainForm<ast::T_Node> : PlainDefaults {\n"
            "  static constexpr bool kPositional = true;") in header
    assert 'kNames[] = {"var_char", "n_char"};' in header
