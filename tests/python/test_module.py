"""Module start-up: registered names, their order, dialects() and version()."""

import inspect
import pathlib
import pydoc
import re

import pytest

import _tarnwick_sql as tw

# Every module function in registration order, with its text signature.
FUNCTIONS = [
    ("select", "(*expressions, dialect=None, copy=True)"),
    ("from_", "(expression, dialect=None, copy=True)"),
    ("column", "(name, table=None)"),
    ("col", "(name, table=None)"),
    ("table_", "(name)"),
    ("convert", "(value, copy=False)"),
    ("lit", "(value)"),
    ("condition", "(expression, dialect=None, copy=True)"),
    ("and_", "(*expressions, dialect=None, copy=True, wrap=True)"),
    ("or_", "(*expressions, dialect=None, copy=True, wrap=True)"),
    ("not_", "(expression, dialect=None, copy=True)"),
    ("alias_", "(expression, alias, dialect=None, copy=True)"),
    ("func", "(name, *args, dialect=None, copy=True)"),
    ("_builder_builtin", "(name, *args)"),
    ("extract", "(field, expression)"),
    ("case", "(expression=None, dialect=None, copy=True)"),
    ("update", "(table, properties=None, where=None, from_=None, dialect=None, copy=True)"),
    ("delete", "(table, where=None, dialect=None, copy=True)"),
    ("insert", "(expression, into, columns=None, dialect=None, copy=True)"),
    ("merge_into", "(target, dialect=None, copy=True)"),
    ("union", "(left, right, distinct=True, dialect=None, copy=True)"),
    ("intersect", "(left, right, distinct=True, dialect=None, copy=True)"),
    ("except_", "(left, right, distinct=True, dialect=None, copy=True)"),
    ("transpile", "(sql, read=None, write=None, *, identity=True, error_level=None, "
     "unsupported_level=None, pretty=False, max_unsupported=None, complexity_guard=None)"),
    ("parse", "(sql, read=None, dialect=None, *, error_level=None, complexity_guard=None)"),
    ("parse_one", "(sql, read=None, dialect=None, *, into=None, error_level=None, "
     "complexity_guard=None)"),
    ("parse_data_type", "(sql, read=None, dialect=None, *, error_level=None, "
     "complexity_guard=None)"),
    ("generate", "(ast, dialect='generic', *, pretty=False)"),
    ("_tree_from_plain_data", "(data)"),
    ("format_sql", "(sql, dialect='generic', *, max_input_bytes=None, max_tokens=None, "
     "max_ast_nodes=None, max_set_op_chain=None)"),
    ("validate", "(sql, dialect='generic', *, strict_syntax=False, semantic=False, "
     "complexity_guard=None)"),
    ("validate_with_schema", "(sql, schema, dialect='generic', *, check_types=False, "
     "check_references=False, strict=None, semantic=False, strict_syntax=False, "
     "complexity_guard=None, function_catalog=None)"),
    ("optimize", "(sql, dialect=None, *, read=None)"),
    ("lineage", "(column, sql, dialect='generic')"),
    ("lineage_with_schema", "(column, sql, schema, dialect='generic')"),
    ("lineage_at", "(ordinal, sql, dialect='generic')"),
    ("lineage_at_with_schema", "(ordinal, sql, schema, dialect='generic')"),
    ("output_columns", "(sql, dialect='generic')"),
    ("output_columns_with_schema", "(sql, schema, dialect='generic')"),
    ("source_tables", "(column, sql, dialect='generic')"),
    ("openlineage_column_lineage", "(sql, options)"),
    ("openlineage_job_event", "(sql, options)"),
    ("openlineage_run_event", "(sql, options)"),
    ("analyze_query", "(sql, options=None, dialect='generic', *, complexity_guard=None)"),
    ("diff", "(sql1, sql2, dialect='generic')"),
    ("tokenize", "(sql, dialect='generic')"),
    ("annotate_types", "(sql, schema=None, dialect='generic')"),
    ("qualify_tables", "(ast, *, db=None, catalog=None, dialect=None, "
     "canonicalize_table_aliases=False, alias_unaliased_tables=True, "
     "alias_unaliased_subqueries=True, alias_prefix='_', "
     "normalize_set_operation_subqueries=True)"),
    ("set_limit", "(ast, limit)"),
    ("set_offset", "(ast, offset)"),
    ("set_order_by", "(ast, order_by)"),
    ("rename_tables", "(ast, mapping, *, alias_renamed_tables=False, "
     "preserve_existing_aliases=True)"),
    ("dialects", "()"),
    ("version", "()"),
]
FUNCTION_NAMES = [name for name, _ in FUNCTIONS]
# The first sentence of the descriptions that say more than one line.
DOCS = {"annotate_types": "Parse SQL and annotate the AST with inferred type information."}
EXCEPTIONS = ["TarnwickError", "ParseError", "GenerateError", "TranspileError",
              "ValidationError", "ColumnResolutionError"]

DIALECTS = [
    "athena", "bigquery", "clickhouse", "cockroachdb", "datafusion", "databricks", "doris",
    "dremio", "drill", "druid", "duckdb", "dune", "exasol", "fabric", "generic", "hana", "hive",
    "materialize", "mysql", "oracle", "postgres", "presto", "redshift", "risingwave",
    "singlestore", "snowflake", "solr", "spark", "sqlite", "starrocks", "tableau", "teradata",
    "tidb", "trino", "tsql", "vertica",
]


def registered_functions():
    return [name for name in tw.__all__ if name in FUNCTION_NAMES]


def test_all_lists_every_name_once_in_registration_order():
    names = tw.__all__
    assert isinstance(names, list)
    assert all(type(name) is str for name in names)
    assert len(names) == len(set(names))
    functions = registered_functions()
    # Functions come first, in table order (functions of later work may be missing).
    assert names[: len(functions)] == functions
    assert functions == [n for n in FUNCTION_NAMES if n in functions]
    assert {"tokenize", "dialects", "version"} <= set(functions)
    # Then the exceptions in their fixed order, the warning class, and __version__ last.
    assert names[len(functions): len(functions) + 7] == EXCEPTIONS + ["UnsupportedWarning"]
    assert names[-1] == "__version__"
    for name in names:
        assert hasattr(tw, name)


def test_module_functions_are_plain_functions_of_the_module():
    for name in registered_functions():
        function = getattr(tw, name)
        assert function.__module__ == "_tarnwick_sql"
        assert function.__name__ == name
        assert function.__self__ is tw
        signature = dict(FUNCTIONS)[name]
        assert str(inspect.signature(function)) == signature
        assert function.__text_signature__.replace('"', "'") == signature
        # A description follows the signature, so help() has something to
        # show under it.
        assert isinstance(function.__doc__, str) and function.__doc__.strip()
        assert not function.__doc__.startswith("--")
        help_text = pydoc.render_doc(function, renderer=pydoc.plaintext)
        assert name + signature in help_text
        # help() indents every line of the description.
        for line in function.__doc__.strip().splitlines():
            assert line.strip() in help_text
        if name in DOCS:
            assert function.__doc__.startswith(DOCS[name])


def test_module_docstring_is_empty():
    assert tw.__doc__ == ""


def test_version():
    assert tw.version() == "0.13.2"
    assert tw.__version__ == "0.13.2"


def test_version_matches_the_package_metadata():
    # The module's version comes from the build's project version; the wheel
    # takes its own from pyproject.toml. The two must agree.
    pyproject = pathlib.Path(__file__).resolve().parents[2] / "pyproject.toml"
    found = re.search(r'^version\s*=\s*"([^"]*)"', pyproject.read_text(), re.MULTILINE)
    assert found is not None
    assert tw.version() == found.group(1)


def test_dialects_fixed_list():
    names = tw.dialects()
    assert names == DIALECTS
    assert names[4] == "datafusion" and names[5] == "databricks"
    assert "postgres" in names and "postgresql" not in names
    names.append("changed")
    names[0] = "x"
    assert tw.dialects() == DIALECTS


def test_every_listed_dialect_is_accepted_by_tokenize():
    for name in tw.dialects():
        assert tw.tokenize("SELECT 1", name)


@pytest.mark.parametrize("function", [tw.dialects, tw.version])
def test_argumentless_functions_refuse_arguments(function):
    with pytest.raises(TypeError, match="takes no arguments"):
        function(1)
    with pytest.raises(TypeError):
        function(x=1)


def test_reimport_shares_classes():
    import importlib.util
    import sys

    spec = importlib.util.find_spec("_tarnwick_sql")
    again = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(again)
    assert again is not sys.modules["_tarnwick_sql"]
    assert again.ParseError is tw.ParseError
    assert again.__all__ == tw.__all__
