"""The engine harness's silent records (tests/engines/run.py): a cell given
SQL with no note that the engine refuses or reads otherwise is recorded, the
record only shrinks, and the "no warning => runs" count is of the refused
ones."""

import importlib.util
import os
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
ENGINES = os.path.join(HERE, "..", "engines")


@pytest.fixture(scope="module")
def run():
    sys.path.insert(0, ENGINES)
    try:
        spec = importlib.util.spec_from_file_location("engine_harness_run", os.path.join(ENGINES, "run.py"))
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        return module
    finally:
        sys.path.remove(ENGINES)


def cell(name, target, holds, detail="", sql="SELECT 1"):
    return {"case": {"name": name}, "target": target, "holds": holds, "detail": detail, "sql": sql}


HOLDS = cell("a", "mysql", True)
REPORTED = cell("b", "sqlite", False, "transpile: TranspileError: Unsupported: the function X", None)
REFUSED = cell("c", "postgresql", False, "engine: syntax error")
OTHER_ROWS = cell("d", "duckdb", False, "rows: expected [(1,)], got [(2,)]")


@pytest.mark.parametrize("given, kind", [
    (HOLDS, None),
    (REPORTED, None),
    (REFUSED, "engine"),
    (OTHER_ROWS, "rows"),
])
def test_kind_of_a_cell(run, given, kind):
    assert run.silent_kind(given) == kind


def test_counts_of_cells_given_sql_with_no_note(run):
    counts = run.no_note_counts([HOLDS, REPORTED, REFUSED, OTHER_ROWS, cell("e", "mysql", False, "engine: x")])
    assert counts == {"hold": 1, "engine": 2, "rows": 1}


@pytest.mark.parametrize("recorded, cells, problem", [
    # Recorded as it fails: no problem.
    ({("c", "postgresql"): "engine"}, [REFUSED], None),
    # A new silent cell fails the run even though its failure may be recorded.
    ({}, [REFUSED], "fails with no note"),
    # The same cell failing the other way is a new silent failure.
    ({("d", "duckdb"): "engine"}, [OTHER_ROWS], "fails with no note"),
    # One that holds or is reported now asks for the record to be rewritten.
    ({("a", "mysql"): "rows"}, [HOLDS], "no longer fails silently"),
    ({("b", "sqlite"): "engine"}, [REPORTED], "no longer fails silently"),
])
def test_the_record_is_kept_as_it_is(run, recorded, cells, problem):
    problems = run.silent_problems(cells, recorded)
    if problem is None:
        assert problems == []
    else:
        assert len(problems) == 1 and problem in problems[0]


def test_regenerating_drops_mended_cells_and_refuses_new_ones(run, tmp_path):
    before = {("c", "postgresql"): "engine", ("a", "mysql"): "rows", ("d", "duckdb"): "engine"}
    cells = [HOLDS, REPORTED, REFUSED, OTHER_ROWS]
    added = run.silent_cells_added(cells, before)
    # d now returns other rows where it was refused: that is not a shrink.
    assert len(added) == 1 and added[0].startswith("d -> duckdb") and "only shrinks" in added[0]
    path = tmp_path / "silent_cells.txt"
    run.write_silent(cells, str(path))
    assert run.read_silent(str(path)) == {("c", "postgresql"): "engine", ("d", "duckdb"): "rows"}
    # Once written, the same run finds nothing added.
    assert run.silent_cells_added(cells, run.read_silent(str(path))) == []


def test_a_record_line_of_another_kind_is_refused(run, tmp_path):
    path = tmp_path / "silent_cells.txt"
    path.write_text("c postgresql slow\n")
    with pytest.raises(run.CaseError):
        run.read_silent(str(path))
