"""Expression objects: the classes, parse functions, equality and sql()."""

import os
import sys
import threading

import pytest

import _tarnwick_sql as tw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "library", "expressions"))
import gen_nodes  # noqa: E402

# The kind names of the catalogue, in kind order.
KIND_NAMES = [k.name for k in sorted(gen_nodes.load(os.path.join(HERE, "..", "..", "library", "expressions",
                                                                 "catalogue")).kinds.values(),
                                     key=lambda k: k.number)]

GUARD_KEYS = ["maxParserDepth", "maxInputBytes", "maxTokens", "maxAstNodes", "maxAstDepth",
              "maxParenthesisDepth", "maxFunctionCallDepth"]
UNLIMITED = {key: None for key in GUARD_KEYS}

EXCEPTIONS = ["TarnwickError", "ParseError", "GenerateError", "TranspileError",
              "ValidationError", "ColumnResolutionError"]


def node_classes():
    start = tw.__all__.index("Expression") + 1
    return tw.__all__[start:start + len(KIND_NAMES)]


# ------------------------------------------------------------------ classes

def test_node_classes_are_registered_after_expression_in_kind_order():
    names = tw.__all__
    after_exceptions = names.index("UnsupportedWarning") + 1
    assert names[after_exceptions] == "Expression"
    kinds = node_classes()
    assert len(kinds) == len(set(kinds))
    assert sorted(kinds) == sorted(KIND_NAMES)
    assert kinds[:4] == ["Vertica", "Literal", "Boolean", "Null"]
    assert kinds[-3:] == ["ReturnStmt", "CreateSynonym", "CreateTask"]
    for name in kinds:
        cls = getattr(tw, name)
        assert cls.__name__ == cls.__qualname__ == name
        assert cls.__module__ == "tarnwick_sql"
        assert cls.__mro__ == (cls, tw.Expression, object)
        assert cls.__doc__ is None


def test_classes_cannot_be_instantiated_and_kind_classes_not_subclassed():
    with pytest.raises(TypeError):
        tw.Expression()
    with pytest.raises(TypeError):
        tw.Select()
    node = tw.parse_one("SELECT 1")
    with pytest.raises(TypeError):
        type(node)()

    class Mine(tw.Expression):
        pass

    with pytest.raises(TypeError):
        Mine()
    with pytest.raises(TypeError):
        class Sub(tw.Select):  # noqa: F841
            pass
    assert tw.Expression.__module__ == "tarnwick_sql" and tw.Expression.__doc__ is None


def test_no_empty_object_can_be_made_by_other_routes():
    # Copies and pickled trees are whole trees (test_copies.py, test_pickle.py).
    for make in (lambda: object.__new__(tw.Select), lambda: tw.Select.__new__(tw.Select)):
        with pytest.raises(TypeError):
            make()


def test_objects_are_unhashable_and_read_only():
    node = tw.parse_one("SELECT a FROM t")
    with pytest.raises(TypeError):
        hash(node)
    with pytest.raises(TypeError):
        {node}
    with pytest.raises(AttributeError):
        node.name = "x"
    with pytest.raises(AttributeError):
        node.anything = 1


def test_parsed_statement_is_a_root_of_its_kind_class():
    node = tw.parse_one("SELECT 1")
    assert type(node) is tw.Select and isinstance(node, tw.Expression)
    assert node.parent is None and node.depth == 0
    assert node.kind == node.key == "select"


# ----------------------------------------------------------- parse functions

def test_parse_statement_lists():
    assert tw.parse("") == []
    two = tw.parse("SELECT 1; SELECT 2")
    assert [type(n) for n in two] == [tw.Select, tw.Select]
    assert [n.expressions[0].sql() for n in two] == ["1", "2"]


def test_read_wins_over_dialect():
    sql = "SELECT `a` FROM t"
    column = tw.parse_one(sql, read="mysql", dialect="postgres").expressions[0]
    assert column.sql("mysql") == "`a`" and column.sql() == '"a"'
    assert tw.parse_one(sql, "mysql", "nosuch").kind == "select"
    # `dialect` is used only when `read` is None.
    with pytest.raises(ValueError, match="^Unknown dialect: nosuch$"):
        tw.parse_one(sql, None, "nosuch")


@pytest.mark.parametrize("name, kind", [
    ("mysql", "literal"), ("MySQL", "literal"), ("MYSQL", "literal"),
    ("postgres", "column"), ("PostgreSQL", "column"), ("", "column"), ("Generic", "column"),
])
def test_parse_resolves_dialect_names_as_the_registry_does(name, kind):
    # MySQL reads a double-quoted word as a string, the others as a name.
    # The empty name is generic as `dialect`, but refused as `read`.
    readers = [lambda sql, name: tw.parse(sql, dialect=name)[0]]
    if name:
        readers.append(tw.parse_one)
    for function in readers:
        assert function('SELECT "a"', name).expressions[0].kind == kind
    with pytest.raises(ValueError, match="^Unknown dialect: My SQL$"):
        tw.parse('SELECT "a"', "My SQL")


@pytest.mark.parametrize("function", [tw.parse, tw.parse_one, tw.parse_data_type])
def test_argument_checks_and_their_order(function):
    with pytest.raises(ValueError, match="^Unknown dialect: Foo$"):
        function("SELECT 1", "Foo", error_level="nope")
    with pytest.raises(ValueError, match="^Unsupported error_level: nope$"):
        function("SELECT 1", error_level="NOPE", complexity_guard={"maxtokens": 1})
    with pytest.raises(TypeError, match="^Complexity guard limits must be nonnegative integers or None$"):
        function("SELECT 1", complexity_guard={"maxTokens": "5"})
    unknown = ("Invalid complexity guard options: unknown field `maxtokens`, expected one of "
               + ", ".join(f"`{k}`" for k in GUARD_KEYS))
    with pytest.raises(ValueError) as caught:
        function("SELECT 1", complexity_guard={"maxtokens": 1})
    assert str(caught.value) == unknown
    with pytest.raises(TypeError, match="sql"):
        function(1)
    with pytest.raises(TypeError, match="dialect"):
        function("SELECT 1", dialect=5)
    with pytest.raises(TypeError):
        function("SELECT 1", "generic", "generic", "extra")


def test_parse_one_statement_count():
    with pytest.raises(tw.ParseError, match="^Expected 1 statement, found 2$"):
        tw.parse_one("SELECT 1; SELECT 2")
    with pytest.raises(tw.ParseError, match="^Expected 1 statement, found 0$"):
        tw.parse_one("")


def test_parse_one_into():
    typed = tw.parse_one("DECIMAL(10, 2)", into=tw.DataType)
    assert type(typed) is tw.DataType
    assert tw.parse_one("SELECT 1", into=None).kind == "select"
    message = "^parse_one\\(into=\\.\\.\\.\\) only supports tarnwick_sql\\.DataType$"
    for into in (tw.Select, tw.Expression, "DataType", 1):
        with pytest.raises(NotImplementedError, match=message):
            tw.parse_one("SELECT ((( broken", into=into)


def test_parse_data_type():
    assert type(tw.parse_data_type("INT")) is tw.DataType
    assert tw.parse_data_type("VARCHAR(10)") == tw.parse_one("VARCHAR(10)", into=tw.DataType)
    with pytest.raises(tw.ParseError) as caught:
        tw.parse_data_type("INT extra")
    assert str(caught.value).endswith("Unexpected token after data type: extra")


def test_parse_errors_and_guard_failures_are_parse_errors():
    with pytest.raises(tw.ParseError, match="^Parse error at line"):
        tw.parse("SELECT (")
    with pytest.raises(tw.ParseError, match="E_GUARD_INPUT_TOO_LARGE"):
        tw.parse("SELECT 1", complexity_guard={"maxInputBytes": 3})


def test_clickhouse_limits_apply_only_without_a_guard():
    sql = "SELECT " + "(" * 600 + "1" + ")" * 600
    assert tw.parse(sql, "clickhouse", complexity_guard={**UNLIMITED})
    # The plain defaults are lower than ClickHouse's own.
    with pytest.raises(tw.ParseError):
        tw.parse(sql, "clickhouse", complexity_guard={})
    with pytest.raises(tw.ParseError):
        tw.parse(sql, "generic")


def test_parse_from_many_threads():
    statements = [f"SELECT c{i} + {i} FROM t{i} WHERE c{i} > {i}" for i in range(200)]
    expected = [f"c{i} + {i}" for i in range(200)]
    results = {}
    errors = []

    def work(index):
        try:
            results[index] = [tw.parse_one(sql).expressions[0].sql() for sql in statements]
        except Exception as error:  # pragma: no cover - reported below
            errors.append(error)

    threads = [threading.Thread(target=work, args=(i,)) for i in range(16)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert errors == []
    assert all(results[i] == expected for i in range(16))


def test_trees_of_a_many_statement_parse_outlive_their_list():
    # The trees of a long text are freed by the thread's next call, with the
    # lock released; a tree still held through one of its nodes stays whole.
    text = ";\n".join(f"SELECT c{i} + {i} FROM t{i}" for i in range(100))
    errors = []

    def work():
        try:
            for _ in range(20):
                kept = [tree.expressions[0] for tree in tw.parse(text)[::10]]
                tw.parse(text)
                tw.parse("SELECT 1")
                assert [node.sql() for node in kept] == [f"c{i} + {i}" for i in range(0, 100, 10)]
        except Exception as error:  # pragma: no cover - reported below
            errors.append(error)

    threads = [threading.Thread(target=work) for _ in range(8)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert errors == []


# ----------------------------------------------------------------- equality

def test_equality_is_structural_without_positions():
    a = tw.parse_one("SELECT a, b FROM t WHERE x = 1")
    b = tw.parse_one("SELECT   a,\n  b\nFROM t   WHERE x=1")
    assert a == b and not (a != b)
    assert a != tw.parse_one("SELECT a, b FROM t WHERE x = 2")
    assert tw.parse_one("SELECT a >= b /* one */") != tw.parse_one("SELECT a >= b /* two */")
    assert tw.parse_one("SELECT `a`", "mysql") != tw.parse_one("SELECT a", "mysql")
    assert (a == 1) is False and (a != 1) is True
    assert a == a


@pytest.mark.parametrize("compare", [lambda a, b: a < b, lambda a, b: a <= b,
                                     lambda a, b: a > b, lambda a, b: a >= b])
def test_ordering_comparisons_are_not_supported(compare):
    a = tw.parse_one("SELECT 1")
    with pytest.raises(TypeError):
        compare(a, a)


# ---------------------------------------------------------------------- sql

def test_sql_defaults_and_dialects():
    node = tw.parse_one("SELECT a + `b` FROM t", "mysql").expressions[0]
    text = 'a + "b"'
    assert node.sql() == node.sql(None) == node.sql(dialect=None) == str(node) == text
    assert node.sql("POSTGRES") == text
    assert node.sql("mysql") == "a + `b`"
    assert tw.parse_one("SELECT (a)").expressions[0].sql(pretty=True) == "(\n  a\n)"


def test_sql_argument_errors():
    node = tw.parse_one("SELECT 1").expressions[0]
    with pytest.raises(ValueError, match="^Unknown dialect: $"):
        node.sql("")
    with pytest.raises(ValueError, match="^Unknown dialect: nosuch$"):
        node.sql("nosuch")
    with pytest.raises(TypeError):
        node.sql("generic", True)
    for pretty in (None, 1):
        with pytest.raises(TypeError, match="pretty"):
            node.sql(pretty=pretty)
    with pytest.raises(TypeError, match="dialect"):
        node.sql(1, pretty=None)
    assert tw.Expression.sql.__text_signature__ == "($self, dialect=None, *, pretty=False)"
