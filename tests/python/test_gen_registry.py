"""library/passes/gen_registry.py: the rows of each stage in the order their
`after` and `before` give, and a build failure on a name no row of the
stage has or on a cycle."""

import os
import re
import subprocess
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "library", "passes", "gen_registry.py")

STAGES = "enum class Stage : std::uint8_t {\n  First,   // one\n  Second,  // two\n};\n"


def row(row_id, stage, *orders, name=None):
    lines = [f"TW_PASS_ROW({row_id}){{", f'    .name = "{name or row_id}",', f"    .stage = Stage::{stage},"]
    for relation, other in orders:
        lines.append(f'    .{relation} = {{"{other}",\n              "why"}},')
    return "\n".join(lines + ["    .action = Action::Check,", "};", ""])


def generate(tmp_path, files):
    lib = tmp_path / "library"
    (lib / "transforms").mkdir(parents=True)
    (lib / "transforms" / "pass_row.h").write_text(STAGES)
    for path, text in files.items():
        (lib / path).parent.mkdir(parents=True, exist_ok=True)
        (lib / path).write_text(text)
    out = tmp_path / "out" / "pass_rows.inc"
    r = subprocess.run([sys.executable, SCRIPT, str(out), str(lib)], capture_output=True, text=True)
    if r.returncode:
        return None, r.stderr + r.stdout
    return re.findall(r"^    &kPassRow_(\w+),$", out.read_text(), re.MULTILINE), ""


def test_rows_follow_their_stage_and_constraints(tmp_path):
    files = {
        "a.cpp": row("z_last", "First", ("after", "m_middle")) + row("late", "Second"),
        "b.cpp": row("m_middle", "First", ("after", "x_first")),
        # before: placed ahead of a row whose name sorts first
        "c/d.cpp": row("x_first", "First", ("before", "b_free")) + row("b_free", "First"),
    }
    order, err = generate(tmp_path, files)
    assert err == ""
    assert order == ["x_first", "b_free", "m_middle", "z_last", "late"]


def test_one_name_in_two_stages_is_found_in_its_own(tmp_path):
    files = {
        "a.cpp": row("same", "First") + row("same_late", "Second", name="same"),
        "b.cpp": row("after_same", "Second", ("after", "same")),
    }
    order, err = generate(tmp_path, files)
    assert err == "" and order == ["same", "same_late", "after_same"]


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
    order, err = generate(tmp_path, files)
    assert order is None
    assert message in err
