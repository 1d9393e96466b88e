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
#include "expressions/nodes/core_functions.h"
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

PyObject* span_dict(PyObject* names, const Span& span) {
  PyRef dict(PyDict_New());
  if (!dict) return nullptr;
  if (!set_item(dict.get(), PyTuple_GET_ITEM(names, kStart), PyLong_FromUnsignedLong(span.start)) ||
      !set_item(dict.get(), PyTuple_GET_ITEM(names, kEnd), PyLong_FromUnsignedLong(span.end)) ||
      !set_item(dict.get(), PyTuple_GET_ITEM(names, kLine), PyLong_FromUnsignedLong(span.line)) ||
      !set_item(dict.get(), PyTuple_GET_ITEM(names, kColumn), PyLong_FromUnsignedLong(span.column))) {
    return nullptr;
  }
  return dict.release();
}

// A new dictionary of one token, or null with a Python error set.
PyObject* token_dict(const Token& token) {
  PyObject* names = g_token_names.get(&create_token_names, "Failed to build the token names.");
  if (names == nullptr) return nullptr;
  PyRef dict(PyDict_New());
  if (!dict) return nullptr;
  PyObject* type_name =
      PyTuple_GET_ITEM(names, kFirstTypeName + static_cast<Py_ssize_t>(token_type_index(token.token_type)));
  if (PyDict_SetItem(dict.get(), PyTuple_GET_ITEM(names, kTokenType), type_name) < 0 ||
      !set_item(dict.get(), PyTuple_GET_ITEM(names, kText), new_text(token.text())) ||
      !set_item(dict.get(), PyTuple_GET_ITEM(names, kSpan), span_dict(names, token.span)) ||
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

// ------------------------------------------------------------ the token list

// The result of `tokenize`: a read-only sequence of token dictionaries, each
// made when it is read. It holds the scanner's tokens (their texts are views
// of the input, which it keeps alive, or the few texts a token owns), so a
// token costs its record while the list is held and a dictionary only while
// the caller holds one. It reads as the list of those dictionaries: length,
// indexes and slices (a slice is a list), iteration, equality with a list and
// the repr; it pickles and copies as that list.
struct TokenListObject {
  PyObject_HEAD PyObject* sql;  // the input text the tokens' views point into
  std::vector<Token> tokens;
};

const std::vector<Token>& tokens_of(PyObject* self) {
  return reinterpret_cast<TokenListObject*>(self)->tokens;
}

Py_ssize_t token_count(PyObject* self) { return static_cast<Py_ssize_t>(tokens_of(self).size()); }

PyObject* token_at(PyObject* self, Py_ssize_t i) {
  if (i < 0 || i >= token_count(self)) {
    PyErr_SetString(PyExc_IndexError, "list index out of range");
    return nullptr;
  }
  return token_dict(tokens_of(self)[static_cast<std::size_t>(i)]);
}

// The dictionaries from `start`, `step` apart, as a new list.
PyObject* token_slice(PyObject* self, Py_ssize_t start, Py_ssize_t step, Py_ssize_t length) {
  const CollectorPause pause;
  PyRef list(PyList_New(length));
  if (!list) return nullptr;
  for (Py_ssize_t k = 0; k < length; ++k) {
    PyObject* dict = token_dict(tokens_of(self)[static_cast<std::size_t>(start + k * step)]);
    if (dict == nullptr) return nullptr;
    PyList_SET_ITEM(list.get(), k, dict);
  }
  return list.release();
}

PyObject* token_list_as_list(PyObject* self) { return token_slice(self, 0, 1, token_count(self)); }

PyObject* token_subscript(PyObject* self, PyObject* key) {
  if (PyIndex_Check(key)) {
    Py_ssize_t i = PyNumber_AsSsize_t(key, PyExc_IndexError);
    if (i == -1 && PyErr_Occurred()) return nullptr;
    if (i < 0) i += token_count(self);
    return token_at(self, i);
  }
  if (PySlice_Check(key)) {
    Py_ssize_t start = 0, stop = 0, step = 0;
    if (PySlice_Unpack(key, &start, &stop, &step) < 0) return nullptr;
    const Py_ssize_t length = PySlice_AdjustIndices(token_count(self), &start, &stop, step);
    return token_slice(self, start, step, length);
  }
  PyErr_Format(PyExc_TypeError, "list indices must be integers or slices, not %.200s", Py_TYPE(key)->tp_name);
  return nullptr;
}

// Equal to a list (or another token list) of equal dictionaries.
PyObject* token_compare(PyObject* self, PyObject* other, int op) {
  const bool other_tokens = Py_TYPE(other) == Py_TYPE(self);
  if ((op != Py_EQ && op != Py_NE) || !(other_tokens || PyList_Check(other))) Py_RETURN_NOTIMPLEMENTED;
  const Py_ssize_t n = token_count(self);
  bool equal = n == (other_tokens ? token_count(other) : PyList_GET_SIZE(other));
  for (Py_ssize_t i = 0; equal && i < n; ++i) {
    PyRef mine(token_at(self, i));
    if (!mine) return nullptr;
    if (!other_tokens && i >= PyList_GET_SIZE(other)) {
      equal = false;
      break;
    }
    PyRef theirs(other_tokens ? token_at(other, i) : Py_NewRef(PyList_GET_ITEM(other, i)));
    if (!theirs) return nullptr;
    const int same = PyObject_RichCompareBool(mine.get(), theirs.get(), Py_EQ);
    if (same < 0) return nullptr;
    equal = same == 1;
  }
  return PyBool_FromLong((op == Py_EQ) == equal ? 1 : 0);
}

PyObject* token_repr(PyObject* self) {
  PyRef list(token_list_as_list(self));
  return list ? PyObject_Repr(list.get()) : nullptr;
}

PyObject* token_reduce(PyObject* self, PyObject*) {
  PyRef list(token_list_as_list(self));
  if (!list) return nullptr;
  return Py_BuildValue("(O(O))", reinterpret_cast<PyObject*>(&PyList_Type), list.get());
}

void token_list_dealloc(PyObject* self) {
  auto* object = reinterpret_cast<TokenListObject*>(self);
  object->tokens.~vector();
  Py_XDECREF(object->sql);
  PyTypeObject* type = Py_TYPE(self);
  type->tp_free(self);
  Py_DECREF(type);
}

PyMethodDef g_token_list_methods[] = {
    {"__reduce__", &token_reduce, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyObject* create_token_list_type() {
  PyType_Slot slots[] = {
      {Py_sq_length, reinterpret_cast<void*>(&token_count)},
      {Py_sq_item, reinterpret_cast<void*>(&token_at)},
      {Py_mp_length, reinterpret_cast<void*>(&token_count)},
      {Py_mp_subscript, reinterpret_cast<void*>(&token_subscript)},
      {Py_tp_richcompare, reinterpret_cast<void*>(&token_compare)},
      {Py_tp_repr, reinterpret_cast<void*>(&token_repr)},
      {Py_tp_methods, g_token_list_methods},
      {Py_tp_dealloc, reinterpret_cast<void*>(&token_list_dealloc)},
      {0, nullptr},
  };
  PyType_Spec spec = {"tarnwick_sql.TokenList", static_cast<int>(sizeof(TokenListObject)), 0,
                      Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION | Py_TPFLAGS_SEQUENCE, slots};
  return PyType_FromSpec(&spec);
}

constinit ProcessObject g_token_list_type;

// The token list over `tokens`, whose texts are views of `sql` or their own.
PyObject* token_list(PyObject* sql, std::vector<Token> tokens) {
  PyObject* cls =
      g_token_list_type.get(&create_token_list_type, "failed to create type object for `TokenList`");
  if (cls == nullptr) return nullptr;
  PyTypeObject* type = reinterpret_cast<PyTypeObject*>(cls);
  PyObject* object = type->tp_alloc(type, 0);
  if (object == nullptr) return nullptr;
  auto* list = reinterpret_cast<TokenListObject*>(object);
  list->sql = Py_NewRef(sql);
  new (&list->tokens) std::vector<Token>(std::move(tokens));
  return object;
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
// call: the list it returns holds the tokens and makes their dictionaries
// as they are read. The input-size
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
  return token_list(bound[0], std::move(tokens).value());
}

}  // namespace tarnwick::python
