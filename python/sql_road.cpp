// Python functions that write or check SQL: `transpile`, `generate`,
// `format_sql` and `validate`.
//
// Each reads and checks its arguments with the interpreter lock held (its
// dialects are resolved once, there), then calls the library through
// `call_library` (entry.h) with the lock released, and converts the result
// or the error only after the lock is back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ast_input.h"
#include "ast_json/reader.h"
#include "deferred.h"
#include "dialects/mod.h"
#include "entries/format.h"
#include "entries/transpile.h"
#include "entries/validate.h"
#include "entry.h"
#include "errors.h"
#include "expression.h"
#include "generator/core/generator.h"
#include "guard.h"
#include "helpers.h"
#include "module.h"
#include "plain_data.h"
#include "pyref.h"
#include "validation_classes.h"

namespace tarnwick::python {

// A `bool` argument: not given keeps `out`; anything but True or False
// raises `TypeError` naming the argument.
bool bool_argument(const char* function, const char* name, PyObject* value, bool& out) {
  if (value == nullptr) return true;
  if (!PyBool_Check(value)) {
    PyErr_Format(PyExc_TypeError, "%s() argument '%s' must be bool, not %s", function, name,
                 Py_TYPE(value)->tp_name);
    return false;
  }
  out = value == Py_True;
  return true;
}

namespace {

// A non-negative integer argument or None (not given and None leave `out`
// empty). A non-integer raises `TypeError`; a negative value fails the
// interpreter's unsigned conversion (`OverflowError`). A bool is no count:
// True would read as 1.
bool optional_unsigned_argument(const char* function, const char* name, PyObject* value,
                                std::optional<std::uint64_t>& out) {
  if (value == nullptr || value == Py_None) return true;
  if (PyBool_Check(value) || !PyLong_Check(value)) {
    PyErr_Format(PyExc_TypeError, "%s() argument '%s' must be int or None, not %s", function, name,
                 Py_TYPE(value)->tp_name);
    return false;
  }
  const unsigned long long number = PyLong_AsUnsignedLongLong(value);
  if (number == static_cast<unsigned long long>(-1) && PyErr_Occurred()) return false;
  out = number;
  return true;
}

// The type of a `complexity_guard` argument, checked with the other argument
// types before any content is read: a dict, None or not given.
bool guard_type_argument(const char* function, PyObject* value) {
  if (value == nullptr || value == Py_None || PyDict_Check(value)) return true;
  PyErr_Format(PyExc_TypeError, "%s() argument 'complexity_guard' must be dict or None, not %s", function,
               Py_TYPE(value)->tp_name);
  return false;
}

// A list of new `str` objects. The library's texts are left to this
// thread's next library call to free, with the lock released.
PyObject* text_list(std::vector<std::string>& texts) {
  PyRef list(PyList_New(static_cast<Py_ssize_t>(texts.size())));
  for (std::size_t i = 0; list && i < texts.size(); ++i) {
    PyObject* text = new_text(texts[i]);
    if (text == nullptr) {
      list.reset();
      break;
    }
    PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), text);
  }
  defer_texts(texts);
  return list.release();
}

// The `dialect` argument of generate, format_sql and validate: a `str`
// (None is refused), "generic" when not given.
std::optional<std::string_view> dialect_name_argument(const char* function, PyObject* value) {
  if (value == nullptr) return std::string_view("generic");
  return text_argument(function, "dialect", value);
}

// ------------------------------------------------------------- ast input

constexpr const char* kBadAstInput =
    "AST must be an Expression, a dict (single expression), or a list of Expressions/dicts";

// One tree from a Python value in the plain-data form (a dict; any other
// item of a list is tried the same way); a failure raises
// `GenerateError` "{prefix}{message}" (or the RuntimeError of a dictionary
// changed while it was read).
std::optional<Expression> tree_from_plain_data(PyObject* dict, const char* prefix) {
  std::string message;
  std::optional<ast_json::JsonValue> value = plain_value_from_py(dict, message);
  if (!value) {
    if (!PyErr_Occurred()) raise_exception(ExceptionClass::GenerateError, prefix + message);
    return std::nullopt;
  }
  // A tree is never the empty record: the reading of older shapes would
  // take `{}` for the Null node, so it is refused with the reader's own
  // message for an object without a kind.
  const ast_json::JsonValue::Object* object = value->as_object();
  Result<Expression> tree = object != nullptr && object->empty()
                                ? ast_json::deserialize_expression(*value)
                                : ast_json::decode_expression_json(std::move(*value));
  if (!tree.ok()) {
    raise_exception(ExceptionClass::GenerateError, prefix + tree.error().message);
    return std::nullopt;
  }
  return std::move(*tree);
}

}  // namespace

// The trees that `generate` writes, each a copy of the caller's tree or read
// from a dict, so the library works on owned data with the lock released.
std::optional<std::vector<Expression>> decode_ast_input(PyObject* ast) {
  std::vector<Expression> trees;
  if (const Expression* node = expression_node(ast)) {
    trees.emplace_back(*node);
    return trees;
  }
  if (PyDict_Check(ast)) {
    std::optional<Expression> tree = tree_from_plain_data(ast, "Failed to decode AST expression: ");
    if (!tree) return std::nullopt;
    trees.push_back(std::move(*tree));
    return trees;
  }
  if (PyList_Check(ast)) {
    const Py_ssize_t length = PyList_GET_SIZE(ast);
    // The list may shrink while it is read (an item's conversion may run
    // user code), so the current length is checked at every step.
    for (Py_ssize_t i = 0; i < length && i < PyList_GET_SIZE(ast); ++i) {
      PyRef item = PyRef::borrow(PyList_GET_ITEM(ast, i));
      if (const Expression* node = expression_node(item.get())) {
        trees.emplace_back(*node);
        continue;
      }
      std::optional<Expression> tree =
          tree_from_plain_data(item.get(), "Failed to decode AST expression list item: ");
      if (!tree) return std::nullopt;
      trees.push_back(std::move(*tree));
    }
    return trees;
  }
  raise_exception(ExceptionClass::GenerateError, kBadAstInput);
  return std::nullopt;
}

namespace {

// Under warn, what the target cannot express reaches the caller as one
// UnsupportedWarning per call, its notes one a line. False with the Python
// error set when the warning filters turn it into an error.
bool warn_unsupported(const std::vector<std::string>& notes) {
  PyObject* category = unsupported_warning();
  if (category == nullptr) return false;
  std::string text;
  for (const std::string& note : notes) {
    if (!text.empty()) text += '\n';
    text += note;
  }
  PyRef message(new_text(text));
  const char* utf8 = message ? PyUnicode_AsUTF8(message.get()) : nullptr;
  return utf8 != nullptr && PyErr_WarnEx(category, utf8, 1) == 0;
}

}  // namespace

// transpile(sql, read=None, write=None, *, identity=True, error_level=None,
// unsupported_level=None, pretty=False, max_unsupported=None,
// complexity_guard=None)
PyObject* py_transpile(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"sql",
                                           "read",
                                           "write",
                                           "identity",
                                           "error_level",
                                           "unsupported_level",
                                           "pretty",
                                           "max_unsupported",
                                           "complexity_guard"};
  static constexpr Parameters kParams = parameters("transpile", kNames, 3, 1);
  PyObject* bound[9];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  // Types first, in signature order.
  const std::optional<std::string_view> sql = text_argument("transpile", "sql", bound[0]);
  if (!sql) return nullptr;
  std::optional<std::string_view> read;
  std::optional<std::string_view> write;
  std::optional<std::string_view> error_level;
  std::optional<std::string_view> unsupported_level;
  bool identity = true;
  bool pretty = false;
  std::optional<std::uint64_t> max_unsupported;
  if (!optional_text_argument("transpile", "read", bound[1], read) ||
      !optional_text_argument("transpile", "write", bound[2], write) ||
      !bool_argument("transpile", "identity", bound[3], identity) ||
      !optional_text_argument("transpile", "error_level", bound[4], error_level) ||
      !optional_text_argument("transpile", "unsupported_level", bound[5], unsupported_level) ||
      !bool_argument("transpile", "pretty", bound[6], pretty) ||
      !optional_unsigned_argument("transpile", "max_unsupported", bound[7], max_unsupported)) {
    return nullptr;
  }
  if (!guard_type_argument("transpile", bound[8])) return nullptr;
  // Then the contents: guard, error level, unsupported level, dialects.
  std::optional<ComplexityGuardOptions> guard;
  if (!read_complexity_guard("transpile", bound[8], guard)) return nullptr;
  if (!check_error_level(error_level)) return nullptr;
  std::optional<ErrorLevel> level;
  if (!read_unsupported_level(unsupported_level, level)) return nullptr;
  if (!check_read_name("transpile", read)) return nullptr;
  const std::string_view read_name = read ? *read : std::string_view("generic");
  const std::optional<Dialect> from = dialect_argument(read_name);
  if (!from) return nullptr;
  const std::string_view write_name = write ? *write : identity && read ? *read : std::string_view("generic");
  const std::optional<Dialect> to = dialect_argument(write_name);
  if (!to) return nullptr;

  TranspileOptions options;
  if (guard) options.limits = *guard;
  options.max_unsupported = max_unsupported.value_or(3);
  options.pretty = pretty;
  options.unsupported_level = level.value_or(ErrorLevel::Warn);
  std::vector<std::string> notes;
  std::optional<std::vector<std::string>> texts = call_library_for(
      sql->size(), map_error_transpile, [&] { return transpile_sql(*from, *sql, *to, options, &notes); });
  if (!texts) return nullptr;
  PyRef list(text_list(*texts));
  if (!list) return nullptr;
  if (!notes.empty() && !warn_unsupported(notes)) return nullptr;
  return list.release();
}

// generate(ast, dialect="generic", *, pretty=False)
// _tree_from_plain_data(data): the tree of a plain-data dict, as `generate`
// reads it; what `Expression.__reduce__` hands pickle, so trees cross
// process boundaries as their plain data.
PyObject* py__tree_from_plain_data(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"data"};
  static constexpr Parameters kParams = parameters("_tree_from_plain_data", kNames, 1, 1);
  PyObject* bound[1];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  if (!PyDict_Check(bound[0])) {
    PyErr_Format(PyExc_TypeError, "argument 'data': '%s' object cannot be converted to 'PyDict'",
                 Py_TYPE(bound[0])->tp_name);
    return nullptr;
  }
  std::optional<Expression> tree = tree_from_plain_data(bound[0], "Failed to decode AST expression: ");
  if (!tree) return nullptr;
  return expression_into_py(std::move(*tree));
}

PyObject* py_generate(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"ast", "dialect", "pretty"};
  static constexpr Parameters kParams = parameters("generate", kNames, 2, 1);
  PyObject* bound[3];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  const std::optional<std::string_view> name = dialect_name_argument("generate", bound[1]);
  if (!name) return nullptr;
  bool pretty = false;
  if (!bool_argument("generate", "pretty", bound[2], pretty)) return nullptr;
  const std::optional<Dialect> dialect = dialect_argument(*name);
  if (!dialect) return nullptr;
  std::optional<std::vector<Expression>> trees = decode_ast_input(bound[0]);
  if (!trees) return nullptr;
  std::optional<std::vector<std::string>> texts =
      call_library(map_error_generate, [&]() -> Result<std::vector<std::string>> {
        std::vector<std::string> out;
        out.reserve(trees->size());
        for (Expression& tree : *trees) {
          Result<std::string> text =
              pretty ? generate_sql_pretty(*dialect, tree) : generate_sql(*dialect, tree);
          if (!text.ok()) return std::move(text).error();
          out.push_back(std::move(*text));
          tree = Expression();
        }
        return out;
      });
  if (!texts) return nullptr;
  return text_list(*texts);
}

// format_sql(sql, dialect="generic", *, max_input_bytes=None, max_tokens=None,
// max_ast_nodes=None, max_set_op_chain=None)
PyObject* py_format_sql(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"sql",        "dialect",       "max_input_bytes",
                                           "max_tokens", "max_ast_nodes", "max_set_op_chain"};
  static constexpr Parameters kParams = parameters("format_sql", kNames, 2, 1);
  PyObject* bound[6];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  const std::optional<std::string_view> sql = text_argument("format_sql", "sql", bound[0]);
  if (!sql) return nullptr;
  const std::optional<std::string_view> name = dialect_name_argument("format_sql", bound[1]);
  if (!name) return nullptr;
  std::optional<std::uint64_t> limits[4];
  for (int i = 0; i < 4; ++i) {
    if (!optional_unsigned_argument("format_sql", kNames[2 + i], bound[2 + i], limits[i])) {
      return nullptr;
    }
  }
  const std::optional<Dialect> dialect = dialect_argument(*name);
  if (!dialect) return nullptr;
  // None means the default: every limit is present.
  const FormatGuardOptions defaults;
  FormatGuardOptions options;
  options.max_input_bytes = limits[0] ? limits[0] : defaults.max_input_bytes;
  options.max_tokens = limits[1] ? limits[1] : defaults.max_tokens;
  options.max_ast_nodes = limits[2] ? limits[2] : defaults.max_ast_nodes;
  options.max_set_op_chain = limits[3] ? limits[3] : defaults.max_set_op_chain;
  // The statements are joined, and their texts freed, with the lock
  // released: only the one result text is made with it held.
  const std::optional<std::string> joined =
      call_library_for(sql->size(), map_error_transpile, [&]() -> Result<std::string> {
        TW_TRY(std::vector<std::string> texts, pretty_format_sql(*sql, *dialect, options));
        std::size_t bytes = 0;
        for (const std::string& text : texts) bytes += text.size() + 2;
        std::string out;
        out.reserve(bytes);
        for (std::size_t i = 0; i < texts.size(); ++i) {
          if (i > 0) out += ";\n";
          out += texts[i];
        }
        return out;
      });
  if (!joined) return nullptr;
  return new_text(*joined);
}

// validate(sql, dialect="generic", *, strict_syntax=False, semantic=False,
// complexity_guard=None)
PyObject* py_validate(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"sql", "dialect", "strict_syntax", "semantic", "complexity_guard"};
  static constexpr Parameters kParams = parameters("validate", kNames, 2, 1);
  PyObject* bound[5];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  const std::optional<std::string_view> sql = text_argument("validate", "sql", bound[0]);
  if (!sql) return nullptr;
  const std::optional<std::string_view> name = dialect_name_argument("validate", bound[1]);
  if (!name) return nullptr;
  ValidateOptions options;
  if (!bool_argument("validate", "strict_syntax", bound[2], options.strict_syntax) ||
      !bool_argument("validate", "semantic", bound[3], options.semantic)) {
    return nullptr;
  }
  if (!guard_type_argument("validate", bound[4])) return nullptr;
  const std::optional<Dialect> dialect = dialect_argument(*name);
  if (!dialect) return nullptr;
  if (!read_complexity_guard("validate", bound[4], options.complexity_guard)) return nullptr;
  // Validation gives an outcome, never a failure.
  ValidationOutcome outcome =
      without_gil_for(sql->size(), [&] { return validate_sql(*sql, *dialect, options); });
  return new_validation_result(to_validation_report(std::move(outcome)));
}

}  // namespace tarnwick::python
