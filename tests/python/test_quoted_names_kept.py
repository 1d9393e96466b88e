"""A name quoted in the source is one name in the output, quoted once by the
target's rules: statements that hold their object names as text (GRANT,
REVOKE, USE, DROP NAMESPACE), qualified calls and named arguments."""

import pytest

import _tarnwick_sql as tw

QUOTES = '"`[]'


def identifier_names(value, out):
    """Every (name, quoted) of an identifier in a plain-data value."""
    if isinstance(value, dict):
        if set(value) >= {"name", "quoted"} and isinstance(value["name"], str):
            out.append((value["name"], value["quoted"]))
        for item in value.values():
            identifier_names(item, out)
    elif isinstance(value, list):
        for item in value:
            identifier_names(item, out)
    return out


def names_of(sql, dialect):
    """The identifier names of `sql` read in `dialect`; None when a statement
    is held as text there (its names are not read)."""
    names = []
    for tree in tw.parse(sql, read=dialect):
        data = tree.to_dict()
        if "command" in data:
            return None
        identifier_names(data, names)
    return names


@pytest.mark.parametrize(
    "dialect, sql",
    [
        ("postgres", 'GRANT SELECT ON "t" TO "u"'),
        ("postgres", 'GRANT SELECT ON TABLE "s"."T" TO "u" WITH GRANT OPTION'),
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
    ]
    for sql, read, write, expected in cases:
        assert tw.transpile(sql, read=read, write=write) == [expected], (sql, read, write)


def test_old_plain_data_of_a_grant_still_reads():
    # A tree stored before quoted parts were kept holds the securable as one
    # bare dotted name.
    data = tw.parse_one("GRANT SELECT ON db.t TO u").to_dict()
    assert data["grant"]["securable"] == {"name": "db.t", "quoted": False, "trailing_comments": []}
    (sql,) = tw.generate(data, "postgres")
    assert sql == "GRANT SELECT ON db.t TO u"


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
    ("postgres", 'ALTER TABLE "T" RENAME TO "U"'),
    ("postgres", "COMMENT ON TABLE \"T\" IS 'x'"),
    ("postgres", 'ANALYZE "T"'),
    ("mysql", "SELECT `db`.`f`(x)"),
    ("postgres", 'SELECT "s"."f"(1)'),
    ("postgres", 'SELECT f("A" := 1)'),
    ("mysql", "SELECT f(`a.b` => 1)"),
]


@pytest.mark.parametrize("read, sql", STATEMENTS)
def test_quoted_names_read_back_from_every_target(read, sql):
    before = names_of(sql, read)
    quoted = {name for name, q in before if q}
    assert quoted or any('"' in name for name, _ in before)
    faults = []
    for write in tw.dialects():
        try:
            (out,) = tw.transpile(sql, read=read, write=write)
            after = names_of(out, write)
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
    ],
)
def test_quoted_call_and_argument_names_keep_their_quotes(sql, read, write, expected):
    assert tw.transpile(sql, read=read, write=write) == [expected]
