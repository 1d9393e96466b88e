"""PostgreSQL's per-node transform is skipped on a statement that holds none
of the kinds it rewrites nor the rarer forms of the nodes it is handed (an
APPLY join, an ORDER BY key WITH FILL, a byte-string literal, an arrow JSON
extraction under a comparison, NOT or IN). Each form is still rewritten,
or refused, where only a nested query holds it: in a subquery, a CTE, a
derived table or a joined table."""

import pytest

import _tarnwick_sql as tw


def one(sql, read, **options):
    out = tw.transpile(sql, read, "postgres", **options)
    assert len(out) == 1, out
    return out[0]


REWRITTEN_BELOW = [
    # A byte-string literal as a BYTEA cast, in a derived table and a CTE.
    ("SELECT * FROM (SELECT b'abc' AS x) AS s", "bigquery",
     "SELECT * FROM (SELECT CAST(e'abc' AS BYTEA) AS x) AS s"),
    ("WITH c AS (SELECT b'abc' AS x) SELECT x FROM c", "bigquery",
     "WITH c AS (SELECT CAST(e'abc' AS BYTEA) AS x) SELECT x FROM c"),
    # CROSS / OUTER APPLY as LATERAL joins with ON TRUE: in a subquery, a
    # CTE, a parenthesised joined table, an UPDATE and a DELETE.
    ("SELECT x FROM t WHERE y IN (SELECT a FROM u CROSS APPLY (SELECT v.b FROM v WHERE v.k = u.k) AS w)",
     "tsql",
     "SELECT x FROM t WHERE y IN (SELECT a FROM u INNER JOIN LATERAL (SELECT v.b FROM v WHERE v.k = u.k) AS w"
     " ON TRUE)"),
    ("WITH c AS (SELECT a FROM u OUTER APPLY (SELECT b FROM v WHERE v.k = u.k) AS w) SELECT a FROM c", "tsql",
     "WITH c AS (SELECT a FROM u LEFT JOIN LATERAL (SELECT b AS b FROM v WHERE v.k = u.k) AS w ON TRUE)"
     " SELECT a FROM c"),
    ("SELECT a FROM (SELECT u.a FROM (u CROSS APPLY (SELECT 1 AS b) AS w)) AS s", "tsql",
     "SELECT a FROM (SELECT u.a AS a FROM (u INNER JOIN LATERAL (SELECT 1 AS b) AS w ON TRUE)) AS s"),
    ("UPDATE t SET a = w.b FROM s CROSS APPLY (SELECT b FROM v WHERE v.k = s.k) AS w WHERE s.id = t.id", "tsql",
     "UPDATE t SET a = w.b FROM s INNER JOIN LATERAL (SELECT b FROM v WHERE v.k = s.k) AS w ON TRUE"
     " WHERE s.id = t.id"),
    ("DELETE t FROM t CROSS APPLY (SELECT b FROM v WHERE v.k = t.k) AS w", "tsql",
     "DELETE t FROM t INNER JOIN LATERAL (SELECT b FROM v WHERE v.k = t.k) AS w ON TRUE"),
    # An arrow JSON extraction under a comparison, IN or NOT is put in
    # parentheses, deep in a subquery or a CTE.
    ("SELECT a FROM t WHERE a IN (SELECT b FROM u WHERE u.j->>'$.k' = 'v')", "mysql",
     "SELECT a FROM t WHERE a IN (SELECT b FROM u WHERE (u.j ->> 'k') = 'v')"),
    ("SELECT a FROM t WHERE a IN (SELECT b FROM u WHERE u.j->'$.k' > 1)", "mysql",
     "SELECT a FROM t WHERE a IN (SELECT b FROM u WHERE (u.j -> 'k') > 1)"),
    ("WITH c AS (SELECT j->>'$.k' IN ('a', 'b') AS f FROM u) SELECT f FROM c", "mysql",
     "WITH c AS (SELECT (j ->> 'k') IN ('a', 'b') AS f FROM u) SELECT f FROM c"),
    ("SELECT a FROM t WHERE NOT EXISTS (SELECT 1 FROM u WHERE NOT u.j->'$.k')", "mysql",
     "SELECT a FROM t WHERE NOT EXISTS(SELECT 1 FROM u WHERE NOT (u.j -> 'k'))"),
    # A kind the transform rewrites on every node, below a subquery.
    ("SELECT a FROM t WHERE b IN (SELECT IFNULL(c, 0) FROM u)", "mysql",
     "SELECT a FROM t WHERE b IN (SELECT COALESCE(c, 0) FROM u)"),
    # Nothing for the transform: the statement is written as read.
    ("SELECT a FROM t WHERE a = 1 AND b IN (SELECT c FROM u WHERE NOT d)", "mysql",
     "SELECT a FROM t WHERE a = 1 AND b IN (SELECT c FROM u WHERE NOT d)"),
]


@pytest.mark.parametrize("sql,read,expected", REWRITTEN_BELOW)
def test_rare_forms_are_rewritten_where_a_nested_query_holds_them(sql, read, expected):
    assert one(sql, read) == expected


REFUSED_BELOW = [
    ("SELECT * FROM (SELECT a FROM t ORDER BY a WITH FILL) AS s", "clickhouse", "WITH FILL"),
    ("SELECT a FROM t WHERE a IN (SELECT b FROM u ORDER BY b WITH FILL)", "clickhouse", "WITH FILL"),
]


@pytest.mark.parametrize("sql,read,construct", REFUSED_BELOW)
def test_with_fill_in_a_nested_query_is_refused(sql, read, construct):
    with pytest.raises(tw.TranspileError) as raised:
        one(sql, read, unsupported_level="raise")
    assert construct in str(raised.value)


# MySQL's bitwise aggregates read as unsigned: a window call has work only
# over one of them, and the row skips a statement without one; the window
# over one in a derived table is still wrapped whole.
BITWISE_BELOW = [
    ("SELECT * FROM (SELECT BIT_OR(x) OVER (PARTITION BY g) AS b FROM t) AS s", "postgres",
     "SELECT * FROM (SELECT COALESCE((CAST(BIT_OR(CAST(CAST(x AS DECIMAL) AS BIGINT)) OVER (PARTITION BY g)"
     " AS DECIMAL) + 18446744073709551616) % 18446744073709551616, 0) AS b FROM t) AS s"),
    ("SELECT * FROM (SELECT BIT_OR(x) OVER (PARTITION BY g) AS b FROM t) AS s", "duckdb",
     "SELECT * FROM (SELECT COALESCE((CAST(BIT_OR(CAST(ROUND(x) AS BIGINT)) OVER (PARTITION BY g) AS INT128)"
     " + 18446744073709551616) % 18446744073709551616, 0) AS b FROM t) AS s"),
    ("WITH c AS (SELECT g, BIT_AND(x) AS b FROM t GROUP BY g) SELECT b FROM c", "postgres",
     "WITH c AS (SELECT g, COALESCE((CAST(BIT_AND(CAST(CAST(x AS DECIMAL) AS BIGINT)) AS DECIMAL)"
     " + 18446744073709551616) % 18446744073709551616, 18446744073709551615) AS b FROM t GROUP BY g)"
     " SELECT b FROM c"),
    ("SELECT ROW_NUMBER() OVER (ORDER BY a) FROM t", "postgres",
     "SELECT ROW_NUMBER() OVER (ORDER BY a NULLS FIRST) FROM t"),
]


@pytest.mark.parametrize("sql,write,expected", BITWISE_BELOW)
def test_bitwise_aggregates_under_windows_below_the_root(sql, write, expected):
    out = tw.transpile(sql, "mysql", write)
    assert out == [expected]
