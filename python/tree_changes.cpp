// Python functions that change parsed trees: `qualify_tables`,
// `rename_tables`, `set_limit`, `set_offset` and `set_order_by`. Each decodes its `ast` argument into owned
// trees, runs the library operation on each with the interpreter lock released, and returns a list of new
// Expression objects for a list argument, else exactly one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ast_input.h"
#include "builder/tree_edits.h"
#include "entry.h"
#include "errors.h"
#include "expression.h"
#include "helpers.h"
#include "module.h"
#include "optimizer/qualify_tables.h"
#include "pyref.h"
#include "transforms/rename_tables/rename_tables.h"

namespace tarnwick::python {

namespace {

// Shapes the result after the caller's argument, not after the number of trees: a list of one
// gives back a list of one, an empty list an empty list, and a lone tree comes back bare. It calls
// the Python API, so it must run after the interpreter lock is back. The trees are taken by value
// and moved into their Python objects, not copied.
PyObject* take_single_transformed(bool input_was_list, std::vector<Expression> trees) {
  if (input_was_list) {
    PyRef list(PyList_New(static_cast<Py_ssize_t>(trees.size())));
    if (!list) return nullptr;
    for (std::size_t i = 0; i < trees.size(); ++i) {
      PyObject* item = expression_into_py(std::move(trees[i]));
      // Leaving early drops the partly filled list through its PyRef; the slots not yet set are
      // NULL, which a list's deallocation accepts.
      if (!item) return nullptr;
      // The list takes over the reference to `item`, so it is not released here. The macro does no
      // checks, which suits a new list whose slots are all still empty.
      PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), item);
    }
    return list.release();
  }
  // An argument that is not a list decodes to one tree and the edits keep the count, so this
  // guards an invariant; without it, `front()` on an empty vector would be undefined.
  if (trees.size() != 1) {
    PyErr_Format(PyExc_RuntimeError, "Expected 1 transformed expression, found %zu", trees.size());
    return nullptr;
  }
  return expression_into_py(std::move(trees.front()));
}

// Not given and None both leave `out` as it was. Given text is copied, so the result no longer
// depends on the Python object and can be read with the lock released.
bool optional_str(const char* function, const char* name, PyObject* value, std::optional<std::string>& out) {
  if (value == nullptr || value == Py_None) return true;
  const std::optional<std::string_view> text = text_argument(function, name, value);
  if (!text) return false;
  out = std::string(*text);
  return true;
}

// A name part given as text: None for none, never empty (an empty part
// would write no name).
bool optional_name(const char* function, const char* name, PyObject* value, std::optional<std::string>& out) {
  if (!optional_str(function, name, value, out)) return false;
  if (out && out->empty()) {
    PyErr_Format(PyExc_ValueError, "%s() argument '%s' must not be an empty name", function, name);
    return false;
  }
  return true;
}

// The table mapping: a dict or another mapping of str to str.
bool read_table_mapping(PyObject* mapping, TableRenames& out) {
  // Sets the error and gives false, so that each check below can report and leave in a single
  // return.
  const auto fail = [](const std::string& message) {
    PyErr_SetString(PyExc_RuntimeError, ("Failed to decode table mapping: " + message).c_str());
    return false;
  };
  // `PyMapping_Check` also accepts lists, tuples and strings, since they can be subscripted, so
  // these are turned away by type.
  if (!PyMapping_Check(mapping) || PyList_Check(mapping) || PyTuple_Check(mapping) ||
      PyUnicode_Check(mapping))
    return fail(std::string("expected a mapping, found ") + Py_TYPE(mapping)->tp_name);
  // The items come as a new list owned here: it keeps the keys and values alive during the loop,
  // and later changes to the mapping do not disturb its length.
  PyRef items(PyMapping_Items(mapping));
  if (!items) {
    // The error from `items()` is dropped so that the caller gets the same message as for a value
    // that is no mapping.
    PyErr_Clear();
    return fail(std::string("expected a mapping, found ") + Py_TYPE(mapping)->tp_name);
  }
  const Py_ssize_t n = PyList_GET_SIZE(items.get());
  for (Py_ssize_t i = 0; i < n; ++i) {
    PyObject* pair = PyList_GET_ITEM(items.get(), i);
    // A mapping class may yield anything from its `items()`, so the shape is tested before the
    // unchecked tuple macros read it.
    if (!PyTuple_Check(pair) || PyTuple_GET_SIZE(pair) != 2) return fail("mapping items must be pairs");
    PyObject* key = PyTuple_GET_ITEM(pair, 0);
    PyObject* value = PyTuple_GET_ITEM(pair, 1);
    if (!PyUnicode_Check(key)) return fail(std::string("keys must be str, found ") + Py_TYPE(key)->tp_name);
    if (!PyUnicode_Check(value))
      return fail(std::string("values must be str, found ") + Py_TYPE(value)->tp_name);
    Py_ssize_t key_size = 0;
    Py_ssize_t value_size = 0;
    // The bytes belong to the `str` object and are not freed here. Text that has no UTF-8 form,
    // such as a lone surrogate, fails with the interpreter's own error, which is left in place
    // instead of going through `fail`.
    const char* key_text = PyUnicode_AsUTF8AndSize(key, &key_size);
    if (!key_text) return false;
    const char* value_text = PyUnicode_AsUTF8AndSize(value, &value_size);
    if (!value_text) return false;
    // No table is named by nothing: an empty name would write no name.
    if (value_size == 0) return fail("table names must not be empty");
    // The explicit sizes keep text with an embedded NUL whole. If a key is given twice, the later
    // pair wins: ("a", "b") then ("a", "c") leaves "a" mapped to "c".
    out.insert_or_assign(std::string(key_text, static_cast<std::size_t>(key_size)),
                         std::string(value_text, static_cast<std::size_t>(value_size)));
  }
  return true;
}

}  // namespace

// qualify_tables(ast, *, db=None, catalog=None, dialect=None,
// canonicalize_table_aliases=False, alias_unaliased_tables=True,
// alias_unaliased_subqueries=True, alias_prefix="_",
// normalize_set_operation_subqueries=True)
PyObject* py_qualify_tables(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"ast",
                                           "db",
                                           "catalog",
                                           "dialect",
                                           "canonicalize_table_aliases",
                                           "alias_unaliased_tables",
                                           "alias_unaliased_subqueries",
                                           "alias_prefix",
                                           "normalize_set_operation_subqueries"};
  // Only `ast` may be given by position, and it is required; the other eight are keyword
  // arguments, and one not given leaves a null slot in `bound`.
  static constexpr Parameters kParams = parameters("qualify_tables", kNames, 1, 1);
  PyObject* bound[9];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  QualifyTablesOptions options;
  std::optional<std::string> dialect_name;
  std::optional<std::string> prefix;
  if (!optional_name("qualify_tables", "db", bound[1], options.db) ||
      !optional_name("qualify_tables", "catalog", bound[2], options.catalog) ||
      !optional_str("qualify_tables", "dialect", bound[3], dialect_name) ||
      !bool_argument("qualify_tables", "canonicalize_table_aliases", bound[4],
                     options.canonicalize_table_aliases) ||
      !bool_argument("qualify_tables", "alias_unaliased_tables", bound[5], options.alias_unaliased_tables) ||
      !bool_argument("qualify_tables", "alias_unaliased_subqueries", bound[6],
                     options.alias_unaliased_subqueries)) {
    return nullptr;
  }
  // Unlike `db` and `catalog`, the prefix does not take None: only leaving it out skips this
  // reading.
  if (bound[7] != nullptr) {
    const std::optional<std::string_view> text = text_argument("qualify_tables", "alias_prefix", bound[7]);
    if (!text) return nullptr;
    prefix = std::string(*text);
  }
  if (!bool_argument("qualify_tables", "normalize_set_operation_subqueries", bound[8],
                     options.normalize_set_operation_subqueries)) {
    return nullptr;
  }
  // A lone tree and a list of one both decode to one tree, so the difference has to be noted from
  // the argument itself.
  const bool input_was_list = PyList_Check(bound[0]);
  std::optional<std::vector<Expression>> trees = decode_ast_input(bound[0]);
  if (!trees) return nullptr;
  // Resolved after the trees, so when both `ast` and `dialect` are bad, the error for `ast` is the
  // one raised.
  if (dialect_name) {
    const std::optional<DialectType> dialect = dialect_type_argument(*dialect_name);
    if (!dialect) return nullptr;
    options.dialect = *dialect;
  }
  // An empty prefix counts as not given and keeps the default of the options.
  if (prefix && !prefix->empty()) options.alias_prefix = std::move(*prefix);
  // The lambda touches only C++ values owned by this call, the decoded trees and the copied
  // options, so no Python object is used without the lock.
  std::vector<Expression> qualified = without_gil([&] {
    for (Expression& tree : *trees) tree = qualify_tables_statement(std::move(tree), options);
    // `trees` is captured by reference, so without the explicit move the whole vector would be
    // copied.
    return std::move(*trees);
  });
  return take_single_transformed(input_was_list, std::move(qualified));
}

// rename_tables(ast, mapping, *, alias_renamed_tables=False,
// preserve_existing_aliases=True)
PyObject* py_rename_tables(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"ast", "mapping", "alias_renamed_tables",
                                           "preserve_existing_aliases"};
  static constexpr Parameters kParams = parameters("rename_tables", kNames, 2, 2);
  PyObject* bound[4];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  RenameTablesOptions options;
  if (!bool_argument("rename_tables", "alias_renamed_tables", bound[2], options.alias_renamed_tables) ||
      !bool_argument("rename_tables", "preserve_existing_aliases", bound[3],
                     options.preserve_existing_aliases)) {
    return nullptr;
  }
  const bool input_was_list = PyList_Check(bound[0]);
  std::optional<std::vector<Expression>> trees = decode_ast_input(bound[0]);
  if (!trees) return nullptr;
  TableRenames renames;
  if (!read_table_mapping(bound[1], renames)) return nullptr;
  // A failure of the walk is raised, not turned into a NULL tree.
  Result<std::vector<Expression>> renamed = without_gil([&]() -> Result<std::vector<Expression>> {
    for (Expression& tree : *trees) {
      Result<Expression> one = rename_tables_in_tree(std::move(tree), renames, options);
      // The first failure ends the call and no partial list is returned. The caller's trees are
      // unaffected, since the edits work on decoded copies.
      if (!one.ok()) return std::move(one).error();
      tree = std::move(*one);
    }
    return std::move(*trees);
  });
  if (!renamed.ok()) return map_error_transpile(std::move(renamed).error());
  return take_single_transformed(input_was_list, std::move(*renamed));
}

namespace {

// A count argument: an int (or an object usable as an index) within the
// unsigned 64-bit range; a negative or larger one raises OverflowError.
std::optional<std::uint64_t> count_argument(const char* function, const char* name, PyObject* value) {
  // A float is refused even when whole: 2.0 has no `__index__`.
  if (!PyIndex_Check(value)) {
    PyErr_Format(PyExc_TypeError, "%s() argument '%s' must be int, not %s", function, name,
                 Py_TYPE(value)->tp_name);
    return std::nullopt;
  }
  PyRef number(PyNumber_Index(value));
  if (!number) return std::nullopt;
  const unsigned long long n = PyLong_AsUnsignedLongLong(number.get());
  // The error value is also a legal count: 18446744073709551615 converts to the same bits as -1,
  // so only a pending exception tells failure from the largest value.
  if (n == static_cast<unsigned long long>(-1) && PyErr_Occurred()) return std::nullopt;
  return static_cast<std::uint64_t>(n);
}

using CountEdit = Result<Expression> (*)(Expression, std::uint64_t);

Result<Expression> limit_count(Expression tree, std::uint64_t limit) {
  return set_query_limit_count(std::move(tree), limit);
}

// The shared body of `set_limit` and `set_offset`, which differ only in their names and in the
// `edit` applied to each tree.
PyObject* set_count(const char* function, const char* name, CountEdit edit, PyObject* const* args,
                    Py_ssize_t nargs, PyObject* kwnames) {
  const char* const names[] = {"ast", name};
  // Built on each call because the names come from the arguments; it points into the local
  // `names`, which must outlive the binding.
  const Parameters params{function, names, 2, 2, 2, false};
  PyObject* bound[2];
  if (!bind_arguments(params, args, nargs, kwnames, bound)) return nullptr;
  // Read before the trees, so a bad count is reported without decoding `ast`.
  const std::optional<std::uint64_t> count = count_argument(function, name, bound[1]);
  if (!count) return nullptr;
  const bool input_was_list = PyList_Check(bound[0]);
  std::optional<std::vector<Expression>> trees = decode_ast_input(bound[0]);
  if (!trees) return nullptr;
  Result<std::vector<Expression>> edited = without_gil([&]() -> Result<std::vector<Expression>> {
    for (Expression& tree : *trees) {
      Result<Expression> one = edit(std::move(tree), *count);
      if (!one.ok()) return std::move(one).error();
      tree = std::move(*one);
    }
    return std::move(*trees);
  });
  // The error is turned into a Python exception only here, once the lock is held again.
  if (!edited.ok()) return map_error_transpile(std::move(edited).error());
  return take_single_transformed(input_was_list, std::move(*edited));
}

}  // namespace

// set_limit(ast, limit)
PyObject* py_set_limit(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return set_count("set_limit", "limit", &limit_count, args, nargs, kwnames);
}

// set_offset(ast, offset)
PyObject* py_set_offset(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return set_count("set_offset", "offset", &set_query_offset_count, args, nargs, kwnames);
}

// set_order_by(ast, order_by)
PyObject* py_set_order_by(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"ast", "order_by"};
  static constexpr Parameters kParams = parameters("set_order_by", kNames, 2, 2);
  PyObject* bound[2];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  const bool input_was_list = PyList_Check(bound[0]);
  std::optional<std::vector<Expression>> trees = decode_ast_input(bound[0]);
  if (!trees) return nullptr;
  // The ordering items take the same forms as `ast`: one Expression, one dict, or a list mixing
  // both. A lone item becomes a vector of one.
  std::optional<std::vector<Expression>> items = decode_ast_input(bound[1]);
  if (!items) return nullptr;
  std::vector<Expression> edited = without_gil([&] {
    // Each tree receives the same `items`, so they are passed without a move; moving them would
    // leave nothing dependable for the second tree.
    for (Expression& tree : *trees) tree = set_query_order_by(std::move(tree), *items);
    return std::move(*trees);
  });
  return take_single_transformed(input_was_list, std::move(edited));
}

}  // namespace tarnwick::python
