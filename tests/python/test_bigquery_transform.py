"""What transpiling to BigQuery writes: BigQuery's names for calls and types,
its parse calls for formatted casts, and the query shapes it reads. Rows are
(read, sql, expected BigQuery text)."""

import pytest

import _tarnwick_sql as tw


def to_bigquery(sql, read="generic"):
    return tw.transpile(sql, read=read, write="bigquery")[0]


CASTS_AND_TYPES = [
    ("generic", "SELECT CAST(x AS INTEGER)", "SELECT CAST(x AS INT64)"),
    ("generic", "SELECT TRY_CAST(x AS INT)", "SELECT SAFE_CAST(x AS INT64)"),
    ("bigquery", "SELECT SAFE_CAST(x AS INT64)", "SELECT SAFE_CAST(x AS INT64)"),
    # The source's cast cuts the text to 10 characters; BigQuery's STRING(10)
    # would refuse a longer one, so the cut is written out. NUMERIC(10, 2)
    # rounds to the scale as the source's cast does.
    ("generic", "SELECT CAST(x AS VARCHAR(10)), CAST(x AS DECIMAL(10, 2))",
     "SELECT SUBSTR(CAST(x AS STRING), 1, 10), CAST(x AS NUMERIC(10, 2))"),
    ("generic", "SELECT CAST(x AS BOOLEAN), CAST(x AS DOUBLE), CAST(x AS BLOB)",
     "SELECT CAST(x AS BOOL), CAST(x AS FLOAT64), CAST(x AS BYTES)"),
    ("postgresql", "SELECT CAST(x AS TIMESTAMPTZ), CAST(x AS TIMESTAMP(3))",
     "SELECT CAST(x AS TIMESTAMP), CAST(x AS DATETIME)"),
    ("generic", "SELECT CAST(x AS JSON)", "SELECT PARSE_JSON(x)"),
    ("generic", "SELECT CAST(s AS DATE FORMAT 'YYYY-MM-DD')", "SELECT PARSE_DATE('%F', s)"),
    ("generic", "SELECT CAST(s AS TIMESTAMP FORMAT 'YYYY-MM-DD HH24:MI:SS')",
     "SELECT PARSE_TIMESTAMP('%F %T', s)"),
    ("generic", "SELECT CAST(s AS TIME FORMAT 'HH24:MI')", "SELECT PARSE_TIMESTAMP('%H:%M', s)"),
    ("generic", "SELECT CAST(s AS DATE FORMAT 'MONTH DD, YYYY')", "SELECT PARSE_DATE('%B %d, %Y', s)"),
    ("generic", "SELECT CAST(s AS DATE FORMAT f)", "SELECT PARSE_DATE(f, s)"),
    ("generic", "CREATE TABLE t (a INT, b TEXT, c FLOAT)", "CREATE TABLE t (a INT64, b STRING, c FLOAT64)"),
]


@pytest.mark.parametrize("read,sql,expected", CASTS_AND_TYPES)
def test_casts_and_types(read, sql, expected):
    assert to_bigquery(sql, read) == expected


CALLS = [
    ("generic", "SELECT a ILIKE b", "SELECT LOWER(a) LIKE LOWER(b)"),
    # The generic reader keeps POSITION(a, b) as a call only where it has
    # no position node: that node is written INSTR(s, 'b'), the same test.
    ("generic", "SELECT POSITION('b', s)", "SELECT INSTR(s, 'b')"),
    ("generic", "SELECT SPLIT(s)", "SELECT SPLIT(s, ',')"),
    ("generic", "SELECT SPLIT(s, '')", "SELECT SPLIT(s, '')"),
    ("generic", "SELECT SPLIT(s, ';')", "SELECT SPLIT(s, ';')"),
    # IFNULL read elsewhere is COALESCE; BigQuery's NVL is IFNULL.
    ("generic", "SELECT ifnull(a, b), NVL(a, b)", "SELECT COALESCE(a, b), IFNULL(a, b)"),
    ("generic", "SELECT NOW(), GETDATE()", "SELECT CURRENT_TIMESTAMP(), CURRENT_TIMESTAMP()"),
    ("generic", "SELECT LEVENSHTEIN(a, b), EDITDISTANCE(a, b, 2)",
     "SELECT EDIT_DISTANCE(a, b), EDIT_DISTANCE(a, b, max_distance => 2)"),
    ("generic", "SELECT SHA2(x, 256), SUBSTR(s, 1, 2), CHAR_LENGTH(s)",
     "SELECT SHA256(x, 256), SUBSTRING(s, 1, 2), LENGTH(s)"),
    # PARSE_DATE and PARSE_TIMESTAMP take BigQuery's format first.
    ("generic", "SELECT TO_DATE(s, 'YYYY-MM-DD'), TO_TIMESTAMP(s, 'YYYY-MM-DD HH24:MI:SS')",
     "SELECT PARSE_DATE('%Y-%m-%d', s), PARSE_TIMESTAMP('%F %T', s)"),
    ("generic", "SELECT TO_DATE(s), TO_TIMESTAMP('2024-01-31 10:00:00')",
     "SELECT CAST(s AS DATE), CAST('2024-01-31 10:00:00' AS DATETIME)"),
    # Epoch numbers, with the scale of their unit; nanoseconds are divided
    # down to BigQuery's microseconds.
    ("generic", "SELECT TO_TIMESTAMP(x), TO_TIMESTAMP(x, 3), TO_TIMESTAMP(x, 6), TO_TIMESTAMP(x, 9)",
     "SELECT TIMESTAMP_SECONDS(x), TIMESTAMP_MILLIS(x), TIMESTAMP_MICROS(x), TIMESTAMP_MICROS(DIV(x, 1000))"),
    # MySQL's two-argument DATEDIFF counts days from the second to the first.
    ("mysql", "SELECT DATEDIFF(a, b)", "SELECT DATE_DIFF(a, b, DAY)"),
    ("generic", "SELECT DATEDIFF(day, a, b), CARDINALITY(arr)", "SELECT DATE_DIFF(b, a, DAY), ARRAY_LENGTH(arr)"),
    ("generic", "SELECT UUID(), NEWID()", "SELECT GENERATE_UUID(), GENERATE_UUID()"),
    ("generic", "SELECT CEILING(x), LEN(s)", "SELECT CEIL(x), LENGTH(s)"),
    ("generic", "SELECT DATEADD(month, 2, x)", "SELECT DATE_ADD(x, INTERVAL 2 MONTH)"),
    ("generic", "SELECT DATEADD(dd, 1, x), DATEADD(ms, 1, x)",
     "SELECT DATE_ADD(x, INTERVAL 1 DAY), DATE_ADD(x, INTERVAL 1 MILLISECOND)"),
    ("tsql", "SELECT DATEADD(mcs, 1, x), DATEADD(y, 1, x)",
     "SELECT DATE_ADD(x, INTERVAL 1 MICROSECOND), DATE_ADD(x, INTERVAL 1 DAY)"),
    ("generic", "SELECT GET_PATH(v, 'a.b')", "SELECT JSON_EXTRACT(v, '$.a.b')"),
    ("snowflake", "SELECT v:a.b, v:x", "SELECT JSON_EXTRACT(v, '$.a.b'), JSON_EXTRACT(v, '$.x')"),
    ("snowflake", "SELECT IFF(c, 1, 2)", "SELECT IF(c, 1, 2)"),
    ("generic", "SELECT IF(c, 1)", "SELECT IF(c, 1, NULL)"),
    ("generic", "SELECT MOD((a + b), c), MOD(((a)), c)", "SELECT MOD(a + b, c), MOD((a), c)"),
    ("postgresql", "SELECT RANDOM()", "SELECT RAND()"),
    ("spark", "SELECT EXPLODE(arr)",
     "SELECT IF(pos = pos_2, col, NULL) AS col FROM UNNEST(GENERATE_ARRAY(0, GREATEST(ARRAY_LENGTH(arr)) - 1)) AS pos "
     "CROSS JOIN UNNEST(arr) AS col WITH OFFSET AS pos_2 WHERE pos = pos_2 OR (pos > (ARRAY_LENGTH(arr) - 1) AND "
     "pos_2 = (ARRAY_LENGTH(arr) - 1))"),
    ("generic", "SELECT JSON_OBJECT(['a', 'b'], [1, 2])", "SELECT JSON_OBJECT('a', 1, 'b', 2)"),
    ("generic", "SELECT JSON_OBJECT(['a'], [1, 2])", "SELECT JSON_OBJECT(['a'], [1, 2])"),
    ("generic", "SELECT COUNT_IF(DISTINCT x), COUNT_IF(x)", "SELECT COUNTIF(DISTINCT x), COUNTIF(x)"),
    ("snowflake", "SELECT NVL(a, b), SHA2(x), UUID_STRING()", "SELECT IFNULL(a, b), SHA256(x), GENERATE_UUID()"),
    ("duckdb", "SELECT GENERATE_SERIES(1, 5)", "SELECT GENERATE_ARRAY(1, 5)"),
    ("mysql", "SELECT GROUP_CONCAT(DISTINCT x ORDER BY y SEPARATOR ';') FROM t",
     "SELECT STRING_AGG(DISTINCT x, ';' ORDER BY y) FROM t"),
    ("sqlite", "SELECT group_concat(DISTINCT x)", "SELECT STRING_AGG(DISTINCT x)"),
    ("generic", "SELECT CAST(x AS TIMESTAMP FORMAT 'YYYY-MM-DD HH24:MI:SS' AT TIME ZONE 'UTC')",
     "SELECT PARSE_TIMESTAMP('%F %T', x, 'UTC')"),
    ("generic", "SELECT CAST(x AS STRING FORMAT 'YYYY'), CAST(x AS JSON FORMAT 'f')",
     "SELECT CAST(x AS STRING FORMAT 'YYYY'), PARSE_JSON(x)"),
    ("bigquery", "SELECT PARSE_DATETIME('%Y-%m-%d %H:%M:%S', s)", "SELECT PARSE_DATETIME('%F %T', s)"),
    ("generic", "SELECT PARSE_DATE('%Y-%m-%d', s)", "SELECT PARSE_DATE('%F', s)"),
    ("generic", "SELECT PARSE_TIMESTAMP('%Y-%m-%d %H:%M:%S', s)", "SELECT PARSE_TIMESTAMP('%F %T', s)"),
    ("bigquery", "SELECT SAFE.PARSE_DATE('%Y-%m-%d', s)", "SELECT SAFE.PARSE_DATE('%F', s)"),
    ("generic", "SELECT REGEXP_REPLACE(s, p, r)", "SELECT REGEXP_REPLACE(s, p, r)"),
    ("generic", "SELECT REGEXP_REPLACE(s, p, r, 1, 0)", "SELECT REGEXP_REPLACE(s, p, r)"),
    ("generic", "SELECT REGEXP_SUBSTR(s, p, 1, 2)", "SELECT REGEXP_EXTRACT(s, p, 1, 2)"),
    ("generic", "SELECT GROUP_CONCAT(x)", "SELECT STRING_AGG(x)"),
    ("generic", "SELECT GROUP_CONCAT(DISTINCT x)", "SELECT STRING_AGG(DISTINCT x)"),
    ("generic", "SELECT CURRENT_DATE()", "SELECT CURRENT_DATE"),
    ("generic", "SELECT some_function(a)", "SELECT some_function(a)"),
]


@pytest.mark.parametrize("read,sql,expected", CALLS)
def test_calls(read, sql, expected):
    assert to_bigquery(sql, read) == expected


# What BigQuery has no form for is reported, not dropped.
UNSUPPORTED = [
    ("generic", "SELECT DATEADD(ns, 1, x)", "DATEADD with the unit NS"),
    ("generic", "SELECT REGEXP_REPLACE(s, p, r, 2)", "REGEXP_REPLACE with a position, occurrence or flags"),
    ("generic", "SELECT REGEXP_REPLACE(s, p, r, 1, 2)", "REGEXP_REPLACE with a position, occurrence or flags"),
    ("generic", "SELECT REGEXP_SUBSTR(s, p, 1, 1, 'i')", "REGEXP_SUBSTR with flags or a group"),
    ("generic", "SELECT TO_DATE(s, f)", "TO_DATE with a format that is not a literal"),
    ("generic", "SELECT TO_TIMESTAMP(s, f)", "TO_TIMESTAMP with a second argument that is not a literal"),
    ("snowflake", "SELECT TO_TIMESTAMP(x, 4)", "TO_TIMESTAMP with scale 4"),
]


@pytest.mark.parametrize("read,sql,feature", UNSUPPORTED)
def test_unsupported(read, sql, feature):
    with pytest.raises(tw.TranspileError) as caught:
        tw.transpile(sql, read=read, write="bigquery", unsupported_level="raise")
    assert str(caught.value) == f"Unsupported: {feature} is not supported in bigquery"


SHAPES = [
    ("generic", "SELECT a + 1 AS x FROM t GROUP BY a + 1 ORDER BY x",
     "SELECT a + 1 AS x FROM t GROUP BY x ORDER BY x"),
    ("generic", "SELECT a + 1 AS x FROM t GROUP BY a + 1", "SELECT a + 1 AS x FROM t GROUP BY a + 1"),
    ("generic", "SELECT a AS x, a AS y FROM t GROUP BY a ORDER BY 1", "SELECT a AS x, a AS y FROM t GROUP BY x ORDER BY 1"),
    ("generic", "SELECT a AS x FROM t GROUP BY 1 ORDER BY 1", "SELECT a AS x FROM t GROUP BY 1 ORDER BY 1"),
    ("bigquery", "SELECT * FROM `region-us.INFORMATION_SCHEMA`.JOBS",
     "SELECT * FROM `region-us.INFORMATION_SCHEMA.JOBS` AS JOBS"),
    ("bigquery", "SELECT * FROM `region-us.information_schema`.JOBS",
     "SELECT * FROM `region-us.information_schema`.JOBS"),
    # The column types of a table function are mapped on the parsed list:
    # a column named TEXTURE keeps its type.
    ("generic", "CREATE FUNCTION f() RETURNS TABLE (a INT, b TEXT, t TEXTURE) AS 'SELECT 1, 2'",
     "CREATE TABLE FUNCTION f() RETURNS TABLE <a INT64, b STRING, t TEXTURE> AS SELECT 1, 2"),
    ("generic", "CREATE FUNCTION f() RETURNS TABLE (a FLOAT, b BOOLEAN) AS 'SELECT 1, 2'",
     "CREATE TABLE FUNCTION f() RETURNS TABLE <a FLOAT64, b BOOL> AS SELECT 1, 2"),
    ("generic", "SELECT ARRAY_CONTAINS(arr, x)",
     "SELECT EXISTS(SELECT 1 FROM UNNEST(arr) AS _col WHERE _col = x)"),
    # A column of the value named like the element is not captured by it.
    ("generic", "SELECT ARRAY_CONTAINS(arr, _col + _col_2)",
     "SELECT EXISTS(SELECT 1 FROM UNNEST(arr) AS _col_3 WHERE _col_3 = _col + _col_2)"),
]


@pytest.mark.parametrize("read,sql,expected", SHAPES)
def test_query_shapes(read, sql, expected):
    assert to_bigquery(sql, read) == expected


# Reading BigQuery for another target keeps the nodes that target writes in
# its own way: BigQuery's names are for BigQuery output only.
@pytest.mark.parametrize("sql,write,expected", [
    ("SELECT COUNTIF(x > 1), CAST(y AS INT64), a ILIKE b FROM t", "postgresql",
     "SELECT COUNT(CASE WHEN x > 1 THEN 1 END), CAST(y AS BIGINT), a ILIKE b FROM t"),
    ("SELECT CAST(y AS STRING), CAST(s AS DATE FORMAT 'YYYY-MM-DD') FROM t", "duckdb",
     "SELECT CAST(y AS TEXT), CAST(STRPTIME(s, '%Y-%m-%d') AS DATE) FROM t"),
])
def test_bigquery_names_only_for_bigquery_output(sql, write, expected):
    assert tw.transpile(sql, read="bigquery", write=write)[0] == expected


# The writer spells these types and TRY_CAST for BigQuery too, for trees
# written without transpiling: both roads give one text.
@pytest.mark.parametrize("sql", [
    "SELECT CAST(x AS INTEGER)",
    "SELECT CAST(x AS SMALLINT), CAST(x AS DOUBLE)",
    "SELECT CAST(x AS TEXT)",
])
def test_writer_and_transform_agree(sql):
    assert tw.parse_one(sql).sql(dialect="bigquery") == to_bigquery(sql)
