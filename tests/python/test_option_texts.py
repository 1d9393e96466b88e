"""Every option whose value becomes SQL text is either a plain name, checked,
or written through the one quoting routine: a caller's value never ends a
name and starts other SQL. The table below holds each such option with a
hostile value and what comes of it (a written text, or the module's own
exception); the sweep after it runs every option over the hostile names of
test_hostile_names and dollar quotes in the dialects whose readers differ
most."""

import pytest

import _tarnwick_sql as tw
from test_hostile_names import HOSTILE as NAMES, reads_back_with

# With the dollar quotes of PostgreSQL, DuckDB and ClickHouse: bare, each
# opens a string there.
HOSTILE = NAMES + ["$a$", "$$", "$a$; SELECT 2; --"]

DIALECTS = ["generic", "postgresql", "duckdb", "mysql", "tsql", "bigquery", "clickhouse", "snowflake", "oracle"]

TWO_SOURCES = "SELECT x FROM (SELECT 1 AS x), (SELECT 2 AS y)"


def qualified(sql, dialect="postgresql", **options):
    return tw.qualify_tables(tw.parse_one(sql, read=dialect), dialect=dialect, **options).sql(dialect=dialect)


def built(make, dialect="postgresql"):
    return make().sql(dialect=dialect)


# option, hostile value, how the value is given, expected text or exception.
OPTIONS = [
    ("qualify_tables alias_prefix", "$a$",
     lambda v: qualified(TWO_SOURCES, alias_prefix=v),
     'SELECT x FROM (SELECT 1 AS x) AS "$a$0", (SELECT 2 AS y) AS "$a$1"'),
    ("qualify_tables alias_prefix, canonical aliases", "$a$",
     lambda v: qualified("SELECT t.a FROM t", alias_prefix=v, canonicalize_table_aliases=True),
     'SELECT "$a$0".a FROM t AS "$a$0"'),
    ("qualify_tables alias_prefix, plain", "_q_",
     lambda v: qualified(TWO_SOURCES, alias_prefix=v),
     "SELECT x FROM (SELECT 1 AS x) AS _q_0, (SELECT 2 AS y) AS _q_1"),
    ("qualify_tables alias_prefix, duckdb", "$a$",
     lambda v: qualified(TWO_SOURCES, "duckdb", alias_prefix=v),
     'SELECT x FROM (SELECT 1 AS x) AS "$a$0", (SELECT 2 AS y) AS "$a$1"'),
    ("qualify_tables db", "$a$", lambda v: qualified("SELECT a FROM t", db=v),
     'SELECT a FROM "$a$".t AS t'),
    ("qualify_tables catalog", "x; y", lambda v: qualified("SELECT a FROM s.t", catalog=v),
     'SELECT a FROM "x; y".s.t AS t'),
    ("rename_tables mapping", "$a$",
     lambda v: tw.rename_tables(tw.parse_one("SELECT t.a FROM t"), {"t": v}).sql(dialect="postgresql"),
     'SELECT "$a$".a FROM "$a$"'),
    ("alias_", "$a$", lambda v: built(lambda: tw.alias_(tw.column("a"), v)), 'a AS "$a$"'),
    ("as_", "a; DROP TABLE t", lambda v: built(lambda: tw.column("a").as_(v)), 'a AS "a; DROP TABLE t"'),
    ("column name", "$a$", lambda v: built(lambda: tw.column(v)), '"$a$"'),
    ("column table", "a b", lambda v: built(lambda: tw.column("c", table=v)), '"a b".c'),
    ("table_", "$a$", lambda v: built(lambda: tw.select("*").from_(tw.table_(v))), 'SELECT * FROM "$a$"'),
    ("subquery alias", "$a$", lambda v: built(lambda: tw.select("a").from_("t").subquery(v)),
     '(SELECT a FROM t) "$a$"'),
    ("window name", "w; x", lambda v: built(lambda: tw.select("a").from_("t").window(v)),
     'SELECT a FROM t WINDOW "w; x" AS ()'),
    ("ctas table", "$a$", lambda v: built(lambda: tw.select("a").from_("t").ctas(v)),
     'CREATE TABLE "$a$" AS SELECT a FROM t'),
    ("lateral_view aliases", "$a$",
     lambda v: built(lambda: tw.select("a").from_("t").lateral_view("EXPLODE(x)", table_alias=v,
                                                                   column_aliases=[v]), "hive"),
     "SELECT a FROM t LATERAL VIEW EXPLODE(x) `$a$` AS `$a$`"),
    ("func name", "f(1); DROP TABLE t", lambda v: built(lambda: tw.func(v, "a")), tw.TarnwickError),
    ("extract field", "YEAR FROM a); DROP TABLE t; --",
     lambda v: built(lambda: tw.extract(v, tw.column("a"))),
     "EXTRACT('YEAR FROM A); DROP TABLE T; --' FROM a)"),
    ("cast type", "INT); DROP TABLE t; --", lambda v: built(lambda: tw.column("a").cast(v)), tw.TarnwickError),
    ("hint text", "x */ ; DROP TABLE t; --",
     lambda v: built(lambda: tw.select("a").from_("t").hint(v), "oracle"), tw.TarnwickError),
    ("join_type", "LEFT JOIN u ON 1 = 1; DROP TABLE t; --",
     lambda v: built(lambda: tw.select("a").from_("t").join("u", join_type=v)), ValueError),
]


@pytest.mark.parametrize("label, value, make, expected", OPTIONS, ids=[row[0] for row in OPTIONS])
def test_option_is_a_plain_name_or_quoted(label, value, make, expected):
    if isinstance(expected, type):
        with pytest.raises(expected):
            make(value)
        return
    assert make(value) == expected


# The hidden statement of a dollar quote opened by a prefix: the aliases
# open no string, so the literal after them stays one string and the text
# stays one statement for the readers that have dollar quotes.
@pytest.mark.parametrize("dialect", ["postgresql", "duckdb", "clickhouse", "generic"])
def test_prefix_opens_no_dollar_quote(dialect):
    sql = "SELECT x, '$a$; SELECT 2; --' AS s FROM (SELECT 1 AS x)"
    written = qualified(sql, dialect, alias_prefix="$a$")
    assert written.endswith('AS "$a$0"') or '"$a$0"' in written
    assert len(tw.parse(written, read=dialect)) == 1


def name_roads():
    """(label, make(name, dialect) -> (sql, names held)) for every option
    that names something."""
    def prefix(name, dialect):
        return qualified(TWO_SOURCES, dialect, alias_prefix=name), [name + "0", name + "1"]

    def builder(make):
        return lambda name, dialect: (make(name).sql(dialect=dialect), [name])

    return [
        ("alias_prefix", prefix),
        ("alias_", builder(lambda n: tw.select(tw.alias_(tw.column("a"), n)).from_("t"))),
        ("as_", builder(lambda n: tw.select(tw.column("a").as_(n)).from_("t"))),
        ("column", builder(lambda n: tw.select(tw.column(n)).from_("t"))),
        ("table_", builder(lambda n: tw.select("a").from_(tw.table_(n)))),
        ("subquery", builder(lambda n: tw.select("a").from_(tw.select("a").from_("t").subquery(n)))),
        ("ctas", builder(lambda n: tw.select("a").from_("t").ctas(n))),
    ]


@pytest.mark.parametrize("label, make", name_roads(), ids=[r[0] for r in name_roads()])
def test_hostile_option_names_read_back_as_one_name(label, make):
    faults = []
    for name in HOSTILE:
        for dialect in DIALECTS:
            try:
                sql, names = make(name, dialect)
            except tw.TarnwickError:
                continue
            # One statement that reads back (the names the table above
            # checks as written).
            fault = reads_back_with(sql, dialect, [])
            if fault:
                faults.append(f"{label} {dialect} {name!r}: {fault}")
    assert faults == []
