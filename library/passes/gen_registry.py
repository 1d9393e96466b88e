#!/usr/bin/env python3
"""Collects the rows of the pass registry.

Every file of the library may declare rows with `TW_PASS_ROW(id)` at the
start of a line (transforms/pass_row.h). This script finds them all and
writes one header that declares each row and lists their addresses in
running order: by stage (the order of `Stage` in transforms/pass_row.h),
and inside a stage by the rows' named constraints, `.after = {"row", "why"}`
and `.before = {"row", "why"}` (or a list of them, `.after = {{"a", "why"},
{"b", "why"}}`, or the name of such a list that the row's file declares,
`constexpr RowOrders kName = {...};`, for rows that share their place),
rows free to go first taken by name. A constraint naming no row, a row of
another stage, a list name the file does not declare, or a cycle fails the
build.

The constraints are what matters, not a chain: two rows of a stage that can
both run on one statement (a dialect pair both apply to, or for a dialect
pipeline's rows a pipeline both are in, and kinds both look at) must be
ordered, by a constraint of theirs or through others; the build fails on
such a pair left to the tie-break. Rows that never meet need no order, and
the order that the tie-break gives them changes nothing: a test builds the
registry with ties broken the other way (`--ties-reversed OUTPUT`) and
compares what both do with the corpora and the case files.

    gen_registry.py OUTPUT LIBRARY_DIR [--ties-reversed OUTPUT]
    gen_registry.py --report LIBRARY_DIR

The outputs are rewritten only when their content changes. `--report`
prints the figures of the order: the constraints, the pairs of rows that
can both run, and those of them left unordered.
"""

import os
import re
import sys

ROW = re.compile(r"^TW_PASS_ROW\((\w+)\)", re.MULTILINE)
NAME = re.compile(r'\.name = "(\w+)"')
STAGE = re.compile(r"\.stage = Stage::(\w+)")
ORDER_FIELD = re.compile(r"\.(after|before) =\s*(?=[{k])")
ORDER_LIST = re.compile(r"constexpr RowOrders (k\w+)\s*=\s*(\{.*?\});", re.DOTALL)
ORDER_ITEM = re.compile(r'\{?\s*"(\w+)",\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\}')
STAGES = re.compile(r"enum class Stage : std::uint8_t \{(.*?)\};", re.DOTALL)
COMMENT = re.compile(r"//[^\n]*")
DIALECT = re.compile(r"^\s*X\((\w+),", re.MULTILINE)
CONSTANT = re.compile(r"constexpr (DialectSet|KindSet) (k\w+)\s*(?:=\s*([^;]*?)|(\{[^;]*?\}));", re.DOTALL)
# The stages whose rows run inside a dialect's pipeline, for the dialects of
# their `dialects`.
PIPELINE_STAGES = {"DialectPasses", "DialectNodes"}


def stages(library):
    with open(os.path.join(library, "transforms", "pass_row.h"), encoding="utf-8") as f:
        body = STAGES.search(f.read()).group(1)
    return [line.split(",")[0].strip() for line in body.splitlines() if re.match(r"\s*\w+,", line)]


def fail(message):
    sys.exit(f"gen_registry.py: {message}")


def field(body, name):
    """The C++ text of a field of a row body (`.name = ...,`), or None."""
    match = re.search(r"\.%s =\s*" % name, body)
    if not match:
        return None
    depth, i = 0, match.end()
    while i < len(body):
        c = body[i]
        if c in "({[":
            depth += 1
        elif c in ")}]":
            if depth == 0:
                break
            depth -= 1
        elif c == "," and depth == 0:
            break
        elif c == '"':
            i = body.index('"', i + 1)
        i += 1
    return body[match.end() : i].strip()


def orders(body, lists, row):
    """The (relation, row, why) constraints of a row body; `lists` holds the
    named lists of constraints its file declares."""
    out = []
    for match in ORDER_FIELD.finditer(body):
        text = field(body, match.group(1))
        if re.fullmatch(r"k\w+", text):
            if text not in lists:
                fail(f"row {row} runs {match.group(1)} the rows of {text}, which its file does not declare")
            text = lists[text]
        text = "{" + text[1:]
        for item in ORDER_ITEM.finditer(text):
            why = "".join(re.findall(r'"((?:[^"\\]|\\.)*)"', item.group(2)))
            out.append((match.group(1), item.group(1), why))
    return out


def collect(library):
    rows = []
    for folder, dirs, files in os.walk(library):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(".cpp"):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            for match in ROW.finditer(text):
                end = text.find("\n};", match.end())
                body = COMMENT.sub("", text[match.end() : end])
                name, stage = NAME.search(body), STAGE.search(body)
                if not name or not stage:
                    fail(f"row {match.group(1)} in {path} has no name or stage")
                lists = dict(ORDER_LIST.findall(COMMENT.sub("", text)))
                rows.append(
                    {
                        "id": match.group(1),
                        "path": os.path.relpath(path, library),
                        "name": name.group(1),
                        "stage": stage.group(1),
                        "order": orders(body, lists, match.group(1)),
                        "body": body,
                        "file": COMMENT.sub("", text),
                    }
                )
    return rows


class Conditions:
    """When rows run, read from their fields as far as the text allows: a
    set or a kind list this cannot evaluate counts as every one, so two rows
    are taken to meet unless their fields show they cannot."""

    def __init__(self, library):
        with open(os.path.join(library, "dialect_type.h"), encoding="utf-8") as f:
            self.dialects = DIALECT.findall(f.read().split("#define TW_DIALECTS", 1)[1].split("\n\n", 1)[0])
        self.count = len(self.dialects)
        self.shared = {}
        for folder, dirs, files in os.walk(library):
            for name in files:
                if name.endswith(".h"):
                    with open(os.path.join(folder, name), encoding="utf-8") as f:
                        self.shared.update(self.constants(COMMENT.sub("", f.read())))

    @staticmethod
    def constants(text):
        out = {}
        for kind, name, value, braced in CONSTANT.findall(text):
            out[name] = (kind, (value or kind + braced).strip())
        return out

    def evaluate(self, text, local, seen=()):
        """A set of dialect numbers or of kind names; None where unknown."""
        if text is None:
            return None
        text = re.sub(r"\b(?:norm|tarnwick)::", "", text.strip())
        text = re.sub(r"\b(?:DialectType|D|Kind|K)::(\w+)", r"'\1'", text)
        text = text.replace("DialectSet::all()", "ALL")
        text = re.sub(r"(?:DialectSet|KindSet)?\{([^{}]*)\}", r"S(\1)", text)
        text = text.replace(".without(", ".without(")
        names = {}
        for name in set(re.findall(r"\bk\w+", text)):
            if name in seen:
                return None
            definition = local.get(name) or self.shared.get(name)
            if definition is None:
                return None
            value = self.evaluate(definition[1], local, seen + (name,))
            if value is None:
                return None
            names[name] = value
        if not re.fullmatch(r"[\sA-Za-z0-9_'(),|.]*", text):
            return None
        try:
            value = eval(text, {"__builtins__": {}}, dict(names, S=Set.of, ALL=Set(None)))
        except Exception:
            return None
        return value if isinstance(value, Set) else None

    def of(self, row):
        body, local = row["body"], self.constants(row["file"])
        every = Set(None)
        read = self.evaluate(field(body, "read"), local) if field(body, "read") else every
        write = self.evaluate(field(body, "write"), local) if field(body, "write") else every
        read, write = read or every, write or every
        either = field(body, "match") == "Match::Either"
        relation = field(body, "relation") or "Relation::Any"
        pairs = 0
        for r in range(self.count):
            for w in range(self.count):
                name_r, name_w = self.dialects[r], self.dialects[w]
                inside = (read.has(name_r) or write.has(name_w)) if either else (read.has(name_r) and write.has(name_w))
                if not inside or (relation == "Relation::Same" and r != w) or (relation == "Relation::Different" and r == w):
                    continue
                pairs |= 1 << (r * self.count + w)
        kinds = self.evaluate(field(body, "kinds"), local) if field(body, "kinds") else every
        dialects = None
        if row["stage"] in PIPELINE_STAGES:
            dialects = self.evaluate(field(body, "dialects"), local) if field(body, "dialects") else Set.of()
            dialects = dialects or every
        return {"pairs": pairs, "kinds": kinds or every, "dialects": dialects}


class Set:
    """A finite set of names, or every name (`items` None)."""

    def __init__(self, items):
        self.items = items

    @staticmethod
    def of(*items):
        return Set(frozenset(items))

    def has(self, item):
        return self.items is None or item in self.items

    def __or__(self, other):
        if self.items is None or other.items is None:
            return Set(None)
        return Set(self.items | other.items)

    def without(self, other):
        if other.items is None:
            return Set(frozenset())
        if self.items is None:
            return Set(None) if not other.items else Excluding(other.items)
        return Set(self.items - other.items)

    def meets(self, other):
        if self.items is None or other.items is None:
            return self.items != frozenset() and other.items != frozenset()
        return bool(self.items & other.items)


class Excluding(Set):
    """Every name but a few."""

    def __init__(self, excluded):
        super().__init__(None)
        self.excluded = excluded

    def has(self, item):
        return item not in self.excluded

    def __or__(self, other):
        if isinstance(other, Excluding):
            return Excluding(self.excluded & other.excluded)
        if other.items is None:
            return other
        return Excluding(self.excluded - other.items)

    def without(self, other):
        if other.items is None:
            return Set(frozenset())
        return Excluding(self.excluded | other.items)

    def meets(self, other):
        if isinstance(other, Excluding) or other.items is None:
            return True
        return bool(other.items - self.excluded)


def meet(a, b, stage):
    """Whether two rows of a stage can both run on one statement. The
    per-node rows of one dialect share one walk and look at kinds of their
    own (tests/cpp/passes/registry_test.cpp holds them to it), so no node
    goes to two of them; they keep one order all the same, that of the
    trace naming those that changed a statement."""
    if not a["pairs"] & b["pairs"]:
        return False
    if a["dialects"] is not None and not a["dialects"].meets(b["dialects"]):
        return False
    return stage == "DialectNodes" or a["kinds"].meets(b["kinds"])


def stage_graph(rows, stage, names):
    members = [r for r in rows if r["stage"] == stage]
    by_name = {}
    for row in members:
        if row["name"] in by_name:
            fail(f"two rows of stage {stage} are named {row['name']}")
        by_name[row["name"]] = row
    later = {r["name"]: set() for r in members}
    for row in members:
        for relation, other, why in row["order"]:
            if other not in by_name:
                where = "a row of another stage" if other in names else "which no row is"
                fail(f"row {row['name']} runs {relation} {other}, {where}")
            if not why:
                fail(f"row {row['name']} runs {relation} {other} without a reason")
            first, second = (other, row["name"]) if relation == "after" else (row["name"], other)
            later[first].add(second)
    return by_name, later


def ordered(rows, stage_names, reverse_ties=False):
    """The rows in running order; fails on an unknown name, a constraint
    across stages or a cycle. Ties go by name, or by name backwards."""
    names = {row["name"] for row in rows}
    for row in rows:
        if row["stage"] not in stage_names:
            fail(f"row {row['name']} has an unknown stage {row['stage']}")
    out = []
    for stage in stage_names:
        by_name, later = stage_graph(rows, stage, names)
        waiting = {name: 0 for name in later}
        for name in later:
            for second in later[name]:
                waiting[second] += 1
        ready = sorted((name for name, count in waiting.items() if count == 0), reverse=reverse_ties)
        while ready:
            name = ready.pop(0)
            out.append(by_name[name])
            for second in later[name]:
                waiting[second] -= 1
                if waiting[second] == 0:
                    ready.append(second)
            ready.sort(reverse=reverse_ties)
        left = sorted(name for name, count in waiting.items() if count > 0)
        if left:
            fail(f"the order of stage {stage} has a cycle among " + ", ".join(left))
    return out


def unordered_meetings(rows, stage_names, conditions):
    """The pairs of rows of a stage that can both run and that no
    constraint orders, directly or through others."""
    names = {row["name"] for row in rows}
    out = []
    for stage in stage_names:
        by_name, later = stage_graph(rows, stage, names)
        reach = {}

        def reached(name):
            if name not in reach:
                reach[name] = set()
                for second in later[name]:
                    reach[name] |= {second} | reached(second)
            return reach[name]

        members = sorted(by_name)
        facts = {name: conditions.of(by_name[name]) for name in members}
        for i, a in enumerate(members):
            for b in members[i + 1 :]:
                if b in reached(a) or a in reached(b):
                    continue
                if meet(facts[a], facts[b], stage):
                    out.append((stage, a, b))
    return out


def render(rows):
    seen = {}
    for row in rows:
        if row["id"] in seen:
            fail(f"row {row['id']} declared in {seen[row['id']]} and {row['path']}")
        seen[row["id"]] = row["path"]
    out = [
        "// Generated by library/passes/gen_registry.py from the TW_PASS_ROW lines of library/.",
        "// Do not edit: add or change a row in the file of its pass.",
        "#pragma once",
        "",
        '#include "transforms/pass_row.h"',
        "",
        "namespace tarnwick {",
        "",
    ]
    out += [f"extern const PassRow kPassRow_{row['id']};  // {row['path']}" for row in rows]
    out += ["", "// In running order.", "inline constexpr const PassRow* kCollectedPassRows[] = {"]
    out += [f"    &kPassRow_{row['id']}," for row in rows]
    out += ["};", "", "}  // namespace tarnwick", ""]
    return "\n".join(out)


def write(output, text):
    try:
        with open(output, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(output), exist_ok=True)
    with open(output, "w", encoding="utf-8") as f:
        f.write(text)


def report(library):
    rows, stage_names = collect(library), stages(library)
    conditions = Conditions(library)
    links = [(row, order) for row in rows for order in row["order"]]
    print(f"rows {len(rows)}, constraints {len(links)}")
    reasons = {}
    for _, (_, _, why) in links:
        reasons[why] = reasons.get(why, 0) + 1
    for why, count in sorted(reasons.items(), key=lambda item: -item[1]):
        if count > 2:
            print(f"  {count:4} {why}")
    apart = 0
    for row, (relation, other, why) in links:
        others = [r for r in rows if r["name"] == other and r["stage"] == row["stage"]]
        if others and not meet(conditions.of(row), conditions.of(others[0]), row["stage"]):
            apart += 1
    print(f"constraints between rows that never both run: {apart}")
    left = unordered_meetings(rows, stage_names, conditions)
    print(f"pairs that can both run left unordered: {len(left)}")
    for stage, a, b in left:
        print(f"  {stage}: {a} / {b}")


def main():
    args = sys.argv[1:]
    if args and args[0] == "--report":
        report(args[1])
        return
    output, library = args[0], args[1]
    rows, stage_names = collect(library), stages(library)
    left = unordered_meetings(rows, stage_names, Conditions(library))
    if left:
        fail(
            "rows that can both run on one statement have no order; give one of each pair an"
            " `after` or `before` saying what breaks otherwise:\n"
            + "\n".join(f"  {stage}: {a} and {b}" for stage, a, b in left)
        )
    write(output, render(ordered(rows, stage_names)))
    if len(args) > 3 and args[2] == "--ties-reversed":
        write(args[3], render(ordered(rows, stage_names, reverse_ties=True)))


if __name__ == "__main__":
    main()
