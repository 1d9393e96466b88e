"""Every kind written as Python objects and read back as `generate` reads
dicts: in the object form (dicts) and in the test-only array form (lists of
fields in declaration order)."""

import pytest

import _tarnwick_sql_probe as probe

KINDS = 932
SHARDS = 8


@pytest.mark.parametrize("arrays", [False, True], ids=["objects", "arrays"])
@pytest.mark.parametrize("shard", range(SHARDS))
def test_every_kind_reads_back_from_python_objects(shard, arrays):
    first, last = shard * KINDS // SHARDS, (shard + 1) * KINDS // SHARDS
    assert probe.dict_round_trip(first, last, arrays) == []
