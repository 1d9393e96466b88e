"""The column an UPDATE sets keeps its dotted parts apart: a quoted name that
holds a dot is one column for every target, a qualified name stays a
qualifier and a name. Through transpile, plain data (today's and the older
shape, where the parts were joined into one name) and the builder."""

import pytest

import _tarnwick_sql as tw

# (read, SQL, write, the text written)
CASES = [
    ("tsql", "UPDATE t SET [a.b] = 1", "tsql", "UPDATE t SET [a.b] = 1"),
    ("tsql", "UPDATE t SET [a.b] = 1", "postgres", 'UPDATE t SET "a.b" = 1'),
    ("tsql", "UPDATE t SET [a.b] = 1", "mysql", "UPDATE t SET `a.b` = 1"),
    ("tsql", "UPDATE t SET [a.b] = 1", "spark", "UPDATE t SET `a.b` = 1"),
    ("mysql", "UPDATE t SET `a.b` = 1", "duckdb", 'UPDATE t SET "a.b" = 1'),
    ("postgres", 'UPDATE t SET "a.b" = 1', "tsql", "UPDATE t SET [a.b] = 1"),
    # A qualifier and a name: each part keeps its own quoting.
    ("mysql", "UPDATE t SET `t`.x = 1", "mysql", "UPDATE t SET `t`.x = 1"),
    ("mysql", "UPDATE t SET t.x = 1", "tsql", "UPDATE t SET t.x = 1"),
    ("tsql", "UPDATE t SET [t].[a.b] = 1", "mysql", "UPDATE t SET `t`.`a.b` = 1"),
    # A qualifier naming the updated table is dropped where the target
    # names the set column alone; the quoted name stays one.
    ("mysql", "UPDATE t SET t.`a.b` = 1", "trino", 'UPDATE t SET "a.b" = 1'),
]


@pytest.mark.parametrize("read,sql,write,expected", CASES)
def test_transpiled_set_column(read, sql, write, expected):
    assert tw.transpile(sql, read=read, write=write) == [expected]


def set_columns(tree):
    return [pair[0] for pair in tree.to_dict()["update"]["set"]]


@pytest.mark.parametrize("sql,parts", [
    ("UPDATE t SET [a.b] = 1", [[("a.b", True)]]),
    ("UPDATE t SET [t].x = 1, y = 2", [[("t", True), ("x", False)], [("y", False)]]),
])
def test_plain_data_holds_the_parts_and_reads_back(sql, parts):
    tree = tw.parse_one(sql, read="tsql")
    columns = set_columns(tree)
    assert [[(p["name"], p["quoted"]) for p in column] for column in columns] == parts
    assert tw.generate(tree.to_dict(), "tsql") == [tree.sql("tsql")]


def joined_column(name, quoted):
    return {"name": name, "quoted": quoted, "trailing_comments": [], "span": None}


@pytest.mark.parametrize("name,quoted,expected", [
    # The older writer wrote a joined quoted name part by part.
    ("a.b", True, 'UPDATE t SET "a"."b" = 1'),
    ("t.x", False, "UPDATE t SET t.x = 1"),
    ("x", True, 'UPDATE t SET "x" = 1'),
])
def test_older_plain_data_gives_the_sql_it_gave(name, quoted, expected):
    data = tw.parse_one("UPDATE t SET x = 1").to_dict()
    data["update"]["set"][0][0] = joined_column(name, quoted)
    assert tw.generate(data, "postgres") == [expected]


def test_plain_data_with_no_column_parts_is_refused():
    data = tw.parse_one("UPDATE t SET x = 1").to_dict()
    data["update"]["set"][0][0] = []
    with pytest.raises(tw.TarnwickError, match="without a column"):
        tw.generate(data, "postgres")


def test_builder_column_text_is_one_name():
    built = tw.update("t", {"a.b": 1, "c": 2})
    assert built.sql("postgres") == 'UPDATE t SET "a.b" = 1, c = 2'
    assert built.sql("tsql") == "UPDATE t SET [a.b] = 1, c = 2"
    assert [[p["name"] for p in column] for column in set_columns(built)] == [["a.b"], ["c"]]


def test_builder_adds_to_a_qualified_set_column():
    tree = tw.parse_one("UPDATE t SET t.x = 1", read="mysql").set_({"y.z": 2})
    assert tree.sql("mysql") == "UPDATE t SET t.x = 1, `y.z` = 2"
