"""A construct that a target cannot express is reported once under warn:
a rewrite that leaves it as read and the writer that writes it do not both
report it."""

import warnings

import pytest

import _tarnwick_sql as tw


CASES = [
    # sql, read, write, the one note (a part of its text)
    # The writer knows the target's built-in types: it reports the type.
    ("CREATE TABLE t (a Enum8('a' = 1, 'b' = 2))", "clickhouse", "postgres",
     "The data type ENUM8 is not supported in postgresql"),
    ("CREATE TABLE t (a Enum16('a' = 1))", "clickhouse", "tsql",
     "The data type ENUM16 is not supported in tsql"),
    ("CREATE TABLE t (a Enum8('a' = 1, 'b' = 2))", "clickhouse", "spark",
     "The data type ENUM8 is not supported in spark"),
    # A target whose set of types is not known here: the rewrite reports it.
    ("CREATE TABLE t (a Enum8('a' = 1, 'b' = 2))", "clickhouse", "teradata",
     "the Enum8 type is not supported in teradata"),
    ("SELECT * FROM c.s.t JOIN c.s.u ON t.a = u.a", "postgres", "spark",
     "a table name of three parts (catalog, schema and table) is not supported in spark"),
]


@pytest.mark.parametrize("sql,read,write,note", CASES, ids=[f"{c[1]}->{c[2]}:{c[0][:40]}" for c in CASES])
def test_one_note(sql, read, write, note):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        texts = tw.transpile(sql, read=read, write=write)
    assert len(texts) == 1 and texts[0]
    warned = [str(w.message) for w in caught if w.category is tw.UnsupportedWarning]
    assert len(warned) == 1, warned
    lines = [line for line in warned[0].removeprefix("Unsupported: ").split("\n") if line]
    assert len(lines) == 1 and note in lines[0], lines
