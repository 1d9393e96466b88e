"""Query-level forms of several dialects: those the readers take are read,
written, and the written text reads back to itself; those they do not take
fail as a clean ParseError; a form the target cannot run is reported."""

import pytest

import _tarnwick_sql as tw

MERGE_HEAD = "MERGE INTO t USING s ON (t.id = s.id) "
MR = "SELECT * FROM t MATCH_RECOGNIZE (ORDER BY x PATTERN ({}) DEFINE A AS x > 0)"

# (read dialect, SQL, write dialect, the text written)
ROUND_TRIPS = [
    # HANA's SQL/JSON behaviours: DEFAULT, NULL and ERROR, ON EMPTY and ON
    # ERROR in either order, after RETURNING.
    ("hana", "SELECT JSON_VALUE(doc, '$.a' RETURNING INTEGER DEFAULT 0 ON EMPTY ERROR ON ERROR) FROM t", "hana",
     "SELECT JSON_VALUE(doc, '$.a' RETURNING INT DEFAULT 0 ON EMPTY ERROR ON ERROR) FROM t"),
    ("hana", "SELECT JSON_VALUE(doc, '$.a' default 'x' on error null on empty) FROM t", "hana",
     "SELECT JSON_VALUE(doc, '$.a' NULL ON EMPTY DEFAULT 'x' ON ERROR) FROM t"),
    # The standard query form keeps its ON ERROR clause.
    ("mysql", "SELECT JSON_VALUE(doc, '$.a' NULL ON ERROR) FROM t", "mysql",
     "SELECT JSON_VALUE(doc, '$.a' NULL ON ERROR) FROM t"),
    ("oracle", "SELECT JSON_VALUE(doc, '$.a' ERROR ON ERROR) FROM t", "oracle",
     "SELECT JSON_VALUE(doc, '$.a' ERROR ON ERROR) FROM t"),
    # DuckDB's PIVOT statement over two columns, and a quoted alias of a
    # value of the IN list.
    ("duckdb", "PIVOT t ON a, b USING sum(x)", "duckdb", "PIVOT t ON a, b USING SUM(x)"),
    ("duckdb", "PIVOT t ON a IN (1, 2), b USING sum(x) AS total GROUP BY c", "duckdb",
     "PIVOT t ON a IN (1, 2), b USING SUM(x) AS total GROUP BY c"),
    ("duckdb", "SELECT * FROM t PIVOT (sum(x) FOR a IN (1 AS 'one', 2))", "duckdb",
     "SELECT * FROM t PIVOT(SUM(x) FOR a IN (1 AS one, 2))"),
    # A single FOR column is the clause every PIVOT target reads.
    ("duckdb", "SELECT * FROM t PIVOT (sum(x) FOR a IN (1, 2))", "snowflake",
     "SELECT * FROM t PIVOT(SUM(x) FOR a IN (1, 2))"),
    # Oracle's conditions on MERGE actions; the WHEN ... AND condition of
    # the other engines.
    ("oracle", MERGE_HEAD + "WHEN MATCHED THEN UPDATE SET t.v = s.v WHERE s.v > 0 "
     "WHEN NOT MATCHED THEN INSERT (id) VALUES (s.id) WHERE s.v IS NOT NULL", "oracle",
     MERGE_HEAD + "WHEN MATCHED THEN UPDATE SET t.v = s.v WHERE s.v > 0 "
     "WHEN NOT MATCHED THEN INSERT (id) VALUES (s.id) WHERE s.v IS NOT NULL"),
    ("oracle", MERGE_HEAD + "WHEN MATCHED AND s.v > 0 THEN UPDATE SET t.v = s.v", "postgresql",
     MERGE_HEAD + "WHEN MATCHED AND s.v > 0 THEN UPDATE SET v = s.v"),
    # Counted quantifiers of a row pattern, in each dialect of the clause.
    ("snowflake", MR.format("A{2} B{2,} C{,3} D{2,3}"), "snowflake",
     MR.format("A{ 2 } B{ 2 , } C{ , 3 } D{ 2 , 3 }")),
    ("oracle", MR.format("A{2} B+?"), "oracle", MR.format("A{ 2 } B+?")),
    ("trino", MR.format("(A B){2,}"), "trino", MR.format("(A B){ 2 , }")),
    ("snowflake", MR.format("A{,3}"), "oracle", MR.format("A{ , 3 }")),
]


@pytest.mark.parametrize("read,sql,write,expected", ROUND_TRIPS,
                         ids=[f"{c[0]}-{c[2]}:{c[1][:48]}" for c in ROUND_TRIPS])
def test_read_written_and_read_again(read, sql, write, expected):
    assert tw.transpile(sql, read=read, write=write, unsupported_level="raise") == [expected]
    assert tw.transpile(expected, read=write, write=write, unsupported_level="raise") == [expected]


# (read dialect, SQL, the text the parse error names)
REFUSED = [
    # ON EMPTY behaviours and DEFAULT belong to HANA's SQL/JSON reader only.
    ("mysql", "SELECT JSON_VALUE(doc, '$.a' DEFAULT 0 ON EMPTY) FROM t", "Default"),
    ("oracle", "SELECT JSON_VALUE(doc, '$.a' NULL ON EMPTY) FROM t", "RParen"),
    ("tsql", "SELECT JSON_VALUE(doc, '$.a' ERROR ON EMPTY) FROM t", "RParen"),
    ("postgresql", "SELECT JSON_VALUE(doc, '$.a' DEFAULT 'x' ON ERROR) FROM t", "Default"),
    # HANA itself refuses a behaviour clause given twice.
    ("hana", "SELECT JSON_VALUE(doc, '$.a' NULL ON ERROR ERROR ON ERROR) FROM t", "Duplicate JSON behavior clause"),
    # PostgreSQL refuses TEMPORARY and UNLOGGED together, and so does the reader.
    ("postgresql", "SELECT a INTO TEMPORARY UNLOGGED t FROM s", "Parse error"),
    # Forms no reader takes: a DELETE WHERE after a MERGE update, a string
    # alias of a PIVOT aggregate, a counted quantifier in Vertica's MATCH,
    # TRANSLATE ... USING outside Teradata.
    ("oracle", MERGE_HEAD + "WHEN MATCHED THEN UPDATE SET t.v = s.v WHERE s.v > 0 DELETE WHERE s.v = 9",
     "Parse error"),
    ("duckdb", "PIVOT t ON a USING sum(x) AS 'total'", "Expected identifier, got String"),
    ("duckdb", "SELECT * FROM t PIVOT (sum(x) AS 'total' FOR a IN (1, 2))", "Expected identifier, got String"),
    ("vertica", "SELECT a FROM t MATCH (PARTITION BY b ORDER BY c DEFINE A AS a > 0 PATTERN p AS (A{2}))",
     "Expected identifier, got LBrace"),
    ("oracle", "SELECT TRANSLATE(x USING NCHAR_CS) FROM t", "Using"),
]


@pytest.mark.parametrize("read,sql,named", REFUSED, ids=[f"{c[0]}:{c[1][:48]}" for c in REFUSED])
def test_refused_as_a_parse_error(read, sql, named):
    with pytest.raises(tw.ParseError, match=named):
        tw.transpile(sql, read=read, write=read)


# (read dialect, SQL, write dialect, the construct reported)
NOT_IN_TARGET = [
    ("duckdb", "PIVOT t ON a, b USING sum(x)", "snowflake", "PIVOT and UNPIVOT statements"),
    ("duckdb", "UNPIVOT t ON a, b INTO NAME k VALUE v", "oracle", "PIVOT and UNPIVOT statements"),
    ("duckdb", "SELECT * FROM t PIVOT (sum(x) FOR a IN (1) b IN (2))", "oracle", "PIVOT over several FOR columns"),
    ("duckdb", "SELECT * FROM t PIVOT (sum(x) FOR a IN (1) FOR b IN (2))", "tsql",
     "PIVOT over several FOR columns"),
    ("oracle", MERGE_HEAD + "WHEN MATCHED THEN UPDATE SET t.v = s.v WHERE s.v > 0", "postgresql",
     "WHERE conditions of MERGE actions"),
    ("oracle", MERGE_HEAD + "WHEN MATCHED THEN DELETE WHERE s.v = 9", "snowflake",
     "WHERE conditions of MERGE actions"),
    ("oracle", MERGE_HEAD + "WHEN NOT MATCHED THEN INSERT (id) VALUES (s.id) WHERE s.v > 0", "tsql",
     "WHERE conditions of MERGE actions"),
    # A target without any PIVOT hears of the PIVOT alone.
    ("duckdb", "PIVOT t ON a, b USING sum(x)", "postgresql", "PIVOT is not supported"),
    ("hana", "SELECT JSON_VALUE(doc, '$.a' DEFAULT 0 ON EMPTY) FROM t", "mysql",
     "SQL/JSON path and error semantics"),
]


@pytest.mark.parametrize("read,sql,write,construct", NOT_IN_TARGET,
                         ids=[f"{c[0]}-{c[2]}:{c[1][:48]}" for c in NOT_IN_TARGET])
def test_form_the_target_cannot_run_is_reported(read, sql, write, construct):
    with pytest.raises(tw.TranspileError, match=construct) as raised:
        tw.transpile(sql, read=read, write=write, unsupported_level="raise")
    # One construct per report: DuckDB's own forms are not named again
    # where PIVOT itself is missing.
    assert ";" not in str(raised.value)
