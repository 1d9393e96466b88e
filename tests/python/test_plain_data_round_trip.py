"""Every kind written as Python objects and read back as `generate` reads
dicts: in the object form (dicts) and in the test-only array form (lists of
fields in declaration order)."""

import os
import sys

import pytest

import _tarnwick_sql_probe as probe

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "library", "expressions"))
import gen_nodes  # noqa: E402

KINDS = len(gen_nodes.load(os.path.join(HERE, "..", "..", "library", "expressions", "catalogue")).kinds)
SHARDS = 8


@pytest.mark.parametrize("arrays", [False, True], ids=["objects", "arrays"])
@pytest.mark.parametrize("shard", range(SHARDS))
def test_every_kind_reads_back_from_python_objects(shard, arrays):
    first, last = shard * KINDS // SHARDS, (shard + 1) * KINDS // SHARDS
    assert probe.dict_round_trip(first, last, arrays) == []
