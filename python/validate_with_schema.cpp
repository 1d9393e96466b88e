// The Python function `validate_with_schema`: checks SQL text against the
// caller's tables and, when given, its function catalogue, and returns a
// `ValidationResult`.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "entries/validate_with_schema.h"
#include "errors.h"
#include "helpers.h"
#include "module.h"
#include "pyref.h"
#include "schema_readers.h"
#include "validation/function_catalog_index.h"
#include "validation_classes.h"

namespace tarnwick::python {

namespace {

// Named in the TypeErrors below and handed to the shared argument helpers, so that both kinds of
// message name the same function.
constexpr const char* kFunction = "validate_with_schema";

// PyErr_SetObject takes its own reference to the text, so the local one may be dropped on return.
// When the text cannot be made, no ValueError is set.
void raise_value_error(const std::string& text) {
  PyRef message(new_text(text));
  if (message) PyErr_SetObject(PyExc_ValueError, message.get());
}

// A NumPy boolean scalar, recognised by its type name so that NumPy is not
// imported.
bool is_numpy_bool(PyObject* value) {
  // Two spellings are compared because NumPy releases differ in the name they give this type.
  const std::string_view name = Py_TYPE(value)->tp_name;
  return name == "numpy.bool_" || name == "numpy.bool";
}

// A bool option: not given keeps `out`; True, False or a NumPy boolean.
bool flag_argument(const char* name, PyObject* value, bool& out) {
  if (value == nullptr) return true;
  if (PyBool_Check(value) || is_numpy_bool(value)) {
    const int truth = PyObject_IsTrue(value);
    // The truth test of a NumPy scalar may fail with an exception set; that exception is passed on
    // and `out` keeps its old value.
    if (truth < 0) return false;
    out = truth == 1;
    return true;
  }
  PyErr_Format(PyExc_TypeError, "%s() argument '%s' must be bool, not %s", kFunction, name,
               Py_TYPE(value)->tp_name);
  return false;
}

// None and a missing argument both leave `out` empty, which is not the same as False: strict=False
// stores false, strict=None stores nothing.
bool optional_flag_argument(const char* name, PyObject* value, std::optional<bool>& out) {
  if (value == nullptr || value == Py_None) return true;
  bool flag = false;
  if (!flag_argument(name, value, flag)) return false;
  out = flag;
  return true;
}

// Subclasses of dict pass as well. Only the container is checked here; its contents are read
// later.
bool dict_type_argument(const char* name, PyObject* value) {
  if (value == nullptr || value == Py_None || PyDict_Check(value)) return true;
  PyErr_Format(PyExc_TypeError, "%s() argument '%s' must be dict or None, not %s", kFunction, name,
               Py_TYPE(value)->tp_name);
  return false;
}

// Every minArity and maxArity of the catalogue's signature dicts is an int
// (not a bool) or None.
bool arities_are_integers(PyObject* catalog) {
  PyObject* functions = PyDict_GetItemString(catalog, "functions");
  if (functions == nullptr) return true;
  PyRef function_iter(PyObject_GetIter(functions));
  if (!function_iter) {
    // A value that cannot be iterated is passed over. The TypeError has to be cleared, or the
    // function would report success with an exception pending.
    PyErr_Clear();
    return true;
  }
  while (PyRef function{PyIter_Next(function_iter.get())}) {
    if (!PyDict_Check(function.get())) continue;
    PyObject* signatures = PyDict_GetItemString(function.get(), "signatures");
    if (signatures == nullptr) continue;
    PyRef signature_iter(PyObject_GetIter(signatures));
    if (!signature_iter) {
      PyErr_Clear();
      continue;
    }
    while (PyRef signature{PyIter_Next(signature_iter.get())}) {
      if (!PyDict_Check(signature.get())) continue;
      for (const char* key : {"minArity", "maxArity"}) {
        PyObject* arity = PyDict_GetItemString(signature.get(), key);
        if (arity == nullptr || arity == Py_None) continue;
        // In Python bool is a subclass of int, so PyLong_Check alone would let True through as the
        // arity 1.
        if (!PyLong_Check(arity) || PyBool_Check(arity)) {
          raise_value_error("Function arities must be nonnegative integers (or None for maxArity)");
          return false;
        }
      }
    }
    // PyIter_Next returns null both at the end and on failure. A failure in the inner loop must be
    // noticed here, before the outer iterator is called again with an exception pending.
    if (PyErr_Occurred()) return false;
  }
  return !PyErr_Occurred();
}

}  // namespace

// validate_with_schema(sql, schema, dialect="generic", *, check_types=False,
// check_references=False, strict=None, semantic=False, strict_syntax=False,
// complexity_guard=None, function_catalog=None)
PyObject* py_validate_with_schema(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {
      "sql",    "schema",   "dialect",       "check_types",      "check_references",
      "strict", "semantic", "strict_syntax", "complexity_guard", "function_catalog"};
  // Three parameters may be given by position and the first two must be given. The slots of
  // `bound` follow the order of kNames, so a new name also needs a larger array and its own index
  // below.
  static constexpr Parameters kParams = parameters(kFunction, kNames, 3, 2);
  PyObject* bound[10];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  const std::optional<std::string_view> sql = text_argument(kFunction, "sql", bound[0]);
  if (!sql) return nullptr;
  std::string_view dialect_name = "generic";
  if (bound[2] != nullptr) {
    const std::optional<std::string_view> given = text_argument(kFunction, "dialect", bound[2]);
    if (!given) return nullptr;
    dialect_name = *given;
  }
  SchemaValidationOptions options;
  // The checks run from left to right and stop at the first bad value, so one call raises one
  // TypeError, and does so before the dialect is looked up or the schema read.
  if (!flag_argument("check_types", bound[3], options.check_types) ||
      !flag_argument("check_references", bound[4], options.check_references) ||
      !optional_flag_argument("strict", bound[5], options.strict) ||
      !flag_argument("semantic", bound[6], options.semantic) ||
      !flag_argument("strict_syntax", bound[7], options.strict_syntax) ||
      !dict_type_argument("complexity_guard", bound[8]) ||
      !dict_type_argument("function_catalog", bound[9])) {
    return nullptr;
  }
  const std::optional<Dialect> dialect = dialect_argument(dialect_name);
  if (!dialect) return nullptr;
  Result<ValidationSchema> schema = read_validation_schema(bound[1]);
  if (!schema.ok()) {
    // An exception the reader has already set is kept; only a plain error message is turned into a
    // ValueError.
    if (!PyErr_Occurred()) raise_value_error(kInvalidSchemaPrefix + schema.error().message);
    return nullptr;
  }
  PyObject* catalog = bound[9];
  if (catalog != nullptr && catalog != Py_None) {
    Result<FunctionCatalog> read = read_function_catalog(catalog);
    if (!read.ok()) {
      if (!PyErr_Occurred()) raise_value_error("Invalid function catalog: " + read.error().message);
      return nullptr;
    }
    // This pass looks at the caller's own dicts, once the reader has accepted them and before an
    // index is built from what it read.
    if (!arities_are_integers(catalog)) return nullptr;
    auto built = FunctionCatalogIndex::build(*read, dialect->dialect_type);
    // The build yields either an index or a fault text. The text is raised as it stands, without
    // the prefix that reader errors get.
    if (auto* fault = std::get_if<std::string>(&built)) {
      raise_value_error(*fault);
      return nullptr;
    }
    options.function_catalog =
        std::make_shared<const FunctionCatalogIndex>(std::get<FunctionCatalogIndex>(std::move(built)));
  }
  if (!read_complexity_guard(kFunction, bound[8], options.complexity_guard)) return nullptr;

  // Copied while the GIL is still held, so the check works on its own memory and not on a view
  // taken from an argument.
  const std::string text(*sql);
  // Other Python threads may run during this call, so the lambda may use C++ values only and must
  // not touch a Python object.
  ValidationOutcome outcome =
      without_gil([&] { return validate_with_schema_core(text, *dialect, *schema, options); });
  return new_validation_result(to_validation_report(std::move(outcome)));
}

}  // namespace tarnwick::python
