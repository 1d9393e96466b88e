// The Python `diff`: the edits that turn one SQL statement into another, one
// dict per edit ("edit_type", "expression" and, for moves and updates,
// "source" and "target").
#include <optional>
#include <string_view>
#include <vector>

#include "entries/diff.h"
#include "entry.h"
#include "errors.h"
#include "helpers.h"
#include "module.h"
#include "plain_data.h"
#include "pyref.h"

namespace tarnwick::python {
namespace {

PyObject* edit_dict(const DiffEdit& edit) {
  PyRef dict(PyDict_New());
  if (!dict) return nullptr;
  const std::string_view kind = diff_edit_kind_text(edit.kind);
  if (!set_new_item(dict.get(), "edit_type", new_text(kind)) ||
      !set_new_item(dict.get(), "expression", plain_data_object(edit.expression()))) {
    return nullptr;
  }
  if (edit.kind == DiffEditKind::Insert || edit.kind == DiffEditKind::Remove) return dict.release();
  if (!set_new_item(dict.get(), "source", plain_data_object(edit.source)) ||
      !set_new_item(dict.get(), "target", plain_data_object(edit.target))) {
    return nullptr;
  }
  return dict.release();
}

}  // namespace

// diff(sql1, sql2, dialect="generic")
PyObject* py_diff(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"sql1", "sql2", "dialect"};
  static constexpr Parameters kParams = parameters("diff", kNames, 3, 2);
  PyObject* bound[3] = {nullptr, nullptr, nullptr};
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  const std::optional<std::string_view> sql1 = text_argument("diff", "sql1", bound[0]);
  if (!sql1) return nullptr;
  const std::optional<std::string_view> sql2 = text_argument("diff", "sql2", bound[1]);
  if (!sql2) return nullptr;
  std::optional<std::string_view> name;
  if (!optional_text_argument("diff", "dialect", bound[2], name, "generic")) return nullptr;
  const std::optional<DialectType> dialect = dialect_type_argument(*name);
  if (!dialect) return nullptr;
  std::optional<std::vector<DiffEdit>> edits = call_library_for(
      sql1->size() + sql2->size(), map_error_parse, [&] { return diff_sql(*sql1, *sql2, *dialect); });
  if (!edits) return nullptr;
  PyRef list(PyList_New(0));
  if (!list) return raise_result_conversion_error();
  for (const DiffEdit& edit : *edits) {
    if (!append_new_item(list.get(), edit_dict(edit))) return raise_result_conversion_error();
  }
  return list.release();
}

}  // namespace tarnwick::python
