// The builders of `Expression`: the operator slots, the predicate, alias and
// cast methods, and the chainable clause methods (`where`, `select`,
// `order_by`, ...).
//
// Every builder copies the receiver's node and every `Expression` argument,
// turns the other Python arguments into builder inputs, resolves them (SQL
// texts are parsed in the call's dialect) and assembles a new tree; the
// receiver and the arguments never change. All of them keep the interpreter
// lock: they work on small fragments, and the inputs are Python objects.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

namespace tarnwick::python {

// The number slots of the `Expression` class (`+ - * / % & | ^ ~` and
// unary `-`), for its type spec.
extern PyType_Slot kBuilderNumberSlots[];

// The builder methods (`eq` ... `when_not_matched_insert`), in the order of
// the class's method table, where they come last; ends with a null entry.
extern PyMethodDef kBuilderMethods[];

}  // namespace tarnwick::python
