// Shared pieces of the module functions: binding the arguments of a
// fast-call, converting them, and the common readers (dialect names, guard
// limits, error levels) with the errors they raise.
//
// Readers that raise return false (or an empty optional) with the Python
// error set. All of them run with the interpreter lock held, before any lock
// release, and change nothing when they fail.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dialect_type.h"
#include "dialects/dialect_settings.h"
#include "dialects/mod.h"
#include "error.h"
#include "pyref.h"

namespace tarnwick::python {

// ------------------------------------------------------------ call arguments

// The parameters of a module function, for binding a fast-call.
//   names: the positional-or-keyword parameters, then the keyword-only ones;
//   positional: how many of `names` may be given by position;
//   required: how many leading `names` must be given;
//   var_positional: positional arguments beyond `positional` are collected
//   (a `*args` parameter standing after the positional ones).
struct Parameters {
  const char* function;
  const char* const* names;
  int count;
  int positional;
  int required;
  bool var_positional = false;
};

template <std::size_t N>
constexpr Parameters parameters(const char* function, const char* const (&names)[N], int positional,
                                int required, bool var_positional = false) {
  return Parameters{function, names, static_cast<int>(N), positional, required, var_positional};
}

// Binds the arguments of a fast-call with keywords to the parameters.
// `out` has room for `params.count` borrowed references; a parameter that was
// not given is null. With `var_positional`, `rest` receives a new tuple of the
// extra positional arguments. A bad call raises `TypeError` in the
// interpreter's wording and returns false.
bool bind_arguments(const Parameters& params, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
                    PyObject** out, PyRef* rest = nullptr);

// A `str` argument as UTF-8 (valid while `value` lives). Any other type raises
// `TypeError` "{function}() argument '{name}' must be str, not {type}".
std::optional<std::string_view> text_argument(const char* function, const char* name, PyObject* value);

// As `text_argument`, but null (not given) and None give `fallback`
// (an empty optional when `fallback` is null).
bool optional_text_argument(const char* function, const char* name, PyObject* value,
                            std::optional<std::string_view>& out, const char* fallback = nullptr);

// ------------------------------------------------------------------- readers

// Dialect argument of a module function: `lookup_dialect`; no dialect raises
// `ValueError` "Unknown dialect: {}" with the name as the caller passed it,
// written through `message_text` (NUL as \0, a long name cut).
std::optional<Dialect> dialect_argument(std::string_view name);

// The `read` argument, when given, names the dialect the SQL text is in: an
// empty name there would silently read as generic, so it raises `ValueError`
// "{function}() argument 'read' must not be an empty name".
bool check_read_name(const char* function, std::optional<std::string_view> read);

// The dialect type that `dialect_argument` resolves `name` to, with the same
// error. A built-in name is resolved without copying the dialect's shared
// settings, whose reference counts every thread would otherwise write on
// each call.
std::optional<DialectType> dialect_type_argument(std::string_view name);

// The `complexity_guard` argument: null or None gives "not given" (`out` left
// empty); a `dict` gives all seven limits; any other type raises `TypeError`
// naming the argument. Bad limits raise `TypeError` "Complexity guard limits
// must be nonnegative integers or None" or `ValueError` "Invalid complexity
// guard options: {}".
bool read_complexity_guard(const char* function, PyObject* value, std::optional<ComplexityGuardOptions>& out);

// `error_level`: absent or one of warn, raise, ignore, immediate (ASCII case
// folded). The text itself is handed on unchanged; a bad one raises
// `ValueError` "Unsupported error_level: {}" with the lower-cased text.
bool check_error_level(std::optional<std::string_view> level);

// `unsupported_level`: absent gives "not given"; else as `check_error_level`,
// giving the `ErrorLevel`, with `ValueError` "Unsupported unsupported_level: {}".
bool read_unsupported_level(std::optional<std::string_view> level, std::optional<ErrorLevel>& out);

// ------------------------------------------------------------ result writers

// `dict[key] = value` and `list.append(value)`, each consuming the new
// reference `value`; false when it is null or the interpreter refuses.
bool set_new_item(PyObject* dict, const char* key, PyObject* value);
bool append_new_item(PyObject* list, PyObject* value);

// The RuntimeError "Python conversion error: ..." of a result that could not
// be written (the pending exception's text, when there is one); gives null.
PyObject* raise_result_conversion_error();

// ------------------------------------------------ readers inside option dicts
//
// These give their failure as text (an `InvalidInput` error whose `message`
// is the reader's text); the calling function puts its own prefix in front
// and picks the exception class.

// A guard-limit dictionary nested in an options dictionary: None gives "not
// given"; a mapping of the seven camelCase keys (values None or integers
// through the interpreter's index conversion; missing keys take the defaults).
Result<std::optional<ComplexityGuardOptions>> read_guard_limits_record(PyObject* value);

// A dialect entry of an options dictionary: the exact serialized name of a
// `DialectType` (or a one-key mapping naming it).
Result<DialectType> read_dialect_type_entry(PyObject* value);

// A key of a function signature record of the function catalogue.
enum class SignatureKey { MinArity, MaxArity };
Result<SignatureKey> match_signature_key(PyObject* key);

}  // namespace tarnwick::python
