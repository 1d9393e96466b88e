"""analyze_query: the report's keys and values, the options dictionary, the
dialect and guard choices, the exceptions, and the select corpora."""

import collections
import os

import pytest

import _tarnwick_sql as tw

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
REPORT_KEYS = ["shape", "ctes", "cteFacts", "projections", "relations", "baseTables", "starProjections",
               "setOperations", "columnUses"]
PROJECTION_KEYS = ["index", "name", "isStar", "starTable", "transformKind", "castType", "typeHint",
                   "nullability", "upstream"]
SOURCE_KEYS = ["sourceName", "sourceAlias", "sourceKind", "table", "column", "unqualified", "confidence"]
USE_KEYS = ["context", "scopePath", "expressionPath", "expressionSql", "span", "references"]
SCHEMA = {"tables": [{"name": "t", "columns": [{"name": "a", "type": "INT", "nullable": False},
                                                {"name": "b", "type": "INT"}]}]}


def test_report_keys_are_written_in_field_order_with_every_list_present():
    report = tw.analyze_query("SELECT a, DATE_TRUNC('month', b) FROM t ORDER BY b")
    assert list(report) == REPORT_KEYS
    for key in REPORT_KEYS[1:]:
        assert isinstance(report[key], list)
    assert report["ctes"] == [] and report["setOperations"] == [] and report["starProjections"] == []
    plain, called = report["projections"]
    assert list(plain) == PROJECTION_KEYS  # no transformFunction key when there is none
    assert list(called) == PROJECTION_KEYS[:5] + ["transformFunction"] + PROJECTION_KEYS[5:]
    assert list(called["transformFunction"]) == ["name", "literalArgs", "columnArgs"]
    assert list(plain["upstream"][0]) == SOURCE_KEYS
    use, = report["columnUses"]
    assert list(use) == USE_KEYS
    assert list(use["span"]) == ["start", "end"]
    assert list(use["references"][0]) == SOURCE_KEYS + ["span"]
    assert list(report["relations"][0]) == ["name", "alias", "kind", "columns", "catalog", "schema", "table"]


@pytest.mark.parametrize(
    "sql,expected",
    [
        ("WITH c (x) AS (SELECT a FROM t) SELECT x FROM c",
         {"shape": "select", "ctes": ["c"],
          "cteFacts": [{"name": "c", "columns": ["x"], "bodySql": "SELECT a FROM t", "outputColumns": ["a"]}]}),
        ("SELECT a FROM t UNION SELECT b FROM u", {"shape": "set_operation", "ctes": [], "cteFacts": []}),
    ],
)
def test_shape_and_cte_facts(sql, expected):
    report = tw.analyze_query(sql)
    assert {key: report[key] for key in expected} == expected


def test_transform_kinds_and_nullability():
    report = tw.analyze_query("SELECT a, b + 1 AS c, 1, CAST(a AS INT), COUNT(*), NULL, * FROM t")
    kinds = [(p["transformKind"], p["nullability"]) for p in report["projections"]]
    assert kinds == [("direct", "unknown"), ("expression", "unknown"), ("constant", "non_null"),
                     ("cast", "unknown"), ("aggregation", "non_null"), ("constant", "nullable"),
                     ("star", "unknown")]
    assert report["projections"][3]["castType"] == "INT"
    with_schema = tw.analyze_query("SELECT a, b FROM t", {"schema": SCHEMA})
    assert [p["nullability"] for p in with_schema["projections"]] == ["non_null", "unknown"]


@pytest.mark.parametrize(
    "sql,uses",
    [
        ("SELECT a FROM t WHERE b > 1", [("filter", "root", "where_clause", "b > 1", ["b"])]),
        ("SELECT a FROM t GROUP BY a HAVING COUNT(*) > 1 ORDER BY a",
         [("group", "root", "group_by.expressions[0]", "a", ["a"]),
          ("having", "root", "having", "COUNT(*) > 1", []),
          ("order", "root", "order_by.expressions[0].this", "a", ["a"])]),
        ("SELECT a FROM t INTERSECT SELECT b FROM u",
         [("set_operation_filter", "root.branches[1]", "expressions[0]", "b", ["b"])]),
        ("SELECT a AS x, b AS x FROM t ORDER BY x", [("order", "root", "order_by.expressions[0].this", "x", ["x"])]),
    ],
)
def test_column_uses(sql, uses):
    got = [(u["context"], u["scopePath"], u["expressionPath"], u["expressionSql"],
            [r["column"] for r in u["references"]]) for u in tw.analyze_query(sql)["columnUses"]]
    assert got == uses


def test_join_use_has_no_span_and_ambiguous_reference_has_no_source():
    using, = tw.analyze_query("SELECT * FROM t JOIN u USING (id)")["columnUses"]
    assert "span" not in using
    assert [(r["sourceName"], r["unqualified"]) for r in using["references"]] == [("t", True), ("u", True)]
    ambiguous, = tw.analyze_query("SELECT a AS x, b AS x FROM t ORDER BY x")["columnUses"][0]["references"]
    assert ambiguous["confidence"] == "ambiguous"
    assert ambiguous["sourceName"] is None and ambiguous["table"] is None


@pytest.mark.parametrize(
    "call,exception,text",
    [
        (lambda: tw.analyze_query("((SELECT a FROM t))"), tw.TranspileError,
         "Internal error: analyze_query requires a SELECT or set operation query"),
        (lambda: tw.analyze_query("SELECT 1; SELECT 2"), tw.ParseError, "Expected 1 statement, found 2"),
        (lambda: tw.analyze_query("SELECT 1", {"complexityGuard": {}}, complexity_guard={}), ValueError,
         "Specify complexity_guard either as a keyword or in options, not both"),
        (lambda: tw.analyze_query("SELECT 1", {"nameCase": "lower"}), ValueError,
         "Invalid analyze_query options object: unknown field `nameCase`, expected one of "
         "`complexityGuard`, `dialect`, `schema`"),
        (lambda: tw.analyze_query("SELECT 1", ["dialect"]), ValueError,
         "Invalid analyze_query options object: 'list' object is not an instance of 'dict'"),
        (lambda: tw.analyze_query("SELECT 1", {"dialect": "postgres"}), ValueError,
         "Invalid analyze_query options object: unknown variant `postgres`"),
        (lambda: tw.analyze_query("SELECT 1", {"complexityGuard": 3}), TypeError,
         "'int' object is not an instance of 'dict'"),
        (lambda: tw.analyze_query("SELECT 1", complexity_guard=3), TypeError, "complexity_guard"),
        (lambda: tw.analyze_query("SELECT 1", dialect="nope"), ValueError, "Unknown dialect: nope"),
        (lambda: tw.analyze_query("SELECT a FROM t GROUP BY 5", {"schema": SCHEMA}), tw.TranspileError,
         "Internal error: query analysis qualification failed: Unknown output column: 5"),
        (lambda: tw.analyze_query("SELECT 1 + 1 + 1", complexity_guard={"maxAstNodes": 2}), tw.ParseError, ""),
    ],
)
def test_errors(call, exception, text):
    with pytest.raises(exception) as raised:
        call()
    assert text in str(raised.value)


def written_sql(options, dialect):
    report = tw.analyze_query("SELECT a FROM t WHERE CAST(c AS DOUBLE) > 0", options, dialect)
    return report["columnUses"][0]["expressionSql"]


@pytest.mark.parametrize(
    "options,dialect,text",
    [
        (None, "generic", "CAST(c AS DOUBLE) > 0"),
        (None, "postgres", "CAST(c AS DOUBLE PRECISION) > 0"),
        # Options naming generic leave the argument's dialect; a non-generic one wins.
        ({"dialect": "generic"}, "postgresql", "CAST(c AS DOUBLE PRECISION) > 0"),
        ({"dialect": "postgresql"}, "generic", "CAST(c AS DOUBLE PRECISION) > 0"),
        ({"dialect": "mysql"}, "generic", "CAST(c AS DOUBLE) > 0"),
        ({"dialect": "mysql"}, "postgres", "CAST(c AS DOUBLE) > 0"),
    ],
)
def test_dialect_choice(options, dialect, text):
    assert written_sql(options, dialect) == text


def test_options_none_and_empty_count_as_absent():
    assert tw.analyze_query("SELECT 1", None) == tw.analyze_query("SELECT 1", {}) == tw.analyze_query("SELECT 1")
    assert tw.analyze_query("SELECT a FROM t", {"schema": None, "complexityGuard": None})["shape"] == "select"


@pytest.mark.parametrize("name,dialect", [("spider_select.txt", "sqlite"), ("gretel_select.txt", "mysql")])
def test_select_corpora_give_a_report_or_a_clean_error(name, dialect):
    with open(os.path.join(DATA, name), encoding="utf-8") as corpus:
        statements = [line.rstrip("\n") for line in corpus if line.strip()]
    counts = collections.Counter()
    for sql in statements:
        try:
            report = tw.analyze_query(sql, None, dialect)
        except (tw.ParseError, tw.TranspileError):
            counts["error"] += 1
            continue
        assert list(report) == REPORT_KEYS
        counts["report"] += 1
    # Every statement of the corpora is one query, but for a few texts that
    # hold two statements.
    assert counts["report"] >= len(statements) - 10


UNLIMITED = {key: None for key in ["maxParserDepth", "maxInputBytes", "maxTokens", "maxAstNodes", "maxAstDepth",
                                   "maxParenthesisDepth", "maxFunctionCallDepth"]}


@pytest.mark.parametrize(
    "sql",
    [
        "SELECT a FROM t WHERE " + " + ".join(["a"] * 20000) + " > 1",
        "SELECT " + "(" * 3000 + "a" + ")" * 3000 + " FROM t WHERE " + "(" * 3000 + "a" + ")" * 3000,
        "SELECT a FROM t WHERE a IN " + "(SELECT a FROM t WHERE a IN " * 200 + "(1)" + ")" * 200,
        # Deeper than the thread's own stack holds the walk of the scopes.
        "SELECT a FROM " + "(SELECT a FROM " * 20000 + "t WHERE a > 1" + ") AS x" * 20000,
    ],
)
def test_deep_queries_without_limits_give_a_report(sql):
    report = tw.analyze_query(sql, complexity_guard=UNLIMITED)
    assert report["columnUses"]


BRANCHES = ["SELECT 1 AS a, 'x' AS b FROM t", "SELECT NULL, 'y' FROM u", "SELECT 2.5, CAST(NULL AS TEXT) FROM v",
            "(SELECT 3, 'z' FROM w UNION SELECT 4, NULL FROM w)"]


def union_chain(n):
    return " UNION ".join(BRANCHES[i % 4] for i in range(n))


@pytest.mark.parametrize("n", [3, 40, 127, 128, 129, 150])
@pytest.mark.parametrize("dialect", ["generic", "postgresql", "sqlite"])
def test_set_operation_branch_types_are_those_of_the_branch_alone(n, dialect):
    # The left branch of a chain one longer is typed as the chain itself,
    # on both sides of the nesting cut of set-operation types.
    hints = lambda projections: [(p["name"], p.get("typeHint")) for p in projections]
    alone = tw.analyze_query(union_chain(n), {"dialect": dialect}, complexity_guard=UNLIMITED)
    longer = tw.analyze_query(union_chain(n + 1), {"dialect": dialect}, complexity_guard=UNLIMITED)
    assert hints(longer["setOperations"][0]["branches"][0]["projections"]) == hints(alone["projections"])
    if n > 1:
        assert [hints(b["projections"]) for b in longer["setOperations"][1]["branches"]] == \
            [hints(b["projections"]) for b in alone["setOperations"][0]["branches"]]


SOURCE_BRANCHES = ["SELECT a, b FROM t0", "SELECT x.a, b FROM t1 AS x JOIN t0 ON x.a = t0.a", "SELECT 1, z.q FROM t2",
                   "SELECT a, b FROM c", "(SELECT a, b FROM t3 UNION ALL SELECT b, a FROM t0)"]


@pytest.mark.parametrize("n", [2, 5, 12])
def test_set_operation_branch_sources_are_those_of_the_branch_alone(n):
    # Every branch is described from the one trace of the whole chain: its
    # sources and their confidence are those the prefix of the chain gives
    # when it is analysed alone.
    with_cte = "WITH c AS (SELECT a, b FROM t4) "
    chain = lambda k: with_cte + " UNION ALL ".join(SOURCE_BRANCHES[i % 5] for i in range(k))
    longer = tw.analyze_query(chain(n + 1))
    alone = tw.analyze_query(chain(n))
    assert longer["setOperations"][0]["branches"][0]["projections"] == alone["projections"]
    right = tw.analyze_query(with_cte + SOURCE_BRANCHES[n % 5].strip("()"))
    assert longer["setOperations"][0]["branches"][1]["projections"] == right["projections"]
