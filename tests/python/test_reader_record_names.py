"""The names that reader messages give records ("struct X") and the number
of fields of their array-form texts ("struct X with N elements"), against
the catalogue's declaration. A record whose every field may be absent has no
such text and reads from any array, however short.

The texts are the record tests/data/records/reader_record_names.txt, written
from the catalogue: a catalogue edit that changes one fails until the record
is rewritten, and the record's diff shows every message it changes.

Every field states its absence rule in the declaration: a rule inferred from
the write rule (a field written always counts as required) would change what
a record reads without anyone choosing it. Records whose declared facts do
not give the text the reader should show are listed as known differences
with that text; one whose declaration comes to give it must leave the list.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "library", "expressions"))

import gen_nodes  # noqa: E402

CATALOGUE = os.path.join(HERE, "..", "..", "library", "expressions", "catalogue")


RECORD = os.path.join(HERE, "..", "data", "records", "reader_record_names.txt")
HEADER = [
    '# The record names reader messages give ("struct X"), with the number of fields of the array-form',
    '# text ("struct X with N elements"); "-" where every field may be absent (the record reads any array).',
    "# Written from the catalogue by: TW_RECORD=1 python3 -m pytest tests/python/test_reader_record_names.py",
    "# (scripts/record-tests.sh); review its diff: every line that changes is a message that changes.",
]

# Records whose declared facts do not give the text the reader should show
# yet, with that text (None: any array reads). An entry leaves once the
# declaration gives it.
KNOWN_DIFFERENCES = {"List": None}


def record_lines(texts):
    names = sorted(texts, key=lambda n: (n.lower(), n))
    return [f"{name}\t{'-' if texts[name] is None else texts[name]}" for name in names]


def read_record():
    out = {}
    with open(RECORD, encoding="utf-8") as fh:
        for line in fh.read().splitlines():
            if not line or line.startswith("#"):
                continue
            name, count = line.split("\t")
            assert name not in out, f"{name} is recorded twice"
            out[name] = None if count == "-" else int(count)
    return out


def test_record_names_and_counts_match_the_record():
    declared = gen_nodes.load(CATALOGUE).record_texts()
    if os.environ.get("TW_RECORD") == "1":
        with open(RECORD, "w", encoding="utf-8") as fh:
            fh.write("\n".join(HEADER + record_lines(declared)) + "\n")
        return
    recorded = read_record()
    assert sorted(set(declared) - set(recorded)) == [], "new record names: rewrite the record (TW_RECORD=1)"
    assert sorted(set(recorded) - set(declared)) == [], "names gone: rewrite the record (TW_RECORD=1)"
    changed = {name: (recorded[name], declared[name]) for name in declared if declared[name] != recorded[name]}
    assert changed == {}, "(recorded, declared) counts differ: rewrite the record (TW_RECORD=1)"


def test_known_differences_are_still_differences():
    declared = gen_nodes.load(CATALOGUE).record_texts()
    fixed = {name: wanted for name, wanted in KNOWN_DIFFERENCES.items() if declared.get(name) == wanted}
    assert fixed == {}, "the declaration gives these texts now: drop them from KNOWN_DIFFERENCES"
    assert set(KNOWN_DIFFERENCES) <= set(declared)


def test_every_field_states_its_absence_rule():
    catalogue = gen_nodes.load(CATALOGUE)
    inferred = []
    for name, decl in catalogue.decls.items():
        if decl.kind == "record":
            groups = [(name, decl.fields)]
        elif decl.kind == "variant":
            groups = [(f"{name}::{alt.name}", alt.fields) for alt in decl.alts if not alt.positional]
        else:
            continue
        inferred += [f"{owner}.{f.name} ({f.where})" for owner, fields in groups for f in fields
                     if not f.declared_absence]
    assert inferred == []
