"""The SQL of every case in tests/data/cases, with the dialect it is read in.

A case line is `name | read | write | level | sql`; a line that starts with
".. " continues the SQL of the case above it. The cases of the level `tree`
are left out: each holds one expression for the expression reader, not a
statement; so are those of the level `items`, which check the statement
reader's projection list, not a transpile.
"""

from pathlib import Path

CASES = Path(__file__).resolve().parent.parent / "data" / "cases"


def case_file_statements(cases=CASES):
    out = []
    for path in sorted(Path(cases).glob("*.txt")):
        current = None
        for line in path.read_text(encoding="utf-8").splitlines():
            if line.startswith(".. ") and current is not None:
                current[1] += "\n" + line[3:]
                continue
            if current is not None:
                out.append(tuple(current))
                current = None
            if line.startswith(("#", "=>", "!!", "..")) or not line.strip():
                continue
            fields = line.split(" | ", 4)
            if len(fields) == 5 and fields[3].strip() not in ("tree", "items"):
                current = [fields[1].strip(), fields[4]]
        if current is not None:
            out.append(tuple(current))
    return out
