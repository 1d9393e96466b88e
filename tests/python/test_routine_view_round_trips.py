"""Procedure bodies, views and index statements the reader used to refuse: each
is read, written back, and the written text reads again to the same text."""

import pytest

import _tarnwick_sql as tw

# (read dialect, SQL, write dialect, the text written)
CASES = [
    # T-SQL statements of a BEGIN ... END body need no ";" between them, and
    # the END closes the body rather than naming the last select item.
    ("tsql", "CREATE PROCEDURE p AS BEGIN SELECT 1 END", "tsql", "CREATE PROCEDURE p AS BEGIN SELECT 1; END"),
    ("tsql", "CREATE PROCEDURE p @a INT = 5 AS BEGIN SELECT @a SELECT 2 END", "tsql",
     "CREATE PROCEDURE p @a INTEGER = 5 AS BEGIN SELECT @a; SELECT 2; END"),
    ("tsql", "CREATE PROCEDURE p AS BEGIN SELECT a FROM t END", "tsql",
     "CREATE PROCEDURE p AS BEGIN SELECT a FROM t; END"),
    ("tsql", "CREATE PROC p AS BEGIN SELECT 1 x SELECT 2 AS [end] END", "tsql",
     "CREATE PROC p AS BEGIN SELECT 1 AS x; SELECT 2 AS [end]; END"),
    ("tsql", "CREATE PROCEDURE p AS BEGIN SELECT CASE WHEN 1 = 1 THEN 1 END END", "tsql",
     "CREATE PROCEDURE p AS BEGIN SELECT CASE WHEN 1 = 1 THEN 1 END; END"),
    ("tsql", "CREATE PROCEDURE p AS BEGIN BEGIN TRANSACTION; SELECT 1; COMMIT; END", "tsql",
     "CREATE PROCEDURE p AS BEGIN BEGIN TRANSACTION; SELECT 1; COMMIT TRANSACTION; END"),
    # A word that opens the next statement ends the select item before it
    # instead of naming it, and command text stops at the END of the body.
    ("tsql", "CREATE PROCEDURE p AS BEGIN BEGIN TRAN SELECT 1 COMMIT END", "tsql",
     "CREATE PROCEDURE p AS BEGIN BEGIN TRANSACTION; SELECT 1; COMMIT TRANSACTION; END"),
    ("tsql", "CREATE PROCEDURE p AS BEGIN SELECT a FROM t ROLLBACK END", "tsql",
     "CREATE PROCEDURE p AS BEGIN SELECT a FROM t; ROLLBACK TRANSACTION; END"),
    ("tsql", "CREATE PROCEDURE p AS BEGIN SELECT a FROM t PRINT 1 END", "tsql",
     "CREATE PROCEDURE p AS BEGIN SELECT a FROM t; PRINT 1; END"),
    ("tsql", "CREATE PROCEDURE p AS BEGIN SELECT a FROM t WHILE 1 = 1 BEGIN SELECT 1 END END", "tsql",
     "CREATE PROCEDURE p AS BEGIN SELECT a FROM t; WHILE 1 = 1 BEGIN SELECT 1 END; END"),
    ("tsql", "CREATE PROCEDURE p AS BEGIN SELECT 1 RETURN END", "tsql",
     "CREATE PROCEDURE p AS BEGIN SELECT 1; RETURN; END"),
    ("tsql", "CREATE PROCEDURE p AS BEGIN PRINT 1 END", "tsql", "CREATE PROCEDURE p AS BEGIN PRINT 1; END"),
    ("tsql", "CREATE PROCEDURE p AS BEGIN SELECT 1 PRINT CASE WHEN 1 = 1 THEN 'a' END END", "tsql",
     "CREATE PROCEDURE p AS BEGIN SELECT 1; PRINT CASE WHEN 1 = 1 THEN 'a' END; END"),
    # IF inside a body, its condition with or without parentheses, its
    # blocks nested in the body's BEGIN ... END.
    ("tsql", "CREATE PROCEDURE p AS BEGIN IF 1 = 1 BEGIN SELECT 1 END END", "tsql",
     "CREATE PROCEDURE p AS BEGIN IF 1 = 1 BEGIN SELECT 1 END; END"),
    ("tsql", "CREATE PROCEDURE p @a INT AS BEGIN SELECT 0 IF (@a > 0) BEGIN SELECT 1 END ELSE BEGIN SELECT 2 END END",
     "tsql",
     "CREATE PROCEDURE p @a INTEGER AS BEGIN SELECT 0; IF @a > 0 BEGIN SELECT 1 END ELSE BEGIN SELECT 2 END; END"),
    ("tsql", "CREATE PROCEDURE p AS BEGIN IF 1 = 1 SELECT 1 ELSE SELECT 2 END", "tsql",
     "CREATE PROCEDURE p AS BEGIN IF 1 = 1 SELECT 1 ELSE SELECT 2; END"),
    # Teradata LOCKING of a named object, before a query and in a view.
    ("teradata", "LOCKING TABLE t FOR ACCESS SELECT * FROM t", "teradata",
     "LOCKING TABLE t FOR ACCESS SELECT * FROM t"),
    ("teradata", "CREATE VIEW v AS LOCKING TABLE t FOR ACCESS SELECT * FROM t", "teradata",
     "CREATE VIEW v AS LOCKING TABLE t FOR ACCESS SELECT * FROM t"),
    ("teradata", "REPLACE VIEW v AS LOCKING TABLE db1.t FOR READ SELECT a FROM db1.t", "teradata",
     "CREATE OR REPLACE VIEW v AS LOCKING TABLE db1.t FOR READ SELECT a FROM db1.t"),
    ("teradata", "CREATE VIEW v AS LOCKING VIEW w FOR ACCESS SELECT a FROM w UNION SELECT b FROM u", "teradata",
     "CREATE VIEW v AS LOCKING VIEW w FOR ACCESS SELECT a FROM w UNION SELECT b FROM u"),
    ("teradata", "CREATE VIEW v AS LOCKING ROW FOR ACCESS SELECT * FROM t", "teradata",
     "CREATE VIEW v AS LOCKING ROW FOR ACCESS SELECT * FROM t"),
    # MySQL index options the index node has no place for keep the statement
    # as written.
    ("mysql", "CREATE INDEX i ON t (a) KEY_BLOCK_SIZE = 8", "mysql", "CREATE INDEX i ON t (a) KEY_BLOCK_SIZE = 8"),
]


@pytest.mark.parametrize("read,sql,write,expected", CASES, ids=[f"{c[0]}-{c[2]}:{c[1][:40]}" for c in CASES])
def test_read_and_written_back(read, sql, write, expected):
    written = tw.transpile(sql, read=read, write=write, unsupported_level="raise")
    assert written == [expected]
    assert tw.transpile(expected, read=write, write=write, unsupported_level="raise") == [expected]


def test_procedure_body_holds_each_statement():
    tree = tw.parse_one("CREATE PROCEDURE p AS BEGIN SELECT 1 SELECT a FROM t END", read="tsql")
    body = tree.to_dict()["create_procedure"]["body"]["Statements"]
    # Two statements, and their items carry no alias taken from the END.
    assert [list(s["select"]["expressions"][0]) for s in body] == [["literal"], ["column"]]
    # Outside a body END after an item is still a name, as before.
    assert type(tw.parse_one("SELECT 1 END", read="tsql").expressions[0]) is tw.Alias


def test_statement_words_end_the_item_before_them():
    tree = tw.parse_one("CREATE PROCEDURE p AS BEGIN BEGIN TRAN SELECT 1 COMMIT PRINT 'x' END", read="tsql")
    body = tree.to_dict()["create_procedure"]["body"]["Statements"]
    assert [next(iter(s)) for s in body] == ["transaction", "select", "commit", "command"]
    assert list(body[1]["select"]["expressions"][0]) == ["literal"]
    assert body[3]["command"]["this"] == "PRINT 'x'"
    # Only inside a body, and only for T-SQL: elsewhere the word stays a name.
    assert type(tw.parse_one("SELECT 1 COMMIT", read="tsql").expressions[0]) is tw.Alias
    generic = tw.parse_one("CREATE PROCEDURE p AS BEGIN SELECT 1 COMMIT END", read="generic")
    first = generic.to_dict()["create_procedure"]["body"]["Statements"][0]
    assert list(first["select"]["expressions"][0]) == ["alias"]


def test_if_in_a_body_is_one_statement():
    sql = "CREATE PROCEDURE p AS BEGIN IF 1 = 1 BEGIN SELECT 1 END SELECT 2 END"
    body = tw.parse_one(sql, read="tsql").to_dict()["create_procedure"]["body"]["Statements"]
    # The IF holds its own BEGIN ... END; the body's END closes the body.
    assert [s["command"]["this"] for s in body] == ["IF 1 = 1 BEGIN SELECT 1 END SELECT 2"]
    with pytest.raises(tw.ParseError):
        tw.parse_one("CREATE PROCEDURE p AS BEGIN IF END", read="tsql")


def test_procedure_body_without_end_is_refused():
    with pytest.raises(tw.ParseError):
        tw.parse_one("CREATE PROCEDURE p AS BEGIN SELECT 1", read="tsql")


def test_view_keeps_the_locked_object():
    view = tw.parse_one("CREATE VIEW v AS LOCKING TABLE db1.t FOR ACCESS SELECT * FROM t", read="teradata")
    query = view.args["query"]
    assert type(query) is tw.LockingStatement
    lock = query.args["this"]
    assert lock.args["kind"] == "TABLE" and lock.args["this"].sql() == "db1.t"
    assert type(query.args["expression"]) is tw.Select


LOCKING_NOTE = "/* Teradata LOCKING modifiers are not supported by the target dialect */"


@pytest.mark.parametrize("sql,write,expected", [
    ("LOCKING TABLE t FOR ACCESS SELECT * FROM t", "postgresql", f"{LOCKING_NOTE} SELECT * FROM t"),
    ("CREATE VIEW v AS LOCKING TABLE t FOR ACCESS SELECT * FROM t", "duckdb",
     f"CREATE VIEW v AS {LOCKING_NOTE} SELECT * FROM t"),
    ("CREATE VIEW v AS LOCKING ROW FOR ACCESS SELECT a FROM t", "mysql",
     f"CREATE VIEW v AS {LOCKING_NOTE} SELECT a FROM t"),
])
def test_locking_is_reported_where_the_target_has_none(sql, write, expected):
    # The query is written alone, so the target runs it, and the lost
    # locking request is reported.
    with pytest.warns(tw.UnsupportedWarning, match="Teradata LOCKING modifiers"):
        assert tw.transpile(sql, read="teradata", write=write) == [expected]
    with pytest.raises(tw.GenerateError, match="Teradata LOCKING modifiers"):
        tw.transpile(sql, read="teradata", write=write, unsupported_level="raise")
