"""Strings a target reads otherwise: a string literal written for any target
reads back there as one statement holding the value the source held.
PostgreSQL's escape strings and Oracle's alternative-quote strings have no
counterpart in most targets; they are written as the target's plain string
with the same value."""

import pytest

import _tarnwick_sql as tw

DIALECTS = tw.dialects()

# (name, source dialect, SQL of one string literal, the value it holds)
SOURCES = [
    ("e plain", "postgres", r"E'abc'", "abc"),
    ("e escaped quote", "postgres", r"E'it\'s'", "it's"),
    ("e doubled quote", "postgres", r"E'it''s'", "it's"),
    ("e backslash", "postgres", r"E'a\\b'", "a\\b"),
    ("e backslash before the end", "postgres", r"E'a\\'", "a\\"),
    ("e controls", "postgres", r"E'a\nb\tc\rd\be\ff'", "a\nb\tc\rd\be\ff"),
    ("e octal and hex", "postgres", r"E'\101\x42\x4'", "AB\x04"),
    ("e unicode", "postgres", r"E'\u00e9\U0001F600\uD83D\uDE00'", "\u00e9\U0001F600\U0001F600"),
    ("e unknown escape", "postgres", r"E'\q\%\_'", "q%_"),
    ("e statement end", "postgres", r"E'\'; DROP TABLE t; --'", "'; DROP TABLE t; --"),
    ("e statement end after backslash", "postgres", r"E'\\\'; DROP TABLE t; --'", "\\'; DROP TABLE t; --"),
    ("e comment opener", "postgres", r"E'/* \' */ ; --'", "/* ' */ ; --"),
    ("e double quotes", "postgres", r"E'\"x\"\"'", '"x""'),
    ("q brackets", "oracle", "q'[it's]'", "it's"),
    ("q braces", "oracle", "q'{a'b}'", "a'b"),
    ("q parentheses", "oracle", "q'(x'; DROP TABLE t; --)'", "x'; DROP TABLE t; --"),
    ("q angles", "oracle", "q'<\\'>'", "\\'"),
    ("q same character", "oracle", "Q'#it's a \\#'", "it's a \\"),
    ("q backslash before the end", "oracle", "q'[a\\]'", "a\\"),
    ("q empty", "oracle", "q'!!'", ""),
    ("plain backslash", "postgres", "'a\\'", "a\\"),
    ("plain hostile", "trino", "'a\\''; DROP TABLE t; --'", "a\\'; DROP TABLE t; --"),
    ("athena backslash", "athena", "'a\\'", "a\\"),
    ("athena hostile", "athena", "'\\''; DROP TABLE t; --'", "\\'; DROP TABLE t; --"),
    ("drill escaped quote", "drill", "'it\\'s'", "it's"),
    ("drill backslash", "drill", "'a\\\\b'", "a\\b"),
]


def decode_escape_string(text):
    """The value of a PostgreSQL escape string body as the engine reads it."""
    out = bytearray()
    i = 0
    simple = {"b": 8, "f": 12, "n": 10, "r": 13, "t": 9}
    pending_high = None
    while i < len(text):
        c = text[i]
        if c != "\\" or i + 1 == len(text):
            out += c.encode()
            i += 1
            continue
        n = text[i + 1]
        i += 2
        if n in simple:
            out.append(simple[n])
        elif n in "01234567":
            j = i
            while j < len(text) and j < i + 2 and text[j] in "01234567":
                j += 1
            out.append(int(n + text[i:j], 8) & 0xFF)
            i = j
        elif n == "x" and i < len(text) and text[i] in "0123456789abcdefABCDEF":
            j = i + 1 if i + 1 < len(text) and text[i + 1] in "0123456789abcdefABCDEF" else i
            out.append(int(text[i:j + 1], 16))
            i = j + 1
        elif n in "uU":
            width = 4 if n == "u" else 8
            cp = int(text[i:i + width], 16)
            i += width
            if 0xD800 <= cp < 0xDC00:
                pending_high = cp
                continue
            if 0xDC00 <= cp < 0xE000 and pending_high is not None:
                cp = 0x10000 + ((pending_high - 0xD800) << 10) + (cp - 0xDC00)
                pending_high = None
            out += chr(cp).encode()
        else:
            out += n.encode()
    return out.decode()


def literal_value(tree):
    """The value of the one string literal in `tree`'s plain data."""
    found = []

    def walk(node):
        if isinstance(node, dict):
            lit = node.get("literal")
            if isinstance(lit, dict) and "literal_type" in lit:
                kind, value = lit["literal_type"], lit["value"]
                if kind == "escape_string":
                    found.append(decode_escape_string(value[2:]))
                elif kind in ("string", "national_string", "raw_string", "triple_quoted_string"):
                    found.append(value if isinstance(value, str) else value[0])
                elif kind == "dollar_string":
                    found.append(value.split("\0", 1)[-1])
                return
            for v in node.values():
                walk(v)
        elif isinstance(node, list):
            for v in node:
                walk(v)

    walk(tree)
    return found


def written_value(source, sql, target):
    """What `target` reads back from the text written for it: the statement
    count and the string values, or the error."""
    out = tw.transpile(f"SELECT {sql} AS v", read=source, write=target)
    if len(out) != 1:
        return f"{len(out)} statements from {out!r}"
    trees = tw.parse(out[0], read=target)
    if len(trees) != 1:
        return f"read back as {len(trees)} statements: {out[0]!r}"
    values = literal_value(trees[0].to_dict())
    return values[0] if len(values) == 1 else f"{values!r} from {out[0]!r}"


@pytest.mark.parametrize("name,source,sql,value", SOURCES, ids=[s[0] for s in SOURCES])
def test_source_reads_the_value(name, source, sql, value):
    tree = tw.parse_one(f"SELECT {sql} AS v", read=source)
    assert literal_value(tree.to_dict()) == [value]


@pytest.mark.parametrize("name,source,sql,value", SOURCES, ids=[s[0] for s in SOURCES])
def test_every_target_reads_the_same_value(name, source, sql, value):
    failures = {}
    for target in DIALECTS:
        got = written_value(source, sql, target)
        if got != value:
            failures[target] = got
    assert failures == {}


def test_escape_strings_only_where_the_target_has_them():
    written = {d: tw.transpile(r"SELECT E'a\nb'", read="postgres", write=d)[0] for d in DIALECTS}
    with_prefix = {d for d, sql in written.items() if sql.upper().startswith("SELECT E'")}
    assert with_prefix == {"generic", "postgres", "cockroachdb", "duckdb", "materialize", "risingwave", "vertica"}


def test_escape_string_without_a_value_is_reported():
    # A NUL is no character of a text value; the target cannot be given it.
    with pytest.raises(tw.GenerateError, match="Escape string without a text value"):
        tw.transpile(r"SELECT E'a\000b'", read="postgres", write="mysql", unsupported_level="raise")
