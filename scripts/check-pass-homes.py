#!/usr/bin/env python3
"""Fails when a pass row breaks the rule for where a rewrite goes more often
than scripts/pass-homes.txt records.

A pass is for a change of the statement's shape; a call's meaning between
dialect families is a normalization row, and a target's own spelling its
dialect transform (library/passes/README.md). Two kinds of row are counted,
as the collector of the registry reads them (library/passes/gen_registry.py):

- `pair`: a row whose read and write sets are each one dialect: a rule for
  one pair of dialects, where a rule of a trait of the dialects (a field of
  their rows) would serve every pair that has it;
- `meaning`: a source-side row named `read_*`: a meaning of the read
  dialect's construct, which is what normalization holds.

Each recorded row has its reason (`kind row | why it is a pass`). The record
may only shrink: a counted row not in it fails (give it its home, or record
it with its reason), and so does a recorded row no longer counted until its
line is removed (--update removes such lines only).

Usage: check-pass-homes.py [--update] [--root DIR]
"""

import importlib.util
import os
import sys

import reasoned_records

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
RECORD_NAME = os.path.join("scripts", "pass-homes.txt")


def registry(root):
    path = os.path.join(root, "library", "passes", "gen_registry.py")
    spec = importlib.util.spec_from_file_location("gen_registry", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def counted(root):
    """{(kind, row name): path} of the rows the rule counts."""
    gen = registry(root)
    library = os.path.join(root, "library")
    conditions = gen.Conditions(library)
    out = {}
    for row in gen.collect(library):
        sets = []
        for name in ("read", "write"):
            text = gen.field(row["body"], name)
            value = conditions.evaluate(text, conditions.constants(row["file"])) if text else None
            sets.append(value)
        either = gen.field(row["body"], "match") == "Match::Either"
        if not either and all(s is not None and s.items is not None and len(s.items) == 1 for s in sets):
            out[("pair", row["name"])] = row["path"]
        if row["stage"] == "SourceSide" and row["name"].startswith("read_"):
            out[("meaning", row["name"])] = row["path"]
    return out


def read_record(path):
    def parse(head, why):
        kind, _, name = head.partition(" ")
        return ((kind, name), why) if kind in ("pair", "meaning") and name else None

    return reasoned_records.read(path, parse, "pair|meaning row | reason")


def main():
    args = sys.argv[1:]
    root = ROOT
    if "--root" in args:
        root = args[args.index("--root") + 1]
    record_path = os.path.join(root, RECORD_NAME)
    header, entries = read_record(record_path)
    found = counted(root)
    new = sorted(key for key in found if key not in entries)
    gone = sorted(key for key in entries if key not in found)
    if "--update" in args and gone:
        kept = (f"{key[0]} {key[1]} | {entries[key]}" for key in sorted(entries) if key not in gone)
        reasoned_records.write(record_path, header, kept)
        print(f"check-pass-homes: removed {len(gone)} line(s) from {RECORD_NAME}")
        gone = []
    failed = False
    for kind, name in new:
        failed = True
        what = "is for one read and one write dialect" if kind == "pair" else "reads a meaning on the source side"
        print(
            f"check-pass-homes: {name} ({found[(kind, name)]}) {what}: give it its home (a normalization"
            f" rule, a field of the dialect rows, the dialect's transform) or record it in {RECORD_NAME}"
            " with its reason"
        )
    for kind, name in gone:
        failed = True
        print(f"check-pass-homes: {kind} {name} is no longer counted: remove its line ({RECORD_NAME}, or --update)")
    if failed:
        return 1
    pairs = sum(1 for key in found if key[0] == "pair")
    print(f"check-pass-homes: {pairs} pair rows and {len(found) - pairs} source-side meanings, as recorded")
    return 0


if __name__ == "__main__":
    sys.exit(main())
