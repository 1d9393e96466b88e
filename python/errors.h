// The module's exception classes and the mapping of library errors onto them.
//
// Every raising function here sets the Python error of the calling thread and
// returns null, so a module function can end with `return map_error_parse(...)`.
// All of them are called with the interpreter lock held.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <string>
#include <string_view>

#include "error.h"

namespace tarnwick::python {

// The six exception classes, in registration order.
enum class ExceptionClass {
  TarnwickError,          // base: Exception
  ParseError,             // base: TarnwickError
  GenerateError,          // base: TarnwickError
  TranspileError,         // base: TarnwickError
  ValidationError,        // base: TarnwickError (never raised by the module)
  ColumnResolutionError,  // base: TranspileError
  UnsupportedWarning,     // base: UserWarning; what transpile warns under warn
};

inline constexpr ExceptionClass kExceptionClasses[] = {
    ExceptionClass::TarnwickError,      ExceptionClass::ParseError,
    ExceptionClass::GenerateError,      ExceptionClass::TranspileError,
    ExceptionClass::ValidationError,    ExceptionClass::ColumnResolutionError,
    ExceptionClass::UnsupportedWarning,
};

// The class object (borrowed), created with its bases on the first call in
// the process. Null with a Python error set when the interpreter cannot make it.
PyObject* exception_class(ExceptionClass which);

// The six get-or-create operations.
inline PyObject* tarnwick_error() { return exception_class(ExceptionClass::TarnwickError); }
inline PyObject* parse_error() { return exception_class(ExceptionClass::ParseError); }
inline PyObject* generate_error() { return exception_class(ExceptionClass::GenerateError); }
inline PyObject* transpile_error() { return exception_class(ExceptionClass::TranspileError); }
inline PyObject* validation_error() { return exception_class(ExceptionClass::ValidationError); }
inline PyObject* column_resolution_error() { return exception_class(ExceptionClass::ColumnResolutionError); }
inline PyObject* unsupported_warning() { return exception_class(ExceptionClass::UnsupportedWarning); }

// Raises `which` with the one argument `message`.
PyObject* raise_exception(ExceptionClass which, std::string_view message);

// The three mapping rules. Each consumes the error, raises the class that its
// family gives for the error's kind with the error's display text, and
// returns null.
//
// Transpile family: transpile, format_sql, optimize, the lineage and output
// column functions, the OpenLineage functions, analyze_query.
PyObject* map_error_transpile(Error error);
// Parse family: the parse functions, tokenize, annotate_types, the
// single-statement parse of the lineage functions and diff, the builders.
PyObject* map_error_parse(Error error);
// Generate family: generate, Expression.sql and str() of an Expression.
PyObject* map_error_generate(Error error);

// Replaces the pending Python error by `RuntimeError` "Python conversion
// error: {}" with the pending error's text; for failures while a result is
// being built. Returns null.
PyObject* raise_conversion_error();

// A new `str` from UTF-8 text; invalid bytes become U+FFFD, so library texts
// can always be handed to Python.
PyObject* new_text(std::string_view text);

// The text of the pending Python error; the error stays pending.
std::string pending_error_text();

}  // namespace tarnwick::python
