// The Python `Expression` class, its 932 node-kind subclasses, and the
// conversion of library trees into Python objects.
//
// A Python node object never changes its tree. So objects share trees
// instead of copying them: a converted tree lives in one reference-counted
// holder, and every object made from it (the root, the children handed out
// by the getters, the nodes of a walk or a search) points at its own node
// inside that holder and keeps the holder alive. A walk over n nodes makes n
// objects and copies nothing.
//
// Every function here runs with the interpreter lock held.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstddef>
#include <memory>

#include "builder/chain.h"
#include "expressions/expression.h"

namespace tarnwick::python {

// A node inside a shared, immutable tree (an aliasing pointer: it keeps the
// whole tree alive).
using SharedNode = std::shared_ptr<const Expression>;

// The `Expression` class object (borrowed), built on first use; null with a
// Python error set when it cannot be built.
PyObject* expression_type();

// Adds the 932 node-kind classes to the module in kind order, with
// `CreateSynonym` and `CreateTask` last. Returns 0, or -1 with an error set.
int register_node_classes(PyObject* module);

// The class of a node kind (borrowed), or null with an error set.
PyObject* node_class(Kind kind);

// A new root object (no parent) owning `node`.
PyObject* expression_into_py(Expression node);
// The holder of a tree read from `source_bytes` of SQL text (its share of
// the text, when the text held several statements). When the last object of
// such a tree goes away, a tree read from a short text is not freed there,
// with the interpreter lock held, but by the same thread's next library
// call, once the lock is released (`free_deferred_trees` in pyref.h): so
// threads that parse many short statements hold the lock for less time.
// Touches no Python object, so the holders are made with the lock released;
// `shared_expression_into_py` gives each its object.
SharedNode parsed_tree(Expression node, std::size_t source_bytes);
// A new root object (no parent) for a node inside a shared tree.
PyObject* shared_expression_into_py(SharedNode node);
// A new child object: `parent` (an owned reference, consumed in every case)
// becomes its parent object and `key` ("this", "expression", "expressions"
// or "child", static text) its arg key.
PyObject* child_expression_into_py(SharedNode node, PyObject* parent, const char* key);

// The node `inner`, which lies inside the tree of the `Expression` object
// `object`, as a pointer that keeps that tree alive.
SharedNode share_node(PyObject* object, const Expression* inner);

// Whether `object` is an `Expression` object.
bool is_expression_object(PyObject* object);

// The node of an `Expression` object, or null when `object` is not one
// (no error is set). A builder result's tree is taken from its chain here,
// on first use (a failure to build it again throws).
const Expression* expression_node(PyObject* object);

// Builder results: a new root object for the newest version of `chain`,
// which gets its tree when it is first read.
PyObject* chain_newest_into_py(std::shared_ptr<BuilderChain> chain);
// The chain of an `Expression` object that stands for its chain's tip
// (whose next edit may change the tip in place), or null.
std::shared_ptr<BuilderChain> chain_at_tip(PyObject* object);
// The tree of an `Expression` object, as a pointer that keeps it alive.
SharedNode shared_tree(PyObject* object);

}  // namespace tarnwick::python
