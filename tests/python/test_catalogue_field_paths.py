"""Field names that code and rows spell as strings name fields of the catalogue.

The transform engine's per-kind rows (library/transforms/engine_rows.cpp,
and the typed parts of library/transforms/engine_table_refs.cpp) and the
call tables that take a node's fields as call arguments
(library/transforms/snowflake/plain_calls.cpp) name fields by dotted paths,
and code looks fields up by name (`field_lookup::field<T>(node, "name")`,
`read_field<T>(node, "name")`). A misspelt name finds nothing,
which reads the same as an absent field: the rewrite silently does nothing.
This test reads those strings and checks each against the catalogue."""

import os
import re
import sys

import pytest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "library", "expressions"))
import gen_nodes  # noqa: E402

CAT = gen_nodes.load(os.path.join(ROOT, "library", "expressions", "catalogue"))


def fields_of(name):
    """The fields of a record, shape or variant (every alternative's), by name."""
    decl = CAT.decls.get(name)
    if decl is None:
        return {}
    out = {f.name: f for f in decl.fields}
    for alt in decl.alts:
        for f in alt.fields:
            out.setdefault(f.name, f)
    if decl.kind == "alias" and decl.target:
        out.update(fields_of(decl.target))
    return out


def named_types(t):
    if t.tag == "named":
        return [t.name]
    if t.tag in ("opt", "list", "tuple"):
        return [n for a in t.args for n in named_types(a)]
    return []


def resolves(record, segments):
    """Whether the dotted path names a field chain starting at `record`."""
    if not segments:
        return True
    f = fields_of(record).get(segments[0]) or CAT.attributes.get(segments[0])
    if f is None:
        return False
    rest = segments[1:]
    if not rest:
        return True
    return any(resolves(n, rest) for n in named_types(f.type))


def kind_record(kind_name):
    for entry in CAT.kinds.values():
        if entry.name == kind_name:
            return entry
    return None


ROW = re.compile(r"TW_ROW\((\w+),(.*?)\)(?=,\s*(?:TW_|//|$)|\s*$)", re.S | re.M)
STEP = re.compile(r'\{S::\w+,\s*"([^"]*)"\}')


def engine_rows():
    text = open(os.path.join(ROOT, "library", "transforms", "engine_rows.cpp"), encoding="utf-8").read()
    agg = re.search(r"#define TW_AGG\(KIND\)(.*?)\n\n", text, re.S).group(1)
    agg_paths = STEP.findall(agg)
    table = text[text.index("constexpr Row kRows[]"):text.index("#undef TW_AGG")]
    rows = []
    for line in table.splitlines():
        for kind in re.findall(r"TW_AGG\((\w+)\)", line):
            rows.extend((kind, p) for p in agg_paths)
    # Rows may span lines: split the table at each TW_ROW( and read its steps.
    for chunk in table.split("TW_ROW(")[1:]:
        kind = chunk.split(",", 1)[0].strip()
        body = chunk.split("TW_ROW(", 1)[0]
        body = body.split("TW_AGG(", 1)[0]
        rows.extend((kind, p) for p in STEP.findall(body))
    return rows


def table_between(path, start, end="\n};"):
    text = open(os.path.join(ROOT, path), encoding="utf-8").read()
    begin = text.index(start)
    return text[begin:text.index(end, begin)]


PART_STEP = re.compile(r'\{P::\w+,\s*"([^"]*)"\}')


def table_ref_rows():
    """The typed parts of the table-reference walk: (kind, field path)."""
    table = table_between("library/transforms/engine_table_refs.cpp", "constexpr PartRow kPartRows[]")
    rows = []
    for chunk in table.split("{Kind::")[1:]:
        kind = chunk.split(",", 1)[0].strip()
        rows.extend((kind, p) for p in PART_STEP.findall(chunk))
    return rows


CALL_ROW = re.compile(r'\{K::(\w+),\s*"[^"]*",\s*\{([^{}]*)\}')


def snowflake_call_rows():
    """The node fields Snowflake's call table takes as arguments: (kind, field)."""
    table = table_between("library/transforms/snowflake/plain_calls.cpp", "constexpr CallRow kRows[]")
    return [(m.group(1), name.lstrip("*#"))
            for m in CALL_ROW.finditer(table) for name in re.findall(r'"([^"]*)"', m.group(2))]


@pytest.mark.parametrize("read, least", [(engine_rows, 100), (table_ref_rows, 12), (snowflake_call_rows, 30)],
                         ids=["engine_rows", "table_ref_parts", "snowflake_calls"])
def test_every_row_path_names_a_field_of_its_kind(read, least):
    rows = read()
    assert len({k for k, _ in rows}) > least  # the table was read
    bad = []
    for kind, path in rows:
        entry = kind_record(kind)
        if entry is None:
            bad.append(f"{kind}: no such kind")
            continue
        if not path:
            continue
        if entry.record is None or not resolves(entry.record, path.split(".")):
            bad.append(f"{kind}: {path!r}")
    assert not bad, "rows name fields the catalogue does not have:\n  " + "\n  ".join(bad)


LOOKUP = re.compile(r'field_lookup::field<[^>]*(?:<[^>]*>)?[^>]*>\([^,]+,\s*"([^"]+)"\)|\b(?:read_)?field<[^>]*(?:<[^>]*>)?[^>]*>\([^,]+,\s*"([^"]+)"\)')


def test_every_field_looked_up_by_name_exists_in_the_catalogue():
    every = set(CAT.attributes)
    for decl in CAT.decls.values():
        every.update(f.name for f in decl.fields)
        for alt in decl.alts:
            every.update(f.name for f in alt.fields)
    bad, seen = [], 0
    for folder, _, names in os.walk(os.path.join(ROOT, "library")):
        for name in names:
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            text = open(path, encoding="utf-8", errors="replace").read()
            for m in LOOKUP.finditer(text):
                field = m.group(1) or m.group(2)
                seen += 1
                if field not in every:
                    bad.append(f"{os.path.relpath(path, ROOT)}: {field!r}")
    assert seen > 10
    assert not bad, "fields looked up by a name no record has:\n  " + "\n  ".join(bad)
