"""Deeply nested statements on the roads to T-SQL and Fabric, whose boolean
rewrites walk every query: each nesting family finishes at depth 50 under
the default guards (a rewrite that visited a subtree again on every level
would not end), and at 60,000 levels with the guards lifted the process
ends with a result or the module's own exception, never a signal."""

import concurrent.futures
import os
import subprocess
import sys
import textwrap

import pytest

import _tarnwick_sql as tw

# Each family as (head, opening, middle, closing, tail): the statement
# nested n levels deep is head + opening * n + middle + closing * n + tail.
FAMILIES = {
    "derived": ("", "SELECT * FROM (", "SELECT a FROM t", ") AS s", ""),
    "scalar": ("", "SELECT a FROM t WHERE a = (", "SELECT a FROM t", ")", ""),
    "exists": ("", "SELECT a FROM t WHERE EXISTS (", "SELECT a FROM t", ")", ""),
    "in": ("", "SELECT a FROM t WHERE a IN (", "SELECT a FROM t", ")", ""),
    "case": ("SELECT ", "CASE WHEN a = 1 THEN ", "1", " END", " FROM t"),
    "cast": ("SELECT ", "CAST(", "a", " AS INT)", " FROM t"),
    "union": ("", "", "SELECT a FROM t", " UNION SELECT a FROM t", ""),
    "not": ("SELECT a FROM t WHERE ", "NOT ", "a = 1", "", ""),
    "parens": ("SELECT ", "(", "1", ")", ""),
}


UNLIMITED = ["maxParserDepth", "maxInputBytes", "maxTokens", "maxAstNodes", "maxAstDepth",
             "maxParenthesisDepth", "maxFunctionCallDepth"]


def nested(family, n):
    head, opening, middle, closing, tail = FAMILIES[family]
    return head + opening * n + middle + closing * n + tail


# What the rewrite must still have done on the deepest level.
DEEP_RESULTS = {
    "derived": (") AS s", 50),
    "scalar": ("WHERE a = (SELECT a FROM t", 50),
    "exists": ("WHERE EXISTS(SELECT a FROM t", 50),
    "in": ("WHERE a IN (SELECT a FROM t", 50),
    "case": ("CASE WHEN a = 1 THEN", 50),
    "cast": (" AS INT", 50),
    "union": ("UNION SELECT", 49),
    "not": ("NOT ", 50),
    "parens": ("(", 50),
}


@pytest.mark.parametrize("target", ["tsql", "fabric"])
@pytest.mark.parametrize("family", sorted(FAMILIES))
def test_nested_statements_rewrite_under_the_default_guards(family, target):
    [out] = tw.transpile(nested(family, 50), write=target)
    piece, count = DEEP_RESULTS[family]
    assert out.count(piece) >= count, out


@pytest.mark.parametrize("target", ["tsql", "fabric"])
def test_nested_predicates_in_value_positions_are_rewritten_on_every_level(target):
    # Predicates standing as values inside nested queries and CASE results
    # become CASE expressions on each level, whatever the depth.
    sql = "SELECT " + "(SELECT " * 40 + "a = 1" + " FROM t)" * 40
    [out] = tw.transpile(sql, write=target)
    assert out.count("CAST(CASE WHEN a = 1 THEN 1 WHEN NOT a = 1 THEN 0 ELSE NULL END AS BIT)") == 1
    sql = "SELECT " + "CASE WHEN a THEN " * 40 + "b > 1" + " END" * 40 + " FROM t"
    [out] = tw.transpile(sql, write=target)
    assert out.count("WHEN a <> 0 THEN") == 40
    assert out.count("CAST(CASE WHEN b > 1 THEN 1 WHEN NOT b > 1 THEN 0 ELSE NULL END AS BIT)") == 1


def test_pretty_nested_case_text_grows_linearly_with_the_depth():
    # Indentation stops growing at a fixed depth, so twice the levels write
    # about twice the text, on the T-SQL road and in format_sql alike.
    unlimited = {key: None for key in UNLIMITED}
    for write in (lambda sql: tw.transpile(sql, write="tsql", pretty=True, complexity_guard=unlimited)[0],
                  lambda sql: tw.format_sql(sql, "tsql")):
        small, large = (write(nested("case", n)) for n in (250, 500))
        assert small.count("WHEN a = 1") == 250
        assert len(large) < 2.2 * len(small), (len(small), len(large))


SANITIZED = bool(os.environ.get("TW_SANITIZED"))


def run_deep(target, name):
    """Transpiles one family nested past the guards in a fresh interpreter;
    gives its exit code and output."""
    head, opening, middle, closing, tail = FAMILIES[name]
    # Under the sanitizers (several times slower, with larger frames) a
    # third of the depth still crosses many stack segments.
    n = 60000
    if SANITIZED:
        n //= 3
    script = textwrap.dedent(f"""
        import _tarnwick_sql as tw
        unlimited = {{key: None for key in {UNLIMITED!r}}}
        sql = {head!r} + {opening!r} * {n} + {middle!r} + {closing!r} * {n} + {tail!r}
        try:
            tw.transpile(sql, write={target!r}, complexity_guard=unlimited)
            outcome = "result"
        except tw.TarnwickError as error:
            outcome = type(error).__name__
        print({target!r}, {name!r}, outcome, flush=True)
    """)
    env = dict(os.environ, PYTHONPATH=os.path.dirname(tw.__file__))
    proc = subprocess.run([sys.executable, "-c", script], env=env, capture_output=True, text=True,
                          timeout=1200 if SANITIZED else 600)
    return proc.returncode, proc.stdout, proc.stderr


def test_deep_nesting_with_the_guards_lifted_ends_without_a_signal():
    # Each family in its own process (a signal ends only that one), a few
    # at a time.
    runs = [(target, name) for target in ("tsql", "fabric") for name in FAMILIES]
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        results = list(pool.map(lambda run: run_deep(*run), runs))
    for (target, name), (code, out, err) in zip(runs, results):
        assert code == 0, (target, name, code, out[-2000:], err[-2000:])
        assert out.split() == [target, name, out.split()[-1]], out
