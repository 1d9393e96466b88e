"""The module's builder functions, the faults they refuse, and the round trip
of built statements through the writers and readers of several dialects."""

import pytest

import _tarnwick_sql as tw

COPY_FALSE = "copy=False is not supported; Tarnwick builder expressions are immutable"


def Q(sql, read=None):
    return tw.parse_one(sql, read=read)


def E(sql):
    return tw.parse_one(f"SELECT {sql}").expressions[0]


def sql_of(node, dialect="generic"):
    return node.sql(dialect)


# ------------------------------------------------------------ built trees

BUILT = [
    ("select of a text and an operator", lambda: tw.select("a", "b + 1"), "SELECT a, b + 1"),
    ("select of nothing", lambda: tw.select(), None),
    ("select of a string literal", lambda: tw.select(tw.lit("x")), "SELECT 'x'"),
    ("from_ with an empty list", lambda: tw.from_("t").select("a"), "SELECT a FROM t"),
    ("and_ of one", lambda: tw.and_("a = 1"), None),
    ("and_ of three", lambda: tw.and_("a", "b", "c"), None),
    ("or_ of two", lambda: tw.or_("a = 1", tw.col("b").eq(2)), None),
    ("union of two texts", lambda: tw.union("SELECT 1", "SELECT 2"), "SELECT 1 UNION SELECT 2"),
    ("union all", lambda: tw.union("SELECT 1", "SELECT 2", distinct=False), "SELECT 1 UNION ALL SELECT 2"),
    ("intersect", lambda: tw.intersect("SELECT a FROM t", tw.select("a").from_("s")),
     "SELECT a FROM t INTERSECT SELECT a FROM s"),
    ("except_", lambda: tw.except_("SELECT a FROM t", "SELECT a FROM s"), "SELECT a FROM t EXCEPT SELECT a FROM s"),
    ("update in order", lambda: tw.update("t", {"a": 1, "b": None}, where="id = 2"),
     "UPDATE t SET a = 1, b = NULL WHERE id = 2"),
    ("update with from", lambda: tw.update("t", {"a": "x"}, from_="s, u"), "UPDATE t SET a = 'x' FROM s, u"),
    ("delete", lambda: tw.delete("s.t", where="id = 1"), "DELETE FROM s.t WHERE id = 1"),
    ("insert values", lambda: tw.insert("VALUES (1, 2)", "t", columns=["a", "b"]),
     "INSERT INTO t (a, b) VALUES (1, 2)"),
    ("insert query", lambda: tw.insert("SELECT * FROM s", "t"), "INSERT INTO t SELECT * FROM s"),
    ("column with a table", lambda: tw.col("b", table="s.t"), "SELECT s.t.b"),
    ("func keeps its name", lambda: tw.func("my_fn", "a", 1), "SELECT my_fn(a, 1)"),
    ("extract", lambda: tw.extract("year", "d"), "SELECT EXTRACT(YEAR FROM d)"),
    ("case", lambda: tw.case().when("a = 1", "'x'").else_("'y'"), "SELECT CASE WHEN a = 1 THEN 'x' ELSE 'y' END"),
    ("case with operand", lambda: tw.case("a").when("1", "2"), "SELECT CASE a WHEN 1 THEN 2 END"),
    ("not_", lambda: tw.not_("a = 1"), "SELECT NOT a = 1"),
    ("alias_", lambda: tw.alias_("a + 1", "b"), "SELECT a + 1 AS b"),
]


@pytest.mark.parametrize("build,sql", [(b, s) for _, b, s in BUILT if s is not None],
                         ids=[n for n, _, s in BUILT if s is not None])
def test_builders_make_the_tree_the_sql_text_reads_to(build, sql):
    built = build()
    # A statement is compared with the statement, an expression with the
    # only item of "SELECT <expression>".
    expected = Q(sql)
    if not isinstance(built, tw.Select) and isinstance(expected, tw.Select):
        expected = expected.expressions[0]
    assert canonical(built.to_dict()) == canonical(expected.to_dict())


def test_select_and_connectives_shapes():
    built = tw.select("a", "b + 1")
    assert isinstance(built, tw.Select)
    items = built.expressions
    assert isinstance(items[0], tw.Column) and isinstance(items[1], tw.Add)
    assert tw.select().expressions == []
    # A text is SQL, a lit() string a value.
    assert isinstance(tw.select("x").expressions[0], tw.Column)
    assert isinstance(tw.select(tw.lit("x")).expressions[0], tw.Literal)
    assert tw.and_("a = 1") == E("a = 1")
    three = tw.and_("a", "b", "c")
    assert isinstance(three, tw.And) and isinstance(three.arg("left"), tw.And)
    assert three == E("a AND b AND c")
    assert tw.or_("a", "b", "c") == E("a OR b OR c")


def test_union_is_plain_and_both_sides_must_be_queries():
    built = tw.union("SELECT 1", "SELECT 2")
    assert isinstance(built, tw.Union)
    assert isinstance(built.arg("left"), tw.Select) and isinstance(built.arg("right"), tw.Select)
    assert built.arg("all") is False and built.arg("distinct") is False
    with pytest.raises(tw.TarnwickError, match="^Invalid input: set operations require query expressions$"):
        tw.union(tw.col("a"), "DELETE FROM t")
    with pytest.raises(tw.TarnwickError, match="^Invalid input: set operations require query expressions$"):
        tw.union("DELETE FROM t", "SELECT 1")
    with pytest.raises(tw.TarnwickError, match="^Invalid input: builder SQL must contain exactly one statement$"):
        tw.union("SELECT 1; SELECT 2", "SELECT 3")


def test_insert_and_update():
    with pytest.raises(TypeError, match="columns.*Can't extract `str` to `Vec`"):
        tw.insert("VALUES (1)", "t", columns="a")
    with pytest.raises(tw.TarnwickError, match="^Invalid input: builder SQL must contain exactly one statement$"):
        tw.insert("SELECT 1; SELECT 2", "t")
    with pytest.raises(tw.TarnwickError, match="^Invalid input: insert query requires a query expression$"):
        tw.insert("DELETE FROM s", "t")
    built = tw.update("t", {"a": 1, "b": None}, where="id = 2")
    assert [[part["name"] for part in pair[0]] for pair in built.arg("set")] == [["a"], ["b"]]
    assert sql_of(built) == "UPDATE t SET a = 1, b = NULL WHERE id = 2"
    assert sql_of(tw.update("t")) == sql_of(tw.update("t", None))
    with pytest.raises(TypeError):
        tw.update("t", {1: 2})
    with pytest.raises(TypeError, match="properties"):
        tw.update("t", [("a", 1)])
    with pytest.raises(tw.ParseError):
        tw.update("t", {"a": 1}, from_="1 + 1")


CONVERSIONS = [
    (True, tw.Boolean, None),
    (False, tw.Boolean, None),
    (None, tw.Null, None),
    (1.0, tw.Literal, "1"),
    (0.5, tw.Literal, "0.5"),
    (-5, tw.Literal, "-5"),
    (2**63, tw.Literal, "9223372036854775808"),
    ("a + b", tw.Literal, "a + b"),
    ("", tw.Literal, ""),
]


@pytest.mark.parametrize("value,cls,text", CONVERSIONS)
def test_lit_and_convert(value, cls, text):
    for built in (tw.lit(value), tw.convert(value), tw.convert(value, copy=True)):
        assert type(built) is cls
        if text is not None:
            assert built.text("value") == text


def test_conversion_errors_and_kinds():
    with pytest.raises(TypeError, match="^unsupported builder expression input: int$"):
        tw.lit(2**1100)
    with pytest.raises(TypeError, match="^unsupported builder expression input: list$"):
        tw.lit([1])
    # An integer subclass is an integer, an object with only a float
    # conversion a float.
    import enum

    class Size(enum.IntEnum):
        BIG = 7

    class Half:
        def __float__(self):
            return 0.5

    assert tw.lit(Size.BIG).text("value") == "7"
    assert tw.lit(Half()).text("value") == "0.5"
    # -5 is one literal, not a negation.
    assert type(tw.select(-5).expressions[0]) is tw.Literal
    assert isinstance(tw.condition("a + b"), tw.Add)
    # The table of tw.column: one, two and three parts.
    assert tw.column("a") == E("a")
    assert tw.column("a", table="t") == E("t.a")
    assert isinstance(tw.col("t.a.b"), tw.Dot)
    table = tw.table_("c.s.t")
    assert isinstance(table, tw.Table) and table.sql() == "c.s.t"
    assert [table.arg(part)["name"] for part in ("catalog", "schema", "name")] == ["c", "s", "t"]


MISC_ERRORS = [
    ("unknown builtin", lambda: tw._builder_builtin("COUNT"), ValueError, "^unknown builder function: COUNT$"),
    ("and_ of nothing", lambda: tw.and_(), ValueError, "^at least one expression is required$"),
    ("or_ of nothing", lambda: tw.or_(), ValueError, "^at least one expression is required$"),
    ("copy false first", lambda: tw.and_(copy=False), NotImplementedError, COPY_FALSE),
    ("copy false select", lambda: tw.select("a", copy=False), NotImplementedError, COPY_FALSE),
    ("copy false union", lambda: tw.union("SELECT 1", "SELECT 2", copy=False), NotImplementedError, COPY_FALSE),
    ("unknown dialect", lambda: tw.select("a", dialect="Foo"), tw.TarnwickError,
     "^Invalid input: unknown dialect: Foo$"),
    ("conversion before dialect", lambda: tw.select([1], dialect="Foo"), TypeError,
     "unsupported builder expression input: list"),
    ("copy must be bool", lambda: tw.select("a", copy=1), TypeError, "copy"),
    ("name must be str", lambda: tw.col(1), TypeError, "name"),
    ("wrap must be bool", lambda: tw.and_("a", wrap=None), TypeError, "wrap"),
    ("into must be str", lambda: tw.insert("VALUES (1)", None), TypeError, "into"),
    ("parse error", lambda: tw.condition("a ="), tw.ParseError, ""),
    ("empty fragment", lambda: tw.condition(""), tw.TarnwickError, "^Invalid input: SQL expression is empty$"),
    ("expression fragment is a union", lambda: tw.condition("1 UNION SELECT 2"), tw.TarnwickError,
     "^Invalid input: failed to parse SQL expression fragment$"),
    ("ltrim of nothing", lambda: tw._builder_builtin("ltrim"), tw.TarnwickError,
     "^Invalid input: Ltrim expects 1 argument\\(s\\), got 0$"),
    ("concat_ws of nothing", lambda: tw._builder_builtin("concat_ws"), tw.TarnwickError,
     "^Invalid input: ConcatWs expects at least one argument$"),
    ("substring of four", lambda: tw._builder_builtin("substring", "a", 1, 2, 3), tw.TarnwickError,
     "^Invalid input: Substring expects 2 or 3 arguments, got 4$"),
    ("round of three", lambda: tw._builder_builtin("round", "a", 1, 2), tw.TarnwickError,
     "^Invalid input: Round expects 1 or 2 arguments, got 3$"),
    ("count_star of one", lambda: tw._builder_builtin("count_star", "a"), tw.TarnwickError,
     "^Invalid input: CountStar expects 0 argument\\(s\\), got 1$"),
    ("join on a union", lambda: tw.union("SELECT 1", "SELECT 2").join("t"), tw.TarnwickError,
     "^Invalid input: join is not supported for union$"),
    ("ctas on a column", lambda: tw.col("a").ctas("t"), tw.TarnwickError,
     "^Invalid input: ctas requires a query expression$"),
    ("subquery twice", lambda: tw.select("1").subquery().subquery(), tw.TarnwickError,
     "^Invalid input: subquery is not supported for subquery$"),
    ("having without condition", lambda: tw.col("a").having(), tw.TarnwickError,
     "^Invalid input: at least one condition is required$"),
    ("select on a union", lambda: tw.union("SELECT 1", "SELECT 2").select("a"), tw.TarnwickError,
     "^Invalid input: select is not supported for union$"),
    ("merge using on a select", lambda: tw.select("a").merge_using("s", "a = 1"), tw.TarnwickError,
     "^Invalid input: using is not supported for select$"),
]


@pytest.mark.parametrize("call,exc,message", [c[1:] for c in MISC_ERRORS], ids=[c[0] for c in MISC_ERRORS])
def test_refusals(call, exc, message):
    with pytest.raises(exc, match=message):
        call()


def test_long_names_are_cut_in_messages():
    long = "x" * 5000
    for call in (lambda: tw._builder_builtin(long), lambda: tw.select("a", dialect=long),
                 lambda: tw.table_("a.b.c." + long), lambda: tw.func(long + "-")):
        with pytest.raises((ValueError, tw.TarnwickError)) as caught:
            call()
        assert len(str(caught.value)) < 400


def test_builtins_build_their_typed_nodes():
    count_star = tw._builder_builtin("count_star")
    assert isinstance(count_star, tw.Count) and count_star.arg("star") is True
    assert count_star.arg("this") is None
    assert sql_of(count_star) == "COUNT(*)"
    assert sql_of(tw._builder_builtin("count_distinct", "a")) == "COUNT(DISTINCT a)"
    assert isinstance(tw._builder_builtin("ltrim", "a"), tw.LTrim)
    assert tw._builder_builtin("coalesce").arg("expressions") == []
    assert sql_of(tw._builder_builtin("substring", "a", 1)) == "SUBSTRING(a, 1)"
    assert tw._builder_builtin("concat_ws", "','").arg("expressions") == []
    assert sql_of(tw._builder_builtin("current_date")) == "CURRENT_DATE"


def test_setters_and_steps():
    three = tw.select("a").from_("t").where("x = 1").where("y = 2").where("z = 3")
    condition = three.arg("where_clause")["this"]
    assert three == Q("SELECT a FROM t WHERE x = 1 AND y = 2 AND z = 3")
    assert list(condition) == ["and"]
    union = tw.union("SELECT 1", "SELECT 2").limit(5)
    assert isinstance(union.arg("limit"), tw.Literal)
    ordered = tw.select("a").from_("t").order_by("x DESC NULLS FIRST, y")
    items = ordered.arg("order_by")["expressions"]
    assert len(items) == 2 and items[0]["desc"] is True and items[0]["nulls_first"] is True
    locks = tw.select("a").from_("t").for_update().for_share().arg("locks")
    assert len(locks) == 2 and locks[0]["update"] is not None and locks[1]["update"] is None
    merge = tw.merge_into("t")
    assert isinstance(merge.arg("using"), tw.Null)
    merged = merge.merge_using("s", "t.id = s.id").when_matched_update({"a": 1}).when_matched_delete("s.gone")
    assert sql_of(merged) == ("MERGE INTO t USING s ON t.id = s.id WHEN MATCHED THEN UPDATE SET a = 1 "
                              "WHEN MATCHED AND s.gone THEN DELETE")


# ------------------------------------------------------------ mended faults

MENDED = [
    ("cast type that does not parse", lambda: tw.col("x").cast("NOT A TYPE AT ALL ))"),
     "^Invalid input: cast type is not one data type: NOT A TYPE AT ALL \\)\\)$"),
    ("cast type with more after it", lambda: tw.col("x").cast("INT); DROP TABLE t; --"),
     "^Invalid input: cast type is not one data type"),
    ("where with a second statement", lambda: Q("SELECT * FROM t").where("1; DELETE FROM t"),
     "^Invalid input: builder SQL must contain exactly one statement$"),
    ("condition with a second statement", lambda: tw.condition("1; DELETE FROM t"),
     "^Invalid input: builder SQL must contain exactly one statement$"),
    ("select list with a clause", lambda: tw.select("a FROM t"),
     "^Invalid input: SQL expression fragment must contain only expressions$"),
    ("table of four parts", lambda: tw.table_("a.b.c.d"),
     "^Invalid input: table name must have at most three dotted parts, found 4: a.b.c.d$"),
    ("update of a four-part table", lambda: tw.update("a.b.c.d", {"x": 1}), "found 4"),
    ("nan", lambda: tw.lit(float("nan")), "^Invalid input: a float literal must be a finite number, got nan$"),
    ("inf", lambda: tw.col("x").eq(float("inf")), "got inf$"),
    ("-inf", lambda: tw.select(float("-inf")), "got -inf$"),
]


@pytest.mark.parametrize("call,message", [c[1:] for c in MENDED], ids=[c[0] for c in MENDED])
def test_mended_faults_are_refused(call, message):
    with pytest.raises(tw.TarnwickError, match=message):
        call()


def test_cast_types_that_read_as_one_type():
    assert tw.col("x").cast(" integer ").arg("to")["integer_spelling"] is True
    assert sql_of(tw.col("x").cast("DECIMAL(10, 2)")) == "CAST(x AS DECIMAL(10, 2))"
    assert tw.col("x").cast("varchar") == E("CAST(x AS VARCHAR)")


# ------------------------------------------------------------ immutability

def test_chained_calls_never_change_earlier_objects():
    base = tw.select("a")
    with_from = base.from_("t")
    with_where = with_from.where("x > 1")
    with_order = with_where.order_by("a")
    assert base == tw.select("a")
    assert with_from == Q("SELECT a FROM t")
    assert with_where == Q("SELECT a FROM t WHERE x > 1")
    assert with_order == Q("SELECT a FROM t WHERE x > 1 ORDER BY a")
    case = tw.case()
    branch = case.when("a", "1")
    assert case.arg("whens") == [] and len(branch.arg("whens")) == 1


def test_a_failed_call_leaves_every_argument_unchanged():
    left = tw.select("a").from_("t")
    right = tw.col("x")
    snapshot = (sql_of(left), sql_of(right))
    props = {"a": 1, "b": [2]}
    with pytest.raises(TypeError):
        tw.update("t", props)
    assert props == {"a": 1, "b": [2]}
    with pytest.raises(tw.TarnwickError):
        tw.union(left, right)
    with pytest.raises(tw.TarnwickError):
        left.where(right, "1; DELETE FROM t")
    with pytest.raises(tw.TarnwickError):
        tw.and_(left, right, dialect="Foo")
    assert (sql_of(left), sql_of(right)) == snapshot
    assert left == Q("SELECT a FROM t") and right == E("x")


def test_deep_inputs_are_freed_and_built_without_crashing():
    # A million terms make an input chain a million deep; a run that fails
    # before building frees it, and one that succeeds builds it.
    terms = [tw.lit(1)] * 1_000_000
    with pytest.raises(tw.TarnwickError, match="^Invalid input: unknown dialect: Foo$"):
        tw.and_(*terms, dialect="Foo")
    with pytest.raises(TypeError):
        tw.and_(*terms, [1])
    built = tw.and_(*terms[:100_000])
    assert isinstance(built, tw.And)


# ------------------------------------------------------------ round trip
#
# The reader keeps how a text was spelled where the builder makes the plain
# form: parentheses, a function's written name, an explicit AS, "-5" as a
# negation, IS NULL and NOT IN as their own forms. `canonical` maps both
# sides to one spelling of each, so the comparison sees only what the
# statement means.

PRESENTATION_KEYS = {"span", "original_name", "alias_explicit_as"}


def canonical(value):
    if isinstance(value, list):
        return [canonical(item) for item in value]
    if not isinstance(value, dict):
        return value
    if len(value) == 1:
        (kind, body), = value.items()
        if kind == "paren" and isinstance(body, dict):
            return canonical(body["this"])
        if kind == "neg" and isinstance(body, dict):
            inner = canonical(body["this"])
            literal = inner.get("literal") if isinstance(inner, dict) else None
            if literal and literal["literal_type"] == "number" and not literal["value"].startswith("-"):
                return {"literal": {"literal_type": "number", "value": "-" + literal["value"]}}
            return {"neg": inner}
        if kind == "is" and isinstance(body, dict) and body.get("right") == {"null": None}:
            return {"is_null": canonical(body["left"])}
        if kind == "is_null" and isinstance(body, dict) and "postfix_form" in body:
            test = {"is_null": canonical(body["this"])}
            return {"not": {"this": test}} if body["not"] else test
        if kind == "in" and isinstance(body, dict) and body.get("not"):
            return {"not": {"this": canonical({"in": dict(body, **{"not": False})})}}
    out = {}
    for key, item in value.items():
        if key in PRESENTATION_KEYS:
            continue
        # The written name of an aggregate ("SUM").
        if key == "name" and isinstance(item, str) and "order_by" in value and "filter" in value:
            continue
        # Function names are written in upper case.
        if key == "name" and isinstance(item, str) and "args" in value:
            item = item.upper()
        out[key] = canonical(item)
    return out


DIALECTS = ["generic", "postgresql", "mysql", "sqlite", "duckdb"]

STATEMENTS = [
    ("select from where", lambda: tw.select("a", "b").from_("t").where("a > 1")),
    ("three conditions", lambda: tw.select("a").from_("t").where("a = 1", "b = 2").where(tw.col("c").is_null())),
    ("join", lambda: tw.select("t.a", "s.b").from_("t").join("s", on="t.id = s.id", join_type="left")),
    ("inner join", lambda: tw.select("*").from_("t").join("s", on=tw.col("t.id").eq(tw.col("s.id")))),
    ("group having", lambda: tw.select("a", tw._builder_builtin("count_star")).from_("t").group_by("a")
     .having("COUNT(*) > 1")),
    ("order limit offset", lambda: tw.select("a").from_("t").order_by("a DESC", tw.col("b").asc()).limit(10)
     .offset(5)),
    ("distinct", lambda: tw.select("a").from_("t").distinct()),
    ("aliased", lambda: tw.select(tw.alias_("a + 1", "b"), tw.col("c").as_("d")).from_("t")),
    ("quoted alias", lambda: tw.select(tw.col("a").as_("my col")).from_("t")),
    ("between and in", lambda: tw.select("a").from_("t").where(tw.col("a").between(1, 5), tw.col("b").isin(1, 2, 3))),
    ("not in", lambda: tw.select("a").from_("t").where(tw.col("b").not_in("x", "y"))),
    ("like", lambda: tw.select("a").from_("t").where(tw.col("a").like("x%"))),
    ("or and not", lambda: tw.select("a").from_("t").where(tw.or_("a = 1", tw.not_("b = 2")))),
    ("is not null", lambda: tw.select("a").from_("t").where(tw.col("a").is_not_null())),
    ("arithmetic", lambda: tw.select((tw.col("a") + 1) * tw.col("b") - tw.lit(2.5)).from_("t")),
    ("string literal", lambda: tw.select(tw.lit("it's")).from_("t")),
    ("null and booleans", lambda: tw.select(tw.lit(None), tw.lit(True), tw.lit(False))),
    ("negative number", lambda: tw.select(tw.lit(-5), tw.lit(-0.25))),
    ("functions", lambda: tw.select(tw.func("my_fn", "a", 0), tw._builder_builtin("upper", "b"),
                                    tw._builder_builtin("coalesce", "a", "b", 0)).from_("t")),
    ("aggregates", lambda: tw.select(tw._builder_builtin("sum", "a"), tw._builder_builtin("max", "b"),
                                     tw._builder_builtin("count_distinct", "c")).from_("t")),
    ("builtin scalars", lambda: tw.select(tw._builder_builtin("abs", "a"), tw._builder_builtin("round", "b", 2),
                                          tw._builder_builtin("lower", "c")).from_("t")),
    ("cast", lambda: tw.select(tw.col("a").cast("INT"), tw.col("b").cast("VARCHAR")).from_("t")),
    ("case", lambda: tw.select(tw.case().when("a = 1", "'one'").when("a = 2", "'two'").else_("'many'")).from_("t")),
    ("case with operand", lambda: tw.select(tw.case("a").when("1", "'one'")).from_("t")),
    ("subquery in from", lambda: tw.select("x.a").from_(tw.select("a").from_("t").subquery("x"))),
    ("qualified names", lambda: tw.select(tw.col("a", table="t")).from_(tw.table_("s.t"))),
    ("union", lambda: tw.union("SELECT a FROM t", tw.select("a").from_("s"))),
    ("union all", lambda: tw.union("SELECT a FROM t", "SELECT a FROM s", distinct=False)),
    ("intersect", lambda: tw.intersect("SELECT a FROM t", "SELECT a FROM s")),
    ("except", lambda: tw.except_("SELECT a FROM t", "SELECT a FROM s")),
    ("chained union", lambda: tw.select("a").from_("t").union(tw.select("a").from_("s"))),
    ("update", lambda: tw.update("t", {"a": 1, "b": "x", "c": None}, where="id = 2")),
    ("update by method", lambda: tw.update("t", {"a": 1}).set_({"b": 2}).where("id = 3")),
    ("delete", lambda: tw.delete("t", where="id = 1")),
    ("delete without where", lambda: tw.delete("t")),
    ("insert values", lambda: tw.insert("VALUES (1, 'a')", "t", columns=["x", "y"])),
    ("insert query", lambda: tw.insert(tw.select("a").from_("s"), "t", columns=["a"])),
    ("insert by methods", lambda: tw.insert("VALUES (1)", "t").values(2)),
    ("where on delete", lambda: tw.delete("t").where("a = 1").where("b = 2")),
    ("comparisons", lambda: tw.select("a").from_("t").where(tw.col("a").gte(1), tw.col("b").neq("z"))),
]

# Statements whose SQL in a dialect reads back as another tree or writes
# another text, with why. Each must still differ: when one comes back equal,
# remove it here.
KNOWN_DIFFERENCES = {
    ("not in", "sqlite"): "the SQLite reader makes NOT (b IN ...), written back as NOT b IN (...)",
    **{("builtin scalars", d): "the reader reads ROUND(b, 2) as a plain call, not a Round node" for d in DIALECTS},
    ("cast", "mysql"): "MySQL has no CAST to VARCHAR: the writer casts to CHAR",
    ("cast", "sqlite"): "SQLite casts to INTEGER and TEXT, which read back as other types",
    ("cast", "duckdb"): "DuckDB writes VARCHAR as TEXT",
}


@pytest.mark.parametrize("dialect", DIALECTS)
@pytest.mark.parametrize("name,build", STATEMENTS, ids=[n for n, _ in STATEMENTS])
def test_built_statements_round_trip(name, build, dialect):
    built = build()
    sql = built.sql(dialect)
    reparsed = tw.parse_one(sql, read=dialect)
    # The text the dialect writes is stable, and reads back as the tree built.
    equal = reparsed.sql(dialect) == sql and canonical(reparsed.to_dict()) == canonical(built.to_dict())
    if (name, dialect) in KNOWN_DIFFERENCES:
        assert not equal, f"{name} in {dialect} now reads back equal: remove it from KNOWN_DIFFERENCES"
    else:
        assert equal, sql
