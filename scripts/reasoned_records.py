"""Shrink-only records of the form `key ... | reason`, one entry a line.

The leading comment block is the header, kept as it is when a record is
written again; blank lines and later comments are skipped.
"""

import sys


def read(path, parse, expected):
    """The header lines and {key: value} of the record at `path`.

    `parse(head, why)` gives (key, value) for a line's text before and after
    " | ", or None when the line is malformed; the script then stops, naming
    the line and what `expected` says a line holds.
    """
    header, entries = [], {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                if not entries:
                    header.append(line)
                continue
            head, _, why = line.partition(" | ")
            parsed = parse(head, why.strip()) if why.strip() else None
            if parsed is None:
                sys.exit(f"{path}:{number}: expected '{expected}', got: {line}")
            entries[parsed[0]] = parsed[1]
    return header, entries


def write(path, header, lines):
    """Writes the header and then `lines` (entry texts without newlines)."""
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(header) + "\n")
        for line in lines:
            f.write(line + "\n")
