// The Python lineage functions: `lineage`, `lineage_at` and their schema
// variants, `source_tables`, `output_columns` and
// `output_columns_with_schema`. Each reads its arguments, resolves the
// dialect, reads the schema (schema variants), traces or lists with the
// interpreter lock released and writes the result as dicts and lists.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "entries/lineage.h"
#include "entry.h"
#include "errors.h"
#include "helpers.h"
#include "module.h"
#include "plain_data.h"
#include "pyref.h"
#include "schema/build_schema.h"
#include "schema_readers.h"

namespace tarnwick::python {
namespace {

PyObject* optional_int(const std::optional<std::size_t>& value) {
  if (!value) Py_RETURN_NONE;
  return PyLong_FromSize_t(*value);
}

PyObject* optional_text(const std::optional<std::string>& value) {
  if (!value) Py_RETURN_NONE;
  return new_text(*value);
}

// The addresses of the nodes' expressions and sources. Nodes share them
// (a set operation's node holds its query, its branch nodes the operands
// inside it, leaves their parent's source): each is built once, and every
// node that holds it, or holds a tree around it, gets that one value.
std::unordered_set<const Expression*> node_trees(const LineageNode& root) {
  std::unordered_set<const Expression*> out;
  std::vector<const LineageNode*> stack{&root};
  while (!stack.empty()) {
    const LineageNode* node = stack.back();
    stack.pop_back();
    out.insert(&node->expression.get());
    out.insert(&node->source.get());
    for (const LineageNode& child : node->downstream) stack.push_back(&child);
  }
  return out;
}

// The dict of one node, its "downstream" list left empty for the caller.
PyObject* node_fields(const LineageNode& node, SharedNodeValues& values, PyObject*& children) {
  PyRef dict(PyDict_New());
  PyRef list(PyList_New(0));
  if (!dict || !list) return nullptr;
  children = list.get();
  if (!set_new_item(dict.get(), "name", new_text(node.name)) ||
      !set_new_item(dict.get(), "expression", plain_data_object(node.expression, values)) ||
      !set_new_item(dict.get(), "source", plain_data_object(node.source, values)) ||
      !set_new_item(dict.get(), "downstream", list.release()) ||
      !set_new_item(dict.get(), "source_name", new_text(node.source_name)) ||
      !set_new_item(dict.get(), "source_kind", new_text(lineage_source_kind_text(node.source_kind)))) {
    return nullptr;
  }
  if (node.source_alias && !set_new_item(dict.get(), "source_alias", new_text(*node.source_alias)))
    return nullptr;
  if (node.set_branch) {
    PyRef branch(PyDict_New());
    if (!branch ||
        !set_new_item(branch.get(), "operator", new_text(lineage_set_operator_text(node.set_branch->op))) ||
        !set_new_item(branch.get(), "ordinal", PyLong_FromUnsignedLongLong(node.set_branch->ordinal)) ||
        !set_new_item(branch.get(), "all", PyBool_FromLong(node.set_branch->all)) ||
        !set_new_item(dict.get(), "set_branch", branch.release())) {
      return nullptr;
    }
  }
  if (!set_new_item(dict.get(), "reference_node_name", new_text(node.reference_node_name))) return nullptr;
  return dict.release();
}

// Pauses the cyclic collector while a result is built. A large result
// (every level of a chain of wide queries) is millions of new dicts and
// lists, and each collection the allocations set off walks all of them
// again; they form no cycles, and no Python code runs meanwhile.
class CollectorPause {
 public:
  CollectorPause() {
#if PY_VERSION_HEX >= 0x030A0000
    was_enabled_ = PyGC_Disable() == 1;
#endif
  }
  ~CollectorPause() {
#if PY_VERSION_HEX >= 0x030A0000
    if (was_enabled_) PyGC_Enable();
#endif
  }
  CollectorPause(const CollectorPause&) = delete;
  CollectorPause& operator=(const CollectorPause&) = delete;

 private:
  bool was_enabled_ = false;
};

// The dict of a lineage tree. An explicit stack keeps any depth off the C
// stack; a subtree that several nodes hold (the operands of a chain of set
// operations) is one Python object, so the result grows with the tree, not
// with the sum of what its nodes hold.
PyObject* node_dict(const LineageNode& root) {
  const CollectorPause pause;
  SharedNodeValues values;
  values.wanted = node_trees(root);
  PyObject* children = nullptr;
  PyRef out(node_fields(root, values, children));
  if (!out) return nullptr;
  // (node, the list its dict goes into); children are pushed last first, so
  // each list is filled in the tree's order.
  std::vector<std::pair<const LineageNode*, PyObject*>> stack;
  auto push_children = [&stack](const LineageNode& node, PyObject* list) {
    for (auto it = node.downstream.rbegin(); it != node.downstream.rend(); ++it)
      stack.emplace_back(&*it, list);
  };
  push_children(root, children);
  while (!stack.empty()) {
    const auto [node, list] = stack.back();
    stack.pop_back();
    PyRef dict(node_fields(*node, values, children));
    if (!dict || PyList_Append(list, dict.get()) != 0) return nullptr;
    push_children(*node, children);
  }
  return out.release();
}

PyObject* column_dict(const OutputColumn& column) {
  PyRef dict(PyDict_New());
  if (!dict) return nullptr;
  bool ok = true;
  switch (column.kind) {
    case OutputColumnKind::Named:
      ok = set_new_item(dict.get(), "kind", new_text("named")) &&
           set_new_item(dict.get(), "name", optional_text(column.name)) &&
           set_new_item(dict.get(), "ordinal", optional_int(column.ordinal));
      break;
    case OutputColumnKind::Unnamed:
      ok = set_new_item(dict.get(), "kind", new_text("unnamed")) &&
           set_new_item(dict.get(), "ordinal", optional_int(column.ordinal));
      break;
    case OutputColumnKind::Wildcard:
      ok = set_new_item(dict.get(), "kind", new_text("wildcard")) &&
           set_new_item(dict.get(), "qualifier", optional_text(column.name)) &&
           set_new_item(dict.get(), "startOrdinal", optional_int(column.ordinal));
      break;
  }
  return ok ? dict.release() : nullptr;
}

PyObject* output_columns_dict(const OutputColumns& columns) {
  PyRef dict(PyDict_New());
  PyRef list(PyList_New(0));
  if (!dict || !list) return nullptr;
  for (const OutputColumn& column : columns.columns) {
    PyRef item(column_dict(column));
    if (!item || PyList_Append(list.get(), item.get()) != 0) return nullptr;
  }
  if (!set_new_item(dict.get(), "columns", list.release()) ||
      !set_new_item(dict.get(), "ordinalComplete", PyBool_FromLong(columns.ordinal_complete))) {
    return nullptr;
  }
  return dict.release();
}

// The dialect argument (default "generic").
std::optional<DialectType> read_dialect(const char* function, PyObject* value) {
  std::string_view name = "generic";
  if (value != nullptr) {
    const std::optional<std::string_view> given = text_argument(function, "dialect", value);
    if (!given) return std::nullopt;
    name = *given;
  }
  return dialect_type_argument(name);
}

// The schema argument, built for the dialect with the lock held.
std::optional<SchemaInfo> read_schema(PyObject* value, DialectType dialect) {
  Result<ValidationSchema> read = read_validation_schema(value);
  if (!read.ok()) {
    PyRef message(new_text(kInvalidSchemaPrefix + read.error().message));
    if (message) PyErr_SetObject(PyExc_ValueError, message.get());
    return std::nullopt;
  }
  return build_schema(*read, dialect);
}

// The target from a `column` (str) or an `ordinal` (non-negative int).
std::optional<ColumnTarget> read_target(const char* function, PyObject* value, bool by_ordinal) {
  if (!by_ordinal) {
    const std::optional<std::string_view> column = text_argument(function, "column", value);
    if (!column) return std::nullopt;
    return ColumnTarget{std::string(*column), std::nullopt};
  }
  if (!PyLong_Check(value)) {
    PyErr_Format(PyExc_TypeError, "%s() argument 'ordinal' must be int, not %s", function,
                 Py_TYPE(value)->tp_name);
    return std::nullopt;
  }
  const unsigned long long number = PyLong_AsUnsignedLongLong(value);
  if (number == static_cast<unsigned long long>(-1) && PyErr_Occurred()) return std::nullopt;
  return ColumnTarget{std::nullopt, number};
}

// The four lineage functions: (target, sql[, schema], dialect).
PyObject* lineage_call(const Parameters& params, bool by_ordinal, bool with_schema, PyObject* const* args,
                       Py_ssize_t nargs, PyObject* kwnames) {
  const char* function = params.function;
  PyObject* bound[4] = {nullptr, nullptr, nullptr, nullptr};
  if (!bind_arguments(params, args, nargs, kwnames, bound)) return nullptr;
  const std::optional<ColumnTarget> target = read_target(function, bound[0], by_ordinal);
  if (!target) return nullptr;
  const std::optional<std::string_view> sql = text_argument(function, "sql", bound[1]);
  if (!sql) return nullptr;
  const std::optional<DialectType> dialect = read_dialect(function, bound[with_schema ? 3 : 2]);
  if (!dialect) return nullptr;
  std::optional<SchemaInfo> schema;
  if (with_schema) {
    schema = read_schema(bound[2], *dialect);
    if (!schema) return nullptr;
  }
  const SchemaLookup* lookup = schema ? &*schema : nullptr;
  std::optional<LineageNode> node = call_library_for(sql->size(), map_error_transpile, [&] {
    return lineage_of_sql(*sql, *dialect, *target, lookup, with_schema);
  });
  if (!node) return nullptr;
  PyObject* out = node_dict(*node);
  return out ? out : raise_result_conversion_error();
}

PyObject* output_columns_call(const Parameters& params, bool with_schema, PyObject* const* args,
                              Py_ssize_t nargs, PyObject* kwnames) {
  const char* function = params.function;
  PyObject* bound[3] = {nullptr, nullptr, nullptr};
  if (!bind_arguments(params, args, nargs, kwnames, bound)) return nullptr;
  const std::optional<std::string_view> sql = text_argument(function, "sql", bound[0]);
  if (!sql) return nullptr;
  const std::optional<DialectType> dialect = read_dialect(function, bound[with_schema ? 2 : 1]);
  if (!dialect) return nullptr;
  std::optional<SchemaInfo> schema;
  if (with_schema) {
    schema = read_schema(bound[1], *dialect);
    if (!schema) return nullptr;
  }
  const SchemaLookup* lookup = schema ? &*schema : nullptr;
  std::optional<OutputColumns> columns = call_library_for(sql->size(), map_error_transpile, [&] {
    return output_columns_of_sql(*sql, *dialect, lookup, with_schema);
  });
  if (!columns) return nullptr;
  PyObject* out = output_columns_dict(*columns);
  return out ? out : raise_result_conversion_error();
}

}  // namespace

// lineage(column, sql, dialect="generic")
PyObject* py_lineage(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"column", "sql", "dialect"};
  static constexpr Parameters kParams = parameters("lineage", kNames, 3, 2);
  return lineage_call(kParams, false, false, args, nargs, kwnames);
}

// lineage_with_schema(column, sql, schema, dialect="generic")
PyObject* py_lineage_with_schema(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"column", "sql", "schema", "dialect"};
  static constexpr Parameters kParams = parameters("lineage_with_schema", kNames, 4, 3);
  return lineage_call(kParams, false, true, args, nargs, kwnames);
}

// lineage_at(ordinal, sql, dialect="generic")
PyObject* py_lineage_at(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"ordinal", "sql", "dialect"};
  static constexpr Parameters kParams = parameters("lineage_at", kNames, 3, 2);
  return lineage_call(kParams, true, false, args, nargs, kwnames);
}

// lineage_at_with_schema(ordinal, sql, schema, dialect="generic")
PyObject* py_lineage_at_with_schema(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"ordinal", "sql", "schema", "dialect"};
  static constexpr Parameters kParams = parameters("lineage_at_with_schema", kNames, 4, 3);
  return lineage_call(kParams, true, true, args, nargs, kwnames);
}

// output_columns(sql, dialect="generic")
PyObject* py_output_columns(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"sql", "dialect"};
  static constexpr Parameters kParams = parameters("output_columns", kNames, 2, 1);
  return output_columns_call(kParams, false, args, nargs, kwnames);
}

// output_columns_with_schema(sql, schema, dialect="generic")
PyObject* py_output_columns_with_schema(PyObject*, PyObject* const* args, Py_ssize_t nargs,
                                        PyObject* kwnames) {
  static constexpr const char* kNames[] = {"sql", "schema", "dialect"};
  static constexpr Parameters kParams = parameters("output_columns_with_schema", kNames, 3, 2);
  return output_columns_call(kParams, true, args, nargs, kwnames);
}

// source_tables(column, sql, dialect="generic")
PyObject* py_source_tables(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"column", "sql", "dialect"};
  static constexpr Parameters kParams = parameters("source_tables", kNames, 3, 2);
  PyObject* bound[3] = {nullptr, nullptr, nullptr};
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  const std::optional<std::string_view> column = text_argument("source_tables", "column", bound[0]);
  if (!column) return nullptr;
  const std::optional<std::string_view> sql = text_argument("source_tables", "sql", bound[1]);
  if (!sql) return nullptr;
  const std::optional<DialectType> dialect = read_dialect("source_tables", bound[2]);
  if (!dialect) return nullptr;
  const std::string name(*column);
  std::optional<std::vector<std::string>> names = call_library_for(
      sql->size(), map_error_transpile, [&] { return source_tables_of_sql(*sql, *dialect, name); });
  if (!names) return nullptr;
  PyRef list(PyList_New(0));
  if (!list) return raise_result_conversion_error();
  for (const std::string& n : *names) {
    PyRef item(new_text(n));
    if (!item || PyList_Append(list.get(), item.get()) != 0) return raise_result_conversion_error();
  }
  return list.release();
}

}  // namespace tarnwick::python
