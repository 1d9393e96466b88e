"""Names and number texts from callers never become SQL: every road that
puts a caller's name into a tree (rename_tables, qualify_tables, plain data)
writes it so that the target reads back the same name, and a number literal
from plain data must be a number."""

import copy

import pytest

import _tarnwick_sql as tw

DIALECTS = tw.dialects()

# Each breaks out of a bare name in some dialect: statement ends, quotes of
# every kind the dialects use, comment openers, controls, blanks past ASCII,
# and a sort word after SQL text.
HOSTILE = [
    ";",
    "u; DROP TABLE x",
    "a FROM t; DROP TABLE x; --",
    "a'b",
    'a"b',
    "a`b",
    # Names that begin with quotes: written with the quote doubled, they
    # start with three quotes.
    '"x',
    '"',
    "'x",
    "`x",
    '"x"; DROP TABLE y; --',
    "a[b",
    "a]b",
    "a -- c",
    "a--c",
    "a/*c*/",
    "a #b",
    "a#-b",
    "a\nb",
    "a\tb",
    "a\x00b",
    "a\u00a0b",
    "a\u2028b",
    "x; DROP TABLE y DESC",
    "f(1); DROP TABLE y",
    # Words and blanks alone end no quote, but would read as other SQL bare.
    "a FROM t UNION SELECT 1",
    "u WHERE 1 = 1",
]

# Names that stay bare: plain words.
BARE = ["t", "_x1", "T2"]


def identifier_names(value, out, with_quoted=False):
    """Every identifier name in a plain-data value; with `with_quoted` each
    as (name, quoted)."""
    if isinstance(value, dict):
        if set(value) >= {"name", "quoted"} and isinstance(value["name"], str):
            out.append((value["name"], value["quoted"]) if with_quoted else value["name"])
        for item in value.values():
            identifier_names(item, out, with_quoted)
    elif isinstance(value, list):
        for item in value:
            identifier_names(item, out, with_quoted)
    return out


def reads_back_with(sql, dialect, names):
    """None when `sql` reads back in `dialect` as one statement holding every
    one of `names`, else what went wrong."""
    try:
        back = tw.parse(sql, read=dialect)
    except tw.TarnwickError as e:
        return f"{sql!r} does not read back: {e}"
    if len(back) != 1:
        return f"{sql!r} reads back as {len(back)} statements"
    found = identifier_names(back[0].to_dict(), [])
    missing = [n for n in names if n not in found]
    return f"{sql!r} reads back without {missing!r}" if missing else None


def check_roads(make):
    """Runs make(name, dialect) -> (sql, names held) over every hostile name
    and dialect; a failure must be the module's own exception."""
    faults = []
    for name in HOSTILE:
        for dialect in DIALECTS:
            try:
                sql, names = make(name, dialect)
            except tw.TarnwickError:
                continue
            fault = reads_back_with(sql, dialect, names)
            if fault:
                faults.append(f"{dialect}: {fault}")
    assert faults == []


def test_renamed_table_reads_back_as_the_name():
    tree = tw.parse_one("SELECT a FROM t")

    def make(name, dialect):
        return tw.rename_tables(tree, {"t": name}).sql(dialect=dialect), [name]

    check_roads(make)


@pytest.mark.parametrize("part", ["db", "catalog"])
def test_qualified_table_reads_back_with_the_name(part):
    tree = tw.parse_one("SELECT a FROM s.t" if part == "catalog" else "SELECT a FROM t")

    def make(name, dialect):
        qualified = tw.qualify_tables(tree, **{part: name})
        # The name as the qualifier folded it (generic lower-cases).
        held = [n for n in identifier_names(qualified.to_dict(), []) if n not in ("a", "s", "t")]
        return qualified.sql(dialect=dialect), held

    check_roads(make)


def test_plain_data_identifier_reads_back_as_the_name():
    data = tw.parse_one("SELECT a AS b FROM t").to_dict()

    def make(name, dialect):
        d = copy.deepcopy(data)
        alias = d["select"]["expressions"][0]["alias"]
        alias["this"]["column"]["name"] = {"name": name, "quoted": False, "trailing_comments": []}
        alias["alias"] = {"name": name + "2", "quoted": False, "trailing_comments": []}
        (sql,) = tw.generate(d, dialect)
        return sql, [name, name + "2"]

    check_roads(make)


@pytest.mark.parametrize("name", BARE)
def test_plain_names_stay_bare(name):
    tree = tw.parse_one("SELECT a FROM t")
    assert tw.rename_tables(tree, {"t": name}).sql() == f"SELECT a FROM {name}"
    assert tw.qualify_tables(tree, db=name.lower()).sql() == f"SELECT a FROM {name.lower()}.t AS t"


def test_names_that_are_no_plain_word_are_given_quoted():
    # Blanks alone end no quote, but a new name with one is still one name.
    tree = tw.parse_one("SELECT t.a FROM t")
    assert tw.rename_tables(tree, {"t": "u UNION SELECT 1"}).sql() == \
        'SELECT "u UNION SELECT 1".a FROM "u UNION SELECT 1"'
    assert tw.rename_tables(tree, {"t": "café"}, alias_renamed_tables=True).sql() == \
        'SELECT "café".a FROM "café" AS "café"'
    assert tw.qualify_tables(tw.parse_one("SELECT a FROM t"), db="D x", catalog="C").sql() == \
        'SELECT a FROM c."D x".t AS t'


@pytest.mark.parametrize("dialect, expected", [
    ("postgresql", 'SELECT a FROM "u; DROP TABLE x"'),
    ("mysql", "SELECT a FROM `u; DROP TABLE x`"),
    ("tsql", "SELECT a FROM [u; DROP TABLE x]"),
    ("bigquery", "SELECT a FROM `u; DROP TABLE x`"),
])
def test_renamed_name_is_quoted_with_the_targets_quotes(dialect, expected):
    tree = tw.parse_one("SELECT a FROM t")
    assert tw.rename_tables(tree, {"t": "u; DROP TABLE x"}).sql(dialect=dialect) == expected


def test_legitimate_bare_forms_are_kept():
    # Reserved words keep their quotes; names the reader took bare stay bare.
    for sql, dialect in [
        ('SELECT "select" FROM t', "postgresql"),
        ("SELECT #tmp.a FROM #tmp", "tsql"),
        ("SELECT @v", "tsql"),
        ("SELECT a$b FROM t", "snowflake"),
        ("SELECT {p: UInt8}", "clickhouse"),
    ]:
        assert tw.transpile(sql, read=dialect, write=dialect) == [sql]


def test_empty_names_are_refused():
    tree = tw.parse_one("SELECT a FROM t")
    with pytest.raises(RuntimeError, match="^Failed to decode table mapping: table names must not be empty$"):
        tw.rename_tables(tree, {"t": ""})
    for part in ("db", "catalog"):
        with pytest.raises(ValueError, match=f"argument '{part}' must not be an empty name"):
            tw.qualify_tables(tree, **{part: ""})


def number(value):
    return {"select": {**tw.parse_one("SELECT 1").to_dict()["select"],
                       "expressions": [{"literal": {"literal_type": "number", "value": value}}]}}


@pytest.mark.parametrize("value", ["1; DROP TABLE x; --", "1 UNION SELECT 2", "", "-", "e1", "0x", "1..2",
                                   "x", "1 ", "1_", "_1", "0xG", "0x1.", "0x1p", "1e1e1"])
def test_number_literal_that_is_no_number_is_refused(value):
    with pytest.raises(tw.GenerateError, match="^Failed to decode AST expression: invalid value: string .*, expected a number"):
        tw.generate(number(value))


@pytest.mark.parametrize("value, written", [
    ("1", "1"), ("-5", "-5"), ("+2", "+2"), ("1.50", "1.50"), (".5", "0.5"), ("5.", "5."), ("1e10", "1e10"),
    ("2.5E-7", "2.5E-7"), ("1_000", "1000"), ("0x1F", "0x1F"), ("NaN", "NaN"), ("inf", "inf"), ("-inf", "-inf"),
    # Texts the tokenizer itself reads as one number: an exponent without
    # digits, a hexadecimal fraction with a power-of-two exponent.
    ("1e", "1e"), ("07e", "07e"), ("0x1.8p3", "0x1.8p3"),
])
def test_number_literal_texts_are_taken(value, written):
    assert tw.generate(number(value)) == [f"SELECT {written}"]


def test_offset_of_a_delete_is_refused_not_dropped():
    with pytest.raises(tw.TranspileError, match="^Invalid input: offset is not supported for delete$"):
        tw.set_offset(tw.parse_one("DELETE FROM t WHERE a = 1"), 5)
    with pytest.raises(tw.TranspileError, match="^Invalid input: offset is not supported for update$"):
        tw.set_offset([tw.parse_one("UPDATE t SET a = 1")], 5)
    # A query takes it; a node that is no statement comes back unchanged.
    assert tw.set_offset(tw.parse_one("SELECT a FROM t"), 5).sql() == "SELECT a FROM t OFFSET 5"
    assert tw.set_offset(tw.parse_one("x + 1"), 5).sql() == "x + 1"


def test_empty_dialect_name_writes_as_generic_and_is_no_read_dialect():
    # The empty name is the default dialect's name where SQL is written; the
    # dialect SQL text is read in must be named (see test_refused_options.py).
    assert tw.transpile("SELECT a FROM t", read="generic", write="") == ["SELECT a FROM t"]
    with pytest.raises(ValueError, match="^transpile\\(\\) argument 'read' must not be an empty name$"):
        tw.transpile("SELECT a FROM t", read="", write="")
    with pytest.raises(ValueError, match="^Unknown dialect:  $"):
        tw.transpile("SELECT 1", read=" ")


def test_hex_string_holds_only_hex_digits():
    # Targets that write it as a bare 0x number would run the rest as SQL.
    for dialect in ("mysql", "postgresql", "sqlite", "spark"):
        with pytest.raises(tw.ParseError, match="Invalid hexadecimal literal"):
            tw.transpile("SELECT x'1 ; DROP TABLE t'", read=dialect, write="tsql")
    assert tw.transpile("SELECT x'1F'", read="mysql", write="tsql") == ["SELECT 0x1F"]
    for literal_type in ("hex_string", "quoted_hex_string"):
        hex_string = {"select": {**tw.parse_one("SELECT 1").to_dict()["select"],
                                 "expressions": [{"literal": {"literal_type": literal_type,
                                                              "value": "1 ; DROP TABLE t"}}]}}
        for target in ("tsql", "mysql"):
            with pytest.raises(tw.GenerateError, match="expected hexadecimal digits"):
                tw.generate(hex_string, target)


@pytest.mark.parametrize("name", ["x(1); DROP TABLE t; --", "x() UNION SELECT 1 FROM u WHERE f", 'a"b',
                                  "IDENTIFIER('x'); DROP TABLE t; --')", "f\nDROP"])
@pytest.mark.parametrize("dialect", ["postgresql", "mysql", "tsql", "bigquery", "snowflake", "sqlite"])
def test_call_name_from_plain_data_is_one_quoted_name(name, dialect):
    data = tw.parse_one("SELECT foo(1)").to_dict()
    data["select"]["expressions"][0]["function"]["name"] = name
    (sql,) = tw.generate(data, dialect)
    [tree] = tw.parse(sql, read=dialect)
    call = tree.to_dict()["select"]["expressions"][0]["function"]
    assert call["name"] == name and call["quoted"], sql


def test_call_names_the_readers_give_stay_bare():
    for sql, dialect, expected in [
        ("SELECT pg_catalog.now()", "postgresql", "SELECT pg_catalog.now()"),
        ("SELECT IDENTIFIER('f')(1)", "snowflake", "SELECT IDENTIFIER('f')(1)"),
        ("SELECT a FROM t GROUP BY GROUPING SETS ((a))", "postgresql", "SELECT a FROM t GROUP BY GROUPING SETS ((a))"),
        ("SELECT \"my f\"(1)", "postgresql", "SELECT [my f](1)"),
    ]:
        assert tw.transpile(sql, read=dialect, write="tsql" if "my f" in sql else dialect) == [expected]


# Typed calls that hold their name as text: aggregates, COUNT and IF (as the
# targets that write the name as it was written read it).
TYPED_CALL_NAMES = [("SELECT SUM(x)", "sum", "name"), ("SELECT ARRAY_AGG(x)", "array_agg", "name"),
                    ("SELECT COUNT(x)", "count", "original_name"), ("SELECT IF(a, 1, 2)", "if_func", "original_name")]


@pytest.mark.parametrize("name", ["x; DROP TABLE t", "x(1) UNION SELECT 1 FROM u WHERE f", "a`b", 'a"b', "f\nDROP",
                                  "SUM(1) + MAX"])
@pytest.mark.parametrize("sql, key, field", TYPED_CALL_NAMES)
def test_typed_call_name_from_plain_data_is_one_name(sql, key, field, name):
    data = tw.parse_one(sql, read="clickhouse").to_dict()
    data["select"]["expressions"][0][key][field] = name
    written = 0
    for dialect in DIALECTS:
        (out,) = tw.generate(data, dialect)
        [tree] = tw.parse(out, read=dialect)
        call = tree.to_dict()["select"]["expressions"][0]
        if "function" in call:
            # The text is one quoted name (in the target's function-name
            # case where it folds one); no other target writes it.
            assert call["function"]["name"].lower() == name.lower() and call["function"]["quoted"], (dialect, out)
            written += 1
    assert written > 0


@pytest.mark.parametrize("sql, key, field", TYPED_CALL_NAMES)
def test_typed_call_name_that_is_no_name_is_refused(sql, key, field):
    data = tw.parse_one(sql, read="clickhouse").to_dict()
    for name in ["", "a\x00b"]:
        data["select"]["expressions"][0][key][field] = name
        with pytest.raises(tw.GenerateError, match="no name"):
            tw.generate(data, "clickhouse")


def test_typed_call_names_the_readers_give_are_written_as_read():
    for sql, dialect in [("SELECT sum(x), CoUnT(y), myAgg(z) FILTER(WHERE y)", "clickhouse"),
                         ("SELECT Sum(x), count(*), APPROX_COUNT_DISTINCT(z)", "bigquery"),
                         ("SELECT sum(x), `IF`(a, 1, 2)", "drill")]:
        assert tw.transpile(sql, read=dialect, write=dialect) == [sql]


def test_star_given_as_a_table_or_db_name_is_one_quoted_name():
    # "*" stays bare only where it stands for every column.
    tree = tw.parse_one("SELECT t.a FROM t")
    assert tw.rename_tables(tree, {"t": "*"}).sql() == 'SELECT "*".a FROM "*"'
    assert tw.qualify_tables(tw.parse_one("SELECT a FROM t"), db="*").sql() == 'SELECT a FROM "*".t AS t'
    assert tw.qualify_tables(tw.parse_one("SELECT a FROM s.t"), catalog="*").sql(dialect="tsql") == \
        "SELECT a FROM [*].s.t AS t"


@pytest.mark.parametrize("word", ["SELECT", "from", "Where", "HAVING", "UNION", "JOIN", "USING", "WITH", "INTO",
                                  "SET", "DELETE", "INSERT", "CREATE", "DROP", "QUALIFY", "LATERAL", "UNPIVOT",
                                  "MINUS", "NATURAL", "CROSS", "ON", "on", "ONLY", "LEADING", "Both"])
def test_name_that_is_a_clause_word_reads_back_on_every_target(word):
    # Quoted whether or not the target reserves the word (a target that
    # folds bare names to upper case writes it so: the same name there).
    tree = tw.parse_one("SELECT a FROM t")
    faults = []
    for dialect in DIALECTS:
        sql = tw.rename_tables(tree, {"t": word}).sql(dialect=dialect)
        [back] = tw.parse(sql, read=dialect)
        names = [n.lower() for n in identifier_names(back.to_dict(), [])]
        if word.lower() not in names:
            faults.append(f"{dialect}: {sql}")
    assert faults == []


# A name quoted in the source is one name in the output, quoted once by the
# target's rules: statements that hold their object names as text (GRANT,
# REVOKE, USE, DROP NAMESPACE, SET), qualified calls and named arguments.

QUOTES = '"`[]'


def names_of(sql, dialect, written_as_procedure=False):
    """The identifier names of `sql` read in `dialect`; None when a statement
    is held as text there (its names are not read), or, for a written text
    (`written_as_procedure`), hands its names to a procedure as texts (T-SQL's
    EXEC sp_rename 's.t', 'u')."""
    names = []
    for tree in tw.parse(sql, read=dialect):
        data = tree.to_dict()
        if "command" in data or (written_as_procedure and "execute" in data):
            return None
        identifier_names(data, names, True)
    return names


@pytest.mark.parametrize(
    "dialect, sql",
    [
        ("postgres", 'GRANT SELECT ON "t" TO "u"'),
        ("postgres", 'GRANT SELECT ON TABLE "s"."T" TO "u" WITH GRANT OPTION'),
        ("snowflake", 'GRANT SELECT ON t TO u AS "Owner"'),
        ("postgres", 'REVOKE SELECT ON "s".t FROM u CASCADE'),
        ("postgres", 'GRANT SELECT("c", d) ON "t" TO u'),
        ("mysql", "GRANT SELECT ON `t` TO u"),
        ("mysql", "GRANT SELECT ON `db`.* TO u"),
        ("tsql", "GRANT SELECT ON [t] TO u"),
        ("snowflake", 'USE SCHEMA "A"."B"'),
        ("snowflake", 'USE "A"'),
        ("snowflake", 'USE DATABASE "my db"'),
        ("databricks", "USE `a b`"),
        ("spark", "DROP NAMESPACE `a`.`b`"),
        ("postgres", 'SET "a"."b" = 1'),
        ("postgres", """COMMENT ON COLUMN "db"."T"."c" IS 'x'"""),
        ("postgres", """COMMENT ON COLUMN "db".t.c IS 'x'"""),
        ("postgres", """COMMENT ON FUNCTION "S"."f"(INT, TEXT) IS 'x'"""),
        ("postgres", """COMMENT ON FUNCTION "f" IS 'x'"""),
        ("postgres", """COMMENT ON FUNCTION "f"() IS 'x'"""),
    ],
)
def test_statement_names_are_quoted_once(dialect, sql):
    assert tw.transpile(sql, read=dialect, write=dialect) == [sql]


def test_statement_names_quoted_by_the_target():
    cases = [
        ('GRANT SELECT ON "s"."t" TO "u"', "postgres", "mysql", "GRANT SELECT ON `s`.`t` TO `u`"),
        ("GRANT SELECT ON `t` TO u", "mysql", "tsql", "GRANT SELECT ON [t] TO u"),
        ("GRANT SELECT ON [t] TO u", "tsql", "postgres", 'GRANT SELECT ON "t" TO u'),
        ('GRANT UPDATE("a b") ON t TO u', "postgres", "mysql", "GRANT UPDATE(`a b`) ON t TO u"),
        ('USE SCHEMA "A"."B"', "snowflake", "databricks", "USE SCHEMA `A`.`B`"),
        ('REVOKE ALL ON "x""y" FROM u', "postgres", "mysql", "REVOKE ALL ON `x\"y` FROM u"),
        ("COMMENT ON COLUMN \"d\".\"T\".c IS NULL", "postgres", "databricks", "COMMENT ON COLUMN `d`.`T`.c IS NULL"),
        ("COMMENT ON FUNCTION `S`.`f`(INT) IS NULL", "databricks", "postgres", 'COMMENT ON FUNCTION "S"."f"(INT) IS NULL'),
    ]
    for sql, read, write, expected in cases:
        assert tw.transpile(sql, read=read, write=write) == [expected], (sql, read, write)


def test_old_plain_data_of_a_grant_still_reads():
    # A bare dotted securable is one unquoted name, as it always was.
    data = tw.parse_one("GRANT SELECT ON db.t TO u").to_dict()
    securable = data["grant"]["securable"]
    assert (securable["name"], securable["quoted"]) == ("db.t", False)
    (sql,) = tw.generate(data, "postgres")
    assert sql == "GRANT SELECT ON db.t TO u"
    # A tree stored by the earlier reader holds a quoted part between double
    # quotes inside the name: it is written as the parts it names.
    securable["name"] = '"s"."t"'
    (sql,) = tw.generate(data, "mysql")
    assert sql == "GRANT SELECT ON `s`.`t` TO u"


@pytest.mark.parametrize("statement", ["GRANT SELECT ON t TO u", "REVOKE SELECT ON t FROM u"])
def test_old_mysql_grant_tree_with_a_backtick_name_is_written_quoted_once(statement):
    # An earlier reader kept a MySQL securable as its backtick text: exactly
    # one backtick-quoted name is written as that one quoted name; any other
    # text stays the unquoted name it always was.
    data = tw.parse_one(statement).to_dict()
    (key,) = data
    cases = [
        ("`t`", "mysql", "`t`"),
        ("`t`", "postgres", '"t"'),
        ("`Mixed Case`", "postgres", '"Mixed Case"'),
        ("`a``b`", "mysql", "`a``b`"),
        ("`a``b`", "postgres", '"a`b"'),
        ("`t", "postgres", '"`t"'),
        ("`t`x", "postgres", '"`t`x"'),
        ("`a`b`", "postgres", '"`a`b`"'),
        ("`db`.`t`", "postgres", '"`db`.`t`"'),
    ]
    for stored, target, written in cases:
        data[key]["securable"] = {"name": stored, "quoted": False}
        (sql,) = tw.generate(data, target)
        assert sql == statement.replace(" t ", f" {written} "), (stored, target)
    # A name marked quoted is the name itself, backticks and all.
    data[key]["securable"] = {"name": "`t`", "quoted": True}
    (sql,) = tw.generate(data, "postgres")
    assert sql == statement.replace(" t ", ' "`t`" ')


@pytest.mark.parametrize("statement, place", [("GRANT SELECT ON t TO u AS o", " TO u"),
                                              ("GRANT SELECT ON t TO u AS o", " AS o"),
                                              ("REVOKE SELECT ON t FROM u", " FROM u")])
def test_old_mysql_grant_tree_with_a_backtick_grantee_is_written_quoted_once(statement, place):
    # The same for a grantee, and the AS grantor, stored as backtick text.
    data = tw.parse_one(statement).to_dict()
    (key,) = data
    cases = [
        ("`u`", "mysql", "`u`"),
        ("`u`", "postgres", '"u"'),
        ("`a``b`", "tsql", "[a`b]"),
        ("`u`x", "postgres", '"`u`x"'),
        ("`a`@`h`", "postgres", '"`a`@`h`"'),
    ]
    for stored, target, written in cases:
        record = copy.deepcopy(data)
        name = {"name": stored, "quoted": False}
        if place == " AS o":
            record[key]["as_principal"] = name
        else:
            record[key]["principals"][0]["name"] = name
        (sql,) = tw.generate(record, target)
        assert sql == statement.replace(place, place[:-1] + written), (stored, target)


# One statement a kind that reads object names, each with quoted names.
STATEMENTS = [
    ("postgres", 'GRANT SELECT ON "s"."t" TO "u"'),
    ("postgres", 'REVOKE INSERT ON "t" FROM "u"'),
    ("mysql", "GRANT SELECT, INSERT ON `db`.`t` TO u"),
    ("snowflake", 'USE SCHEMA "A"."B"'),
    ("snowflake", 'USE WAREHOUSE "wh"'),
    ("spark", "DROP NAMESPACE `n`"),
    ("postgres", 'DROP TABLE "s"."T"'),
    ("postgres", 'TRUNCATE TABLE "s"."T"'),
    ("mysql", "SELECT `db`.`f`(x)"),
    ("postgres", 'SELECT "s"."f"(1)'),
    ("postgres", 'SELECT f("A" := 1)'),
    ("mysql", "SELECT f(`a.b` => 1)"),
    ("postgres", """COMMENT ON COLUMN "db"."T"."c" IS 'x'"""),
    ("postgres", """COMMENT ON FUNCTION "S"."f"(INT) IS 'x'"""),
    ("postgres", """COMMENT ON TABLE "s"."T x" IS 'x'"""),
    ("postgres", 'CREATE INDEX "i x" ON "s"."T" ("c")'),
    ("postgres", 'ALTER TABLE "s"."T" RENAME COLUMN "a b" TO "C"'),
    ("postgres", 'ALTER TABLE "T" ADD COLUMN "a""b" INT'),
    ("mysql", "ALTER TABLE `a b` RENAME TO `c``d`"),
    ("tsql", "CREATE TABLE [a]]b] ([c d] INT)"),
    ("postgres", 'CREATE VIEW "V" AS SELECT "a b" FROM "T"'),
    ("postgres", 'CREATE SEQUENCE "S q"'),
    ("hana", 'CALL "s"."P"(1)'),
    ("tsql", "EXECUTE [s].[p x]"),
    ("postgres", 'MERGE INTO "T" USING "S" ON "T"."k" = "S"."k" WHEN MATCHED THEN UPDATE SET "v" = 1'),
    # Names holding a dot, and a quoted call name beyond ASCII, whose case
    # the engines fold each in its own way.
    ("postgres", 'DROP TABLE "a.b"'),
    ("postgres", 'SELECT * FROM "s.x"."t"'),
    ("postgres", 'SELECT "Ünï"(1)'),
]


@pytest.mark.parametrize("read, sql", STATEMENTS)
def test_quoted_names_read_back_from_every_target(read, sql):
    before = names_of(sql, read)
    quoted = {name for name, q in before if q}
    assert quoted or any('"' in name for name, _ in before)
    faults = []
    for write in tw.dialects():
        try:
            # A target that reports a name it has no form for is no fault.
            (out,) = tw.transpile(sql, read=read, write=write, unsupported_level="raise")
            # A rename the target makes by a procedure names its table and
            # columns in texts.
            after = names_of(out, write, written_as_procedure=not sql.upper().startswith("EXEC"))
        except tw.TarnwickError:
            continue
        if after is None:
            continue
        names = {name for name, _ in after}
        lost = sorted(quoted - names)
        # A quote character the source did not put in a name is a name
        # quoted twice.
        grown = sorted(n for n in names if any(c in n for c in QUOTES) and n not in {m for m, _ in before})
        if lost or grown:
            faults.append((write, out, lost, grown))
    assert faults == []


@pytest.mark.parametrize(
    "sql, read, write, expected",
    [
        ("SELECT `db`.`f`(x)", "mysql", "mysql", "SELECT `db`.`f`(x)"),
        ("SELECT `db`.`f`(x)", "mysql", "bigquery", "SELECT `db`.`f`(x)"),
        ("SELECT `db`.`f`(x)", "mysql", "postgres", 'SELECT "db"."f"(x)'),
        ('SELECT "s"."My F"(1)', "postgres", "spark", "SELECT `s`.`My F`(1)"),
        ("SELECT f(`a.b` => 1)", "mysql", "mysql", "SELECT F(`a.b` => 1)"),
        ('SELECT f("A" := 1)', "postgres", "postgres", 'SELECT F("A" := 1)'),
        ('SELECT "Ünï"(1)', "postgres", "snowflake", 'SELECT "Ünï"(1)'),
        ('SELECT "Ünï"(1)', "postgres", "mysql", "SELECT `Ünï`(1)"),
    ],
)
def test_quoted_call_and_argument_names_keep_their_quotes(sql, read, write, expected):
    assert tw.transpile(sql, read=read, write=write) == [expected]


# Accounts (user@host) where the dialect names them, and the names the
# statements hold, read back from the written SQL: each part keeps its text,
# and MySQL-family targets are given both parts as strings.

ACCOUNT_DIALECTS = ["mysql", "tidb", "singlestore", "doris", "starrocks"]
NAME_DIALECTS = ACCOUNT_DIALECTS + ["postgres", "tsql", "snowflake"]

# Quotes of each kind, the account and path separators, blanks, backslashes
# (an escape in MySQL strings, not in its names) and the statement and
# comment openers.
HOSTILE_PARTS = ["a'b", 'a"b', "a`b", "a]b", "[a", "a.b", "a@b", "@", "a b", "a\\b", "a\\", "\\'", "a;b",
                 "a; DROP USER x", "a -- b", "a--b", "a #b", "#", "'", '"', "%", "192.168.%"]


def quoted_name(text, dialect):
    """`text` as one quoted name of `dialect`, quoted by hand."""
    if dialect in ACCOUNT_DIALECTS:
        return "`" + text.replace("`", "``") + "`"
    if dialect == "tsql":
        return "[" + text.replace("]", "]]") + "]"
    return '"' + text.replace('"', '""') + '"'


def mysql_string(text, quote="'"):
    return quote + text.replace("\\", "\\\\").replace(quote, quote * 2) + quote


def account_names(sql, dialect):
    """Each grantee of the one GRANT or REVOKE in `sql` as (user, host)."""
    [tree] = tw.parse(sql, read=dialect)
    (key,) = tree.to_dict()
    return [(p["name"]["name"], (p.get("host") or {}).get("name", {}).get("name"))
            for p in tree.to_dict()[key]["principals"]]


@pytest.mark.parametrize("dialect", ACCOUNT_DIALECTS)
@pytest.mark.parametrize("sql, accounts", [
    ("GRANT SELECT ON t TO 'u'@'%'", [("u", "%")]),
    ("GRANT SELECT ON t TO `u`@`h`", [("u", "h")]),
    ("GRANT SELECT ON t TO u@localhost", [("u", "localhost")]),
    ("GRANT SELECT ON t TO u@'10.0.0.%'", [("u", "10.0.0.%")]),
    ("GRANT SELECT ON t TO 'u'@localhost", [("u", "localhost")]),
    ('GRANT SELECT ON t TO "u"@"h"', [("u", "h")]),
    ("GRANT SELECT ON t TO 'u' @ 'h'", [("u", "h")]),
    ("GRANT SELECT ON t TO ''@'localhost'", [("", "localhost")]),
    ("GRANT SELECT ON t TO 'u'", [("u", None)]),
    ("GRANT SELECT ON t TO u", [("u", None)]),
    ("GRANT SELECT ON t TO `a@b`", [("a@b", None)]),
    ("GRANT SELECT ON t TO 'a''b'@'h\\\\x', `c``d`@`e` WITH GRANT OPTION", [("a'b", "h\\x"), ("c`d", "e")]),
    ("REVOKE SELECT ON t FROM 'u'@'%', v", [("u", "%"), ("v", None)]),
])
def test_accounts_are_read_as_their_two_parts(dialect, sql, accounts):
    assert account_names(sql, dialect) == accounts


@pytest.mark.parametrize("sql, write, expected", [
    ("GRANT SELECT ON t TO 'u'@'%'", "mysql", "GRANT SELECT ON t TO 'u'@'%'"),
    ("GRANT SELECT ON t TO `u`@`h`", "mysql", "GRANT SELECT ON t TO 'u'@'h'"),
    ("GRANT SELECT ON t TO u@localhost", "mysql", "GRANT SELECT ON t TO 'u'@'localhost'"),
    ('GRANT SELECT ON t TO "u"@"h"', "mysql", "GRANT SELECT ON t TO 'u'@'h'"),
    ("GRANT SELECT ON t TO 'u'", "mysql", "GRANT SELECT ON t TO 'u'"),
    ("GRANT SELECT ON t TO u, `v`", "mysql", "GRANT SELECT ON t TO u, `v`"),
    ("GRANT SELECT ON t TO 'u'@'%'", "starrocks", "GRANT SELECT ON t TO USER 'u'@'%'"),
    # Quotes and backslashes inside a part are escaped, never copied raw.
    ("GRANT SELECT ON t TO `a'b`@`h\\`", "mysql", "GRANT SELECT ON t TO 'a''b'@'h\\\\'"),
    ("REVOKE ALL ON db.* FROM 'a\"b'@'%' CASCADE", "tidb", "REVOKE ALL ON db.* FROM 'a\"b'@'%' CASCADE"),
    # A user alone is a name elsewhere.
    ("GRANT SELECT ON t TO 'u'", "postgres", 'GRANT SELECT ON t TO "u"'),
    ("GRANT SELECT ON t TO `a'b`", "tsql", "GRANT SELECT ON t TO [a'b]"),
])
def test_accounts_are_written_in_the_targets_form(sql, write, expected):
    assert tw.transpile(sql, read="mysql", write=write, unsupported_level="raise") == [expected]


@pytest.mark.parametrize("write", ["postgres", "tsql", "snowflake", "generic"])
def test_account_with_a_host_is_reported_where_accounts_have_no_form(write):
    sql = "GRANT SELECT ON t TO 'u'@'%'"
    with pytest.raises(tw.TarnwickError, match="user@host"):
        tw.transpile(sql, read="mysql", write=write, unsupported_level="raise")
    (out,) = tw.transpile(sql, read="mysql", write=write)
    assert "@" not in out.split("*/")[-1] and "user@host" in out


def test_old_plain_data_of_a_grantee_still_reads():
    # Trees stored before accounts were read hold the user name alone.
    data = tw.parse_one("GRANT SELECT ON t TO u", read="mysql").to_dict()
    (principal,) = data["grant"]["principals"]
    assert sorted(principal) == ["is_group", "is_role", "is_share", "name"]
    assert tw.generate(data, "mysql") == ["GRANT SELECT ON t TO u"]
    account = tw.parse_one("GRANT SELECT ON t TO 'u'@'h'", read="mysql").to_dict()
    assert tw.generate(account, "mysql") == ["GRANT SELECT ON t TO 'u'@'h'"]


def statement_cases(dialect, part):
    """(sql, reads accounts) statements of `dialect` holding `part` in each
    place a name or an account part stands."""
    n = quoted_name(part, dialect)
    cases = [
        (f"GRANT SELECT ON {n}.{n} TO {n}", False),
        (f"REVOKE SELECT ON {n} FROM {n}", False),
        (f"USE {n}", False),
    ]
    if dialect in ACCOUNT_DIALECTS:
        s = mysql_string(part)
        cases += [
            (f"GRANT SELECT ON t TO {s}@{s}", True),
            (f"GRANT SELECT ON t TO {n}@{n}, {s}", True),
            (f"REVOKE SELECT ON t FROM {n}@{s}", True),
            (f"REVOKE SELECT ON t FROM {mysql_string(part, chr(34))}@{n}", True),
        ]
    return cases


def held_names(sql, dialect):
    return sorted(identifier_names(tw.parse_one(sql, read=dialect).to_dict(), []))


@pytest.mark.parametrize("read", NAME_DIALECTS)
def test_statement_names_read_back_from_the_written_sql(read):
    faults = []
    for part in HOSTILE_PARTS:
        for sql, accounts in statement_cases(read, part):
            before = held_names(sql, read)
            assert part in before, (sql, before)
            for write in NAME_DIALECTS:
                # An account with a host has no form outside the family: it
                # is reported (see above), not read back.
                if accounts and write not in ACCOUNT_DIALECTS:
                    continue
                try:
                    (out,) = tw.transpile(sql, read=read, write=write, unsupported_level="raise")
                except tw.TarnwickError as e:
                    faults.append((sql, write, str(e)))
                    continue
                after = names_of(out, write)
                if after is None or sorted(name for name, _ in after) != before:
                    faults.append((sql, write, out, after))
    assert faults == []


# The statements of accounts (CREATE, ALTER, DROP and RENAME USER, SET
# PASSWORD) are kept as text where accounts are named, each account read as
# a grantee is and written as a grantee is written for the target.

@pytest.mark.parametrize("sql, written", [
    ("DROP USER `u`@`h`", "DROP USER 'u'@'h'"),
    ("DROP USER IF EXISTS u@localhost, 'v', `w`", "DROP USER IF EXISTS 'u'@'localhost', 'v', `w`"),
    ("drop user u", "DROP USER u"),
    ("RENAME USER 'a'@'h' TO `b`@'%', c TO d@e", "RENAME USER 'a'@'h' TO 'b'@'%', c TO 'd'@'e'"),
    ("SET PASSWORD FOR 'u'@'h' = 'x'", "SET PASSWORD FOR 'u'@'h' = 'x'"),
    ("SET PASSWORD FOR u@h TO RANDOM", "SET PASSWORD FOR 'u'@'h' TO RANDOM"),
    ("SET PASSWORD = 'x'", "SET PASSWORD = 'x'"),
    ("CREATE USER 'u'@'%' IDENTIFIED BY 'p''w'", "CREATE USER 'u'@'%' IDENTIFIED BY 'p''w'"),
    ("CREATE USER IF NOT EXISTS u@h IDENTIFIED BY 'x', v DEFAULT ROLE r@h, `s` PASSWORD EXPIRE",
     "CREATE USER IF NOT EXISTS 'u'@'h' IDENTIFIED BY 'x', v DEFAULT ROLE 'r'@'h', `s` PASSWORD EXPIRE"),
    ("CREATE USER `u`@`h` IDENTIFIED WITH caching_sha2_password BY 'x' REQUIRE SSL WITH MAX_QUERIES_PER_HOUR 10",
     "CREATE USER 'u'@'h' IDENTIFIED WITH caching_sha2_password BY 'x' REQUIRE SSL WITH MAX_QUERIES_PER_HOUR 10"),
    ("ALTER USER USER() IDENTIFIED BY 'x'", "ALTER USER USER() IDENTIFIED BY 'x'"),
    ("ALTER USER IF EXISTS `u`@`h` ACCOUNT LOCK", "ALTER USER IF EXISTS 'u'@'h' ACCOUNT LOCK"),
    ("ALTER USER 'u'@'h' DEFAULT ROLE ALL", "ALTER USER 'u'@'h' DEFAULT ROLE ALL"),
    ("CREATE USER 'a''b'@'h\\\\x'", "CREATE USER 'a''b'@'h\\\\x'"),
])
@pytest.mark.parametrize("dialect", ["mysql", "tidb", "singlestore"])
def test_account_statements_are_read_with_their_accounts(sql, written, dialect):
    [tree] = tw.parse(sql, read=dialect)
    assert tree.to_dict() == {"command": {"this": written}}
    # The text reads back as itself, one statement.
    assert tw.transpile(written, read=dialect, write=dialect) == [written]
    assert tw.transpile(sql, read=dialect, write="mysql") == [written]


@pytest.mark.parametrize("sql, write, expected", [
    ("DROP USER 'u'@'h'", "postgres", None),
    ("RENAME USER a TO 'b'@'h'", "tsql", None),
    ("SET PASSWORD FOR u@h = 'x'", "snowflake", None),
    ("CREATE USER `u`@`h` IDENTIFIED BY 'x'", "generic", None),
    # Without a host an account is its user's name, quoted by the target.
    ("DROP USER u", "postgres", "DROP USER u"),
    ("DROP USER `a b`, 'c'", "postgres", 'DROP USER "a b", "c"'),
])
def test_account_statements_for_targets_without_accounts(sql, write, expected):
    if expected is not None:
        assert tw.transpile(sql, read="mysql", write=write, unsupported_level="raise") == [expected]
        return
    with pytest.raises(tw.TarnwickError, match="user@host"):
        tw.transpile(sql, read="mysql", write=write, unsupported_level="raise")
    (out,) = tw.transpile(sql, read="mysql", write=write)
    assert "user@host" in out and "@" not in out.split("*/")[-1]


def test_starrocks_user_grantees():
    assert tw.transpile("GRANT SELECT ON t TO USER 'u'@'%', ROLE r", read="starrocks", write="starrocks") == [
        "GRANT SELECT ON t TO USER 'u'@'%', ROLE r"]
    assert tw.transpile("GRANT SELECT ON t TO USER u", read="starrocks", write="mysql") == [
        "GRANT SELECT ON t TO u"]
    assert tw.transpile("REVOKE SELECT ON t FROM 'u'@'h'", read="mysql", write="starrocks") == [
        "REVOKE SELECT ON t FROM USER 'u'@'h'"]
    # A user named user is still a user.
    assert account_names("GRANT SELECT ON t TO USER user", "starrocks") == [("user", None)]
    assert account_names("GRANT SELECT ON t TO user", "starrocks") == [("user", None)]


def written_grantee(account, read, write):
    """How GRANT writes `account` for `write`, as read in `read`."""
    (out,) = tw.transpile(f"GRANT SELECT ON t TO {account}", read=read, write=write, unsupported_level="raise")
    grantee = out.split(" TO ", 1)[1]
    return grantee[len("USER "):] if grantee.startswith("USER ") else grantee


def written_string(text, read, write):
    (out,) = tw.transpile(f"SELECT {text}", read=read, write=write)
    return out[len("SELECT "):]


@pytest.mark.parametrize("read", ACCOUNT_DIALECTS)
def test_accounts_in_account_statements_are_written_as_grantees(read):
    faults = []
    for part in HOSTILE_PARTS:
        n, s = quoted_name(part, read), mysql_string(part)
        accounts = [f"{s}@{s}", f"{n}@{n}", f"{n}@{s}", s, n]
        for write in ACCOUNT_DIALECTS:
            w = [written_grantee(a, read, write) for a in accounts]
            ws = written_string(s, read, write)
            cases = [
                (f"DROP USER {accounts[0]}, {accounts[4]}", f"DROP USER {w[0]}, {w[4]}"),
                (f"RENAME USER {accounts[1]} TO {accounts[2]}", f"RENAME USER {w[1]} TO {w[2]}"),
                (f"SET PASSWORD FOR {accounts[3]} = {s}", f"SET PASSWORD FOR {w[3]} = {ws}"),
                (f"CREATE USER {accounts[2]} IDENTIFIED BY {s} DEFAULT ROLE {accounts[1]}",
                 f"CREATE USER {w[2]} IDENTIFIED BY {ws} DEFAULT ROLE {w[1]}"),
                (f"ALTER USER {accounts[0]} IDENTIFIED BY {s}, {accounts[4]} ACCOUNT LOCK",
                 f"ALTER USER {w[0]} IDENTIFIED BY {ws}, {w[4]} ACCOUNT LOCK"),
            ]
            for sql, expected in cases:
                try:
                    out = tw.transpile(sql, read=read, write=write, unsupported_level="raise")
                except tw.TarnwickError as e:
                    faults.append((sql, write, str(e)))
                    continue
                if out != [expected] or len(tw.parse(out[0], read=write)) != 1:
                    faults.append((sql, write, out, expected))
    assert faults == []


def test_call_name_holding_hash_is_quoted_where_hash_opens_a_comment():
    # Written bare, `f#x(c)` would leave the rest of the line to a comment.
    data = tw.parse_one("SELECT foo(1)").to_dict()
    data["select"]["expressions"][0]["function"]["name"] = "f#x"
    for dialect in ("mysql", "tidb", "singlestore"):
        (out,) = tw.generate(data, dialect)
        [tree] = tw.parse(out, read=dialect)
        call = tree.to_dict()["select"]["expressions"][0]["function"]
        assert call["name"].lower() == "f#x" and call["quoted"], (dialect, out)


# An ALTER TABLE action kept as text, written for Athena, whose Hive DDL
# engine reads backslash escapes in that statement's strings: the text is
# written where it is one fragment there, and the statement reads back as
# one; a text that ends the statement there is refused.
ATHENA_DDL_ACTIONS = [
    ("SET TBLPROPERTIES('k' = 'v\\'w')", True),
    ("SET TBLPROPERTIES('k' = 'v\\'); DROP TABLE y; --')", True),
    ("SET TBLPROPERTIES('k' = 'v'); DROP TABLE y", False),
    ("SET TBLPROPERTIES('k' = 'v\\\\'); DROP TABLE y; --')", False),
]


@pytest.mark.parametrize("action, written", ATHENA_DDL_ACTIONS)
def test_athena_ddl_action_text_is_one_fragment_as_its_engine_reads_it(action, written):
    data = tw.parse_one("ALTER TABLE t SET TBLPROPERTIES ('k' = 'v')", read="athena").to_dict()
    data["alter_table"]["actions"][0]["Raw"]["sql"] = action
    tree = tw._tree_from_plain_data(data)
    if not written:
        with pytest.raises(tw.GenerateError, match="no single SQL fragment"):
            tree.sql("athena")
        return
    text = tree.sql("athena")
    assert text == "ALTER TABLE t " + action
    assert len(tw.parse(text, read="athena")) == 1
