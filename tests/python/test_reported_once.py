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
    # A call the normalization declines and keeps as read, which the writer
    # would report again as a function the target lacks: the refusal is its
    # note.
    ("SELECT TIMESTAMPDIFF(MICROSECOND, a, b) FROM t", "mysql", "sqlite",
     "TIMESTAMPDIFF in this unit is not supported in sqlite"),
    # A check refuses the call before the writer refuses it again.
    ("SELECT TIMESTAMPDIFF(MICROSECOND, a, b) FROM t", "mysql", "vertica",
     "MySQL TIMESTAMPDIFF elapsed-unit semantics have no verified Vertica mapping is not supported in vertica"),
]
# The same constructs with arguments a later rewrite changes (IFNULL written
# COALESCE, CONCAT written ||, IF written CASE or IIF): the construct the
# writer meets is the one refused, whatever its arguments became.
for _args in ("a, IFNULL(b, c)", "a, CONCAT(b, c)", "IF(x, a, b), c", "a, IF(x, IFNULL(b, c), d)"):
    CASES.append((f"SELECT TIMESTAMPDIFF(MICROSECOND, {_args}) FROM t", "mysql", "sqlite",
                  "TIMESTAMPDIFF in this unit is not supported in sqlite"))
    CASES.append((f"SELECT TIMESTAMPDIFF(MICROSECOND, {_args}) FROM t", "mysql", "vertica",
                  "MySQL TIMESTAMPDIFF elapsed-unit semantics have no verified Vertica mapping is not "
                  "supported in vertica"))
# The call's name in another letter case, which the writer writes in its own.
CASES.append(("SELECT timestampdiff(microsecond, a, b) FROM t", "mysql", "sqlite",
              "TIMESTAMPDIFF in this unit is not supported in sqlite"))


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


# The calls written as read with a comment at them (a type's note is its
# message alone).
COMMENTED = [c for c in CASES if "timestampdiff" in c[0].lower()]


# The comment written at the construct says what its note says, in the
# words of the layer that refused it, and ignore writes the text warn
# writes; raise fails with the same words.
@pytest.mark.parametrize("sql,read,write,note", COMMENTED, ids=[f"{c[1]}->{c[2]}:{c[0][:40]}" for c in COMMENTED])
def test_one_wording_at_every_level(sql, read, write, note):
    with warnings.catch_warnings(record=True):
        warnings.simplefilter("always")
        warned = tw.transpile(sql, read=read, write=write)
    feature = note.rpartition(" is not supported in ")[0]
    assert feature in warned[0], warned
    assert tw.transpile(sql, read=read, write=write, unsupported_level="ignore") == warned
    with pytest.raises(tw.TarnwickError) as raised:
        tw.transpile(sql, read=read, write=write, unsupported_level="raise")
    assert note in str(raised.value)


# The note is kept once per construct, not once per text: a second construct
# of the statement keeps its own note, and so does a later statement with
# the same construct (each statement's refused nodes are its own).
def test_other_constructs_keep_their_notes():
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        texts = tw.transpile(
            "SELECT TIMESTAMPDIFF(MICROSECOND, a, b), TIMESTAMPDIFF(MICROSECOND, b, a) FROM t; "
            "SELECT TIMESTAMPDIFF(MICROSECOND, a, b) FROM t",
            read="mysql", write="sqlite")
    assert len(texts) == 2
    # The SQL keeps a comment at each call it writes as read, in the words
    # of the note.
    assert texts[0].count("/* TIMESTAMPDIFF in this unit */") == 2
    assert texts[1].count("/* TIMESTAMPDIFF in this unit */") == 1
    assert "the function TIMESTAMPDIFF" not in texts[0] + texts[1]
    warned = [str(w.message) for w in caught if w.category is tw.UnsupportedWarning]
    assert len(warned) == 1, warned
    assert warned[0] == "Unsupported: TIMESTAMPDIFF in this unit is not supported in sqlite", warned


def test_a_construct_no_layer_refused_keeps_the_writers_note():
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        tw.transpile("SELECT TIMESTAMPDIFF(MICROSECOND, a, b), JSON_PRETTY(j) FROM t", read="mysql", write="sqlite")
    warned = [str(w.message) for w in caught if w.category is tw.UnsupportedWarning]
    assert len(warned) == 1, warned
    assert warned[0].split("\n") == [
        "Unsupported: TIMESTAMPDIFF in this unit is not supported in sqlite",
        "the function JSON_PRETTY",
    ], warned


# Two calls of one name, one that a rule declines and one it leaves to the
# writer (a count of quantiles it takes): each keeps its own note, in the
# words of the layer that reported it, at its own place.
def test_another_call_of_the_same_name_keeps_its_own_note():
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        texts = tw.transpile("SELECT APPROX_QUANTILES(x, 0), APPROX_QUANTILES(x, 100000) FROM t",
                             read="bigquery", write="duckdb")
    assert texts == ["SELECT /* APPROX_QUANTILES with zero quantiles has no fractions to compute */ "
                     "APPROX_QUANTILES(x, 0), /* the function APPROX_QUANTILES */ APPROX_QUANTILES(x, 100000) FROM t"]
    warned = [str(w.message) for w in caught if w.category is tw.UnsupportedWarning]
    assert warned == ["Unsupported: APPROX_QUANTILES with zero quantiles has no fractions to compute is not "
                      "supported in duckdb\nthe function APPROX_QUANTILES"], warned
