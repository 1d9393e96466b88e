// The Python function `optimize`: parses SQL in a dialect, runs the whole
// optimizer rule list over each statement and returns the optimized SQL in
// the same dialect.
#include <optional>
#include <string>
#include <string_view>

#include "dialects/mod.h"
#include "entries/optimize.h"
#include "entry.h"
#include "errors.h"
#include "helpers.h"
#include "module.h"

namespace tarnwick::python {

// optimize(sql, dialect=None, *, read=None)
PyObject* py_optimize(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"sql", "dialect", "read"};
  static constexpr Parameters kParams = parameters("optimize", kNames, 2, 1);
  PyObject* bound[3];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  const std::optional<std::string_view> sql = text_argument("optimize", "sql", bound[0]);
  if (!sql) return nullptr;
  std::optional<std::string_view> dialect_name;
  std::optional<std::string_view> read_name;
  if (!optional_text_argument("optimize", "dialect", bound[1], dialect_name) ||
      !optional_text_argument("optimize", "read", bound[2], read_name)) {
    return nullptr;
  }
  if (!check_read_name("optimize", read_name)) return nullptr;
  // `read` wins over `dialect`.
  const std::string_view name = read_name ? *read_name : dialect_name ? *dialect_name : "generic";
  const std::optional<Dialect> dialect = dialect_argument(name);
  if (!dialect) return nullptr;
  const std::optional<std::string> text =
      call_library_for(sql->size(), map_error_transpile, [&] { return optimize_sql(*sql, *dialect); });
  if (!text) return nullptr;
  return new_text(*text);
}

}  // namespace tarnwick::python
