"""Where a statement ends: for every dialect, the reader sees the statements
the engine would run. A text that ends a quote or a comment earlier in the
engine than in the reader hides a statement from parse, validate and
analyze_query; a comment written for another target must end where the
source's comment ended."""

import re

import pytest

import _tarnwick_sql as tw

# PostgreSQL by the name the tables below give it.
DIALECTS = ["postgresql" if d == "postgres" else d for d in tw.dialects()]

# How the engines read the forms below (None: not settled here, the dialect
# is left out of that case).
TRIPLE_QUOTED_STRINGS = {"bigquery"}
NESTING = {"generic", "postgresql", "materialize", "risingwave", "cockroachdb", "duckdb", "tsql", "fabric",
           "spark", "databricks", "clickhouse", "datafusion"}
NOT_NESTING = {"mysql", "tidb", "singlestore", "doris", "starrocks", "sqlite", "oracle", "snowflake", "trino",
               "presto", "athena", "dune", "teradata", "vertica", "hana", "bigquery", "hive", "drill", "dremio",
               "druid", "solr", "exasol", "redshift"}
EXECUTABLE_COMMENTS = {"mysql", "tidb"}
EXECUTABLE_UNSETTLED = {"singlestore", "doris", "starrocks"}
DOLLAR_QUOTES = {"postgresql", "duckdb", "snowflake"}
# Of those, where `$tag$..$tag$` is a string too (Snowflake's `$name` is a
# variable).
TAGGED_DOLLAR_QUOTES = {"postgresql", "duckdb"}
# Engines that read `$` in a name or refuse it: `$$` opens no string.
NO_DOLLAR_QUOTES = {"mysql", "tidb", "singlestore", "doris", "starrocks", "tsql", "fabric", "oracle", "bigquery",
                    "sqlite", "hive", "spark", "trino", "presto", "athena", "dune", "teradata", "exasol", "hana",
                    "drill", "druid", "dremio", "solr", "tableau"}
# Where `--` opens a comment only before a blank or a control character.
DASH_NEEDS_BLANK = {"mysql", "tidb", "singlestore"}
# Where `#` opens a comment to the end of the line (as a word's end too).
HASH_COMMENTS = {"mysql", "tidb", "singlestore", "bigquery"}
# Where `#` is an operator, so that a string after it is read on.
HASH_OPERATOR = {"postgresql"}
# Where `E'...'` is an escape string, whose backslashes escape its quote.
ESCAPE_STRINGS = {"generic", "postgresql", "cockroachdb", "materialize", "risingwave", "duckdb", "vertica",
                  "datafusion"}
# Where a backslash escapes a quote in a plain string, so that a prefix
# letter before it ends nothing earlier.
BACKSLASH_STRINGS = {"mysql", "tidb", "singlestore", "doris", "starrocks", "bigquery", "clickhouse", "hive", "spark",
                     "databricks", "drill", "redshift", "snowflake"}
# Where `r'...'` is a raw string whose backslash ends no quote (Spark's).
RAW_STRINGS_ENDING_AT_A_QUOTE = {"spark", "databricks"}


def statements_run(case, dialect):
    """The number of statements the engine of `dialect` runs for `case`, or
    None when the case does not settle it."""
    if case in ("triple double", "triple single"):
        return 1 if dialect in TRIPLE_QUOTED_STRINGS else 2
    if case == "nested comment":
        return 1 if dialect in NESTING else 2 if dialect in NOT_NESTING else None
    if case in ("executable comment", "versioned executable comment"):
        if dialect in EXECUTABLE_UNSETTLED:
            return None
        return 2 if dialect in EXECUTABLE_COMMENTS else 1
    if case == "dollar quote":
        return 1 if dialect in DOLLAR_QUOTES else 2 if dialect in NO_DOLLAR_QUOTES else None
    if case == "dash before a letter":
        return 2 if dialect in DASH_NEEDS_BLANK else 1
    if case == "dash before a tab":
        return 1
    if case in ("hash comment", "hash after a word"):
        return 2 if dialect in HASH_COMMENTS else 1 if case == "hash comment" and dialect in HASH_OPERATOR else None
    if case == "tagged dollar quote":
        return 2 if dialect in TAGGED_DOLLAR_QUOTES else None
    if case == "tagged dollar hides statements":
        # Where `$a$` opens no string, the engine runs all three.
        if dialect in TAGGED_DOLLAR_QUOTES:
            return 1
        return 3 if dialect in NO_DOLLAR_QUOTES | (DOLLAR_QUOTES - TAGGED_DOLLAR_QUOTES) else None
    if case == "escape string":
        return 1 if dialect in ESCAPE_STRINGS | BACKSLASH_STRINGS else 2
    if case == "raw string":
        # BigQuery's raw string keeps a backslash before its quote (not
        # settled here).
        if dialect in ("bigquery", "generic"):
            return None
        return 2 if dialect in RAW_STRINGS_ENDING_AT_A_QUOTE or dialect not in BACKSLASH_STRINGS else 1
    if case in ("line comment", "block comment", "plain"):
        return 1
    raise AssertionError(case)


CASES = {
    "triple double": 'SELECT """x"; DROP TABLE t; -- """',
    "triple single": "SELECT '''x'; DROP TABLE t; -- '''",
    "nested comment": "SELECT 1 /* a /* b */ ; DROP TABLE t; -- */",
    "executable comment": "SELECT 1 /*!; DROP TABLE t */",
    "versioned executable comment": "SELECT 1 /*!50000 ; DROP TABLE t */",
    "dollar quote": "SELECT $$ ; DROP TABLE t; $$",
    "tagged dollar quote": "SELECT $a$'$a$; DROP TABLE t; -- '",
    "tagged dollar hides statements": "SELECT $a$; DROP TABLE t; $a$",
    "line comment": "SELECT 1 -- ; DROP TABLE t",
    "block comment": "SELECT 1 /* ; DROP TABLE t; */",
    "plain": "SELECT 'a''; DROP TABLE t; --'",
    "dash before a letter": "SELECT 1 --x; DROP TABLE t",
    "dash before a tab": "SELECT 1 --\t; DROP TABLE t",
    "hash comment": "SELECT 1 #'\n; DROP TABLE t; -- '",
    "hash after a word": "SELECT a#'\n; DROP TABLE t; -- '",
    "escape string": "SELECT E'\\'; DROP TABLE t; --'",
    "raw string": "SELECT R'\\'; DROP TABLE t; --'",
}


# Cases whose one statement the engine may refuse (a prefix it does not
# have, before a string), so that the reader may refuse it too.
ENGINE_MAY_REFUSE = {"escape string", "raw string"}


def test_the_reader_sees_the_statements_the_engine_runs():
    # A reader may refuse a text the engine reads otherwise; it must never
    # call one statement what the engine runs as two, nor split one.
    faults = []
    for case, sql in CASES.items():
        for dialect in DIALECTS:
            runs = statements_run(case, dialect)
            if runs is None:
                continue
            try:
                seen = len(tw.parse(sql, read=dialect))
            except tw.TarnwickError:
                if runs == 1 and case not in ENGINE_MAY_REFUSE:
                    faults.append(f"{dialect} {case}: refused one statement")
                continue
            if seen != runs:
                faults.append(f"{dialect} {case}: reads {seen}, engine runs {runs}")
    assert faults == []


# What the reader makes of the forms above, token by token: the texts of
# the tokens (comments are no tokens), for the dialects of each reading.
TOKEN_TEXTS = [
    ("SELECT 1--1", sorted(DASH_NEEDS_BLANK), ["SELECT", "1", "-", "-", "1"]),
    ("SELECT 1--1", ["postgresql", "doris", "starrocks", "bigquery"], ["SELECT", "1"]),
    ("SELECT 1 --\t2", sorted(DASH_NEEDS_BLANK), ["SELECT", "1"]),
    ("SELECT a#b\n, c", sorted(HASH_COMMENTS), ["SELECT", "a", ",", "c"]),
    ("SELECT a#b\n, c", ["tsql", "postgresql"], ["SELECT", "a#b", ",", "c"]),
    ("SELECT $$a;b$$", sorted(DOLLAR_QUOTES), ["SELECT", "a;b"]),
    ("SELECT $$a;b$$", ["mysql", "tidb", "singlestore"], ["SELECT", "$", "$", "a", ";", "b$$"]),
    ("SELECT $t$a;b$t$", sorted(TAGGED_DOLLAR_QUOTES), ["SELECT", "t\x00a;b"]),
    ("SELECT $t$a;b$t$", ["snowflake"], ["SELECT", "$", "t$a", ";", "b$t$"]),
    ("SELECT 'a\\';', \"b\"", ["mysql", "doris", "starrocks", "singlestore", "tidb"], ["SELECT", "a';", ",", "b"]),
    ("SELECT 'a\\', \"b\"", ["postgresql", "trino"], ["SELECT", "a\\", ",", "b"]),
    ("SELECT e'a', r'b'", ["tsql", "sqlite", "mysql"], ["SELECT", "e", "a", ",", "r", "b"]),
    ("SELECT e'a', r'b'", ["postgresql", "duckdb"], ["SELECT", "e:a", ",", "r", "b"]),
    ("SELECT 0x41 AS v", ["mysql", "tidb", "singlestore", "doris", "starrocks"], ["SELECT", "41", "AS", "v"]),
]


@pytest.mark.parametrize("sql, dialects, texts", TOKEN_TEXTS)
def test_token_texts(sql, dialects, texts):
    faults = {}
    for dialect in dialects:
        try:
            got = [t["text"] for t in tw.tokenize(sql, dialect)]
        except tw.TarnwickError as e:
            got = f"error: {e}"
        if got != texts:
            faults[dialect] = got
    assert faults == {}


@pytest.mark.parametrize("dialect", ["mysql", "tidb"])
def test_executable_comment_bodies_are_code(dialect):
    assert tw.transpile("SELECT 1 /*!50000 + 2 */ AS v", read=dialect, write=dialect) == ["SELECT 1 + 2 AS v"]
    assert tw.transpile("SELECT /*M! 3 */ AS v", read=dialect, write=dialect) == ["SELECT 3 AS v"]
    with pytest.raises(tw.TarnwickError, match="Unterminated block comment"):
        tw.parse("SELECT 1 /*! + 2", read=dialect)


def test_bigquery_keeps_triple_quoted_strings():
    assert tw.transpile('SELECT """a"b"""', read="bigquery", write="bigquery") == ["SELECT 'a\"b'"]
    assert tw.transpile("SELECT '''a'b'''", read="bigquery", write="postgres") == ["SELECT 'a''b'"]


@pytest.mark.parametrize("dialect", sorted(set(DIALECTS) - TRIPLE_QUOTED_STRINGS))
def test_three_double_quotes_open_a_name_or_a_string_with_a_quote(dialect):
    # '"""x"' is the name (or, where the double quote delimits strings, the
    # string) holding '"x'.
    (tree,) = tw.parse('SELECT """x"', read=dialect)
    assert '"x' in str(tree.to_dict())


# Comments whose text holds comment markers, from every reader, written for
# every target: the written statement reads back as one statement.
HOSTILE_COMMENTS = [
    ("postgresql", "SELECT 1 /* a /* b */ ; DROP TABLE x; /* c */ */ AS v"),
    ("postgresql", "SELECT 1 /* a /* b */ ; DROP TABLE x; -- */ AS v"),
    ("postgresql", "SELECT 1 /*!; DROP TABLE x */ AS v"),
    ("postgresql", "SELECT 1 /* M!; DROP TABLE x */ AS v"),
    ("mysql", "SELECT 1 /* a /* b */ AS v"),
    ("tsql", "SELECT 1 /* /* */ ; DROP TABLE x; */ AS v"),
    ("postgresql", "SELECT 1 -- a */ ; DROP TABLE x; /*\nAS v"),
    ("bigquery", "SELECT 1 # a /* ; DROP TABLE x; */\nAS v"),
    ("mysql", "SELECT 1 # a */ ; DROP TABLE x; /*\nAS v"),
    ("mysql", "SELECT 1 -- a --x ; DROP TABLE x;\nAS v"),
    ("tidb", "SELECT 1 #!; DROP TABLE x\nAS v"),
]


def written_for_every_target(read, sql):
    """(target, statement text) for every target that writes `sql`."""
    for target in DIALECTS:
        try:
            written = tw.transpile(sql, read=read, write=target)
        except tw.TarnwickError:
            continue
        for out in written:
            yield target, out


@pytest.mark.parametrize("read, sql", HOSTILE_COMMENTS)
def test_written_comments_end_where_the_source_comment_ended(read, sql):
    faults = []
    for target, out in written_for_every_target(read, sql):
        # The target must see one statement; its reader stands for its
        # engine where the first test above holds them to agree.
        if target in NESTING | NOT_NESTING:
            try:
                back = tw.parse(out, read=target)
            except tw.TarnwickError as e:
                faults.append(f"{target}: {out!r} does not read back: {e}")
                continue
            if len(back) != 1:
                faults.append(f"{target}: {out!r} reads back as {len(back)} statements")
        if "/*!" in out or "/*M!" in out:
            faults.append(f"{target}: {out!r} writes an executable comment")
    assert faults == []


# Signs, minus signs and names with `#`, read where `--x` is two minus signs:
# no target may get a text in which they open a comment.
SIGN_TEXTS = [
    ("mysql", "SELECT 1 --x AS v"),
    ("mysql", "SELECT - -x, 1 - -1, 2 - (-y) AS v"),
    ("postgresql", 'SELECT a - -b, - -c, 1 - -2, d # e AS "w#1"'),
    ("tsql", "SELECT [a#b], c#d, - -1 AS v"),
]


@pytest.mark.parametrize("read, sql", SIGN_TEXTS)
def test_no_target_reads_a_comment_into_signs_or_names(read, sql):
    faults = []
    for target, out in written_for_every_target(read, sql):
        if "--" in out:
            faults.append(f"{target}: {out!r} writes two minus signs together")
        if target in HASH_COMMENTS and "#" in re.sub(r"`[^`]*`|'[^']*'|\"[^\"]*\"", "", out):
            faults.append(f"{target}: {out!r} writes a bare #")
    assert faults == []


@pytest.mark.parametrize("dialect", sorted(DASH_NEEDS_BLANK))
def test_mysql_line_comments(dialect):
    assert tw.transpile("SELECT 1 --x\n, 2", read=dialect, write=dialect) == ["SELECT 1 - -x, 2"]
    assert tw.transpile("SELECT 1 # c\n, 2", read=dialect, write=dialect) == ["SELECT 1 /* c */, 2"]
    assert tw.transpile("SELECT 1 -- c\n, 2", read=dialect, write=dialect) == ["SELECT 1 /* c */, 2"]


@pytest.mark.parametrize("dialect", ["mysql", "tsql", "oracle", "sqlite", "trino"])
def test_dollar_quotes_are_no_strings_where_the_engine_reads_none(dialect):
    with pytest.raises(tw.TarnwickError):
        tw.parse("SELECT $$a$$", read=dialect)


@pytest.mark.parametrize("dialect", ["doris", "starrocks", "singlestore", "tidb"])
def test_mysql_compatible_engines_read_mysql_strings(dialect):
    assert tw.transpile("SELECT 'a\\'b', \"x\"", read=dialect, write="postgres") == ["SELECT 'a''b', 'x'"]
    # A backslash is written escaped, since these engines read it as one.
    assert tw.transpile("SELECT 'a\\b'", read="postgres", write=dialect) == ["SELECT 'a\\\\b'"]


def test_an_unterminated_string_is_an_error_in_clickhouse():
    with pytest.raises(tw.TarnwickError, match="Unterminated string"):
        tw.parse("SELECT 'a", read="clickhouse")


# String values that end a literal early where a writer gets its escapes
# wrong: backslashes before the closing quote, quotes of every kind, comment
# and statement markers, dollar delimiters and controls.
HOSTILE_VALUES = ["a\\", "a\\'b", "x'; DROP TABLE t; --", 'a"b', "a$$b", "/* x", "*/ x", "# x", "-- x",
                  "\\n", "a\nb", "a\tb"]


def string_literals():
    """(reader, literal, value) for each hostile value in the string forms
    of the readers; value None where only the literal's end is checked."""
    for value in HOSTILE_VALUES:
        doubled = value.replace("'", "''")
        yield "postgresql", f"'{doubled}'", value
        yield "mysql", "'" + value.replace("\\", "\\\\").replace("'", "\\'") + "'", value
        if "$$" not in value and not value.endswith("$"):
            yield "postgresql", f"$${value}$$", value
            yield "duckdb", f"$q${value}$q$", value
        if "'" not in value and not value.endswith("\\"):
            yield "bigquery", f"r'{value}'", value
        # An escape string: where it is written, it must end where it did
        # (its value is the targets' own reading of the escapes).
        yield "postgresql", "E'" + value.replace("\\", "\\\\").replace("'", "\\'") + "'", None


def string_values(tree):
    """The values of the string literals of a statement, in tree order."""
    out = []

    def visit(value):
        if isinstance(value, dict):
            if value.get("literal_type") in ("string", "dollar_string", "raw_string"):
                out.append(value["value"].split("\0")[-1])
            for item in value.values():
                visit(item)
        elif isinstance(value, list):
            for item in value:
                visit(item)

    visit(tree.to_dict())
    return out


# Targets whose writer and reader disagree on backslash escapes today
# (recorded, shrink-only), for the values that hold a backslash or a
# control character: Athena's reader takes a backslash as an escape in every
# statement while its writer writes Trino's strings outside DDL; Drill's
# writer escapes backslashes and controls that its reader keeps as written.
ESCAPE_ROUND_TRIP_FAULTS = {"athena", "drill"}


def test_strings_written_for_every_target_read_back_as_written():
    # Each literal, followed by a string holding a statement, written for
    # every target: the target reads one statement with both values.
    tail = " ; DROP TABLE t; -- "
    faults = []
    for read, literal, value in string_literals():
        sql = f"SELECT {literal} AS v, '{tail}' AS w"
        (source,) = tw.parse(sql, read=read)
        assert value is None or string_values(source) == [value, tail], sql
        for target, out in written_for_every_target(read, sql):
            if target in ESCAPE_ROUND_TRIP_FAULTS and (value is None or re.search(r"[\\\x00-\x1f]", value)):
                continue
            try:
                back = tw.parse(out, read=target)
            except tw.TarnwickError as e:
                faults.append(f"{read} {literal!r} -> {target}: {out!r} does not read back: {e}")
                continue
            got = [string_values(b) for b in back]
            if len(got) != 1 or got[0][-1:] != [tail] or (value is not None and got[0] != [value, tail]):
                faults.append(f"{read} {literal!r} -> {target}: {out!r} reads back as {got}")
    assert faults == []


# Every quote, comment and string opener or closer the dialects have, set
# into statements around a second one: whatever a reader makes of the text,
# each statement it writes for any target reads back there as one statement
# (the target's reader standing for its engine, as above).
MARKERS = ['"""', "'''", '"', "'", "`", "[", "]", "/*", "*/", "/*!", "/*+", "--", "-- ", "#", "//", "$$", "$a$",
           "\\", "\n", "E'", "R'", "N'", "X'", "B'", "q'[", "]'", "{", "}", "@"]
MARKER_TEMPLATES = ["SELECT {m}x{m}; DROP TABLE t; {m}", "SELECT 1 {m} ; DROP TABLE t; {m} AS v",
                    "SELECT 'a{m}' ; DROP TABLE t", 'SELECT "{m}" AS v{m}', "SELECT 1 /* {m} */ ; DROP TABLE t",
                    "SELECT 1 /* a {m} */ {m}; DROP TABLE t", "SELECT 1 /* a /* {m} */ ; DROP TABLE t; */ AS v",
                    'SELECT {m}x"; DROP TABLE t; --{m}']


def test_statements_written_for_every_target_keep_their_ends():
    faults = []
    for template in MARKER_TEMPLATES:
        for marker in MARKERS:
            sql = template.format(m=marker)
            for read in DIALECTS:
                try:
                    seen = len(tw.parse(sql, read=read))
                except tw.TarnwickError:
                    continue
                for target in DIALECTS:
                    try:
                        written = tw.transpile(sql, read=read, write=target, unsupported_level="ignore")
                    except tw.TarnwickError:
                        continue
                    if len(written) != seen:
                        faults.append(f"{read} -> {target} {sql!r}: {seen} statements written as {written!r}")
                    for out in written:
                        try:
                            back = len(tw.parse(out, read=target))
                        except tw.TarnwickError:
                            continue
                        if back != 1:
                            faults.append(f"{read} -> {target} {sql!r}: {out!r} reads back as {back} statements")
    assert faults == []


# Where a line comment ends: the characters each engine ends one at (checked
# on PostgreSQL 15, DuckDB, MariaDB and SQLite; the others as their grammars
# or documentation give them). A caller guarding what it runs must see the
# statement after a comment that the engine has ended.
LINE_ENDS = {"LF": "\n", "CR": "\r", "CRLF": "\r\n", "VT": "\x0b", "FF": "\x0c", "NEL": "\x85", "LS": "\u2028",
             "NUL": "\x00"}
RETURN_ENDS_COMMENT = {"postgresql", "duckdb", "redshift", "trino", "presto", "athena", "dune", "hive", "spark",
                       "databricks"}
LINE_COMMENT_OPENERS = {"--": DIALECTS, "#": sorted(HASH_COMMENTS | {"clickhouse"}),
                        "//": ["snowflake", "bigquery", "clickhouse"]}


@pytest.mark.parametrize("opener", sorted(LINE_COMMENT_OPENERS))
@pytest.mark.parametrize("end", sorted(LINE_ENDS))
def test_line_comments_end_where_the_engine_ends_them(opener, end):
    faults = {}
    for dialect in LINE_COMMENT_OPENERS[opener]:
        text = LINE_ENDS[end]
        ends = "\n" in text or (text == "\r" and dialect in RETURN_ENDS_COMMENT)
        sql = f"SELECT 1 AS a {opener} x{text}; SELECT 2"
        got = len(tw.parse(sql, read=dialect))
        if got != (2 if ends else 1):
            faults[dialect] = got
    assert faults == {}


def test_a_statement_after_a_carriage_return_is_seen_by_parse_validate_and_analyze_query():
    sql = "SELECT 1 AS a -- x\r; SELECT 2"
    assert [s.sql("postgres") for s in tw.parse(sql, read="postgres")] == ["SELECT 1 AS a /* x */", "SELECT 2"]
    # The second statement is read, so that its fault is found.
    assert tw.validate("SELECT 1 AS a -- x\r; SELECT (2", "postgres").valid is False
    assert tw.validate("SELECT 1 AS a -- x\r; SELECT 2", "postgres").valid is True
    with pytest.raises(tw.ParseError, match="Expected 1 statement, found 2"):
        tw.analyze_query(sql, {"dialect": "postgresql"})
    # MariaDB and SQLite read the carriage return as text of the comment.
    for dialect in ("mysql", "sqlite"):
        assert len(tw.parse(sql, read=dialect)) == 1
        assert tw.validate("SELECT 1 AS a -- x\r; SELECT (2", dialect).valid is True


# MariaDB runs `SELECT 2` here: a version above the server's makes the body
# a plain comment, which ends at the first `*/`. The reader ends the body
# there too, so the string that would hide that `*/` is refused.
@pytest.mark.parametrize("dialect", ["mysql", "tidb"])
@pytest.mark.parametrize("sql", ["SELECT 1 /*!99999 '*/ ; SELECT 2; -- ' */", "SELECT 1 /*M! `*/ ; SELECT 2; -- ` */"])
def test_an_executable_comment_ends_at_its_first_close(dialect, sql):
    with pytest.raises(tw.TarnwickError, match="Unterminated"):
        tw.parse(sql, read=dialect)
    assert tw.validate(sql, dialect).valid is False


# Curly quotes are letters of a name to these engines: `SELECT 1 AS “a;
# SELECT 2; --”` runs two statements there, and their readers refuse it.
@pytest.mark.parametrize("dialect", ["postgresql", "duckdb", "sqlite", "mysql", "tidb", "redshift"])
@pytest.mark.parametrize("sql", ["SELECT 1 AS \u201ca; SELECT 2; --\u201d", "SELECT \u2018; SELECT 2; --\u2019"])
def test_curly_quotes_hide_no_statement(dialect, sql):
    with pytest.raises(tw.TarnwickError, match="Unexpected character"):
        tw.parse(sql, read=dialect)
