"""Generated queries over the harness fixture (fixture.sql), for generated.py.

generate(seed, source, index) builds one statement as a tree of Nodes: a
seeded, deterministic choice of typed expressions over the fixture's tables,
written in the source dialect's own spelling (SPELLINGS: its type names,
literals, concatenation, integer division, NULL order, aggregate FILTER and
ordered string aggregation; FUNCTIONS: its string, number, date and JSON
built-ins, each kept only when the engine's catalogue,
library/generator/builtin_functions/<engine>.txt, lists it, with the
argument kinds of the sweep's hints, sweep_argument_kinds.txt, which a test
holds them to; a hinted function of arguments of one kind is called too).
A statement is a SELECT with or without FROM, a grouped one (DISTINCT,
FILTER and ORDER BY in its aggregates, HAVING), one with window functions
and frames, a set operation, a CTE, a recursive CTE with a bound, or an
INSERT, UPDATE or DELETE (which the harness runs in a transaction that is
rolled back). Ties are broken: a query with ORDER BY orders by every column
it returns, and the ORDER BY of a window ends with the table's key, so its
rows are one list.

Each query comes from its own generator seeded with (seed, source, index),
so that adding a source (an engine) or raising the count leaves the other
queries as they were.

minimize(root, gen, verdict) shrinks a tree while verdict(text) stays what it was
for the whole one: it drops an optional clause, replaces a typed node by one
of its descendants of the same type or by a literal of its type, and keeps
each step that keeps the verdict.
"""

import copy
import os
import random
import re

HERE = os.path.dirname(os.path.abspath(__file__))
CATALOGUE_DIR = os.path.join(os.path.dirname(os.path.dirname(HERE)), "library", "generator", "builtin_functions")

# The engines whose dialect a query is written in (adding an engine: a name
# here, a row of SPELLINGS and its FUNCTIONS).
SOURCES = ("postgresql", "mysql", "sqlite", "duckdb", "clickhouse")

# ---------------------------------------------------------------- types
# i integer, d decimal, f double, t text, D date, T timestamp, b boolean,
# j a JSON document (an argument of the JSON built-ins only).
NUMERIC = ("i", "d", "f")
SCALARS = ("i", "d", "f", "t", "D", "T")

# The fixture's tables: their columns with types, and the key that orders
# their rows totally.
TABLES = {
    "people": ([("id", "i"), ("name", "t"), ("city", "t"), ("born", "D"), ("joined", "T"), ("score", "d"),
                ("ratio", "f"), ("active", "b")], "id"),
    "orders": ([("id", "i"), ("person_id", "i"), ("amount", "d"), ("placed", "D"), ("note", "t")], "id"),
    "words": ([("id", "i"), ("v", "t"), ("grp", "i")], "id"),
    "t": ([("a", "i"), ("b", "i")], "b"),
    "nums": ([("n", "i")], "n"),
}
# Columns that relate two tables: a correlated subquery's condition.
RELATIONS = {
    ("people", "orders"): ("id", "person_id"), ("orders", "people"): ("person_id", "id"),
    ("words", "t"): ("grp", "a"), ("t", "words"): ("a", "grp"), ("t", "nums"): ("a", "n"),
    ("nums", "t"): ("n", "a"), ("people", "nums"): ("id", "n"), ("nums", "people"): ("n", "id"),
    ("words", "nums"): ("grp", "n"), ("nums", "words"): ("n", "grp"), ("orders", "nums"): ("id", "n"),
}
JOINS = [("people", "orders", "LEFT JOIN", "orders.person_id = people.id"),
         ("people", "orders", "JOIN", "orders.person_id = people.id"),
         ("t", "words", "JOIN", "words.grp = t.a"),
         ("nums", "t", "LEFT JOIN", "t.a = nums.n")]

# ---------------------------------------------------------------- spelling
# Per source dialect: how the generator writes what each engine writes its
# own way. cast: the type names of CAST (None: no such cast), or a template
# with {0} (SQLite's dates are text: date(x)). div: the type of an integer
# divided by an integer. intdiv: the engine's integer division, if it has
# one apart from "/". nulls: it reads NULLS FIRST/LAST. filter: aggregate
# FILTER (WHERE ...). string_agg: an ordered string aggregate ({0} the
# value, {1} the ORDER BY list), None when its order cannot be given.
SPELLINGS = {
    "postgresql": {
        "cast": {"i": "INTEGER", "d": "NUMERIC(10, 2)", "f": "DOUBLE PRECISION", "t": "TEXT", "D": "DATE",
                 "T": "TIMESTAMP", "b": "BOOLEAN"},
        "date": "DATE '%s'", "timestamp": "TIMESTAMP '%s'", "double": "CAST(%s AS DOUBLE PRECISION)",
        "json": "CAST(%s AS JSON)", "concat": "({0} || {1})", "div": "i", "intdiv": None, "nulls": True,
        "filter": True, "string_agg": "string_agg({0}, ',' ORDER BY {1})", "text_of_json": "CAST({0} AS TEXT)",
    },
    "mysql": {
        "cast": {"i": "SIGNED", "d": "DECIMAL(10, 2)", "f": "DOUBLE", "t": "CHAR", "D": "DATE", "T": "DATETIME",
                 "b": None},
        "date": "DATE '%s'", "timestamp": "TIMESTAMP '%s'", "double": "%se0", "json": "%s",
        "concat": "CONCAT({0}, {1})", "div": "d", "intdiv": "({0} DIV {1})", "nulls": False, "filter": False,
        "string_agg": "GROUP_CONCAT({0} ORDER BY {1} SEPARATOR ',')", "text_of_json": "CAST({0} AS CHAR)",
    },
    "sqlite": {
        "cast": {"i": "INTEGER", "d": "NUMERIC", "f": "REAL", "t": "TEXT", "D": "date({0})",
                 "T": "datetime({0})", "b": None},
        "date": "'%s'", "timestamp": "'%s'", "double": "%s", "json": "%s", "concat": "({0} || {1})", "div": "i",
        "intdiv": None, "nulls": True, "filter": True, "string_agg": None, "text_of_json": "{0}",
    },
    "duckdb": {
        "cast": {"i": "INTEGER", "d": "DECIMAL(10, 2)", "f": "DOUBLE", "t": "VARCHAR", "D": "DATE",
                 "T": "TIMESTAMP", "b": "BOOLEAN"},
        "date": "DATE '%s'", "timestamp": "TIMESTAMP '%s'", "double": "CAST(%s AS DOUBLE)", "json": "%s",
        "concat": "({0} || {1})", "div": "f", "intdiv": "({0} // {1})", "nulls": True, "filter": True,
        "string_agg": "string_agg({0}, ',' ORDER BY {1})", "text_of_json": "CAST({0} AS VARCHAR)",
    },
    # ClickHouse: a cast to a type that is not Nullable refuses a NULL, so
    # the casts are to Nullable types; its ordered string aggregate sorts
    # the values themselves (the ORDER BY list starts with the value); the
    # ORDER BY after a set operation orders its last SELECT alone, so such a
    # statement's rows are compared in no order.
    "clickhouse": {
        "cast": {"i": "Nullable(Int32)", "d": "Nullable(Decimal(10, 2))", "f": "Nullable(Float64)",
                 "t": "Nullable(String)", "D": "Nullable(Date32)", "T": "Nullable(DateTime64(6))",
                 "b": "Nullable(Bool)"},
        "date": "toDate32('%s')", "timestamp": "toDateTime64('%s', 6)", "double": "toFloat64(%s)", "json": "%s",
        "concat": "concat({0}, {1})", "div": "f", "intdiv": "intDiv({0}, {1})", "nulls": True, "filter": True,
        "string_agg": "arrayStringConcat(arraySort(groupArray({0})), ',')", "text_of_json": "toString({0})",
        "set_order_orders_last_select": True,
    },
}

# The built-ins a query calls, per source: "result | template | argument
# kinds". A result "=" is the type asked for, which the arguments "x" (any
# scalar) and "n" (a number) then take; other argument kinds: a type
# letter, "a" any scalar, "N" a small positive integer, "P" a LIKE pattern,
# "j" a JSON document. A function whose name the engine's catalogue does
# not list is left out.
FUNCTIONS = {
    "postgresql": """
        i | char_length({0}) | t
        i | length({0}) | t
        i | octet_length({0}) | t
        t | upper({0}) | t
        t | lower({0}) | t
        t | initcap({0}) | t
        t | trim({0}) | t
        t | btrim({0}, {1}) | tt
        t | ltrim({0}) | t
        t | rtrim({0}) | t
        t | substr({0}, {1}, {2}) | tiN
        t | substring({0} FROM {1} FOR {2}) | tiN
        t | left({0}, {1}) | ti
        t | right({0}, {1}) | ti
        t | lpad({0}, {1}, {2}) | tNt
        t | rpad({0}, {1}, {2}) | tNt
        t | replace({0}, {1}, {2}) | ttt
        i | strpos({0}, {1}) | tt
        i | position({0} IN {1}) | tt
        t | reverse({0}) | t
        t | repeat({0}, {1}) | tN
        t | split_part({0}, {1}, {2}) | ttN
        t | concat({0}, {1}) | ta
        t | concat_ws('-', {0}, {1}) | aa
        i | ascii({0}) | t
        t | chr({0} + 64) | N
        t | md5({0}) | t
        t | translate({0}, {1}, {2}) | ttt
        b | starts_with({0}, {1}) | tt
        t | format('%s-%s', {0}, {1}) | aa
        t | overlay({0} PLACING {1} FROM {2} FOR {3}) | ttNN
        b | ({0} LIKE {1}) | tP
        = | abs({0}) | n
        = | round({0}) | n
        d | round({0}, {1}) | dN
        = | ceil({0}) | n
        = | floor({0}) | n
        d | trunc({0}, {1}) | dN
        = | sign({0}) | n
        i | mod({0}, {1}) | ii
        f | power({0}, {1}) | fN
        f | sqrt({0}) | f
        i | gcd({0}, {1}) | ii
        = | greatest({0}, {1}) | xx
        = | least({0}, {1}) | xx
        d | extract(year FROM {0}) | D
        d | extract(month FROM {0}) | D
        d | extract(dow FROM {0}) | D
        d | extract(hour FROM {0}) | T
        f | date_part('day', {0}) | D
        T | date_trunc('month', {0}) | T
        D | ({0} + {1}) | Di
        i | ({0} - {1}) | DD
        T | ({0} + INTERVAL '1 day') | T
        t | to_char({0}, 'YYYY-MM-DD') | D
        D | make_date(2024, {0}, {1}) | NN
        t | (CAST({0} AS JSON) ->> 'c') | j
        t | json_extract_path_text(CAST({0} AS JSON), 'a') | j
        i | json_array_length(CAST({0} AS JSON) -> 'b') | j
        t | json_typeof(CAST({0} AS JSON) -> 'a') | j
        j | json_build_object('k', {0}) | a
        j | json_build_array({0}, {1}) | aa
    """,
    "mysql": """
        i | CHAR_LENGTH({0}) | t
        i | LENGTH({0}) | t
        t | UPPER({0}) | t
        t | LOWER({0}) | t
        t | TRIM({0}) | t
        t | LTRIM({0}) | t
        t | RTRIM({0}) | t
        t | SUBSTRING({0}, {1}, {2}) | tiN
        t | SUBSTR({0}, {1}) | ti
        t | LEFT({0}, {1}) | ti
        t | RIGHT({0}, {1}) | ti
        t | LPAD({0}, {1}, {2}) | tNt
        t | LPAD({0}, 3, '0') | i
        t | RPAD({0}, {1}, {2}) | tNt
        t | REPLACE({0}, {1}, {2}) | ttt
        i | LOCATE({0}, {1}) | tt
        i | INSTR({0}, {1}) | tt
        t | REVERSE({0}) | t
        t | REPEAT({0}, {1}) | tN
        t | CONCAT({0}, {1}) | aa
        t | CONCAT_WS('-', {0}, {1}) | aa
        i | ASCII({0}) | t
        t | INSERT({0}, {1}, {2}, {3}) | tNNt
        t | SUBSTRING_INDEX({0}, {1}, {2}) | ttN
        t | MD5({0}) | t
        t | HEX({0}) | t
        i | STRCMP({0}, {1}) | tt
        b | ({0} LIKE {1}) | tP
        = | ABS({0}) | n
        = | ROUND({0}) | n
        = | ROUND({0}, {1}) | nN
        = | CEIL({0}) | n
        = | FLOOR({0}) | n
        = | TRUNCATE({0}, {1}) | nN
        i | SIGN({0}) | n
        i | MOD({0}, {1}) | ii
        f | POWER({0}, {1}) | fN
        f | SQRT({0}) | f
        = | GREATEST({0}, {1}) | xx
        = | LEAST({0}, {1}) | xx
        i | YEAR({0}) | D
        i | MONTH({0}) | D
        i | DAY({0}) | D
        i | DAYOFWEEK({0}) | D
        i | QUARTER({0}) | D
        i | HOUR({0}) | T
        D | LAST_DAY({0}) | D
        D | DATE_ADD({0}, INTERVAL {1} DAY) | Di
        D | DATE_SUB({0}, INTERVAL {1} MONTH) | DN
        i | DATEDIFF({0}, {1}) | DD
        t | DATE_FORMAT({0}, '%Y-%m') | D
        i | TIMESTAMPDIFF(DAY, {0}, {1}) | TT
        D | DATE({0}) | T
        j | JSON_EXTRACT({0}, '$.a') | j
        t | JSON_UNQUOTE(JSON_EXTRACT({0}, '$.c')) | j
        i | JSON_LENGTH({0}) | j
        t | JSON_VALUE({0}, '$.a') | j
        t | JSON_TYPE(JSON_EXTRACT({0}, '$.a')) | j
        j | JSON_OBJECT('k', {0}) | a
        j | JSON_ARRAY({0}, {1}) | aa
        = | IF({0}, {1}, {2}) | bxx
        = | IFNULL({0}, {1}) | xx
    """,
    "sqlite": """
        i | length({0}) | t
        t | upper({0}) | t
        t | lower({0}) | t
        t | trim({0}) | t
        t | trim({0}, {1}) | tt
        t | ltrim({0}) | t
        t | rtrim({0}) | t
        t | substr({0}, {1}, {2}) | tiN
        t | substr({0}, {1}) | ti
        t | replace({0}, {1}, {2}) | ttt
        i | instr({0}, {1}) | tt
        t | hex({0}) | t
        i | unicode({0}) | t
        t | char({0} + 64) | N
        t | printf('%s-%s', {0}, {1}) | aa
        t | printf('%.2f', {0}) | n
        b | ({0} LIKE {1}) | tP
        = | abs({0}) | n
        f | round({0}) | n
        f | round({0}, {1}) | nN
        = | max({0}, {1}) | nn
        = | min({0}, {1}) | nn
        i | sign({0}) | n
        f | ceil({0}) | n
        f | floor({0}) | n
        f | power({0}, {1}) | fN
        f | sqrt({0}) | f
        f | mod({0}, {1}) | ii
        t | strftime('%Y', {0}) | D
        t | strftime('%m', {0}) | D
        D | date({0}, '+1 month') | D
        D | date({0}, '+' || {1} || ' days') | DN
        f | julianday({0}) | D
        i | CAST(julianday({0}) - julianday({1}) AS INTEGER) | DD
        D | date({0}) | T
        t | json_extract({0}, '$.c') | j
        i | json_array_length({0}, '$.b') | j
        t | json_type({0}, '$.a') | j
        j | json_object('k', {0}) | a
        j | json_array({0}, {1}) | aa
        = | iif({0}, {1}, {2}) | bxx
        = | ifnull({0}, {1}) | xx
    """,
    "duckdb": """
        i | length({0}) | t
        i | char_length({0}) | t
        t | upper({0}) | t
        t | lower({0}) | t
        t | trim({0}) | t
        t | ltrim({0}) | t
        t | rtrim({0}) | t
        t | substr({0}, {1}, {2}) | tiN
        t | substring({0}, {1}, {2}) | tiN
        t | left({0}, {1}) | ti
        t | right({0}, {1}) | ti
        t | lpad({0}, {1}, {2}) | tNt
        t | rpad({0}, {1}, {2}) | tNt
        t | replace({0}, {1}, {2}) | ttt
        i | strpos({0}, {1}) | tt
        i | instr({0}, {1}) | tt
        t | reverse({0}) | t
        t | repeat({0}, {1}) | tN
        t | concat({0}, {1}) | aa
        t | concat_ws('-', {0}, {1}) | aa
        i | ascii({0}) | t
        t | chr({0} + 64) | N
        t | md5({0}) | t
        t | translate({0}, {1}, {2}) | ttt
        b | starts_with({0}, {1}) | tt
        b | contains({0}, {1}) | tt
        t | split_part({0}, {1}, {2}) | ttN
        t | format('{{}}-{{}}', {0}, {1}) | aa
        b | ({0} LIKE {1}) | tP
        = | abs({0}) | n
        = | round({0}) | n
        = | round({0}, {1}) | nN
        = | ceil({0}) | n
        = | floor({0}) | n
        = | trunc({0}) | n
        = | sign({0}) | n
        f | power({0}, {1}) | fN
        f | sqrt({0}) | f
        i | gcd({0}, {1}) | ii
        = | greatest({0}, {1}) | xx
        = | least({0}, {1}) | xx
        i | year({0}) | D
        i | month({0}) | D
        i | day({0}) | D
        i | dayofweek({0}) | D
        i | extract(year FROM {0}) | D
        i | date_part('day', {0}) | D
        T | date_trunc('month', {0}) | T
        D | ({0} + {1}) | Di
        i | ({0} - {1}) | DD
        T | ({0} + INTERVAL 1 DAY) | T
        i | datediff('day', {0}, {1}) | DD
        t | strftime({0}, '%Y-%m') | D
        D | last_day({0}) | D
        D | make_date(2024, {0}, {1}) | NN
        t | json_extract_string({0}, '$.c') | j
        i | json_array_length({0}, '$.b') | j
        t | json_type({0}, '$.a') | j
        j | json_object('k', {0}) | a
        = | if({0}, {1}, {2}) | bxx
        = | ifnull({0}, {1}) | xx
    """,
    "clickhouse": """
        i | lengthUTF8({0}) | t
        i | length({0}) | t
        t | upper({0}) | t
        t | lower({0}) | t
        t | trimBoth({0}) | t
        t | trim(BOTH 'x' FROM {0}) | t
        t | substring({0}, {1}, {2}) | tNN
        t | substringUTF8({0}, {1}, {2}) | tNN
        t | left({0}, {1}) | tN
        t | right({0}, {1}) | tN
        t | leftPad({0}, {1}, {2}) | tNt
        t | rightPad({0}, {1}, {2}) | tNt
        t | replaceAll({0}, {1}, {2}) | ttt
        i | position({0}, {1}) | tt
        i | positionCaseInsensitive({0}, {1}) | tt
        t | reverse({0}) | t
        t | repeat({0}, {1}) | tN
        t | concat({0}, {1}) | ta
        t | concatWithSeparator('-', {0}, {1}) | tt
        b | startsWith({0}, {1}) | tt
        b | endsWith({0}, {1}) | tt
        t | splitByChar(',', {0})[1] | t
        b | ({0} LIKE {1}) | tP
        b | ({0} ILIKE {1}) | tP
        = | abs({0}) | n
        = | round({0}) | n
        = | round({0}, {1}) | nN
        = | ceil({0}) | n
        = | floor({0}) | n
        i | intDiv({0}, {1}) | iN
        i | modulo({0}, {1}) | iN
        f | pow({0}, {1}) | fN
        f | sqrt({0}) | f
        i | gcd({0}, {1}) | iN
        = | greatest({0}, {1}) | xx
        = | least({0}, {1}) | xx
        i | toYear({0}) | D
        i | toMonth({0}) | D
        i | toDayOfMonth({0}) | D
        i | toDayOfWeek({0}) | D
        i | toHour({0}) | T
        D | toStartOfMonth({0}) | D
        D | toLastDayOfMonth({0}) | D
        D | addDays({0}, {1}) | DN
        D | subtractMonths({0}, {1}) | DN
        i | dateDiff('day', {0}, {1}) | DD
        t | formatDateTime({0}, '%Y-%m') | D
        D | toDate({0}) | T
        D | makeDate(2024, {0}, {1}) | NN
        t | toString({0}) | n
        t | JSONExtractString({0}, 'c') | j
        i | JSONLength({0}, 'b') | j
        t | JSONType({0}, 'a') | j
        = | if({0}, {1}, {2}) | bxx
        = | ifNull({0}, {1}) | xx
        = | multiIf({0}, {1}, {2}) | bxx
    """,
}

_CATALOGUES = {}


def catalogue(engine):
    """The names the engine's catalogue lists (lower case)."""
    if engine not in _CATALOGUES:
        with open(os.path.join(CATALOGUE_DIR, engine + ".txt"), encoding="utf-8") as f:
            _CATALOGUES[engine] = {line.strip().lower() for line in f if line.strip() and not line.startswith("#")}
    return _CATALOGUES[engine]


_LEADING_NAME = re.compile(r"\(?\s*(?:CAST\()?([A-Za-z_]+)\(")


ARGUMENT_KINDS_FILE = os.path.join(HERE, "sweep_argument_kinds.txt")
# The sweep's argument kinds (sweep_argument_kinds.txt) as the letters here.
HINT_KINDS = {"text": "t", "number": "idfnN", "date": "DT", "same": "x"}


def argument_hints(source):
    """{function: [kind, ...]} of the sweep's hints for the engine (the lines
    that give kinds, not arguments)."""
    hints = {}
    with open(ARGUMENT_KINDS_FILE, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 3 and not line.startswith("#") and parts[0] == source and parts[2] != "=":
                hints[parts[1].lower()] = parts[2:]
    return hints


def functions(source):
    """The built-ins of FUNCTIONS[source] that its catalogue lists: (result,
    template, argument kinds); and those the sweep's hints give as taking
    arguments of one kind ("same"), which give a value of it."""
    names = catalogue(source)
    out = []
    called = set()
    for line in FUNCTIONS[source].strip().splitlines():
        result, template, kinds = [p.strip() for p in line.split(" | ")]
        m = _LEADING_NAME.match(template)
        if m:
            if m.group(1).lower() not in names:
                continue
            called.add(m.group(1).lower())
        out.append((result, template, kinds))
    for name, kinds in sorted(argument_hints(source).items()):
        if name in names and name not in called and kinds and all(k == "same" for k in kinds):
            out.append(("=", "%s(%s)" % (name, ", ".join("{%d}" % i for i in range(len(kinds)))), "x" * len(kinds)))
    return out


# ---------------------------------------------------------------- the tree


class Node:
    """One node of a generated statement. `tmpl` is a format string over
    the renderings of `kids` (or the text itself when there are none), or a
    function of the node; `type` is the value's type for an expression;
    an `optional` node may be dropped by the minimizer."""

    def __init__(self, tmpl, kids=(), type=None, optional=False, lit=False, **attrs):
        self.tmpl = tmpl
        self.kids = list(kids)
        self.type = type
        self.optional = optional
        self.lit = lit
        self.__dict__.update(attrs)

    def render(self):
        if callable(self.tmpl):
            return self.tmpl(self)
        if not self.kids:
            return self.tmpl
        return self.tmpl.format(*[k.render() for k in self.kids])


EMPTY = ""


def _join(sep, prefix=""):
    def render(node):
        parts = [k.render() for k in node.kids]
        parts = [p for p in parts if p]
        return prefix + sep.join(parts) if parts else ""
    return render


def _render_select(node):
    withs, items, source, where, group, having, limit = node.kids
    live = [k for k in items.kids if k.render()]
    text = withs.render() + "SELECT " + ("DISTINCT " if node.distinct else "") + items.render()
    text += source.render() + where.render() + group.render() + having.render()
    if node.order and live:
        text += " ORDER BY " + ", ".join(k.alias + k.dir for k in live)
    return text + limit.render()


def _render_setop(node):
    left, right, limit = node.kids
    live = [k for k in left.kids[1].kids if k.render()]
    text = "%s %s %s" % (left.render(), node.op, right.render())
    if node.order and live:
        text += " ORDER BY " + ", ".join(k.alias + k.dir for k in live)
    return text + limit.render()


def is_ordered(root, source=None):
    """Whether the statement's rows come in one order: it ends with an ORDER
    BY over all its columns, and that ORDER BY orders the whole statement
    (ClickHouse's after a set operation orders its last SELECT alone)."""
    if not getattr(root, "order", False):
        return False
    return not (root.tmpl is _render_setop and SPELLINGS.get(source, {}).get("set_order_orders_last_select"))


# ---------------------------------------------------------------- generation


class Context:
    def __init__(self, gen, scope, keys=None, grouped=None, aggregates=False, windows=False, subqueries=1,
                 tables=()):
        self.gen = gen
        self.scope = scope          # [(reference, type)]
        self.keys = keys            # the references that order the rows totally, or None
        self.grouped = grouped      # the GROUP BY keys (Nodes) a grouped query's values may use
        self.aggregates = aggregates
        self.windows = windows
        self.subqueries = subqueries
        self.tables = tables        # the tables in FROM (for correlation)

    def row(self):
        """The context of an aggregate's or window's arguments: the rows."""
        return Context(self.gen, self.scope, self.keys, None, False, False, 0, self.tables)


LITERALS = {
    "i": ["0", "1", "2", "3", "5", "7", "-4", "10", "1000"],
    "d": ["0.50", "1.25", "-3.75", "12.50", "100.00", "2.5", "0.01"],
    "f": ["0.25", "1.5", "-0.5", "2.0", "3.125", "10.0"],
    "t": ["''", "'a'", "'Alice'", "'ab  '", "'Zoë'", "'x-y-z'", "'12'", "'paris'", "'gift'"],
    "D": ["2024-01-31", "2000-02-29", "1990-01-15", "2023-12-31"],
    "T": ["2024-01-31 10:00:00", "2020-03-01 09:30:00", "2019-06-15 12:00:00"],
    "b": ["TRUE", "FALSE"],
}
JSON_DOCS = ['\'{"a": 1, "b": [2, 3], "c": "x"}\'', "'[1, 2, 3]'", '\'{"a": {"b": 5}, "b": [], "n": null}\'',
             '\'{"a": 2.5, "b": [1], "c": "Zoë"}\'']
PATTERNS = ["'%a%'", "'A%'", "'_o%'", "'%'", "'b_b'", "'%e'"]
COMPARISONS = ["=", "<>", "<", "<=", ">", ">="]


class Generator:
    def __init__(self, seed, source, index):
        self.rnd = random.Random("%s:%s:%d" % (seed, source, index))
        self.source = source
        self.spell = SPELLINGS[source]
        self.functions = functions(source)
        self.names = 0

    # ------------------------------------------------ literals and leaves

    def literal(self, type, value=None):
        r = self.rnd
        if type == "j":
            return Node(value or r.choice(JSON_DOCS), type="j", lit=True)
        value = value if value is not None else r.choice(LITERALS[type])
        if type == "f":
            value = self.spell["double"] % value
        elif type == "D":
            value = self.spell["date"] % value
        elif type == "T":
            value = self.spell["timestamp"] % value
        return Node(value, type=type, lit=True)

    def canonical(self, type):
        """The literal a minimized node of this type becomes."""
        return self.literal(type, {"i": "1", "d": "1.50", "f": "1.5", "t": "'a'", "D": "2024-01-31",
                                   "T": "2024-01-31 10:00:00", "b": "TRUE", "j": JSON_DOCS[0]}[type])

    def null(self, type):
        cast = self.spell["cast"].get(type)
        if cast and self.rnd.random() < 0.5:
            return Node(cast.format("NULL") if "{0}" in cast else "CAST(NULL AS %s)" % cast, type=type, lit=True)
        return Node("NULL", type=type, lit=True)

    def leaf(self, ctx, type):
        r = self.rnd
        if type == "j":
            return self.literal("j")
        if ctx.grouped is not None:
            keys = [k for k in ctx.grouped if k.type == type]
            if keys and r.random() < 0.6:
                return copy.deepcopy(r.choice(keys))
            if ctx.aggregates and r.random() < 0.7:
                made = self.aggregate(ctx, type)
                if made is not None:
                    return made
        else:
            columns = [ref for ref, t in ctx.scope if t == type]
            if columns and r.random() < 0.7:
                return Node(r.choice(columns), type=type)
            scalars = [c for c in ctx.scope if c[1] in SCALARS]
            if type == "b" and scalars and r.random() < 0.7:
                # a condition on a column rather than TRUE or FALSE
                ref, of = r.choice(scalars)
                return Node("({0} %s {1})" % r.choice(COMPARISONS), [Node(ref, type=of), self.literal(of)],
                            type="b")
        if r.random() < 0.07:
            return self.null(type)
        return self.literal(type)

    # ------------------------------------------------ expressions

    def expr(self, ctx, type, depth):
        r = self.rnd
        if depth <= 0 or r.random() < 0.2:
            return self.leaf(ctx, type)
        producers = [self.function, self.function, self.case, self.coalesce, self.cast]
        if type in NUMERIC:
            producers += [self.arithmetic, self.arithmetic, self.arithmetic, self.negate, self.nullif]
        elif type == "t":
            producers += [self.concat, self.concat, self.nullif]
        elif type == "b":
            producers = [self.comparison, self.comparison, self.comparison, self.logic, self.logic, self.is_null,
                         self.between, self.in_list, self.function, self.case]
            if ctx.subqueries > 0:
                producers += [self.in_subquery, self.exists]
        elif type == "j":
            producers = [self.function]
        if ctx.aggregates:
            producers += [self.aggregate, self.aggregate]
        if ctx.windows:
            producers += [self.window] * 4
        if ctx.subqueries > 0 and type in SCALARS:
            producers.append(self.scalar_subquery)
        for _ in range(6):
            made = r.choice(producers)(ctx, type, depth - 1)
            if made is not None:
                return made
        return self.leaf(ctx, type)

    def function(self, ctx, type, depth):
        r = self.rnd
        fitting = [f for f in self.functions
                   if f[0] == type or (f[0] == "=" and type in (NUMERIC if "n" in f[2] else SCALARS))]
        if not fitting:
            return None
        result, template, kinds = r.choice(fitting)
        kids = []
        for kind in kinds:
            if kind in ("x", "n"):
                kids.append(self.expr(ctx, type, depth))
            elif kind == "a":
                kids.append(self.expr(ctx, r.choice(SCALARS), depth))
            elif kind == "N":
                kids.append(Node(str(r.randint(1, 4)), lit=True))
            elif kind == "P":
                kids.append(Node(r.choice(PATTERNS), type="t", lit=True))
            elif kind == "j":
                if r.random() < 0.2:
                    made = self.function(ctx, "j", depth - 1)
                    kids.append(made if made is not None else self.literal("j"))
                else:
                    kids.append(self.literal("j"))
            else:
                kids.append(self.expr(ctx, kind, depth))
        return Node(template, kids, type=type)

    def arithmetic(self, ctx, type, depth):
        r = self.rnd
        mixes = {"i": [("i", "i")], "d": [("i", "d"), ("d", "d"), ("d", "i")],
                 "f": [("f", "f"), ("i", "f"), ("d", "f"), ("f", "i")]}[type]
        a, b = r.choice(mixes)
        op = r.choice(["+", "-", "*", "/", "/", "%"] + (["intdiv"] if self.spell["intdiv"] else []))
        if op == "%" and (a, b) != ("i", "i"):
            op = "*"
        if op == "intdiv":
            if type != "i":
                return None
            return Node(self.spell["intdiv"], [self.expr(ctx, "i", depth), self.expr(ctx, "i", depth)], type="i")
        if op == "/":
            if (a, b) == ("i", "i"):
                if self.spell["div"] != type:
                    return None
            elif type == "i":
                return None
        return Node("({0} %s {1})" % op, [self.expr(ctx, a, depth), self.expr(ctx, b, depth)], type=type)

    def negate(self, ctx, type, depth):
        return Node("(-{0})", [self.expr(ctx, type, depth)], type=type)

    def case(self, ctx, type, depth):
        r = self.rnd
        if r.random() < 0.3:
            return Node("CASE WHEN {0} THEN {1} END", [self.expr(ctx, "b", depth), self.expr(ctx, type, depth)],
                        type=type)
        return Node("CASE WHEN {0} THEN {1} ELSE {2} END",
                    [self.expr(ctx, "b", depth), self.expr(ctx, type, depth), self.expr(ctx, type, depth)],
                    type=type)

    def coalesce(self, ctx, type, depth):
        if type == "j":
            return None
        return Node("COALESCE({0}, {1})", [self.expr(ctx, type, depth), self.expr(ctx, type, depth)], type=type)

    def nullif(self, ctx, type, depth):
        return Node("NULLIF({0}, {1})", [self.expr(ctx, type, depth), self.expr(ctx, type, depth)], type=type)

    # The types a value of each type may be cast from.
    CASTS = {"i": "dft", "d": "ift", "f": "idt", "t": "idfDTbj", "D": "Tt", "T": "Dt", "b": "i"}

    def cast(self, ctx, type, depth):
        r = self.rnd
        target = self.spell["cast"].get(type)
        if target is None or type == "j":
            return None
        src = r.choice(self.CASTS[type])
        if src == "j":
            made = self.function(ctx, "j", depth)
            if made is None:
                return None
            return Node(self.spell["text_of_json"], [made], type="t")
        if src == "t" and type != "t":
            # text that reads as a value of the type, or a column of text
            texts = {"i": ["' 12'", "'7'", "'-3'"], "d": ["'2.50'", "'7'"], "f": ["'1.5'", "'1e2'"],
                     "D": ["'2024-02-29'"], "T": ["'2024-02-29 10:11:12'"], "b": ["'true'"]}[type]
            inner = Node(r.choice(texts), type="t", lit=True) if r.random() < 0.8 else self.expr(ctx, "t", depth)
        else:
            inner = self.expr(ctx, src, depth)
        if "{0}" in target:
            return Node(target, [inner], type=type)
        return Node("CAST({0} AS %s)" % target, [inner], type=type)

    def concat(self, ctx, type, depth):
        r = self.rnd
        other = r.choice(SCALARS) if r.random() < 0.3 else "t"
        return Node(self.spell["concat"], [self.expr(ctx, "t", depth), self.expr(ctx, other, depth)], type="t")

    def comparison(self, ctx, type, depth):
        r = self.rnd
        a = r.choice(SCALARS + ("i", "i", "t"))
        b = a
        if a in NUMERIC and r.random() < 0.3:
            b = r.choice(NUMERIC)
        return Node("({0} %s {1})" % r.choice(COMPARISONS), [self.expr(ctx, a, depth), self.expr(ctx, b, depth)],
                    type="b")

    def logic(self, ctx, type, depth):
        r = self.rnd
        if r.random() < 0.25:
            return Node("(NOT {0})", [self.expr(ctx, "b", depth)], type="b")
        return Node("({0} %s {1})" % r.choice(["AND", "OR"]), [self.expr(ctx, "b", depth), self.expr(ctx, "b", depth)],
                    type="b")

    def is_null(self, ctx, type, depth):
        r = self.rnd
        return Node("({0} IS %sNULL)" % r.choice(["", "NOT "]), [self.expr(ctx, r.choice(SCALARS), depth)],
                    type="b")

    def between(self, ctx, type, depth):
        a = self.rnd.choice(("i", "d", "t", "D"))
        return Node("({0} BETWEEN {1} AND {2})",
                    [self.expr(ctx, a, depth), self.expr(ctx, a, depth - 1), self.expr(ctx, a, depth - 1)], type="b")

    def in_list(self, ctx, type, depth):
        r = self.rnd
        a = r.choice(("i", "t", "d", "D"))
        return Node("({0} %sIN ({1}, {2}))" % r.choice(["", "", "NOT "]),
                    [self.expr(ctx, a, depth), self.leaf(ctx, a), self.literal(a)], type="b")

    # ------------------------------------------------ aggregates and windows

    def aggregate(self, ctx, type, depth=1):
        r = self.rnd
        row = ctx.row()
        spell = self.spell
        if type == "b" or type == "j":
            return None
        if type == "t" and spell["string_agg"] and r.random() < 0.4:
            value = self.expr(row, "t", min(depth, 1))
            keys = ctx.keys or []
            order = Node(", ".join(["{0}"] + list(keys)), [copy.deepcopy(value)])
            return Node(spell["string_agg"], [value, order], type="t")
        choices = {"i": ["COUNT(*)", "COUNT({0})", "COUNT(DISTINCT {0})", "SUM({0})", "MIN({0})", "MAX({0})"],
                   "d": ["SUM({0})", "AVG({0})", "MIN({0})", "MAX({0})", "SUM(DISTINCT {0})"],
                   "f": ["SUM({0})", "AVG({0})", "MIN({0})", "MAX({0})"]}.get(type, ["MIN({0})", "MAX({0})"])
        call = r.choice(choices)
        if call == "COUNT(*)":
            kids = []
        elif call.startswith("COUNT"):
            kids = [self.expr(row, r.choice(SCALARS), min(depth, 2))]
        elif call.startswith("AVG") and type == "d":
            kids = [self.expr(row, r.choice(("i", "d")), min(depth, 2))]
        else:
            kids = [self.expr(row, type, min(depth, 2))]
        if spell["filter"] and r.random() < 0.25:
            call += " FILTER (WHERE {%d})" % len(kids)
            kids.append(self.expr(row, "b", 1))
        return Node(call, kids, type=type)

    FRAMES = ["ROWS BETWEEN 1 PRECEDING AND CURRENT ROW", "ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW",
              "ROWS BETWEEN CURRENT ROW AND 1 FOLLOWING", "ROWS BETWEEN 2 PRECEDING AND 1 FOLLOWING"]

    def window(self, ctx, type, depth):
        r = self.rnd
        row = ctx.row()
        if type in ("b", "j"):
            return None
        keys = ctx.keys
        kids = []

        def slot(node):
            kids.append(node)
            return "{%d}" % (len(kids) - 1)

        partition = ""
        if r.random() < 0.5:
            partition = "PARTITION BY " + slot(self.expr(row, r.choice(("i", "t", "D")), 1))
        total = ", ".join(keys) if keys else None
        ordered = None
        if total:
            ordered = "ORDER BY " + (slot(self.expr(row, r.choice(SCALARS), 1)) + ", " if r.random() < 0.4
                                     else "") + total
        kind = r.random()
        if type == "i" and kind < 0.4:
            call = r.choice(["ROW_NUMBER()", "RANK()", "DENSE_RANK()", "COUNT(*)", "NTILE(2)"])
            if call in ("RANK()", "DENSE_RANK()"):
                over = "ORDER BY " + slot(self.expr(row, r.choice(SCALARS), 1))
            elif call == "COUNT(*)":
                over = ordered if ordered and r.random() < 0.3 else ""
            else:
                if not ordered:
                    return None
                over = ordered
            return Node("%s OVER (%s)" % (call, " ".join(p for p in (partition, over) if p)), kids, type=type)
        if kind < 0.7 and type in NUMERIC + ("t", "D"):
            name = r.choice(["SUM", "MIN", "MAX"] if type in NUMERIC else ["MIN", "MAX"])
            value = slot(self.expr(row, type, 1))
            over = partition
            if ordered and r.random() < 0.7:
                over = " ".join(p for p in (partition, ordered, r.choice(self.FRAMES)) if p)
            return Node("%s(%s) OVER (%s)" % (name, value, over), kids, type=type)
        if not ordered:
            return None
        name = r.choice(["LAG", "LEAD", "FIRST_VALUE"])
        value = slot(self.expr(row, type, 1))
        args = value + (", " + str(r.randint(1, 2)) if name != "FIRST_VALUE" and r.random() < 0.5 else "")
        over = " ".join(p for p in (partition, ordered) if p)
        if name == "FIRST_VALUE" and r.random() < 0.5:
            over += " " + r.choice(self.FRAMES)
        return Node("%s(%s) OVER (%s)" % (name, args, over), kids, type=type)

    # ------------------------------------------------ subqueries

    def inner_table(self, ctx):
        """A table for a subquery, aliased, and the correlation with a table of the outer FROM."""
        r = self.rnd
        self.names += 1
        alias = "s%d" % self.names
        table = r.choice(list(TABLES))
        columns, key = TABLES[table]
        scope = [("%s.%s" % (alias, c), t) for c, t in columns]
        correlation = None
        related = [o for o in ctx.tables if (table, o) in RELATIONS]
        if related and r.random() < 0.6:
            outer = r.choice(related)
            mine, theirs = RELATIONS[(table, outer)]
            correlation = "%s.%s = %s.%s" % (alias, mine, outer, theirs)
        return table, alias, scope, ["%s.%s" % (alias, key)], correlation

    def _where(self, inner, correlation, depth):
        kids = []
        conditions = []
        if correlation:
            conditions.append(correlation)
        if self.rnd.random() < 0.5:
            kids.append(self.expr(inner, "b", depth))
            conditions.append("{0}")
        return (" WHERE " + " AND ".join(conditions) if conditions else ""), kids

    def scalar_subquery(self, ctx, type, depth):
        table, alias, scope, keys, correlation = self.inner_table(ctx)
        inner = Context(self, scope, keys, subqueries=0, tables=(alias,))
        where, kids = self._where(inner, correlation, 1)
        if self.rnd.random() < 0.3:
            value = self.expr(inner, type, 1)
            order = ", ".join(keys)
            text = "(SELECT {%d} FROM %s %s%s ORDER BY %s LIMIT 1)" % (len(kids), table, alias, where, order)
            return Node(text, kids + [value], type=type)
        grouped = Context(self, scope, keys, grouped=[], aggregates=True, subqueries=0, tables=(alias,))
        value = self.aggregate(grouped, type, 1)
        if value is None:
            return None
        text = "(SELECT {%d} FROM %s %s%s)" % (len(kids), table, alias, where)
        return Node(text, kids + [value], type=type)

    def in_subquery(self, ctx, type, depth):
        r = self.rnd
        table, alias, scope, keys, correlation = self.inner_table(ctx)
        inner = Context(self, scope, keys, subqueries=0, tables=(alias,))
        a = r.choice([t for _, t in scope if t in SCALARS])
        where, kids = self._where(inner, correlation, 1)
        value = self.expr(inner, a, 1)
        text = "({%d} %sIN (SELECT {%d} FROM %s %s%s))" % (len(kids), r.choice(["", "NOT "]), len(kids) + 1, table,
                                                             alias, where)
        return Node(text, kids + [self.expr(ctx, a, depth), value], type="b")

    def exists(self, ctx, type, depth):
        table, alias, scope, keys, correlation = self.inner_table(ctx)
        inner = Context(self, scope, keys, subqueries=0, tables=(alias,))
        where, kids = self._where(inner, correlation, 1)
        text = "(%sEXISTS (SELECT 1 FROM %s %s%s))" % (self.rnd.choice(["", "NOT "]), table, alias, where)
        return Node(text, kids, type="b")

    # ------------------------------------------------ statements

    def items(self, ctx, count, depth, types=None):
        r = self.rnd
        out = []
        for i in range(count):
            type = types[i] if types else r.choice(SCALARS + ("i", "t", "b"))
            expr = self.expr(ctx, type, depth)
            direction = r.choice(["", "", " DESC"])
            if self.spell["nulls"] and r.random() < 0.3:
                direction += r.choice([" NULLS FIRST", " NULLS LAST"])
            out.append(Node("{0} AS c%d" % (i + 1), [expr], optional=i > 0, alias="c%d" % (i + 1), dir=direction,
                            vtype=type))
        return Node(_join(", "), out)

    def limit(self, ordered):
        r = self.rnd
        if not ordered or r.random() < 0.6:
            return Node(EMPTY)
        if r.random() < 0.5:
            return Node(" LIMIT %d" % r.randint(1, 5), optional=True)
        return Node(" LIMIT %d OFFSET %d" % (r.randint(1, 5), r.randint(1, 3)), optional=True)

    def select(self, ctx, source, items, where=None, group=None, having=None, order=True, distinct=False,
               withs=None, limit=True):
        return Node(_render_select, [withs or Node(EMPTY), items, Node(source),
                                     where or Node(EMPTY), group or Node(EMPTY), having or Node(EMPTY),
                                     self.limit(order) if limit else Node(EMPTY)],
                    order=order, distinct=distinct)

    def where(self, ctx, chance=0.6):
        if self.rnd.random() >= chance:
            return None
        return Node(" WHERE {0}", [self.expr(ctx, "b", 2)], optional=True)

    def from_clause(self):
        r = self.rnd
        if r.random() < 0.25:
            left, right, join, on = r.choice(JOINS)
            scope = [("%s.%s" % (table, c), t) for table in (left, right) for c, t in TABLES[table][0]]
            keys = ["%s.%s" % (left, TABLES[left][1]), "%s.%s" % (right, TABLES[right][1])]
            return " FROM %s %s %s ON %s" % (left, join, right, on), scope, keys, (left, right)
        table = r.choice(["people", "people", "orders", "words", "t", "nums"])
        columns, key = TABLES[table]
        return " FROM %s" % table, [("%s.%s" % (table, c), t) for c, t in columns], ["%s.%s" % (table, key)], \
            (table,)

    def plain(self, windows=False):
        r = self.rnd
        source, scope, keys, tables = self.from_clause()
        ctx = Context(self, scope, keys, windows=windows, tables=tables)
        items = self.items(ctx, r.randint(1, 3), 3)
        where = self.where(Context(self, scope, keys, tables=tables))
        order = r.random() < 0.7
        return self.select(ctx, source, items, where, order=order, distinct=r.random() < 0.1)

    def scalar(self):
        ctx = Context(self, [], None, subqueries=1, tables=())
        return self.select(ctx, "", self.items(ctx, self.rnd.randint(1, 3), 4), order=False)

    def grouped(self, source=None, scope=None, keys=None, tables=None, withs=None):
        r = self.rnd
        if source is None:
            source, scope, keys, tables = self.from_clause()
        row = Context(self, scope, keys, tables=tables)
        group_keys = []
        if r.random() < 0.85:
            for _ in range(r.randint(1, 2)):
                group_keys.append(self.expr(row, r.choice(("i", "t", "D", "b", "d")), 1))
        # (its subqueries see no row of the FROM: a correlation would name a
        # column that is not grouped)
        ctx = Context(self, scope, keys, grouped=group_keys, aggregates=True, tables=())
        items = []
        for i, key in enumerate(group_keys):
            items.append(Node("{0} AS c%d" % (i + 1), [copy.deepcopy(key)], optional=True, alias="c%d" % (i + 1),
                              dir=r.choice(["", " DESC"]), vtype=key.type))
        for j in range(r.randint(1, 2)):
            n = len(items) + 1
            type = r.choice(("i", "i", "d", "f", "t", "D"))
            items.append(Node("{0} AS c%d" % n, [self.expr(ctx, type, 2)], optional=bool(items),
                              alias="c%d" % n, dir=r.choice(["", " DESC"]), vtype=type))
        for item in items:
            if self.spell["nulls"] and r.random() < 0.3:
                item.dir += r.choice([" NULLS FIRST", " NULLS LAST"])
        group = Node(_join(", ", " GROUP BY "), group_keys) if group_keys else None
        having = Node(" HAVING {0}", [self.expr(ctx, "b", 2)], optional=True) if r.random() < 0.3 else None
        return self.select(ctx, source, Node(_join(", "), items), self.where(row, 0.4), group, having,
                           order=r.random() < 0.8, withs=withs)

    def setop(self):
        r = self.rnd
        count = r.randint(1, 2)
        types = [r.choice(("i", "t", "d", "D")) for _ in range(count)]
        sides = []
        for _ in range(2):
            source, scope, keys, tables = self.from_clause()
            ctx = Context(self, scope, keys, tables=tables)
            sides.append(self.select(ctx, source, self.items(ctx, count, 2, types),
                                     self.where(ctx, 0.5), order=False))
        op = r.choice(["UNION", "UNION ALL", "INTERSECT", "EXCEPT", "UNION ALL"])
        order = r.random() < 0.6
        return Node(_render_setop, [sides[0], sides[1], self.limit(order)], op=op, order=order)

    def cte(self):
        r = self.rnd
        source, scope, keys, tables = self.from_clause()
        ctx = Context(self, scope, keys, tables=tables)
        count = r.randint(1, 3)
        types = [r.choice(("i", "t", "d", "D", "f")) for _ in range(count)]
        inner = self.select(ctx, source, self.items(ctx, count, 2, types), self.where(ctx, 0.5), order=False)
        # the CTE's columns are named by its query's aliases
        withs = Node("WITH w AS ({0}) ", [inner])
        scope = [("w.c%d" % (i + 1), t) for i, t in enumerate(types)]
        if r.random() < 0.4:
            return self.grouped(" FROM w", scope, None, ("w",), withs)
        outer = Context(self, scope, None, windows=True, tables=("w",))
        return self.select(outer, " FROM w", self.items(outer, r.randint(1, 2), 2), self.where(outer, 0.4),
                           order=r.random() < 0.7, withs=withs)

    def recursive(self):
        r = self.rnd
        bound = r.randint(3, 8)
        kind = r.choice(("i", "d", "t", None))
        scope = [("r.i", "i")]
        if kind is None:
            withs = Node("WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < %d) " % bound)
        else:
            anchor = {"i": "10", "d": "CAST(1 AS %s)" % self.spell["cast"]["d"],
                      "t": "CAST('a' AS %s)" % ("CHAR(40)" if self.source == "mysql" else self.spell["cast"]["t"])
                      }[kind]
            step_ctx = Context(self, [("x", kind), ("i", "i")], None, subqueries=0)
            step = self.expr(step_ctx, kind, 2)
            withs = Node("WITH RECURSIVE r(i, x) AS (SELECT 1, %s UNION ALL SELECT i + 1, {0} FROM r WHERE i < %d) "
                         % (anchor, bound), [step])
            scope.append(("r.x", kind))
        if r.random() < 0.4:
            return self.grouped(" FROM r", scope, ["r.i"], ("r",), withs)
        ctx = Context(self, scope, ["r.i"], windows=True, tables=("r",))
        return self.select(ctx, " FROM r", self.items(ctx, r.randint(1, 2), 3), self.where(ctx, 0.3),
                           order=r.random() < 0.7, withs=withs)

    def change(self):
        r = self.rnd
        table = r.choice(["t", "t", "people", "orders", "words"])
        columns, key = TABLES[table]
        scope = [("%s.%s" % (table, c), t) for c, t in columns]
        ctx = Context(self, scope, None, tables=(table,))
        form = r.random()
        if form < 0.4:
            column, type = r.choice([c for c in columns if c[0] != key or table == "t"])
            where = self.where(ctx, 0.7) or Node(EMPTY)
            return Node("UPDATE %s SET %s = {0}{1}" % (table, column), [self.expr(ctx, type, 2), where])
        if form < 0.7:
            where = self.where(ctx, 0.9) or Node(EMPTY)
            return Node("DELETE FROM %s{0}" % table, [where])
        empty = Context(self, [], None, subqueries=0)
        names = [c for c, _ in columns]
        values = []
        for c, t in columns:
            if c == key and table != "t":
                values.append(Node(str(100 + r.randint(0, 9)), type="i", lit=True))
            else:
                values.append(self.expr(empty, t, 2))
        if table == "t" and r.random() < 0.5:
            source = Context(self, [("nums.n", "i")], ["nums.n"], tables=("nums",))
            return Node("INSERT INTO t (a, b) SELECT {0}, {1} FROM nums WHERE nums.n < 4",
                        [self.expr(source, "i", 2), self.expr(source, "i", 2)])
        slots = ", ".join("{%d}" % i for i in range(len(values)))
        return Node("INSERT INTO %s (%s) VALUES (%s)" % (table, ", ".join(names), slots), values)

    FORMS = [("scalar", 12), ("plain", 20), ("windows", 10), ("grouped", 18), ("setop", 8), ("cte", 8),
             ("recursive", 8), ("change", 12)]

    def statement(self):
        forms, weights = zip(*self.FORMS)
        form = self.rnd.choices(forms, weights)[0]
        if form == "windows":
            return form, self.plain(windows=True)
        return form, getattr(self, form)()


def generate(seed, source, index):
    """One generated statement: (form, root Node, generator)."""
    gen = Generator(seed, source, index)
    form, root = gen.statement()
    return form, root, gen


# ---------------------------------------------------------------- minimizing


def _paths(node, path=()):
    yield path, node
    for i, kid in enumerate(node.kids):
        yield from _paths(kid, path + (i,))


def _at(root, path):
    node = root
    for i in path:
        node = node.kids[i]
    return node


def _replaced(root, path, make):
    """A copy of root with the node at path replaced by make(copy of that node)."""
    tree = copy.deepcopy(root)
    if not path:
        return make(tree)
    parent = _at(tree, path[:-1])
    parent.kids[path[-1]] = make(parent.kids[path[-1]])
    return tree


def _descendants(node):
    out = []
    queue = list(node.kids)
    while queue:
        n = queue.pop(0)
        out.append(n)
        queue.extend(n.kids)
    return out


def minimize(root, gen, verdict, budget=300):
    """Shrinks root while verdict(text of the tree) stays verdict(root's
    text); gives the smallest tree found and the number of verdicts asked."""
    want = verdict(root.render())
    asked = 1
    changed = True
    while changed and asked < budget:
        changed = False
        for path, node in list(_paths(root)):
            candidates = []
            if node.optional and node.render():
                candidates.append(lambda n: Node(EMPTY))
            if node.type is not None:
                for i, d in enumerate(_descendants(node)[:8]):
                    if d.type == node.type:
                        candidates.append(lambda n, i=i: _descendants(n)[i])
                if not node.lit:
                    candidates.append(lambda n, t=node.type: gen.canonical(t))
            text = root.render()
            for make in candidates:
                tree = _replaced(root, path, make)
                candidate = tree.render()
                if candidate == text or len(candidate) > len(text):
                    continue
                asked += 1
                if verdict(candidate) == want:
                    root = tree
                    changed = True
                    break
                if asked >= budget:
                    break
            if changed or asked >= budget:
                break
    return root, asked
