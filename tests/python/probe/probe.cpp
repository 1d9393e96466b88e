// A test-only extension module, `_tarnwick_sql_probe`, built from the same
// error-mapping and argument-reader sources as `_tarnwick_sql`. It lets the
// Python tests drive code paths that no module function reaches yet (library
// error kinds other than tokenizer errors, the guard and level readers).
//
// Its exception classes are its own process-wide copies, created by the same
// code; `exception_classes()` hands them out so tests can compare against them.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <optional>
#include <string>
#include <string_view>

#include "ast_json/writer.h"
#include "dialects/dialect_type.h"
#include "errors.h"
#include "guard.h"
#include "helpers.h"
#include "parser/parse.h"
#include "plain_data.h"
#include "pyref.h"
#include "validation_classes.h"

namespace tarnwick::python {
namespace {

PyObject* optional_uint(const std::optional<std::uint64_t>& value) {
  if (!value) Py_RETURN_NONE;
  return PyLong_FromUnsignedLongLong(*value);
}

PyObject* guard_dict(const ComplexityGuardOptions& options) {
  PyRef dict(PyDict_New());
  if (!dict) return nullptr;
  const std::pair<const char*, const std::optional<std::uint64_t>*> fields[] = {
#define TW_GUARD_LIMIT_ITEM(field, key, default_value) {#field, &options.field},
      TW_GUARD_LIMITS(TW_GUARD_LIMIT_ITEM)
#undef TW_GUARD_LIMIT_ITEM
  };
  for (const auto& [name, value] : fields) {
    PyRef item(optional_uint(*value));
    if (!item || PyDict_SetItemString(dict.get(), name, item.get()) < 0) return nullptr;
  }
  return dict.release();
}

// A reader failure given as text comes back as ValueError with that text.
PyObject* raise_text(const Error& error) {
  PyErr_SetString(PyExc_ValueError, error.message.c_str());
  return nullptr;
}

// exception_classes() -> the six classes in registration order.
PyObject* exception_classes(PyObject*, PyObject*) {
  PyRef tuple(PyTuple_New(6));
  if (!tuple) return nullptr;
  for (int i = 0; i < 6; ++i) {
    PyObject* cls = exception_class(kExceptionClasses[i]);
    if (cls == nullptr) return nullptr;
    Py_INCREF(cls);
    PyTuple_SET_ITEM(tuple.get(), i, cls);
  }
  return tuple.release();
}

// raise_mapped(family, kind, message="", line=0, column=0, feature="",
//              dialect="", column_name=None, ordinal=None, reason=0)
PyObject* raise_mapped(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"family",  "kind",    "message",     "line",    "column",
                                           "feature", "dialect", "column_name", "ordinal", "reason"};
  static constexpr Parameters kParams = parameters("raise_mapped", kNames, 2, 2);
  PyObject* bound[10];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  auto text = [&](int i) -> std::string {
    if (bound[i] == nullptr || bound[i] == Py_None) return {};
    const char* utf8 = PyUnicode_AsUTF8(bound[i]);
    return utf8 != nullptr ? utf8 : "";
  };
  auto number = [&](int i) -> unsigned long long {
    return bound[i] == nullptr ? 0 : PyLong_AsUnsignedLongLong(bound[i]);
  };
  const std::string family = text(0);
  const std::string kind = text(1);
  Error error;
  if (kind == "tokenize") {
    error = Error::tokenize(text(2), number(3), number(4));
  } else if (kind == "parse") {
    error = Error::parse(text(2), number(3), number(4));
  } else if (kind == "syntax") {
    error = Error::syntax(text(2), number(3), number(4));
  } else if (kind == "generate") {
    error = Error::generate(text(2));
  } else if (kind == "invalid_input") {
    error = Error::invalid_input(text(2));
  } else if (kind == "internal") {
    error = Error::internal(text(2));
  } else if (kind == "unsupported") {
    error = Error::unsupported(text(5), text(6));
  } else if (kind == "column_resolution") {
    ColumnTarget target;
    if (bound[7] != nullptr && bound[7] != Py_None) target.name = text(7);
    if (bound[8] != nullptr && bound[8] != Py_None) target.ordinal = number(8);
    error = Error::column_resolution(target, static_cast<ColumnResolutionReason>(number(9)));
  } else {
    PyErr_SetString(PyExc_ValueError, "unknown kind");
    return nullptr;
  }
  if (PyErr_Occurred()) return nullptr;
  if (family == "transpile") return map_error_transpile(std::move(error));
  if (family == "parse") return map_error_parse(std::move(error));
  if (family == "generate") return map_error_generate(std::move(error));
  PyErr_SetString(PyExc_ValueError, "unknown family");
  return nullptr;
}

// read_complexity_guard(value) -> None or a dict of the seven limits.
PyObject* read_guard(PyObject*, PyObject* value) {
  std::optional<ComplexityGuardOptions> options;
  if (!read_complexity_guard("read_complexity_guard", value, options)) return nullptr;
  if (!options) Py_RETURN_NONE;
  return guard_dict(*options);
}

PyObject* optional_text(PyObject* value, std::optional<std::string_view>& out) {
  if (!optional_text_argument("probe", "level", value, out)) return nullptr;
  return Py_None;
}

// check_error_level(value) -> the text handed on, or None.
PyObject* error_level(PyObject*, PyObject* value) {
  std::optional<std::string_view> level;
  if (optional_text(value, level) == nullptr) return nullptr;
  if (!check_error_level(level)) return nullptr;
  if (!level) Py_RETURN_NONE;
  return new_text(*level);
}

// read_unsupported_level(value) -> the level number, or None.
PyObject* unsupported_level(PyObject*, PyObject* value) {
  std::optional<std::string_view> level;
  if (optional_text(value, level) == nullptr) return nullptr;
  std::optional<ErrorLevel> out;
  if (!read_unsupported_level(level, out)) return nullptr;
  if (!out) Py_RETURN_NONE;
  return PyLong_FromLong(static_cast<long>(*out));
}

PyObject* guard_record(PyObject*, PyObject* value) {
  auto result = read_guard_limits_record(value);
  if (!result.ok()) return raise_text(result.error());
  if (!*result) Py_RETURN_NONE;
  return guard_dict(**result);
}

PyObject* dialect_type_entry(PyObject*, PyObject* value) {
  auto result = read_dialect_type_entry(value);
  if (!result.ok()) return raise_text(result.error());
  return new_text(dialect_name(*result));
}

PyObject* signature_key(PyObject*, PyObject* key) {
  auto result = match_signature_key(key);
  if (!result.ok()) return raise_text(result.error());
  return PyUnicode_FromString(*result == SignatureKey::MinArity ? "minArity" : "maxArity");
}

// conversion_error(message) -> raises RuntimeError "Python conversion error: ..."
// from a pending MemoryError with that message.
PyObject* conversion_error(PyObject*, PyObject* message) {
  PyErr_SetObject(PyExc_MemoryError, message);
  return raise_conversion_error();
}

// validation_result(valid, errors) -> a ValidationResult holding `errors`, a
// list of (message, line, col, start, end, code, severity) tuples.
PyObject* validation_result(PyObject*, PyObject* args) {
  int valid = 0;
  PyObject* errors = nullptr;
  if (!PyArg_ParseTuple(args, "pO!", &valid, &PyList_Type, &errors)) return nullptr;
  ValidationReport report;
  report.valid = valid != 0;
  for (Py_ssize_t i = 0; i < PyList_GET_SIZE(errors); ++i) {
    const char* message = nullptr;
    Py_ssize_t message_size = 0;
    const char* code = nullptr;
    const char* severity = nullptr;
    unsigned long long line = 0;
    unsigned long long col = 0;
    PyObject* start = nullptr;
    PyObject* end = nullptr;
    if (!PyArg_ParseTuple(PyList_GET_ITEM(errors, i), "s#KKOOss", &message, &message_size, &line, &col,
                          &start, &end, &code, &severity)) {
      return nullptr;
    }
    ValidationDiagnostic d{std::string(message, static_cast<std::size_t>(message_size)),
                           line,
                           col,
                           std::nullopt,
                           std::nullopt,
                           code,
                           severity};
    if (start != Py_None) d.start = PyLong_AsUnsignedLongLong(start);
    if (end != Py_None) d.end = PyLong_AsUnsignedLongLong(end);
    if (PyErr_Occurred()) return nullptr;
    report.errors.push_back(std::move(d));
  }
  return new_validation_result(std::move(report));
}

// The one statement of `sql` (generic dialect), parsed; a failure is a
// ValueError with the error's text.
std::optional<Expression> parse_statement(PyObject* sql) {
  Py_ssize_t size = 0;
  const char* text = PyUnicode_AsUTF8AndSize(sql, &size);
  if (text == nullptr) return std::nullopt;
  auto parsed = parse_one_sql(std::string_view(text, static_cast<std::size_t>(size)), DialectType::Generic);
  if (!parsed) {
    PyErr_SetString(PyExc_ValueError, parsed.error().message.c_str());
    return std::nullopt;
  }
  return std::move(parsed.value());
}

// plain_data(sql) -> the plain-data form of the statement as Python objects.
PyObject* plain_data(PyObject*, PyObject* sql) {
  auto tree = parse_statement(sql);
  if (!tree) return nullptr;
  PyObjectSink sink;
  auto written = ast_json::write_plain_data(*tree, sink);
  if (!written) {
    if (!PyErr_Occurred()) PyErr_SetString(PyExc_ValueError, written.error().message.c_str());
    return nullptr;
  }
  return sink.take();
}

// plain_data_json(sql) -> the printed JSON value of the same form.
PyObject* plain_data_json(PyObject*, PyObject* sql) {
  auto tree = parse_statement(sql);
  if (!tree) return nullptr;
  auto value = ast_json::serialize_expression(*tree);
  if (!value) return raise_text(value.error());
  const std::string text = value.value().dump();
  return PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

PyMethodDef kMethods[] = {
    {"validation_result", validation_result, METH_VARARGS, nullptr},
    {"plain_data", plain_data, METH_O, nullptr},
    {"plain_data_json", plain_data_json, METH_O, nullptr},
    {"exception_classes", exception_classes, METH_NOARGS, nullptr},
    {"raise_mapped", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&raise_mapped)),
     METH_FASTCALL | METH_KEYWORDS, nullptr},
    {"read_complexity_guard", read_guard, METH_O, nullptr},
    {"check_error_level", error_level, METH_O, nullptr},
    {"read_unsupported_level", unsupported_level, METH_O, nullptr},
    {"read_guard_limits_record", guard_record, METH_O, nullptr},
    {"read_dialect_type_entry", dialect_type_entry, METH_O, nullptr},
    {"match_signature_key", signature_key, METH_O, nullptr},
    {"conversion_error", conversion_error, METH_O, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef kModule = {
    PyModuleDef_HEAD_INIT, "_tarnwick_sql_probe", "", 0, kMethods, nullptr, nullptr, nullptr, nullptr};

}  // namespace
}  // namespace tarnwick::python

// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming)
PyMODINIT_FUNC PyInit__tarnwick_sql_probe(void) { return PyModuleDef_Init(&tarnwick::python::kModule); }
