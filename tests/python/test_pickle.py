"""Trees cross process boundaries by pickle, as their plain data: every
parsed tree of the corpora loads back equal, writing the same SQL, and the
corpus transpiled through a process pool or a Dask bag of processes gives
the texts of one process."""

import concurrent.futures
import copy
import os
import pickle

import pytest

import _tarnwick_sql as tw

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
CORPORA = [("spider_select.txt", "sqlite"), ("gretel_select.txt", "mysql"), ("gretel_insert.txt", "mysql"),
           ("gretel_update.txt", "mysql"), ("gretel_delete.txt", "mysql")]
TARGET = "postgres"


def corpus(name):
    with open(os.path.join(DATA, name), encoding="utf-8") as lines:
        return [line.rstrip("\n") for line in lines if line.strip()]


def parsed(name, dialect):
    trees = []
    for sql in corpus(name):
        try:
            trees.append(tw.parse_one(sql, read=dialect))
        except tw.TarnwickError:
            pass
    return trees


@pytest.mark.parametrize("name, dialect", CORPORA)
def test_every_corpus_tree_loads_back_equal(name, dialect):
    trees = parsed(name, dialect)
    assert len(trees) > 0.9 * len(corpus(name))
    for tree in trees:
        loaded = pickle.loads(pickle.dumps(tree))
        assert type(loaded) is type(tree) and loaded.parent is None
        assert loaded == tree, tree.sql()
        assert loaded.sql(dialect=dialect) == tree.sql(dialect=dialect)


def test_every_protocol_and_the_nodes_that_are_not_parsed_roots():
    tree = tw.parse_one("WITH c AS (SELECT a, b FROM s.t) SELECT a + 1 AS x FROM c WHERE b IN (1, 'z')")
    child = tree.expressions[0]
    built = tw.select("a").from_("t").where("a > 1").where("b < 2")
    for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
        # A child travels as the root of its subtree, as a copy does.
        for node in (tree, child, built, copy.copy(child)):
            loaded = pickle.loads(pickle.dumps(node, protocol=protocol))
            assert loaded == node and loaded.sql() == node.sql() and loaded.parent is None
    # The loaded builder result builds on like the one it came from.
    assert pickle.loads(pickle.dumps(built)).where("c").sql() == built.where("c").sql()


@pytest.mark.parametrize("data, error, text", [
    ("SELECT 1", TypeError, "argument 'data': 'str' object cannot be converted to 'PyDict'"),
    ({}, tw.GenerateError, "Failed to decode AST expression: "),
    ({"no_such_kind": {}}, tw.GenerateError, "Failed to decode AST expression: "),
    ({"column": {"name": 5}}, tw.GenerateError, "Failed to decode AST expression: "),
])
def test_the_loader_refuses_what_is_no_plain_data_of_a_tree(data, error, text):
    with pytest.raises(error) as caught:
        tw._tree_from_plain_data(data)
    assert str(caught.value).startswith(text)


# What the workers run: module-level functions, so that they pickle by name.
def transpile_text(sql):
    return tw.transpile(sql, read="mysql", write=TARGET, unsupported_level="ignore")[0]


def write_tree(tree):
    return tree.sql(dialect=TARGET)


def read_tree(sql):
    return tw.parse_one(sql, read="mysql")


def statements():
    return [sql for sql in corpus("gretel_select.txt") + corpus("gretel_update.txt")
            if _parses(sql)]


def _parses(sql):
    try:
        tw.parse_one(sql, read="mysql")
        return True
    except tw.TarnwickError:
        return False


def test_a_process_pool_gives_the_texts_of_one_process():
    texts = statements()
    trees = [read_tree(sql) for sql in texts]
    with concurrent.futures.ProcessPoolExecutor(max_workers=3) as pool:
        # Texts in, texts out; trees out of the workers; trees into them.
        assert list(pool.map(transpile_text, texts, chunksize=128)) == [transpile_text(s) for s in texts]
        assert list(pool.map(read_tree, texts, chunksize=128)) == trees
        assert list(pool.map(write_tree, trees, chunksize=128)) == [write_tree(t) for t in trees]


def test_a_dask_bag_of_processes_gives_the_texts_of_one_process():
    bag = pytest.importorskip("dask.bag", reason="dask is not installed (Debian's python3-dask)")
    texts = statements()
    trees = [read_tree(sql) for sql in texts]
    assert bag.from_sequence(texts, npartitions=4).map(transpile_text).compute(scheduler="processes") == \
        [transpile_text(s) for s in texts]
    assert bag.from_sequence(texts, npartitions=4).map(read_tree).compute(scheduler="processes") == trees
    assert bag.from_sequence(trees, npartitions=4).map(write_tree).compute(scheduler="processes") == \
        [write_tree(t) for t in trees]
