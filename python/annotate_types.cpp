// The Python function `annotate_types`: parses SQL, infers the type of the
// value-producing nodes of each statement (with the caller's schema when
// given) and returns the statements as plain data, each typed node carrying
// an `inferred_type`.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ast_json/writer.h"
#include "dialects/mod.h"
#include "errors.h"
#include "guard.h"
#include "helpers.h"
#include "module.h"
#include "optimizer/annotate_types.h"
#include "parser/parse.h"
#include "plain_data.h"
#include "pyref.h"
#include "schema/build_schema.h"
#include "schema_readers.h"

namespace tarnwick::python {

namespace {

// The statements as a new list of plain-data dicts.
PyObject* statement_list(const std::vector<Expression>& statements) {
  // The list starts with its full length and empty slots, which are filled by index below.
  // Dropping it half filled is allowed, since a list's deallocation skips null slots.
  PyRef list(PyList_New(static_cast<Py_ssize_t>(statements.size())));
  if (!list) return raise_conversion_error();
  for (std::size_t i = 0; i < statements.size(); ++i) {
    PyObjectSink sink;
    const Status written = ast_json::write_plain_data(statements[i], sink);
    if (!written.ok()) {
      // Writing can fail with a Python error pending or with nothing but a Status. In the second
      // case an exception must be raised here, as returning null without one is an error to the
      // interpreter.
      if (PyErr_Occurred()) return raise_conversion_error();
      PyErr_Format(PyExc_RuntimeError, "Python conversion error: %s", written.error().message.c_str());
      return nullptr;
    }
    // PyList_SET_ITEM takes over the reference that `take` hands out, so nothing is released here.
    PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), sink.take());
  }
  return list.release();
}

}  // namespace

// annotate_types(sql, schema=None, dialect="generic")
PyObject* py_annotate_types(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"sql", "schema", "dialect"};
  static constexpr Parameters kParams = parameters("annotate_types", kNames, 3, 1);
  PyObject* bound[3];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  const std::optional<std::string_view> sql = text_argument("annotate_types", "sql", bound[0]);
  if (!sql) return nullptr;
  std::string_view dialect_name = "generic";
  if (bound[2] != nullptr) {
    const std::optional<std::string_view> given = text_argument("annotate_types", "dialect", bound[2]);
    if (!given) return nullptr;
    dialect_name = *given;
  }
  const std::optional<DialectType> dialect = dialect_type_argument(dialect_name);
  if (!dialect) return nullptr;
  std::optional<ValidationSchema> schema;
  if (bound[1] != nullptr && bound[1] != Py_None) {
    // The schema is read now because it walks Python objects and needs the lock; the lookup tables
    // are built from the C++ copy later, without it.
    Result<ValidationSchema> read = read_validation_schema(bound[1]);
    if (!read.ok()) {
      PyRef message(new_text(kInvalidSchemaPrefix + read.error().message));
      if (message) PyErr_SetObject(PyExc_ValueError, message.get());
      return nullptr;
    }
    schema = std::move(*read);
  }

  // An owned copy of the text, so that parsing without the lock does not lean on the Python
  // string's buffer.
  const std::string text(*sql);
  const DialectType type = *dialect;
  // The generic dialect is annotated as no dialect.
  const std::optional<DialectType> rules = type == DialectType::Generic ? std::nullopt : std::optional(type);
  Result<std::vector<Expression>> statements = without_gil([&]() -> Result<std::vector<Expression>> {
    std::optional<SchemaInfo> tables;
    // The tables are built with the real dialect, generic included; only the annotation below gets
    // no dialect in that case.
    if (schema) tables.emplace(build_schema(*schema, type));
    Result<std::vector<Expression>> parsed = parse_sql(text, type, default_guard_options(type));
    // A parse error ends the work before any statement is annotated, so there are no partial
    // results.
    if (!parsed.ok()) return parsed;
    for (Expression& statement : *parsed) {
      // The types are written into the parsed statements themselves, and that same vector is
      // returned.
      discard_query_annotation(statement, tables ? &*tables : nullptr, rules);
    }
    return parsed;
  });
  // Raising needs the lock, so the error travels out of the lambda as a value and becomes an
  // exception only here.
  if (!statements.ok()) return map_error_parse(std::move(statements).error());
  return statement_list(*statements);
}

}  // namespace tarnwick::python
