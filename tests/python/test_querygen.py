"""The query generator of the engine harness (tests/engines/querygen.py) and
the records of its runner (generated.py): the same seed gives the same
queries, each source's queries cover the constructs in its own spelling, and
the minimizer keeps a verdict while it shrinks."""

import importlib.util
import os
import re
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
ENGINES = os.path.join(HERE, "..", "engines")


def load(name):
    sys.path.insert(0, ENGINES)
    try:
        spec = importlib.util.spec_from_file_location("engine_harness_" + name, os.path.join(ENGINES, name + ".py"))
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        return module
    finally:
        sys.path.remove(ENGINES)


@pytest.fixture(scope="module")
def querygen():
    return load("querygen")


@pytest.fixture(scope="module")
def generated():
    return load("generated")


def texts(querygen, source, count=600, seed=3):
    return [querygen.generate(seed, source, i)[1].render() for i in range(count)]


def test_a_query_depends_only_on_its_seed_source_and_index(querygen):
    first = [querygen.generate(5, "postgresql", i)[1].render() for i in range(30)]
    # another source generated in between changes nothing
    querygen.generate(5, "mysql", 3)
    assert [querygen.generate(5, "postgresql", i)[1].render() for i in range(30)] == first
    assert len(set(first)) == len(first)
    assert first != [querygen.generate(6, "postgresql", i)[1].render() for i in range(30)]


COMMON = ["CASE WHEN", "COALESCE(", "NULLIF(", "CAST(", " OVER (", "ROWS BETWEEN", " GROUP BY ", " HAVING ",
          " ORDER BY ", " LIMIT ", " OFFSET ", "EXISTS (SELECT", " IN (SELECT", "WITH w AS", "WITH RECURSIVE",
          " UNION ", " INTERSECT ", " EXCEPT ", "INSERT INTO", "UPDATE ", "DELETE FROM", "DISTINCT ", "NULL",
          "COUNT(", "SUM(", "AVG(", "ROW_NUMBER()", "LAG(", " JOIN ", " BETWEEN ", " LIKE ", " / ", " % "]
SPELLED = {
    "postgresql": (["DOUBLE PRECISION", " || ", "FILTER (WHERE", "NULLS ", "string_agg(", "char_length(",
                    "extract(", "CAST('{"], [" DIV ", " // ", "GROUP_CONCAT"]),
    "mysql": (["CONCAT(", " DIV ", "GROUP_CONCAT(", "DATE_ADD(", "JSON_EXTRACT(", "AS SIGNED", "e0"],
              [" || ", "FILTER (WHERE", "NULLS FIRST", "NULLS LAST", "DOUBLE PRECISION"]),
    "sqlite": ([" || ", "FILTER (WHERE", "strftime(", "json_extract(", "AS REAL", "iif("],
               ["DATE '", "TIMESTAMP '", "string_agg", " DIV ", " // "]),
    "duckdb": ([" // ", " || ", "FILTER (WHERE", "string_agg(", "json_extract_string(", "AS DOUBLE", "{}-{}"],
               [" DIV ", "GROUP_CONCAT", "DOUBLE PRECISION"]),
    "clickhouse": (["intDiv(", "concat(", "FILTER (WHERE", "NULLS ", "arrayStringConcat(", "toDate32('",
                    "Nullable(", "JSONExtractString("], [" DIV ", " // ", "GROUP_CONCAT", "DATE '", "string_agg"]),
}


@pytest.mark.parametrize("source", sorted(SPELLED))
def test_each_source_covers_the_constructs_in_its_own_spelling(querygen, source):
    joined = "\n".join(texts(querygen, source, 800))
    present, absent = SPELLED[source]
    assert [w for w in COMMON + present if w not in joined] == []
    assert [w for w in absent if w in joined] == []


def test_a_builtin_the_catalogue_does_not_list_is_left_out(querygen, monkeypatch):
    names = set(querygen.catalogue("postgresql")) - {"char_length"}
    monkeypatch.setitem(querygen._CATALOGUES, "postgresql", names)
    kept = [template for _, template, _ in querygen.functions("postgresql")]
    assert "char_length({0})" not in kept and "upper({0})" in kept
    # operators and grammar forms are not names of the catalogue
    assert "({0} + {1})" in kept


@pytest.mark.parametrize("source", ["postgresql", "mysql", "sqlite", "duckdb", "clickhouse"])
def test_the_builtins_take_the_argument_kinds_the_sweep_gives(querygen, source):
    hints = querygen.argument_hints(source)
    for result, template, kinds in querygen.functions(source):
        m = querygen._LEADING_NAME.match(template)
        hinted = hints.get(m.group(1).lower()) if m else None
        if not hinted:
            continue
        for kind, letter in zip(hinted, kinds):
            assert letter in querygen.HINT_KINDS[kind] + ("x" if kind == "same" else ""), (template, hinted)
    # a function the sweep gives as taking arguments of one kind is called
    if source == "sqlite":
        assert ("=", "nullif({0}, {1})", "xx") in querygen.functions(source)


def test_windows_order_by_the_key_and_a_query_with_order_by_orders_every_column(querygen):
    for sql in texts(querygen, "postgresql", 300):
        if " ROW_NUMBER() OVER (" in sql:
            window = sql.split(" ROW_NUMBER() OVER (", 1)[1]
            assert re.match(r".*?ORDER BY .*?(\.id|\.n|\.b|r\.i)\)", window), window
        if " ORDER BY c1" in sql:
            returned = sql.count(" AS c") - sql.count("WITH w AS (SELECT")
            assert sql.rsplit(" ORDER BY ", 1)[1].count("c") >= 1 and returned >= 1


def test_the_minimizer_keeps_the_verdict_while_it_shrinks(querygen):
    # a made-up verdict: "silent" while the text calls char_length, and
    # refused (None) when it has no FROM
    def verdict(sql):
        if " FROM " not in sql:
            return None
        return "silent" if "char_length(" in sql else "holds"

    shrunk = 0
    for i in range(300):
        form, root, gen = querygen.generate(11, "postgresql", i)
        text = root.render()
        if "char_length(" not in text or " FROM " not in text:
            continue
        small, asked = querygen.minimize(root, gen, verdict)
        assert verdict(small.render()) == "silent" and asked >= 1
        assert len(small.render()) <= len(text)
        shrunk += len(small.render()) < len(text)
    assert shrunk >= 3


def test_a_minimized_select_keeps_its_order_by_over_the_columns_left(querygen):
    form, root, gen = next(q for q in (querygen.generate(2, "duckdb", i) for i in range(200))
                           if q[0] == "plain" and " ORDER BY c1, c2" in q[1].render())
    small, _ = querygen.minimize(root, gen, lambda sql: "holds" if " ORDER BY c1" in sql else "other")
    text = small.render()
    assert " AS c2" not in text or " ORDER BY c1" in text
    assert "ORDER BY c1" in text


def test_the_record_of_silent_pairs_round_trips(generated, tmp_path):
    path = str(tmp_path / "generated_silent.txt")
    pairs = [{"id": "pg-0001", "target": "mysql", "silent": "rows", "minimized": "SELECT 1 / 2 AS c1"},
             {"id": "pg-0002", "target": "sqlite", "silent": None, "minimized": None},
             {"id": "my-0003", "target": "duckdb", "silent": "engine", "minimized": "SELECT LPAD(7, 3, '0') AS c1"}]
    generated.write_record(pairs, 1, 10, path)
    assert generated.read_record(path) == {("pg-0001", "mysql"): ("rows", "SELECT 1 / 2 AS c1"),
                                           ("my-0003", "duckdb"): ("engine", "SELECT LPAD(7, 3, '0') AS c1")}
    with open(path, "a", encoding="utf-8") as f:
        f.write("pg-0004 mysql refused SELECT 1\n")
    with pytest.raises(generated.RecordError):
        generated.read_record(path)


def pair(id, target, silent):
    return {"id": id, "target": target, "silent": silent, "detail": "rows: x" if silent else "", "minimized": "m",
            "sql": "s", "written": "w"}


@pytest.mark.parametrize("recorded, pairs, regenerated, problem", [
    # silent as recorded: no problem
    ({("pg-0001", "mysql"): ("rows", "m")}, [pair("pg-0001", "mysql", "rows")], False, None),
    # a new silent pair, or one silent the other way, fails the run
    ({}, [pair("pg-0001", "mysql", "rows")], False, "fails with no note"),
    ({("pg-0001", "mysql"): ("engine", "m")}, [pair("pg-0001", "mysql", "rows")], False, "fails with no note"),
    # a recorded pair that holds or is reported now asks for the record to be rewritten
    ({("pg-0001", "mysql"): ("rows", "m")}, [pair("pg-0001", "mysql", None)], False, "no longer fails silently"),
    # rewriting the record adds no silent pair without failing the run
    ({}, [pair("pg-0001", "mysql", "rows")], True, "only shrinks"),
])
def test_the_record_of_silent_pairs_only_shrinks(generated, recorded, pairs, regenerated, problem):
    after = {(p["id"], p["target"]): (p["silent"], "m") for p in pairs if p["silent"]} if regenerated else recorded
    problems = generated.record_problems(pairs, recorded, after, regenerated)
    if problem is None:
        assert problems == []
    else:
        assert len(problems) == 1 and problem in problems[0]


@pytest.mark.parametrize("holds, detail, verdict", [
    (True, "", "holds"),
    (False, "transpile: TranspileError: Unsupported: x", "reported"),
    (False, "engine: syntax error", "engine"),
    (False, "rows: expected [(1,)], got [(2,)]", "rows"),
])
def test_verdicts(generated, holds, detail, verdict):
    assert generated.verdict_of(holds, detail) == verdict


def test_a_refusal_is_known_by_its_shape_not_its_names(generated):
    a = generated.error_shape('engine: function lpad(integer, integer, unknown) does not exist')
    b = generated.error_shape('engine: function lpad(integer, integer, text) does not exist')
    assert a == b
    assert a != generated.error_shape('engine: column "c1" does not exist')


class FakeRunner:
    """Gives each text the verdict the minimizer would see for it."""

    def __init__(self, verdicts):
        self.verdicts = verdicts

    def verdict(self, source, target, ordered):
        return lambda sql: self.verdicts.get(sql, "holds")


@pytest.mark.parametrize("silent, detail, stored, keeps", [
    # the stored text still fails as the whole query does: it is kept
    ("rows", "rows: x", "rows", True),
    ("engine", 'engine: function lpad(integer) does not exist', ("engine", "engine: function lpad_ does not exist"), True),
    # its cause was mended: the whole query fails for another one
    ("rows", "rows: x", "holds", False),
    ("engine", 'engine: column "c1" does not exist', ("engine", "engine: function lpad_ does not exist"), False),
    ("engine", "engine: syntax error at x", "rows", False),
    # the source engine no longer runs it
    ("rows", "rows: x", None, False),
])
def test_a_recorded_minimized_text_is_kept_only_while_it_fails_as_its_query(generated, silent, detail, stored,
                                                                             keeps):
    p = {"source": "sqlite", "target": "postgresql", "ordered": False, "silent": silent, "detail": detail}
    assert generated.still_fails(FakeRunner({"SELECT m": stored}), p, "SELECT m") is keeps
