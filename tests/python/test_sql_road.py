"""transpile, generate, format_sql and validate from Python."""

import gc
import threading

import os

import pytest

import _tarnwick_sql as tw

# Memory measured by the resident size means nothing under the address
# sanitizer, whose quarantine keeps freed memory; the release run measures it.
leak_check = pytest.mark.skipif(os.environ.get("TW_SANITIZED") == "1",
                                reason="resident size is not a leak measure under the sanitizer")

GUARD_KEYS = ["maxParserDepth", "maxInputBytes", "maxTokens", "maxAstNodes", "maxAstDepth",
              "maxParenthesisDepth", "maxFunctionCallDepth"]


def rss_kib():
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError("no VmRSS")


# ---------------------------------------------------------------- transpile

def test_transpile_gives_one_text_per_statement():
    assert tw.transpile("") == []
    assert tw.transpile("a + 1; b") == ["a + 1", "b"]
    assert tw.transpile("CAST(a AS TEXT)", "duckdb", "tsql") == ["CAST(a AS VARCHAR(MAX))"]
    assert tw.transpile("CAST(a AS TEXT)", "duckdb", "tsql", pretty=True) == \
        ["CAST(a AS VARCHAR(MAX))"]


def test_transpile_dialect_choice():
    # `write` defaults to `read` with identity, else to generic.
    assert tw.transpile("`a`", read="mysql") == ["`a`"]
    assert tw.transpile("`a`", read="mysql", identity=False) == ['"a"']
    assert tw.transpile('"a"', write="mysql") == ["`a`"]
    assert tw.transpile("`a`", "MySQL", "DuckDB") == ['"a"']


@pytest.mark.parametrize("kwargs, error, message", [
    (dict(read="nosuch"), ValueError, "Unknown dialect: nosuch"),
    (dict(write="nosuch"), ValueError, "Unknown dialect: nosuch"),
    (dict(error_level="loud"), ValueError, "Unsupported error_level: loud"),
    (dict(unsupported_level="loud"), ValueError, "Unsupported unsupported_level: loud"),
    (dict(complexity_guard={"maxtokens": 1}), ValueError,
     "Invalid complexity guard options: unknown field `maxtokens`, expected one of"),
    (dict(complexity_guard={"maxTokens": "x"}), TypeError,
     "Complexity guard limits must be nonnegative integers or None"),
    (dict(complexity_guard={"maxTokens": -1}), ValueError, "Invalid complexity guard options"),
    (dict(complexity_guard=[]), TypeError, "complexity_guard"),
    (dict(read=1), TypeError, "read"),
    (dict(identity=1), TypeError, "identity"),
    (dict(pretty=None), TypeError, "pretty"),
    (dict(max_unsupported=1.5), TypeError, "max_unsupported"),
    (dict(max_unsupported=-1), OverflowError, ""),
])
def test_transpile_argument_errors(kwargs, error, message):
    with pytest.raises(error) as raised:
        tw.transpile("SELECT 1", **kwargs)
    assert message in str(raised.value)


LONG_NAME = "x" * 100_000


# Names from the caller are written into messages with NUL as \0 and cut to
# a fixed length around "…", whatever their size.
@pytest.mark.parametrize("call, message", [
    (lambda: tw.transpile("SELECT 1", read="postgresql\x00"), "Unknown dialect: postgresql\\0"),
    (lambda: tw.transpile("SELECT 1", write="a\x00b"), "Unknown dialect: a\\0b"),
    (lambda: tw.transpile("SELECT 1", read=LONG_NAME), "Unknown dialect: " + "x" * 100 + "…" + "x" * 100),
    (lambda: tw.generate(tw.parse_one("SELECT 1"), LONG_NAME),
     "Unknown dialect: " + "x" * 100 + "…" + "x" * 100),
    (lambda: tw.transpile("SELECT 1", unsupported_level=LONG_NAME),
     "Unsupported unsupported_level: " + "x" * 100 + "…" + "x" * 100),
    (lambda: tw.transpile("SELECT 1", complexity_guard={LONG_NAME: 1}),
     "Invalid complexity guard options: unknown field `" + "x" * 100 + "…" + "x" * 100 + "`, expected one of"),
])
def test_names_in_messages_are_escaped_and_cut(call, message):
    with pytest.raises(ValueError) as raised:
        call()
    assert str(raised.value).startswith(message)
    assert "\x00" not in str(raised.value) and len(str(raised.value)) < 600


def test_transpile_checks_arguments_in_a_fixed_order():
    args = dict(read="nosuch", write="nosuch2", error_level="loud", unsupported_level="loud",
                complexity_guard={"maxTokens": "x"})
    # Each failure, and the fix that lets the next check be reached.
    steps = [
        (TypeError, "Complexity guard limits", "complexity_guard", None),
        (ValueError, "Unsupported error_level: loud", "error_level", None),
        (ValueError, "Unsupported unsupported_level: loud", "unsupported_level", None),
        (ValueError, "Unknown dialect: nosuch", "read", "mysql"),
        (ValueError, "Unknown dialect: nosuch2", "write", "mysql"),
    ]
    for error, message, key, fixed in steps:
        with pytest.raises(error) as raised:
            tw.transpile("SELECT 1", **args)
        assert message in str(raised.value)
        args[key] = fixed
    assert tw.transpile("1", **args) == ["1"]
    # Only `sql` is required, and `identity` is keyword-only.
    with pytest.raises(TypeError):
        tw.transpile()
    with pytest.raises(TypeError):
        tw.transpile("SELECT 1", "mysql", "mysql", True)


def test_transpile_levels_are_case_blind_and_change_nothing_by_themselves():
    assert tw.transpile("a", error_level="RAISE") == ["a"]
    assert tw.transpile("a", unsupported_level="Immediate", max_unsupported=0) == ["a"]


def test_transpile_failures_map_to_the_transpile_family():
    with pytest.raises(tw.ParseError, match="Parse error at line 1"):
        tw.transpile("SELECT (")
    with pytest.raises(tw.ParseError, match="E_GUARD_TOKEN_BUDGET_EXCEEDED|E_GUARD"):
        tw.transpile("SELECT 1, 2, 3", complexity_guard={"maxTokens": 2})
    with pytest.raises(tw.TranspileError) as raised:
        tw.transpile("SELECT a <=> b FROM t", "postgres", "sqlite")
    assert "PostgreSQL pgvector cosine distance operator <=>" in str(raised.value)
    assert "SQLite" in str(raised.value)
    assert not isinstance(raised.value, tw.ColumnResolutionError)


def test_transpile_guard_accepts_none_and_empty_dict():
    for guard in (None, {}, {key: None for key in GUARD_KEYS}):
        assert tw.transpile("a + 1", "clickhouse", complexity_guard=guard) == ["a + 1"]


def run_in_16_threads(work):
    """Runs work(0) ... work(15) on threads of their own and waits for all."""
    threads = [threading.Thread(target=work, args=(i,)) for i in range(16)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()


def test_transpile_from_16_threads():
    statements = [f"CAST(c{i} AS TEXT) || {i}" for i in range(150)]
    expected = [[f"CAST(c{i} AS VARCHAR(MAX)) + CAST({i} AS VARCHAR(MAX))"] for i in range(150)]
    results = {}
    errors = []
    start = threading.Barrier(16)

    def work(index):
        try:
            start.wait()
            results[index] = [tw.transpile(sql, "duckdb", "tsql") for sql in statements]
        except Exception as error:  # pragma: no cover - reported below
            errors.append(error)

    run_in_16_threads(work)
    assert errors == []
    assert all(results[i] == expected for i in range(16))


# Texts long enough to be worked on with the lock released, whose results
# each thread frees on its next call: every thread must get back its own
# statements, call after call.
def test_long_texts_from_16_threads_give_each_thread_its_own_results():
    def statements(thread, call):
        return [f"SELECT CAST(c{thread}_{call}_{i} AS TEXT) || {i} FROM t{thread}" for i in range(60)]

    results = {}
    errors = []
    start = threading.Barrier(16)

    def work(thread):
        try:
            start.wait()
            got = []
            for call in range(6):
                sql = "; ".join(statements(thread, call))
                assert len(sql) > 2048
                got.append((tw.transpile(sql, "duckdb", "tsql"), tw.format_sql(sql)))
            results[thread] = got
        except Exception as error:  # pragma: no cover - reported below
            errors.append(error)

    run_in_16_threads(work)
    assert errors == []
    for thread in range(16):
        for call, (texts, formatted) in enumerate(results[thread]):
            names = [f"c{thread}_{call}_{i}" for i in range(60)]
            assert texts == [f"SELECT CAST({name} AS VARCHAR(MAX)) + CAST({i} AS VARCHAR(MAX)) FROM t{thread}"
                             for i, name in enumerate(names)]
            assert formatted == ";\n".join(f"SELECT\n  CAST({name} AS TEXT) || {i}\nFROM t{thread}"
                                           for i, name in enumerate(names))


def test_failures_in_threads_stay_with_their_thread():
    errors = {}

    def work(index):
        try:
            tw.transpile(f"SELECT ({index}")
        except tw.ParseError as error:
            errors[index] = str(error)

    run_in_16_threads(work)
    assert sorted(errors) == list(range(16))
    assert all(text.startswith("Parse error") for text in errors.values())


# ----------------------------------------------------------------- generate

def test_generate_inputs():
    select = tw.parse_one("SELECT `a b`, 2")
    name, number = select.expressions
    assert tw.generate(name) == ['"a b"']
    assert tw.generate([name, number], "mysql") == ["`a b`", "2"]
    assert tw.generate([]) == []
    assert tw.generate(name + number, pretty=True) == ['"a b" + 2']
    # The objects are not used up.
    assert name.sql() == '"a b"'
    assert tw.generate([name, select]) == ['"a b"', 'SELECT "a b", 2']
    # A construct the target has no form for is written as read, with a note.
    unwritable = tw.parse_one("SELECT COUNT(DISTINCT a, b) FROM t")
    assert tw.generate([name, unwritable], "oracle") == [
        '"a b"', "SELECT COUNT(DISTINCT /* COUNT(DISTINCT ...) over several expressions */a, b) FROM t"]


@pytest.mark.parametrize("ast", [(1, 2), "SELECT 1", None, 3])
def test_generate_refuses_other_inputs(ast):
    with pytest.raises(tw.GenerateError) as raised:
        tw.generate(ast)
    assert str(raised.value) == ("AST must be an Expression, a dict (single expression), "
                                 "or a list of Expressions/dicts")


def test_generate_of_plain_data_reports_a_decoding_error():
    with pytest.raises(tw.GenerateError, match="^Failed to decode AST expression: "):
        tw.generate({"nosuch": {}})
    with pytest.raises(tw.GenerateError, match="^Failed to decode AST expression list item: "):
        tw.generate([tw.parse_one("SELECT 1"), {"nosuch": {}}])


# An empty map is no tree: it is refused with the reader's message for an
# object without a kind, at the top and as an item of a list (inside a tree
# the reading of older shapes still takes {} for NULL).
@pytest.mark.parametrize("ast, prefix", [
    ({}, "Failed to decode AST expression: "),
    ([{}], "Failed to decode AST expression list item: "),
    ([tw.parse_one("SELECT 1"), {}], "Failed to decode AST expression list item: "),
])
def test_generate_refuses_an_empty_map(ast, prefix):
    with pytest.raises(tw.GenerateError) as raised:
        tw.generate(ast)
    assert str(raised.value) == prefix + "invalid value: map, expected map with a single key"
    assert tw.generate({"not": {"this": {}}}) == ["NOT NULL"]


def test_generate_argument_errors():
    select = tw.parse_one("SELECT 1")
    with pytest.raises(TypeError):
        tw.generate(select, None)
    with pytest.raises(ValueError, match="Unknown dialect: nosuch"):
        tw.generate(select, "nosuch")
    with pytest.raises(TypeError):
        tw.generate(select, pretty=1)
    # The dialect is checked before the input.
    with pytest.raises(ValueError):
        tw.generate((1,), "nosuch")


# --------------------------------------------------------------- format_sql

def test_format_sql_joins_pretty_statements():
    assert tw.format_sql("") == ""
    assert tw.format_sql("f(a, b, c)") == "F(a, b, c)"
    assert tw.format_sql("a + 1; f(b)") == "a + 1;\nF(b)"


# Statements kept as text (the ClickHouse ALTER TABLE actions without a
# form of their own) are written back with their tokens as read.
@pytest.mark.parametrize("sql", [
    "ALTER TABLE events 'x y' '202401'",
    "ALTER TABLE t $$ x y $$",
    "ALTER TABLE t FREEZE PARTITION 'a b'",
])
def test_statements_kept_as_text_keep_their_quotes(sql):
    assert tw.transpile(sql, read="clickhouse") == [sql]
    formatted = tw.format_sql(sql, dialect="clickhouse")
    assert tw.transpile(formatted, read="clickhouse") == [sql]


def test_format_sql_limits():
    with pytest.raises(tw.GenerateError, match="E_GUARD_SET_OP_CHAIN_EXCEEDED"):
        tw.format_sql("SELECT 1 UNION SELECT 2 UNION SELECT 3", max_set_op_chain=1)
    with pytest.raises(tw.GenerateError):
        tw.format_sql("SELECT 1", max_input_bytes=3)
    with pytest.raises(tw.ParseError):
        tw.format_sql("SELECT (")
    with pytest.raises(TypeError):
        tw.format_sql("SELECT 1", max_tokens="many")
    with pytest.raises(OverflowError):
        tw.format_sql("SELECT 1", max_tokens=-1)
    with pytest.raises(ValueError, match="Unknown dialect: nosuch"):
        tw.format_sql("SELECT 1", "nosuch")
    with pytest.raises(TypeError):
        tw.format_sql("SELECT 1", None)
    # None means the default limit.
    assert tw.format_sql("a", max_tokens=None) == "a"


# ----------------------------------------------------------------- validate

def test_validate_results():
    empty = tw.validate("")
    assert isinstance(empty, tw.ValidationResult)
    assert empty.valid is True and empty.errors == []
    broken = tw.validate("SELECT 'abc")
    assert broken.valid is False
    assert [e.code for e in broken.errors] == ["E002"]
    assert broken.errors[0].severity == "error"
    strict = tw.validate("SELECT a,", strict_syntax=True)
    assert strict.valid is False
    [error] = strict.errors
    assert (error.code, error.line, error.col, error.start, error.end) == ("E005", 1, 10, None, None)
    assert tw.validate("SELECT a,").valid is True


def test_validate_argument_errors():
    with pytest.raises(ValueError, match="Unknown dialect: nosuch"):
        tw.validate("SELECT 1", "nosuch")
    with pytest.raises(TypeError):
        tw.validate("SELECT 1", strict_syntax="yes")
    with pytest.raises(ValueError, match="Invalid complexity guard options"):
        tw.validate("SELECT 1", complexity_guard={"nosuch": 1})
    # Argument types come before the dialect, the dialect before the guard's content.
    with pytest.raises(TypeError, match="complexity_guard"):
        tw.validate("SELECT 1", "nosuch", complexity_guard=[])
    with pytest.raises(ValueError, match="Unknown dialect"):
        tw.validate("SELECT 1", "nosuch", complexity_guard={"nosuch": 1})


# -------------------------------------------------------------------- leaks

CALLS = [
    lambda: tw.transpile("CAST(a AS TEXT) || 1; b = 2", "duckdb", "tsql"),
    lambda: tw.transpile("SELECT a FROM t"),
    lambda: tw.transpile("SELECT (", "duckdb"),
    lambda: tw.transpile("SELECT 1", "nosuch"),
    lambda: tw.transpile("SELECT a <=> b FROM t", "postgres", "sqlite"),
    lambda: tw.generate([tw.parse_one("SELECT a + 1").expressions[0], tw.parse_one("SELECT 1")]),
    lambda: tw.generate((1,)),
    lambda: tw.format_sql("f(a, b); c = 1"),
    lambda: tw.format_sql("SELECT 1 UNION SELECT 2", max_set_op_chain=0),
    lambda: tw.validate("SELECT * FROM t", semantic=True).errors,
    lambda: tw.validate("SELECT 'abc").errors,
]


@leak_check
def test_functions_do_not_leak():
    def run(rounds):
        for _ in range(rounds):
            for call in CALLS:
                try:
                    call()
                except (ValueError, tw.TarnwickError):
                    pass

    run(200)
    gc.collect()
    before = rss_kib()
    run(2000)
    gc.collect()
    grown = rss_kib() - before
    assert grown < 4096, f"memory grew by {grown} KiB"
