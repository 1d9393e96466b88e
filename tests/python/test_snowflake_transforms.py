"""SQL written for Snowflake: Snowflake's names, date parts, format tokens,
types, FLATTEN, table DDL and aggregates."""

import pytest

import _tarnwick_sql as tw


def one(sql, read, write="snowflake", **options):
    out = tw.transpile(sql, read, write, **options)
    assert len(out) == 1, out
    return out[0]


CASES = [
    # Date arithmetic, parts, intervals.
    ("SELECT DATE_SUB(d, INTERVAL 3 DAY)", "generic", "SELECT DATEADD(DAY, 3 * -1, d)"),
    ("SELECT DATE_SUB(d, INTERVAL a + b DAY)", "bigquery", "SELECT DATEADD(DAY, (a + b) * -1, d)"),
    ("SELECT DATE_ADD(d, INTERVAL 2 MONTH)", "generic", "SELECT DATEADD(MONTH, 2, d)"),
    ("SELECT EXTRACT(dow FROM x)", "generic", "SELECT DATE_PART(DAYOFWEEK, x)"),
    ("SELECT EXTRACT(epoch FROM ts), EXTRACT(isodow FROM ts)", "postgres",
     "SELECT DATE_PART(EPOCH, ts), DATE_PART(DAYOFWEEKISO, ts)"),
    # TIMESTAMPDIFF counts whole minutes: the boundaries crossed, less the one
    # the end has not finished.
    ("SELECT TIMESTAMPADD(MINUTE, 1, ts), TIMESTAMPDIFF(minute, a, b)", "mysql",
     "SELECT DATEADD(MINUTE, 1, ts), (DATEDIFF(MINUTE, CAST(a AS TIMESTAMP), CAST(b AS TIMESTAMP)) - CASE"
     " WHEN CAST(b AS TIMESTAMP) >= CAST(a AS TIMESTAMP) AND DATEDIFF(MICROSECOND, DATE_TRUNC('MINUTE',"
     " CAST(b AS TIMESTAMP)), CAST(b AS TIMESTAMP)) < DATEDIFF(MICROSECOND, DATE_TRUNC('MINUTE',"
     " CAST(a AS TIMESTAMP)), CAST(a AS TIMESTAMP)) THEN 1 WHEN CAST(b AS TIMESTAMP) < CAST(a AS TIMESTAMP)"
     " AND DATEDIFF(MICROSECOND, DATE_TRUNC('MINUTE', CAST(b AS TIMESTAMP)), CAST(b AS TIMESTAMP)) >"
     " DATEDIFF(MICROSECOND, DATE_TRUNC('MINUTE', CAST(a AS TIMESTAMP)), CAST(a AS TIMESTAMP)) THEN -1"
     " ELSE 0 END)"),
    ("SELECT WEEKOFYEAR(d)", "mysql", "SELECT WEEKISO(d)"),
    ("SELECT INTERVAL '5days'", "generic", "SELECT INTERVAL '5 DAY'"),
    ("SELECT INTERVAL '5 days 3 hours'", "generic", "SELECT INTERVAL '5 days 3 hours'"),
    ("SELECT DATEADD(dd, 1, d), DATEADD('day', 1, d)", "generic", "SELECT DATEADD(DAY, 1, d), DATEADD(DAY, 1, d)"),
    # Only a date-part word becomes a keyword; other text stays a string.
    ("SELECT DATEADD('x) OR (1', 1, d)", "generic", "SELECT DATEADD('x) OR (1', 1, d)"),
    ("SELECT DATE_TRUNC(dd, x), DATE_TRUNC('day', x), DATE_PART(yy, x), DATE_PART('year', x)", "generic",
     "SELECT DATE_TRUNC('DAY', x), DATE_TRUNC('day', x), DATE_PART(YEAR, x), DATE_PART(year, x)"),
    ("SELECT NOW(), GETDATE()", "generic", "SELECT CURRENT_TIMESTAMP(), CURRENT_TIMESTAMP()"),
    ("SELECT TIMESTAMP(x, 'UTC')", "generic", "SELECT CONVERT_TIMEZONE('UTC', CAST(x AS TIMESTAMP))"),
    ("SELECT DATEFROMPARTS(1, 2, 3), TIMESTAMPTZFROMPARTS(1, 2, 3, 4, 5, 6)", "generic",
     "SELECT DATE_FROM_PARTS(1, 2, 3), TIMESTAMP_TZ_FROM_PARTS(1, 2, 3, 4, 5, 6)"),
    # Conversions and formats.
    ("SELECT TO_DATE(x, 'YYYY-MM-DD')", "generic", "SELECT TO_DATE(x, 'yyyy-mm-DD')"),
    ("SELECT TO_DATE('2024-01-31'), TO_DATE('2024/01/31'), TO_TIME('10:00')", "generic",
     "SELECT CAST('2024-01-31' AS DATE), TO_DATE('2024/01/31'), CAST('10:00' AS TIME)"),
    ("SELECT TO_TIMESTAMP(x, 'DD.MM.YYYY')", "generic", "SELECT TO_TIMESTAMP(x, 'DD.mm.yyyy')"),
    # Literal text of a format keeps its double quotes.
    ("SELECT TO_CHAR(CURRENT_DATE, 'DD \"of\" MON')", "generic", "SELECT TO_CHAR(CURRENT_DATE, 'DD \"of\" mon')"),
    ("SELECT DATE_FORMAT(d, '%Y-%m-%d %H:%i:%s')", "generic", "SELECT TO_CHAR(d, 'YYYY-MM-DD HH24:MI:SS')"),
    ("SELECT DATE '2020-01-01', TIMESTAMP '2020-01-01 10:00:00'", "generic",
     "SELECT CAST('2020-01-01' AS DATE), CAST('2020-01-01 10:00:00' AS TIMESTAMPNTZ)"),
    # Types and casts.
    ("SELECT CAST(x AS FLOAT), CAST(y AS TEXT), x::INT, CAST(g AS GEOGRAPHY)", "generic",
     "SELECT CAST(x AS FLOAT), CAST(y AS VARCHAR), CAST(x AS INT), TO_GEOGRAPHY(g)"),
    # PostgreSQL's bare NUMERIC keeps any fraction; Snowflake's is NUMBER(38, 0).
    ("SELECT CAST(x AS NUMERIC), CAST(x AS DECIMAL(10))", "postgres",
     "SELECT CAST(x AS DECIMAL(38, 10)), CAST(x AS DECIMAL(10))"),
    ("SELECT SAFE_CAST(x AS TIMESTAMP)", "bigquery", "SELECT CAST(x AS TIMESTAMPTZ)"),
    ("SELECT CONVERT(x, SQL_VARCHAR), CONVERT(x, SQL_TEXT)", "generic",
     "SELECT CAST(x AS VARCHAR), CONVERT(x, SQL_TEXT)"),
    # Conditionals and arithmetic.
    ("SELECT IF(c, x)", "generic", "SELECT IFF(c, x, NULL)"),
    ("SELECT IIF(c, 1, 2)", "tsql", "SELECT IFF(c, 1, 2)"),
    ("SELECT DIV0(a + b, c)", "generic", "SELECT IFF(c = 0 AND NOT (a + b) IS NULL, 0, (a + b) / c)"),
    ("SELECT DIV0NULL(a, b * c)", "generic", "SELECT IFF((b * c) = 0 OR (b * c) IS NULL, 0, a / (b * c))"),
    ("SELECT ZEROIFNULL(x), NULLIFZERO(x)", "generic", "SELECT IFF(x IS NULL, 0, x), IFF(x = 0, NULL, x)"),
    ("SELECT SAFE_DIVIDE(a + b, c)", "generic", "SELECT IFF(c <> 0, (a + b) / c, NULL)"),
    ("SELECT IFNULL(a, b), NVL(a, b)", "generic", "SELECT COALESCE(a, b), COALESCE(a, b)"),
    ("SELECT POW(x, 2), SQUARE(x), MOD(a, b), CEILING(x, 2)", "generic",
     "SELECT POWER(x, 2), POWER(x, 2), a % b, CEIL(x, 2)"),
    ("SELECT ROUND(EXPR => x, SCALE => 2), ROUND(scale => 2), ROUND(x, 2)", "generic",
     "SELECT ROUND(x, 2), ROUND(scale => 2), ROUND(x, 2)"),
    ("SELECT a & b, a | b, a ^ b, ~a, a << 1", "generic",
     "SELECT BITAND(a, b), BITOR(a, b), BITXOR(a, b), BITNOT(a), BITSHIFTLEFT(a, 1)"),
    ("SELECT UUID(), UUID_STRING(a, b)", "generic", "SELECT UUID_STRING(), UUID_STRING(a, b)"),
    # Constructors and IN.
    ("SELECT MAP(ARRAY[1, 2, 3], ARRAY[4, 5])", "generic", "SELECT MAP([1, 2, 3], [4, 5])"),
    ("SELECT MAP {'a': 1}, {'a': 1, 'b': 2}", "duckdb", "SELECT OBJECT_CONSTRUCT('a', 1), OBJECT_CONSTRUCT('a', 1, 'b', 2)"),
    ("SELECT STRUCT(1 AS a, 2)", "generic", "SELECT OBJECT_CONSTRUCT('a', 1, 2)"),
    ("SELECT ARRAY(1, 2), ARRAY_CONSTRUCT(1, 2)", "generic", "SELECT [1, 2], [1, 2]"),
    ("SELECT x NOT IN (SELECT y FROM t), x NOT IN (1, 2), x IN (1)", "generic",
     "SELECT x <> ALL (SELECT y FROM t), NOT x IN (1, 2), x IN (1)"),
    # JSON, arrays, lambdas.
    ("SELECT GET_PATH(v, 'my key'), GET_PATH(v, 'a:b')", "generic",
     "SELECT GET_PATH(v, '[\"my key\"]'), GET_PATH(v, 'a.b')"),
    ("SELECT TRANSFORM(arr, x INT -> x + 1)", "generic", "SELECT TRANSFORM(arr, x -> CAST(x AS INT) + 1)"),
    ("SELECT TRANSFORM(arr, x -> x + 1)", "generic", "SELECT TRANSFORM(arr, x -> x + 1)"),
    ("SELECT STRTOK_TO_ARRAY(s), JSON_EXTRACT_SCALAR(v, '$.a')", "generic",
     "SELECT STRTOK_TO_ARRAY(s, ' '), JSON_EXTRACT_PATH_TEXT(v, 'a')"),
    # Strings and patterns.
    ("SELECT LEN(s), SPACE(3), SUBSTR(s, 1), REPLACE(s, 'a')", "generic",
     "SELECT LENGTH(s), REPEAT(' ', 3), SUBSTRING(s, 1), REPLACE(s, 'a', '')"),
    ("SELECT STRTOK(s), strtok(s, ',', 2), LEVENSHTEIN(a, b), ENDS_WITH(a, b)", "generic",
     "SELECT STRTOK(s, ' ', 1), STRTOK(s, ',', 2), EDITDISTANCE(a, b), ENDSWITH(a, b)"),
    # Aggregates: DISTINCT, ORDER BY and FILTER are carried.
    ("SELECT string_agg(DISTINCT x, ',') FROM t", "generic", "SELECT LISTAGG(DISTINCT x, ',') FROM t"),
    ("SELECT string_agg(x, ',' ORDER BY y) FROM t", "postgres",
     "SELECT LISTAGG(x, ',') WITHIN GROUP (ORDER BY y) FROM t"),
    ("SELECT GROUP_CONCAT(DISTINCT x ORDER BY y SEPARATOR ';') FROM t", "mysql",
     "SELECT LISTAGG(DISTINCT x, ';') WITHIN GROUP (ORDER BY y NULLS FIRST) FROM t"),
    ("SELECT bool_and(x) FILTER (WHERE y) FROM t", "postgres", "SELECT BOOLAND_AGG(IFF(y, x, NULL)) FROM t"),
    ("SELECT LOGICAL_OR(x), BIT_AND(x), ARRAY_CONCAT_AGG(a) FROM t", "bigquery",
     "SELECT BOOLOR_AGG(x), BITANDAGG(x), ARRAY_FLATTEN(ARRAY_AGG(a)) FROM t"),
    ("SELECT VAR_SAMP(x), APPROX_TOP_K(x), APPROX_TOP_K(x, 5), ARBITRARY(x) FROM t", "generic",
     "SELECT VARIANCE(x), APPROX_TOP_K(x, 1), APPROX_TOP_K(x, 5), ANY_VALUE(x) FROM t"),
    # FLATTEN: the user's names kept, unnamed sources numbered.
    ("SELECT t.x FROM UNNEST(a) AS t(x) CROSS JOIN UNNEST(b) CROSS JOIN UNNEST(c)", "generic",
     "SELECT t.x FROM TABLE(FLATTEN(INPUT => a)) AS t(seq, key, path, index, x, this)"
     " CROSS JOIN TABLE(FLATTEN(INPUT => b)) AS _t0(seq, key, path, index, value, this)"
     " CROSS JOIN TABLE(FLATTEN(INPUT => c)) AS _t1(seq, key, path, index, value, this)"),
    ("SELECT x, o FROM UNNEST(arr) AS x WITH OFFSET AS o", "bigquery",
     "SELECT x, o FROM TABLE(FLATTEN(INPUT => arr)) AS x(seq, key, path, o, x, this)"),
    ("SELECT * FROM t, LATERAL FLATTEN(input => x)", "snowflake",
     "SELECT * FROM t, LATERAL FLATTEN(input => x) AS _flattened(SEQ, KEY, PATH, INDEX, VALUE, THIS)"),
    ("SELECT * FROM t, LATERAL FLATTEN(input => x) AS f", "snowflake",
     "SELECT * FROM t, LATERAL FLATTEN(input => x) AS f(SEQ, KEY, PATH, INDEX, VALUE, THIS)"),
    ("SELECT explode(arr) FROM t", "spark", "SELECT FLATTEN(arr) FROM t"),
    # Table DDL.
    ("CREATE TABLE t (a TEXT, b FLOAT DEFAULT 1)", "generic", "CREATE TABLE t (a VARCHAR, b FLOAT DEFAULT 1)"),
    ("ALTER TABLE t ADD COLUMN c TEXT", "generic", "ALTER TABLE t ADD c VARCHAR"),
    ("CREATE TABLE t (c STRUCT<x INT>)", "generic", "CREATE TABLE t (c OBJECT)"),
    ("CREATE EXTERNAL TABLE t (a INT) WITH (location = @s, file_format = (type = csv  skip_header=1 x))",
     "snowflake", "CREATE EXTERNAL TABLE t (a INT) LOCATION=@s FILE_FORMAT=(type=csv skip_header=1 x)"),
    # A value that was a string stays that one string.
    ("CREATE EXTERNAL TABLE t (a INT) WITH (location = 'it''s', file_format = (field_delimiter = 'a  b=true'))",
     "snowflake", "CREATE EXTERNAL TABLE t (a INT) LOCATION='it''s' FILE_FORMAT=(field_delimiter='a  b=true')"),
]


@pytest.mark.parametrize("sql,read,expected", CASES, ids=[f"{c[1]}: {c[0]}" for c in CASES])
def test_written_for_snowflake(sql, read, expected):
    assert one(sql, read) == expected


def test_snowflake_to_snowflake_keeps_its_own_spelling():
    # A statement that records its source dialect is left to its reader.
    assert one("SELECT IFF(c, 1, 2)", "snowflake") == "SELECT IFF(c, 1, 2)"


def test_read_from_snowflake_the_target_rewrites_alone():
    # The Snowflake rows do not run in the pipeline of the read dialect.
    assert one("SELECT x::INT", "snowflake", "clickhouse") == "SELECT x::Nullable(Int32)"
