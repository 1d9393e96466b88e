// Module start-up: the registration table and the add step that every
// registered name goes through.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "version.h"

namespace tarnwick::python {

// The module's version, also its `__version__`: the library's version.
using tarnwick::kVersion;

// Sets `module.<name>` to `value` and appends `name` to the module's
// `__all__` list (made on first use). Returns 0, or -1 with an error set.
int add_to_module(PyObject* module, PyObject* name, PyObject* value);
int add_to_module(PyObject* module, const char* name, PyObject* value);

// The bodies of the registered functions and class groups.
#define TW_DECLARE_FASTCALL(name) \
  PyObject* py_##name(PyObject* module, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames);
#define TW_DECLARE_NOARGS(name) PyObject* py_##name(PyObject* module, PyObject* unused);
#define TW_FUNCTION(name, call, signature, description) TW_DECLARE_##call(name)
#include "module_functions.def"
#undef TW_FUNCTION
#undef TW_DECLARE_FASTCALL
#undef TW_DECLARE_NOARGS

#define TW_CLASS(name, getter) PyObject* getter();
#define TW_CLASS_GROUP(adder) int adder(PyObject* module);
#include "module_classes.def"
#undef TW_CLASS
#undef TW_CLASS_GROUP

}  // namespace tarnwick::python
