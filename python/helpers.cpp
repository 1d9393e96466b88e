/*
 * Turns the raw arguments of a fast-call into C++ values and sets the Python error when they do
 * not fit. A caller first has bind_arguments sort the call into slots, then hands each slot to a
 * reader for text, dialect, guard limits or level. Two families of readers share the helpers at
 * the top: those taking arguments raise at once, while those for nested option records return a
 * Result and leave no Python error pending. Both guard readers use the kGuardLimitFields table to
 * recognise keys and pick the option to write. The writers at the end consume new references, so
 * building a result can be chained with && and reported once.
 */
#include "helpers.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

#include "errors.h"
#include "guard.h"
#include "message_text.h"
#include "text.h"

namespace tarnwick::python {

namespace {

// ------------------------------------------------------------ call arguments

bool name_matches(PyObject* key, const char* name) {
  // The comparison needs a str object, so the type check has to come first.
  return PyUnicode_Check(key) && PyUnicode_CompareWithASCIIString(key, name) == 0;
}

const char* type_name(PyObject* value) { return Py_TYPE(value)->tp_name; }

// ---------------------------------------------------------------- guard keys

// The limits and their keys come from the library's one list of limits.
constexpr std::size_t kGuardLimitCount = std::size(kGuardLimitFields);

// The table holds pointers to members, so one index reaches the matching option for writing. The
// same index marks the key in the callers' `seen` arrays.
std::optional<std::uint64_t>& guard_field(ComplexityGuardOptions& options, std::size_t index) {
  return options.*kGuardLimitFields[index].member;
}

// The match is exact and case-sensitive; an empty result means an unknown key.
std::optional<std::size_t> guard_key_index(std::string_view key) {
  for (std::size_t i = 0; i < kGuardLimitCount; ++i) {
    if (key == kGuardLimitFields[i].key) return i;
  }
  return std::nullopt;
}

std::string unknown_guard_field(std::string_view key) {
  std::string text = "unknown field `";
  append_message_text(text, key);
  text += "`, expected one of ";
  for (std::size_t i = 0; i < kGuardLimitCount; ++i) {
    if (i > 0) text += ", ";
    text += '`';
    text += kGuardLimitFields[i].key;
    text += '`';
  }
  return text;
}

std::string duplicate_field(std::string_view key) { return "duplicate field `" + message_text(key) + "`"; }

// The name the invalid-value text gives for the limits' unsigned type.
constexpr const char* kLimitTypeName = "usize";

// Reads a non-negative `int` that fits 64 bits, or gives the invalid-value
// text for it.
Result<std::uint64_t> unsigned_limit(PyObject* value) {
  // On return `overflow` is 0 when the value fits a signed 64-bit integer, positive when it is too
  // large and negative when it is too small.
  int overflow = 0;
  const long long small = PyLong_AsLongLongAndOverflow(value, &overflow);
  // -1 is both the failure value and a legal reading of the integer -1, so only a pending error
  // tells them apart. The error is moved into the Result and cleared, because the caller raises
  // its own exception.
  if (small == -1 && PyErr_Occurred()) {
    std::string text = pending_error_text();
    PyErr_Clear();
    return Error::invalid_input(text);
  }
  if (overflow == 0 && small >= 0) return static_cast<std::uint64_t>(small);
  // Values from 2^63 to 2^64-1 overflow the signed read but still fit the unsigned one:
  // 9223372036854775808 is accepted here. 2^64-1 equals the error value, so the pending error
  // decides again; 2^64 fails and goes on to the message.
  if (overflow > 0) {
    const unsigned long long big = PyLong_AsUnsignedLongLong(value);
    if (!(big == static_cast<unsigned long long>(-1) && PyErr_Occurred())) {
      return static_cast<std::uint64_t>(big);
    }
    PyErr_Clear();
  }
  std::string shown;
  // Without overflow only a negative number gets here, so -5 gives "invalid value: integer `-5`,
  // expected usize".
  if (overflow == 0) {
    shown = std::to_string(small);
  } else {
    // A number outside 64 bits is written out by the interpreter. That can fail too, for instance
    // on Python's limit for converting very long integers to text, and then a fixed phrase keeps
    // the sign visible.
    PyRef exact(PyNumber_Index(value));
    PyRef str(exact ? PyObject_Str(exact.get()) : nullptr);
    const char* utf8 = str ? PyUnicode_AsUTF8(str.get()) : nullptr;
    if (utf8 != nullptr) {
      shown = utf8;
    } else {
      PyErr_Clear();
      shown = overflow > 0 ? "out of range" : "-out of range";
    }
  }
  return Error::invalid_input("invalid value: integer `" + shown + "`, expected " + kLimitTypeName);
}

// UTF-8 of a `str` key, or the failure text.
Result<std::string> key_text(PyObject* key) {
  if (!PyUnicode_Check(key)) return Error::invalid_input("dict keys must have type str");
  Py_ssize_t size = 0;
  const char* utf8 = PyUnicode_AsUTF8AndSize(key, &size);
  if (utf8 == nullptr) {
    std::string text = pending_error_text();
    PyErr_Clear();
    return Error::invalid_input(text);
  }
  // The explicit size keeps any NUL characters inside the key.
  return std::string(utf8, static_cast<std::size_t>(size));
}

// Expects text already lower-cased; "WARN" would not match.
std::optional<ErrorLevel> error_level_of(std::string_view lower) {
  if (lower == "ignore") return ErrorLevel::Ignore;
  if (lower == "warn") return ErrorLevel::Warn;
  if (lower == "raise") return ErrorLevel::Raise;
  if (lower == "immediate") return ErrorLevel::Immediate;
  return std::nullopt;
}

// The result is false in every case, so a bool reader can raise and return in one statement.
bool raise_value_error(const std::string& text) {
  PyRef message(new_text(text));
  if (message) PyErr_SetObject(PyExc_ValueError, message.get());
  return false;
}

}  // namespace

bool bind_arguments(const Parameters& params, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
                    PyObject** out, PyRef* rest) {
  // Null is the mark for "not given", which the required check below and the callers' defaults
  // depend on.
  std::fill(out, out + params.count, nullptr);
  const Py_ssize_t positional = params.positional;
  if (nargs > positional && !params.var_positional) {
    if (positional == 0) {
      PyErr_Format(PyExc_TypeError, "%s() takes no positional arguments", params.function);
    } else {
      // With three positional parameters of which two are required, four values give "takes at
      // most 3 positional arguments (4 given)"; "exactly" appears when none of the positional ones
      // is optional.
      PyErr_Format(PyExc_TypeError, "%s() takes %s %zd positional argument%s (%zd given)", params.function,
                   params.required == params.positional ? "exactly" : "at most", positional,
                   positional == 1 ? "" : "s", nargs);
    }
    return false;
  }
  const Py_ssize_t by_position = std::min(nargs, positional);
  // The slots hold borrowed references, valid only as long as the caller's argument array keeps
  // the objects alive.
  std::copy(args, args + by_position, out);
  if (params.var_positional && rest != nullptr) {
    const Py_ssize_t extra = nargs - by_position;
    PyRef tuple(PyTuple_New(extra));
    if (!tuple) return false;
    for (Py_ssize_t i = 0; i < extra; ++i) {
      PyObject* item = args[by_position + i];
      // PyTuple_SET_ITEM takes over a reference while `args` only lends one, so the count must be
      // raised first.
      Py_INCREF(item);
      PyTuple_SET_ITEM(tuple.get(), i, item);
    }
    *rest = std::move(tuple);
  }
  const Py_ssize_t keywords = kwnames != nullptr ? PyTuple_GET_SIZE(kwnames) : 0;
  for (Py_ssize_t k = 0; k < keywords; ++k) {
    PyObject* key = PyTuple_GET_ITEM(kwnames, k);
    int index = -1;
    for (int i = 0; i < params.count; ++i) {
      if (name_matches(key, params.names[i])) {
        index = i;
        break;
      }
    }
    if (index < 0) {
      PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%S'", params.function, key);
      return false;
    }
    // A slot below `by_position` was already filled by position, so the keyword would give it a
    // second value. The reported position counts from 1.
    if (index < by_position) {
      PyErr_Format(PyExc_TypeError, "argument for %s() given by name ('%s') and position (%d)",
                   params.function, params.names[index], index + 1);
      return false;
    }
    // Keyword values follow the positional ones in `args`, in the order of `kwnames`. For
    // lineage("a", sql="b") nargs is 1, so the first keyword's value is args[1] and lands in slot
    // 1.
    out[index] = args[nargs + k];
  }
  // Runs after the keywords are bound, since a required parameter may be given either way. The
  // first gap in declaration order is the one reported.
  for (int i = 0; i < params.required; ++i) {
    if (out[i] == nullptr) {
      PyErr_Format(PyExc_TypeError, "%s() missing required argument '%s' (pos %d)", params.function,
                   params.names[i], i + 1);
      return false;
    }
  }
  return true;
}

std::optional<std::string_view> text_argument(const char* function, const char* name, PyObject* value) {
  if (!PyUnicode_Check(value)) {
    PyErr_Format(PyExc_TypeError, "%s() argument '%s' must be str, not %s", function, name, type_name(value));
    return std::nullopt;
  }
  Py_ssize_t size = 0;
  const char* utf8 = PyUnicode_AsUTF8AndSize(value, &size);
  // A str with lone surrogates has no UTF-8 form; the interpreter's encoding error stays pending
  // for the caller.
  if (utf8 == nullptr) return std::nullopt;
  return std::string_view(utf8, static_cast<std::size_t>(size));
}

// An empty `out` can mean "not given" as well as failure, so callers must go by the returned bool.
bool optional_text_argument(const char* function, const char* name, PyObject* value,
                            std::optional<std::string_view>& out, const char* fallback) {
  if (value == nullptr || value == Py_None) {
    out = fallback != nullptr ? std::optional<std::string_view>(fallback) : std::nullopt;
    return true;
  }
  out = text_argument(function, name, value);
  return out.has_value();
}

std::optional<Dialect> dialect_argument(std::string_view name) {
  std::optional<Dialect> dialect = lookup_dialect(name);
  if (!dialect) raise_value_error("Unknown dialect: " + message_text(name));
  return dialect;
}

bool check_read_name(const char* function, std::optional<std::string_view> read) {
  // An absent name passes; only one given as empty text is refused.
  if (!read || !read->empty()) return true;
  PyErr_Format(PyExc_ValueError, "%s() argument 'read' must not be an empty name", function);
  return false;
}

std::optional<DialectType> dialect_type_argument(std::string_view name) {
  Result<DialectType> builtin = parse_dialect_name(name);
  // A failed built-in lookup raises nothing yet; the error comes from dialect_argument once the
  // registry has no such name either.
  if (builtin.ok()) return *builtin;
  // Dialects registered at run time are looked up by the full registry.
  const std::optional<Dialect> dialect = dialect_argument(name);
  if (!dialect) return std::nullopt;
  return dialect->dialect_type;
}

bool read_complexity_guard(const char* function, PyObject* value,
                           std::optional<ComplexityGuardOptions>& out) {
  if (value == nullptr || value == Py_None) {
    out.reset();
    return true;
  }
  if (!PyDict_Check(value)) {
    PyErr_Format(PyExc_TypeError, "%s() argument 'complexity_guard' must be dict, not %s", function,
                 type_name(value));
    return false;
  }
  // Type pass, in the dictionary's own order: values only.
  Py_ssize_t pos = 0;
  PyObject *key = nullptr, *item = nullptr;
  while (PyDict_Next(value, &pos, &key, &item)) {
    if (item == Py_None) continue;
    // Python's bool is a subclass of int, so True would pass the integer check alone. Because this
    // pass covers all values first, a wrongly typed value is reported ahead of any bad key.
    if (PyBool_Check(item) || !PyLong_Check(item)) {
      PyErr_SetString(PyExc_TypeError, "Complexity guard limits must be nonnegative integers or None");
      return false;
    }
  }
  // The keys, held in byte order of their UTF-8 text. Values are held by
  // reference, since the dictionary could change under a key's comparison.
  struct Entry {
    std::string key;
    PyRef value;
  };
  std::vector<Entry> entries;
  entries.reserve(static_cast<std::size_t>(PyDict_GET_SIZE(value)));
  pos = 0;
  while (PyDict_Next(value, &pos, &key, &item)) {
    Result<std::string> text = key_text(key);
    if (!text.ok()) {
      return raise_value_error("Invalid complexity guard options: " + text.error().message);
    }
    entries.push_back(Entry{std::move(*text), PyRef::borrow(item)});
  }
  // Sorting makes the reported fault independent of insertion order: with unknown keys "zz" and
  // "aa", "aa" is named even if "zz" was added first.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.key < b.key; });
  ComplexityGuardOptions options;
  std::array<bool, kGuardLimitCount> seen{};
  for (const Entry& entry : entries) {
    std::string fault;
    const std::optional<std::size_t> index = guard_key_index(entry.key);
    if (!index) {
      fault = unknown_guard_field(entry.key);
    } else if (seen[*index]) {
      fault = duplicate_field(entry.key);
    } else {
      seen[*index] = true;
      if (entry.value.get() == Py_None) {
        // None clears the limit, whereas a key that is missing leaves the default that `options`
        // started with.
        guard_field(options, *index).reset();
      } else {
        Result<std::uint64_t> limit = unsigned_limit(entry.value.get());
        if (limit.ok()) {
          guard_field(options, *index) = *limit;
        } else {
          fault = std::move(limit).error().message;
        }
      }
    }
    if (!fault.empty()) return raise_value_error("Invalid complexity guard options: " + fault);
  }
  // Written only after every entry has passed, so a failed call leaves the caller's value as it
  // was.
  out = options;
  return true;
}

// Only validates: the parsed level is dropped, unlike in read_unsupported_level.
bool check_error_level(std::optional<std::string_view> level) {
  if (!level) return true;
  const std::string lower = ascii_lower(*level);
  if (error_level_of(lower)) return true;
  return raise_value_error("Unsupported error_level: " + message_text(lower));
}

bool read_unsupported_level(std::optional<std::string_view> level, std::optional<ErrorLevel>& out) {
  if (!level) {
    out.reset();
    return true;
  }
  const std::string lower = ascii_lower(*level);
  out = error_level_of(lower);
  if (out) return true;
  return raise_value_error("Unsupported unsupported_level: " + message_text(lower));
}

Result<std::optional<ComplexityGuardOptions>> read_guard_limits_record(PyObject* value) {
  if (value == Py_None) return std::optional<ComplexityGuardOptions>();
  // Lists, tuples and strings also pass PyMapping_Check because they support subscripting, so
  // sequences are ruled out separately. A dict is not counted as a sequence.
  if (!PyMapping_Check(value) || PySequence_Check(value)) {
    return Error::invalid_input(std::string("invalid type: '") + type_name(value) +
                                "' object, expected struct ComplexityGuardOptions");
  }
  // The items come as a separate list, so code run by a value's index conversion cannot disturb
  // the loop by changing the mapping. Entries are checked in this order, without sorting, and the
  // first fault ends the read.
  PyRef items(PyMapping_Items(value));
  if (!items) {
    std::string text = pending_error_text();
    PyErr_Clear();
    return Error::invalid_input(text);
  }
  ComplexityGuardOptions options;
  std::array<bool, kGuardLimitCount> seen{};
  const Py_ssize_t count = PyList_GET_SIZE(items.get());
  for (Py_ssize_t i = 0; i < count; ++i) {
    PyObject* pair = PyList_GET_ITEM(items.get(), i);
    // A mapping other than a plain dict may supply its own items(), so the shape of each entry is
    // checked before it is unpacked.
    if (!PyTuple_Check(pair) || PyTuple_GET_SIZE(pair) != 2) {
      return Error::invalid_input("expected a mapping of key-value pairs");
    }
    TW_TRY(std::string key, key_text(PyTuple_GET_ITEM(pair, 0)));
    const std::optional<std::size_t> index = guard_key_index(key);
    if (!index) return Error::invalid_input(unknown_guard_field(key));
    if (seen[*index]) return Error::invalid_input(duplicate_field(key));
    seen[*index] = true;
    PyObject* limit = PyTuple_GET_ITEM(pair, 1);
    if (limit == Py_None) {
      guard_field(options, *index).reset();
      continue;
    }
    // The interpreter's own conversion, so `True` counts as 1 here.
    PyRef exact(PyNumber_Index(limit));
    // A failed index conversion gives 0 here, and 0 is also a valid limit, so the pending error
    // alone marks failure. Negative numbers and those from 2^64 up fail in the unsigned
    // conversion.
    const unsigned long long number = exact ? PyLong_AsUnsignedLongLong(exact.get()) : 0;
    if (PyErr_Occurred()) {
      std::string text = pending_error_text();
      PyErr_Clear();
      return Error::invalid_input(text);
    }
    guard_field(options, *index) = static_cast<std::uint64_t>(number);
  }
  return std::optional<ComplexityGuardOptions>(options);
}

// Accepts "name" or {"name": anything}; in the dict form the value is not looked at.
Result<DialectType> read_dialect_type_entry(PyObject* value) {
  PyObject* name = value;
  if (PyDict_Check(value)) {
    if (PyDict_GET_SIZE(value) != 1) {
      return Error::invalid_input("expected tagged enum dict to have exactly 1 key");
    }
    Py_ssize_t pos = 0;
    PyObject* item = nullptr;
    // Redirects `name` to the single key, a borrowed reference that the dict keeps alive.
    PyDict_Next(value, &pos, &name, &item);
    if (!PyUnicode_Check(name)) return Error::invalid_input("dict keys must have type str");
  } else if (!PyUnicode_Check(value)) {
    return Error::invalid_input("expected either a str or dict for enum");
  }
  TW_TRY(std::string text, key_text(name));
  if (std::optional<DialectType> type = dialect_from_serialized_name(text)) return *type;
  std::string message = "unknown variant `" + text + "`, expected one of ";
  for (std::size_t i = 0; i < kDialectNames.size(); ++i) {
    if (i > 0) message += ", ";
    message += '`';
    message += kDialectNames[i];
    message += '`';
  }
  return Error::invalid_input(message);
}

// The spelling must match exactly, so "minarity" or "min_arity" is an unknown field.
Result<SignatureKey> match_signature_key(PyObject* key) {
  Result<std::string> text = key_text(key);
  if (!text.ok()) return std::move(text).error();
  if (*text == "minArity") return SignatureKey::MinArity;
  if (*text == "maxArity") return SignatureKey::MaxArity;
  return Error::invalid_input("unknown field `" + *text + "`, expected `minArity` or `maxArity`");
}

// PyDict_SetItemString adds its own reference, so `owned` gives up the caller's one on success and
// failure alike. A null value yields false, which lets callers pass the result of a constructor
// directly without checking it.
bool set_new_item(PyObject* dict, const char* key, PyObject* value) {
  PyRef owned(value);
  return owned && PyDict_SetItemString(dict, key, owned.get()) == 0;
}

// PyList_Append also adds its own reference, so ownership works as in set_new_item.
bool append_new_item(PyObject* list, PyObject* value) {
  PyRef owned(value);
  return owned && PyList_Append(list, owned.get()) == 0;
}

// A writer can fail with no exception set, and returning null to the interpreter without one is
// itself an error, so a general RuntimeError fills that gap.
PyObject* raise_result_conversion_error() {
  if (PyErr_Occurred()) return raise_conversion_error();
  PyErr_SetString(PyExc_RuntimeError, "Python conversion error: result could not be written");
  return nullptr;
}

}  // namespace tarnwick::python
