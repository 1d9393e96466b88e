"""The characteristics of a column's own constraints (deferral, enforcement,
conflict resolution) through plain data: kept in the dict, written back from
it, and absent from the dict of a column that has none."""

import json

import pytest

import _tarnwick_sql as tw

# (read dialect, SQL, column, field, key, value); the statement is written
# back in its own dialect.
CASES = [
    ("postgres", "CREATE TABLE c (k INT PRIMARY KEY DEFERRABLE INITIALLY DEFERRED)",
     0, "primary_key_modifiers", "initially_deferred", True),
    ("postgres", "CREATE TABLE c (u INT UNIQUE NOT DEFERRABLE)",
     0, "unique_modifiers", "deferrable", False),
    ("sqlite", "CREATE TABLE t (a INTEGER, b INTEGER NOT NULL ON CONFLICT IGNORE)",
     1, "not_null_modifiers", "on_conflict", "IGNORE"),
    ("mysql", "CREATE TABLE t (a INT CHECK (a > 0) NOT ENFORCED)",
     0, "check_modifiers", "enforced", False),
]


def column(tree_dict, index):
    return tree_dict["create_table"]["columns"][index]


@pytest.mark.parametrize("read, sql, index, field, key, value", CASES)
def test_characteristics_kept_in_plain_data(read, sql, index, field, key, value):
    tree = tw.parse_one(sql, read=read)
    data = json.loads(json.dumps(tree.to_dict()))
    assert column(data, index)[field][key] == value
    assert tw.generate(data, read) == [sql]


def test_reference_deferral_read_back():
    sql = "CREATE TABLE c (p INT REFERENCES p (id) DEFERRABLE INITIALLY DEFERRED)"
    data = tw.parse_one(sql, read="postgres").to_dict()
    (ref,) = column(data, 0)["constraints"]
    assert ref["References"]["deferrable"] is True
    assert ref["References"]["initially_deferred"] is True
    assert tw.generate(data, "postgres") == [sql]
    # A reference read before the field existed is not deferred at the start.
    del ref["References"]["initially_deferred"]
    assert tw.generate(data, "postgres") == [
        "CREATE TABLE c (p INT REFERENCES p (id) DEFERRABLE)"]


def test_later_checks_keep_their_names_and_characteristics():
    sql = ("CREATE TABLE t (a INT CONSTRAINT c1 CHECK (a > 0) CHECK (a < 9) NOT ENFORCED "
           "CHECK (a <> 5) CONSTRAINT c4 CHECK (a <> 6))")
    data = json.loads(json.dumps(tw.parse_one(sql, read="mysql").to_dict()))
    col = column(data, 0)
    assert col["check_constraint_name"] == "c1"
    assert "check_modifiers" not in col
    second, third, fourth = col["later_checks"]
    assert second["modifiers"]["enforced"] is False and "name" not in second
    assert third == {}
    assert fourth == {"name": "c4"}
    assert tw.generate(data, "mysql") == [sql]
    # A column read before the field existed keeps its first CHECK's name.
    del col["later_checks"]
    assert tw.generate(data, "mysql") == [
        "CREATE TABLE t (a INT CONSTRAINT c1 CHECK (a > 0) CHECK (a < 9) CHECK (a <> 5) CHECK (a <> 6))"]


def test_columns_without_characteristics_leave_the_keys_out():
    data = tw.parse_one(
        "CREATE TABLE t (a INT PRIMARY KEY NOT NULL UNIQUE CHECK (a > 0) CHECK (a < 9))").to_dict()
    keys = set(column(data, 0))
    assert not keys & {"primary_key_modifiers", "unique_modifiers", "not_null_modifiers",
                       "check_modifiers", "later_checks"}
    assert "initially_deferred" not in json.dumps(data)

