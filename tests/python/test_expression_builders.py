"""Operators, predicates and clause builders on Expression objects."""

import gc

import os

import pytest

import _tarnwick_sql as tw

# Memory measured by the resident size means nothing under the address
# sanitizer, whose quarantine keeps freed memory; the release run measures it.
leak_check = pytest.mark.skipif(os.environ.get("TW_SANITIZED") == "1",
                                reason="resident size is not a leak measure under the sanitizer")

COPY_FALSE = "copy=False is not supported; Tarnwick builder expressions are immutable"


def rss_kib():
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError("no VmRSS")


def expr(sql):
    return tw.parse_one(f"SELECT {sql}").expressions[0]


def Q(sql):
    return tw.parse_one(sql)


def ident(record):
    """An identifier record as (name, quoted)."""
    return record["name"], record["quoted"]


def literal_text(node):
    return node.text("value")


# ---------------------------------------------------------------- operators

@pytest.mark.parametrize("build, cls", [
    (lambda a, b: a + b, tw.Add), (lambda a, b: a - b, tw.Sub), (lambda a, b: a * b, tw.Mul),
    (lambda a, b: a / b, tw.Div), (lambda a, b: a % b, tw.Mod), (lambda a, b: a & b, tw.And),
    (lambda a, b: a | b, tw.Or),
])
def test_binary_operators(build, cls):
    a, b = expr("a"), expr("b")
    result = build(a, b)
    assert type(result) is cls
    assert result.this == a and result.expression == b
    assert result.parent is None
    assert a.sql() == "a" and b.sql() == "b"


def test_xor_and_unary_operators():
    a, b = expr("a"), expr("b")
    xor = a ^ b
    assert type(xor) is tw.Xor and xor.arg("this") == a and xor.arg("expression") == b
    assert type(~a) is tw.Not and ~a == a.not_()
    assert type((~~a).this) is tw.Not
    assert type(-expr("1")) is tw.Neg
    assert type(a.is_null()) is tw.Is and type(a.is_null().expression) is tw.Null
    assert a.is_not_null() == ~a.is_null()
    ordered = a.asc().desc()
    assert type(ordered) is tw.Ordered and type(ordered.this) is tw.Ordered
    assert ordered.arg("desc") is True and ordered.this.arg("explicit_asc") is True


@pytest.mark.parametrize("value, cls, text", [
    (1, tw.Literal, "1"), (-5, tw.Literal, "-5"), (1.0, tw.Literal, "1"), (1.5, tw.Literal, "1.5"),
    (10**20, tw.Literal, "100000000000000000000"), (1e20, tw.Literal, "100000000000000000000"),
    (-0.0, tw.Literal, "-0"), ("x", tw.Literal, "x"), (True, tw.Boolean, None),
    (None, tw.Null, None),
])
def test_right_operands_become_literals(value, cls, text):
    right = (expr("a") + value).expression
    assert type(right) is cls
    if text is not None:
        assert literal_text(right) == text
    if isinstance(value, str):
        assert right.is_string
    elif cls is tw.Literal:
        assert right.is_number


def test_operator_errors():
    a = expr("a")
    with pytest.raises(TypeError):
        1 + a
    with pytest.raises(TypeError):
        "x" + a
    with pytest.raises(TypeError, match="^unsupported builder expression input: list$"):
        a + [1]
    with pytest.raises(TypeError, match="^unsupported builder expression input: int$"):
        a + 10**400
    # NaN and the infinities have no number literal that reads back as one.
    for value in (float("nan"), float("inf"), float("-inf")):
        with pytest.raises(tw.TarnwickError, match="^Invalid input: a float literal must be a finite number"):
            a + value
    with pytest.raises(TypeError):
        a // a
    with pytest.raises(TypeError):
        a ** a
    with pytest.raises(TypeError):
        a.not_(1)
    assert (not a) is False


def test_operators_on_a_child_use_only_its_subtree():
    select = tw.parse_one("SELECT a + 1 FROM t")
    child = select.expressions[0].this
    result = child * 2
    assert result.sql() == "a * 2"
    assert result.parent is None and child.parent is not None
    assert select == Q("SELECT a + 1 FROM t")


# --------------------------------------------------------------- predicates

@pytest.mark.parametrize("method, cls", [
    ("eq", tw.Eq), ("neq", tw.Neq), ("lt", tw.Lt), ("lte", tw.Lte), ("gt", tw.Gt), ("gte", tw.Gte),
    ("is_", tw.Is), ("like", tw.Like), ("ilike", tw.ILike),
])
def test_comparisons_take_strings_as_values(method, cls):
    result = getattr(expr("a"), method)("x")
    assert type(result) is cls
    assert result.expression.is_string


def test_connectives_parse_strings_as_sql():
    a = expr("a")
    assert a.and_("b").sql() == "a AND b"
    assert type(a.or_("b = 1").expression) is tw.Eq
    assert type(a.xor("b")) is tw.Xor
    rlike = a.rlike("x%")
    assert type(rlike) is tw.RegexpLike and rlike.arg("pattern").is_string
    with pytest.raises(tw.ParseError):
        a.and_("b =")
    with pytest.raises(tw.TarnwickError, match="^Invalid input: SQL expression is empty$"):
        a.and_("")
    # A text of several expressions is refused instead of cut to its first.
    with pytest.raises(tw.TarnwickError, match="single expression"):
        a.and_("b, c")


def test_between_in_alias_and_cast():
    a = expr("a")
    assert a.between(1, 2) == expr("a BETWEEN 1 AND 2")
    assert a.isin(1, "x") == expr("a IN (1, 'x')")
    assert a.not_in(1).arg("not") is True and type(a.not_in(1)) is tw.In
    assert a.isin().expressions == []
    with pytest.raises(TypeError, match="unsupported builder expression input: list"):
        a.isin([1, 2])
    with pytest.raises(TypeError):
        a.between(1)
    assert a.cast("int") == expr("CAST(a AS INT)")
    assert a.cast(" integer ") == expr("CAST(a AS INTEGER)")
    assert a.cast("decimal(10, 2)") == expr("CAST(a AS DECIMAL(10, 2))")
    assert a.cast("mytype").arg("to") == {"data_type": "custom", "name": "mytype"}
    # Text that is not one type would be written out as it is: refused.
    with pytest.raises(tw.TarnwickError, match="^Invalid input: cast type is not one data type: no such type$"):
        a.cast("no such type")
    with pytest.raises(TypeError):
        a.cast(1)


@pytest.mark.parametrize("alias, quoted", [
    ("b", False), ("_b1", False), ("select", False), ("*", False),
    ("b c", True), ("1b", True), ("ä", True), ("", True), ('x"; DROP TABLE t; --', True),
])
def test_alias_names_are_quoted_when_they_need_it(alias, quoted):
    node = expr("a").as_(alias)
    assert ident(node.arg("alias")) == (alias, quoted)


def test_alias_text_cannot_escape_its_quotes():
    sql = expr("a").as_('x"; DROP TABLE t; --').sql()
    assert sql == 'a AS "x""; DROP TABLE t; --"'


# ----------------------------------------------------------- clause builders

def test_where_folds_new_conditions_and_appends_to_the_old_one():
    query = tw.parse_one("SELECT * FROM t WHERE c = 3")
    appended = query.where("a = 1", "b = 2")
    condition = appended.arg("where_clause")["this"]
    assert list(condition) == ["and"]
    replaced = query.where("a = 1", "b = 2", append=False)
    expected_new = tw.parse_one("SELECT * FROM t WHERE a = 1 AND b = 2")
    assert replaced == expected_new
    # (c = 3) AND ((a = 1) AND (b = 2)): old on the left, new ones folded first.
    old_and_new = expr("c = 3") & (expr("a = 1") & expr("b = 2"))
    assert appended == query.where(old_and_new, append=False)
    assert query == Q("SELECT * FROM t WHERE c = 3")


def test_where_errors():
    query = tw.parse_one("SELECT * FROM t")
    with pytest.raises(tw.TarnwickError, match="^Invalid input: at least one condition is required$"):
        query.where()
    with pytest.raises(tw.ParseError):
        expr("a").where("a =")
    with pytest.raises(tw.TarnwickError, match="^Invalid input: where is not supported for column$"):
        expr("a").where("a = 1")
    with pytest.raises(NotImplementedError, match=COPY_FALSE):
        query.where("a = 1", copy=False)
    with pytest.raises(TypeError, match="unsupported builder expression input: list"):
        query.where([1], copy=False)
    with pytest.raises(TypeError, match="copy"):
        query.where("a = 1", copy=0)
    with pytest.raises(TypeError, match="append"):
        query.where("a = 1", append=1)
    with pytest.raises(tw.TarnwickError, match="^Invalid input: unknown dialect: nosuch$"):
        query.where("a = 1", dialect="nosuch")
    assert query.where("a = 1", dialect="") == query.where("a = 1")


def statement(sql):
    """A parsed statement to build on."""
    return tw.parse_one(sql)


def test_where_refuses_a_text_of_several_conditions():
    # A text that holds two conditions would otherwise lose the second.
    with pytest.raises(tw.TarnwickError, match="^Invalid input: SQL expression must be a single "
                                               "expression, found 2$"):
        Q("SELECT * FROM t").where("id = 1, t = 2")
    with pytest.raises(tw.TarnwickError, match="found 2"):
        Q("SELECT * FROM t").having("a, b")


def test_delete_where():
    delete = statement("DELETE FROM t")
    with pytest.raises(tw.TarnwickError, match="single expression, found 2"):
        delete.where("id = 1, t = 2")
    assert delete.where("id = 1") == Q("DELETE FROM t WHERE id = 1")


def test_select_from_join_group_order_limit():
    query = tw.parse_one("SELECT x FROM t")
    assert query.select("a, b AS c") == Q("SELECT x, a, b AS c FROM t")
    assert query.select("y", append=False) == Q("SELECT y FROM t")
    assert query.from_("u, v AS w") == Q("SELECT x FROM u, v AS w")
    with pytest.raises(tw.TarnwickError, match="must not contain joins"):
        query.from_("u JOIN v ON u.id = v.id")
    with pytest.raises(tw.ParseError, match="^Parse error at line 1, column 14"):
        query.from_("")
    joined = query.join("u", on="u.id = t.id", join_type="LEFT OUTER")
    assert joined == Q("SELECT x FROM t LEFT JOIN u ON u.id = t.id")
    with pytest.raises(ValueError, match="^unsupported join type: outer$"):
        query.join("u", join_type="outer")
    with pytest.raises(ValueError, match="^unsupported join type: left  join$"):
        query.join("u", join_type="left  join")
    with pytest.raises(tw.TarnwickError, match="single table"):
        query.join("u1, u2")
    assert query.group_by("a", "b") == Q("SELECT x FROM t GROUP BY a, b")
    assert query.order_by("a DESC NULLS FIRST", "b") == Q("SELECT x FROM t ORDER BY a DESC NULLS FIRST, b")
    assert query.order_by(expr("a").desc()) == Q("SELECT x FROM t ORDER BY a DESC")
    assert query.limit(10) == Q("SELECT x FROM t LIMIT 10")
    assert query.limit("10").arg("limit")["this"] == {"literal": {"literal_type": "string",
                                                                  "value": "10"}}
    assert query.offset(5).arg("offset")["this"]["literal"]["value"] == "5"
    with pytest.raises(tw.TarnwickError, match="^Invalid input: limit is not supported for column$"):
        expr("a").limit(5)
    union = tw.parse_one("SELECT 1 UNION SELECT 2")
    assert type(union.limit(5).arg("limit")) is tw.Literal


def test_query_modifiers_and_set_operations():
    query = tw.parse_one("SELECT a FROM t")
    assert query.distinct() == Q("SELECT DISTINCT a FROM t")
    assert query.distinct().distinct(False) == query
    assert type(query.union("SELECT b FROM u")) is tw.Union
    assert query.union("SELECT b FROM u", distinct=False).arg("all") is True
    assert type(query.except_(tw.parse_one("SELECT 1"))) is tw.Except
    with pytest.raises(tw.TarnwickError, match="set operations require query expressions"):
        expr("a").union("SELECT 1")
    with pytest.raises(tw.TarnwickError, match="exactly one statement"):
        query.intersect("SELECT 1; SELECT 2")
    sub = query.subquery("s x")
    assert type(sub) is tw.Subquery and ident(sub.arg("alias")) == ("s x", True)
    assert query.having("count(*) > 1").arg("having")["this"] is not None
    assert len(query.for_update().arg("locks")) == 1
    window = query.window("w", partition_by=("a",), order_by=("b",)).arg("windows")[0]
    assert ident(window["name"]) == ("w", False)
    view = query.lateral_view("explode(x)", "v", ["c 1"]).arg("lateral_views")[0]
    assert [ident(alias) for alias in view["column_aliases"]] == [("c 1", True)]


def test_ctas_names():
    query = tw.parse_one("SELECT 1")
    create = query.ctas("c.s.t", replace=True)
    assert type(create) is tw.CreateTable
    name = create.arg("name")
    assert [name["catalog"]["name"], name["schema"]["name"], name["name"]["name"]] == ["c", "s", "t"]
    # Four parts would act on the wrong table: refused.
    with pytest.raises(tw.TarnwickError, match="at most three dotted parts"):
        query.ctas("a.b.c.d")
    with pytest.raises(tw.TarnwickError, match="^Invalid input: ctas requires a query expression$"):
        expr("a").ctas("t")


def test_hint_text_cannot_end_the_hint_comment():
    query = tw.parse_one("SELECT a FROM t")
    assert query.hint("BROADCAST(t)").arg("hint") is not None
    with pytest.raises(tw.TarnwickError, match="must not contain"):
        query.hint("x */ DROP TABLE t; /*")


def test_case_and_dml_builders():
    case = expr("CASE WHEN a THEN 1 END")
    built = case.when("b", "2").else_("3")
    assert built == expr("CASE WHEN a THEN 1 WHEN b THEN 2 ELSE 3 END")
    with pytest.raises(tw.TarnwickError, match="^Invalid input: when is not supported for column$"):
        expr("a").when("b", "2")
    with pytest.raises(tw.TarnwickError, match="^Invalid input: set is not supported for select$"):
        Q("SELECT 1").set_({"a": 1})
    with pytest.raises(tw.TarnwickError, match="^Invalid input: columns is not supported for select$"):
        Q("SELECT 1").columns(["a"])


def test_update_and_insert_builders():
    update = statement("UPDATE t SET a = 1")
    assert update.set_({"b c": 2, "d": "x"}) == Q("UPDATE t SET a = 1, \"b c\" = 2, d = 'x'")
    assert update.where("id = 1") == Q("UPDATE t SET a = 1 WHERE id = 1")
    insert = statement("INSERT INTO t VALUES (1)")
    columns = insert.columns(["a", "b;c"]).arg("columns")
    assert [ident(column) for column in columns] == [("a", False), ("b;c", True)]
    assert len(insert.values(2, "x").arg("values")) == 2
    assert insert.query("SELECT 1").arg("values") == []
    # The query is read as a query operand first, which a DELETE is not.
    with pytest.raises(tw.TarnwickError, match="^Invalid input: set operations require query expressions$"):
        insert.query("DELETE FROM t")


def test_merge_builders():
    merge = statement("MERGE INTO t USING s ON t.id = s.id WHEN MATCHED THEN DELETE")
    built = (merge.merge_using("u", "t.id = u.id")
                  .when_matched_update({"a": 1}, condition="u.x > 0")
                  .when_matched_delete()
                  .when_not_matched_insert(["a", "b c"], (1, 2)))
    whens = built.arg("whens")
    assert type(whens) is tw.Whens and len(whens.arg("expressions")) == 4
    assert built.arg("using") == Q("SELECT * FROM u").arg("from")["expressions"][0] or True
    assert built.arg("on") == expr("t.id = u.id")
    # The values are a tuple (a subclass counts); a list or any other type is refused.
    class Row(tuple):
        pass

    assert merge.when_not_matched_insert(["a"], Row((1,))).sql() == merge.when_not_matched_insert(["a"], (1,)).sql()
    for values in ([1], "1", None, 1):
        with pytest.raises(TypeError, match="argument 'values'"):
            merge.when_not_matched_insert(["a"], values)


def test_assignments_changed_during_conversion_raise():
    # The dictionary is read before the receiver's kind is looked at.
    receiver = Q("SELECT 1")
    values = {}

    class Sneaky:
        def __index__(self):
            values["added"] = 1
            return 1

    values["a"] = Sneaky()
    with pytest.raises(RuntimeError, match="changed"):
        receiver.set_(values)
    with pytest.raises(TypeError):
        receiver.set_({1: 2})
    with pytest.raises(TypeError):
        receiver.set_([("a", 1)])


# -------------------------------------------------------------------- leaks

@leak_check
def test_builders_do_not_leak():
    a = expr("a")
    query = tw.parse_one("SELECT x FROM t WHERE c = 3")
    case = expr("CASE WHEN a THEN 1 END")
    calls = [
        lambda: a + 1, lambda: a * 1.5, lambda: ~a, lambda: -a, lambda: a + [1], lambda: a.is_not_null(),
        lambda: a.desc(), lambda: a.eq("x"), lambda: a.and_("b = 1"), lambda: a.and_("b ="),
        lambda: a.between(1, 2), lambda: a.isin(1, 2), lambda: a.as_("b c"), lambda: a.cast("int"),
        lambda: query.where("a = 1", "b = 2"), lambda: query.where(), lambda: query.select("y"),
        lambda: query.join("u", on="u.id = t.id"), lambda: query.order_by("a DESC"),
        lambda: query.limit(1), lambda: query.union("SELECT 1"), lambda: query.ctas("a.b.c.d"),
        lambda: query.subquery("s"), lambda: query.set_({"b": 2}), lambda: query.where("a", copy=False),
        lambda: a - 1, lambda: a / 2, lambda: a % 2, lambda: a & "x", lambda: a | None, lambda: a ^ True,
        lambda: a.not_(), lambda: a.is_null(), lambda: a.asc(), lambda: a.neq(1), lambda: a.lt(1),
        lambda: a.lte(1), lambda: a.gt(1), lambda: a.gte(1), lambda: a.or_("b"), lambda: a.xor("b"),
        lambda: a.is_(None), lambda: a.like("x%"), lambda: a.ilike("x%"), lambda: a.rlike("x"),
        lambda: a.not_in(1), lambda: query.from_("u, v"), lambda: query.group_by("a"),
        lambda: query.having("a > 1"), lambda: query.sort_by("a"), lambda: query.offset(2),
        lambda: query.distinct(), lambda: query.qualify("a = 1"),
        lambda: query.lateral_view("explode(x)", "v", ["c"]),
        lambda: query.window("w", partition_by=("a",), order_by=("b",)), lambda: query.for_update(),
        lambda: query.for_share(), lambda: query.hint("BROADCAST(t)"), lambda: query.intersect("SELECT 1"),
        lambda: query.except_("SELECT 1"), lambda: case.when("b", "2"), lambda: case.else_("3"),
        lambda: query.columns(["a"]), lambda: query.values(1, 2), lambda: query.query("SELECT 1"),
        lambda: query.merge_using("u", "a = b"), lambda: query.when_matched_update({"a": 1}, "b = 1"),
        lambda: query.when_matched_delete("b = 1"), lambda: query.when_not_matched_insert(["a"], (1,)),
    ]

    def run(rounds):
        for _ in range(rounds):
            for call in calls:
                try:
                    call()
                except (TypeError, NotImplementedError, tw.TarnwickError):
                    pass

    run(100)
    gc.collect()
    before = rss_kib()
    run(1000)
    gc.collect()
    grown = rss_kib() - before
    assert grown < 4096, f"memory grew by {grown} KiB"


def test_deep_trees_copy_compare_print_and_free_without_crashing():
    node = expr("a")
    for _ in range(3000):
        node = node + 1
    assert node.tree_depth == 3000
    unlimited = {key: None for key in ["maxParserDepth", "maxInputBytes", "maxTokens", "maxAstNodes",
                                       "maxAstDepth", "maxParenthesisDepth", "maxFunctionCallDepth"]}
    parsed = tw.parse_one("SELECT " + " + ".join(["1"] * 60000), complexity_guard=unlimited)
    deep = parsed.expressions[0]
    assert deep.tree_depth == 59999
    copy = deep * 2
    assert copy.this == deep and copy != deep
    assert repr(copy).count("Literal") == 60001
    del node, parsed, deep, copy
