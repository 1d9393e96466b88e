#!/usr/bin/env python3
"""Fails when code outside the dialect rows tests a one-member dialect set
more often than scripts/one-member-dialect-sets.txt records.

A one-member `DialectSet{D::X}` (named or inline) in behaviour code is a
dialect comparison in disguise: the behaviour belongs in a field of the
dialect's row that names it, so that a new dialect is a row and not a search.
Two things count, per file:
- a one-member set written out: `DialectSet{D::X}`, `DialectSet kX{D::X}`,
  `DialectSet kX = {D::X}`;
- a test of a one-member set in a routine's body: a named one-member set
  (declared one-member anywhere under library/ or python/, qualified or not)
  in the argument of `to(...)` or `from(...)` (`c.to(kSQLite)`,
  `c.from(norm::kDuckDB)`, `c.to(kTrinoFamily | kDuckDB)`: one per name), a
  named one-member set asked `kX.contains(...)`, and `contains(D::X)`.
The dialect rows (library/dialects/), the dialect fields of registry rows
(`.write = DialectSet{...}`, `.read = kSQLite`, `.dialects = ...`,
`.read = DialectSet::all().without(DialectSet{...})`: a row's own dialect list), a set that closes a row of a table keyed by construct
(`{"MERGE", ..., DialectSet{D::MySQL}},`: the targets a construct is not
written for) and a set that names the dialect of a table row
(`{kDuckDB, "LIST_SORT"},`) are data and are not counted.

A second count, of any size, is the inline set in a routine's body: a set
written out or a union of named sets in the argument of `to(...)` or
`from(...)` (`c.to(DialectSet{D::MySQL, D::Doris, D::StarRocks})`,
`c.from(kHive | kSpark)`), and a group of several dialects named by the
rule files themselves (`constexpr DialectSet kNvl2Targets{D::Snowflake,
D::Spark};`, or a union of names) that such an argument names or that is
asked `kX.contains(...)`: a local name for an inline set. Such a group
stands for a behaviour (the targets that read Java-style date patterns) and
belongs in a field of the dialect rows, so that a dialect joining the group
is a row and not a search; the shared named groups of `dialect_sets.h` and
`dialect_groups.h` (families, pairs) are not counted, nor a group that only
fills the dialect fields of rows.

A third count is the private table keyed by dialect in behaviour code
outside the row builders: a constant table with a row for a named dialect
(`{D::MySQL, ...},`, `{kDuckDB, "STR_SPLIT"},`, a one-member set naming the
dialect) or an entry placed by a dialect's number
(`rows[static_cast<std::size_t>(DialectType::SQLite)] = ...`), or an array
of one entry per dialect written out. Such data is a field of the rows, which
a new dialect finds (record `dialect-keyed-tables.txt`, one per table).

A fourth count is the field line of a dialect row that sets a field back to
the value it had where the dialect's start started (`f.x = false;` in Dune's
edit, undoing Trino's `f.x = true;`): the row starts at the wrong place
(record `set-back-field-lines.txt`). It reads the layers' edit functions
(`void edit...(D d, Row& f)`, a `switch` with `case D::X:` blocks of
`f.field = value;` lines), the start of each dialect from `kDialectParents`
(library/dialect_type.h) and a field's value at the root from its
initializer in the row's struct; values are compared as written, so a line
counts when it spells the value alike. A block that falls through
(`[[fallthrough]];`) into the next case labels gives them its lines too, and
a row held as a member of another row's struct (`GeneratorFeatures::ddl`)
starts where its holder's row starts (the dialects a builder passes as
starting from the base, `kRowsStartingAtBase`, start there).

Each record holds, per file, how many such sets it has; it may only shrink: a
file with more than its count fails, and so does a file whose count fell
until the record is rewritten (--update, which only ever lowers counts).

Usage: check-dialect-sets.py [--update] [--show] [--root DIR] [--write-records]
(--write-records writes every record from the tree as it is: for a new count.)
(--show lists every counted line; --update writes lower counts only.)
"""

import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
RECORD_NAME = os.path.join("scripts", "one-member-dialect-sets.txt")
INLINE_RECORD_NAME = os.path.join("scripts", "inline-dialect-sets.txt")
KEYED_RECORD_NAME = os.path.join("scripts", "dialect-keyed-tables.txt")
SET_BACK_RECORD_NAME = os.path.join("scripts", "set-back-field-lines.txt")
DIALECT_TREE = os.path.join("library", "dialect_type.h")
# The tree's other half: where some dialects' rows start instead.
DIALECT_ROW_STARTS = os.path.join("library", "dialect_row_starts.h")
TOPS = ("library", "python")
ROW_FOLDERS = (os.path.join("library", "dialects") + os.sep,)
# The shared named groups (families and the like) the rules may test.
GROUP_FILES = (os.path.join("library", "normalization", "dialect_sets.h"),
               os.path.join("library", "transforms", "dialect_groups.h"))
# DialectSet{D::X}, DialectSet kName{DialectType::X}, DialectSet kName = {D::X}, DialectSet({D::X})
ONE_MEMBER = re.compile(
    r"\bDialectSet\b\s*(?:\w+\s*)?(?:=\s*)?\(?\{\s*(?:\w+::)*(?:D|DialectType)::\w+\s*\}")
ROW_FIELD = re.compile(r"^\s*\.\w+\s*=\s*DialectSet\s*(?:\{|::all\(\)\s*\.\s*without\(\s*DialectSet\s*\{)")
TABLE_ROW_END = re.compile(r"\bDialectSet\s*\{\s*(?:\w+::)*(?:D|DialectType)::\w+\s*\}\s*\}\s*,?\s*$")
COMMENT = re.compile(r"//.*$")
# The name a one-member set is declared with.
DECLARED = re.compile(
    r"\bDialectSet\s+(k\w+)\s*(?:=\s*)?\{\s*(?:\w+::)*(?:D|DialectType)::\w+\s*\}")
# The argument of a test of the pair: c.to(...), c.from(...), with no call inside.
PAIR_TEST = re.compile(r"(?<![\w:])(?:to|from)\(([^()]*)\)")
SET_NAME = re.compile(r"(?<![\w])(?:\w+::)*(k\w+)\b")
NAMED_CONTAINS = re.compile(r"(?<![\w])(?:\w+::)*(k\w+)\s*\.\s*contains\s*\(")
MEMBER_CONTAINS = re.compile(r"\bcontains\s*\(\s*(?:\w+::)*(?:D|DialectType)::\w+\s*\)")
# An inline set in a pair test's argument: written out, or a union of names.
INLINE_SET = re.compile(r"\bDialectSet\s*\{|\|")
# A named group declared by a file: written out (members counted), or a union.
DECLARED_GROUP = re.compile(r"\bDialectSet\s+(k\w+)\s*(?:=\s*)?\{([^{}]*)\}", re.S)
DECLARED_UNION = re.compile(r"\bDialectSet\s+(k\w+)\s*=\s*([^;{}]*\|[^;{}]*);", re.S)
MEMBER = re.compile(r"(?:D|DialectType)::\w+")


def sources(root):
    for top in TOPS:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith((".h", ".cpp", ".inc", ".def")):
                    path = os.path.relpath(os.path.join(folder, name), root)
                    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as fh:
                        yield path, [(i + 1, COMMENT.sub("", line)) for i, line in enumerate(fh)]


def body_tests(line, one_member):
    """The one-member sets a line tests: names in pair tests, names asked
    contains, and contains of one dialect."""
    found = [m for arg in PAIR_TEST.findall(line) for m in SET_NAME.findall(arg) if m in one_member]
    found += [m for m in NAMED_CONTAINS.findall(line) if m in one_member]
    found += MEMBER_CONTAINS.findall(line)
    return found


def joined(lines):
    return "".join(line if line.endswith("\n") else line + "\n" for _, line in lines)


def local_groups(files):
    """The names of the groups of several dialects that files outside the
    dialect rows and the shared group headers declare."""
    names = set()
    for path, lines in files:
        if path.startswith(ROW_FOLDERS) or path in GROUP_FILES:
            continue
        text = joined(lines)
        names |= {name for name, body in DECLARED_GROUP.findall(text) if len(MEMBER.findall(body)) >= 2}
        names |= {name for name, _ in DECLARED_UNION.findall(text)}
    return names


def inline_tests(lines, groups):
    """The lines of the inline sets of any size that pair tests are given,
    an argument written over several lines counted at its first, with one
    per local group a pair test names or that is asked contains."""
    text = joined(lines)
    starts = [n for n, _ in lines]
    found = []
    for match in PAIR_TEST.finditer(text):
        line = starts[text.count("\n", 0, match.start())]
        if INLINE_SET.search(match.group(1)):
            found.append(line)
        else:
            found += [line for name in SET_NAME.findall(match.group(1)) if name in groups]
    for match in NAMED_CONTAINS.finditer(text):
        if match.group(1) in groups:
            found.append(starts[text.count("\n", 0, match.start())])
    return sorted(found)


# A constant table: `kName[] = {`, `kName{{`, `kName = [] {`.
TABLE = re.compile(r"(?<!DialectSet )\b(k[A-Z]\w*)\s*(?:\[\s*\w*\s*\])?\s*(?:=\s*)?(?=\{|\[\]|\[&\])")
NUMBER_INDEX = re.compile(r"\[\s*static_cast<(?:std::)?size_t>\(\s*(?:\w+::)*(?:D|DialectType)::\w+\s*\)\s*\]")
PER_DIALECT = re.compile(r"std::array<[^;<>]*,\s*kDialectCount\s*>\s*$")


def statement_end(text, i):
    depth = 0
    while i < len(text):
        c = text[i]
        if c in "{([":
            depth += 1
        elif c in "})]":
            depth -= 1
        elif c == ";" and depth <= 0:
            return i
        i += 1
    return i


def keyed_tables(files, one_member):
    """Per file of library/ outside the rows and their builders, the line
    and name of each table keyed by dialect."""
    named = r"(?:\w+::)*(?:(?:D|DialectType)::\w+" + "".join("|" + re.escape(n) for n in sorted(one_member)) + ")"
    keyed_row = re.compile(r"(?:^|[{,(=\[\n])\s*\{\s*" + named + r"\s*,")
    out = {}
    for path, lines in files:
        if not path.startswith("library" + os.sep) or path.startswith(ROW_FOLDERS) or path in (DIALECT_TREE, DIALECT_ROW_STARTS):
            continue
        text = joined(lines)
        if "build_dialect_rows" in text:
            continue
        found, until = [], -1
        for m in TABLE.finditer(text):
            if m.start() < until:
                continue
            end = statement_end(text, m.end())
            body = text[m.end():end]
            per_dialect = PER_DIALECT.search(text[max(0, m.start() - 120):m.start()]) and \
                re.match(r"\s*\{\s*[^\s}]", body)
            if keyed_row.search(body) or NUMBER_INDEX.search(body) or per_dialect:
                found.append((text.count("\n", 0, m.start()) + 1, m.group(1)))
                until = end
        if found:
            out[path] = found
    return out


EDIT = re.compile(r"\bvoid\s+edit\w*\s*\(\s*(?:D|DialectType)\s+\w+\s*,\s*(\w+)\s*&\s*(\w+)\s*\)")
CASE = re.compile(r"\bcase\s+(?:D|DialectType)::(\w+)\s*:")
FALLTHROUGH = re.compile(r"\s*\[\[fallthrough\]\]\s*;")
STRUCT_MEMBER = re.compile(r"^\s*(.+?)\s+(\w+)\s*(?:=\s*(.*?)|\{(.*)\})?\s*;\s*$", re.S)


def spelled(value):
    return re.sub(r"\s+", "", value)


def struct_defaults(files, name):
    """The written initial value of each member of struct `name` (false for
    a bool without one, {} for any other)."""
    for path, lines in files:
        if not path.endswith(".h"):
            continue
        for i, (_, line) in enumerate(lines):
            if not re.match(r"\s*struct\s+%s\s*\{" % re.escape(name), line):
                continue
            out, depth, statement = {}, 0, ""
            for _, member in lines[i:]:
                depth += member.count("{") - member.count("}")
                if depth <= 0:
                    return out
                if not statement and re.match(r"\s*struct\s+%s\b" % re.escape(name), member):
                    continue
                statement += " " + member
                if ";" in member and statement.count("{") == statement.count("}"):
                    m = STRUCT_MEMBER.match(statement)
                    if m and "(" not in m.group(1):
                        value = m.group(3) if m.group(3) is not None else m.group(4)
                        if value is None:
                            value = "false" if m.group(1).strip() == "bool" else "{}"
                        out[m.group(2)] = spelled(value)
                    statement = ""
            return out
    return {}


def row_assignments(files):
    """Per row type, each field line of a layer's edit functions: (path,
    line, the dialects of its case block, field, value as written)."""
    out = {}
    for path, lines in files:
        if not path.startswith("library" + os.sep):
            continue
        text = joined(lines)
        row_type = var = None
        labels, in_labels = [], False
        i = 0
        while i < len(lines):
            n, line = lines[i]
            edit = EDIT.search(line)
            if edit:
                row_type, var = edit.group(1), edit.group(2)
                alias = re.search(r"\busing\s+%s\s*=\s*(\w+)\s*;" % re.escape(row_type), text)
                row_type = alias.group(1) if alias else row_type
                labels, in_labels = [], False
            elif row_type and re.match(r"^\}", line):
                row_type = None
            elif row_type:
                cases = CASE.findall(line)
                if cases:
                    labels = (labels if in_labels else []) + cases
                    in_labels = True
                elif re.match(r"\s*default\s*:", line):
                    labels, in_labels = [], False
                elif not line.strip():
                    pass
                elif FALLTHROUGH.match(line):
                    # The labels below add theirs to the block's: its lines
                    # are theirs too.
                    in_labels = True
                else:
                    in_labels = False
                    m = re.match(r"^\s*%s\.([\w.]+)\s*=\s*(.*)$" % re.escape(var), line)
                    if labels and m:
                        statement = m.group(2)
                        while ";" not in statement and i + 1 < len(lines):
                            i += 1
                            statement += " " + lines[i][1]
                        value = spelled(statement[:statement.rindex(";")])
                        out.setdefault(row_type, []).append((path, n, tuple(labels), m.group(1), value))
                    elif re.match(r"\s*(?:break|return)\s*;", line):
                        labels = []
            i += 1
    return out


# A list of dialects whose rows start from the base (`kRowsStartingAtBase`),
# and a layer's builder that passes one.
AT_BASE_LIST = re.compile(r"\bDialectType\s+(k\w+)\s*\[\s*\w*\s*\]\s*=\s*\{([^{}]*)\}")
BUILDER_STARTS = re.compile(r"\bbuild_dialect_rows\s*\([^;]*?,\s*(?:\w+::)*(k\w+)\s*\)", re.S)


def base_starts(files):
    """Per file, the dialects whose row in the layer built there starts
    from the base, not from their parent's: the members of the list that
    its `build_dialect_rows` call passes."""
    lists = {}
    for _, lines in files:
        for name, members in AT_BASE_LIST.findall(" ".join(line for _, line in lines)):
            lists[name] = set(re.findall(r"(?:D|DialectType)::(\w+)", members))
    out = {}
    for path, lines in files:
        for name in BUILDER_STARTS.findall(" ".join(line for _, line in lines)):
            out.setdefault(path, set()).update(lists.get(name, set()))
    return out


def nested_rows(files, row_types):
    """Per row type, the row types held as members of its struct (a row
    built with its holder's: it starts where the holder's row starts)."""
    out = {}
    for name in row_types:
        for path, lines in files:
            if not path.endswith(".h"):
                continue
            for i, (_, line) in enumerate(lines):
                if not re.match(r"\s*struct\s+%s\s*\{" % re.escape(name), line):
                    continue
                depth = 0
                for _, member in lines[i:]:
                    depth += member.count("{") - member.count("}")
                    m = re.match(r"\s*(\w+)\s+\w+\s*(?:\{\s*\}|=[^;]*)?;", member)
                    if depth == 1 and m and m.group(1) in row_types and m.group(1) != name:
                        out.setdefault(name, set()).add(m.group(1))
                    if depth <= 0 and member.strip():
                        break
    return out


def set_back_lines(root, files):
    """Per file, the field lines that set a field of a child's row back to
    the value it had where the child's start started."""
    tree = os.path.join(root, DIALECT_TREE)
    if not os.path.exists(tree):
        return {}
    with open(tree, encoding="utf-8") as fh:
        tree = re.search(r"\bkDialectParents\s*\[\s*\]\s*=\s*\{(.*?)\};", fh.read(), re.S)
    tree_parents = dict(re.findall(r"\{\s*DialectType::(\w+)\s*,\s*DialectType::(\w+)\s*\}", tree.group(1) if tree else ""))
    starts = base_starts(files)
    assignments = row_assignments(files)
    own_starts = {row_type: set().union(*(starts.get(path, set()) for path in {r[0] for r in rows}))
                  for row_type, rows in assignments.items()}
    held = nested_rows(files, set(assignments))
    out = {}
    for row_type, rows in assignments.items():
        at_base = set(own_starts[row_type])
        for holder, members in held.items():
            if row_type in members:
                at_base |= own_starts[holder]
        parents = {d: p for d, p in tree_parents.items() if d not in at_base}
        defaults = struct_defaults(files, row_type)
        set_by = {}
        for _, _, dialects, field, value in rows:
            for d in dialects:
                set_by.setdefault(d, {})[field] = value

        def value_at(d, field):
            while d is not None:
                if field in set_by.get(d, {}):
                    return set_by[d][field]
                d = parents.get(d)
            return defaults.get(field)

        for path, n, dialects, field, value in rows:
            back = [d for d in dialects if d in parents and value_at(parents[d], field) != value
                    and value_at(parents.get(parents[d]), field) == value]
            if back:
                out.setdefault(path, []).append((n, f"{field} = {value} ({', '.join(back)})"))
    return out


def counts(root):
    """Per file, the counted lines of the one-member sets and of the inline
    sets in pair tests."""
    files = list(sources(root))
    one_member = {name for _, lines in files for _, line in lines for name in DECLARED.findall(line)}
    groups = local_groups(files) - one_member
    found, inline = {}, {}
    for path, lines in files:
        if path.startswith(ROW_FOLDERS):
            continue
        hits = []
        for n, line in lines:
            written = [] if ROW_FIELD.match(line) else ONE_MEMBER.findall(TABLE_ROW_END.sub("", line))
            hits += [(n, line.strip()) for _ in written + body_tests(line, one_member)]
        text_of = dict(lines)
        sets = [(n, text_of[n].strip()) for n in inline_tests(lines, groups)]
        if hits:
            found[path] = hits
        if sets:
            inline[path] = sets
    return found, inline, keyed_tables(files, one_member), set_back_lines(root, files)


def read_record(path):
    record = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as fh:
            for line in fh:
                line = line.strip()
                if line and not line.startswith("#"):
                    name, _, count = line.rpartition(" ")
                    record[name] = int(count)
    return record


# What each count is, its record's head and the advice when it grows.
KINDS = (
    (
        "one-member dialect sets",
        RECORD_NAME,
        "# One-member dialect sets outside the dialect rows, per file (scripts/check-dialect-sets.py).\n"
        "# This list may only shrink: name the behaviour in a field of the dialect's row instead.\n",
        "A one-member set is a dialect comparison: add a field that names the behaviour to the\n"
        "dialect rows (library/dialects/) and read it instead.",
    ),
    (
        "inline dialect sets in pair tests",
        INLINE_RECORD_NAME,
        "# Inline dialect sets (of any size) tested in routine bodies, per file (scripts/check-dialect-sets.py).\n"
        "# This list may only shrink: a group that stands for a behaviour is a field of the dialect rows.\n",
        "An inline group of dialects in a rule stands for a behaviour: add a field that names it to\n"
        "the dialect rows (library/dialects/) and read it instead.",
    ),
    (
        "tables keyed by dialect",
        KEYED_RECORD_NAME,
        "# Private tables keyed by dialect in behaviour code, per file (scripts/check-dialect-sets.py).\n"
        "# This list may only shrink: what a table says of a dialect is a field of the dialect's row.\n",
        "A table keyed by dialect hides dialect data where a new dialect cannot find it: add a field\n"
        "to the rows of the layer that reads it and read the row instead.",
    ),
    (
        "field lines set back to the start's value",
        SET_BACK_RECORD_NAME,
        "# Field lines of a dialect's row that set a field back to the value it had where the dialect's\n"
        "# start started, per file (scripts/check-dialect-sets.py). This list may only shrink: start the\n"
        "# row where the dialect's behaviour starts instead.\n",
        "A child row that undoes its start's change starts at the wrong place: start it from the row\n"
        "its behaviour shares (kDialectParents, row_start) instead of setting fields back.",
    ),
)


def write_record(path, record, head):
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(head)
        total = sum(record.values())
        fh.write(f"# total: {total}\n")
        for name in sorted(record):
            fh.write(f"{name} {record[name]}\n")


def check(root, what, record_name, head, advice, found, argv):
    record_path = os.path.join(root, record_name)
    now = {path: len(hits) for path, hits in found.items()}
    record = read_record(record_path)
    if "--show" in argv:
        for path in sorted(found):
            for n, text in found[path]:
                print(f"{path}:{n}: {text}")
    grown = sorted(p for p in now if now[p] > record.get(p, 0))
    if grown:
        print(f"{what[0].upper() + what[1:]}, more than {record_name} records:", file=sys.stderr)
        for path in grown:
            print(f"  {path}: {now[path]} (recorded {record.get(path, 0)})", file=sys.stderr)
            for n, text in found[path]:
                print(f"    {n}: {text}", file=sys.stderr)
        print(advice, file=sys.stderr)
        return 1
    shrunk = sorted(p for p in record if now.get(p, 0) < record[p])
    if shrunk:
        if "--update" in argv:
            write_record(record_path, {p: c for p, c in now.items() if c}, head)
            print(f"dialect sets: {len(shrunk)} files have fewer {what}; {record_name} updated")
            return 0
        print(f"These files have fewer {what} than {record_name} records; lower their\n"
              "counts (or run scripts/check-dialect-sets.py --update):", file=sys.stderr)
        for path in shrunk:
            print(f"  {path}: {now.get(path, 0)} (recorded {record[path]})", file=sys.stderr)
        return 1
    print(f"dialect sets: {sum(now.values())} recorded {what} in {len(now)} files, no new one")
    return 0


def main(argv):
    root = os.path.abspath(argv[argv.index("--root") + 1]) if "--root" in argv else ROOT
    if "--write-records" in argv:
        for (_, record_name, head, _), found in zip(KINDS, counts(root)):
            write_record(os.path.join(root, record_name), {p: len(h) for p, h in found.items()}, head)
        return 0
    failed = 0
    for (what, record_name, head, advice), found in zip(KINDS, counts(root)):
        failed |= check(root, what, record_name, head, advice, found, argv)
    return failed


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
