"""Python tokenize: the token dictionaries, arguments, errors and threads."""

import gc
import threading

import pytest

import _tarnwick_sql as tw

TOKEN_KEYS = ["token_type", "text", "span", "comments", "trailing_comments"]
SPAN_KEYS = ["start", "end", "line", "column"]


def brief(tokens):
    return [(t["token_type"], t["text"]) for t in tokens]


def test_simple_query():
    tokens = tw.tokenize("SELECT a, b FROM t")
    assert brief(tokens) == [
        ("SELECT", "SELECT"), ("VAR", "a"), ("COMMA", ","), ("VAR", "b"), ("FROM", "FROM"),
        ("VAR", "t"),
    ]
    # Line and column are just past the token; offsets count from 0.
    assert tokens[0]["span"] == {"start": 0, "end": 6, "line": 1, "column": 7}
    assert tokens[2]["span"] == {"start": 8, "end": 9, "line": 1, "column": 10}
    assert tokens[-1]["span"] == {"start": 17, "end": 18, "line": 1, "column": 19}


def test_dictionary_shape():
    tokens = tw.tokenize("SELECT (1) -- done\n")
    assert tokens
    for token in tokens:
        assert type(token) is dict and list(token) == TOKEN_KEYS
        assert list(token["span"]) == SPAN_KEYS
        assert all(type(v) is int and v >= 0 for v in token["span"].values())
        assert type(token["text"]) is str and type(token["token_type"]) is str
        assert type(token["comments"]) is list and type(token["trailing_comments"]) is list
    assert [t["token_type"] for t in tokens] == ["SELECT", "L_PAREN", "NUMBER", "R_PAREN"]
    assert tokens[0]["comments"] == [] and tokens[0]["trailing_comments"] == []


def test_comments():
    tokens = tw.tokenize("-- lead\nSELECT 1 /* tail */\n/* next */ FROM t -- end")
    by_text = {t["text"]: t for t in tokens}
    assert by_text["SELECT"]["comments"] == [" lead"]
    assert by_text["1"]["trailing_comments"] == ["/* tail */"]
    assert by_text["FROM"]["comments"] == ["/* next */"]
    assert by_text["t"]["trailing_comments"] == [" end"]
    assert by_text["FROM"]["span"]["line"] == 3


@pytest.mark.parametrize("enabled", [True, False])
def test_collector_state_is_kept(enabled):
    # The collector is paused while the list is built and left as it was.
    was = gc.isenabled()
    try:
        gc.enable() if enabled else gc.disable()
        tokens = tw.tokenize("SELECT a" + " /*c*/ + a" * 2000)
        assert gc.isenabled() is enabled
    finally:
        gc.enable() if was else gc.disable()
    assert len(tokens) == 4002
    assert tokens[1]["trailing_comments"] == ["/*c*/"] and tokens[-1]["trailing_comments"] == []


def test_line_and_column_after_newline():
    tokens = tw.tokenize("SELECT\n  x")
    assert tokens[1]["span"] == {"start": 9, "end": 10, "line": 2, "column": 4}


def test_non_ascii_spans_count_characters():
    tokens = tw.tokenize("SELECT 'é', x")
    assert tokens[1]["text"] == "é"
    assert tokens[1]["span"] == {"start": 7, "end": 10, "line": 1, "column": 11}
    assert tokens[-1]["span"]["start"] == 12


@pytest.mark.parametrize("sql,dialect,kinds", [
    ("a::b", "postgres", ["VAR", "D_COLON", "VAR"]),
    ("x <=> y", "mysql", ["VAR", "NULLSAFE_EQ", "VAR"]),
    ("a ILIKE b", "generic", ["VAR", "I_LIKE", "VAR"]),
    ("t ASOF JOIN u", "generic", ["VAR", "AS_OF", "JOIN", "VAR"]),
    ("PRIMARY KEY", "generic", ["PRIMARY_KEY", "KEY"]),
    ("t TABLESAMPLE", "generic", ["VAR", "TABLE_SAMPLE"]),
    ("DATETIME SERDEPROPERTIES", "generic", ["DATE_TIME", "SERDE_PROPERTIES"]),
    # Data-type words are not keywords: they scan as names.
    ("CAST(x AS INT)", "generic", ["CAST", "L_PAREN", "VAR", "AS", "VAR", "R_PAREN"]),
])
def test_token_type_names(sql, dialect, kinds):
    assert [t["token_type"] for t in tw.tokenize(sql, dialect)] == kinds


def test_empty_and_comment_only_text():
    assert tw.tokenize("") == []
    assert tw.tokenize("   \n\t") == []
    assert tw.tokenize("-- only a comment") == []


def test_dialect_changes_kinds_not_shape():
    quoted = tw.tokenize("SELECT `a`", "mysql")
    assert quoted[1]["token_type"] == "QUOTED_IDENTIFIER" and quoted[1]["text"] == "a"
    for name in tw.dialects():
        for token in tw.tokenize("SELECT a, 'b' FROM t -- c", name):
            assert list(token) == TOKEN_KEYS and list(token["span"]) == SPAN_KEYS


@pytest.mark.parametrize("sql,message", [
    ("SELECT 'abc", "Unterminated string"),
    ("SELECT \"abc", "Unterminated identifier"),
    ("SELECT 1 /* open", "Unterminated block comment"),
])
def test_tokenizer_errors_raise_parse_error(sql, message):
    with pytest.raises(tw.ParseError) as info:
        tw.tokenize(sql)
    text = str(info.value)
    assert text.startswith("Tokenization error at line 1, column ")
    assert text.endswith(": " + message)
    assert not isinstance(info.value, ValueError)


def test_arguments():
    assert tw.tokenize(sql="SELECT 1", dialect="duckdb") == tw.tokenize("SELECT 1", "duckdb")
    assert tw.tokenize("SELECT 1", dialect="generic") == tw.tokenize("SELECT 1")


@pytest.mark.parametrize("call,pattern", [
    (lambda: tw.tokenize(), "missing required argument 'sql'"),
    (lambda: tw.tokenize(1), "argument 'sql' must be str, not int"),
    (lambda: tw.tokenize(b"SELECT 1"), "argument 'sql' must be str, not bytes"),
    (lambda: tw.tokenize("x", None), "argument 'dialect' must be str, not NoneType"),
    (lambda: tw.tokenize("x", 3), "argument 'dialect' must be str, not int"),
    (lambda: tw.tokenize("x", "generic", "extra"), "takes at most 2 positional arguments"),
    (lambda: tw.tokenize("x", read="generic"), "unexpected keyword argument 'read'"),
    (lambda: tw.tokenize("x", sql="y"), r"given by name \('sql'\) and position \(1\)"),
])
def test_bad_calls_raise_type_error(call, pattern):
    with pytest.raises(TypeError, match=pattern):
        call()


def test_unknown_dialect_raises_before_scanning():
    # The text would fail to tokenize; the dialect is checked first.
    with pytest.raises(ValueError) as info:
        tw.tokenize("SELECT 'open", "Nonesuch")
    assert str(info.value) == "Unknown dialect: Nonesuch"


def test_tokenize_from_eight_threads():
    sql = "SELECT a, 'x' AS b /* c */ FROM t WHERE a > 1 -- end\n" * 200
    expected = tw.tokenize(sql, "postgres")
    barrier = threading.Barrier(8)
    results = [None] * 8
    errors = []

    def work(index):
        try:
            barrier.wait()
            for _ in range(20):
                got = tw.tokenize(sql, "postgres")
                if got != expected:
                    raise AssertionError("different tokens")
                with pytest.raises(tw.ParseError):
                    tw.tokenize("SELECT 'open")
            results[index] = len(got)
        except BaseException as exc:  # noqa: BLE001 - reported below
            errors.append(exc)

    threads = [threading.Thread(target=work, args=(i,)) for i in range(8)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert errors == []
    assert results == [len(expected)] * 8


def test_repeated_tokens_are_independent_values():
    # Equal texts and numbers may be one shared object, but every token has
    # its own dictionaries and lists: changing one token changes no other.
    sql = "SELECT a + a + a FROM t\nWHERE a = 'a' AND b = 'a'" + " + a" * 200
    tokens = tw.tokenize(sql)
    again = tw.tokenize(sql)
    tokens[1]["comments"].append("x")
    tokens[1]["span"]["line"] = 99
    tokens[1]["text"] = "changed"
    assert tokens[3]["comments"] == [] and tokens[3]["span"]["line"] == 1 and tokens[3]["text"] == "a"
    assert tokens[2:] == again[2:]
    for t in again:
        start, end = t["span"]["start"], t["span"]["end"]
        if t["token_type"] != "STRING":
            assert sql[start:end] == t["text"]
