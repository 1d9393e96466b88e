// The text forms and generic field views of an `Expression` object: its
// representation text, `to_dict`, the `args` map, and `arg` / `text` of one
// field. All of them read the node's plain-data form; the representation and
// the field views see its fields in ascending byte order of their keys,
// `to_dict` in the declaration order of each record.
//
// Every function takes an `Expression` object (the caller has checked it),
// runs with the interpreter lock held, and returns a new reference or null
// with a Python error set.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <string>
#include <string_view>

#include "ast_json/json_value.h"

namespace tarnwick::python {

PyObject* expression_repr(PyObject* self);
PyObject* expression_to_dict(PyObject* self);
PyObject* expression_args(PyObject* self);
PyObject* expression_arg(PyObject* self, std::string_view name);
PyObject* expression_text(PyObject* self, std::string_view key);

// The representation text of a plain-data value at `depth` (0 at the top):
// nodes by their class names, records as key=value lists leaving out null,
// false, empty texts and empty lists.
std::string write_repr_value(const ast_json::JsonValue& value, std::size_t depth);

}  // namespace tarnwick::python
