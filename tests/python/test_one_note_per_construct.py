"""A construct the target cannot keep is reported once: the rule that declines
it and the writer that leaves its note in the text name it as one."""

import warnings

import pytest

import _tarnwick_sql as tw


@pytest.mark.parametrize("read, write, sql", [
    ("athena", "trino", "CREATE EXTERNAL TABLE t (a INT) LOCATION 's3://b/p/'"),
    ("athena", "presto", "CREATE TABLE t (a INT) LOCATION 's3://b/p/'"),
])
def test_a_location_the_target_cannot_keep_is_one_note(read, write, sql):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        [text] = tw.transpile(sql, read=read, write=write, unsupported_level="warn")
    assert text.count("/*") == 1 and "LOCATION" in text
    messages = [line for w in caught for line in str(w.message).splitlines() if line.strip()]
    assert len(messages) == 1, messages
