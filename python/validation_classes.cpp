/*
 * Turns the library's validation outcome into Python objects and defines the two classes those
 * objects belong to. An outcome is first flattened into a ValidationReport, which is then moved
 * into a new result object; the diagnostic objects are made later, each time Python reads the
 * result's errors. Both classes are heap types built on first request and kept in process-wide
 * holders. Their instances embed a C++ record behind the Python object header, so the creating
 * functions must construct that record by hand and the dealloc functions must destroy it.
 */
#include "validation_classes.h"

#include <cstdio>
#include <new>
#include <string_view>
#include <utility>

#include "errors.h"
#include "once.h"
#include "pyref.h"

namespace tarnwick::python {

namespace {

// The report sits in memory that Python allocates, so no C++ constructor or destructor runs for it
// by itself: new_validation_result constructs it and result_dealloc destroys it.
struct ValidationResultObject {
  PyObject_HEAD ValidationReport report;
};

// Follows the same scheme, with new_validation_error_info and info_dealloc as the pair.
struct ValidationErrorInfoObject {
  PyObject_HEAD ValidationDiagnostic diagnostic;
};

// The cast is unchecked, so `self` must be a ValidationResult. The functions installed in the
// type's own slots and getters meet this.
const ValidationReport& report_of(PyObject* self) {
  return reinterpret_cast<ValidationResultObject*>(self)->report;
}

const ValidationDiagnostic& diagnostic_of(PyObject* self) {
  return reinterpret_cast<ValidationErrorInfoObject*>(self)->diagnostic;
}

// An absent value becomes None, so that Python can tell it from the offset 0.
PyObject* optional_size(const std::optional<std::uint64_t>& value) {
  if (!value) Py_RETURN_NONE;
  return PyLong_FromUnsignedLongLong(*value);
}

// ------------------------------------------------------ ValidationResult

PyObject* result_valid(PyObject* self, void*) { return PyBool_FromLong(report_of(self).valid); }

// Builds a new list with new items on every read, so two reads give different lists, and changing
// one in Python leaves the stored report as it was.
PyObject* result_errors(PyObject* self, void*) {
  // Copying a diagnostic's strings can throw bad_alloc. It must become a MemoryError here, because
  // a C++ exception may not pass through the interpreter's C code.
  try {
    const std::vector<ValidationDiagnostic>& errors = report_of(self).errors;
    PyRef list(PyList_New(static_cast<Py_ssize_t>(errors.size())));
    if (!list) return nullptr;
    for (std::size_t i = 0; i < errors.size(); ++i) {
      PyObject* item = new_validation_error_info(errors[i]);
      // The list still has empty slots at this point; dropping it through PyRef is fine, as list
      // deallocation skips null items.
      if (item == nullptr) return nullptr;
      // Hands the reference over to the list, so `item` is not released here.
      PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), item);
    }
    return list.release();
  } catch (const std::bad_alloc&) {
    return PyErr_NoMemory();
  }
}

// Truth follows the verdict alone: a valid result that carries diagnostics is still true.
int result_bool(PyObject* self) { return report_of(self).valid ? 1 : 0; }

// Writes the verdict in lower case, unlike Python's own True and False, and gives only the number
// of errors: ValidationResult(valid=false, errors=2).
PyObject* result_repr(PyObject* self) {
  const ValidationReport& report = report_of(self);
  return PyUnicode_FromFormat("ValidationResult(valid=%s, errors=%zu)", report.valid ? "true" : "false",
                              report.errors.size());
}

void result_dealloc(PyObject* self) {
  reinterpret_cast<ValidationResultObject*>(self)->report.~ValidationReport();
  // The type is read before tp_free, since the object's memory is gone afterwards. Instances of a
  // heap type own a reference to it, and that reference is given back last.
  PyTypeObject* type = Py_TYPE(self);
  type->tp_free(self);
  Py_DECREF(type);
}

// No entry has a setter, so the attributes are read-only. The row of nulls ends the table and must
// stay last.
PyGetSetDef g_result_getters[] = {
    {"valid", &result_valid, nullptr, nullptr, nullptr},
    {"errors", &result_errors, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyObject* create_result_type() {
  // The slots and the spec may live on the stack because they are used during the call only, but
  // the getter table has to be static: the finished type keeps pointing to it.
  PyType_Slot slots[] = {
      {Py_nb_bool, reinterpret_cast<void*>(&result_bool)},
      {Py_tp_repr, reinterpret_cast<void*>(&result_repr)},
      {Py_tp_base, reinterpret_cast<void*>(&PyBaseObject_Type)},
      {Py_tp_dealloc, reinterpret_cast<void*>(&result_dealloc)},
      {Py_tp_getset, g_result_getters},
      {0, nullptr},
  };
  // Instantiation from Python is disallowed, because it would yield an object whose report was
  // never constructed. The part of the name before the dot becomes the class's __module__.
  PyType_Spec spec = {"tarnwick_sql.ValidationResult", static_cast<int>(sizeof(ValidationResultObject)), 0,
                      Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};
  return PyType_FromSpec(&spec);
}

constinit ProcessObject g_result_type;

// --------------------------------------------------- ValidationErrorInfo

PyObject* info_message(PyObject* self, void*) { return new_text(diagnostic_of(self).message); }
PyObject* info_line(PyObject* self, void*) { return PyLong_FromUnsignedLongLong(diagnostic_of(self).line); }
PyObject* info_col(PyObject* self, void*) { return PyLong_FromUnsignedLongLong(diagnostic_of(self).col); }
// Offsets that are absent read as None, whereas an absent line or column was already turned into 0
// when the report was made.
PyObject* info_start(PyObject* self, void*) { return optional_size(diagnostic_of(self).start); }
PyObject* info_end(PyObject* self, void*) { return optional_size(diagnostic_of(self).end); }
PyObject* info_code(PyObject* self, void*) { return new_text(diagnostic_of(self).code); }
PyObject* info_severity(PyObject* self, void*) { return new_text(diagnostic_of(self).severity); }

// Whether a code point extends the grapheme before it (combining marks and
// the few joiners of that class); such characters are escaped so that the
// quoted text stays readable.
bool extends_grapheme(Py_UCS4 c, PyObject* category) {
  // No combining mark lies below U+0300, so plain Latin text needs no call into Python.
  if (c < 0x300) return false;
  // These three extend the text before them but are not in the categories Mn or Me, so the lookup
  // below would miss them.
  if (c == 0x200C || c == 0xFF9E || c == 0xFF9F) return true;
  PyRef ch(PyUnicode_FromOrdinal(static_cast<int>(c)));
  if (!ch) return false;
  PyRef name(PyObject_CallOneArg(category, ch.get()));
  if (!name) {
    // A character whose category cannot be found counts as an ordinary one, and the exception must
    // not linger into the next Python call.
    PyErr_Clear();
    return false;
  }
  return PyUnicode_CompareWithASCIIString(name.get(), "Mn") == 0 ||
         PyUnicode_CompareWithASCIIString(name.get(), "Me") == 0;
}

// `"`, the text with escapes, `"`.
PyObject* quoted(std::string_view text) {
  PyRef value(new_text(text));
  if (!value) return nullptr;
  PyRef unicodedata(PyImport_ImportModule("unicodedata"));
  PyRef category(unicodedata ? PyObject_GetAttrString(unicodedata.get(), "category") : nullptr);
  // Without unicodedata the quoting still works; combining marks are then written as they are.
  if (!category) PyErr_Clear();
  std::u32string out = U"\"";
  const Py_ssize_t length = PyUnicode_GET_LENGTH(value.get());
  for (Py_ssize_t i = 0; i < length; ++i) {
    const Py_UCS4 c = PyUnicode_READ_CHAR(value.get(), i);
    // Each `continue` goes on with the enclosing loop, so a character with a short escape never
    // reaches the test for printable ones.
    switch (c) {
      case '"':
        out += U"\\\"";
        continue;
      case '\\':
        out += U"\\\\";
        continue;
      case '\t':
        out += U"\\t";
        continue;
      case '\r':
        out += U"\\r";
        continue;
      case '\n':
        out += U"\\n";
        continue;
      case 0:
        out += U"\\0";
        continue;
      default:
        break;
    }
    if (!Py_UNICODE_ISPRINTABLE(c) || (category && extends_grapheme(c, category.get()))) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "\\u{%x}", static_cast<unsigned>(c));
      for (const char* p = hex; *p != '\0'; ++p) out += static_cast<char32_t>(*p);
      continue;
    }
    out += static_cast<char32_t>(c);
  }
  out += U'"';
  // The buffer holds one element per code point, so its size is the length Python expects.
  return PyUnicode_FromKindAndData(PyUnicode_4BYTE_KIND, out.data(), static_cast<Py_ssize_t>(out.size()));
}

PyObject* info_repr(PyObject* self) {
  const ValidationDiagnostic& d = diagnostic_of(self);
  PyRef message(quoted(d.message));
  // Each piece is made only if the one before it succeeded, so the single test of `severity`
  // covers all three and the first exception is the one raised.
  PyRef code(message ? quoted(d.code) : nullptr);
  PyRef severity(code ? quoted(d.severity) : nullptr);
  if (!severity) return nullptr;
  return PyUnicode_FromFormat("ValidationErrorInfo(message=%U, line=%llu, col=%llu, code=%U, severity=%U)",
                              message.get(), static_cast<unsigned long long>(d.line),
                              static_cast<unsigned long long>(d.col), code.get(), severity.get());
}

void info_dealloc(PyObject* self) {
  // Keeps the order of result_dealloc: the record first, then the memory, then the reference to
  // the type.
  reinterpret_cast<ValidationErrorInfoObject*>(self)->diagnostic.~ValidationDiagnostic();
  PyTypeObject* type = Py_TYPE(self);
  type->tp_free(self);
  Py_DECREF(type);
}

PyGetSetDef g_info_getters[] = {
    {"message", &info_message, nullptr, nullptr, nullptr},
    {"line", &info_line, nullptr, nullptr, nullptr},
    {"col", &info_col, nullptr, nullptr, nullptr},
    {"start", &info_start, nullptr, nullptr, nullptr},
    {"end", &info_end, nullptr, nullptr, nullptr},
    {"code", &info_code, nullptr, nullptr, nullptr},
    {"severity", &info_severity, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyObject* create_info_type() {
  PyType_Slot slots[] = {
      {Py_tp_repr, reinterpret_cast<void*>(&info_repr)},
      {Py_tp_base, reinterpret_cast<void*>(&PyBaseObject_Type)},
      {Py_tp_dealloc, reinterpret_cast<void*>(&info_dealloc)},
      {Py_tp_getset, g_info_getters},
      {0, nullptr},
  };
  PyType_Spec spec = {"tarnwick_sql.ValidationErrorInfo", static_cast<int>(sizeof(ValidationErrorInfoObject)),
                      0, Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};
  return PyType_FromSpec(&spec);
}

constinit ProcessObject g_info_type;

}  // namespace

// The reference is borrowed from the holder, so callers must not release it.
PyObject* validation_result_type() {
  return g_result_type.get(&create_result_type, "failed to create type object for `ValidationResult`");
}

PyObject* validation_error_info_type() {
  return g_info_type.get(&create_info_type, "failed to create type object for `ValidationErrorInfo`");
}

PyObject* new_validation_result(ValidationReport report) {
  PyObject* cls = validation_result_type();
  if (cls == nullptr) return nullptr;
  PyTypeObject* type = reinterpret_cast<PyTypeObject*>(cls);
  // The memory comes zeroed, and the new object takes a reference to its class, which the dealloc
  // function returns.
  PyObject* object = type->tp_alloc(type, 0);
  if (object == nullptr) return nullptr;
  // Until this line the report is raw memory. The object must not be released before it, as
  // dealloc would destroy a report that was never made.
  new (&reinterpret_cast<ValidationResultObject*>(object)->report) ValidationReport(std::move(report));
  return object;
}

PyObject* new_validation_error_info(ValidationDiagnostic diagnostic) {
  PyObject* cls = validation_error_info_type();
  if (cls == nullptr) return nullptr;
  PyTypeObject* type = reinterpret_cast<PyTypeObject*>(cls);
  PyObject* object = type->tp_alloc(type, 0);
  if (object == nullptr) return nullptr;
  new (&reinterpret_cast<ValidationErrorInfoObject*>(object)->diagnostic)
      ValidationDiagnostic(std::move(diagnostic));
  return object;
}

// Takes the outcome by value so that its strings can be moved out. The verdict is copied and not
// worked out again from the diagnostics.
ValidationReport to_validation_report(ValidationOutcome outcome) {
  ValidationReport report;
  report.valid = outcome.valid;
  report.errors.reserve(outcome.diagnostics.size());
  // The qualified name is the library's record; the unqualified one in the loop body is this
  // namespace's own.
  for (tarnwick::ValidationDiagnostic& found : outcome.diagnostics) {
    ValidationDiagnostic diagnostic;
    diagnostic.message = std::move(found.message);
    diagnostic.line = found.line.value_or(0);
    diagnostic.col = found.col.value_or(0);
    diagnostic.start = found.start;
    diagnostic.end = found.end;
    diagnostic.code = std::move(found.code);
    // Whatever is not Error becomes "warning".
    diagnostic.severity = found.severity == ValidationSeverity::Error ? "error" : "warning";
    report.errors.push_back(std::move(diagnostic));
  }
  return report;
}

}  // namespace tarnwick::python
