"""Warn is never silent where raise refuses: a transpile that fails under
raise gives at least one UnsupportedWarning under warn (the default). A table
of constructs a target drops or misreads, each reported; and the invariant
over the shared corpora, the case files' SQL and a set of statements from
every dialect to every other, whose silent transpiles are the record
tests/data/records/warn_notes.txt (shrink-only; TW_RECORD=1 rewrites it)."""

import os
import pathlib
import warnings

import pytest

import _tarnwick_sql as tw
from case_statements import case_file_statements

DATA = pathlib.Path(__file__).resolve().parent.parent / "data"
RECORD = DATA / "records" / "warn_notes.txt"


def transpile_warned(sql, read, write):
    """The texts and the warning texts of one call under warn."""
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        texts = tw.transpile(sql, read=read, write=write, unsupported_level="warn")
    return texts, [str(w.message) for w in caught if w.category is tw.UnsupportedWarning]


# Constructs that a target would lose or misread: refused under raise,
# written with a warning that names them under warn.
REPORTED = [
    ("postgresql", "redshift", "SELECT a FROM t FOR UPDATE SKIP LOCKED", "locking"),
    ("postgresql", "tsql", "SELECT a FROM t FOR UPDATE SKIP LOCKED", "locking"),
    ("mysql", "tsql", "SELECT a FROM t LOCK IN SHARE MODE", "locking"),
    ("duckdb", "oracle", "SELECT * EXCLUDE (a) FROM t", "EXCLUDE"),
    ("duckdb", "sqlite", "SELECT * EXCLUDE (a) FROM t", "EXCLUDE"),
    ("bigquery", "postgresql", "SELECT * EXCEPT (a) FROM t", "EXCEPT"),
    ("tsql", "mysql", "SELECT DATEDIFF(millisecond, a, GETDATE()) FROM t", "DATEDIFF"),
    ("mysql", "bigquery", "SELECT date_format(d, '%Y-%q') FROM t", ""),
    ("mysql", "vertica", "SELECT TIMESTAMPDIFF(SECOND, a, b) FROM t", "TIMESTAMPDIFF"),
]


@pytest.mark.parametrize("read, write, sql, piece", REPORTED)
def test_reported_at_every_level_below_raise(read, write, sql, piece):
    for level in ("raise", "immediate"):
        with pytest.raises(tw.TarnwickError):
            tw.transpile(sql, read=read, write=write, unsupported_level=level)
    _, notes = transpile_warned(sql, read, write)
    assert any(piece in note for note in notes), notes


# Where raise refuses, warn writes the text written without a place for
# notes (ignore's): the notes come on top.
@pytest.mark.parametrize("read, write, sql", [
    ("tsql", "mysql", "SELECT DATEDIFF(millisecond, a, GETDATE()) FROM t"),
    ("mysql", "bigquery", "SELECT date_format(d, '%Y-%q') FROM t"),
    ("postgresql", "tsql", "SELECT a FROM t FOR UPDATE SKIP LOCKED"),
])
def test_warn_writes_the_text_ignore_writes(read, write, sql):
    texts, _ = transpile_warned(sql, read, write)
    assert texts == tw.transpile(sql, read=read, write=write, unsupported_level="ignore")


@pytest.mark.parametrize("read, write, sql", [
    ("postgresql", "mysql", "SELECT a FROM t FOR UPDATE SKIP LOCKED"),
    ("duckdb", "snowflake", "SELECT * EXCLUDE (a) FROM t"),
    ("duckdb", "bigquery", "SELECT * EXCLUDE (a) FROM t"),
])
def test_targets_with_the_construct_say_nothing(read, write, sql):
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        tw.transpile(sql, read=read, write=write, unsupported_level="raise")


# ON OVERFLOW ERROR is what LISTAGG does without the clause: it goes, and the
# call is the target's string aggregate.
@pytest.mark.parametrize("sql", [
    "SELECT LISTAGG(x, ',' ON OVERFLOW ERROR) FROM t",
    "SELECT LISTAGG(x, ',' ON OVERFLOW ERROR) WITHIN GROUP (ORDER BY x) FROM t",
])
def test_listagg_overflow_error_is_the_default(sql):
    [text] = tw.transpile(sql, read="oracle", write="postgresql", unsupported_level="raise")
    assert "STRING_AGG(x, ','" in text and "LISTAGG" not in text and "OVERFLOW" not in text, text


def test_listagg_overflow_truncate_stays_reported():
    sql = "SELECT LISTAGG(x, ',' ON OVERFLOW TRUNCATE) FROM t"
    with pytest.raises(tw.TarnwickError):
        tw.transpile(sql, read="oracle", write="postgresql", unsupported_level="raise")
    _, notes = transpile_warned(sql, "oracle", "postgresql")
    assert notes


# --------------------------------------------------------------- the invariant

EVERY_PAIR = [
    "SELECT a FROM t FOR UPDATE SKIP LOCKED",
    "SELECT * EXCLUDE (a) FROM t",
    "SELECT 0x41 + 1, CONCAT(x'41', 'b'), b'01'",
    "SELECT DATEDIFF(year, a, GETDATE()) FROM t",
    "SELECT date_format(d, '%Y-%q') FROM t",
    "SELECT TIMESTAMPDIFF(SECOND, a, b) FROM t",
    "SELECT LISTAGG(x, ',' ON OVERFLOW TRUNCATE) WITHIN GROUP (ORDER BY x) FROM t",
    "CREATE TABLE t (a INT, b INT GENERATED ALWAYS AS (a + 1) STORED)",
]


def corpus_statements():
    """Spider's SELECTs read as SQLite, Gretel's statements read as MySQL."""
    out = []
    for name, dialect in (("spider_select.txt", "sqlite"), ("gretel_select.txt", "mysql"),
                          ("gretel_insert.txt", "mysql"), ("gretel_update.txt", "mysql"),
                          ("gretel_delete.txt", "mysql")):
        for line in (DATA / name).read_text(encoding="utf-8").splitlines():
            if line.strip():
                out.append((dialect, line))
    return out


def escape(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def silent_transpiles(statements, targets):
    found = set()
    for read, sql in statements:
        try:
            tw.parse(sql, read=read)
        except Exception:
            continue
        for write in targets:
            try:
                tw.transpile(sql, read=read, write=write, unsupported_level="raise")
                continue
            except tw.ParseError:
                continue
            except tw.TarnwickError as e:
                error = str(e)
            try:
                _, notes = transpile_warned(sql, read, write)
            except tw.TarnwickError:
                continue  # a hard error below raise: the concern of unsupported_levels.txt
            if not notes:
                found.add("\t".join(escape(f) for f in (read, write, sql, error)))
    return found


HEADER = [
    "# The transpiles that fail under raise and give no warning under warn: the shared corpora",
    "# (Spider as SQLite, Gretel as MySQL), the case files' SQL in its read dialect, and the statements",
    "# of tests/python/test_warn_never_silent.py from every dialect, each to the 36 targets.",
    "# Checked by that test; rewrite with: TW_RECORD=1 python3 -m pytest tests/python/test_warn_never_silent.py",
    "# One a line: source dialect, target, statement, the error under raise (tab-separated; \\n, \\t, \\\\ escaped).",
]


def test_warn_is_never_silent_where_raise_refuses_matches_the_record():
    targets = list(tw.dialects())
    statements = corpus_statements() + case_file_statements()
    statements += [(d, sql) for sql in EVERY_PAIR for d in targets]
    found = silent_transpiles(statements, targets)
    if os.environ.get("TW_RECORD") == "1":
        RECORD.write_text("\n".join(HEADER + sorted(found)) + "\n", encoding="utf-8")
        return
    if not RECORD.exists():
        pytest.skip("the record is not written yet: TW_RECORD=1 python3 -m pytest " + __file__)
    recorded = {line for line in RECORD.read_text(encoding="utf-8").splitlines()
                if line and not line.startswith("#")}
    new = sorted(found - recorded)
    gone = sorted(recorded - found)
    assert not new, "silent under warn where raise refuses:\n" + "\n".join(new[:20])
    assert not gone, "no longer silent, rewrite the record (TW_RECORD=1):\n" + "\n".join(gone[:20])
