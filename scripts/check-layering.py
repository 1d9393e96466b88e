#!/usr/bin/env python3
"""Fails when the folders of the library and the module include each other in
a cycle that scripts/folder-cycles.txt does not record.

Each C++ file belongs to its folder (library/parser/core, python, ...); a
`#include "..."` of a file in another folder is an arrow between the two
folders. Arrows inside a strongly connected group of folders form cycles:
those are listed, one `from -> to` line each, in scripts/folder-cycles.txt.
The list may only shrink: an arrow that closes a new cycle fails the check,
and so does a recorded arrow that no longer lies on a cycle (remove its line,
or run with --update, which rewrites the list only when it shrinks).

Headers generated into the build tree count as files of the folder named by
their include path (expressions/nodes/queries.h is in library/expressions).

With --top, every folder counts as the top-level folder it lies in
(library/generator/queries is library/generator; the files at the library's
root are library), and the record is scripts/top-level-cycles.txt: the
cycles between the library's main parts, which the leaf-folder check cannot
see when each arrow runs between different leaves.

Usage: check-layering.py [--top] [--update] [--show] [--root DIR]
"""

import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
RECORD_NAMES = {False: "folder-cycles.txt", True: "top-level-cycles.txt"}
RECORD = os.path.join(ROOT, "scripts", RECORD_NAMES[False])
TOPS = ("library", "python")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def sources():
    for top in TOPS:
        for folder, _, names in os.walk(os.path.join(ROOT, top)):
            for name in names:
                if name.endswith((".h", ".cpp", ".def", ".inc")):
                    path = os.path.join(folder, name)
                    yield os.path.relpath(path, ROOT)


def folder_of_include(include, including, files):
    """The folder of the file an include names: next to the including file,
    then under each include root; else the folder its path names."""
    for base in (os.path.dirname(including), "library", "python"):
        candidate = os.path.normpath(os.path.join(base, include))
        if candidate in files:
            return os.path.dirname(candidate)
    head = os.path.dirname(include)
    return os.path.normpath(os.path.join("library", head)) if head else "library"


def top_level(folder):
    """The top-level folder a folder lies in: library/x/y -> library/x."""
    parts = folder.split(os.sep)
    return os.sep.join(parts[:2])


def folder_graph(top=False):
    files = set(sources())
    edges = {}
    key = top_level if top else (lambda folder: folder)
    for path in sorted(files):
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as fh:
            text = fh.read()
        here = key(os.path.dirname(path))
        for include in INCLUDE.findall(text):
            there = key(folder_of_include(include, path, files))
            if there != here:
                edges.setdefault(here, set()).add(there)
    return edges


def strongly_connected(edges):
    nodes = sorted(set(edges) | {b for targets in edges.values() for b in targets})
    index, low, on_stack, stack, groups = {}, {}, set(), [], []
    counter = 0
    for root in nodes:
        if root in index:
            continue
        # Iterative Tarjan: (node, iterator over its targets).
        work = [(root, iter(sorted(edges.get(root, ()))))]
        index[root] = low[root] = counter
        counter += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, targets = work[-1]
            advanced = False
            for target in targets:
                if target not in index:
                    index[target] = low[target] = counter
                    counter += 1
                    stack.append(target)
                    on_stack.add(target)
                    work.append((target, iter(sorted(edges.get(target, ())))))
                    advanced = True
                    break
                if target in on_stack:
                    low[node] = min(low[node], index[target])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                groups.append(group)
    return groups


def cycle_arrows(edges):
    group_of = {}
    for i, group in enumerate(strongly_connected(edges)):
        for member in group:
            group_of[member] = i
    return {f"{a} -> {b}" for a, targets in edges.items() for b in targets if group_of[a] == group_of[b]}


def read_record():
    if not os.path.exists(RECORD):
        return set()
    with open(RECORD, encoding="utf-8") as fh:
        return {line.strip() for line in fh if line.strip() and not line.startswith("#")}


def write_record(arrows, edges, top=False):
    header = (
        ("# Include arrows between top-level folders that lie on a cycle (scripts/check-layering.py --top).\n"
         if top else "# Include arrows between folders that lie on a cycle (scripts/check-layering.py).\n") +
        "# This list may only shrink: a new arrow on a cycle fails the check.\n")
    members = {part for arrow in arrows for part in arrow.split(" -> ")}
    groups = sorted(sorted(g) for g in strongly_connected(edges) if len(g) > 1 and members.issuperset(g))
    with open(RECORD, "w", encoding="utf-8") as fh:
        fh.write(header)
        for group in groups:
            fh.write("# group: " + ", ".join(group) + "\n")
        for arrow in sorted(arrows):
            fh.write(arrow + "\n")


def main(argv):
    global ROOT, RECORD
    top = "--top" in argv
    if "--root" in argv:
        ROOT = os.path.abspath(argv[argv.index("--root") + 1])
    RECORD = os.path.join(ROOT, "scripts", RECORD_NAMES[top])
    edges = folder_graph(top)
    current = cycle_arrows(edges)
    recorded = read_record()
    if "--show" in argv:
        for group in strongly_connected(edges):
            if len(group) > 1:
                print("cycle group: " + ", ".join(sorted(group)))
    new = sorted(current - recorded)
    gone = sorted(recorded - current)
    if new:
        print("Include arrows between folders that close a new cycle:", file=sys.stderr)
        for arrow in new:
            print("  " + arrow, file=sys.stderr)
        print("Dependencies point one way (tokens -> parser -> transforms/generator -> analyses -> passes\n"
              "-> entries -> python); move the code that needs the arrow to the folder it belongs to.", file=sys.stderr)
        return 1
    if gone:
        if "--update" in argv:
            write_record(current, edges, top)
            print(f"layering: {len(gone)} arrows left the cycles; scripts/{RECORD_NAMES[top]} updated")
            return 0
        print(f"These recorded arrows no longer lie on a cycle; remove them from scripts/{RECORD_NAMES[top]}\n"
              f"(or run scripts/check-layering.py{' --top' if top else ''} --update):", file=sys.stderr)
        for arrow in gone:
            print("  " + arrow, file=sys.stderr)
        return 1
    level = "top-level folder" if top else "folder"
    print(f"layering: {len(current)} recorded arrows on {level} cycles, no new one")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
