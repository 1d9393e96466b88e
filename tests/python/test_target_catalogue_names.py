"""A target's own output passes its own checks: a call that the writers and
rewrites emit for a target under a name of their own (a typed call, a form a
rewrite builds) is never refused by the target's catalogue of built-in
functions. The shared corpora and the case files' SQL are transpiled to every
target; a note "the function NAME" is allowed only where the source itself
calls NAME by that name, as a plain or a typed call (a built-in of the read
dialect that the target lacks, which is rightly reported). The pairs of a target and a name it
refuses otherwise are the record
tests/data/records/target_catalogue_refusals.txt (shrink-only; TW_RECORD=1
rewrites it): each is a writer that emits a call the target does not have,
or a catalogue that lacks a function the target has."""

import os
import pathlib
import re

import pytest

import _tarnwick_sql as tw
from case_statements import case_file_statements

DATA = pathlib.Path(__file__).resolve().parent.parent / "data"
RECORD = DATA / "records" / "target_catalogue_refusals.txt"
NOTE = re.compile(r"the function ([A-Za-z0-9_$.]+)")

# The calls held by the name the source wrote: a plain call, a generic
# aggregate, ClickHouse's combinator calls; and a typed call's own spelling.
CALLS_BY_NAME = ("function", "aggregate_function", "anonymous_agg_func")


def source_names(value, out):
    if isinstance(value, dict):
        for key, item in value.items():
            if key in CALLS_BY_NAME and isinstance(item, dict) and isinstance(item.get("name"), str):
                out.add(item["name"].upper())
            elif key == "combined_agg_func" and isinstance(item, dict):
                ident = (item.get("this") or {}).get("identifier") or {}
                if isinstance(ident.get("name"), str):
                    out.add(ident["name"].upper())
            elif key == "original_name" and isinstance(item, str):
                out.add(item.upper())
            source_names(item, out)
    elif isinstance(value, list):
        for item in value:
            source_names(item, out)
    return out


# Tokens that can name a call in the source text (a typed call, such as
# ARRAY_AGG or TYPEOF, is held by its kind, not its name, in the tree).
NAME_TOKENS = ("VAR", "IDENTIFIER")


def called_names(sql, read, out):
    """Every bare name of the source text that a parenthesis follows."""
    try:
        tokens = tw.tokenize(sql, dialect=read)
    except tw.TarnwickError:
        return out
    for token, after in zip(tokens, tokens[1:]):
        if after["token_type"] == "L_PAREN" and (token["token_type"] in NAME_TOKENS
                                                 or token["text"].isidentifier()):
            out.add(token["text"].upper())
    return out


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


# The reports of the issue that started this check: each writer's own name.
OWN_NAMES = [
    ("duckdb", "snowflake", "SELECT MAX_BY(x, y), MIN_BY(x, y) FROM t"),
    ("duckdb", "bigquery", "SELECT MAX_BY(x, y), MIN_BY(x, y) FROM t"),
    ("spark", "snowflake", "SELECT MAX_BY(x, y), MIN_BY(x, y) FROM t"),
    ("spark", "bigquery", "SELECT MAX_BY(x, y), MIN_BY(x, y) FROM t"),
]


@pytest.mark.parametrize("read, write, sql", OWN_NAMES)
def test_writers_names_pass_the_targets_check(read, write, sql):
    [text] = tw.transpile(sql, read=read, write=write, unsupported_level="raise")
    assert "MAX_BY(x, y)" in text and "MIN_BY(x, y)" in text and "/*" not in text


def refused_own_names(statements, targets):
    found = set()
    for read, sql in statements:
        try:
            trees = tw.parse(sql, read=read)
        except Exception:
            continue
        allowed = called_names(sql, read, set())
        for tree in trees:
            if tree is not None:
                source_names(tree.to_dict(), allowed)
        for write in targets:
            if write == read:
                continue
            try:
                texts = tw.transpile(sql, read=read, write=write, unsupported_level="ignore")
            except tw.TarnwickError:
                continue
            for text in texts:
                for name in NOTE.findall(text):
                    if name.upper() not in allowed:
                        found.add(f"{write}\t{name.upper()}")
    return found


HEADER = [
    "# The calls the writers emit for a target by a name of their own that the target's catalogue of",
    "# built-in functions refuses: the shared corpora (Spider as SQLite, Gretel as MySQL) and the case",
    "# files' SQL in its read dialect, each to the 36 targets. Checked by",
    "# tests/python/test_target_catalogue_names.py; rewrite with:",
    "# TW_RECORD=1 python3 -m pytest tests/python/test_target_catalogue_names.py",
    "# One a line: the target and the name it refuses, tab-separated.",
]


def test_no_target_refuses_its_writers_names_beyond_the_record():
    targets = list(tw.dialects())
    found = refused_own_names(corpus_statements() + case_file_statements(), targets)
    if os.environ.get("TW_RECORD") == "1":
        RECORD.write_text("\n".join(HEADER + sorted(found)) + "\n", encoding="utf-8")
        return
    recorded = {line for line in RECORD.read_text(encoding="utf-8").splitlines()
                if line and not line.startswith("#")}
    new = sorted(found - recorded)
    gone = sorted(recorded - found)
    assert not new, "a target refuses a name its writer emits:\n" + "\n".join(new[:20])
    assert not gone, "no longer refused, rewrite the record (TW_RECORD=1):\n" + "\n".join(gone[:20])
