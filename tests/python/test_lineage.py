"""lineage, lineage_at, their schema variants, source_tables and output_columns."""

import collections
import os

import pytest

import _tarnwick_sql as tw

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
NODE_KEYS = ["name", "expression", "source", "downstream", "source_name", "source_kind"]


def shape(node):
    """(name, source_kind, source_name, children) of a lineage dict, recursively."""
    return (node["name"], node["source_kind"], node["source_name"], [shape(c) for c in node["downstream"]])


def test_lineage_node_of_aliased_column():
    node = tw.lineage("x", "SELECT a AS x FROM t")
    assert list(node) == NODE_KEYS + ["reference_node_name"]
    assert shape(node) == ("x", "root", "", [("t.a", "table", "t", [])])
    assert "alias" in node["expression"]
    assert node["downstream"][0]["source"]["table"]["name"]["name"] == "t"


@pytest.mark.parametrize(
    "call,args,text,reason,column,ordinal",
    [
        (tw.lineage, ("a", "SELECT a, a FROM t"), "Cannot resolve column 'a': ambiguous", "ambiguous", "a", None),
        (tw.lineage, ("b", "SELECT * FROM t1, t2"), None, "indeterminate", "b", None),
        (tw.lineage, ("b", "SELECT x FROM t"), "Cannot resolve column 'b': not found", "not_found", "b", None),
        (tw.lineage_at, (5, "SELECT a FROM t"), "Cannot resolve output ordinal 5: not found", "not_found", None, 5),
        (tw.lineage_at, (1, "SELECT a, *, b FROM t"), None, "indeterminate", None, 1),
        (tw.lineage, ("b", "SELECT a FROM t UNION ALL SELECT b FROM u"), None, "not_found", "b", None),
    ],
)
def test_resolution_failures(call, args, text, reason, column, ordinal):
    with pytest.raises(tw.ColumnResolutionError) as caught:
        call(*args)
    if text:
        assert str(caught.value) == text
    assert (caught.value.reason, caught.value.column, caught.value.ordinal) == (reason, column, ordinal)


def test_set_operation_branches():
    sql = "SELECT a FROM t UNION ALL SELECT b FROM u"
    node = tw.lineage("a", sql)
    branches = [(c["name"], c["set_branch"]) for c in node["downstream"]]
    assert branches == [
        ("a", {"operator": "union", "ordinal": 0, "all": True}),
        ("b", {"operator": "union", "ordinal": 1, "all": True}),
    ]
    assert "set_branch" not in node
    assert tw.lineage_at(0, sql)["name"] == "_0"
    node = tw.lineage("a", "SELECT a FROM t EXCEPT SELECT a FROM u")
    assert [c["set_branch"]["operator"] for c in node["downstream"]] == ["except", "except"]
    # A branch whose column hides behind a star is left out.
    node = tw.lineage("a", "SELECT a FROM t UNION SELECT * FROM u")
    assert [c["set_branch"]["ordinal"] for c in node["downstream"]] == [0]


@pytest.mark.parametrize(
    "target,sql,expected",
    [
        ("c", "WITH c1 AS (SELECT a FROM t) SELECT a AS c FROM c1", ("c", "root", "", [("a", "cte", "c1", [("t.a", "table", "t", [])])])),
        ("a", "SELECT s.a FROM (SELECT a FROM t) AS s", ("a", "root", "", [("a", "derived_table", "s", [("t.a", "table", "t", [])])])),
        ("x", "WITH c(x) AS (SELECT a FROM t) SELECT x FROM c", ("x", "root", "", [("x", "cte", "c", [("t.a", "table", "t", [])])])),
        # The subquery's first output column, traced one scope down.
        ("m", "SELECT (SELECT max(x) FROM u) AS m FROM t", ("m", "root", "", [("?", "root", "", [("u.x", "table", "u", [])])])),
        ("a", "SELECT z.a FROM t", ("a", "root", "", [("z.a", "table", "z", [])])),
        ("a", "SELECT a FROM t, u", ("a", "root", "", [("a", "unknown", "", [])])),
        ("b", "SELECT * FROM t", ("b", "root", "", [("t.b", "table", "t", [])])),
        ("*", "SELECT * FROM t, u", ("*", "root", "", [("t.*", "table", "t", []), ("u.*", "table", "u", [])])),
        # The later alias is not used; the earlier one stands for its expression.
        ("c", "SELECT a + 1 AS b, b * 2 AS c FROM t", ("c", "root", "", [("t.a", "table", "t", [])])),
        ("c", "SELECT b * 2 AS c, a + 1 AS b FROM t", ("c", "root", "", [("t.b", "table", "t", [])])),
        # A call the catalogue does not know still reads its arguments.
        ("x", "SELECT my_udf(a, b) AS x FROM t", ("x", "root", "", [("t.b", "table", "t", []), ("t.a", "table", "t", [])])),
    ],
)
def test_lineage_trees(target, sql, expected):
    assert shape(tw.lineage(target, sql)) == expected


def test_cte_reference_names_the_outer_node():
    node = tw.lineage("c", "WITH c1 AS (SELECT a FROM t) SELECT a AS c FROM c1")
    assert node["downstream"][0]["reference_node_name"] == "c"


def test_source_tables():
    sql = "SELECT a.x + b.y AS z FROM db.t AS a JOIN db.t AS b ON a.k = b.k"
    assert tw.source_tables("z", sql) == ["t"]
    assert tw.source_tables("z", "SELECT T.a + u.b AS z FROM T, u") == ["T", "u"]
    assert tw.source_tables("z", "SELECT 1 AS z") == []


@pytest.mark.parametrize(
    "sql,dialect,expected",
    [
        ("SELECT a, b + 1, c AS d FROM t", "generic",
         [{"kind": "named", "name": "a", "ordinal": 0}, {"kind": "unnamed", "ordinal": 1}, {"kind": "named", "name": "d", "ordinal": 2}]),
        ("SELECT a, *, b FROM t", "generic",
         [{"kind": "named", "name": "a", "ordinal": 0}, {"kind": "wildcard", "qualifier": None, "startOrdinal": 1},
          {"kind": "named", "name": "b", "ordinal": None}]),
        ("SELECT a, b FROM t UNION BY NAME SELECT b, c FROM u", "duckdb",
         [{"kind": "named", "name": n, "ordinal": i} for i, n in enumerate("abc")]),
        ("SELECT a, b FROM t UNION BY NAME SELECT b, c FROM u", "generic",
         [{"kind": "named", "name": n, "ordinal": i} for i, n in enumerate("ab")]),
        ("SELECT a, b FROM t INTERSECT BY NAME SELECT b, c FROM u", "duckdb",
         [{"kind": "named", "name": n, "ordinal": i} for i, n in enumerate("ab")]),
        ("SELECT a, b FROM t FULL UNION ALL BY NAME SELECT b, c FROM u", "bigquery",
         [{"kind": "named", "name": n, "ordinal": i} for i, n in enumerate("abc")]),
        ("SELECT a, b FROM t LEFT UNION ALL BY NAME SELECT b, c FROM u", "bigquery",
         [{"kind": "named", "name": n, "ordinal": i} for i, n in enumerate("ab")]),
        ("SELECT a, b FROM t UNION ALL CORRESPONDING SELECT b, c FROM u", "bigquery",
         [{"kind": "named", "name": "b", "ordinal": 0}]),
        ("WITH c AS (SELECT a FROM t) SELECT * FROM c", "generic", [{"kind": "named", "name": "a", "ordinal": 0}]),
    ],
)
def test_output_columns(sql, dialect, expected):
    result = tw.output_columns(sql, dialect)
    assert list(result) == ["columns", "ordinalComplete"]
    assert result["columns"] == expected
    assert result["ordinalComplete"] == all(c["kind"] != "wildcard" for c in expected)


@pytest.mark.parametrize(
    "sql,text",
    [
        ("SELECT a, b FROM t UNION ALL BY NAME SELECT b, c FROM u",
         "BY NAME requires both inputs to expose the same set of output columns"),
        ("SELECT a, A FROM t UNION ALL BY NAME SELECT a FROM u", "duplicate output column 'A' in name-aligned set operation"),
        ("SELECT a FROM t UNION ALL BY NAME ON (x) SELECT x FROM u",
         "column 'x' required by the name-aligned set operation is missing"),
    ],
)
def test_output_columns_name_alignment_errors(sql, text):
    with pytest.raises(tw.TranspileError, match=text):
        tw.output_columns(sql, "bigquery")


def test_output_columns_of_a_statement_without_query():
    with pytest.raises(tw.TranspileError, match="output_columns requires a SELECT or set-operation query"):
        tw.output_columns("DELETE FROM t")


def test_schema_variants_expand_stars():
    schema = {"tables": [{"name": "t", "columns": [{"name": "a", "type": "INT"}, {"name": "b", "type": "TEXT"}]}]}
    result = tw.output_columns_with_schema("SELECT * FROM t", schema)
    assert [c.get("name") for c in result["columns"]] == ["a", "b"]
    node = tw.lineage_at_with_schema(1, "SELECT * FROM t", schema)
    assert shape(node) == ("b", "root", "", [("t.b", "table", "t", [])])
    assert tw.lineage_with_schema("a", "SELECT a FROM t", schema)["downstream"][0]["name"] == "t.a"
    with pytest.raises(ValueError, match="Invalid schema object"):
        tw.lineage_with_schema("a", "SELECT a FROM t", {"tables": 3})


@pytest.mark.parametrize(
    "sql,expected",
    [
        # Only the CTEs the query reads, at any remove, are prepared; what
        # the others hold does not matter.
        ("WITH a AS (SELECT x FROM t), b AS (SELECT * FROM a), c AS (SELECT * FROM u) SELECT * FROM b", ["x"]),
        ("WITH A AS (SELECT x FROM t), b AS (SELECT q.* FROM t) SELECT * FROM a", ["x"]),
        ("WITH a AS (SELECT x FROM t), b AS (WITH i AS (SELECT * FROM a) SELECT * FROM i) SELECT * FROM b", ["x"]),
        ("WITH a AS (SELECT y FROM t), b AS (SELECT x FROM t) SELECT * FROM t WHERE EXISTS (SELECT 1 FROM a)",
         ["x", "y"]),
        ("WITH a AS (SELECT x FROM t), b AS (SELECT * FROM a) SELECT x FROM t UNION SELECT x FROM b", ["x"]),
        ("WITH a AS (SELECT x FROM t GROUP BY 5) SELECT * FROM u", ["z"]),
    ],
)
def test_output_columns_with_schema_prepares_the_ctes_read(sql, expected):
    schema = {"tables": [{"name": "t", "columns": [{"name": "x", "type": "INT"}, {"name": "y", "type": "INT"}]},
                         {"name": "u", "columns": [{"name": "z", "type": "INT"}]}]}
    assert [c.get("name") for c in tw.output_columns_with_schema(sql, schema)["columns"]] == expected


def test_argument_and_statement_errors():
    with pytest.raises(tw.ParseError, match="Expected 1 statement, found 2"):
        tw.lineage("a", "SELECT a FROM t; SELECT b FROM u")
    with pytest.raises(ValueError, match="Unknown dialect: nope"):
        tw.lineage("a", "SELECT a FROM t", "nope")
    with pytest.raises(TypeError):
        tw.lineage(1, "SELECT a FROM t")
    with pytest.raises(OverflowError):
        tw.lineage_at(-1, "SELECT a FROM t")
    with pytest.raises(tw.TranspileError, match="column resolution requires a SELECT expression"):
        tw.lineage("a", "DELETE FROM t")


def cte_chain(n):
    ctes = ", ".join(["c0 AS (SELECT a FROM t)"] + [f"c{i} AS (SELECT a FROM c{i - 1})" for i in range(1, n)])
    return f"WITH {ctes} SELECT a FROM c{n - 1}"


def test_cte_chain_is_traced_to_its_table():
    node = tw.lineage("a", cte_chain(200))
    hops = 0
    while node["downstream"]:
        (node,) = node["downstream"]
        hops += 1
    assert hops == 201
    assert (node["name"], node["source_kind"], node["source_name"]) == ("t.a", "table", "t")


@pytest.mark.parametrize("length", [600, 5000])
def test_long_cte_chain_is_traced_to_its_table(length):
    node = tw.lineage("a", cte_chain(length))
    hops = 0
    while node["downstream"]:
        (node,) = node["downstream"]
        hops += 1
    assert hops == length + 1
    assert (node["name"], node["source_kind"], node["source_name"]) == ("t.a", "table", "t")


def leaf_of(node):
    while node["downstream"]:
        (node,) = node["downstream"]
    return node


@pytest.mark.parametrize(
    "sql,table",
    [
        # A long chain read through the schema, and CTE names met again in
        # a nested WITH (the inner name hides the outer one).
        (cte_chain(3000).replace("a", "x"), "t.x"),
        ("WITH c AS (SELECT z AS x FROM u), d AS (WITH c AS (SELECT x FROM t) SELECT x FROM c) SELECT x FROM d",
         "t.x"),
        ("WITH c AS (SELECT x FROM t), d AS (WITH e AS (SELECT z AS x FROM u) SELECT x FROM c) SELECT x FROM d",
         "t.x"),
        ("WITH c AS (SELECT x FROM t), d AS (WITH e AS (SELECT z AS x FROM u) SELECT x FROM e) SELECT x FROM d",
         "u.z"),
    ],
)
def test_cte_chains_with_schema_reach_their_table(sql, table):
    schema = {"tables": [{"name": "t", "columns": [{"name": "x", "type": "INT"}]},
                         {"name": "u", "columns": [{"name": "z", "type": "INT"}]}]}
    assert leaf_of(tw.lineage_with_schema("x", sql, schema))["name"] == table
    assert tw.output_columns_with_schema(sql, schema)["columns"] == [{"kind": "named", "name": "x", "ordinal": 0}]


def union_all_chain(n):
    return " UNION ALL ".join(f"SELECT a FROM t{i}" for i in range(n))


@pytest.mark.parametrize("with_schema", [False, True])
def test_union_chain_branches_share_the_operands_of_their_parents(with_schema):
    # Each level's node holds the rest of the chain: the dicts of those
    # operands are one object, so the result grows with the query.
    n = 400
    sql = union_all_chain(n)
    if with_schema:
        schema = {"tables": [{"name": f"t{i}", "columns": [{"name": "a", "type": "INT"}]} for i in range(n)]}
        node = tw.lineage_with_schema("a", sql, schema)
    else:
        node = tw.lineage("a", sql)
    levels = 0
    while len(node["downstream"]) == 2:
        assert node["source"] is node["expression"]
        left, right = node["downstream"]
        operation = node["expression"]["union"]
        assert left["source"] is operation["left"]
        assert right["source"] is operation["right"]
        assert right["expression"] is operation["right"]["select"]["expressions"][0]
        assert right["set_branch"] == {"operator": "union", "ordinal": 1, "all": True}
        node = left
        levels += 1
    assert levels == n - 1
    assert node["source"]["select"]["from"]["expressions"][0]["table"]["name"]["name"] == "t0"


@pytest.mark.parametrize(
    "sql,expected",
    [
        ("WITH RECURSIVE a AS (SELECT x FROM b), b AS (SELECT x FROM a) SELECT x FROM a",
         ("x", "root", "", [("x", "cte", "a", [("x", "cte", "b", [("a.x", "cte", "a", [])])])])),
        ("WITH a AS (SELECT x FROM b), b AS (SELECT x FROM c), c AS (SELECT x FROM a) SELECT x FROM a",
         ("x", "root", "", [("x", "cte", "a", [("x", "cte", "b", [("x", "cte", "c", [("a.x", "cte", "a", [])])])])])),
    ],
)
def test_ctes_that_read_each_other_end_at_the_cte_met_again(sql, expected):
    assert shape(tw.lineage("x", sql)) == expected


def test_equal_calls_give_equal_output():
    sql = "SELECT * FROM t, u, v AS w, x"
    assert tw.lineage("*", sql) == tw.lineage("*", sql)
    assert [c["name"] for c in tw.lineage("*", sql)["downstream"]] == ["t.*", "u.*", "w.*", "x.*"]


@pytest.mark.parametrize("name,dialect", [("spider_select.txt", "sqlite"), ("gretel_select.txt", "mysql")])
def test_select_corpora_lineage(name, dialect):
    with open(os.path.join(DATA, name), encoding="utf-8") as corpus:
        statements = [line.rstrip("\n") for line in corpus if line.strip()]
    counts = collections.Counter()
    for sql in statements:
        try:
            columns = tw.output_columns(sql, dialect)["columns"]
        except (tw.ParseError, tw.TranspileError):
            counts["no_columns"] += 1
            continue
        for ordinal in range(len(columns)):
            try:
                node = tw.lineage_at(ordinal, sql, dialect)
                assert node["source_kind"] == "root"
                counts["traced"] += 1
            except tw.ColumnResolutionError:
                counts["unresolved"] += 1
        for column in columns:
            if column["kind"] == "named":
                try:
                    tw.lineage(column["name"], sql, dialect)
                    counts["named"] += 1
                except tw.ColumnResolutionError:
                    counts["named_unresolved"] += 1
    print(name, dict(counts))
    assert counts["traced"] > len(statements)


# ----------------------------------------------------------------- OpenLineage

OL = {"producer": "p", "datasetNamespace": "ns"}
OUT = {"namespace": "ns", "name": "out"}
SRC = {"namespace": "m", "name": "src"}


def fields_of(sql, **extra):
    return tw.openlineage_column_lineage(sql, dict(OL, outputDataset=OUT, **extra))["facet"]["fields"]


def transformations(field):
    return [(f["name"], f["field"], [(t["type"], t["subtype"]) for t in f.get("transformations", [])])
            for f in field["inputFields"]]


def test_openlineage_insert_select():
    result = tw.openlineage_column_lineage("INSERT INTO t SELECT a FROM s", OL)
    assert list(result) == ["facet", "inputs", "outputs", "warnings"]
    assert result["inputs"] == [{"namespace": "ns", "name": "s"}]
    assert result["warnings"] == []
    (output,) = result["outputs"]
    assert (output["namespace"], output["name"], list(output["facets"])) == ("ns", "t", ["columnLineage"])
    assert result["facet"]["fields"] == {"a": {"inputFields": [{
        "namespace": "ns", "name": "s", "field": "a",
        "transformations": [{"type": "DIRECT", "subtype": "IDENTITY", "description": "a", "masking": False}]}]}}
    # The facet inside the output dataset comes from the JSON model: sorted keys.
    facet = output["facets"]["columnLineage"]
    assert list(facet) == ["_producer", "_schemaURL", "fields"]
    assert list(facet["fields"]["a"]["inputFields"][0]) == ["field", "name", "namespace", "transformations"]


@pytest.mark.parametrize(
    "sql,field,expected",
    [
        ("SELECT a AS b FROM s", "b", [("s", "a", [("DIRECT", "IDENTITY")])]),
        ("SELECT a + 1 AS b FROM s", "b", [("s", "a", [("DIRECT", "TRANSFORMATION")])]),
        ("SELECT SUM(a) + 1 AS t FROM s", "t", [("s", "a", [("DIRECT", "AGGREGATION")])]),
        ("SELECT CONCAT(a, a) AS c FROM s", "c", [("s", "a", [("DIRECT", "TRANSFORMATION")])]),
        ("SELECT a FROM s EXCEPT SELECT a FROM u", "a",
         [("s", "a", [("DIRECT", "TRANSFORMATION")]), ("u", "a", [("INDIRECT", "FILTER")])]),
        ("SELECT a FROM s UNION SELECT a FROM u", "a",
         [("s", "a", [("DIRECT", "TRANSFORMATION")]), ("u", "a", [("DIRECT", "TRANSFORMATION")])]),
        # Input fields come out by dataset and column, not in select order.
        ("SELECT u.b + s.a AS x FROM s, u", "x",
         [("s", "a", [("DIRECT", "TRANSFORMATION")]), ("u", "b", [("DIRECT", "TRANSFORMATION")])]),
    ],
)
def test_openlineage_transformations(sql, field, expected):
    assert transformations(fields_of(sql)[field]) == expected


@pytest.mark.parametrize(
    "sql,inputs",
    [
        ("INSERT INTO t SELECT a FROM db2.t", [("ns", "db2.t")]),  # another table of the same name
        ("INSERT INTO t SELECT * FROM t", []),  # the statement's own output
        ("INSERT INTO t WITH c AS (SELECT a FROM s) SELECT a FROM c", [("ns", "s")]),
        ("INSERT INTO t SELECT s.a FROM s JOIN s AS s2 ON s.k = s2.k", [("ns", "s")]),
    ],
)
def test_openlineage_inputs(sql, inputs):
    result = tw.openlineage_column_lineage(sql, OL)
    assert [(d["namespace"], d["name"]) for d in result["inputs"]] == inputs


def test_openlineage_unknown_qualifier_is_no_input():
    result = tw.openlineage_column_lineage("INSERT INTO t SELECT z.a FROM s", OL)
    assert result["facet"]["fields"] == {"a": {"inputFields": []}}
    assert [w["code"] for w in result["warnings"]] == ["W_UNRESOLVED_OUTPUT_FIELD"]


@pytest.mark.parametrize(
    "sql,options,codes,fields",
    [
        ("SELECT *, b FROM s", dict(OL, outputDataset=OUT), ["W_STAR_WITHOUT_SCHEMA"], ["b"]),
        ("INSERT INTO t (x, y, z) SELECT a, b FROM s", OL, ["W_OUTPUT_COLUMN_COUNT_MISMATCH"], ["a", "b"]),
        ("INSERT INTO t (x, y) SELECT a, b FROM s", OL, [], ["x", "y"]),
        # The query puts out "a" twice: each field is traced by its place.
        ("SELECT a, b AS a FROM s", dict(OL, outputDataset=OUT), ["W_DUPLICATE_OUTPUT_FIELD"], ["a"]),
        ("SELECT 1 AS one FROM s", dict(OL, outputDataset=OUT), ["W_EMPTY_FIELD_LINEAGE"], ["one"]),
        ("INSERT INTO t SELECT s.a FROM s, x.y", {"producer": "p", "datasetMappings": {"t": OUT, "s": SRC}},
         ["W_UNRESOLVED_DATASET"], ["a"]),
    ],
)
def test_openlineage_warnings(sql, options, codes, fields):
    result = tw.openlineage_column_lineage(sql, options)
    assert [w["code"] for w in result["warnings"]] == codes
    assert list(result["facet"]["fields"]) == fields
    if codes == ["W_OUTPUT_COLUMN_COUNT_MISMATCH"]:
        assert result["warnings"][0]["message"] == "Target column count (3) does not match projected column count (2)"


def test_openlineage_duplicate_name_keeps_the_later_field():
    result = tw.openlineage_column_lineage("SELECT a, b AS a FROM s", dict(OL, outputDataset=OUT))
    assert transformations(result["facet"]["fields"]["a"]) == [("s", "b", [("DIRECT", "IDENTITY")])]


def test_openlineage_star_with_schema():
    schema = {"tables": [{"name": "s", "schema": "db", "columns": [{"name": "id", "type": "INT"}, {"name": "v", "type": ""}]}]}
    result = tw.openlineage_column_lineage(
        "INSERT INTO db.s SELECT * FROM db.s AS s2", {"producer": "p", "datasetNamespace": "ns", "schema": schema})
    assert transformations(result["facet"]["fields"]["id"]) == [("db.s", "id", [("DIRECT", "IDENTITY")])]
    assert result["facet"]["fields"]["id"]["inputFields"][0]["transformations"][0]["description"] == "SELECT id"
    facets = result["outputs"][0]["facets"]
    assert facets["schema"]["fields"] == [{"name": "id", "ordinal_position": 1, "type": "INT"},
                                          {"name": "v", "ordinal_position": 2}]


@pytest.mark.parametrize(
    "sql,options,error,text",
    [
        ("SELECT a FROM s", {}, tw.ParseError, "Parse error at line 0, column 0: Missing required option: producer"),
        ("SELECT a FROM s", {"producer": "  "}, tw.ParseError, "Missing required option: producer"),
        ("SELECT a FROM s", OL, tw.ParseError,
         "OpenLineage outputDataset is required for SELECT statements without SELECT INTO"),
        ("SELECT 1 UNION SELECT 2", OL, tw.ParseError, "OpenLineage outputDataset is required for set-operation queries"),
        ("SELECT 1; SELECT 2", OL, tw.ParseError, "OpenLineage generation expects exactly one statement, found 2"),
        ("UPDATE t SET a = 1", OL, tw.TranspileError,
         "Unsupported: OpenLineage generation for update is not supported in generic"),
        ("INSERT INTO t SELECT a FROM s", {"producer": "p"}, tw.ParseError,
         "Missing datasetNamespace or explicit dataset mapping for table 't'"),
        ("INSERT INTO t SELECT a FROM s", {"producer": "p", "datasetMappings": {"t": OUT}}, tw.ParseError,
         "Missing datasetNamespace or explicit dataset mapping for table 's'"),
    ],
)
def test_openlineage_errors(sql, options, error, text):
    with pytest.raises(error) as caught:
        tw.openlineage_column_lineage(sql, options)
    assert text in str(caught.value)


@pytest.mark.parametrize(
    "options,text",
    [
        ({"producer": None}, "Invalid OpenLineage options object: unexpected type: "),
        ({"dialect": None}, "Invalid OpenLineage options object: unexpected type: "),
        ({"producer": "p", "eventType": "start"},
         "Invalid OpenLineage options object: unknown variant `start`, expected one of `START`, `RUNNING`, "
         "`COMPLETE`, `ABORT`, `FAIL`, `OTHER`"),
        ({"dialect": "nope"}, "Invalid OpenLineage options object: Parse error at line 0, column 0: Unknown dialect: nope"),
        ({"outputDataset": {"name": "x", "extra": 1}}, "Invalid OpenLineage options object: missing field `namespace`"),
        ({"datasetMappings": None}, "Invalid OpenLineage options object: unexpected type: "),
    ],
)
def test_openlineage_option_errors(options, text):
    with pytest.raises(ValueError) as caught:
        tw.openlineage_column_lineage("SELECT 1", options)
    assert str(caught.value).startswith(text)


def test_openlineage_options_accepted():
    base = dict(OL, outputDataset=OUT, maxParserDepth=3, datasetNamespace=None, datasetMappings={"s": SRC})
    assert tw.openlineage_column_lineage("SELECT a FROM s", dict(base, dialect=""))["inputs"] == [SRC]
    event = tw.openlineage_job_event("SELECT a FROM s", dict(base, dialect="POSTGRES", jobNamespace="j",
                                                             jobName=" etl ", eventTime="now"))["event"]
    assert event["job"]["facets"]["sql"]["dialect"] == "postgresql"
    assert event["job"]["name"] == " etl "
    run = dict(base, jobNamespace="j", jobName="n", eventTime="now", runId="r")
    assert tw.openlineage_run_event("SELECT a FROM s", dict(run, eventType={"START": None}))["event"]["eventType"] == "START"


def test_openlineage_events():
    for call in (tw.openlineage_job_event, tw.openlineage_run_event):
        with pytest.raises(tw.ParseError, match="Missing required option: jobNamespace"):
            call("SELECT 1", {})
    with pytest.raises(tw.ParseError, match="Missing required option: jobName"):
        tw.openlineage_job_event("SELECT 1", {"jobNamespace": "j", "jobName": "   "})
    options = dict(OL, jobNamespace="j", jobName="n", eventTime="2024-01-01T00:00:00Z", runId="r")
    with pytest.raises(tw.ParseError, match="Missing required option: eventType"):
        tw.openlineage_run_event("INSERT INTO t SELECT a FROM s", options)
    result = tw.openlineage_run_event("INSERT INTO t SELECT a FROM s  -- note", dict(options, eventType="COMPLETE"))
    assert list(result) == ["event", "warnings"]
    event = result["event"]
    assert list(event) == ["eventTime", "eventType", "inputs", "job", "outputs", "producer", "run", "schemaURL"]
    assert event["eventType"] == "COMPLETE"
    assert event["run"] == {"facets": {}, "runId": "r"}
    assert event["inputs"] == [{"name": "s", "namespace": "ns"}]
    assert event["schemaURL"].endswith("/spec/2-0-2/OpenLineage.json")
    facets = event["job"]["facets"]
    assert facets["sql"]["query"] == "INSERT INTO t SELECT a FROM s  -- note"
    assert facets["jobType"]["integration"] == "TARNWICK_SQL"
    job = tw.openlineage_job_event("INSERT INTO t SELECT a FROM s", options)["event"]
    assert "run" not in job and "eventType" not in job


def test_openlineage_field_keys_are_byte_ordered():
    fields = fields_of("SELECT a AS a, b AS B FROM s")
    assert list(fields) == ["B", "a"]


def test_insert_corpus_openlineage():
    with open(os.path.join(DATA, "gretel_insert.txt"), encoding="utf-8") as corpus:
        statements = [line.rstrip("\n") for line in corpus if line.strip()]
    counts = collections.Counter()
    for sql in statements:
        try:
            result = tw.openlineage_column_lineage(sql, {"producer": "p", "datasetNamespace": "ns", "dialect": "mysql"})
            counts["results"] += 1
            counts["fields"] += len(result["facet"]["fields"])
        except (tw.ParseError, tw.TranspileError) as error:
            counts[type(error).__name__] += 1
    print("gretel_insert.txt", dict(counts))
    # Most statements insert VALUES, which have no column lineage.
    assert counts["results"] + counts["ParseError"] + counts["TranspileError"] == len(statements)
    assert counts["results"] > 0


@pytest.mark.parametrize(
    "target,sql,expected",
    [
        # A pivot output traces the references of its aggregation into the input.
        ("a_s", "SELECT a_s FROM t PIVOT (SUM(x) AS s FOR k IN ('a', 'b')) AS p",
         ("a_s", "root", "", [("t.x", "table", "t", [])])),
        # Two unaliased aggregations: value, "_" and the lower-cased SQL of each.
        ("a_max(y)", "SELECT * FROM t PIVOT (SUM(x), MAX(y) FOR k IN ('a')) AS p",
         ("a_max(y)", "root", "", [("t.y", "table", "t", [])])),
        # A grouping column passes through; the FOR column does not.
        ("g", "SELECT g FROM t PIVOT (SUM(x) AS s FOR k IN ('a', 'b')) AS p",
         ("g", "root", "", [("t.g", "table", "t", [])])),
        # Values name the outputs whatever their kind (numbers by their digits, as the
        # resolver lists them), so an output traces to the aggregated column, not to
        # a column of the input named like the value.
        ("1", "SELECT * FROM t PIVOT (SUM(v) FOR k IN (1, 2))",
         ("1", "root", "", [("t.v", "table", "t", [])])),
        ("a", "SELECT * FROM t PIVOT (SUM(v) FOR k IN ('a', 'b'))",
         ("a", "root", "", [("t.v", "table", "t", [])])),
        ("2_c", "SELECT * FROM t PIVOT (SUM(v) AS s, COUNT(w) AS c FOR k IN (1, 2))",
         ("2_c", "root", "", [("t.w", "table", "t", [])])),
        ("k", "SELECT k FROM t PIVOT (SUM(x) AS s FOR k IN ('a', 'b')) AS p",
         ("k", "root", "", [("p.k", "derived_table", "p", [])])),
        ("v", "SELECT v FROM t UNPIVOT (v FOR n IN (a, b)) AS u",
         ("v", "root", "", [("t.a", "table", "t", []), ("t.b", "table", "t", [])])),
        ("n", "SELECT n FROM t UNPIVOT (v FOR n IN (a, b)) AS u",
         ("n", "root", "", [("t.a", "table", "t", []), ("t.b", "table", "t", [])])),
        ("a_s", "SELECT a_s FROM (SELECT k, x FROM t) PIVOT (SUM(x) AS s FOR k IN ('a')) AS p",
         ("a_s", "root", "", [("x", "root", "", [("t.x", "table", "t", [])])])),
        # A column alias list renames the passed-through input columns, then the pivot outputs.
        ("y", "SELECT y FROM (SELECT g, k, x FROM t) PIVOT (SUM(x) AS s FOR k IN ('a', 'b')) AS p(gg, y, z)",
         ("y", "root", "", [("x", "root", "", [("t.x", "table", "t", [])])])),
        ("gg", "SELECT gg FROM (SELECT g, k, x FROM t) PIVOT (SUM(x) AS s FOR k IN ('a', 'b')) AS p(gg, y, z)",
         ("gg", "root", "", [("g", "root", "", [("t.g", "table", "t", [])])])),
    ],
)
def test_pivot_lineage(target, sql, expected):
    assert shape(tw.lineage(target, sql, "snowflake")) == expected


@pytest.mark.parametrize("enabled", [True, False])
def test_lineage_leaves_the_collector_as_it_found_it(enabled):
    import gc

    was = gc.isenabled()
    try:
        gc.enable() if enabled else gc.disable()
        assert tw.lineage("a", "SELECT a FROM t")["name"] == "a"
        assert gc.isenabled() is enabled
    finally:
        gc.enable() if was else gc.disable()
