"""Transpiles that once wrote SQL the target cannot run or that returns other
rows there. The cases an engine of the harness can check are also rows of
tests/engines/cases/; these pin the text for the targets it has no engine for
and the reports where a target has no form."""

import pytest

import _tarnwick_sql as tw

CASES = [
    # MySQL's integer division is a keyword operator.
    ("mysql", "mysql", "SELECT 17 DIV 5, (1 + 2) DIV 3", "SELECT 17 DIV 5, (1 + 2) DIV 3"),
    # LENGTH counts bytes in MySQL, characters elsewhere.
    ("mysql", "mysql", "SELECT CHAR_LENGTH(x), LENGTH(x)", "SELECT CHAR_LENGTH(x), LENGTH(x)"),
    ("duckdb", "mysql", "SELECT length(x)", "SELECT CHAR_LENGTH(x)"),
    ("mysql", "postgresql", "SELECT LENGTH(x), CHAR_LENGTH(x)", "SELECT OCTET_LENGTH(x), LENGTH(x)"),
    # The second argument of SQLite's and DuckDB's group_concat is the separator.
    ("sqlite", "sqlite", "SELECT group_concat(v, ' / ')", "SELECT GROUP_CONCAT(v, ' / ')"),
    ("sqlite", "mysql", "SELECT group_concat(v, ' / ')", "SELECT GROUP_CONCAT(v SEPARATOR ' / ')"),
    # SQLite before 3.44 reads no ORDER BY in an aggregate: a window over
    # the whole frame concatenates in its order.
    ("mysql", "sqlite", "SELECT GROUP_CONCAT(v ORDER BY v DESC SEPARATOR '-')",
     "SELECT (SELECT DISTINCT GROUP_CONCAT(v, '-') OVER (ORDER BY v DESC ROWS BETWEEN UNBOUNDED PRECEDING"
     " AND UNBOUNDED FOLLOWING))"),
    ("mysql", "mysql", "SELECT GROUP_CONCAT(a, b)", "SELECT GROUP_CONCAT(CONCAT(a, b) SEPARATOR ',')"),
    # Regular-expression matches in each target's own form.
    ("postgresql", "duckdb", "SELECT 'Abc' ~* 'b'", "SELECT REGEXP_MATCHES('Abc', 'b', 'i')"),
    ("postgresql", "mysql", "SELECT 'Abc' ~* 'b', x ~* p", "SELECT 'Abc' REGEXP '(?i)b', x REGEXP CONCAT('(?i)', p)"),
    ("postgresql", "duckdb", "SELECT 'banana' ~ 'an'", "SELECT REGEXP_MATCHES('banana', 'an')"),
    ("mysql", "mysql", "SELECT 'abc' NOT REGEXP 'b'", "SELECT NOT 'abc' REGEXP 'b'"),
    # DuckDB's ~ matches the whole text.
    ("duckdb", "duckdb", "SELECT 'banana' ~ 'an'", "SELECT REGEXP_FULL_MATCH('banana', 'an')"),
    ("duckdb", "postgresql", "SELECT 'banana' ~ 'an', x ~ p",
     "SELECT 'banana' ~ '^(?:an)$', x ~ ('^(?:' || p || ')$')"),
    # IF has no PostgreSQL form but CASE.
    ("duckdb", "postgresql", "SELECT if(1 < 2, 'y', 'n')", "SELECT CASE WHEN 1 < 2 THEN 'y' ELSE 'n' END"),
    ("sqlite", "postgresql", "SELECT iif(1 < 2, 'y', 'n')", "SELECT CASE WHEN 1 < 2 THEN 'y' ELSE 'n' END"),
    # The grouping of set operations is written out where readers differ.
    ("sqlite", "postgresql", "SELECT 1 UNION SELECT 2 INTERSECT SELECT 2",
     "(SELECT 1 UNION SELECT 2) INTERSECT SELECT 2"),
    ("postgresql", "sqlite", "SELECT 1 UNION SELECT 2 INTERSECT SELECT 2",
     "SELECT 1 UNION SELECT * FROM (SELECT 2 INTERSECT SELECT 2)"),
    ("postgresql", "oracle", "SELECT 1 UNION SELECT 2 INTERSECT SELECT 3 INTERSECT SELECT 4",
     "SELECT 1 FROM DUAL UNION (SELECT 2 FROM DUAL INTERSECT SELECT 3 FROM DUAL INTERSECT SELECT 4 FROM DUAL)"),
    ("postgresql", "postgresql", "SELECT 1 UNION SELECT 2 INTERSECT SELECT 3 ORDER BY 1 LIMIT 1",
     "SELECT 1 UNION (SELECT 2 INTERSECT SELECT 3) ORDER BY 1 LIMIT 1"),
    ("postgresql", "postgresql", "SELECT 1 INTERSECT SELECT 2 UNION SELECT 3",
     "SELECT 1 INTERSECT SELECT 2 UNION SELECT 3"),
    ("sqlite", "sqlite", "SELECT 1 UNION SELECT 2 INTERSECT SELECT 3",
     "SELECT * FROM (SELECT 1 UNION SELECT 2) INTERSECT SELECT 3"),
    # OFFSET ... ROWS and a bare OFFSET where the target reads neither.
    ("postgresql", "mysql", "SELECT a FROM t OFFSET 1 ROWS FETCH NEXT 2 ROWS ONLY",
     "SELECT a FROM t LIMIT 2 OFFSET 1"),
    ("postgresql", "sqlite", "SELECT a FROM t OFFSET 1 ROWS FETCH NEXT 2 ROWS ONLY",
     "SELECT a FROM t LIMIT 2 OFFSET 1"),
    ("postgresql", "sqlite", "SELECT a FROM t OFFSET 38", "SELECT a FROM t LIMIT -1 OFFSET 38"),
    ("postgresql", "mysql", "SELECT a FROM t OFFSET 38", "SELECT a FROM t LIMIT 18446744073709551615 OFFSET 38"),
    ("postgresql", "sqlite", "SELECT 1 UNION SELECT 2 OFFSET 1", "SELECT 1 UNION SELECT 2 LIMIT -1 OFFSET 1"),
    ("postgresql", "postgresql", "SELECT a FROM t OFFSET 38", "SELECT a FROM t OFFSET 38"),
    # FILTER becomes a CASE argument where the target has no FILTER.
    ("postgresql", "mysql", "SELECT count(*) FILTER (WHERE id > 35), sum(n) FILTER (WHERE n < 3) FROM t",
     "SELECT COUNT(CASE WHEN id > 35 THEN 1 END), SUM(CASE WHEN n < 3 THEN n END) FROM t"),
    # MySQL's CONVERT(x, type) is a cast.
    ("mysql", "mysql", "SELECT CONVERT('42', UNSIGNED) + 1", "SELECT CAST('42' AS UNSIGNED) + 1"),
    # EXTENDED follows FUNCTION in Spark's DESCRIBE FUNCTION.
    ("spark", "spark", "DESC FUNCTION EXTENDED abs", "DESCRIBE FUNCTION EXTENDED abs"),
    ("spark", "spark", "DESC FUNCTION extended", "DESCRIBE FUNCTION extended"),
    # Redshift strings read their backslash escapes: a second pass is a fixpoint.
    ("redshift", "redshift", "SELECT 'a\\\\b', 'it\\'s'", "SELECT 'a\\\\b', 'it''s'"),
    # The source's NULL placement is carried by every ORDER BY (named windows
    # and set operations too), and by nothing else: a conflict target or an
    # index column is no sort key.
    ("sqlite", "postgresql", "INSERT INTO t (a, b) VALUES (1, 2) ON CONFLICT (a) DO UPDATE SET b = excluded.b",
     "INSERT INTO t (a, b) VALUES (1, 2) ON CONFLICT(a) DO UPDATE SET b = excluded.b"),
    ("sqlite", "duckdb", "INSERT INTO t (a, b) VALUES (1, 2) ON CONFLICT (a, b) DO NOTHING",
     "INSERT INTO t (a, b) VALUES (1, 2) ON CONFLICT(a, b) DO NOTHING"),
    ("postgresql", "duckdb", "CREATE INDEX i ON t (a DESC)", "CREATE INDEX i ON t(a DESC)"),
    ("sqlite", "postgresql", "SELECT ROW_NUMBER() OVER w FROM t WINDOW w AS (ORDER BY x)",
     "SELECT ROW_NUMBER() OVER w FROM t WINDOW w AS (ORDER BY x NULLS FIRST)"),
    ("postgresql", "mysql", "SELECT ROW_NUMBER() OVER w FROM t WINDOW w AS (ORDER BY x)",
     "SELECT ROW_NUMBER() OVER w FROM t WINDOW w AS (ORDER BY CASE WHEN x IS NULL THEN 1 ELSE 0 END, x)"),
    ("sqlite", "postgresql", "SELECT a FROM t UNION SELECT a FROM u ORDER BY a",
     "SELECT a FROM t UNION SELECT a FROM u ORDER BY a NULLS FIRST"),
    ("postgresql", "mysql", "SELECT a FROM t INTERSECT SELECT a FROM u ORDER BY a DESC",
     "SELECT a FROM t INTERSECT SELECT a FROM u ORDER BY CASE WHEN a IS NULL THEN 1 ELSE 0 END DESC, a DESC"),
    ("postgresql", "duckdb", "SELECT STRING_AGG(a, ',' ORDER BY a DESC) FROM t",
     "SELECT LISTAGG(a, ',' ORDER BY a DESC NULLS FIRST) FROM t"),
    # A negative SQLite LIMIT and MySQL's largest LIMIT are no limit.
    ("sqlite", "postgresql", "SELECT a FROM t LIMIT -1 OFFSET 38", "SELECT a FROM t OFFSET 38"),
    ("sqlite", "duckdb", "SELECT a FROM t LIMIT 38, -1", "SELECT a FROM t OFFSET 38"),
    ("sqlite", "mysql", "SELECT a FROM t LIMIT -5", "SELECT a FROM t"),
    ("sqlite", "sqlite", "SELECT a FROM t LIMIT -1 OFFSET 38", "SELECT a FROM t LIMIT -1 OFFSET 38"),
    ("sqlite", "postgresql", "SELECT a FROM t UNION SELECT b FROM u LIMIT -1 OFFSET 2",
     "SELECT a FROM t UNION SELECT b FROM u OFFSET 2"),
    ("mysql", "postgresql", "SELECT a FROM t LIMIT 38, 18446744073709551615", "SELECT a FROM t OFFSET 38"),
    ("mysql", "sqlite", "SELECT a FROM t LIMIT 18446744073709551615 OFFSET 38", "SELECT a FROM t LIMIT -1 OFFSET 38"),
    ("mysql", "mysql", "SELECT a FROM t LIMIT 38, 18446744073709551615",
     "SELECT a FROM t LIMIT 18446744073709551615 OFFSET 38"),
    ("mysql", "postgresql", "SELECT a FROM t LIMIT 18446744073709551614", "SELECT a FROM t LIMIT 18446744073709551614"),
    ("postgresql", "postgresql", "SELECT a FROM t LIMIT 1 OFFSET 2", "SELECT a FROM t LIMIT 1 OFFSET 2"),
    # StarRocks writes a TIMESTAMP cast as its TIMESTAMP call, whatever the source.
    ("postgresql", "starrocks", "SELECT CAST(x AS TIMESTAMP)", "SELECT TIMESTAMP(x)"),
    ("starrocks", "starrocks", "SELECT CAST(x AS TIMESTAMP)", "SELECT TIMESTAMP(x)"),
    # DATETIME alone would drop the fraction of a second PostgreSQL's TIMESTAMP keeps.
    ("postgresql", "mysql", "SELECT CAST(x AS TIMESTAMP)", "SELECT CAST(x AS DATETIME(6))"),
    # JSON_QUERY gives JSON, JSON_VALUE the scalar as text and NULL for an
    # object or an array.
    ("bigquery", "postgresql", "SELECT JSON_QUERY(j, '$.a.b'), JSON_VALUE(j, '$.a')",
     "SELECT JSON_EXTRACT_PATH(j, 'a', 'b'), CASE JSON_TYPEOF(JSON_EXTRACT_PATH(j, 'a')) WHEN 'object' THEN NULL"
     " WHEN 'array' THEN NULL ELSE JSON_EXTRACT_PATH_TEXT(j, 'a') END"),
    # SQLite counts week days from Sunday 0 in STRFTIME's %w.
    ("mysql", "sqlite", "SELECT DAYOFWEEK(d) FROM t", "SELECT (CAST(STRFTIME('%w', d) AS INTEGER) + 1) FROM t"),
    # DuckDB's $name is BigQuery's @name; a numbered $1 has no name to
    # follow an @ (a bare @ is no parameter): it is BigQuery's positional `?`.
    ("duckdb", "bigquery", "SELECT $name FROM t WHERE x = $other", "SELECT @name FROM t WHERE x = @other"),
    ("duckdb", "bigquery", "SELECT $1, $2", "SELECT ?, ?"),
    # Spark and Databricks bind `?` by position and no $1 or ${1}: numbered
    # parameters that stand in the order of their numbers are written `?`,
    # in the order of the text (a WITH before the query it serves).
    ("postgresql", "spark", "SELECT $1, $2 FROM t WHERE x = $3", "SELECT ?, ? FROM t WHERE x = ?"),
    ("postgresql", "databricks", "SELECT a FROM t WHERE x = $1 LIMIT $2", "SELECT a FROM t WHERE x = ? LIMIT ?"),
    ("postgresql", "spark", "WITH c AS (SELECT $1 AS a) SELECT a FROM c WHERE a > $2",
     "WITH c AS (SELECT ? AS a) SELECT a FROM c WHERE a > ?"),
    ("duckdb", "databricks", "INSERT INTO t VALUES ($1, $2)", "INSERT INTO t VALUES (?, ?)"),
    ("spark", "databricks", "SELECT ?, ? FROM t", "SELECT ?, ? FROM t"),
    # BigQuery's query parameters are positional `?` or named @name; it reads
    # no $1.
    ("postgresql", "bigquery", "SELECT a FROM t WHERE x = $1 AND y > $2", "SELECT a FROM t WHERE x = ? AND y > ?"),
    ("bigquery", "bigquery", "SELECT a FROM t WHERE x = @x AND y = @y", "SELECT a FROM t WHERE x = @x AND y = @y"),
]


@pytest.mark.parametrize("read,write,sql,expected", CASES)
def test_transpile_writes_what_the_target_runs(read, write, sql, expected):
    assert tw.transpile(sql, read=read, write=write) == [expected]


REFUSED = [
    ("postgresql", "sqlite", "SELECT 'Abc' ~* 'b'", "regular expression predicates"),
    ("mysql", "oracle", "SELECT COUNT(DISTINCT a, b) FROM t", "COUNT(DISTINCT ...) over several expressions"),
    ("mysql", "hana", "SELECT COUNT(DISTINCT a, b) FROM t", "COUNT(DISTINCT ...) over several expressions"),
    # PostgreSQL's JSON_OBJECT of text arrays; elsewhere JSON_OBJECT reads key/value pairs.
    ("postgresql", "duckdb", "SELECT json_object(k, v) FROM t", "JSON_OBJECT of an array of keys"),
    ("postgresql", "mysql", "SELECT json_object('{a, 1}')", "JSON_OBJECT of a text array"),
    # JSON_ARRAY drops NULL elements in PostgreSQL; MySQL's keeps them.
    ("postgresql", "mysql", "SELECT JSON_ARRAY(a, 1) FROM t", "dropping the NULL elements"),
    ("tsql", "sqlite", "SELECT NEXT VALUE FOR s", "NEXTVAL"),
    # DuckDB's JSONPath texts have no member for an empty key: '$.' is no
    # path and '$.""' is refused, whichever reader gave the key.
    ("duckdb", "duckdb", "SELECT j ->> '' FROM t", "an empty JSON key in a JSON path"),
    ("postgresql", "duckdb", "SELECT j -> '', j ->> 'a' FROM t", "an empty JSON key in a JSON path"),
    ("sqlite", "duckdb", "SELECT j ->> '' FROM t", "an empty JSON key in a JSON path"),
    # `?` cannot bind a number out of its order, twice, or after a gap.
    ("postgresql", "spark", "SELECT $2, $1", "numbered parameters other than"),
    ("postgresql", "databricks", "SELECT a FROM t WHERE x = $1 OR y = $1", "numbered parameters other than"),
    ("duckdb", "spark", "SELECT $2 FROM t", "numbered parameters other than"),
    ("postgresql", "spark", "WITH c AS (SELECT $2 AS a) SELECT a FROM c WHERE a > $1", "numbered parameters other"),
    # A `?` of the source beside them would move their places.
    ("generic", "databricks", "SELECT ?, $1", "numbered parameters other than"),
    ("postgresql", "bigquery", "SELECT $2, $1", "numbered parameters other than"),
    # BigQuery refuses positional and named parameters in one query.
    ("duckdb", "bigquery", "SELECT $name, $1", "numbered parameters other than"),
    ("bigquery", "bigquery", "SELECT a FROM t WHERE x = @x AND y = $1", "numbered parameters other than"),
]


@pytest.mark.parametrize("read,write,sql,feature", REFUSED)
def test_transpile_reports_what_the_target_cannot_express(read, write, sql, feature):
    with pytest.raises(tw.TranspileError, match=feature.replace("(", r"\(").replace(")", r"\)")
                       .replace(".", r"\.")):
        tw.transpile(sql, read=read, write=write, unsupported_level="raise")
    # Below raise the construct is written with a note.
    assert len(tw.transpile(sql, read=read, write=write, unsupported_level="ignore")) == 1


ROUND_TRIPS = [
    ("tsql", "COPY INTO t FROM 'a', 'b'"),
    ("generic", "SELECT a /* l */ + /* o */ b /* t */"),
    ("generic", "SELECT a + b /* t */"),
    ("mysql", "SELECT CAST('42' AS UNSIGNED) + 1"),
    ("redshift", "SELECT 'a\\\\b'"),
]


@pytest.mark.parametrize("dialect,sql", ROUND_TRIPS)
def test_text_comes_back_as_read(dialect, sql):
    assert tw.transpile(sql, read=dialect, write=dialect) == [sql]
