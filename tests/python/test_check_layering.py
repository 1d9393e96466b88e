"""scripts/check-layering.py: include arrows between folders that close a
cycle must be recorded, and the record may only shrink."""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check-layering.py")


def tree(tmp_path, files, record=None, top_record=None):
    for path, text in files.items():
        p = tmp_path / path
        p.parent.mkdir(parents=True, exist_ok=True)
        p.write_text(text)
    (tmp_path / "scripts").mkdir(exist_ok=True)
    for name, arrows in (("folder-cycles.txt", record), ("top-level-cycles.txt", top_record)):
        if arrows is not None:
            (tmp_path / "scripts" / name).write_text("# arrows\n" + "".join(a + "\n" for a in arrows))
    return tmp_path


def check(root, *args):
    r = subprocess.run([sys.executable, SCRIPT, "--root", str(root), *args], capture_output=True, text=True)
    return r.returncode, r.stdout + r.stderr


ONE_WAY = {
    "library/low/a.h": "#pragma once\n",
    "library/high/b.cpp": '#include "low/a.h"\n',
    "python/m.cpp": '#include "high/b.h"\n#include "low/a.h"\n',
    "library/high/b.h": "#pragma once\n",
}
CYCLE = dict(ONE_WAY, **{"library/low/c.cpp": '#include "high/b.h"\n'})
CYCLE_ARROWS = ["library/high -> library/low", "library/low -> library/high"]


def test_one_way_arrows_pass(tmp_path):
    code, out = check(tree(tmp_path, ONE_WAY, record=[]))
    assert code == 0, out


def test_an_unrecorded_cycle_fails_with_its_arrows(tmp_path):
    code, out = check(tree(tmp_path, CYCLE, record=[]))
    assert code == 1
    for arrow in CYCLE_ARROWS:
        assert arrow in out


def test_a_recorded_cycle_passes(tmp_path):
    code, out = check(tree(tmp_path, CYCLE, record=CYCLE_ARROWS))
    assert code == 0, out


def test_a_generated_header_counts_in_the_folder_its_path_names(tmp_path):
    files = dict(ONE_WAY, **{"library/low/d.cpp": '#include "high/generated.h"\n'})
    code, out = check(tree(tmp_path, files, record=[]))
    assert code == 1 and "library/low -> library/high" in out


def test_a_record_that_shrank_asks_for_the_update_and_update_shrinks_it(tmp_path):
    root = tree(tmp_path, ONE_WAY, record=CYCLE_ARROWS)
    code, out = check(root)
    assert code == 1 and "no longer lie on a cycle" in out
    code, out = check(root, "--update")
    assert code == 0, out
    assert check(root)[0] == 0
    kept = (root / "scripts" / "folder-cycles.txt").read_text()
    assert "->" not in kept


def test_update_never_records_a_new_cycle(tmp_path):
    root = tree(tmp_path, CYCLE, record=[])
    code, _ = check(root, "--update")
    assert code == 1
    assert "->" not in (root / "scripts" / "folder-cycles.txt").read_text()


# Two leaf folders of one top-level folder (high/x, high/y) and a low folder:
# each arrow runs between different leaves, so no leaf cycle closes, but the
# top-level folders high and low include each other.
TOP_CYCLE = {
    "library/low/a.h": "#pragma once\n",
    "library/low/a.cpp": '#include "high/y/c.h"\n',
    "library/high/x/b.cpp": '#include "low/a.h"\n',
    "library/high/y/c.h": "#pragma once\n",
}
TOP_ARROWS = ["library/high -> library/low", "library/low -> library/high"]


def test_a_cycle_between_top_level_folders_fails_only_the_top_level_check(tmp_path):
    root = tree(tmp_path, TOP_CYCLE, record=[], top_record=[])
    assert check(root)[0] == 0
    code, out = check(root, "--top")
    assert code == 1
    for arrow in TOP_ARROWS:
        assert arrow in out


def test_the_top_level_check_keeps_its_own_shrinking_record(tmp_path):
    root = tree(tmp_path, TOP_CYCLE, record=[], top_record=TOP_ARROWS)
    assert check(root, "--top")[0] == 0
    (root / "library/low/a.cpp").write_text("")
    code, out = check(root, "--top")
    assert code == 1 and "top-level-cycles.txt" in out
    assert check(root, "--top", "--update")[0] == 0
    assert "->" not in (root / "scripts" / "top-level-cycles.txt").read_text()
    assert "->" not in (root / "scripts" / "folder-cycles.txt").read_text()
