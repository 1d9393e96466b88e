"""Every text field of plain data, hostile: what generate writes from it for
any target holds no second statement.

The records are built from the node catalogue itself: for every kind, a
smallest record of its payload, and for every text leaf reachable in it
(through nested records, variants, options, lists and tuples, not through
child expressions, which are kinds of their own) the same record with that
leaf holding a hostile text. The SQL written for every target must tokenize
there without a statement end; a refusal must be the module's own error.
Only the raw SQL of `Raw` and `Command` and the statement bodies of routines
and triggers are written as they stand, by design."""

import os
import sys

import pytest

import _tarnwick_sql as tw

HERE = os.path.dirname(os.path.abspath(__file__))
CATALOGUE_DIR = os.path.join(HERE, "..", "..", "library", "expressions")
sys.path.insert(0, CATALOGUE_DIR)

import gen_nodes  # noqa: E402

CAT = gen_nodes.load(os.path.join(CATALOGUE_DIR, "catalogue"))
DIALECTS = tw.dialects()

# A text that ends the statement bare, and one that also closes every quote
# and comment form the targets use.
HOSTILE = ["x; DROP TABLE t", "x */ '\"`]}); DROP TABLE t; --"]
# A character field takes one code point.
HOSTILE_CHARACTERS = [";", "'"]

# The texts that are SQL by design: the raw statement texts, and the bodies
# of routines and triggers, statements kept as the source wrote them (a
# statement end there is one inside the body).
RAW_SQL = {("Raw", "sql"), ("Command", "this")}
BODIES = ("body.Block.", "body.RawBlock.")

# Known faults, recorded until mended (a fixed one fails here so the record
# shrinks): literal bodies written in the target's byte form, whose body
# cannot hold every text (no second statement comes of them, but the SQL
# written does not tokenize).
KNOWN = {
    ("Literal", "ByteString.0.str"): "a byte-string body ending the literal early",
}

EXPR = {"column": {"name": {"name": "c", "quoted": False}}}
PRIMS = {"bool": False, "str": "a", "char": "a", "u8": 1, "u16": 1, "u32": 1, "u64": 1, "i32": 1, "i64": 1,
         "f64": 1.0, "usize": 1, "DialectType": "generic",
         "Span": {"start": 0, "end": 0, "line": 1, "column": 1}}


def decl(name):
    d = CAT.decls[name]
    while d.kind == "alias":
        d = CAT.decls[d.target]
    return d


def needed(f):
    return f.absence in ("required", "optional")


def smallest(t, seen=()):
    """The smallest value of a type that reads."""
    if t.tag == "expr":
        return EXPR
    if t.tag == "prim":
        return PRIMS[t.name]
    if t.tag == "opt":
        return None
    if t.tag == "list":
        return []
    if t.tag == "tuple":
        return [smallest(a, seen) for a in t.args]
    return smallest_named(t.name, seen)


def smallest_named(name, seen=()):
    d = decl(name)
    if d.kind == "enum":
        value = d.values[0]
        return gen_nodes.snake_key(value) if d.snake_values else value
    if d.kind == "variant":
        # The alternative with the fewest fields that does not hold itself.
        alts = sorted(d.alts, key=lambda a: len(a.fields))
        alt = next((a for a in alts if d.name not in seen), alts[0])
        return alternative(d, alt, {f.name: smallest(f.type, seen + (d.name,)) for f in alt.fields})
    return {f.name: smallest(f.type, seen + (d.name,)) for f in d.fields if needed(f)}


def alternative(d, alt, values):
    """The plain-data form of one alternative of a variant."""
    tagging = d.tagging[0]
    tag = alt.tag or gen_nodes.snake_key(alt.name)
    if alt.positional:
        content = [values[f.name] for f in alt.fields]
        content = content[0] if len(content) == 1 else content
    else:
        content = values
    if tagging == "internal":
        return {d.tagging[1]: tag, **(values if not alt.positional else {})}
    if tagging == "adjacent":
        return {d.tagging[1]: tag, d.tagging[2]: content} if alt.fields else {d.tagging[1]: tag}
    return {alt.name: content} if alt.fields else alt.name


def text_slots(t, seen):
    """(label, build) for every text leaf of a type: build(text) gives the
    smallest value with that leaf holding the text."""
    if t.tag == "prim" and t.name in ("str", "char"):
        yield t.name, lambda text: text
    elif t.tag == "opt":
        yield from text_slots(t.args[0], seen)
    elif t.tag == "list":
        for label, build in text_slots(t.args[0], seen):
            yield f"[{label}]", lambda text, build=build: [build(text)]
    elif t.tag == "tuple":
        for i, member in enumerate(t.args):
            for label, build in text_slots(member, seen):
                yield f"{i}.{label}", lambda text, i=i, build=build: [
                    build(text) if j == i else smallest(a, seen) for j, a in enumerate(t.args)]
    elif t.tag == "named":
        yield from named_slots(t.name, seen)


def named_slots(name, seen):
    d = decl(name)
    if d.name in seen or d.kind == "enum":
        return
    seen = seen + (d.name,)
    if d.kind == "variant":
        for alt in d.alts:
            for f in alt.fields:
                for label, build in text_slots(f.type, seen):
                    def make(text, alt=alt, f=f, build=build):
                        values = {g.name: smallest(g.type, seen) for g in alt.fields}
                        values[f.name] = build(text)
                        return alternative(d, alt, values)
                    yield f"{alt.name}.{f.name}.{label}", make
        return
    for f in d.fields:
        for label, build in text_slots(f.type, seen):
            def make(text, f=f, build=build):
                record = {g.name: smallest(g.type, seen) for g in d.fields if needed(g)}
                record[f.name] = build(text)
                return record
            yield f"{f.name}.{label}", make


def kind_slots():
    for k in sorted(CAT.kinds.values(), key=lambda k: k.number):
        if k.storage != "record":
            continue
        for label, build in named_slots(k.record, ()):
            if (k.name, label.split(".")[0]) in RAW_SQL or label.startswith(BODIES):
                continue
            yield k, label, build


SLOTS = list(kind_slots())


# Athena runs its table DDL on a Hive engine, whose strings take backslash
# escapes, and its queries on an engine whose strings do not; the writer
# follows the engine of the statement, so its DDL is read here as Hive reads
# it.
DDL_ENGINE_READER = {"athena": "hive"}
DDL_WORDS = ("CREATE TABLE", "ALTER TABLE", "CREATE EXTERNAL TABLE")


def engine_reader(sql, dialect):
    if dialect in DDL_ENGINE_READER and sql.upper().startswith(DDL_WORDS) and " AS SELECT" not in sql.upper():
        return DDL_ENGINE_READER[dialect]
    return dialect


def statement_ends(sql, dialect):
    return [t for t in tw.tokenize(sql, engine_reader(sql, dialect)) if t["token_type"] == "SEMICOLON"]


def tokenizes(node, dialect):
    try:
        (sql,) = tw.generate(node, dialect)
        tw.tokenize(sql, engine_reader(sql, dialect))
    except tw.TarnwickError:
        return False
    return True


def plain_statement_ends(build, key, dialect):
    try:
        (sql,) = tw.generate({key: build("a")}, dialect)
        return len(statement_ends(sql, dialect))
    except tw.TarnwickError:
        return 0


def fault_of(build, key, text, dialect):
    """None when the node is refused by the module or written without a
    statement end, else what went wrong."""
    node = {key: build(text)}
    try:
        (sql,) = tw.generate(node, dialect)
    except tw.TarnwickError:
        return None
    try:
        # A node of several statements (TRUNCATE or DROP of several tables
        # where the target names one) ends as many with a plain word there.
        if len(statement_ends(sql, dialect)) > plain_statement_ends(build, key, dialect):
            return f"writes {sql!r}"
    except tw.TarnwickError as e:
        # A fault of the text only where the same node with a plain word
        # there reads in the target.
        if tokenizes({key: build("a")}, dialect):
            return f"writes {sql!r}, which does not tokenize: {e}"
    return None


def test_every_kind_has_text_leaves_found():
    # The walk reaches the text leaves of nested records and variants too.
    labels = {(k.name, label) for k, label, _ in SLOTS}
    assert ("Column", "name.name.str") in labels
    assert ("Table", "system_time.str") in labels
    assert any(k.name == "Literal" for k, _, _ in SLOTS)


@pytest.mark.parametrize("hostile", HOSTILE)
def test_hostile_text_in_any_text_field_writes_no_second_statement(hostile):
    faults = []
    for k, label, build in SLOTS:
        if (k.name, label) in KNOWN:
            continue
        text = HOSTILE_CHARACTERS[HOSTILE.index(hostile)] if label.endswith("char") else hostile
        for dialect in DIALECTS:
            fault = fault_of(build, k.key, text, dialect)
            if fault:
                faults.append(f"{k.name} {label} in {dialect}: {fault}")
                break
    assert faults == []


def test_recorded_faults_still_show():
    # A mended fault asks for its row in KNOWN to go.
    builds = {(k.name, label): (k, build) for k, label, build in SLOTS}
    mended = []
    for key in KNOWN:
        k, build = builds[key]
        if not any(fault_of(build, k.key, text, dialect) for text in HOSTILE for dialect in DIALECTS):
            mended.append(key)
    assert mended == []
