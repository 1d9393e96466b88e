"""ClickHouse has no transaction to roll back: the harness puts a table a
data change wrote to back from its copy of the fixture. Loading the fixture
keeps that copy, and a table that cannot be put back whole stops the run
(every later statement would read other tables, and fail as if the SQL
written for it were wrong)."""

import importlib.util
import os
import re
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
ENGINES = os.path.join(HERE, "..", "engines")


@pytest.fixture(scope="module")
def harness():
    sys.path.insert(0, ENGINES)
    try:
        spec = importlib.util.spec_from_file_location("engine_harness_run_restore", os.path.join(ENGINES, "run.py"))
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        return module
    finally:
        sys.path.remove(ENGINES)


class FakeClickHouse:
    """Tables as lists of rows, read through the few statements the copy
    and the restore use; `lose_rows` makes the restore's copy come back short."""

    def __init__(self, engines, lose_rows=False):
        self.engines = engines
        self.data = {}
        self.lose_rows = lose_rows
        self.statements = []

    def __call__(self, sql):
        self.statements.append(sql)
        words = sql.split()
        if sql.startswith("SELECT name FROM system.tables"):
            return [(t,) for t in sorted(t for t in self.data if "." not in t)]
        if sql.startswith("SELECT count() FROM "):
            return [(len(self.data[words[-1]]),)]
        if sql.startswith("SELECT * FROM "):
            return list(self.data[words[-1]])
        if sql.startswith(("CREATE DATABASE", "SET ")):
            return []
        if sql.startswith("DROP TABLE IF EXISTS "):
            self.data.pop(words[-1], None)
            return []
        m = re.match(r"CREATE TABLE (\S+) AS (\S+)$", sql)
        if m:
            if m.group(2) not in self.data:
                raise self.engines.EngineError("Unknown table %s" % m.group(2))
            self.data[m.group(1)] = []
            return []
        m = re.match(r"INSERT INTO (\S+) SELECT \* FROM (\S+)$", sql)
        if m:
            rows = list(self.data[m.group(2)])
            self.data[m.group(1)] += rows[:-1] if self.lose_rows and "." not in m.group(1) else rows
            return []
        m = re.match(r"DELETE FROM (\w+)$", sql)
        if m:
            self.data[m.group(1)] = []
            return []
        raise self.engines.EngineError("unexpected statement: %s" % sql)


def clickhouse(harness, tmp_path, fake):
    engine = harness.engines.ClickHouse(str(tmp_path))
    engine.run = fake
    return engine


def test_loading_the_fixture_keeps_a_copy_that_a_data_change_is_undone_from(harness, tmp_path, monkeypatch):
    fake = FakeClickHouse(harness.engines)
    engine = clickhouse(harness, tmp_path, fake)
    fake.data = {"orders": [(1,), (2,)], "words": [("a",)]}
    # A fixture of one statement, run by the fake; the copy follows it.
    monkeypatch.setattr(harness, "HERE", str(tmp_path))
    (tmp_path / "fixture.sql").write_text("SET x = 1;\n")
    harness.load_fixture(engine)
    assert engine.tables == {"orders": 2, "words": 1}

    case = {"sql": "DELETE FROM orders", "ordered": False}
    assert harness.run_case_sql(engine, case, "DELETE FROM orders") == []
    assert fake.data["orders"] == [(1,), (2,)]
    assert fake.data["words"] == [("a",)]


def test_a_restore_with_no_copy_or_a_short_copy_stops_the_run(harness, tmp_path):
    fake = FakeClickHouse(harness.engines)
    engine = clickhouse(harness, tmp_path, fake)
    fake.data = {"orders": [(1,), (2,)]}
    case = {"sql": "DELETE FROM orders", "ordered": False}
    # No copy kept: the table would be dropped and never come back.
    with pytest.raises(harness.engines.FixtureError, match="no copy of the fixture"):
        harness.run_case_sql(engine, case, "DELETE FROM orders")

    fake = FakeClickHouse(harness.engines, lose_rows=True)
    (tmp_path / "kept").mkdir()
    engine = clickhouse(harness, str(tmp_path / "kept"), fake)
    fake.data = {"orders": [(1,), (2,)]}
    engine.keep_fixture()
    with pytest.raises(harness.engines.FixtureError, match="orders could not be put back: 1 rows where the "
                                                           "fixture has 2"):
        engine.restore("orders")
    # A failure of the cell's own statement is the cell's verdict, not the run's:
    # the table is put back and the engine's refusal is what comes out.
    fake.lose_rows = False
    with pytest.raises(harness.engines.EngineError, match="unexpected statement"):
        harness.run_case_sql(engine, case, "DELETE orders WHERE 1")
    assert fake.data["orders"] == [(1,), (2,)]
