#!/usr/bin/env python3
"""Runs the pathological benchmarks one size per process and prints the
curves: time, time per input byte and peak memory (the process's maximum
resident set) at each size, and the time ratio per doubling of the size.
Flat time per byte (a ratio of 2 per doubling) means linear work.

    python3 bench/pathological.py [path/to/tarnwick_bench] [nested | curves | name-regex] [timeout-seconds]

The benchmark binary defaults to build/tarnwick_bench. `nested` prints only
the table of nested constructs (BM_NestedTranspile: each family at each
depth for every target, in milliseconds), `curves` only the curves; a regex
picks the curves to run (and leaves out the table); with neither, both are
printed. A size that runs past the timeout (default 300 s) ends its curve.

The curves named PY_* run a Python entry through the module built next to
the binary (its python/ folder), the result's dicts and lists included: the
road a caller of the module pays for. Where what the entry returns grows
faster than its input by the entry's own definition (a set-operation chain
whose every level lists the sources of all the branches below it), the
curve also counts the result's size and gives the ratio per doubling of the
time per unit of the result: flat (1.0) means work linear in what is
returned.
"""
import json
import math
import os
import re
import signal
import subprocess
import sys

CASES = {
    "BM_DollarTags": [1 << 10, 1 << 12, 1 << 14, 1 << 16, 1 << 18],
    "BM_NestedParens": [1 << 8, 1 << 10, 1 << 12, 1 << 14, 1 << 16],
    "BM_LongList": [1 << 10, 1 << 12, 1 << 14, 1 << 16, 1 << 18],
    "BM_Commas": [1, 2, 4, 8, 16],
    "BM_AnnotateNestedSubqueries": [625, 1250, 2500, 5000, 10000],
    "BM_AnnotateLongSum": [1 << 10, 1 << 12, 1 << 14, 1 << 16],
    "BM_ValidateManyAliases": [250, 500, 1000, 2000, 4000],
    "BM_ValidateLongSum": [1 << 10, 1 << 12, 1 << 14, 1 << 16],
    "BM_LintGroupedLongSum": [1 << 10, 1 << 12, 1 << 14, 1 << 16],
    "BM_AnalyzeUnionChain": [100, 200, 400, 800],
    "BM_AnalyzeWideSelect": [500, 1000, 2000, 4000],
    "BM_DiffLongSum": [500, 1000, 2000, 4000],
    "BM_DiffLongSumOfProducts": [500, 1000, 2000, 4000],
    "BM_DiffAndChain": [500, 1000, 2000, 4000],
    "BM_DiffUnionChain": [250, 500, 1000, 2000],
    "BM_NotChainToPostgres": [1 << 10, 1 << 12, 1 << 14, 1 << 16],
    "BM_PrettyNestedCase": [125, 250, 500, 1000],
    "BM_LineageWithSchemaStarCtesWidth": [512, 1024, 2048, 4096],
    "BM_LineageWithSchemaStarCtesChain": [16, 32, 64, 128],
    "BM_OutputColumnsWithSchemaStarCtesWidth": [512, 1024, 2048, 4096],
    "BM_OutputColumnsWithSchemaStarCtesChain": [16, 32, 64, 128],
    "BM_LineageLongCteChain": [512, 1024, 2048, 4096],
    "BM_DiffInList": [1024, 2048, 4096, 8192],
    "BM_ValidateWithSchemaWideTyped": [250, 500, 1000, 2000],
    "BM_QualifyTablesCteChain": [250, 500, 1000, 2000, 4000, 8000, 16000, 32000],
    "BM_OptimizeCteChain": [250, 500, 1000, 2000, 4000, 8000],
    "BM_TsqlNestedParens": [6250, 12500, 25000, 50000],
    "BM_TokenizeLongText": [1 << 17, 1 << 18, 1 << 19, 1 << 20],
    "BM_AnalyzeUnionOneTable": [60, 120, 240, 480],
    "BM_AnalyzeNestedCtes": [128, 256, 512, 1024],
    "BM_DiffNestedCtes": [128, 256, 512, 1024],
    "BM_OutputColumnsWithSchemaNestedCtes": [128, 256, 512, 1024],
    "BM_OutputColumnsWithSchemaUnreachedCtes": [16, 32, 64, 128],
    "BM_QualifyTablesNestedCtes": [128, 256, 512, 1024],
    "BM_OptimizeNestedCtes": [64, 128, 256, 512],
    "BM_ValidateWithSchemaNestedCtes": [128, 256, 512, 1024],
}

# The entry roads of pathological_bench.cpp: each entry over each family.
ROAD_ENTRIES = ["Analyze", "Validate", "ValidateWithSchema", "Lineage", "Diff", "Format", "Tokenize",
                "OpenLineage"]
ROAD_FAMILIES = {
    "JoinChain": [250, 500, 1000, 2000],
    "CteChain": [250, 500, 1000, 2000],
    "StarOverCtes": [250, 500, 1000, 2000],
    "NestedCtes": [32, 64, 128, 256],
    "NestedDerived": [32, 64, 128, 256],
    "UnionChain": [125, 250, 500, 1000],
    "WideSum": [500, 1000, 2000, 4000],
    "Comments": [1 << 12, 1 << 14, 1 << 16, 1 << 18],
}
for entry in ROAD_ENTRIES:
    for family, sizes in ROAD_FAMILIES.items():
        CASES[f"BM_{entry}_{family}"] = sizes


# The Python roads: each entry called once through the module (built next
# to the benchmark binary, in python/), the result written out as dicts and
# lists included. Each body sees `n` and `tw` and leaves the text it passed
# in `sql` and the call to time in `call`.
UNION_ALL = 'sql = " UNION ALL ".join(f"SELECT a FROM t{i}" for i in range(n))\n'
UNION_SCHEMA = 'schema = {"tables": [{"name": f"t{i}", "columns": [{"name": "a", "type": "INT"}]} for i in range(n)]}\n'
CTE_CHAIN = ('sql = "WITH c0 AS (SELECT a FROM t)" + "".join(f", c{i} AS (SELECT a FROM c{i - 1})" '
             'for i in range(1, n)) + f" SELECT a FROM c{n - 1}"\n')

NESTED_CTES = 'sql = "WITH c AS (" * n + "SELECT a FROM t" + ") SELECT a FROM c" * n\n'
NESTED_DERIVED = 'sql = "SELECT a FROM " + "(SELECT a FROM " * n + "t" + ") AS x" * n\n'
NESTED_CALLS = 'sql = "SELECT " + "ABS(" * n + "1" + ")" * n\n'
NESTED_SCALAR = 'sql = "SELECT a FROM t WHERE a = " + "(SELECT a FROM t WHERE a = " * n + "1" + ")" * n\n'
JOIN_CHAIN = 'sql = "SELECT t0.a FROM t0" + "".join(f" JOIN t{i} ON t{i}.a = t{i - 1}.a" for i in range(1, n))\n'
WIDE_SELECT = 'sql = "SELECT " + ", ".join(f"a{i}" for i in range(n)) + " FROM t"\n'
TABLE_T = 'schema = {"tables": [{"name": "t", "columns": [{"name": "a", "type": "INT"}, {"name": "b", "type": "INT"}]}]}\n'
UNLIMITED = ('unlimited = {k: None for k in ["maxParserDepth", "maxInputBytes", "maxTokens", "maxAstNodes", '
             '"maxAstDepth", "maxParenthesisDepth", "maxFunctionCallDepth"]}\n')
CHECKS = 'check_types=True, check_references=True, semantic=True'
# The size of a report of analyze_query: the origins it lists and the
# characters of the texts of its column uses.
REPORT_SIZE = ('def output(report):\n'
               '    def origins(projections): return sum(len(p["upstream"]) for p in projections)\n'
               '    return (origins(report["projections"]) + sum(origins(b["projections"]) for s in '
               'report["setOperations"] for b in s["branches"]) + sum(len(u["expressionSql"]) + '
               'len(u["references"]) for u in report["columnUses"]))\n')


def star_ctes(ctes, columns):
    return (f'schema = {{"tables": [{{"name": "t", "columns": [{{"name": f"c{{i}}", "type": "INT"}} '
            f'for i in range({columns})]}}]}}\n'
            f'sql = "WITH s0 AS (SELECT * FROM t)" + "".join(f", s{{i}} AS (SELECT * FROM s{{i - 1}})" '
            f'for i in range(1, {ctes})) + f" SELECT c0 FROM s{{{ctes} - 1}}"\n')


PYTHON_CASES = {
    "PY_Lineage_UnionChain": ([64, 128, 256, 512], UNION_ALL + 'call = lambda: tw.lineage("a", sql)'),
    "PY_LineageWithSchema_UnionChain": (
        [64, 128, 256, 512], UNION_ALL + UNION_SCHEMA + 'call = lambda: tw.lineage_with_schema("a", sql, schema)'),
    "PY_Lineage_LongCteChain": ([512, 1024, 2048, 4096], CTE_CHAIN + 'call = lambda: tw.lineage("a", sql)'),
    "PY_ValidateWithSchemaWideTyped": (
        [250, 500, 1000, 2000],
        'schema = {"tables": [{"name": "t", "columns": [{"name": f"c{i}", "type": "INT"} for i in range(2 * n)]}]}\n'
        'sql = "SELECT " + ", ".join(f"c{i} + 1 AS r{i}" for i in range(n)) + " FROM t"\n'
        'call = lambda: tw.validate_with_schema(sql, schema, check_types=True, semantic=True)'),
    # SELECT * CTEs over a wide table: 16 CTEs over N columns, N CTEs over
    # 256 columns, and N CTEs over 16 N columns (both at once).
    "PY_LineageWithSchema_StarCtesWidth": (
        [512, 1024, 2048, 4096], star_ctes(16, "n") + 'call = lambda: tw.lineage_with_schema("c0", sql, schema)'),
    "PY_LineageWithSchema_StarCtesChain": (
        [16, 32, 64, 128], star_ctes("n", 256) + 'call = lambda: tw.lineage_with_schema("c0", sql, schema)'),
    "PY_LineageWithSchema_StarCtesBoth": (
        [8, 16, 32, 64], star_ctes("n", "16 * n") + 'call = lambda: tw.lineage_with_schema("c0", sql, schema)'),
    "PY_OutputColumnsWithSchema_StarCtesWidth": (
        [512, 1024, 2048, 4096], star_ctes(16, "n") + 'call = lambda: tw.output_columns_with_schema(sql, schema)'),
    "PY_OutputColumnsWithSchema_StarCtesChain": (
        [16, 32, 64, 128], star_ctes("n", 256) + 'call = lambda: tw.output_columns_with_schema(sql, schema)'),
    "PY_OutputColumnsWithSchema_StarCtesBoth": (
        [8, 16, 32, 64], star_ctes("n", "16 * n") + 'call = lambda: tw.output_columns_with_schema(sql, schema)'),
    # N SELECT * CTEs over 256 columns, each over the table; the outer
    # query reads the first.
    "PY_OutputColumnsWithSchema_UnreachedCtes": (
        [16, 32, 64, 128],
        star_ctes(1, 256) + 'sql = "WITH " + ", ".join(f"s{i} AS (SELECT * FROM t)" for i in range(n)) + '
        '" SELECT c0 FROM s0"\n' + 'call = lambda: tw.output_columns_with_schema(sql, schema)'),
    # The nested CTEs (each body a WITH of its own) and the CTE chains of
    # the entries with CTE work; under the default guards where the entry
    # takes no guards of the caller's.
    "PY_OutputColumnsWithSchema_NestedCtes": (
        [16, 32, 64, 128], NESTED_CTES + TABLE_T + 'call = lambda: tw.output_columns_with_schema(sql, schema)'),
    # A plain chain of CTEs of one column, read through the schema.
    "PY_OutputColumnsWithSchema_CteChain": (
        [1024, 2048, 4096, 8192], CTE_CHAIN + TABLE_T + 'call = lambda: tw.output_columns_with_schema(sql, schema)'),
    "PY_LineageWithSchema_CteChain": (
        [1024, 2048, 4096, 8192], CTE_CHAIN + TABLE_T + 'call = lambda: tw.lineage_with_schema("a", sql, schema)'),
    "PY_AnalyzeQuery_NestedCtes": (
        [128, 256, 512, 1024], NESTED_CTES + UNLIMITED + 'call = lambda: tw.analyze_query(sql, complexity_guard=unlimited)'),
    "PY_AnalyzeQuery_CteChain": ([250, 500, 1000, 2000], CTE_CHAIN + 'call = lambda: tw.analyze_query(sql)'),
    "PY_Diff_NestedCtes": ([16, 32, 64, 128], NESTED_CTES + 'call = lambda: tw.diff(sql, sql)'),
    # Every leaf changed: each inner node is removed and inserted with its
    # subtree, nested in the edits of the nodes above it.
    "PY_Diff_UnionChainAllChanged": (
        [64, 128, 256, 512], UNION_ALL + 'call = lambda: tw.diff(sql, sql.replace("a", "z"))'),
    "PY_Diff_LongSumAllChanged": (
        [64, 128, 256, 500], 'sql = "SELECT " + " + ".join(["a * 2"] * n)\n'
        'call = lambda: tw.diff(sql, sql.replace("a", "z"))'),
    "PY_Diff_NestedCtesAllChanged": (
        [64, 128, 256, 500], NESTED_CTES + 'call = lambda: tw.diff(sql, sql.replace("a", "z"))'),
    "PY_Diff_CteChain": ([250, 500, 1000, 2000], CTE_CHAIN + 'call = lambda: tw.diff(sql, sql)'),
    "PY_QualifyTables_NestedCtes": (
        [16, 32, 64, 128], NESTED_CTES + 'tree = tw.parse_one(sql)\ncall = lambda: tw.qualify_tables(tree)'),
    "PY_QualifyTables_CteChain": (
        [250, 500, 1000, 2000], CTE_CHAIN + 'tree = tw.parse_one(sql)\ncall = lambda: tw.qualify_tables(tree)'),
    "PY_Optimize_NestedCtes": ([16, 32, 64, 128], NESTED_CTES + 'call = lambda: tw.optimize(sql)'),
    "PY_Optimize_CteChain": ([250, 500, 1000, 2000], CTE_CHAIN + 'call = lambda: tw.optimize(sql)'),
    "PY_ValidateWithSchema_NestedCtes": (
        [128, 256, 512, 1024],
        NESTED_CTES + TABLE_T + UNLIMITED +
        f'call = lambda: tw.validate_with_schema(sql, schema, {CHECKS}, complexity_guard=unlimited)'),
    "PY_ValidateWithSchema_CteChain": (
        [250, 500, 1000, 2000], CTE_CHAIN + TABLE_T + f'call = lambda: tw.validate_with_schema(sql, schema, {CHECKS})'),
    # Derived tables nested in FROM, calls nested in calls, a chain of
    # joins and a wide projection list.
    "PY_AnalyzeQuery_NestedDerived": (
        [500, 1000, 2000, 4000], NESTED_DERIVED + UNLIMITED + 'call = lambda: tw.analyze_query(sql, complexity_guard=unlimited)'),
    "PY_AnalyzeQuery_JoinChain": ([500, 1000, 2000, 4000], JOIN_CHAIN + 'call = lambda: tw.analyze_query(sql)'),
    "PY_AnalyzeQuery_JoinChainUnlimited": (
        [1000, 2000, 4000, 8000], JOIN_CHAIN + UNLIMITED + 'call = lambda: tw.analyze_query(sql, complexity_guard=unlimited)'),
    # A chain of n branches over n tables: each set operation's left branch
    # lists the sources of every branch below it, n * n / 2 in all.
    "PY_AnalyzeQuery_UnionChain": (
        [250, 500, 1000, 2000],
        UNION_ALL + UNLIMITED + REPORT_SIZE + 'call = lambda: tw.analyze_query(sql, complexity_guard=unlimited)'),
    # Scalar subqueries nested in WHERE: each level's column use shows its
    # condition, the text of every level below it included.
    "PY_AnalyzeQuery_NestedScalarSubqueries": (
        [125, 250, 500, 1000],
        NESTED_SCALAR + UNLIMITED + REPORT_SIZE + 'call = lambda: tw.analyze_query(sql, complexity_guard=unlimited)'),
    "PY_Transpile_NestedDerived": (
        [500, 1000, 2000, 4000],
        NESTED_DERIVED + UNLIMITED + 'call = lambda: tw.transpile(sql, write="tsql", complexity_guard=unlimited)'),
    "PY_Transpile_NestedCalls": (
        [500, 1000, 2000, 4000],
        NESTED_CALLS + UNLIMITED + 'call = lambda: tw.transpile(sql, write="mysql", complexity_guard=unlimited)'),
    # The builder: n chained calls, each on the result of the one before
    # (`sql` holds the texts passed in). A call on the newest value of a
    # chain edits its tree in place, so a chain costs its length.
    "PY_Builder_WhereChain": (
        [512, 1024, 2048, 4096], 'parts = [f"a{i} = 1" for i in range(n)]\nsql = " ".join(parts)\n'
        'def call():\n    q = tw.select("a").from_("t")\n    for p in parts: q = q.where(p)\n    return q'),
    "PY_Builder_JoinChain": (
        [512, 1024, 2048, 4096], 'parts = [f"t{i}" for i in range(n)]\nsql = " ".join(parts)\n'
        'def call():\n    q = tw.select("a").from_("t")\n    for p in parts: q = q.join(p)\n    return q'),
    "PY_Builder_CaseWhenChain": (
        [512, 1024, 2048, 4096], 'parts = [(f"a = {i}", f"{i}") for i in range(n)]\nsql = " ".join(c + t for c, t in parts)\n'
        'def call():\n    q = tw.case()\n    for c, t in parts: q = q.when(c, t)\n    return q'),
    "PY_Builder_AndChain": (
        [512, 1024, 2048, 4096], 'parts = [f"a{i} = 1" for i in range(n)]\nsql = " ".join(parts)\n'
        'def call():\n    q = tw.condition("a = 0")\n    for p in parts: q = q.and_(p)\n    return q'),
    # The calls that wrap their receiver: each value is the operand of the
    # next (a NOT of a NOT ..., an alias of an alias ...).
    "PY_Builder_NotChain": (
        [512, 1024, 2048, 4096], 'sql = "NOT " * n + "a"\n'
        'def call():\n    q = tw.condition("a")\n    for _ in range(n): q = q.not_()\n    return q'),
    "PY_Builder_NegChain": (
        [512, 1024, 2048, 4096], 'sql = "-" * n + "a"\n'
        'def call():\n    q = tw.condition("a")\n    for _ in range(n): q = -q\n    return q'),
    "PY_Builder_AsChain": (
        [512, 1024, 2048, 4096], 'parts = [f"x{i}" for i in range(n)]\nsql = " ".join(parts)\n'
        'def call():\n    q = tw.condition("a")\n    for p in parts: q = q.as_(p)\n    return q'),
    "PY_Builder_CastChain": (
        [512, 1024, 2048, 4096], 'sql = "INT " * n\n'
        'def call():\n    q = tw.condition("a")\n    for _ in range(n): q = q.cast("INT")\n    return q'),
    "PY_Builder_BetweenChain": (
        [512, 1024, 2048, 4096], 'sql = "".join(f"{i} {i + 1} " for i in range(n))\n'
        'def call():\n    q = tw.condition("a")\n    for i in range(n): q = q.between(i, i + 1)\n    return q'),
    "PY_Builder_IsinChain": (
        [512, 1024, 2048, 4096], 'sql = "".join(f"{i} " for i in range(n))\n'
        'def call():\n    q = tw.condition("a")\n    for i in range(n): q = q.isin(i)\n    return q'),
    "PY_Builder_OrderingChain": (
        [512, 1024, 2048, 4096], 'sql = "ASC DESC " * (n // 2)\n'
        'def call():\n    q = tw.condition("a")\n    for i in range(n): q = q.desc() if i % 2 else q.asc()\n    return q'),
    "PY_Lineage_WideSelect": ([500, 1000, 2000, 4000], WIDE_SELECT + 'call = lambda: tw.lineage("a0", sql)'),
    "PY_TranspileTsqlNestedParens": (
        [6250, 12500, 25000, 50000],
        'sql = "SELECT " + "(" * n + "1" + ")" * n\n' + UNLIMITED +
        'call = lambda: tw.transpile(sql, write="tsql", complexity_guard=unlimited)'),
}

PYTHON_RUNNER = """
import json, resource, sys, time
sys.path.insert(0, {path!r})
import _tarnwick_sql as tw
n = {size}
{body}
best = None
result = None
for _ in range(3):
    start = time.perf_counter()
    try:
        result = call()
    except tw.TarnwickError:
        pass
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
    if took > 1.0:
        break
rss = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0
size = output(result) if "output" in globals() and result is not None else None
print(json.dumps({{"ms": best * 1000.0, "bytes": len(sql), "rss": rss, "output": size}}))
"""


def run_python(binary, name, size, timeout):
    path = os.path.join(os.path.dirname(os.path.abspath(binary)), "python")
    body = PYTHON_CASES[name][1]
    script = PYTHON_RUNNER.format(path=path, size=size, body=body)
    proc = subprocess.Popen([sys.executable, "-c", script], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    timer = __import__("threading").Timer(timeout, lambda: proc.send_signal(signal.SIGKILL))
    timer.start()
    out, err = proc.communicate()
    timer.cancel()
    if proc.returncode == -signal.SIGKILL:
        return None
    if proc.returncode != 0:
        raise SystemExit(f"{name}/{size} failed: {err.decode(errors='replace')[-500:]}")
    report = json.loads(out)
    return report["ms"], report["bytes"], report["rss"], report["output"]


def run_one(binary, name, size, timeout=300.0):
    if name in PYTHON_CASES:
        return run_python(binary, name, size, timeout)
    cmd = [binary, f"--benchmark_filter=^{name}/{size}(/iterations:1)?$", "--benchmark_format=json",
           "--benchmark_min_time=0.2"]
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    timer = __import__("threading").Timer(timeout, lambda: proc.send_signal(signal.SIGKILL))
    timer.start()
    out = proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    timer.cancel()
    if status == signal.SIGKILL:
        return None
    if status != 0:
        raise SystemExit(f"{name}/{size} failed with status {status}")
    report = json.loads(out)
    bench = report["benchmarks"][0]
    if bench.get("error_occurred"):
        raise SystemExit(f"{name}/{size}: {bench.get('error_message')}")
    ms = bench["real_time"]  # the benchmarks report milliseconds
    return ms, bench["bytes"], usage.ru_maxrss / 1024.0, None  # ru_maxrss is in KiB


NESTED_DEPTHS = [16, 30, 50]


def nested_table(binary):
    listed = subprocess.run([binary, "--benchmark_list_tests=true", "--benchmark_filter=^BM_NestedTranspile/"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, check=True).stdout
    names = []
    for line in listed.split():
        name = line.rsplit("/", 1)[0]
        if name not in names:
            names.append(name)
    family = None
    for name in names:
        _, fam, target = name.split("/")
        if fam != family:
            family = fam
            print(f"BM_NestedTranspile/{fam} (ms at each depth)")
            print(f"  {'target':>12}" + "".join(f" {depth:>9}" for depth in NESTED_DEPTHS))
        cells = []
        for depth in NESTED_DEPTHS:
            try:
                run = run_one(binary, name, depth)
                cells.append(f"{run[0]:>9.2f}" if run else f"{'timeout':>9}")
            except SystemExit:
                cells.append(f"{'error':>9}")
        print(f"  {target:>12}" + "".join(f" {cell}" for cell in cells))


def per_doubling(previous, current):
    """The time ratio between two sizes scaled to one doubling of the size
    (2.0 for linear work, 4.0 for quadratic), as text; empty for the first
    size or a time too short to compare."""
    if previous is None or previous[1] <= 0.01 or current[0] <= previous[0]:
        return ""
    doublings = math.log2(current[0] / previous[0])
    return f"{(current[1] / previous[1]) ** (1.0 / doublings):.2f}"


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/tarnwick_bench"
    part = sys.argv[2] if len(sys.argv) > 2 else "all"
    timeout = float(sys.argv[3]) if len(sys.argv) > 3 else 300.0
    if part in ("all", "nested"):
        nested_table(binary)
        print()
    if part == "nested":
        return
    pick = re.compile(part) if part not in ("all", "curves") else None
    cases = dict(CASES)
    cases.update({name: sizes for name, (sizes, _) in PYTHON_CASES.items()})
    for name, sizes in cases.items():
        if pick and not pick.search(name):
            continue
        print(f"{name}")
        sized = name in PYTHON_CASES and "def output(" in PYTHON_CASES[name][1]
        extra = f" {'output':>10} {'per output':>10}" if sized else ""
        print(f"  {'size':>8} {'bytes':>10} {'time ms':>10} {'ns/byte':>8} {'peak MB':>8} {'x/doubling':>10}{extra}")
        previous = None
        for size in sizes:
            run = run_one(binary, name, size, timeout)
            if run is None:
                print(f"  {size:>8} {'':>10} {'> ' + str(int(timeout)) + ' s':>10}")
                break
            ms, nbytes, rss, output = run
            ratio = per_doubling(previous, (size, ms))
            line = f"  {size:>8} {int(nbytes):>10} {ms:>10.2f} {ms * 1e6 / nbytes:>8.2f} {rss:>8.1f} {ratio:>10}"
            if sized:
                # The time per unit of the result, per doubling of the size.
                per_output = ""
                if ratio and output and previous[2]:
                    doublings = math.log2(size / previous[0])
                    per_output = f"{(ms / output / (previous[1] / previous[2])) ** (1.0 / doublings):.2f}"
                line += f" {output or 0:>10} {per_output:>10}"
            print(line, flush=True)
            previous = (size, ms, output)
        print()


if __name__ == "__main__":
    main()
