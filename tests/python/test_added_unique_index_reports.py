"""MySQL's ALTER TABLE ... ADD UNIQUE (b), a unique key in its index form, is
reported where the target reads no UNIQUE constraint, as the constraint form
is, and kept where it is read."""

import pytest

import _tarnwick_sql as tw

SQL = "ALTER TABLE t ADD UNIQUE (b)"


@pytest.mark.parametrize("target", ["spark", "databricks"])
def test_reported_where_no_unique_is_read(target):
    with pytest.raises(tw.TarnwickError, match="UNIQUE constraint is not supported by the target dialect"):
        tw.transpile(SQL, read="mysql", write=target, unsupported_level="raise")


@pytest.mark.parametrize("target,expected", [
    ("mysql", "ALTER TABLE t ADD UNIQUE (b)"),
    ("postgres", "ALTER TABLE t ADD UNIQUE (b)"),
])
def test_kept_where_read(target, expected):
    assert tw.transpile(SQL, read="mysql", write=target, unsupported_level="raise") == [expected]
