"""The catalogue generator's plain-data declarations: write rules and
absence rules, their checks, attribute rules and their replacement, message
names, enum spellings and tags."""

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
            '  static constexpr std::string_view kMessageName = "Rec";\n'
            "  static constexpr FieldFacts kFields[] = {\n"
            '      {"this"},\n'
            '      {"flag", WriteRule::OmitFalse, Absence::Default},\n'
            '      {"comments", WriteRule::OmitEmpty, Absence::Default},\n'
            "  };\n"
            "  static constexpr std::uint8_t kKeyOrder[] = {2, 1, 0};") in header
    # An always-written list is required once the attribute's rule is replaced.
    assert ('struct PlainForm<ast::Other> : PlainDefaults {\n'
            '  static constexpr std::string_view kMessageName = "Other";\n'
            "  static constexpr FieldFacts kFields[] = {\n"
            '      {"comments"},') in header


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


def facts(tmp_path, text):
    """The fields of each record as (key, absence, default) triples."""
    cat = load(tmp_path, BASE + text)
    return {d.name: [(f.name, f.absence, f.default) for f in d.fields]
            for d in cat.decls.values() if d.kind == "record"}


def test_absence_rules_declared_and_inferred_from_write_rules(tmp_path):
    got = facts(tmp_path, """
enum Target: Table View
kind 1 Rec
    this: Expr
    maybe: Expr?
    gone: Expr? omit_absent
    list: [Expr] omit_empty
    flag: bool omit_false
    on: bool omit_true
    target: Target default(View)
    size: usize default(0)
    name: str default("")
    kept: [Expr] default([])
    text: str? optional
    comments default([])
""")
    assert got["Rec"] == [
        ("this", "required", None), ("maybe", "optional", None), ("gone", "default", "none"),
        ("list", "default", "[]"), ("flag", "default", "false"), ("on", "default", "true"),
        ("target", "default", "View"), ("size", "default", "0"), ("name", "default", '""'),
        ("kept", "default", "[]"), ("text", "optional", None), ("comments", "default", "[]"),
    ]


def test_facts_of_defaults_widths_and_copied_kinds_in_the_header(tmp_path):
    header = rules_header(tmp_path, """
enum Target: Table View
variant Unit
    Plain
    Other(Expr)
kind 1 Rec
    target: Target default(View)
    unit: Unit default(Plain)
    on: bool omit_true
    maybe: bool? omit_false
    size: usize
    quote: char
    from: Copy?
kind 2 Copy = Lit
kind 3 Shared: Rec
kind 4 Named "NamedRecord"
    x: Expr
""")
    assert '{"target", WriteRule::Always, Absence::Default, Fill::Named, 1},' in header
    assert '{"unit", WriteRule::Always, Absence::Default, Fill::Named},' in header
    assert '{"on", WriteRule::OmitTrue, Absence::Default, Fill::True},' in header
    assert '{"maybe", WriteRule::OmitFalse, Absence::Default, Fill::False},' in header
    assert '{"size", WriteRule::Always, Absence::Required, Fill::Initial, 0, Scalar::Usize},' in header
    assert '{"quote", WriteRule::Always, Absence::Required, Fill::Initial, 0, Scalar::Char},' in header
    assert '{"from", WriteRule::Always, Absence::Optional, Fill::Initial, 0, Scalar::None, "Copy"},' in header
    assert 'static constexpr std::string_view kMessageName = "NamedRecord";' in header
    # Payload names: a copy by its kind, a shared record by the record.
    names = header[header.index("kPayloadNames[] = {"):]
    assert names.split("\n")[1:6] == ['    "Lit",', '    "Rec",', '    "Copy",', '    "Rec",', '    "NamedRecord",']


@pytest.mark.parametrize("field, complaint", [
    ("x: bool omit_false default(true)", "write rule omit_false of field Rec.x does not fit its absence rule default(true)"),
    ("x: [Expr] omit_empty required", "write rule omit_empty of field Rec.x does not fit its absence rule required"),
    ("x: Expr? omit_absent required", "write rule omit_absent of field Rec.x does not fit its absence rule required"),
    ("x: Expr?? omit_absent optional", "write rule omit_absent of field Rec.x does not fit its absence rule optional"),
    ("x: u32 optional", "absence rule optional does not fit field Rec.x of type u32"),
    ("x: u32 default(none)", "absence rule default(none) does not fit field Rec.x of type u32"),
    ("x: str default(0)", "absence rule default(0) does not fit field Rec.x of type str"),
    ("x: Expr default([])", "absence rule default([]) does not fit field Rec.x of type Expr"),
    ("x: u32 default(true)", "absence rule default(true) does not fit field Rec.x of type u32"),
    ("x: Target default(Index)", "'Index' is not a value of it"),
    ("x: U default(Other)", "'Other' is not a value of it without fields"),
    ("x: [(usize, str)]", "usize and char are checked only outside pairs and triples"),
])
def test_absence_rule_must_fit_type_and_write_rule(tmp_path, field, complaint):
    text = "enum Target: Table View\nvariant U\n    Plain\n    Other(Expr)\nkind 1 Rec\n    " + field + "\n"
    with pytest.raises(gen_nodes.CatalogueError) as raised:
        load(tmp_path, BASE + text)
    assert "a.nodes:10: " in str(raised.value) and complaint in str(raised.value)


def test_one_absence_rule_per_field(tmp_path):
    with pytest.raises(gen_nodes.CatalogueError, match="one absence rule"):
        load(tmp_path, BASE + "kind 1 Rec\n    x: bool required default(false)\n")


def test_message_name_of_a_shared_record_stands_with_the_record(tmp_path):
    with pytest.raises(gen_nodes.CatalogueError, match="shared record"):
        load(tmp_path, BASE + "kind 1 Rec: Lit \"Other\"\n")
