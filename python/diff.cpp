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

PyObject* node_value(const Expression* node, SharedNodeValues& values) {
  return node ? plain_data_object(*node, values) : plain_data_object(Expression(), values);
}

PyObject* edit_dict(const DiffEditView& edit, SharedNodeValues& values) {
  PyRef dict(PyDict_New());
  if (!dict) return nullptr;
  const std::string_view kind = diff_edit_kind_text(edit.kind);
  const Expression* expression = edit.kind == DiffEditKind::Remove ? edit.source : edit.target;
  if (!set_new_item(dict.get(), "edit_type", new_text(kind)) ||
      !set_new_item(dict.get(), "expression", node_value(expression, values))) {
    return nullptr;
  }
  if (edit.kind == DiffEditKind::Insert || edit.kind == DiffEditKind::Remove) return dict.release();
  if (!set_new_item(dict.get(), "source", node_value(edit.source, values)) ||
      !set_new_item(dict.get(), "target", node_value(edit.target, values))) {
    return nullptr;
  }
  return dict.release();
}

// The edits as dicts. A node that is itself an edit's node is written once:
// the removed parent holds the same object as the child's own remove, so
// edits that nest (every leaf changed) cost their nodes, not the square.
PyObject* edit_list(const std::vector<DiffEditView>& edits) {
  SharedNodeValues values;
  for (const DiffEditView& edit : edits) {
    if (edit.source) values.wanted.insert(edit.source);
    if (edit.target) values.wanted.insert(edit.target);
  }
  PyRef list(PyList_New(0));
  if (!list) return nullptr;
  for (const DiffEditView& edit : edits) {
    if (!append_new_item(list.get(), edit_dict(edit, values))) return nullptr;
  }
  return list.release();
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
  // The dicts are made while the trees live, with the interpreter lock
  // taken back for them where the work runs without it.
  PyObject* made = nullptr;
  const auto visit = [&made](const std::vector<DiffEditView>& edits) {
    const PyGILState_STATE state = PyGILState_Ensure();
    made = edit_list(edits);
    if (made == nullptr) raise_result_conversion_error();
    PyGILState_Release(state);
  };
  const std::optional<bool> done = call_library_for(sql1->size() + sql2->size(), map_error_parse, [&] {
    return view_diff_sql(*sql1, *sql2, *dialect, visit);
  });
  PyRef list(made);
  if (!done || !list) return nullptr;
  return list.release();
}

}  // namespace tarnwick::python
