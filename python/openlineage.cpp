// The Python OpenLineage functions: `openlineage_column_lineage`,
// `openlineage_job_event` and `openlineage_run_event`. Each reads its
// options into an owned record, builds with the interpreter lock released
// and writes the result as dicts and lists (JSON objects keep their keys in
// byte order).
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "entry.h"
#include "errors.h"
#include "helpers.h"
#include "module.h"
#include "openlineage/openlineage.h"
#include "pyref.h"
#include "schema_readers.h"
#include "stack.h"

namespace tarnwick::python {
namespace {

using ast_json::JsonValue;

// Declared ahead because the two functions call each other: arrays and objects convert their
// children through `json_value_into_py_deep`, which comes back here.
PyObject* json_value_into_py(const JsonValue& value);

// JSON values nest as deep as their input: the walk continues on a fresh
// stack segment when the stack runs low.
PyObject* json_value_into_py_deep(const JsonValue& value) {
  return stack::grow_stack([&] { return json_value_into_py(value); });
}

// Returns a new reference, or null on failure. A list or dict under construction stays in a
// `PyRef`, so an early return frees what was built so far. For {"a": [1, true]} the object branch
// makes the dict and recurses for the array, which recurses for 1 and true, giving {"a": [1,
// True]}.
PyObject* json_value_into_py(const JsonValue& value) {
  return std::visit(
      [](const auto& v) -> PyObject* {
        using T = std::decay_t<decltype(v)>;
        // The branches test the exact stored type, so true becomes `True` and not 1, and an
        // unsigned value above the signed 64-bit range does not turn negative.
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
          Py_RETURN_NONE;
        } else if constexpr (std::is_same_v<T, bool>) {
          return PyBool_FromLong(v);
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          return PyLong_FromLongLong(v);
        } else if constexpr (std::is_same_v<T, std::uint64_t>) {
          return PyLong_FromUnsignedLongLong(v);
        } else if constexpr (std::is_same_v<T, double>) {
          return PyFloat_FromDouble(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
          return new_text(v);
        } else if constexpr (std::is_same_v<T, JsonValue::Array>) {
          PyRef list(PyList_New(0));
          if (!list) return nullptr;
          for (const JsonValue& item : v) {
            if (!append_new_item(list.get(), json_value_into_py_deep(item))) return nullptr;
          }
          return list.release();
        } else {
          // The remaining alternative is the object. Its pairs are inserted in stored order, and a
          // Python dict keeps insertion order.
          PyRef dict(PyDict_New());
          if (!dict) return nullptr;
          for (const auto& [key, item] : v) {
            PyRef k(new_text(key));
            PyRef val(json_value_into_py_deep(item));
            // `PyDict_SetItem` takes references of its own, so `k` and `val` keep theirs and drop
            // them at the end of each round.
            if (!k || !val || PyDict_SetItem(dict.get(), k.get(), val.get()) != 0) return nullptr;
          }
          return dict.release();
        }
      },
      value.storage());
}

// Gives a list with one dict per warning. No warnings give an empty list, not `None`, so callers
// can loop over it without a test.
PyObject* warnings_into_py(const std::vector<OpenLineageWarning>& warnings) {
  PyRef list(PyList_New(0));
  if (!list) return nullptr;
  for (const auto& w : warnings) {
    PyRef item(PyDict_New());
    // The chain stops at the first step that fails, and the two `PyRef` holders then free the
    // unfinished dict and list.
    if (!item || !set_new_item(item.get(), "code", new_text(w.code)) ||
        !set_new_item(item.get(), "message", new_text(w.message)) ||
        PyList_Append(list.get(), item.get()) != 0) {
      return nullptr;
    }
  }
  return list.release();
}

PyObject* datasets_into_py(const std::vector<OpenLineageDataset>& datasets) {
  PyRef list(PyList_New(0));
  if (!list) return nullptr;
  for (const auto& d : datasets) {
    PyRef item(PyDict_New());
    if (!item || !set_new_item(item.get(), "namespace", new_text(d.namespace_)) ||
        !set_new_item(item.get(), "name", new_text(d.name))) {
      return nullptr;
    }
    // The `facets` key is left out when the dataset has none, so a reader of the dict must not
    // expect it to be there.
    if (!d.facets.empty()) {
      PyRef facets(PyDict_New());
      if (!facets) return nullptr;
      for (const auto& [name, facet] : d.facets) {
        PyRef value(json_value_into_py(facet));
        // The dict adds its own reference to the value, so `value` still releases the one it
        // holds.
        if (!value || PyDict_SetItemString(facets.get(), name.c_str(), value.get()) != 0) return nullptr;
      }
      if (!set_new_item(item.get(), "facets", facets.release())) return nullptr;
    }
    if (PyList_Append(list.get(), item.get()) != 0) return nullptr;
  }
  return list.release();
}

// Describes one source column by `namespace`, `name` and `field`. These three keys are set for
// each input, while `transformations` appears only if there is at least one.
PyObject* input_field_into_py(const OpenLineageInputField& field) {
  PyRef item(PyDict_New());
  if (!item || !set_new_item(item.get(), "namespace", new_text(field.namespace_)) ||
      !set_new_item(item.get(), "name", new_text(field.name)) ||
      !set_new_item(item.get(), "field", new_text(field.field))) {
    return nullptr;
  }
  if (field.transformations.empty()) return item.release();
  PyRef list(PyList_New(0));
  if (!list) return nullptr;
  for (const auto& t : field.transformations) {
    PyRef d(PyDict_New());
    if (!d || !set_new_item(d.get(), "type", new_text(t.type)) ||
        !set_new_item(d.get(), "subtype", new_text(t.subtype)))
      return nullptr;
    // `description` and `masking` are written only when set. The `masking` test asks whether a
    // value is present, not whether it is true: a stored false gives "masking": False, an unset
    // one gives no key.
    if (t.description && !set_new_item(d.get(), "description", new_text(*t.description))) return nullptr;
    if (t.masking && !set_new_item(d.get(), "masking", PyBool_FromLong(*t.masking))) return nullptr;
    if (PyList_Append(list.get(), d.get()) != 0) return nullptr;
  }
  if (!set_new_item(item.get(), "transformations", list.release())) return nullptr;
  return item.release();
}

// Builds the facet from the inside out, then wraps it with the datasets and warnings. An output
// column `total` fed by two inputs becomes "fields": {"total": {"inputFields": [first, second]}}.
PyObject* column_lineage_into_py(const OpenLineageColumnLineage& result) {
  PyRef fields(PyDict_New());
  if (!fields) return nullptr;
  for (const auto& [name, inputs] : result.fields) {
    PyRef list(PyList_New(0));
    if (!list) return nullptr;
    // A column without inputs still gets its entry, with an empty `inputFields` list.
    for (const auto& input : inputs) {
      if (!append_new_item(list.get(), input_field_into_py(input))) return nullptr;
    }
    PyRef entry(PyDict_New());
    PyRef key(new_text(name));
    if (!entry || !key || !set_new_item(entry.get(), "inputFields", list.release()) ||
        PyDict_SetItem(fields.get(), key.get(), entry.get()) != 0) {
      return nullptr;
    }
  }
  PyRef facet(PyDict_New());
  if (!facet || !set_new_item(facet.get(), "_producer", new_text(result.producer)) ||
      !set_new_item(facet.get(), "_schemaURL", new_text(result.schema_url)) ||
      !set_new_item(facet.get(), "fields", fields.release())) {
    return nullptr;
  }
  PyRef out(PyDict_New());
  if (!out || !set_new_item(out.get(), "facet", facet.release()) ||
      !set_new_item(out.get(), "inputs", datasets_into_py(result.inputs)) ||
      !set_new_item(out.get(), "outputs", datasets_into_py(result.outputs)) ||
      !set_new_item(out.get(), "warnings", warnings_into_py(result.warnings))) {
    return nullptr;
  }
  return out.release();
}

// Serves both the job and the run event, whose results have the same type: the event as nested
// dicts, with the warnings beside it.
PyObject* event_into_py(const OpenLineageEventResult& result) {
  PyRef out(PyDict_New());
  if (!out || !set_new_item(out.get(), "event", json_value_into_py(result.event)) ||
      !set_new_item(out.get(), "warnings", warnings_into_py(result.warnings))) {
    return nullptr;
  }
  return out.release();
}

// Reads (sql, options); the options go into `out`. False with an exception set.
bool read_arguments(const Parameters& params, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
                    std::string& sql, OpenLineageOptions& out) {
  PyObject* bound[2] = {nullptr, nullptr};
  if (!bind_arguments(params, args, nargs, kwnames, bound)) return false;
  // `sql` is checked before the options are read, so when both are bad the error is about `sql`.
  const std::optional<std::string_view> text = text_argument(params.function, "sql", bound[0]);
  if (!text) return false;
  Result<OpenLineageOptions> options = read_openlineage_options(bound[1]);
  if (!options.ok()) {
    PyRef message(new_text("Invalid OpenLineage options object: " + options.error().message));
    // If the message text itself cannot be made, the interpreter error from that attempt stays set
    // and the function still returns false.
    if (message) PyErr_SetObject(PyExc_ValueError, message.get());
    return false;
  }
  // The text is copied because the view borrows from the caller's Python string, while the build
  // runs without the interpreter lock. Both outputs are written only after every check has passed.
  sql.assign(*text);
  out = std::move(*options);
  return true;
}

// The common path of the three functions: read the arguments, run `build` on owned copies, then
// turn its result into Python objects with `write`. `write` makes Python objects, so it must stay
// outside the `call_library` lambda, where the lock is released.
template <class Build, class Write>
PyObject* openlineage_call(const Parameters& params, PyObject* const* args, Py_ssize_t nargs,
                           PyObject* kwnames, Build&& build, Write&& write) {
  std::string sql;
  OpenLineageOptions options;
  if (!read_arguments(params, args, nargs, kwnames, sql, options)) return nullptr;
  auto result = call_library(map_error_transpile, [&] { return build(sql, options); });
  if (!result) return nullptr;
  PyObject* out = write(*result);
  // A null from `write` means that making a Python object failed, which is reported as a result
  // conversion error.
  return out ? out : raise_result_conversion_error();
}

}  // namespace

// openlineage_column_lineage(sql, options)
PyObject* py_openlineage_column_lineage(PyObject*, PyObject* const* args, Py_ssize_t nargs,
                                        PyObject* kwnames) {
  static constexpr const char* kNames[] = {"sql", "options"};
  // The two counts say that both arguments may be given by position and that both are required.
  static constexpr Parameters kParams = parameters("openlineage_column_lineage", kNames, 2, 2);
  return openlineage_call(kParams, args, nargs, kwnames, build_openlineage_column_lineage,
                          column_lineage_into_py);
}

// openlineage_job_event(sql, options)
PyObject* py_openlineage_job_event(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"sql", "options"};
  static constexpr Parameters kParams = parameters("openlineage_job_event", kNames, 2, 2);
  return openlineage_call(kParams, args, nargs, kwnames, build_openlineage_job_event, event_into_py);
}

// openlineage_run_event(sql, options)
PyObject* py_openlineage_run_event(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"sql", "options"};
  static constexpr Parameters kParams = parameters("openlineage_run_event", kNames, 2, 2);
  return openlineage_call(kParams, args, nargs, kwnames, build_openlineage_run_event, event_into_py);
}

}  // namespace tarnwick::python
