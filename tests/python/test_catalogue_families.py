"""The records are generated per catalogue family, and the per-kind tables
in parts of about equal cost: where each type goes, what each family header
includes, and how the kinds are cut into parts."""

import os
import re
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "library", "expressions"))

import gen_nodes  # noqa: E402

FILES = {
    "00_shared_records.nodes": """
record Identifier
    name: str
""",
    "00_clause_records.nodes": """
record Limit                # a base family's record, used by two families
    this: Expr
""",
    "01_data_type.nodes": """
record DataType
    name: str
""",
    "02_queries.nodes": """
kind 0 Select
    from_: Expr?
    hint: Hint?
    where_clause: WhereRecord?
    limit: Limit?
record Hint                 # used by this family only
    text: str
record WhereRecord          # used by the statements family too
    this: Expr
    note: Note
record Note                 # reached only through WhereRecord
    text: str
record Target               # the record of a kind of the statements family
    this: Expr
kind 1 Column
    name: Identifier
    type: DataType?
""",
    "03_statements.nodes": """
kind 2 Delete
    where_clause: WhereRecord?
    limit: Limit?
kind 3 Truncate = Shared    # a copy of a shape declared in another family
shape Shared
    this: Expr
kind 4 Drop: Target
""",
}


def emitter(tmp_path, files=FILES):
    for name, text in files.items():
        (tmp_path / name).write_text(text)
    return gen_nodes.Emitter(gen_nodes.load(str(tmp_path)))


def includes(header):
    return re.findall(r'#include "expressions/nodes/([a-z_0-9/]+)\.h"', header)


def test_each_type_goes_to_its_family_unless_another_family_uses_it(tmp_path):
    em = emitter(tmp_path)
    assert em.families == ["clause_records", "shared_records", "common_records", "common/target", "common/where_record",
                           "data_type", "queries", "statements"]
    place = em.family_of
    assert place["Identifier"] == "shared_records"
    # A record of a base family stays there, whoever holds it.
    assert place["Limit"] == "clause_records"
    assert place["DataType"] == "data_type"
    assert place["Hint"] == "queries"
    assert place["Select"] == "queries"
    # Used by the queries and the statements families: with the common
    # records of those holders, and so is what it holds; the shared records
    # stay small. A record of one family held by a kind of another is common
    # too, in a header of its own holders.
    assert place["WhereRecord"] == "common/where_record"
    assert place["Note"] == "common/where_record"
    assert place["Shared"] == "statements"
    assert place["Target"] == "common/target"


def test_family_headers_include_only_the_base_families(tmp_path):
    em = emitter(tmp_path)
    queries = em.emit_family_h("queries")
    assert includes(queries) == ["clause_records", "common/where_record", "data_type", "shared_records"]
    assert "struct Hint {" in queries and "struct WhereRecord {" not in queries
    statements = em.emit_family_h("statements")
    assert includes(statements) == ["clause_records", "common/target", "common/where_record"]
    assert "struct Shared {" in statements
    assert includes(em.emit_family_h("shared_records")) == []
    assert includes(em.emit_family_h("clause_records")) == []
    # The forward declarations name every type and every kind's record.
    fwd = em.emit_records_fwd_h()
    assert "struct WhereRecord;" in fwd and "struct Hint;" in fwd
    assert "template <> struct KindRecord<Kind::Truncate> { using type = Shared; };" in fwd
    # The umbrella header includes every family.
    assert includes(em.emit_nodes_h()) == em.families


def test_equality_is_compiled_once_per_family(tmp_path):
    em = emitter(tmp_path)
    header = em.emit_family_h("queries")
    source = em.emit_family_cpp("queries")
    assert "bool operator==(const Hint&) const;" in header
    assert "= default;" not in header
    assert "bool Hint::operator==(const Hint&) const = default;" in source
    assert "WhereRecord::operator==" not in source
    assert "WhereRecord::operator==" in em.emit_family_cpp("common_records")
    assert "WhereRecord::operator==" not in em.emit_family_cpp("shared_records")


def test_common_records_go_to_the_header_of_their_holders(tmp_path):
    # Note is held by a third family besides the holders of WhereRecord:
    # it gets a header of its own, which WhereRecord's includes, and the
    # families include only the common records they hold.
    files = {**FILES, "03_other.nodes": """
kind 5 Other
    note: Note
"""}
    em = emitter(tmp_path, files)
    assert em.family_of["WhereRecord"] == "common/where_record"
    assert em.family_of["Note"] == "common/note"
    assert includes(em.emit_family_h("common/where_record")) == ["common/note"]
    assert includes(em.emit_family_h("other")) == ["common/note"]
    assert "common/target" not in includes(em.emit_family_h("queries"))
    # Every group is compiled once, with the common records, which include them all.
    assert includes(em.emit_family_h("common_records")) == ["common/note", "common/target", "common/where_record"]
    source = em.emit_family_cpp("common_records")
    assert "Note::operator==" in source and "WhereRecord::operator==" in source and "Target::operator==" in source
    assert em.source_family("common/note") == "common_records"


def test_the_generator_writes_a_header_for_each_group_and_one_source(tmp_path):
    cat, out = tmp_path / "cat", tmp_path / "out"
    cat.mkdir()
    for name, text in FILES.items():
        (cat / name).write_text(text)
    assert gen_nodes.main(["gen_nodes.py", str(cat), str(out)]) == 0
    nodes = out / "expressions" / "nodes"
    assert sorted(p.name for p in (nodes / "common").iterdir()) == ["target.h", "where_record.h"]
    assert (nodes / "common_records.cpp").exists()


def test_base_families_that_use_each_other_are_rejected(tmp_path):
    files = dict(FILES)
    files["01_data_type.nodes"] = """
record DataType
    name: str
    owner: Identifier?
"""
    files["00_shared_records.nodes"] = """
record Identifier
    name: str
    type: DataType?
"""
    with pytest.raises(gen_nodes.CatalogueError, match="base families"):
        emitter(tmp_path, files)


def test_the_common_records_file_declares_nothing(tmp_path):
    files = dict(FILES)
    files["00_common_records.nodes"] = """
record Stray
    this: Expr
"""
    with pytest.raises(gen_nodes.CatalogueError, match="common records file"):
        emitter(tmp_path, files)


def many_kinds():
    lines = ["record Wide"] + [f"    f{i}: Expr" for i in range(40)]
    for n in range(60):
        lines.append(f"kind {n} K{n}: Wide" if n % 10 == 0 else f"kind {n} K{n}")
        if n % 10:
            lines += [f"    f{i}: str" for i in range(n % 4)]
    return {"02_kinds.nodes": "\n".join(lines) + "\n"}


@pytest.mark.parametrize("parts", [1, 4, 7, 60])
def test_parts_cover_every_kind_once_with_about_equal_cost(tmp_path, parts):
    em = emitter(tmp_path, many_kinds())
    cut = em.kind_parts(parts)
    assert len(cut) == parts
    numbers = [k.number for part in cut for k in part]
    assert sorted(numbers) == list(range(60))
    costs = em.kind_costs()
    totals = [sum(costs[k.number] for k in part) for part in cut]
    heaviest_kind = max(costs.values())
    # No part exceeds its share by more than one kind's cost.
    assert max(totals) <= sum(totals) / parts + heaviest_kind


def test_a_large_record_has_its_operation_groups_in_several_parts_and_one_table_row(tmp_path):
    lines = ["kind 0 Big"] + [f"    f{i}: Expr" for i in range(300)]
    for n in range(1, 30):
        lines += [f"kind {n} K{n}", "    this: Expr"]
    em = emitter(tmp_path, {"02_kinds.nodes": "\n".join(lines) + "\n"})
    texts = [em.emit_ops(items) for items in em.ops_parts(6)]
    joined = "\n".join(texts)
    for n in range(30):
        name = "Big" if n == 0 else f"K{n}"
        assert joined.count(f"const KindOps kOps{n} = record_kind_ops<ast::{name}>();") == 1
    defining = [i for g in range(gen_nodes.OPS_GROUPS) for i, t in enumerate(texts)
                if f"TW_RECORD_OPS_{g}(, ast::Big)" in t]
    # Each group is instantiated in exactly one part, not all in one.
    assert len(defining) == gen_nodes.OPS_GROUPS and len(set(defining)) > 1
    table = next(t for t in texts if "kOps0 =" in t)
    for g in range(gen_nodes.OPS_GROUPS):
        assert f"TW_RECORD_OPS_{g}(, ast::Big)" in table or f"TW_RECORD_OPS_{g}(extern, ast::Big)" in table
    # A small record keeps its operations whole.
    assert "ast::K1)" not in joined


def test_more_parts_than_kinds_gives_one_kind_each(tmp_path):
    em = emitter(tmp_path)
    cut = em.kind_parts(16)
    assert [len(p) for p in cut] == [1] * 5


def test_a_part_includes_the_families_of_its_kinds(tmp_path):
    em = emitter(tmp_path)
    text = em.emit_part_cpp("read_kinds", "ast_json/read_kinds.h", 0, [em.cat.kinds[2], em.cat.kinds[3]])
    assert includes(text) == ["statements"]
    assert "TW_READ_KINDS_PART(0, ::tarnwick::Kind::Delete, ::tarnwick::Kind::Truncate)" in text
    assert em.emit_part_list_h("read_kinds", [[1], [2], [3]]).count("X(") == 3


def test_type_parts_hold_each_field_type_once_and_no_kind_record(tmp_path):
    em = emitter(tmp_path)
    # Types some field holds, in family order; the kinds' own records
    # (Select, Target) and the copied shape are read by their kinds alone.
    assert [d.name for d in em.field_types()] == ["Limit", "Identifier", "WhereRecord", "Note", "DataType", "Hint"]
    for parts in (1, 2, 4, 20):
        cut = em.type_parts(parts)
        assert len(cut) == min(parts, 6)
        assert [d.name for part in cut for d in part] == [d.name for d in em.field_types()]
    listed = em.emit_type_list_h("read_records", em.type_parts(2))
    assert listed.count("X(::tarnwick::ast::") == 6
    part = em.emit_type_part_cpp("read_records", "ast_json/read_records.h", [em.cat.decls["WhereRecord"],
                                                                             em.cat.decls["Hint"]])
    assert includes(part) == ["common/where_record", "queries"]
    assert part.index('#include "ast_json/read_records.h"') < part.index("TW_READ_RECORDS_TYPE(")
    assert "TW_READ_RECORDS_TYPE(::tarnwick::ast::WhereRecord)\nTW_READ_RECORDS_TYPE(::tarnwick::ast::Hint)\n" in part


def test_an_alternative_lists_its_own_members(tmp_path):
    em = emitter(tmp_path, {**FILES, "01_data_type.nodes": """
record DataType
    name: str
variant Shape
    Point(Expr, Expr)
    Named
        label: str
"""})
    header = em.emit_family_h("data_type")
    # Positional values and named fields alike point into the alternative's
    # own struct, not the variant's.
    assert ("kFieldInfo{{::tarnwick::FieldInfo::position(0), ::tarnwick::FieldInfo::position(1)}};"
            in header)
    assert "Members<&Shape_Point::_0, &Shape_Point::_1>;" in header
    assert "Members<&Shape_Named::label>;" in header
