"""MySQL's DATETIME(p) in the columns of ALTER TABLE is the target's civil
timestamp, as in CREATE TABLE; MySQL's family keeps the name. Rows are
(sql, write, expected text)."""

import pytest

import _tarnwick_sql as tw


@pytest.mark.parametrize("sql, write, expected", [
    ("ALTER TABLE t ADD COLUMN a DATETIME(3)", "postgres", "ALTER TABLE t ADD COLUMN a TIMESTAMP(3)"),
    ("ALTER TABLE t ADD COLUMN a DATETIME(3)", "mysql", "ALTER TABLE t ADD COLUMN a DATETIME(3)"),
])
def test_added_and_changed_columns(sql, write, expected):
    assert tw.transpile(sql, "mysql", write, unsupported_level="raise") == [expected]
