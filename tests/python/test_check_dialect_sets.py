"""scripts/check-dialect-sets.py: one-member dialect sets outside the dialect
rows, inline sets of any size tested in rule bodies, tables keyed by dialect
and row field lines set back to the start's start may not grow in number,
per file, and each record may only shrink."""

import os
import subprocess
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check-dialect-sets.py")

BEHAVIOUR = (
    "constexpr DialectSet kUpper{D::Snowflake};\n"                 # named one-member set
    "bool f(D d) { return DialectSet{DialectType::TSQL}.contains(d); }\n"  # inline
    "constexpr DialectSet kTwo{D::Hive, D::Spark};\n"               # two members: fine
    "// DialectSet{D::Oracle} in a comment does not count\n")
ROW = ("constexpr PassRow kRow{\n    .write = DialectSet{DialectType::TSQL},\n};\n"
       "constexpr Rule kRules[] = {\n    {\"MERGE\", {K::Merge}, merge, DialectSet{D::MySQL}},\n};\n")
DIALECT_ROW = "constexpr DialectSet kOwn{D::MySQL};\n"


# Tests of the pair in a rule's body, over sets declared in the shared
# group header.
SETS_H = "library/normalization/dialect_sets.h"
SETS = "inline constexpr DialectSet kSQLite{D::SQLite};\ninline constexpr DialectSet kPair{D::Hive, D::Spark};\n"
BODY_TESTS = [
    ("if (c.to(kSQLite)) return x;", 1),
    ("if (c.from(norm::kSQLite)) return x;", 1),
    ("if (c.to(kPair | kSQLite)) return x;", 1),
    ("if (c.to(kSQLite) && c.from(kSQLite)) return x;", 2),
    ("return kSQLite.contains(c.target);", 1),
    ("return kPair.contains(DialectType::Hive);", 1),
    ("if (c.to(kPair)) return x;", 0),                        # two members
    ("if (convert_to(kSQLite)) return x;", 0),                # not a test of the pair
    ("// if (c.to(kSQLite)) return x;", 0),                   # a comment
    ("R{.kind = K::Add, .read = kSQLite, .route = r},", 0),   # a row's own dialect list
    ("    .read = DialectSet::all().without(DialectSet{DialectType::Generic}),", 0),  # its own, less one
    ("auto s = DialectSet::all().without(DialectSet{D::SQLite});", 1),  # not a row's field
    ("    {kSQLite, \"GROUP_CONCAT\"},", 0),                  # the dialect of a table row
]


def tree(tmp_path, record, extra=None, inline=None):
    files = {"library/x/rules.cpp": BEHAVIOUR, "library/x/row.cpp": ROW, "library/dialects/mysql.cpp": DIALECT_ROW}
    files.update(extra or {})
    for path, text in files.items():
        p = tmp_path / path
        p.parent.mkdir(parents=True, exist_ok=True)
        p.write_text(text)
    (tmp_path / "scripts").mkdir(exist_ok=True)
    (tmp_path / "scripts" / "one-member-dialect-sets.txt").write_text(
        "# sets\n" + "".join(f"{path} {n}\n" for path, n in record.items()))
    (tmp_path / "scripts" / "inline-dialect-sets.txt").write_text(
        "# sets\n" + "".join(f"{path} {n}\n" for path, n in (inline or {}).items()))
    return tmp_path


def check(root, *args):
    r = subprocess.run([sys.executable, SCRIPT, "--root", str(root), *args], capture_output=True, text=True)
    return r.returncode, r.stdout + r.stderr


def test_a_recorded_count_passes_and_one_more_fails(tmp_path):
    assert check(tree(tmp_path, {"library/x/rules.cpp": 2}))[0] == 0
    code, out = check(tree(tmp_path, {"library/x/rules.cpp": 1}))
    assert code == 1
    assert "library/x/rules.cpp: 2 (recorded 1)" in out
    assert "kUpper" in out and "DialectType::TSQL" in out
    assert "row.cpp" not in out and "mysql.cpp" not in out


def test_a_count_that_fell_asks_for_the_update_which_only_lowers(tmp_path):
    root = tree(tmp_path, {"library/x/rules.cpp": 3, "library/y/gone.cpp": 1})
    code, out = check(root)
    assert code == 1 and "fewer" in out
    assert check(root, "--update")[0] == 0
    kept = (root / "scripts" / "one-member-dialect-sets.txt").read_text()
    assert "library/x/rules.cpp 2" in kept and "gone.cpp" not in kept
    assert check(root)[0] == 0


@pytest.mark.parametrize("line,expected", BODY_TESTS)
def test_body_tests_of_one_member_sets(tmp_path, line, expected):
    extra = {SETS_H: SETS, "library/norm/rule.cpp": line + "\n"}
    record = {"library/x/rules.cpp": 2, SETS_H: 1}
    if expected:
        record["library/norm/rule.cpp"] = expected
    inline = {"library/norm/rule.cpp": 1} if "|" in line else {}
    code, out = check(tree(tmp_path, record, extra, inline))
    assert code == 0, out
    if expected:
        record["library/norm/rule.cpp"] = expected - 1
        code, out = check(tree(tmp_path, record, extra, inline))
        assert code == 1 and f"library/norm/rule.cpp: {expected} (recorded {expected - 1})" in out


# Inline groups of any size in a rule's pair tests: a group that stands for a
# behaviour, to become a field of the dialect rows.
INLINE_TESTS = [
    ("if (c.to(DialectSet{D::MySQL, D::Doris, D::StarRocks})) return x;", 1),
    ("if (c.from(kPair | kOther)) return x;", 1),
    ("if (c.to(DialectSet{D::Hive, D::Spark}) || c.from(DialectSet{D::Hive, D::Spark})) return x;", 2),
    ("if (!c.to(DialectSet{D::Trino, D::Presto,\n                     D::Hive})) return x;", 1),  # over two lines
    ("if (c.to(kPair)) return x;", 0),                         # a shared named group
    ("constexpr DialectSet kGroup{D::Hive, D::Spark};", 0),    # naming a group
    ("// if (c.to(DialectSet{D::Hive, D::Spark})) return x;", 0),
    ("bool to(DialectSet set) const { return set.contains(target); }", 0),
]


@pytest.mark.parametrize("line,expected", INLINE_TESTS)
def test_inline_sets_in_pair_tests(tmp_path, line, expected):
    extra = {SETS_H: SETS, "library/norm/rule.cpp": line + "\n"}
    record = {"library/x/rules.cpp": 2, SETS_H: 1}
    inline = {"library/norm/rule.cpp": expected} if expected else {}
    code, out = check(tree(tmp_path, record, extra, inline))
    assert code == 0, out
    if expected:
        code, out = check(tree(tmp_path, record, extra, {"library/norm/rule.cpp": expected - 1}))
        assert code == 1 and f"library/norm/rule.cpp: {expected} (recorded {expected - 1})" in out
        assert "field that names it" in out


# A group of several dialects that the rule files name themselves is an
# inline set under a local name: each pair test naming it, and each
# `contains` asked of it, counts; the dialect fields of rows do not.
LOCAL = ("constexpr DialectSet kLocal{D::Hive,\n                             D::Spark};\n"
         "constexpr DialectSet kUnion = kPair | kLocal;\n"
         "constexpr DialectSet kOne{D::Hive};\n")
LOCAL_TESTS = [
    ("if (c.to(kLocal)) return x;", 1),
    ("if (c.from(norm::kLocal) && c.to(kUnion)) return x;", 2),
    ("return kLocal.contains(c.target);", 1),
    ("if (c.to(kPair) || c.to(kOne)) return x;", 0),          # shared; one-member (counted apart)
    ("R{.kind = K::Add, .write = kLocal, .route = r},", 0),    # a row's dialect field
]


@pytest.mark.parametrize("line,expected", LOCAL_TESTS)
def test_local_groups_in_pair_tests(tmp_path, line, expected):
    extra = {SETS_H: SETS, "library/norm/rule.cpp": LOCAL + line + "\n"}
    record = {"library/x/rules.cpp": 2, SETS_H: 1, "library/norm/rule.cpp": 1 + ("kOne" in line)}
    inline = {"library/norm/rule.cpp": expected} if expected else {}
    code, out = check(tree(tmp_path, record, extra, inline))
    assert code == 0, out
    if expected:
        code, out = check(tree(tmp_path, record, extra, {"library/norm/rule.cpp": expected - 1}))
        assert code == 1 and f"library/norm/rule.cpp: {expected} (recorded {expected - 1})" in out


def test_an_inline_count_that_fell_asks_for_the_update(tmp_path):
    root = tree(tmp_path, {"library/x/rules.cpp": 2}, inline={"library/y/gone.cpp": 1})
    code, out = check(root)
    assert code == 1 and "fewer inline dialect sets" in out
    assert check(root, "--update")[0] == 0
    assert "gone.cpp" not in (root / "scripts" / "inline-dialect-sets.txt").read_text()
    assert check(root)[0] == 0


# A table keyed by dialect: rows for named dialects (by name or by a
# one-member set) and entries placed by a dialect's number, one per table;
# a registry row's own dialect list is not one.
KEYED = ("constexpr Row kTargets[] = {\n    {D::MySQL, 1},\n    {kSQLite, 2},\n};\n"
         "TW_PASS_ROW(x){\n    .write = DialectSet{D::MySQL, D::TiDB},\n};\n"
         "constexpr std::array<W, kDialectCount> kWide = [] {\n  std::array<W, kDialectCount> rows{};\n"
         "  rows[static_cast<std::size_t>(DialectType::DuckDB)] = W::Huge;\n  return rows;\n}();\n"
         "constexpr Row kPlain[] = {\n    {1, 2},\n};\n")


def test_tables_keyed_by_dialect(tmp_path):
    extra = {SETS_H: SETS, "library/p/pass.cpp": KEYED}
    root = tree(tmp_path, {"library/x/rules.cpp": 2, SETS_H: 1}, extra)
    code, out = check(root)
    assert code == 1 and "library/p/pass.cpp: 2 (recorded 0)" in out
    (root / "scripts" / "dialect-keyed-tables.txt").write_text("# tables\nlibrary/p/pass.cpp 2\n")
    assert check(root)[0] == 0


# A child's field line that undoes its start's change counts; one that
# changes the field otherwise, or repeats the start's value, does not.
TREE = "inline constexpr DialectParent kDialectParents[] = {\n    {DialectType::Dune, DialectType::Trino},\n};\n"
ROW_H = "struct Row {\n  bool a = false;\n  int b = 1;\n  bool c;\n};\n"
ROW_EDITS = ("void edit_row(D d, Row& f) {\n  switch (d) {\n    case D::Trino:\n      f.a = true;\n      f.b = 2;\n"
             "      f.c = true;\n      break;\n    case D::Dune:  // from trino\n      f.a = false;\n      f.b = 3;\n"
             "      f.c = true;\n      break;\n  }\n}\n")


def test_field_lines_set_back_to_the_start(tmp_path):
    extra = {"library/dialect_type.h": TREE, "library/l/features.h": ROW_H, "library/l/features.cpp": ROW_EDITS}
    root = tree(tmp_path, {"library/x/rules.cpp": 2}, extra)
    code, out = check(root, "--show")
    assert code == 1 and "library/l/features.cpp: 1 (recorded 0)" in out
    assert "a = false (Dune)" in out
    (root / "scripts" / "set-back-field-lines.txt").write_text("# lines\nlibrary/l/features.cpp 1\n")
    assert check(root)[0] == 0


def test_a_row_that_starts_at_the_base_sets_nothing_back(tmp_path):
    # The tree names Dune's rows as starting from the base and the layer's
    # builder passes that list: Dune's `a = false` is then the base's value
    # written out, not a change of Trino's undone. A layer whose builder does
    # not pass the list starts Dune from Trino, and its line still counts.
    tree_at_base = TREE + "inline constexpr DialectType kRowsStartingAtBase[] = {DialectType::Presto, DialectType::Dune};\n"
    builder = "constexpr auto kRows = build_dialect_rows(Row{}, edit_row, kRowsStartingAtBase);\n"
    extra = {"library/dialect_type.h": tree_at_base, "library/l/features.h": ROW_H,
             "library/l/features.cpp": ROW_EDITS + builder}
    root = tree(tmp_path, {"library/x/rules.cpp": 2}, extra)
    assert check(root)[0] == 0
    (root / "library" / "l" / "features.cpp").write_text(ROW_EDITS + builder.replace(", kRowsStartingAtBase", ""))
    code, out = check(root, "--show")
    assert code == 1 and "a = false (Dune)" in out
