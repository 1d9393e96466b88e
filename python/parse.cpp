// Python functions that read SQL text: `tokenize`.
#include <optional>
#include <string_view>
#include <vector>

#include "dialects/mod.h"
#include "errors.h"
#include "helpers.h"
#include "module.h"
#include "once.h"
#include "pyref.h"
#include "tokens/token_type.h"
#include "tokens/tokenizer.h"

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

PyObject* token_dict(PyObject* names, const Token& token) {
  PyRef dict(PyDict_New());
  if (!dict) return nullptr;
  PyObject* type_name =
      PyTuple_GET_ITEM(names, kFirstTypeName + static_cast<Py_ssize_t>(token_type_index(token.token_type)));
  if (PyDict_SetItem(dict.get(), PyTuple_GET_ITEM(names, kTokenType), type_name) < 0 ||
      !set_item(dict.get(), PyTuple_GET_ITEM(names, kText), new_text(token.text())) ||
      !set_item(dict.get(), PyTuple_GET_ITEM(names, kSpan), span_dict(names, token.span)) ||
      !set_item(dict.get(), PyTuple_GET_ITEM(names, kComments), text_list(token.comments)) ||
      !set_item(dict.get(), PyTuple_GET_ITEM(names, kTrailingComments),
                text_list(token.trailing_comments))) {
    return nullptr;
  }
  return dict.release();
}

// The token list as a new list of dictionaries; on an interpreter failure,
// `RuntimeError` "Python conversion error: {}".
PyObject* token_list(const std::vector<Token>& tokens) {
  PyObject* names = g_token_names.get(&create_token_names, "Failed to build the token names.");
  if (names == nullptr) return nullptr;
  PyRef list(PyList_New(static_cast<Py_ssize_t>(tokens.size())));
  if (!list) return raise_conversion_error();
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    PyObject* dict = token_dict(names, tokens[i]);
    if (dict == nullptr) return raise_conversion_error();
    PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), dict);
  }
  return list.release();
}

}  // namespace

// tokenize(sql, dialect="generic"). Keeps the interpreter lock for the whole
// call: the scan is cheap next to building the dictionaries.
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
  Result<std::vector<Token>> tokens = tokenize_sql(*dialect, *sql);
  if (!tokens.ok()) return map_error_parse(std::move(tokens).error());
  return token_list(*tokens);
}

}  // namespace tarnwick::python
