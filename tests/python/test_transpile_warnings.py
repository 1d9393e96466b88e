"""What transpile does with constructs the target cannot express, by level:
warn (the default) issues one UnsupportedWarning per call, raise and
immediate fail, ignore says nothing; and tokenize's input bounds."""

import warnings

import pytest

import _tarnwick_sql as tw

# Over a * projection QUALIFY is not rewritten: its outputs are unknown.
QUALIFY = "SELECT * FROM t QUALIFY ROW_NUMBER() OVER (ORDER BY b) = 1"
QUALIFY_TEXT = "Unsupported: QUALIFY is not supported in postgresql"


def transpile_noting(sql, **kwargs):
    """The texts and the warnings of one call."""
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        texts = tw.transpile(sql, **kwargs)
    return texts, caught


def test_warning_class():
    assert issubclass(tw.UnsupportedWarning, UserWarning)
    assert not issubclass(tw.UnsupportedWarning, tw.TarnwickError)
    assert tw.UnsupportedWarning.__module__ == "_tarnwick_sql"


@pytest.mark.parametrize("level", [None, "warn", "WARN"])
def test_warn_warns_once_and_keeps_the_text(level):
    texts, caught = transpile_noting(QUALIFY, read="snowflake", write="postgresql", unsupported_level=level)
    assert texts == [QUALIFY]
    assert len(caught) == 1
    assert caught[0].category is tw.UnsupportedWarning
    assert str(caught[0].message) == QUALIFY_TEXT
    # The warning points at the caller's line.
    assert caught[0].filename == __file__


def test_raise_and_immediate_fail_with_the_same_text():
    for level in ("raise", "immediate"):
        with pytest.raises(tw.TranspileError) as e:
            tw.transpile(QUALIFY, read="snowflake", write="postgresql", unsupported_level=level)
        assert str(e.value) == QUALIFY_TEXT


@pytest.mark.parametrize("sql, write, level", [
    (QUALIFY, "postgresql", "ignore"),  # ignore looks for nothing
    ("SELECT 1", "postgresql", None),  # nothing to report
    (QUALIFY, "snowflake", None),  # the target has it
    (QUALIFY, "duckdb", "warn"),
])
def test_ignore_and_supported_targets_say_nothing(sql, write, level):
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        tw.transpile(sql, read="snowflake", write=write, unsupported_level=level)


def test_one_warning_per_call_each_note_once_a_line():
    sql = ";\n".join([QUALIFY, QUALIFY, "SELECT a, SUM(b) FROM t GROUP BY ALL"])
    texts, caught = transpile_noting(sql, read="duckdb", write="postgresql")
    assert len(texts) == 3
    assert len(caught) == 1
    assert str(caught[0].message).split("\n") == [
        QUALIFY_TEXT, "Unsupported: GROUP BY ALL is not supported in postgresql"]


def test_all_findings_of_a_statement_in_the_note():
    sql = "SELECT DISTINCT ON (a) * FROM t QUALIFY x = 1"
    texts, caught = transpile_noting(sql, read="duckdb", write="mysql", max_unsupported=5)
    assert len(caught) == 1
    assert str(caught[0].message) == "Unsupported: QUALIFY; DISTINCT ON is not supported in mysql"


def test_generation_messages_are_warned_and_stay_in_the_text():
    # A construct that the writer itself reports keeps its comment in the SQL.
    sql = "SELECT * FROM t MATCH_RECOGNIZE (PARTITION BY a ORDER BY b PATTERN (x+) DEFINE x AS b > 0)"
    texts, caught = transpile_noting(sql, read="snowflake", write="postgresql")
    assert len(caught) == 1
    message = str(caught[0].message)
    assert "MATCH_RECOGNIZE" in message
    for line in message.split("\n"):
        if not line.startswith("Unsupported: "):
            assert "/* " + line + " */" in texts[0]


def test_warnings_as_errors_raise_the_warning():
    with warnings.catch_warnings():
        warnings.simplefilter("error", tw.UnsupportedWarning)
        with pytest.raises(tw.UnsupportedWarning, match="QUALIFY"):
            tw.transpile(QUALIFY, read="snowflake", write="postgresql")


def test_docstring_says_what_warn_does():
    assert "UnsupportedWarning" in tw.transpile.__doc__


GUARD = "Parse error at line 0, column 0: E_GUARD_INPUT_TOO_LARGE: value {} exceeds configured limit 16777216"


def test_tokenize_refuses_text_past_the_size_limit():
    limit = 16 << 20
    assert len(tw.tokenize("x" * 10 + " " * (limit - 10))) == 1
    with pytest.raises(tw.ParseError) as e:
        tw.tokenize(" " * (limit + 1))
    assert str(e.value) == GUARD.format(limit + 1)


def test_tokenize_token_budget_as_parse_reports_it():
    sql = "SELECT 1;" * 340_000  # 1,020,000 tokens
    with pytest.raises(tw.ParseError) as tokenized:
        tw.tokenize(sql)
    with pytest.raises(tw.ParseError) as parsed:
        tw.parse(sql)
    assert "E_GUARD_TOKEN_BUDGET_EXCEEDED: value 1020000 exceeds configured limit 1000000" in str(tokenized.value)
    assert str(tokenized.value) == str(parsed.value)
    # A tokenizing error later in the text still comes first.
    with pytest.raises(tw.ParseError, match="Tokenization error"):
        tw.tokenize(sql + " 'open")


def test_refusals_raise_under_raise_and_warn_below_it():
    with pytest.raises(tw.TranspileError, match="statement-start timestamps"):
        tw.transpile("SELECT GETDATE()", read="vertica", write="duckdb", unsupported_level="raise")
    with pytest.warns(tw.UnsupportedWarning, match="statement-start timestamps"):
        assert tw.transpile("SELECT GETDATE()", read="vertica", write="duckdb") == ["SELECT CURRENT_TIMESTAMP"]


def test_a_construct_the_target_writer_spells_otherwise_is_not_reported():
    # MySQL has no FILTER, but its writer folds one into a CASE argument.
    sql = "SELECT SUM(x) FILTER (WHERE y > 0) FROM t"
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert tw.transpile(sql, read="postgres", write="mysql", unsupported_level="raise") == [
            "SELECT SUM(CASE WHEN y > 0 THEN x END) FROM t"
        ]
    with pytest.raises(tw.TranspileError, match="aggregate FILTER clauses is not supported in bigquery"):
        tw.transpile("SELECT COUNT(*) FILTER (WHERE y > 0) FROM t", read="postgres", write="bigquery",
                     unsupported_level="raise")


ENGINE_TEXT = "Unsupported: table ENGINE of the source dialect is not supported by the target dialect"


def test_a_storage_engine_is_reported_where_engine_means_another_thing():
    sql = "CREATE TABLE t (a INT) ENGINE=InnoDB"
    with pytest.raises(tw.TarnwickError, match="table ENGINE of the source dialect"):
        tw.transpile(sql, read="mysql", write="clickhouse", unsupported_level="immediate")
    texts, caught = transpile_noting(sql, read="mysql", write="clickhouse")
    assert [str(w.message) for w in caught] == [ENGINE_TEXT.removeprefix("Unsupported: ")]
    # A target without ENGINE loses nothing that changes the rows.
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert tw.transpile(sql, read="mysql", write="postgres") == ["CREATE TABLE t (a INT)"]
        assert tw.transpile(sql, read="mysql", write="mysql") == [sql]


@pytest.mark.parametrize("write, expected", [
    ("mysql", "SELECT UNIX_TIMESTAMP(x)"),
    ("doris", "SELECT UNIX_TIMESTAMP(x)"),
    ("postgres", "SELECT EXTRACT(EPOCH FROM x)"),
    ("duckdb", "SELECT EPOCH(x)"),
    ("spark", "SELECT UNIX_TIMESTAMP(x)"),
    ("trino", "SELECT TO_UNIXTIME(x)"),
    ("snowflake", "SELECT DATE_PART(EPOCH_MICROSECOND, x) / 1000000"),
    # The fraction of the seconds is kept where the target's form can.
    ("sqlite", "SELECT (CAST(STRFTIME('%s', x) AS INTEGER) + STRFTIME('%f', x) - STRFTIME('%S', x))"),
    ("tsql", "SELECT DATEDIFF_BIG(MICROSECOND, '1970-01-01', x) / 1000000.0"),
    ("bigquery", "SELECT UNIX_MICROS(x) / 1000000"),
    ("clickhouse", "SELECT toUnixTimestamp(x)"),
    ("oracle", "SELECT (CAST(x AS DATE) - DATE '1970-01-01') * 86400 FROM DUAL"),
])
def test_seconds_since_the_epoch_in_the_targets_own_spelling(write, expected):
    for read in ("presto", "trino"):
        assert tw.transpile("SELECT TO_UNIXTIME(x)", read=read, write=write) == [expected]


@pytest.mark.parametrize("read, write, sql, notes", [
    ("tsql", "postgresql", "SELECT FORMAT(d, 'N2'), FORMAT(d, 'yyyy', 'en-US'), FORMAT(d, p) FROM t",
     ["FORMAT with a format other than a date pattern", "FORMAT with a culture",
      "FORMAT with a format that is not a literal"]),
    ("sqlite", "mysql", "SELECT printf('%d', x), soundex(x) FROM t",
     ["SQLite's printf %d of a value the text does not show to be an integer",
      "SQLite's SOUNDEX (ASCII letters only, ?000 for NULL)"]),
    ("postgres", "duckdb", "SELECT btrim(x, 'xy'), width_bucket(x, a, b, 5) FROM t",
     ["btrim of a set of several characters", "width_bucket with bounds other than rising number literals"]),
    # Rules of different kinds in one statement: an aggregate's and a call's.
    ("duckdb", "mysql", "SELECT arg_max(DISTINCT a, b), bit_count(x) FROM t",
     ["ARG_MAX (the value at the row of an extreme)",
      "BIT_COUNT of an operand whose integer type is not known (DuckDB counts a negative value's bits in its "
      "type's width)"]),
    ("mysql", "postgresql", "SELECT POINT(1, 2), ENCODE(s, 'k') FROM t",
     ["spatial values (POINT)", "MariaDB's ENCODE (a cipher)"]),
    # Rules that go on to another form below strict.
    ("duckdb", "mysql", "SELECT date_add(d, 5), bit_count(x) FROM t",
     ["DATE_ADD of an amount that is no interval",
      "BIT_COUNT of an operand whose integer type is not known (DuckDB counts a negative value's bits in its "
      "type's width)"]),
    ("mysql", "postgresql", "SELECT TIMESTAMPADD(DAY, 1, x), POINT(1, 2) FROM t",
     ["TIMESTAMPADD by days or more of an operand not known to be a date or a timestamp (a DATE stays a DATE "
      "in MySQL)", "spatial values (POINT)"]),
    # A row whose node goes on to the pair's other rows below strict.
    ("postgres", "duckdb", "SELECT x #> p, btrim(x, 'xy') FROM t",
     ["a JSON path extraction whose path is not a literal text array", "btrim of a set of several characters"]),
    ("duckdb", "postgresql", "SELECT time_bucket(INTERVAL '1 month', d), ROW(1, 2) FROM t",
     ["TIME_BUCKET of months or years", "ROW as a value (DuckDB's STRUCT of unnamed fields)"]),
])
def test_warn_names_every_construct_the_normalization_declines(read, write, sql, notes):
    # Each declined construct is a line of the one warning, in the order the
    # statement holds them, and the text is the one written under ignore;
    # raise names the first.
    texts, caught = transpile_noting(sql, read=read, write=write)
    assert len(caught) == 1
    target = "postgresql" if write == "postgresql" else write
    lines = [f"Unsupported: {note} is not supported in {target}" for note in notes]
    assert str(caught[0].message).split("\n")[:len(lines)] == lines
    assert texts == tw.transpile(sql, read=read, write=write, unsupported_level="ignore")
    with pytest.raises(tw.TranspileError) as raised:
        tw.transpile(sql, read=read, write=write, unsupported_level="raise")
    assert str(raised.value) == lines[0]


# A clause the target's reader would refuse gives way to its note below
# raise: the text still reads in the target, and the note says what went.
DROPPED_CLAUSES = [
    ("postgresql", "teradata", "SELECT * FROM t TABLESAMPLE BERNOULLI (10)",
     "TABLESAMPLE in the form of another dialect"),
    ("snowflake", "teradata", "SELECT * FROM t SAMPLE (10 ROWS) REPEATABLE (3)",
     "TABLESAMPLE in the form of another dialect"),
    ("hive", "trino", "SELECT * FROM t TABLESAMPLE(100M) s", "TABLESAMPLE of a length in bytes"),
    ("bigquery", "hana", "CREATE TABLE t (d DATE) PARTITION BY d", "PARTITION BY without a partitioning method"),
    ("postgresql", "clickhouse", "SELECT a COLLATE \"C\" FROM t", "COLLATE of a collation read in another dialect"),
    ("postgresql", "clickhouse", "SELECT a FROM t ORDER BY a COLLATE \"C\" DESC",
     "COLLATE of a collation read in another dialect"),
]


@pytest.mark.parametrize("level", ["ignore", "warn"])
@pytest.mark.parametrize("read, write, sql, note", DROPPED_CLAUSES, ids=[f"{c[0]}-{c[1]}" for c in DROPPED_CLAUSES])
def test_a_dropped_clause_leaves_text_the_target_reads(read, write, sql, note, level):
    texts, _ = transpile_noting(sql, read=read, write=write, unsupported_level=level)
    [text] = texts
    assert f"/* {note} */" in text
    tw.parse_one(text, read=write)
    with pytest.raises(tw.TarnwickError, match=note):
        tw.transpile(sql, read=read, write=write, unsupported_level="raise")
