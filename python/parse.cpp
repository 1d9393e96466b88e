// Python functions that read SQL text: `tokenize`, `parse`, `parse_one` and
// `parse_data_type`.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dialects/mod.h"
#include "entries/entries.h"
#include "entry.h"
#include "errors.h"
#include "expression.h"
#include "expressions/nodes/data_type.h"
#include "helpers.h"
#include "module.h"
#include "once.h"
#include "parser/parse.h"
#include "parser/types/data_types.h"
#include "pyref.h"
#include "tokens/token.h"
#include "tokens/token_type.h"

namespace tarnwick::python {

namespace {

// ----------------------------------------------------------- token dictionaries

// The dictionary keys of a token, then the upper-snake-case name of every
// token kind, as one tuple of interned strings built once per process.
enum TokenKey : Py_ssize_t {
  kTokenType,
  kText,
  kSpan,
  kComments,
  kTrailingComments,
  kStart,
  kEnd,
  kLine,
  kColumn,
  kFirstTypeName,
};

constexpr const char* kTokenKeys[] = {
    "token_type", "text", "span", "comments", "trailing_comments", "start", "end", "line", "column",
};

PyObject* create_token_names() {
  const Py_ssize_t size = kFirstTypeName + static_cast<Py_ssize_t>(kTokenTypeCount);
  PyRef tuple(PyTuple_New(size));
  if (!tuple) return nullptr;
  for (Py_ssize_t i = 0; i < kFirstTypeName; ++i) {
    PyObject* key = PyUnicode_InternFromString(kTokenKeys[i]);
    if (key == nullptr) return nullptr;
    PyTuple_SET_ITEM(tuple.get(), i, key);
  }
  for (std::size_t t = 0; t < kTokenTypeCount; ++t) {
    const std::string_view name = kTokenTypeSnakeNames[t];
    PyObject* text = PyUnicode_FromStringAndSize(name.data(), static_cast<Py_ssize_t>(name.size()));
    if (text == nullptr) return nullptr;
    PyUnicode_InternInPlace(&text);
    PyTuple_SET_ITEM(tuple.get(), kFirstTypeName + static_cast<Py_ssize_t>(t), text);
  }
  return tuple.release();
}

constinit ProcessObject g_token_names;

// Sets `dict[key] = value`, consuming the new reference `value`.
bool set_item(PyObject* dict, PyObject* key, PyObject* value) {
  PyRef owned(value);
  return owned && PyDict_SetItem(dict, key, owned.get()) == 0;
}

PyObject* text_list(const std::vector<std::string>& texts) {
  PyRef list(PyList_New(static_cast<Py_ssize_t>(texts.size())));
  if (!list) return nullptr;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    PyObject* text = new_text(texts[i]);
    if (text == nullptr) return nullptr;
    PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), text);
  }
  return list.release();
}

// The immutable values of one token list, each made once and shared by
// every token that holds an equal one: the texts of short tokens (a long
// text repeats a few words and operators) and the recent numbers (a token's
// line, and a column equal to a nearby start or end). A shared `str` or
// `int` reads as the same value as a fresh one, and the list takes a
// fraction of the memory.
class SharedValues {
 public:
  SharedValues() = default;
  SharedValues(const SharedValues&) = delete;
  SharedValues& operator=(const SharedValues&) = delete;
  ~SharedValues() {
    for (auto& entry : texts_) Py_DECREF(entry.second);
    for (const NumberSlot& slot : numbers_) Py_XDECREF(slot.object);
  }

  // A new reference to the text, or null on an interpreter failure.
  PyObject* text(std::string_view text) {
    if (text.size() > kLongestSharedText) return new_text(text);
    auto found = texts_.find(text);
    if (found == texts_.end()) {
      PyObject* made = new_text(text);
      if (made == nullptr) return nullptr;
      found = texts_.emplace(text, made).first;  // the view stays valid: the tokens outlive the list
    }
    Py_INCREF(found->second);
    return found->second;
  }

  // A new reference to the number, or null on an interpreter failure.
  PyObject* number(std::uint32_t value) {
    NumberSlot& slot = numbers_[value % kNumberSlots];
    if (slot.object == nullptr || slot.value != value) {
      PyObject* made = PyLong_FromUnsignedLong(value);
      if (made == nullptr) return nullptr;
      Py_XDECREF(slot.object);
      slot = {value, made};
    }
    Py_INCREF(slot.object);
    return slot.object;
  }

 private:
  static constexpr std::size_t kLongestSharedText = 32;
  static constexpr std::size_t kNumberSlots = 64;
  struct NumberSlot {
    std::uint32_t value = 0;
    PyObject* object = nullptr;
  };
  std::unordered_map<std::string_view, PyObject*> texts_;
  std::array<NumberSlot, kNumberSlots> numbers_{};
};

PyObject* span_dict(PyObject* names, const Span& span, SharedValues& values) {
  PyRef dict(PyDict_New());
  if (!dict) return nullptr;
  if (!set_item(dict.get(), PyTuple_GET_ITEM(names, kStart), values.number(span.start)) ||
      !set_item(dict.get(), PyTuple_GET_ITEM(names, kEnd), values.number(span.end)) ||
      !set_item(dict.get(), PyTuple_GET_ITEM(names, kLine), values.number(span.line)) ||
      !set_item(dict.get(), PyTuple_GET_ITEM(names, kColumn), values.number(span.column))) {
    return nullptr;
  }
  return dict.release();
}

PyObject* token_dict(PyObject* names, const Token& token, SharedValues& values) {
  PyRef dict(PyDict_New());
  if (!dict) return nullptr;
  PyObject* type_name =
      PyTuple_GET_ITEM(names, kFirstTypeName + static_cast<Py_ssize_t>(token_type_index(token.token_type)));
  if (PyDict_SetItem(dict.get(), PyTuple_GET_ITEM(names, kTokenType), type_name) < 0 ||
      !set_item(dict.get(), PyTuple_GET_ITEM(names, kText), values.text(token.text())) ||
      !set_item(dict.get(), PyTuple_GET_ITEM(names, kSpan), span_dict(names, token.span, values)) ||
      !set_item(dict.get(), PyTuple_GET_ITEM(names, kComments), text_list(token.comments())) ||
      !set_item(dict.get(), PyTuple_GET_ITEM(names, kTrailingComments),
                text_list(token.trailing_comments()))) {
    return nullptr;
  }
  return dict.release();
}

// The cyclic collector paused while a list of fresh containers is built:
// each dictionary and list made would count towards a collection, and every
// collection walks the part of the list already made again, so a long list
// would cost far more than the objects it holds. The containers hold only
// texts and numbers, so the pause leaves nothing for the collector to find.
class CollectorPause {
 public:
  CollectorPause() : was_enabled_(PyGC_Disable() == 1) {}
  CollectorPause(const CollectorPause&) = delete;
  CollectorPause& operator=(const CollectorPause&) = delete;
  ~CollectorPause() {
    if (was_enabled_) PyGC_Enable();
  }

 private:
  bool was_enabled_;
};

// The token list as a new list of dictionaries; on an interpreter failure,
// `RuntimeError` "Python conversion error: {}".
PyObject* token_list(const std::vector<Token>& tokens) {
  PyObject* names = g_token_names.get(&create_token_names, "Failed to build the token names.");
  if (names == nullptr) return nullptr;
  const CollectorPause pause;
  SharedValues values;
  PyRef list(PyList_New(static_cast<Py_ssize_t>(tokens.size())));
  if (!list) return raise_conversion_error();
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    PyObject* dict = token_dict(names, tokens[i], values);
    if (dict == nullptr) return raise_conversion_error();
    PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), dict);
  }
  return list.release();
}

// ------------------------------------------------------------ parse functions

// The arguments shared by the three parse functions, read and checked in
// signature order: dialect, then error_level, then complexity_guard.
struct ParseArguments {
  std::string_view sql;
  DialectType dialect = DialectType::Generic;
  std::optional<ComplexityGuardOptions> guard;
};

// `bound` holds sql, read, dialect, error_level, complexity_guard.
bool read_parse_arguments(const char* function, PyObject* const* bound, ParseArguments& out) {
  const std::optional<std::string_view> sql = text_argument(function, "sql", bound[0]);
  if (!sql) return false;
  out.sql = *sql;
  std::optional<std::string_view> read;
  std::optional<std::string_view> dialect;
  std::optional<std::string_view> error_level;
  if (!optional_text_argument(function, "read", bound[1], read) ||
      !optional_text_argument(function, "dialect", bound[2], dialect) ||
      !optional_text_argument(function, "error_level", bound[3], error_level)) {
    return false;
  }
  if (!check_read_name(function, read)) return false;
  const std::string_view name = read ? *read : dialect ? *dialect : std::string_view("generic");
  const std::optional<DialectType> resolved = dialect_type_argument(name);
  if (!resolved) return false;
  out.dialect = *resolved;
  if (!check_error_level(error_level)) return false;
  return read_complexity_guard(function, bound[4], out.guard);
}

// Every statement of the text, parsed through `call_library`, each in the
// holder of its Python object (made with the lock released, like the parse);
// a library error is raised. Each tree is charged its share of the text, so
// the trees of a text of many short statements are all freed later, with the
// lock released.
std::optional<std::vector<SharedNode>> parse_without_gil(const ParseArguments& arguments) {
  const ComplexityGuardOptions limits =
      arguments.guard ? *arguments.guard : default_guard_options(arguments.dialect);
  return call_library_for(arguments.sql.size(), map_error_parse, [&]() -> Result<std::vector<SharedNode>> {
    TW_TRY(std::vector<Expression> trees, parse_sql(arguments.sql, arguments.dialect, limits));
    const std::size_t share = arguments.sql.size() / std::max<std::size_t>(trees.size(), 1) + 1;
    std::vector<SharedNode> holders;
    holders.reserve(trees.size());
    for (Expression& tree : trees) holders.push_back(parsed_tree(std::move(tree), share));
    return holders;
  });
}

// One data type as a new `DataType` object.
PyObject* parse_data_type_object(const ParseArguments& arguments) {
  std::optional<Expression> tree =
      call_library_for(arguments.sql.size(), map_error_parse, [&]() -> Result<Expression> {
        TW_TRY(ast::DataType type, parse_data_type(arguments.sql, arguments.dialect, arguments.guard));
        return Expression::make<Kind::DataType>(std::move(type));
      });
  if (!tree) return nullptr;
  return expression_into_py(std::move(*tree));
}

PyObject* expected_one_statement(std::size_t count) {
  return raise_exception(ExceptionClass::ParseError, "Expected 1 statement, found " + std::to_string(count));
}

constexpr const char* kParseNames[] = {"sql", "read", "dialect", "error_level", "complexity_guard"};

}  // namespace

// parse(sql, read=None, dialect=None, *, error_level=None, complexity_guard=None)
PyObject* py_parse(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr Parameters kParams = parameters("parse", kParseNames, 3, 1);
  PyObject* bound[5];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  ParseArguments arguments;
  if (!read_parse_arguments("parse", bound, arguments)) return nullptr;
  std::optional<std::vector<SharedNode>> trees = parse_without_gil(arguments);
  if (!trees) return nullptr;
  PyRef list(PyList_New(static_cast<Py_ssize_t>(trees->size())));
  if (!list) return nullptr;
  for (std::size_t i = 0; i < trees->size(); ++i) {
    PyObject* object = shared_expression_into_py(std::move((*trees)[i]));
    if (object == nullptr) return nullptr;
    PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), object);
  }
  return list.release();
}

// parse_one(sql, read=None, dialect=None, *, into=None, error_level=None,
// complexity_guard=None)
PyObject* py_parse_one(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"sql",  "read",        "dialect",
                                           "into", "error_level", "complexity_guard"};
  static constexpr Parameters kParams = parameters("parse_one", kNames, 3, 1);
  PyObject* bound[6];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  PyObject* common[5] = {bound[0], bound[1], bound[2], bound[4], bound[5]};
  ParseArguments arguments;
  if (!read_parse_arguments("parse_one", common, arguments)) return nullptr;
  PyObject* into = bound[3];
  if (into != nullptr && into != Py_None) {
    PyObject* data_type_class = node_class(Kind::DataType);
    if (data_type_class == nullptr) return nullptr;
    if (into != data_type_class) {
      PyErr_SetString(PyExc_NotImplementedError, "parse_one(into=...) only supports tarnwick_sql.DataType");
      return nullptr;
    }
    return parse_data_type_object(arguments);
  }
  std::optional<std::vector<SharedNode>> trees = parse_without_gil(arguments);
  if (!trees) return nullptr;
  if (trees->size() != 1) return expected_one_statement(trees->size());
  return shared_expression_into_py(std::move(trees->front()));
}

// parse_data_type(sql, read=None, dialect=None, *, error_level=None,
// complexity_guard=None)
PyObject* py_parse_data_type(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr Parameters kParams = parameters("parse_data_type", kParseNames, 3, 1);
  PyObject* bound[5];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  ParseArguments arguments;
  if (!read_parse_arguments("parse_data_type", bound, arguments)) return nullptr;
  return parse_data_type_object(arguments);
}

// tokenize(sql, dialect="generic"). Keeps the interpreter lock for the whole
// call: the scan is cheap next to building the dictionaries. The input-size
// check and the token budget of the parse entries bound the work.
PyObject* py_tokenize(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"sql", "dialect"};
  static constexpr Parameters kParams = parameters("tokenize", kNames, 2, 1);
  PyObject* bound[2];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  const std::optional<std::string_view> sql = text_argument("tokenize", "sql", bound[0]);
  if (!sql) return nullptr;
  std::optional<std::string_view> name = "generic";
  if (bound[1] != nullptr) {
    name = text_argument("tokenize", "dialect", bound[1]);
    if (!name) return nullptr;
  }
  const std::optional<Dialect> dialect = dialect_argument(*name);
  if (!dialect) return nullptr;
  // The size check and the token budget of the parse entries, at their
  // defaults: a huge text fails before its token list outgrows the budget.
  Result<std::vector<Token>> tokens =
      tokenize_with_limits(*dialect, *sql, default_guard_options(dialect->dialect_type));
  if (!tokens.ok()) return map_error_parse(std::move(tokens).error());
  return token_list(*tokens);
}

}  // namespace tarnwick::python
