// Argument readers shared by the module functions that take parsed trees.
#pragma once

#include <Python.h>

#include <optional>
#include <vector>

#include "expressions/expression.h"

namespace tarnwick::python {

// A `bool` argument: not given keeps `out`; anything but True or False
// raises `TypeError` naming the argument.
bool bool_argument(const char* function, const char* name, PyObject* value, bool& out);

// The trees of an `ast` argument (an Expression, a plain-data dict, or a
// list of these), each an owned copy; none with the Python error raised.
std::optional<std::vector<Expression>> decode_ast_input(PyObject* ast);

}  // namespace tarnwick::python
