"""library/passes/gen_registry.py: the rows of each stage in the order their
`after` and `before` give, ties taken by name (or by name backwards for
the test build), and a build failure on a name no row of the stage has, on
a cycle, or on two rows that can both run left unordered."""

import os
import re
import subprocess
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "library", "passes", "gen_registry.py")

STAGES = "enum class Stage : std::uint8_t {\n  First,   // one\n  Second,  // two\n};\n"
DIALECTS = '#define TW_DIALECTS(X) \\\n  X(Generic, "generic") \\\n  X(Alpha, "alpha") \\\n  X(Beta, "beta")\n\nenum\n'


def row(row_id, stage, *orders, name=None, fields=()):
    """A row; each of its own write dialect unless `fields` say otherwise,
    so that rows meet only where a test makes them."""
    lines = [f"TW_PASS_ROW({row_id}){{", f'    .name = "{name or row_id}",', f"    .stage = Stage::{stage},"]
    for relation, other in orders:
        lines.append(f'    .{relation} = {{"{other}",\n              "why"}},')
    lines += [f"    {field}," for field in fields or ("// of every pair",)]
    return "\n".join(lines + ["    .action = Action::Check,", "};", ""])


def generate(tmp_path, files):
    lib = tmp_path / "library"
    (lib / "transforms").mkdir(parents=True)
    (lib / "transforms" / "pass_row.h").write_text(STAGES)
    (lib / "dialect_type.h").write_text(DIALECTS)
    for path, text in files.items():
        (lib / path).parent.mkdir(parents=True, exist_ok=True)
        (lib / path).write_text(text)
    out = tmp_path / "out" / "pass_rows.inc"
    backwards = tmp_path / "out" / "pass_rows_ties_reversed.inc"
    r = subprocess.run(
        [sys.executable, SCRIPT, str(out), str(lib), "--ties-reversed", str(backwards)], capture_output=True, text=True
    )
    if r.returncode:
        return None, r.stderr + r.stdout
    listed = [re.findall(r"^    &kPassRow_(\w+),$", f.read_text(), re.MULTILINE) for f in (out, backwards)]
    return listed, ""


ALPHA = (".write = DialectSet{D::Alpha}",)
BETA = (".write = DialectSet{DialectType::Beta}",)


def test_rows_follow_their_stage_and_constraints(tmp_path):
    files = {
        "a.cpp": row("z_last", "First", ("after", "m_middle"), fields=ALPHA) + row("late", "Second"),
        "b.cpp": row("m_middle", "First", ("after", "x_first"), fields=ALPHA),
        # before: placed ahead of a row whose name sorts first; b_free meets
        # x_first alone (both write Beta)
        "c/d.cpp": row("x_first", "First", ("before", "b_free")) + row("b_free", "First", fields=BETA),
    }
    (order, backwards), err = generate(tmp_path, files)
    assert err == ""
    assert order == ["x_first", "b_free", "m_middle", "z_last", "late"]
    # The rows no constraint orders, by name backwards: m_middle before b_free.
    assert backwards == ["x_first", "m_middle", "z_last", "b_free", "late"]


def test_a_row_names_a_few_rows_on_one_side(tmp_path):
    files = {
        "a.cpp": row("a", "First", fields=ALPHA)
        + row("b", "First", fields=BETA)
        + row("c", "First", fields=(".read = DialectSet::all().without(DialectSet{D::Generic})",))
        .replace('    .stage = Stage::First,', '    .stage = Stage::First,\n    .after = {{"b", "why"},\n              {"a", "why"}},'),
    }
    (order, backwards), err = generate(tmp_path, files)
    assert err == "" and order == ["a", "b", "c"] and backwards == ["b", "a", "c"]


def test_rows_share_a_named_list_of_constraints(tmp_path):
    # Rows that stand in one place name the list their file declares; a
    # comment holding a list of the same name is no declaration.
    shared = 'constexpr RowOrders kPlace = {{"a", "why"}, {"b", "why"}};\n// constexpr RowOrders kPlace = {};\n'
    named = '    .stage = Stage::First,\n    .after = kPlace,'
    files = {
        "a.cpp": row("a", "First", fields=ALPHA) + row("b", "First", fields=BETA),
        "c.cpp": shared
        + row("z_one", "First").replace("    .stage = Stage::First,", named)
        + row("c_two", "First", ("before", "z_one")).replace("    .stage = Stage::First,", named, 1),
    }
    (order, backwards), err = generate(tmp_path, files)
    assert err == "" and order == ["a", "b", "c_two", "z_one"] and backwards == ["b", "a", "c_two", "z_one"]
    # A name its own file does not declare fails, though another file does.
    files["d.cpp"] = row("d", "First").replace("    .stage = Stage::First,", named)
    listed, err = generate(tmp_path / "again", files)
    assert listed is None and "row d runs after the rows of kPlace, which its file does not declare" in err


def test_one_name_in_two_stages_is_found_in_its_own(tmp_path):
    files = {
        "a.cpp": row("same", "First") + row("same_late", "Second", name="same"),
        "b.cpp": row("after_same", "Second", ("after", "same")),
    }
    (order, _), err = generate(tmp_path, files)
    assert err == "" and order == ["same", "same_late", "after_same"]


@pytest.mark.parametrize(
    "fields_a,fields_b,meet",
    [
        ((), (), True),
        (ALPHA, BETA, False),
        (ALPHA, (".write = DialectSet{D::Alpha, D::Beta}",), True),
        # of one write dialect, one for the same dialect on both sides, the
        # other where the two differ (a set named in the row's file)
        ((".write = kOwnAlpha", ".relation = Relation::Same"), (".relation = Relation::Different",) + ALPHA, False),
        ((".write = kOwnAlpha", ".relation = Relation::Same"), (".read = kOwnAlpha",) + ALPHA, True),
        ((".kinds = {Kind::Select}",), (".kinds = KindSet{Kind::Cast, Kind::Select}",), True),
        ((".kinds = {Kind::Select}",), (".kinds = {Kind::Cast}",), False),
        # what the collector cannot evaluate counts as every dialect or kind
        ((".kinds = kinds_of_record(\"BinaryOp\")",), (".kinds = {Kind::Cast}",), True),
        ((".write = DialectSet::all().without(DialectSet{D::Alpha})",), ALPHA, False),
    ],
)
def test_rows_that_can_both_run_need_an_order(tmp_path, fields_a, fields_b, meet):
    own = "constexpr DialectSet kOwnAlpha{D::Alpha};\n"
    files = {"a.cpp": own + row("a", "First", fields=fields_a) + row("b", "First", fields=fields_b)}
    listed, err = generate(tmp_path, files)
    if meet:
        assert listed is None and "First: a and b" in err and "have no order" in err
    else:
        assert err == ""


@pytest.mark.parametrize(
    "files,message",
    [
        ({"a.cpp": row("a", "First", ("after", "nobody"))}, "runs after nobody, which no row is"),
        ({"a.cpp": row("a", "First", ("after", "b")) + row("b", "Second")}, "runs after b, a row of another stage"),
        (
            {"a.cpp": row("a", "First", ("after", "c")) + row("b", "First", ("after", "a"))
             + row("c", "First", ("before", "a"), ("after", "b"))},
            "the order of stage First has a cycle among a, b, c",
        ),
        ({"a.cpp": row("a", "First") + row("b", "First", name="a")}, "two rows of stage First are named a"),
        ({"a.cpp": row("a", "Third")}, "unknown stage Third"),
    ],
)
def test_a_bad_order_fails_the_build(tmp_path, files, message):
    listed, err = generate(tmp_path, files)
    assert listed is None
    assert message in err
