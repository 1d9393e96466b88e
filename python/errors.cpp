/*
 * Creates the module's exception classes on demand and turns library errors into pending Python
 * exceptions. A `map_error_*` function picks a class from the error's kind and hands it with the
 * display text to `raise_exception`; only a column resolution error under the transpile mapping
 * takes its own path, because it carries attributes. The class objects live in a process-wide
 * array indexed by `ExceptionClass`, so the enum, `kClassInfo` and `kCreate` must keep the same
 * order. The code touches Python objects throughout and needs the interpreter lock.
 */
#include "errors.h"

#include <iterator>

#include "once.h"
#include "pyref.h"

namespace tarnwick::python {

namespace {

struct ClassInfo {
  const char* qualified_name;
  ExceptionClass base;  // ignored for TarnwickError, whose base is Exception
};

// Indexed by the enum's value. The base given for UnsupportedWarning is not read either:
// `create_class` derives that class from UserWarning.
constexpr ClassInfo kClassInfo[] = {
    {"_tarnwick_sql.TarnwickError", ExceptionClass::TarnwickError},
    {"_tarnwick_sql.ParseError", ExceptionClass::TarnwickError},
    {"_tarnwick_sql.GenerateError", ExceptionClass::TarnwickError},
    {"_tarnwick_sql.TranspileError", ExceptionClass::TarnwickError},
    {"_tarnwick_sql.ValidationError", ExceptionClass::TarnwickError},
    {"_tarnwick_sql.ColumnResolutionError", ExceptionClass::TranspileError},
    {"_tarnwick_sql.UnsupportedWarning", ExceptionClass::TarnwickError},
};

constexpr const char* kClassFailure = "Failed to initialize new exception type.";

constinit ProcessObject g_classes[std::size(kClassInfo)];

// A template rather than a function with a parameter, because `ProcessObject` is given a creator
// that takes no arguments.
template <ExceptionClass Which>
PyObject* create_class() {
  PyObject* base = PyExc_Exception;
  if constexpr (Which == ExceptionClass::UnsupportedWarning) {
    base = PyExc_UserWarning;
  } else if constexpr (Which != ExceptionClass::TarnwickError) {
    // Asking for the base creates it first when needed: a first request for ColumnResolutionError
    // makes TranspileError, which in turn makes TarnwickError.
    base = exception_class(kClassInfo[static_cast<int>(Which)].base);
    if (base == nullptr) return nullptr;
  }
  // No docstring and no class dictionary.
  return PyErr_NewExceptionWithDoc(kClassInfo[static_cast<int>(Which)].qualified_name, nullptr, base,
                                   nullptr);
}

constexpr ProcessObject::Create kCreate[] = {
    &create_class<ExceptionClass::TarnwickError>,      &create_class<ExceptionClass::ParseError>,
    &create_class<ExceptionClass::GenerateError>,      &create_class<ExceptionClass::TranspileError>,
    &create_class<ExceptionClass::ValidationError>,    &create_class<ExceptionClass::ColumnResolutionError>,
    &create_class<ExceptionClass::UnsupportedWarning>,
};

// The kinds that become ParseError in all three mappings. Other kinds depend on the family:
// Unsupported gives TranspileError, TarnwickError or GenerateError under the transpile, parse and
// generate mapping.
bool is_positioned(ErrorKind kind) {
  return kind == ErrorKind::Tokenize || kind == ErrorKind::Parse || kind == ErrorKind::Syntax;
}

const char* reason_text(ColumnResolutionReason reason) {
  switch (reason) {
    case ColumnResolutionReason::NotFound:
      return "not_found";
    case ColumnResolutionReason::Indeterminate:
      return "indeterminate";
    case ColumnResolutionReason::Ambiguous:
      return "ambiguous";
  }
  // Reached only by a value outside the enumerators above.
  return "not_found";
}

// Sets an attribute on the instance; a failure leaves the attribute missing.
void set_attribute_or_skip(PyObject* instance, const char* name, PyRef value) {
  if (!value || PyObject_SetAttrString(instance, name, value.get()) < 0) PyErr_Clear();
}

// ColumnResolutionError is built at once, because its attributes live on the
// instance.
PyObject* raise_column_resolution(const Error& error) {
  // A missing class, message or instance ends the function with that failure pending; a failed
  // attribute is dropped and the exception is still raised.
  PyObject* cls = column_resolution_error();
  if (cls == nullptr) return nullptr;
  PyRef message(new_text(error.to_string()));
  if (!message) return nullptr;
  PyRef instance(PyObject_CallOneArg(cls, message.get()));
  if (!instance) return nullptr;
  set_attribute_or_skip(instance.get(), "reason", PyRef(PyUnicode_FromString(reason_text(error.reason))));
  // Exactly one of `column` and `ordinal` is filled and the other is None. A target with only
  // ordinal 3 gives column None and ordinal 3; a target with neither gives ordinal 0.
  const bool by_name = error.target.name.has_value();
  set_attribute_or_skip(instance.get(), "column",
                        by_name ? PyRef(new_text(*error.target.name)) : PyRef::borrow(Py_None));
  set_attribute_or_skip(instance.get(), "ordinal",
                        by_name ? PyRef::borrow(Py_None)
                                : PyRef(PyLong_FromUnsignedLongLong(error.target.ordinal.value_or(0))));
  PyErr_SetObject(cls, instance.get());
  return nullptr;
}

}  // namespace

PyObject* exception_class(ExceptionClass which) {
  const auto index = static_cast<int>(which);
  return g_classes[index].get(kCreate[index], kClassFailure);
}

PyObject* new_text(std::string_view text) {
  return PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace");
}

PyObject* raise_exception(ExceptionClass which, std::string_view message) {
  PyObject* cls = exception_class(which);
  if (cls == nullptr) return nullptr;
  PyRef text(new_text(message));
  if (!text) return nullptr;
  // The instance itself is made when the interpreter needs it.
  PyErr_SetObject(cls, text.get());
  // `PyErr_SetObject` takes its own references, so `text` may drop its one here.
  return nullptr;
}

PyObject* map_error_transpile(Error error) {
  switch (error.kind) {
    case ErrorKind::Tokenize:
    case ErrorKind::Parse:
    case ErrorKind::Syntax:
      return raise_exception(ExceptionClass::ParseError, error.to_string());
    case ErrorKind::Generate:
      return raise_exception(ExceptionClass::GenerateError, error.to_string());
    case ErrorKind::ColumnResolution:
      return raise_column_resolution(error);
    case ErrorKind::Unsupported:
    case ErrorKind::InvalidInput:
    case ErrorKind::Internal:
      return raise_exception(ExceptionClass::TranspileError, error.to_string());
  }
  // The switch has no default; a kind it does not list ends here as a TranspileError.
  return raise_exception(ExceptionClass::TranspileError, error.to_string());
}

PyObject* map_error_parse(Error error) {
  return raise_exception(
      is_positioned(error.kind) ? ExceptionClass::ParseError : ExceptionClass::TarnwickError,
      error.to_string());
}

PyObject* map_error_generate(Error error) {
  return raise_exception(
      is_positioned(error.kind) ? ExceptionClass::ParseError : ExceptionClass::GenerateError,
      error.to_string());
}

std::string pending_error_text() {
  PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
  // The fetch hands over all three references and clears the error, so `str()` below runs with
  // none pending. `PyErr_Restore` takes the references back, which is why they are not released
  // here.
  PyErr_Fetch(&type, &value, &traceback);
  PyErr_NormalizeException(&type, &value, &traceback);
  std::string text;
  if (value != nullptr) {
    PyRef str(PyObject_Str(value));
    Py_ssize_t size = 0;
    const char* utf8 = str ? PyUnicode_AsUTF8AndSize(str.get(), &size) : nullptr;
    // The buffer belongs to `str`, so the bytes are copied before that object goes. If `str()`
    // fails or its text has no UTF-8 form, the result is empty.
    if (utf8 != nullptr) text.assign(utf8, static_cast<std::size_t>(size));
    // Drops an error raised by `str()` itself, before the original one is put back.
    PyErr_Clear();
  }
  PyErr_Restore(type, value, traceback);
  return text;
}

PyObject* raise_conversion_error() {
  // The text is saved before the error is cleared: a pending ValueError("bad") becomes
  // RuntimeError("Python conversion error: bad"). If the new message cannot be made, the error
  // from that attempt stays pending instead.
  std::string text = pending_error_text();
  PyErr_Clear();
  PyRef message(new_text("Python conversion error: " + text));
  if (message) PyErr_SetObject(PyExc_RuntimeError, message.get());
  return nullptr;
}

}  // namespace tarnwick::python
