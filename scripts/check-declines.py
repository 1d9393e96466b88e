#!/usr/bin/env python3
"""Fails on a way of declining a construct other than `refuse`.

Every layer declines what the target cannot express through `refuse`
(library/transforms/refusal.h): the refusal itself (`refuse(feature,
target)`), and the forms of the layers that apply the unsupported level
themselves (the normalization's run, a pass written anyway, the generator).
This check counts, per file of library/, what goes around it:

- `bare`: an `Unsupported` error built by hand (`Error::unsupported(`)
  outside the routine's own file;
- `retired`: a call of a name the routine replaced (`decline`, `declining`,
  `refuse_or_note`, `refuse_or_report`).

The sites that must stay (a part below transforms/, which cannot see the
routine) are recorded in scripts/bare-declines.txt, each with its count and
reason (`kind path count | why`). The record may only shrink: a count above
its line, or a file without one, fails; a count below its line fails too
until the line is lowered (--update lowers or removes such lines only).

Usage: check-declines.py [--update] [--root DIR]
"""

import os
import re
import sys

import reasoned_records

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
RECORD_NAME = os.path.join("scripts", "bare-declines.txt")
# The routine's own file, and the error type that it builds on.
HOMES = {os.path.join("library", "transforms", "refusal.cpp"), os.path.join("library", "error.h")}
PATTERNS = {
    "bare": re.compile(r"\bError::unsupported\("),
    "retired": re.compile(r"(?<![\w:.>])(?:decline|declining|refuse_or_note|refuse_or_report)\("),
}
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
STRING = re.compile(r'"(?:\\.|[^"\\\n])*"')


def code_of(text):
    """The text with comments and string literals blanked out."""
    text = STRING.sub('""', text)
    return COMMENT.sub(" ", text)


def counted(root):
    """{(kind, path): count} of the sites outside the routine."""
    out = {}
    library = os.path.join(root, "library")
    for folder, _, files in os.walk(library):
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root)
            if rel in HOMES:
                continue
            with open(path, encoding="utf-8") as f:
                code = code_of(f.read())
            for kind, pattern in PATTERNS.items():
                n = len(pattern.findall(code))
                if n:
                    out[(kind, rel)] = n
    return out


def read_record(path):
    def parse(head, why):
        parts = head.split()
        if len(parts) != 3 or parts[0] not in PATTERNS or not parts[2].isdigit():
            return None
        return (parts[0], parts[1]), (int(parts[2]), why)

    return reasoned_records.read(path, parse, "bare|retired path count | reason")


def write_record(path, header, entries):
    lines = (f"{key[0]} {key[1]} {entries[key][0]} | {entries[key][1]}" for key in sorted(entries))
    reasoned_records.write(path, header, lines)


def main():
    args = sys.argv[1:]
    root = ROOT
    if "--root" in args:
        root = args[args.index("--root") + 1]
    record_path = os.path.join(root, RECORD_NAME)
    header, entries = read_record(record_path)
    found = counted(root)
    failed = False
    for key, n in sorted(found.items()):
        kind, rel = key
        recorded = entries.get(key, (0, ""))[0]
        if n > recorded:
            failed = True
            what = "builds an Unsupported error by hand" if kind == "bare" else "calls a retired way of declining"
            print(
                f"check-declines: {rel} {what} {n} time(s), {recorded} recorded: decline through `refuse`"
                f" (transforms/refusal.h), or record the site in {RECORD_NAME} with its reason"
            )
    shrunk = {key: found.get(key, 0) for key, (count, _) in entries.items() if found.get(key, 0) < count}
    if shrunk and "--update" in args:
        for key, n in shrunk.items():
            if n:
                entries[key] = (n, entries[key][1])
            else:
                del entries[key]
        write_record(record_path, header, entries)
        print(f"check-declines: lowered {len(shrunk)} line(s) of {RECORD_NAME}")
        shrunk = {}
    for (kind, rel), n in sorted(shrunk.items()):
        failed = True
        print(f"check-declines: {kind} {rel} has {n} site(s), fewer than recorded: lower its line ({RECORD_NAME}, or --update)")
    if failed:
        return 1
    total = sum(found.values())
    print(f"check-declines: {total} site(s) outside `refuse`, as recorded")
    return 0


if __name__ == "__main__":
    sys.exit(main())
