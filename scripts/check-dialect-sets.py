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

Each record holds, per file, how many such sets it has; it may only shrink: a
file with more than its count fails, and so does a file whose count fell
until the record is rewritten (--update, which only ever lowers counts).

Usage: check-dialect-sets.py [--update] [--show] [--root DIR]
(--show lists every counted line; --update writes lower counts only.)
"""

import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
RECORD_NAME = os.path.join("scripts", "one-member-dialect-sets.txt")
INLINE_RECORD_NAME = os.path.join("scripts", "inline-dialect-sets.txt")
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
    return found, inline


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
        print(f"{what[0].upper() + what[1:]} outside the dialect rows, more than recorded:", file=sys.stderr)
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
    failed = 0
    for (what, record_name, head, advice), found in zip(KINDS, counts(root)):
        failed |= check(root, what, record_name, head, advice, found, argv)
    return failed


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
