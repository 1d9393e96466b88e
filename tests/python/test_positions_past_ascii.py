"""Positions in long texts with characters past ASCII: node spans, token
spans and error places count characters, so each is the one of the same text
with every character past ASCII written as one ASCII letter."""

import re

import pytest

import _tarnwick_sql as tw
import _tarnwick_sql_probe as probe


def ascii_twin(sql):
    return "".join(c if ord(c) < 128 else "x" for c in sql)


def spans(value):
    """Every span of a plain-data value, in the order met."""
    out = []
    pending = [value]
    while pending:
        x = pending.pop()
        if isinstance(x, dict):
            if isinstance(x.get("span"), dict):
                out.append(x["span"])
            pending.extend(reversed(list(x.values())))
        elif isinstance(x, list):
            pending.extend(reversed(x))
    return out


# ASCII lines that part the lines past ASCII by more than a few blocks of the
# text, so that tokens fall before, between and after its stretches past ASCII.
FILLER = [f"  plain_{k}.col_{k} AS alias_number_{k}_of_the_long_select_list," for k in range(14)]

# Characters past ASCII at a line's start, inside and around names, quoted
# names, strings and both kinds of comment; characters of two, three and four
# bytes.
WIDE = [
    "  /* ünïcode first */ naïve_col,",
    '  "名前"."列" AS "別名", x_中_y, t.ascii_after,',
    "  'straße' AS s1, 'a😀b' AS s2, -- € trailing comment",
    "  é, ß.ü, ascii_between_wide_ones, 'ascii string',",
    "  ü.*, COUNT(*) OVER (PARTITION BY ß ORDER BY é) AS n, CAST(ñ AS INT) AS c,",
]


def script(where):
    """A SELECT over many lines, past a kilobyte, with the lines past ASCII at
    the start, in the middle, at the end or throughout."""
    lines = ["SELECT"]
    if where in ("start", "throughout"):
        lines += WIDE
    for k, line in enumerate(FILLER):
        lines.append(line)
        if where == "throughout" and k % 5 == 2:
            lines += WIDE
        if where == "middle" and k == len(FILLER) // 2:
            lines += WIDE
    if where in ("end", "throughout"):
        lines += WIDE
    lines.append("  last_col")
    tail = ("FROM tbl_ñ AS ü JOIN schéma.other_ö AS ö USING (ü_id) WHERE ü.a = 'end €' AND ü.b = 1"
            if where in ("end", "throughout") else
            "FROM tbl AS u JOIN s.other AS o USING (u_id) WHERE u.a = 'end' AND u.b = 1")
    lines.append(tail)
    sql = "\n".join(lines)
    assert len(sql.encode()) >= 1024
    return sql


PLACES = ["start", "middle", "end", "throughout"]


@pytest.mark.parametrize("where", PLACES)
def test_node_spans_are_those_of_the_ascii_twin(where):
    sql = script(where)
    wide = spans(probe.plain_data(sql))
    plain = spans(probe.plain_data(ascii_twin(sql)))
    assert len(wide) > 60
    assert wide == plain


@pytest.mark.parametrize("where", PLACES)
def test_node_spans_cut_their_names_out_of_the_text(where):
    sql = script(where)
    shown = [sql[s["start"]:s["end"]] for s in spans(probe.plain_data(sql))]
    for name in ("naïve_col", '"名前"', '"列"', "x_中_y", "ü", "tbl_ñ", "ü_id", "last_col"):
        if name in sql:
            assert name in shown


@pytest.mark.parametrize("where", PLACES)
def test_token_spans_are_those_of_the_ascii_twin(where):
    sql = script(where)
    wide = [t["span"] for t in tw.tokenize(sql)]
    assert wide == [t["span"] for t in tw.tokenize(ascii_twin(sql))]


def error_place(call):
    with pytest.raises(tw.TarnwickError) as info:
        call()
    found = re.search(r"line (\d+), column (\d+)", str(info.value))
    assert found, str(info.value)
    return found.groups()


@pytest.mark.parametrize("where", PLACES)
@pytest.mark.parametrize("broken", [
    " AND (",             # the end of the input
    " ü.c ü.d ü.e",       # a token after the statement's end
    " ORDER BY ü.c ü.d",  # a token the clause does not take
    "\n  AND 'é€' = ü.c ü.d",  # on a line of its own, after characters past ASCII
])
def test_parse_error_places_are_those_of_the_ascii_twin(where, broken):
    sql = script(where) + broken
    assert error_place(lambda: tw.parse_one(sql)) == error_place(lambda: tw.parse_one(ascii_twin(sql)))


@pytest.mark.parametrize("where", PLACES)
def test_guard_error_places_are_those_of_the_ascii_twin(where):
    sql = script(where)
    count = len(tw.tokenize(sql))
    for budget in (count // 3, count - 5):
        guard = {"maxTokens": budget}
        assert error_place(lambda: tw.parse(sql, complexity_guard=guard)) == error_place(
            lambda: tw.parse(ascii_twin(sql), complexity_guard=guard))


def test_procedural_body_spans_are_those_of_the_ascii_twin():
    body = "\n".join(f"  SELECT plain_{k} FROM t_{k};" for k in range(40))
    sql = f"BEGIN TRY\n  SELECT 'é€😀' AS naïve;\n{body}\n  SELECT ü FROM (\nEND TRY\nBEGIN CATCH SELECT 1; END CATCH"
    assert len(sql.encode()) >= 1024
    assert error_place(lambda: tw.parse(sql, read="tsql")) == error_place(
        lambda: tw.parse(ascii_twin(sql), read="tsql"))
