"""validate_with_schema: reference, JOIN, type, function, assignment and lint
checks against the caller's schema, its options and its Python texts."""

import pytest

import _tarnwick_sql as tw

SCHEMA_PREFIX = "Invalid schema object (expected ValidationSchema shape): "


def table(name, *columns, **extra):
    cols = []
    for column in columns:
        if isinstance(column, dict):
            cols.append(column)
        else:
            column_name, column_type = column.split(":")
            cols.append({"name": column_name, "type": column_type})
    return {"name": name, "columns": cols, **extra}


SCHEMA = {
    "tables": [
        table("t", "a:INT", "b:VARCHAR(10)", "d:DATE", "j:JSON", "u:UUID", "flag:BOOLEAN"),
        table("t1", "a:INT", "x:INT"),
        table("t2", "a:INT", "y:INT"),
        table("customers", {"name": "id", "type": "INT", "primaryKey": True}, "name:TEXT"),
        table(
            "orders",
            "id:INT",
            {"name": "customer_id", "type": "INT", "references": {"table": "customers", "column": "id"}},
        ),
    ]
}


def found(result):
    return [(e.code, e.severity, e.message) for e in result.errors]


def check(sql, schema=SCHEMA, dialect="generic", **options):
    return found(tw.validate_with_schema(sql, schema, dialect, **options))


E, W = "error", "warning"

# (sql, dialect, options, expected diagnostics)
REFERENCE_CASES = [
    ("SELECT x FROM nowhere", "generic", {}, [("E200", E, "Unknown table 'nowhere'")]),
    ("SELECT t.x FROM t", "generic", {}, [("E201", E, "Unknown column 'x' in table 't'")]),
    ("SELECT u.x FROM t", "generic", {}, [("E222", E, "Unknown table or alias 'u' referenced by column 'x'")]),
    ("SELECT zz FROM t", "generic", {}, [("E201", E, "Unknown column 'zz' in table 't'")]),
    ("SELECT zz FROM t1 JOIN t2 ON t1.a = t2.a", "generic", {},
     [("E201", E, "Unknown column 'zz' (not found in any referenced table)")]),
    ("SELECT a FROM t1, t2", "generic", {}, []),
    ("SELECT a FROM t1, t2", "generic", {"check_references": True},
     [("E221", E, "Ambiguous unqualified column 'a' found in 2 referenced tables")]),
    ("SELECT a FROM t1 JOIN t2 ON t1.x = t2.y", "generic", {"check_references": True},
     [("E221", E, "Ambiguous unqualified column 'a' found in 2 referenced tables")]),
    ("SELECT a FROM t1 JOIN t2 ON t1.x = t2.y", "generic", {"check_references": True, "strict": False},
     [("W222", W, "Ambiguous unqualified column 'a' found in 2 referenced tables")]),
    ("SELECT a FROM t1 JOIN t2 USING (a)", "generic", {"check_references": True}, []),
    # A correlated subquery sees the enclosing query's sources; a derived table does not.
    ("SELECT a FROM t1 WHERE EXISTS (SELECT 1 FROM t2 WHERE t2.y = t1.x)", "generic", {}, []),
    ("SELECT * FROM t1, (SELECT t1.x FROM t2) AS s", "generic", {},
     [("E222", E, "Unknown table or alias 't1' referenced by column 'x'")]),
    # ORDER BY an alias: accepted where the dialect looks aliases up there.
    ("SELECT a + 1 AS s FROM t ORDER BY s", "bigquery", {}, []),
    ("SELECT a + 1 AS s FROM t ORDER BY s", "duckdb", {}, []),
    ("SELECT a + 1 AS s FROM t ORDER BY s", "generic", {}, [("E201", E, "Unknown column 's' in table 't'")]),
    ("SELECT a + 1 AS s FROM t GROUP BY s", "postgresql", {}, []),
    ("WITH t AS (SELECT 1 AS z) SELECT z FROM t", "generic", {}, []),
    ("INSERT INTO t (a, zz) VALUES (1, 2)", "generic", {}, [("E201", E, "Unknown column 'zz' in table 't'")]),
    ("INSERT INTO t (a) VALUES (x)", "generic", {}, [("E201", E, "Unknown column 'x' in INSERT VALUES")]),
    ("UPDATE t SET zz = 1", "generic", {}, [("E201", E, "Unknown column 'zz' in table 't'")]),
    ("SELECT a FROM t WHERE a IN (SELECT nope FROM t1)", "generic", {},
     [("E201", E, "Unknown column 'nope' in table 't1'")]),
    # A table function's columns are not known: a column may come from it,
    # under its alias or unqualified; other qualifiers are still checked.
    ("SELECT s.x, x, t.a FROM t, generate_series(1, 3) AS s(x)", "postgresql", {}, []),
    ("SELECT generate_series FROM generate_series(1, 3)", "postgresql", {}, []),
    ("SELECT u.x, t.zz FROM t, generate_series(1, 3) AS s(x)", "postgresql", {},
     [("E222", E, "Unknown table or alias 'u' referenced by column 'x'"),
      ("E201", E, "Unknown column 'zz' in table 't'")]),
    # A schema-qualified function call reads like a method call on a column.
    ("SELECT myschema.f(1), t.a.g() FROM t", "postgresql", {}, []),
]


@pytest.mark.parametrize("sql, dialect, options, expected", REFERENCE_CASES)
def test_references(sql, dialect, options, expected):
    assert check(sql, dialect=dialect, **options) == expected


DML_CASES = [
    # Pseudo-tables of ON CONFLICT and OUTPUT stand for the target table.
    ("INSERT INTO t (a) VALUES (1) ON CONFLICT (a) DO UPDATE SET a = excluded.a", "postgresql", []),
    ("INSERT INTO t (a) VALUES (1) ON CONFLICT (a) DO UPDATE SET a = excluded.zz", "postgresql",
     [("E201", E, "Unknown column 'zz' in table 't'")]),
    ("DELETE FROM t OUTPUT deleted.a WHERE a = 1", "tsql", []),
    ("UPDATE t SET a = 1 OUTPUT inserted.a, deleted.b", "tsql", []),
    ("MERGE INTO t USING t1 ON t.a = t1.a WHEN MATCHED THEN UPDATE SET zz = 1 "
     "WHEN NOT MATCHED THEN INSERT (a, qq) VALUES (1, 2)", "generic",
     [("E201", E, "Unknown column 'zz' in table 't'"), ("E201", E, "Unknown column 'qq' in table 't'")]),
]


@pytest.mark.parametrize("sql, dialect, expected", DML_CASES)
def test_dml_references(sql, dialect, expected):
    assert check(sql, dialect=dialect) == expected


@pytest.mark.parametrize("options", [{}, {"check_types": True}])
def test_a_table_with_a_star_column_accepts_any_column(options):
    schema = {"tables": [table("w", "*:INT", "k:INT")]}
    for sql in ["INSERT INTO w (anything) VALUES (1)", "INSERT INTO w VALUES (1, 2, 3)",
                "UPDATE w SET anything = 'x'"]:
        assert check(sql, schema, **options) == [], sql
    # The columns it lists keep their class.
    assert check("INSERT INTO w (k, other) VALUES ('x', 1)", schema, **options) == (
        [("E214", E, "INSERT assignment type mismatch for 'w.k': expected integer, found string")]
        if options else [])


JOIN_SCHEMA_CASES = [
    ("SELECT 1 FROM t1 JOIN t2", [("W220", W, "Potential cartesian join: JOIN without ON/USING condition")]),
    ("SELECT 1 FROM t1 NATURAL JOIN t2", []),
    ("SELECT 1 FROM t1 CROSS JOIN t2", [("W220", W, "Potential cartesian join: JOIN without ON/USING condition")]),
    ("SELECT 1 FROM t1 JOIN unknown_table", [("E200", E, "Unknown table 'unknown_table'")]),
    ("SELECT 1 FROM orders JOIN customers ON orders.customer_id = customers.id", []),
    ("SELECT 1 FROM orders JOIN customers ON customers.id = orders.customer_id", []),
    ("SELECT 1 FROM orders JOIN customers ON orders.id = customers.id",
     [("W221", W, "JOIN predicate does not use declared foreign-key relationship columns")]),
    ("SELECT 1 FROM orders o JOIN customers c ON o.customer_id = c.id OR o.id = c.id",
     [("W221", W, "JOIN predicate does not use declared foreign-key relationship columns")]),
    ("SELECT 1 FROM customers c JOIN orders o ON o.customer_id = c.id", []),
    # An alias of a nested query does not rename this query's tables.
    ("SELECT 1 FROM orders o JOIN customers c ON o.customer_id = c.id AND EXISTS (SELECT 1 FROM orders c)", []),
]


@pytest.mark.parametrize("sql, expected", JOIN_SCHEMA_CASES)
def test_joins(sql, expected):
    assert check(sql, check_references=True) == expected


def test_joins_are_not_checked_without_check_references():
    assert check("SELECT 1 FROM t1 JOIN t2") == []


FK_CASES = [
    ({"name": "c", "type": "INT", "references": {"table": "nope", "column": "id"}},
     [("E220", E, "Foreign key reference 'x.c' points to unknown table 'nope'")]),
    ({"name": "c", "type": "INT", "references": {"table": "target", "column": "zz"}},
     [("E220", E, "Foreign key reference 'x.c' points to unknown column 'target.zz'")]),
    ({"name": "c", "type": "VARCHAR", "references": {"table": "target", "column": "id"}},
     [("E220", E, "Foreign key type mismatch for 'x.c' -> 'target.id': string vs integer")]),
    ({"name": "c", "type": "NUMERIC", "references": {"table": "target", "column": "id"}}, []),
    ({"name": "c", "type": "INT", "references": {"table": "target", "column": "other"}},
     [("W222", W, "Referenced column 'target.other' is not marked as primary/unique key")]),
    ({"name": "c", "type": "money", "references": {"table": "target", "column": "id"}}, []),
]


@pytest.mark.parametrize("column, expected", FK_CASES)
def test_schema_foreign_keys(column, expected):
    schema = {
        "tables": [
            table("target", {"name": "id", "type": "INT", "primaryKey": True}, "other:INT"),
            table("x", column),
        ]
    }
    assert check("SELECT 1", schema, check_references=True) == expected


def test_table_level_foreign_keys():
    schema = {
        "tables": [
            table("target", "id:INT", "k:INT", uniqueKeys=[["id", "k"]], primaryKey=["k"]),
            table("x", "c:INT", "s:TEXT", foreignKeys=[
                {"columns": [], "references": {"table": "target", "columns": ["id"]}},
                {"columns": ["c", "s"], "references": {"table": "target", "columns": ["id"]}},
                {"columns": ["c"], "references": {"table": "gone", "columns": ["id"]}},
                {"columns": ["zz", "c", "s"], "references": {"table": "target", "columns": ["id", "nope", "k"]}},
            ]),
        ]
    }
    assert check("SELECT 1", schema, check_references=True, strict=False) == [
        ("W222", W, "Table-level foreign key on 'x' has empty source or target column list"),
        ("W222", W, "Table-level foreign key on 'x' has 2 source columns but 1 target columns"),
        ("W222", W, "Table-level foreign key on 'x' points to unknown table 'gone'"),
        ("W222", W, "Table-level foreign key on 'x' references unknown source column 'zz'"),
        ("W222", W, "Table-level foreign key on 'x' references unknown target column 'target.nope'"),
        ("W222", W, "Table-level foreign key type mismatch 'x.s' -> 'target.k': string vs integer"),
    ]


TYPE_CASES = [
    ("SELECT 1, 2 UNION SELECT 3", "generic", {},
     [("E216", E, "UNION operands return different column counts: left 2, right 1")]),
    ("SELECT 1, 2 UNION SELECT 3", "generic", {"strict": False},
     [("W214", W, "UNION operands return different column counts: left 2, right 1")]),
    ("SELECT 1 UNION SELECT 'a'", "generic", {}, [("E215", E, "UNION column 1 has incompatible types: integer vs string")]),
    ("SELECT 1 INTERSECT SELECT 2.5", "generic", {}, []),
    ("SELECT DATE '2020-01-01' EXCEPT SELECT TIMESTAMP '2020-01-01 00:00:00'", "generic", {}, []),
    # Stars are expanded against the schema before a set operation is checked;
    # a star over a table the schema does not know hides the operand's shape.
    ("SELECT * FROM t UNION SELECT 1", "generic", {},
     [("E216", E, "UNION operands return different column counts: left 6, right 1")]),
    ("SELECT t1.* FROM t1 UNION SELECT 1, 'x'", "generic", {},
     [("E215", E, "UNION column 2 has incompatible types: integer vs string")]),
    ("SELECT * FROM nowhere UNION SELECT 1", "generic", {}, [("E200", E, "Unknown table 'nowhere'")]),
    # Operands matched by name pair the columns of the same name.
    ("SELECT a, b FROM t UNION ALL BY NAME SELECT b, a FROM t", "duckdb", {}, []),
    ("SELECT a AS x, b AS y FROM t UNION BY NAME SELECT b AS y, b AS x FROM t", "duckdb", {},
     [("E215", E, "UNION column 1 has incompatible types: integer vs string")]),
    ("SELECT 1 AS x, 2 AS x UNION BY NAME SELECT 3 AS x", "duckdb", {"strict": False},
     [("W214", W, "duplicate output column 'x' in name-aligned set operation")]),
    ("SELECT 1 AS x, 'a' AS y UNION BY NAME SELECT 2 AS x", "duckdb", {}, []),
    ("SELECT a FROM t WHERE 1", "postgresql", {}, [("E211", E, "WHERE expects a boolean predicate, found integer")]),
    ("SELECT a FROM t WHERE 1", "postgresql", {"strict": False},
     [("W215", W, "WHERE expects a boolean predicate, found integer")]),
    ("SELECT a FROM t WHERE 1", "mysql", {}, []),
    ("SELECT a FROM t WHERE 'x'", "mysql", {}, [("E211", E, "WHERE expects a boolean predicate, found string")]),
    ("SELECT a FROM t WHERE flag AND 5", "generic", {},
     [("E211", E, "Logical right operand expects boolean, found integer")]),
    ("SELECT a FROM t WHERE 5 OR 'x'", "generic", {},
     [("E211", E, "Logical left operand expects boolean, found integer"),
      ("E211", E, "Logical right operand expects boolean, found string")]),
    ("SELECT a FROM t WHERE 5 OR 'x'", "mysql", {},
     [("E211", E, "Logical right operand expects boolean, found string")]),
    ("SELECT DATE '2020-01-01' = 'x'", "generic", {},
     [("E217", E, "Incompatible comparison between date and string")]),
    ("SELECT 1 = 2.5, DATE '2020-01-01' < TIMESTAMP '2020-01-01 00:00:00'", "generic", {}, []),
    ("SELECT a IN (1, 'a', 'b') FROM t", "generic", {}, [("E217", E, "IN item type string is incompatible with integer")]),
    ("SELECT b BETWEEN 1 AND zz FROM t", "generic", {},
     [("E201", E, "Unknown column 'zz' in table 't'"),
      ("E217", E, "BETWEEN bounds are incompatible with string (found integer and unknown)")]),
    ("SELECT b LIKE 1 FROM t", "generic", {}, [("E217", E, "LIKE/ILIKE expects string operands, found string and integer")]),
    ("SELECT d - d, d - 1, 'a' * 2 FROM t", "generic", {},
     [("E212", E, "Arithmetic operation expects numeric-compatible operands, found string and integer")]),
    # A date, time or timestamp moves by an interval in either direction.
    ("SELECT d + INTERVAL '1' DAY, d - INTERVAL '1' DAY, INTERVAL '1' DAY + d FROM t", "generic", {}, []),
    ("SELECT TIMESTAMP '2020-01-01 00:00:00' + INTERVAL '2' HOUR", "postgresql", {}, []),
    ("SELECT d * INTERVAL '1' DAY FROM t", "generic", {},
     [("E212", E, "Arithmetic operation expects numeric-compatible operands, found date and interval")]),
    # A call no type rule knows takes its first argument's type only as a
    # guess, which is no evidence of a mismatch; a call the rules type for
    # the dialect is still checked.
    ("SELECT DATE_TRUNC('week', d) - INTERVAL '1 week', MY_FUNC('x') * 2 FROM t", "postgresql", {}, []),
    ("SELECT DATE_TRUNC('week', d) * INTERVAL '1' DAY FROM t", "duckdb", {},
     [("E212", E, "Arithmetic operation expects numeric-compatible operands, found timestamp and interval")]),
]


@pytest.mark.parametrize("sql, dialect, options, expected", TYPE_CASES)
def test_type_checks(sql, dialect, options, expected):
    assert check(sql, dialect=dialect, check_types=True, **options) == expected


CATALOG = {"functions": [{"name": "f", "signatures": [{"minArity": 1, "maxArity": 2}, {"minArity": 4}]}]}

FUNCTION_CASES = [
    ("SELECT f(a, b, a) FROM t", "generic", CATALOG,
     [("E203", E, "Invalid arity for function 'f': got 3, expected 1..2, 4+")]),
    ("SELECT f(a), f(a, a, a, a, a) FROM t", "generic", CATALOG, []),
    ("SELECT g(1)", "postgresql", CATALOG, [("E202", E, "Unknown function 'g' for dialect PostgreSQL")]),
    ("SELECT g(1)", "hana", CATALOG, [("E202", E, "Unknown function 'g' for dialect HANA")]),
    ("SELECT g(1)", "postgresql", None, []),
    ("SELECT UPPER(42)", "generic", None,
     [("E213", E, "Function 'string_function' argument 1 expects a string argument, found integer")]),
    ("SELECT SUBSTRING('abc', '1')", "generic", None,
     [("E213", E, "Function 'substring' argument 2 expects a numeric argument, found string")]),
    ("SELECT SUBSTRING('abc', 1), LENGTH(x'AB'), LPAD('a', 5), ROUND(1.5)", "generic", None, []),
    ("SELECT LENGTH(1)", "generic", None,
     [("E213", E, "Function 'length' argument 1 expects a string or binary argument, found integer")]),
    ("SELECT sqrt('x')", "generic", None,
     [("E213", E, "Function 'numeric_function' argument 1 expects a numeric argument, found string")]),
]


@pytest.mark.parametrize("sql, dialect, catalog, expected", FUNCTION_CASES)
def test_function_checks(sql, dialect, catalog, expected):
    assert check(sql, dialect=dialect, check_types=True, function_catalog=catalog) == expected


def test_function_checks_follow_strict():
    assert check("SELECT UPPER(42)", check_types=True, strict=False) == [
        ("W216", W, "Function 'string_function' argument 1 expects a string argument, found integer")]
    assert check("SELECT g(1)", check_types=True, strict=False, function_catalog=CATALOG) == [
        ("E202", W, "Unknown function 'g' for dialect Generic")]


def test_function_name_case():
    catalog = {"functions": [{"name": "MyFn", "signatures": [{"minArity": 0}], "nameCase": "sensitive"}]}
    assert check("SELECT MyFn()", check_types=True, function_catalog=catalog) == []
    assert check("SELECT myfn()", check_types=True, function_catalog=catalog) == [
        ("E202", E, "Unknown function 'myfn' for dialect Generic")]


ASSIGNMENT_CASES = [
    ("INSERT INTO t (a, zz) VALUES (1, 2)",
     [("E201", E, "Unknown column 'zz' in table 't'"),
      ("E201", E, "Unknown column 'zz' in table 't'"),
      ("E214", E, "INSERT row 1 has 2 values but target has 1 columns")]),
    ("INSERT INTO t1 VALUES (1)", [("E214", E, "INSERT row 1 has 1 values but target has 2 columns")]),
    ("INSERT INTO t (d) VALUES ('2020-01-01')",
     [("E214", E, "INSERT assignment type mismatch for 't.d': expected date, found string")]),
    ("INSERT INTO t (j, u) VALUES ('{}', 'x')", []),
    ("INSERT INTO t (flag) VALUES (1)",
     [("E214", E, "INSERT assignment type mismatch for 't.flag': expected boolean, found integer")]),
    ("INSERT INTO t1 SELECT * FROM t2", []),
    ("INSERT INTO t1 (a) SELECT 1, 2", [("E214", E, "INSERT source query has 2 columns but target has 1 columns")]),
    ("UPDATE t SET A = 'x'",
     [("E214", E, "UPDATE assignment type mismatch for 't.a': expected integer, found string")]),
]


@pytest.mark.parametrize("sql, expected", ASSIGNMENT_CASES)
def test_assignments(sql, expected):
    assert check(sql, check_types=True) == expected


def test_unknown_update_column_is_reported_by_both_checks_with_its_written_name():
    assert check("UPDATE t SET Missing = 1", check_types=True, strict=False) == [
        ("E201", W, "Unknown column 'Missing' in table 't'"),
        ("E201", W, "Unknown column 'Missing' in table 't'"),
    ]


LINT_MESSAGE = "Column must be grouped or used in an aggregate function"
STAR_MESSAGE = "SELECT * is discouraged; specify columns explicitly for better performance and maintainability"

LINT_CASES = [
    ("SELECT a, COUNT(*) FROM t", "generic", [("E230", E, LINT_MESSAGE)]),
    ("SELECT a, COUNT(*) FROM t", "mysql", [("W002", W, LINT_MESSAGE)]),
    ("SELECT a, COUNT(*) FROM t", "sqlite", [("W002", W, LINT_MESSAGE)]),
    ("SELECT a, b, COUNT(*) FROM t GROUP BY a", "generic", [("E230", E, LINT_MESSAGE)]),
    ("SELECT a, b, COUNT(*) FROM t GROUP BY 1, 2", "generic", []),
    # Only a number names a projection: a string groups by a constant.
    ("SELECT a FROM t GROUP BY '1'", "postgresql", [("E230", E, LINT_MESSAGE)]),
    ("SELECT a AS x FROM t GROUP BY x", "generic", []),
    ("SELECT SUM(a) FROM t WHERE COUNT(*) > 1", "generic",
     [("E231", E, "Aggregate function is not allowed in this clause or inside another aggregate")]),
    ("SELECT SUM(SUM(a)) FROM t", "generic",
     [("E231", E, "Aggregate function is not allowed in this clause or inside another aggregate")]),
    ("SELECT SUM(a) OVER (PARTITION BY b) FROM t", "generic", []),
    ("SELECT a FROM t WHERE ROW_NUMBER() OVER () > 1", "generic",
     [("E232", E, "Window function is not allowed in this clause or inside another aggregate/window function")]),
    ("SELECT COUNT(*) AS c FROM t WHERE c > 1", "snowflake",
     [("E231", E, "Aggregate function is not allowed in this clause or inside another aggregate")]),
    ("SELECT COUNT(*) AS c FROM t WHERE c > 1", "postgresql", []),
    # Aliases naming aliases: the aggregate is found at the end of the chain,
    # also when an alias names one defined after it; an alias given twice
    # stands for no expression.
    ("SELECT COUNT(*) AS c, c + 1 AS e, e + 1 AS f FROM t WHERE f > 1", "snowflake",
     [("E231", E, "Aggregate function is not allowed in this clause or inside another aggregate")]),
    ("SELECT y + w AS x, x AS y, COUNT(*) AS w FROM t WHERE y > 1", "snowflake",
     [("E231", E, "Aggregate function is not allowed in this clause or inside another aggregate")]),
    ("SELECT COUNT(*) AS c, a AS c, c + 1 AS e FROM t WHERE e > 1", "snowflake",
     [("E230", E, LINT_MESSAGE), ("E230", E, LINT_MESSAGE)]),
    ("SELECT a + 1 AS c, c + 1 AS e FROM t WHERE e > 1", "snowflake", []),
    # Grouping follows later projections' aliases to their columns: a column
    # reached through an alias already found grouped is still reported once
    # per projection that reaches it.
    ("SELECT COUNT(*) AS c, c + 1 AS e, e + a AS f, f + 1 AS g FROM t GROUP BY b", "duckdb",
     [("E230", E, LINT_MESSAGE), ("E230", E, LINT_MESSAGE)]),
    ("SELECT COUNT(*) AS c, c + 1 AS e, e + 1 AS f FROM t GROUP BY a ORDER BY f, e + b", "duckdb",
     [("E230", E, LINT_MESSAGE)]),
    ("SELECT *, * FROM t", "generic", [("W001", W, STAR_MESSAGE)]),
    ("SELECT DISTINCT a FROM t ORDER BY a", "generic", [("W003", W, "DISTINCT with ORDER BY: ensure ORDER BY columns are in SELECT list")]),
    ("SELECT a FROM t LIMIT 5", "generic", [("W004", W, "LIMIT without ORDER BY produces non-deterministic results")]),
    ("SELECT a FROM t ORDER BY a LIMIT 5", "generic", []),
    ("SELECT a FROM (SELECT a, COUNT(*) FROM t) AS s", "generic", [("E230", E, LINT_MESSAGE)]),
]


LINT_CODES = {"E230", "E231", "E232", "W001", "W002", "W003", "W004"}


@pytest.mark.parametrize("sql, dialect, expected", LINT_CASES)
def test_lints(sql, dialect, expected):
    lints = [d for d in check(sql, dialect=dialect, semantic=True) if d[0] in LINT_CODES]
    assert lints == expected


def test_lints_group_by_an_alias_without_a_schema():
    assert found(tw.validate("SELECT a AS x FROM t GROUP BY x", semantic=True)) == []


def test_lint_positions():
    result = tw.validate_with_schema("SELECT a, COUNT(*) FROM t", SCHEMA, semantic=True)
    (error,) = result.errors
    assert (error.line, error.start, error.end) == (1, 7, 8)
    errors = tw.validate_with_schema("SELECT SUM(x) FROM t WHERE SUM(y) > 1", SCHEMA, semantic=True).errors
    assert [(e.code, e.start) for e in errors if e.code == "E231"] == [("E231", 31)]
    errors = tw.validate_with_schema("SELECT SUM(a) FROM t WHERE COUNT(*) > 1", SCHEMA, semantic=True).errors
    assert [(e.code, e.line, e.start) for e in errors] == [("E231", 0, None)]


def test_postgresql_primary_key_makes_grouping_functional():
    schema = {"tables": [table("p", {"name": "id", "type": "INT", "primaryKey": True}, "name:TEXT")]}
    assert check("SELECT id, name FROM p GROUP BY id", schema, "postgresql", semantic=True) == []
    assert check("SELECT id, name FROM p GROUP BY name", schema, "postgresql", semantic=True) == [
        ("E230", E, LINT_MESSAGE)]
    assert found(tw.validate("SELECT id, name FROM p GROUP BY id", "postgresql", semantic=True)) == [
        ("W002", W, LINT_MESSAGE)]


def test_validate_runs_the_lints_without_a_schema():
    assert found(tw.validate("SELECT a, COUNT(*) FROM t", semantic=True)) == [("E230", E, LINT_MESSAGE)]


BINDING_CASES = [
    ("SELECT transform(arr, x -> x + 1) FROM w", "generic", []),
    ("SELECT transform(arr, x -> x.f) FROM w", "generic", []),
    ("SELECT a AS x FROM t WHERE x > 1", "snowflake", []),
    ("SELECT a AS x FROM t WHERE x > 1", "duckdb", []),
    ("SELECT a AS x FROM t WHERE x > 1", "postgresql", [("E201", E, "Unknown column 'x' in table 't'")]),
    ("SELECT 1 AS x, x + 1 AS y FROM t", "duckdb", []),
]


@pytest.mark.parametrize("sql, dialect, expected", BINDING_CASES)
def test_binding(sql, dialect, expected):
    schema = {"tables": SCHEMA["tables"] + [table("w", "arr:ARRAY<INT>")]}
    assert check(sql, schema, dialect) == expected


def test_alias_binding_does_not_bind_a_source_column():
    schema = {"tables": [table("t", "a:INT", "b:VARCHAR")]}
    # b is a column of t: b + 1 is string arithmetic, not a reference to the alias.
    assert check("SELECT a AS b, b + 1 AS c FROM t", schema, "duckdb", check_types=True) == [
        ("E212", E, "Arithmetic operation expects numeric-compatible operands, found string and integer")]


def test_alias_binding_carries_the_alias_type():
    assert check("SELECT b AS s, s + 1 AS c FROM t", dialect="snowflake", check_types=True) == [
        ("E212", E, "Arithmetic operation expects numeric-compatible operands, found string and integer")]


# ---------------------------------------------------------------- options


def test_strict_rules():
    lax = {"tables": SCHEMA["tables"], "strict": False}
    assert found(tw.validate_with_schema("SELECT zz FROM t", lax)) == [("E201", W, "Unknown column 'zz' in table 't'")]
    assert tw.validate_with_schema("SELECT zz FROM t", lax).valid
    strict_schema = {"tables": SCHEMA["tables"], "strict": True}
    assert tw.validate_with_schema("SELECT zz FROM t", strict_schema, strict=False).valid
    assert not tw.validate_with_schema("SELECT zz FROM t", {"tables": SCHEMA["tables"]}).valid


def test_statements_keep_their_order_after_the_schema_findings():
    schema = {"tables": SCHEMA["tables"] + [
        table("bad", {"name": "c", "type": "INT", "references": {"table": "gone", "column": "id"}})]}
    assert check("SELECT zz FROM t; SELECT yy FROM t1", schema, check_references=True) == [
        ("E220", E, "Foreign key reference 'bad.c' points to unknown table 'gone'"),
        ("E201", E, "Unknown column 'zz' in table 't'"),
        ("E201", E, "Unknown column 'yy' in table 't1'"),
    ]


def test_text_that_does_not_parse_gives_the_syntax_result():
    result = tw.validate_with_schema("SELECT FROM WHERE (", SCHEMA, check_types=True, semantic=True)
    plain = tw.validate("SELECT FROM WHERE (")
    assert found(result) == found(plain) and len(result.errors) == 1 and not result.valid


def test_result_objects():
    result = tw.validate_with_schema("SELECT zz FROM t; SELECT 1 FROM nowhere", SCHEMA)
    assert bool(result) is result.valid is False
    assert repr(result) == "ValidationResult(valid=false, errors=2)"
    assert tw.validate_with_schema("SELECT a FROM t", SCHEMA)


PYTHON_ERRORS = [
    (lambda: tw.validate_with_schema("SELECT 1", {"tables": 5}), ValueError, SCHEMA_PREFIX),
    (lambda: tw.validate_with_schema("SELECT 1", SCHEMA, function_catalog={"functions": 3}), ValueError,
     "Invalid function catalog: "),
    (lambda: tw.validate_with_schema("SELECT 1", SCHEMA, function_catalog={
        "functions": [{"name": "f", "signatures": [{"minArity": True}]}]}), ValueError,
     "Function arities must be nonnegative integers (or None for maxArity)"),
    (lambda: tw.validate_with_schema("SELECT 1", SCHEMA, function_catalog={
        "functions": [{"name": "  ", "signatures": [{"minArity": 1}]}]}), ValueError,
     "Catalog functions require a nonempty name and signatures"),
    (lambda: tw.validate_with_schema("SELECT 1", SCHEMA, function_catalog={
        "functions": [{"name": "f", "signatures": [{"minArity": 3, "maxArity": 2}]}]}), ValueError,
     "Invalid arity range for 'f'"),
    (lambda: tw.validate_with_schema("SELECT 1", SCHEMA, function_catalog={"functions": [
        {"name": "F", "signatures": [{"minArity": 1}], "nameCase": "sensitive"},
        {"name": "f", "signatures": [{"minArity": 1}]}]}), ValueError, "Conflicting nameCase for 'f'"),
    (lambda: tw.validate_with_schema("SELECT 1", SCHEMA, None), TypeError, "dialect"),
    (lambda: tw.validate_with_schema("SELECT 1", {"tables": 5}, "nope"), ValueError, "Unknown dialect: nope"),
    (lambda: tw.validate_with_schema("SELECT 1", SCHEMA, check_types=1), TypeError, "check_types"),
    (lambda: tw.validate_with_schema("SELECT 1", SCHEMA, "generic", True), TypeError, ""),
]


@pytest.mark.parametrize("call, exception, text", PYTHON_ERRORS)
def test_python_errors(call, exception, text):
    with pytest.raises(exception) as raised:
        call()
    assert text in str(raised.value)


def test_catalog_entries_that_differ_in_case_merge():
    catalog = {"functions": [{"name": "F", "signatures": [{"minArity": 1, "maxArity": 1}]},
                             {"name": "f", "signatures": [{"minArity": 1, "maxArity": 1}, {"minArity": 3}]}]}
    assert check("SELECT f(1, 2)", check_types=True, function_catalog=catalog) == [
        ("E203", E, "Invalid arity for function 'f': got 2, expected 1, 3+")]


STRING_ARITHMETIC = ("E212", E, "Arithmetic operation expects numeric-compatible operands, found string and integer")


# The aliases of one SELECT are typed together; a projection that reads an
# alias still waiting for its type, and the clauses after the list, see the
# type of the alias's own expression.
@pytest.mark.parametrize("sql, dialect, expected", [
    ("SELECT a AS n, b AS s, d AS e, n + 1 AS m, s + 1 AS bad, m + 1 AS ok FROM t", "snowflake",
     [STRING_ARITHMETIC]),
    ("SELECT a AS n, b AS s, n + 1 AS m FROM t WHERE s + 1 > m", "snowflake", [STRING_ARITHMETIC]),
    # An alias given twice names nothing.
    ("SELECT b AS s, a AS s, s + 1 AS c FROM t", "duckdb", [("E201", E, "Unknown column 's' in table 't'")]),
    ("SELECT a AS s, s + 1 AS c, b AS s2, s2 + 1 AS d FROM t", "duckdb", [STRING_ARITHMETIC]),
])
def test_alias_types_follow_each_alias(sql, dialect, expected):
    assert check(sql, dialect=dialect, check_types=True) == expected


def test_alias_types_over_a_wide_table():
    n = 3000
    schema = {"tables": [table("w", *[f"c{i}:{'VARCHAR' if i % 2 else 'INT'}" for i in range(2 * n)])]}
    sql = "SELECT " + ", ".join(f"c{i} AS r{i}" for i in range(n)) + ", r1 + 1 AS x, r2 + 1 AS y FROM w"
    assert check(sql, schema, "snowflake", check_types=True) == [STRING_ARITHMETIC]
