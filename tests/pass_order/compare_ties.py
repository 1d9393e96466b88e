#!/usr/bin/env python3
"""Runs the dump of the case files and corpora built with the pass registry
as the library has it and built with the ties of its order broken the other
way (tests/pass_order/dump.cpp), and fails on the first lines that differ:
two rows that no constraint orders and whose order changes an outcome need
a constraint, with its reason.

    compare_ties.py DUMP DUMP_TIES_REVERSED
"""
import subprocess
import sys


def main():
    first, second = (subprocess.run([path], check=True, capture_output=True).stdout for path in sys.argv[1:3])
    if first == second:
        lines = first.count(b"\n")
        print(f"the same outcomes either way ({lines} lines)")
        return 0
    a, b = first.decode(errors="replace").split("\n"), second.decode(errors="replace").split("\n")
    shown = 0
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            print(f"line {i + 1} differs:\n  by name:           {x}\n  by name backwards: {y}")
            shown += 1
            if shown == 20:
                break
    differing = sum(1 for x, y in zip(a, b) if x != y)
    print(f"{differing} of {len(a)} lines differ")
    if len(a) != len(b):
        print(f"{len(a)} lines against {len(b)}")
    print("rows that no constraint orders change these outcomes by their order: order them")
    return 1


if __name__ == "__main__":
    sys.exit(main())
