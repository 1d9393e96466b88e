"""A key or check constraint the target's tables do not hold (the Trino
family's, Spark's) is noted and left out of the table's definition, so the
table is written in a form the target reads; flat and pretty output alike."""

import re
import warnings

import pytest

import _tarnwick_sql as tw

SQL = ("CREATE TABLE t (a INT PRIMARY KEY, b INT NOT NULL, CONSTRAINT k UNIQUE (a, b), "
       "CHECK (b > 0), FOREIGN KEY (b) REFERENCES u (y))")


def written(target, pretty):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        out = tw.transpile(SQL, read="postgres", write=target, unsupported_level="warn", pretty=pretty)
    return "\n".join(out), "\n".join(str(w.message) for w in caught)


@pytest.mark.parametrize("pretty", [False, True])
@pytest.mark.parametrize("target,kept,left_out", [
    ("trino", [], ["PRIMARY KEY", "UNIQUE", "CHECK", "FOREIGN KEY"]),
    ("athena", [], ["PRIMARY KEY", "UNIQUE", "CHECK", "FOREIGN KEY"]),
    ("spark", [], ["PRIMARY KEY", "UNIQUE", "CHECK", "FOREIGN KEY"]),
    # Databricks holds informational primary and foreign keys.
    ("databricks", ["PRIMARY KEY", "FOREIGN KEY"], ["UNIQUE", "CHECK"]),
])
def test_unread_constraints_noted_and_left_out(target, kept, left_out, pretty):
    text, messages = written(target, pretty)
    # The SQL apart from the notes written in it.
    code = re.sub(r"/\*.*?\*/", "", text)
    for words in kept:
        assert words in code
    for words in left_out:
        assert words + " constraint is not supported by the target dialect" in messages
        assert words not in code
    assert "CONSTRAINT k" not in code
    assert re.search(r"\bb INT(EGER)? NOT NULL\b", code)


def test_raise_still_refuses():
    with pytest.raises(tw.TarnwickError, match="PRIMARY KEY constraint is not supported"):
        tw.transpile(SQL, read="postgres", write="trino", unsupported_level="raise")
