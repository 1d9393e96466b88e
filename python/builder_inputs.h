// Python values as builder inputs, and the running of a builder plan from
// Python: shared by the builder methods of `Expression` (builder.cpp) and
// the module's builder functions (builder_functions.cpp).
//
// Every reader here raises on failure (an empty optional or false, with the
// Python error set) and changes none of its arguments. All of them run with
// the interpreter lock held; the builder keeps it for the whole call.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "builder/plan.h"

namespace tarnwick::python {

// How a `str` argument is read: as SQL text, or as a string value.
enum class StringMode { Sql, Literal };

// One Python value as an input: an `Expression` (its tree copied), None, a
// bool, a `str` (by `mode`), an integer of 64 bits, or anything with a float
// conversion. Any other value raises `TypeError` "unsupported builder
// expression input: {type name}".
std::optional<BuilderInput> builder_input_from_py(PyObject* value, StringMode mode);

// The values in order; the first failure is raised.
std::optional<BuilderInputs> builder_inputs_from_py_seq(PyObject* const* items, Py_ssize_t count,
                                                        StringMode mode);

// The (column, value) pairs of a `dict` argument named `argument`, values
// read as string values, in the dictionary's order. A key that is no `str`
// raises `TypeError`; a dictionary changed while its values are read (their
// conversions may run Python code) raises `RuntimeError`.
std::optional<std::vector<BuilderAssignment>> assignments_from_py_dict(const char* argument, PyObject* value);

// Runs the plan in the named dialect (none or empty: generic) and returns the
// built tree as a new object, or raises: an unknown dialect as `TarnwickError`
// "Invalid input: unknown dialect: {}", builder failures through the parse
// family of the error mapping.
PyObject* run_builder_plan_py(BuilderPlan plan, std::string_view dialect_name);
// The same for a plan without steps.
PyObject* build_input_py(BuilderInput input, std::string_view dialect_name);

// ------------------------------------------------------ argument readers
//
// `TypeError` texts name the argument.

// True or False; not given leaves `out` as it is.
bool read_bool(const char* name, PyObject* value, bool& out);
// A `str`.
bool read_text(const char* name, PyObject* value, std::string& out);
// A `str`, or None / not given (`out` left empty).
bool read_optional_text(const char* name, PyObject* value, std::optional<std::string>& out);
// A sequence of `str` (a `str` itself is refused).
bool column_names_from_py(const char* name, PyObject* value, std::vector<std::string>& out);
// `copy=False` raises `NotImplementedError`: builder results are new trees.
bool refuse_copy_false(bool copy);

}  // namespace tarnwick::python
