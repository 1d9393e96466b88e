"""The statement-end invariant of the engine harness (tests/engines/
statement_ends.py): what it counts as a difference, and that its texts are
the same every run and hold every form it is meant to."""

import importlib.util
import os
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
ENGINES = os.path.join(HERE, "..", "engines")


@pytest.fixture(scope="module")
def ends():
    sys.path.insert(0, ENGINES)
    try:
        spec = importlib.util.spec_from_file_location("statement_ends", os.path.join(ENGINES, "statement_ends.py"))
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        return module
    finally:
        sys.path.remove(ENGINES)


@pytest.mark.parametrize("library, ran, refused, verdict", [
    (2, 2, False, None),
    ("refused", 0, True, None),
    # A reader that refuses a text the engine runs, or sees more statements
    # than run, is a recorded difference.
    ("refused", 1, False, "differs"),
    (2, 1, False, "differs"),
    (1, 0, True, "differs"),
    # The engine ran more statements than the reader sees: a hidden one,
    # whether or not the engine stopped at an error later.
    (1, 2, False, "undercount"),
    (1, 2, True, "undercount"),
    (0, 1, False, "undercount"),
])
def test_verdicts(ends, library, ran, refused, verdict):
    assert ends.judge(library, ran, refused) == verdict


def test_texts_are_the_same_every_run_and_hold_every_form(ends):
    texts = ends.generate(ends.TEXTS)
    assert texts == ends.generate(ends.TEXTS)
    assert len(set(texts)) == len(texts) == ends.TEXTS
    joined = "".join(texts)
    for form in ends.LINE_ENDS + ["E'", "N'", "X'", "B'", "$$", "$t$", "\\", "/*!", "/*M!", "/* /*", "--", "#",
                                  "//", "\u201c", "\u2018"]:
        assert form in joined, repr(form)
    assert "SELECT 1 AS a -- x\r; SELECT 2" in texts


def test_the_record_round_trips(ends, tmp_path):
    path = str(tmp_path / "record.txt")
    differences = {("mysql", "SELECT 1 /*!99999 ; SELECT 2 */\r\n"): "library 2, engine 1"}
    ends.write_record(differences, path)
    assert ends.read_record(path) == differences
