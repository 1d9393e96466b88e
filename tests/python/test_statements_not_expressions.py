"""Statements an expression reading would take for a column, an alias or a
call are read as statements; table hints written without WITH or on the
table of an UPDATE are read as hints, kept for their dialect and dropped for
every other target with nothing reported (they steer only the plan); text
that is no statement is not valid."""

import re
import warnings

import pytest

import _tarnwick_sql as tw

# read, sql: each is one statement the dialect runs, never an expression.
COMMANDS = [
    ("postgres", "CLUSTER employees"),
    ("mysql", "RESIGNAL"),
    ("tsql", "RAISERROR('x', 16, 1)"),
    ("tsql", "RECONFIGURE"),
    ("mysql", "IF x THEN LEAVE l; END IF"),
]

EXPRESSION_KEYS = {"column", "alias", "anonymous", "identifier", "literal", "if"}


@pytest.mark.parametrize("read, sql", COMMANDS, ids=[f"{r}:{s}" for r, s in COMMANDS])
def test_statement_words_are_statements(read, sql):
    roots = tw.parse(sql, read=read)
    assert roots and all(root is not None for root in roots)
    for root in roots:
        assert root.key not in EXPRESSION_KEYS, (sql, root.key)
    # Every word of the statement is written back, in order.
    written = " ".join(tw.transpile(sql, read=read, write=read))
    assert re.findall(r"\w+", written.upper()) == re.findall(r"\w+", sql.upper())


@pytest.mark.parametrize("read, sql", COMMANDS[:4], ids=[f"{r}:{s}" for r, s in COMMANDS[:4]])
def test_a_lone_statement_word_is_a_command(read, sql):
    assert tw.parse_one(sql, read=read).key == "command"


# read, sql with hints, the hint word, the families that are written the
# hints, the same statement without them
HINTS = [
    ("tsql", "SELECT * FROM t (NOLOCK) a", "NOLOCK", {"tsql", "fabric"}, "SELECT * FROM t a"),
    ("tsql", "UPDATE t WITH (ROWLOCK) SET x = 1", "ROWLOCK", {"tsql", "fabric"}, "UPDATE t SET x = 1"),
    ("mysql", "UPDATE t USE INDEX (i) SET x = 1", "USE INDEX",
     {"mysql", "tidb", "singlestore", "doris", "starrocks", "generic"}, "UPDATE t SET x = 1"),
]

HINT_CASES = [(read, sql, word, write, write in kept, plain)
              for read, sql, word, kept, plain in HINTS for write in tw.dialects()]


@pytest.mark.parametrize("read, sql, word, write, kept, plain", HINT_CASES,
                         ids=[f"{c[0]}->{c[3]}:{c[1][:30]}" for c in HINT_CASES])
def test_hints_are_kept_for_the_dialect_and_dropped_elsewhere(read, sql, word, write, kept, plain):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        [text] = tw.transpile(sql, read=read, write=write, unsupported_level="warn")
    # A dropped hint is noted, naming the kind of hint; the rows stay the same.
    noted = [] if kept else ["index hint" if read == "mysql" else "table hint"]
    assert [str(w.message).split(" dropped")[0] for w in caught if w.category is tw.UnsupportedWarning] == noted
    if kept:
        assert word in text.upper()
        # The dialect reads what it is written back to the same text.
        assert tw.transpile(text, read=write, write=write) == [text]
    else:
        assert word not in text.upper()
        assert [text] == tw.transpile(plain, read=read, write=write, unsupported_level="raise")


def test_cut_off_statement_is_not_valid():
    result = tw.validate("ECT a.user_id, COALESCE(s.l'ifetime_vv,", "clickhouse")
    assert result.valid is False
    assert result.errors


@pytest.mark.parametrize("read", ["hive", "spark"])
def test_quoted_lateral_view_alias(read):
    sql = "SELECT x FROM t LATERAL VIEW EXPLODE(arr) `a b` AS x"
    assert tw.transpile(sql, read=read, write=read) == [sql]
