"""An UPDATE whose FROM names its own target, written for MySQL's joined
UPDATE; ANY_VALUE's RESPECT NULLS where the target's ANY_VALUE skips NULLs;
Hive's CHAR(n)."""

import pytest

import _tarnwick_sql as tw

POLICY = ("UPDATE ph SET Address = 'x' FROM Policyholder ph INNER JOIN Policy p "
          "ON ph.PolicyholderID = p.PolicyholderID WHERE p.Product = 'Home'")
SELF = ("UPDATE products SET is_vegan = TRUE FROM products INNER JOIN safety_records "
        "ON products.product_id = safety_records.product_id WHERE products.is_cruelty_free = TRUE")

# (dialect, SQL, the text written back in that dialect)
UPDATE_CASES = [
    # The target is the FROM table of that alias or name: listed once.
    ("mysql", POLICY, "UPDATE Policyholder AS ph INNER JOIN Policy AS p ON ph.PolicyholderID = "
     "p.PolicyholderID SET ph.Address = 'x' WHERE p.Product = 'Home'"),
    ("singlestore", POLICY, "UPDATE Policyholder ph INNER JOIN Policy p ON ph.PolicyholderID = "
     "p.PolicyholderID SET ph.Address = 'x' WHERE p.Product = 'Home'"),
    ("mysql", SELF, "UPDATE products INNER JOIN safety_records ON products.product_id = "
     "safety_records.product_id SET products.is_vegan = TRUE WHERE products.is_cruelty_free = TRUE"),
    # A FROM that does not name the target joins it.
    ("mysql", "UPDATE t SET a = u.b FROM u WHERE t.id = u.id",
     "UPDATE t JOIN u ON TRUE SET t.a = u.b WHERE t.id = u.id"),
    ("mysql", "UPDATE t SET a = t2.b FROM t AS t2 WHERE t.id = t2.p",
     "UPDATE t JOIN t AS t2 ON TRUE SET t.a = t2.b WHERE t.id = t2.p"),
    # Named twice, it is no one source: the target stays apart.
    ("mysql", "UPDATE t SET a = 1 FROM t JOIN s AS t ON TRUE",
     "UPDATE t JOIN t ON TRUE JOIN s AS t ON TRUE SET t.a = 1"),
]


@pytest.mark.parametrize("dialect,sql,expected", UPDATE_CASES)
def test_update_from_written_as_joins_lists_the_target_once(dialect, sql, expected):
    assert tw.parse_one(sql, read=dialect).sql(dialect=dialect) == expected
    assert tw.transpile(sql, read=dialect, write=dialect, unsupported_level="raise") == [expected]


# A target after the first source or reached by an outer join: the writer
# alone keeps the sources' order; a transpile reports it.
@pytest.mark.parametrize("sql,written", [
    ("UPDATE x SET c = 1 FROM s, t AS x WHERE x.id = s.id",
     "UPDATE s JOIN t AS x ON TRUE SET x.c = 1 WHERE x.id = s.id"),
    ("UPDATE x SET c = 1 FROM s LEFT JOIN t AS x ON x.id = s.id",
     "UPDATE s LEFT JOIN t AS x ON x.id = s.id SET x.c = 1"),
])
def test_update_of_a_later_source_is_reported_on_transpile(sql, written):
    assert tw.parse_one(sql, read="mysql").sql(dialect="mysql") == written
    with pytest.raises(tw.TranspileError, match="outer join or after the first source"):
        tw.transpile(sql, read="mysql", write="mysql", unsupported_level="raise")


def test_clickhouse_reports_an_update_or_delete_over_other_tables():
    for sql, read in [("UPDATE t SET a = u.b FROM u WHERE t.id = u.id", "postgres"),
                      ("UPDATE t JOIN u ON u.id = t.id SET t.a = u.b", "mysql"),
                      ("DELETE FROM t USING u WHERE t.id = u.id", "postgres")]:
        with pytest.raises(tw.TranspileError, match="not supported in clickhouse"):
            tw.transpile(sql, read=read, write="clickhouse", unsupported_level="raise")
    assert tw.transpile("UPDATE t SET a = 1 WHERE b = 2", read="postgres", write="clickhouse",
                        unsupported_level="raise") == ["UPDATE t SET a = 1 WHERE b = 2"]


RESPECT = "SELECT ANY_VALUE(x RESPECT NULLS) FROM t"


def test_any_value_respect_nulls_kept_in_duckdb_own_round_trip():
    assert tw.parse_one(RESPECT, read="duckdb").sql(dialect="duckdb") == RESPECT
    assert tw.transpile(RESPECT, read="duckdb", write="duckdb", unsupported_level="raise") == [RESPECT]


# Targets whose ANY_VALUE (or its form: MAX, ARBITRARY) skips NULLs.
@pytest.mark.parametrize("target", ["duckdb", "mysql", "sqlite", "tsql", "trino"])
def test_any_value_respect_nulls_reported_where_the_pick_skips_nulls(target):
    with pytest.raises(tw.TranspileError, match="RESPECT NULLS of ANY_VALUE"):
        tw.transpile(RESPECT, read="bigquery", write=target, unsupported_level="raise")
    # Without it the call is written as before.
    assert tw.transpile("SELECT ANY_VALUE(x) FROM t", read="bigquery", write=target)


def test_any_value_respect_nulls_for_clickhouse_is_its_own_function():
    for read in ["bigquery", "duckdb"]:
        written = tw.transpile(RESPECT, read=read, write="clickhouse", unsupported_level="raise")[0]
        assert written.startswith("SELECT anyRespectNulls(x) FROM t")
    plain = tw.transpile("SELECT ANY_VALUE(x) FROM t", read="bigquery", write="clickhouse")[0]
    assert plain.startswith("SELECT any(x) FROM t")


@pytest.mark.parametrize("read", [None, "hive"])
def test_hive_keeps_char_of_a_length(read):
    kw = {} if read is None else {"read": read}
    ddl = "CREATE TABLE t (c CHAR(5), d CHAR, v VARCHAR(5))"
    assert tw.transpile(ddl, write="hive", **kw) == ["CREATE TABLE t (c CHAR(5), d STRING, v VARCHAR(5))"]
    assert tw.transpile("SELECT CAST(x AS CHAR(3))", write="hive", **kw) == ["SELECT CAST(x AS CHAR(3))"]
