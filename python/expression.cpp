/*
 * Implements the Python `Expression` class and its subclass for each node kind as small handles on
 * shared trees that never change. `new_expression_object` makes each handle: a child object holds
 * a strong reference to the object it was read from, while results of walks and searches are roots
 * that share the tree but have no parent. Methods reach their tree through `node_ref`, which also
 * builds a builder result on first use. Wrappers turn C++ exceptions into Python ones at the
 * boundary. `dealloc_expression` may leave a parsed tree in a per-thread store, which
 * `free_deferred_trees` empties.
 */
#include "expression.h"

#include <algorithm>
#include <array>
#include <exception>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "builder.h"
#include "deferred.h"
#include "dialects/mod.h"
#include "errors.h"
#include "expressions/nodes/data_type.h"
#include "expressions/walk.h"
#include "field_views.h"
#include "generator/core/generator.h"
#include "helpers.h"
#include "module.h"
#include "node_access.h"
#include "once.h"
#include "pyref.h"
#include "text.h"
#include "tree/visit.h"

namespace tarnwick::python {

namespace {

// The instance record of `Expression` and of every node-kind class.
struct ExpressionObject {
  // The interpreter's allocator runs no C++ constructors or destructors. `new_expression_object`
  // therefore constructs `node` and `chain` in place and `dealloc_expression` destroys them by
  // hand; another member with a constructor needs both steps too.
  PyObject_HEAD SharedNode node;        // empty only while the tree is a version of `chain`
  std::shared_ptr<BuilderChain> chain;  // set until the tree of a builder result is first read
  std::size_t version;                  // the version of `chain` this object stands for
  // Only the pointer is kept, so a key must outlive the object, as the string literals passed in
  // this code do.
  const char* arg_key;                  // static text; null for a root object
  PyObject* parent;                     // strong reference; null for a root object
};

// An unchecked cast: the caller must know that the object is an `Expression`. The node-kind
// classes use the same record size and add no fields, so one cast serves them all.
ExpressionObject* as_record(PyObject* object) { return reinterpret_cast<ExpressionObject*>(object); }

// The object's tree: a builder result takes its version's tree from its
// chain when it is first read, and keeps it from then on.
const SharedNode& node_ref(PyObject* self) {
  ExpressionObject* record = as_record(self);
  if (!record->node) {
    // If the chain cannot give the tree, the throw leaves the record as it was, still bound to its
    // chain. In a getter or method the exception ends as a RuntimeError starting with "Internal
    // error: ".
    Result<Expression> tree = record->chain->take(record->version);
    if (!tree.ok()) throw std::runtime_error(std::move(tree).error().message);
    record->node = std::make_shared<const Expression>(std::move(*tree));
    // The chain is let go only once `node` is set, so the record has one of the two at any time.
    record->chain.reset();
  }
  // The reference points into the record and is good only while the Python object lives. A caller
  // that needs the tree for longer must copy the `SharedNode`.
  return record->node;
}

const Expression& node_of(PyObject* self) { return *node_ref(self); }

// A C++ exception must not unwind into the interpreter.
PyObject* raise_escaped_exception() {
  // Throws the current exception again to sort it by type, so this may be called only from inside
  // a catch block; elsewhere `throw;` ends the process.
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return PyErr_NoMemory();
  } catch (const std::exception& e) {
    PyErr_Format(PyExc_RuntimeError, "Internal error: %s", e.what());
  } catch (...) {
    PyErr_SetString(PyExc_RuntimeError, "Internal error: unknown exception");
  }
  return nullptr;
}

// The body is a template argument, so each getter gets its own plain function with the signature
// the interpreter calls. `noexcept` holds because the catch-all takes whatever the body throws.
template <PyObject* (*Body)(PyObject*)>
PyObject* getter_entry(PyObject* self, void*) noexcept {
  try {
    return Body(self);
  } catch (...) {
    return raise_escaped_exception();
  }
}

template <PyObject* (*Body)(PyObject*)>
PyObject* noargs_entry(PyObject* self, PyObject*) noexcept {
  try {
    return Body(self);
  } catch (...) {
    return raise_escaped_exception();
  }
}

// The same wrapper for methods with arguments: positional values come first in `args`, then the
// keyword values, whose names are in `kwnames`.
template <PyObject* (*Body)(PyObject*, PyObject* const*, Py_ssize_t, PyObject*)>
PyObject* fastcall_entry(PyObject* self, PyObject* const* args, Py_ssize_t nargs,
                         PyObject* kwnames) noexcept {
  try {
    return Body(self, args, nargs, kwnames);
  } catch (...) {
    return raise_escaped_exception();
  }
}

PyObject* new_bool(bool value) { return PyBool_FromLong(value ? 1 : 0); }

PyObject* new_size(std::size_t value) { return PyLong_FromSize_t(value); }

// The node `inner` inside the tree that `self` shares.
SharedNode share(PyObject* self, const Expression* inner) { return SharedNode(node_ref(self), inner); }

PyObject* none() { Py_RETURN_NONE; }

// ---------------------------------------------------------- tree helpers

// Every node of the tree under `root` in depth-first pre-order (children in
// slot order), or breadth-first order; references only, nothing copied.
std::vector<const Expression*> walk_dfs(const Expression& root) {
  // The pointers lead into the tree and own nothing, so the caller must keep the tree alive while
  // it uses them.
  std::vector<const Expression*> order;
  walk_tree(root, [&](const Expression& node) {
    order.push_back(&node);
    return WalkStep::Continue;
  });
  return order;
}

std::vector<const Expression*> walk_bfs(const Expression& root) {
  std::vector<const Expression*> order;
  walk_tree_breadth_first(root, [&](const Expression& node) {
    order.push_back(&node);
    return WalkStep::Continue;
  });
  return order;
}

// A list of new root objects for nodes inside `self`'s tree.
PyObject* shared_list(PyObject* self, const std::vector<const Expression*>& nodes) {
  PyRef list(PyList_New(static_cast<Py_ssize_t>(nodes.size())));
  if (!list) return nullptr;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    // `share` makes a `SharedNode` that points at the inner node but counts as an owner of the
    // whole tree. Each item therefore keeps the full tree alive, and no node is copied.
    PyObject* item = shared_expression_into_py(share(self, nodes[i]));
    if (item == nullptr) return nullptr;
    // The list takes over the item's reference. After a failure midway, releasing the partly
    // filled list also releases the items already in it.
    PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), item);
  }
  return list.release();
}

// A list of new child objects of `self`.
PyObject* child_list(PyObject* self, const Expression* const* nodes, std::size_t count, const char* key) {
  PyRef list(PyList_New(static_cast<Py_ssize_t>(count)));
  if (!list) return nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    // `child_expression_into_py` consumes one reference to the parent whether it succeeds or
    // fails, so each child needs its own and the error path has nothing to undo.
    Py_INCREF(self);
    PyObject* item = child_expression_into_py(share(self, nodes[i]), self, key);
    if (item == nullptr) return nullptr;
    PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), item);
  }
  return list.release();
}

PyObject* child_or_none(PyObject* self, const Expression* child, const char* key) {
  // An absent child is None for the caller, not an error; a null return is kept for real failures.
  if (child == nullptr) return none();
  Py_INCREF(self);
  return child_expression_into_py(share(self, child), self, key);
}

// ----------------------------------------------------------- type filter

// One entry of a type filter: a text with A-Z lowered, or a class name put
// into snake case (so each node-kind class gives its kind key).
std::optional<std::string> filter_entry(PyObject* value) {
  PyRef name;
  bool snake = false;
  if (PyUnicode_Check(value)) {
    name = PyRef::borrow(value);
  } else if (PyCallable_Check(value)) {
    // Any callable with a `__name__` is accepted, not just the node-kind classes; its name simply
    // has to match a kind key to have an effect.
    name.reset(PyObject_GetAttrString(value, "__name__"));
    if (!name) return std::nullopt;
    if (!PyUnicode_Check(name.get())) {
      PyErr_Format(PyExc_TypeError, "'%s' object cannot be converted to 'PyString'",
                   Py_TYPE(name.get())->tp_name);
      return std::nullopt;
    }
    snake = true;
  } else {
    PyErr_SetString(PyExc_ValueError, "find()/find_all() arguments must be type objects or strings");
    return std::nullopt;
  }
  PyObject* text = name.get();
  if (PyUnicode_READY(text) < 0) return std::nullopt;
  const Py_ssize_t length = PyUnicode_GET_LENGTH(text);
  const int kind = PyUnicode_KIND(text);
  const void* data = PyUnicode_DATA(text);
  // A text entry loses its leading and trailing white space; a class name
  // is taken as it is.
  Py_ssize_t first = 0, last = length;
  if (!snake) {
    while (first < last && Py_UNICODE_ISSPACE(PyUnicode_READ(kind, data, first))) ++first;
    while (last > first && Py_UNICODE_ISSPACE(PyUnicode_READ(kind, data, last - 1))) --last;
  }
  // A class named `DataType` gives "data_type", with an underscore before each capital but the
  // first. The text " DataType " gives "datatype", as underscores are added to class names only; a
  // text must spell out the key's own underscores.
  std::string out;
  out.reserve(static_cast<std::size_t>(last - first) + 4);
  for (Py_ssize_t i = first; i < last; ++i) {
    const Py_UCS4 c = PyUnicode_READ(kind, data, i);
    if (snake && i > 0 && Py_UNICODE_ISUPPER(c)) out += '_';
    append_utf8(out, fold_lower(static_cast<char32_t>(c)));
  }
  return out;
}

using KindFilter = std::vector<bool>;

// The kinds whose key equals one of the entries made from `args`.
std::optional<KindFilter> type_filter(PyObject* const* args, Py_ssize_t nargs) {
  // With no arguments the filter stays all false and nothing passes, so `find()` gives None and
  // `find_all()` an empty list. An entry that matches no key is ignored without an error.
  KindFilter filter(kKindCount, false);
  for (Py_ssize_t i = 0; i < nargs; ++i) {
    std::optional<std::string> entry = filter_entry(args[i]);
    if (!entry) return std::nullopt;
    // The loop goes on after a match, so if several kinds had the same key they would all be
    // selected.
    for (std::size_t k = 0; k < kKindCount; ++k) {
      if (kKindKeys[k] == *entry) filter[k] = true;
    }
  }
  return filter;
}

bool passes(const KindFilter& filter, const Expression& node) {
  return filter[static_cast<std::size_t>(node.kind())];
}

// Methods with `*types` take positional arguments only.
bool no_keywords(const char* method, PyObject* kwnames) {
  // Python passes null or a tuple of names here; the message names the first one only.
  if (kwnames != nullptr && PyTuple_GET_SIZE(kwnames) > 0) {
    PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%S'", method,
                 PyTuple_GET_ITEM(kwnames, 0));
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- getters

PyObject* get_kind(PyObject* self) { return new_text(expression_type_name(node_of(self))); }

PyObject* get_tree_depth(PyObject* self) {
  std::size_t deepest = 0;
  walk_tree_with_depth(node_of(self), [&](const Expression&, std::size_t depth) {
    if (depth > deepest) deepest = depth;
    return WalkStep::Continue;
  });
  return new_size(deepest);
}

PyObject* get_this(PyObject* self) { return child_or_none(self, this_child(node_of(self)), "this"); }

PyObject* get_expression(PyObject* self) {
  return child_or_none(self, expression_child(node_of(self)), "expression");
}

PyObject* get_expressions(PyObject* self) {
  // The span and the pointers taken from it lead into the tree that `self` holds. `child_list`
  // needs them only until it returns.
  const std::span<const Expression> list = expression_list(node_of(self));
  std::vector<const Expression*> nodes;
  nodes.reserve(list.size());
  for (const Expression& item : list) nodes.push_back(&item);
  return child_list(self, nodes.data(), nodes.size(), "expressions");
}

PyObject* get_name(PyObject* self) { return new_text(expression_name(node_of(self))); }

PyObject* get_alias(PyObject* self) { return new_text(alias_text(node_of(self))); }

// Both texts are views that `new_text` decodes into a new Python string. An empty alias counts as
// none, so an unaliased column gives its name.
PyObject* get_alias_or_name(PyObject* self) {
  const std::string_view alias = alias_text(node_of(self));
  return new_text(alias.empty() ? expression_name(node_of(self)) : alias);
}

PyObject* get_output_name(PyObject* self) { return new_text(output_name(node_of(self))); }

PyObject* get_comments(PyObject* self) {
  const std::vector<std::string_view> comments = collect_comments(node_of(self));
  PyRef list(PyList_New(static_cast<Py_ssize_t>(comments.size())));
  if (!list) return nullptr;
  for (std::size_t i = 0; i < comments.size(); ++i) {
    PyObject* text = new_text(comments[i]);
    // Returning here drops the list with the texts it already holds.
    if (text == nullptr) return nullptr;
    PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), text);
  }
  return list.release();
}

PyObject* get_type(PyObject* self) {
  const ast::DataType* type = inferred_type_of(node_of(self));
  if (type == nullptr) return none();
  // The type becomes a node of its own in a new root object, so it has no parent and each read
  // gives another object.
  return expression_into_py(data_type_node(*type));
}

PyObject* get_is_string(PyObject* self) { return new_bool(is_string_literal(node_of(self))); }
PyObject* get_is_number(PyObject* self) { return new_bool(is_number_literal(node_of(self))); }
PyObject* get_is_int(PyObject* self) { return new_bool(is_int_literal(node_of(self))); }
PyObject* get_is_star(PyObject* self) { return new_bool(is_star_node(node_of(self))); }

PyObject* get_parent(PyObject* self) {
  PyObject* parent = as_record(self)->parent;
  if (parent == nullptr) return none();
  Py_INCREF(parent);
  return parent;
}

// Counts the parent links of this object, not the node's place in the tree: `e.this.this` has
// depth 2 when `e` is a root, while the same node reached by `find` has depth 0.
PyObject* get_depth(PyObject* self) {
  std::size_t depth = 0;
  for (PyObject* at = as_record(self)->parent; at != nullptr; at = as_record(at)->parent) ++depth;
  return new_size(depth);
}

// The search begins at the parent, so a Select does not report itself, and the nearest enclosing
// one wins. An object made by `walk` or `find` has no parent links and gives None.
PyObject* get_parent_select(PyObject* self) {
  for (PyObject* at = as_record(self)->parent; at != nullptr; at = as_record(at)->parent) {
    if (node_of(at).is(Kind::Select)) {
      Py_INCREF(at);
      return at;
    }
  }
  return none();
}

// ---------------------------------------------------------------- methods

PyObject* generate_text(PyObject* self, std::string_view dialect_name, bool pretty) {
  // The registry reads an empty name as generic; a caller who passes one to
  // `sql` named no dialect at all.
  if (dialect_name.empty()) {
    PyErr_SetString(PyExc_ValueError, "Unknown dialect: ");
    return nullptr;
  }
  const std::optional<Dialect> dialect = dialect_argument(dialect_name);
  if (!dialect) return nullptr;
  // `node_of` builds the tree here if this object is a builder result that has not been read yet.
  Result<std::string> text =
      pretty ? generate_sql_pretty(*dialect, node_of(self)) : generate_sql(*dialect, node_of(self));
  if (!text.ok()) return map_error_generate(std::move(text).error());
  return new_text(*text);
}

// sql($self, dialect=None, *, pretty=False)
PyObject* method_sql(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"dialect", "pretty"};
  // The 1 and 0 match the Python signature: one parameter may be given by position, which leaves
  // `pretty` to keywords, and none is required.
  static constexpr Parameters kParams = parameters("sql", kNames, 1, 0);
  PyObject* bound[2];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  std::optional<std::string_view> name;
  if (!optional_text_argument("sql", "dialect", bound[0], name, "generic")) return nullptr;
  bool pretty = false;
  if (bound[1] != nullptr) {
    // Only a real bool is accepted; 1 or "yes" raises a TypeError rather than being tested for
    // truth.
    if (!PyBool_Check(bound[1])) {
      PyErr_Format(PyExc_TypeError, "sql() argument 'pretty' must be bool, not %s",
                   Py_TYPE(bound[1])->tp_name);
      return nullptr;
    }
    pretty = bound[1] == Py_True;
  }
  return generate_text(self, *name, pretty);
}

// The type's slot points straight at this function, not through `noargs_entry`, so it catches
// exceptions itself.
PyObject* expression_str(PyObject* self) noexcept {
  try {
    return generate_text(self, "generic", false);
  } catch (...) {
    return raise_escaped_exception();
  }
}

PyObject* method_to_dict(PyObject* self) { return expression_to_dict(self); }

// __copy__($self) and __deepcopy__($self, memo): a new root object owning a
// copy of the node's subtree. Trees never change, but a copy is its own tree
// (no parent), as the copy module's callers expect of a deep copy.
PyObject* method_copy(PyObject* self) { return expression_into_py(Expression(node_of(self))); }

// `memo` must be given but is not read: the tree holds no Python objects to look up in it, and
// Python's `copy.deepcopy` records the result there itself.
PyObject* method_deepcopy(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"memo"};
  static constexpr Parameters kParams = parameters("__deepcopy__", kNames, 1, 1);
  PyObject* bound[1];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  return method_copy(self);
}

// Pickling: the module's reader of plain data and the tree's plain data, so
// a tree crosses a process boundary as the same dicts `to_dict` gives (a
// child node travels as a root of its subtree, as a copy does).
PyObject* method_reduce(PyObject* self) {
  PyRef module(PyImport_ImportModule("_tarnwick_sql"));
  if (!module) return nullptr;
  PyRef reader(PyObject_GetAttrString(module.get(), "_tree_from_plain_data"));
  if (!reader) return nullptr;
  PyRef data(expression_to_dict(self));
  if (!data) return nullptr;
  // Builds `(reader, (data,))`, the callable and argument tuple that unpickling applies. The
  // format takes its own references, so the three holders above can release theirs.
  return Py_BuildValue("(O(O))", reader.get(), data.get());
}

// arg($self, name) and text($self, key): one field of the node.
PyObject* method_arg(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"name"};
  static constexpr Parameters kParams = parameters("arg", kNames, 1, 1);
  PyObject* bound[1];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  const std::optional<std::string_view> name = text_argument("arg", "name", bound[0]);
  if (!name) return nullptr;
  return expression_arg(self, *name);
}

PyObject* method_text(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"key"};
  static constexpr Parameters kParams = parameters("text", kNames, 1, 1);
  PyObject* bound[1];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  const std::optional<std::string_view> key = text_argument("text", "key", bound[0]);
  if (!key) return nullptr;
  return expression_text(self, *key);
}

PyObject* get_args(PyObject* self) { return expression_args(self); }

PyObject* expression_repr_slot(PyObject* self) noexcept {
  try {
    return expression_repr(self);
  } catch (...) {
    return raise_escaped_exception();
  }
}

PyObject* method_is_leaf(PyObject* self) {
  // Decided by the same child collection as `children()`, so a leaf is exactly a node for which
  // that list is empty.
  std::vector<const Expression*> children;
  collect_children(node_of(self), children);
  return new_bool(children.empty());
}

PyObject* method_root(PyObject* self) {
  // Climbs the parent links of the objects, so the result is the object navigation started from.
  // For a `find` result that is the result itself, even though its tree extends above it.
  PyObject* at = self;
  while (as_record(at)->parent != nullptr) at = as_record(at)->parent;
  Py_INCREF(at);
  return at;
}

PyObject* method_find_ancestor(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  if (!no_keywords("find_ancestor", kwnames)) return nullptr;
  const std::optional<KindFilter> filter = type_filter(args, nargs);
  if (!filter) return nullptr;
  // Goes from the nearest ancestor outwards and returns the existing parent object, not a new one,
  // so its own parent links still work. With no types given the answer is None.
  for (PyObject* at = as_record(self)->parent; at != nullptr; at = as_record(at)->parent) {
    if (passes(*filter, node_of(at))) {
      Py_INCREF(at);
      return at;
    }
  }
  return none();
}

PyObject* method_children(PyObject* self) {
  std::vector<const Expression*> children;
  collect_children(node_of(self), children);
  // These children all get the key "child", whichever field of the node they come from; `this` and
  // `expressions` record the field instead.
  return child_list(self, children.data(), children.size(), "child");
}

// walk($self, order="dfs")
PyObject* method_walk(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"order"};
  static constexpr Parameters kParams = parameters("walk", kNames, 1, 0);
  PyObject* bound[1];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  bool breadth_first = false;
  if (bound[0] != nullptr) {
    // Checks the type first, so that a value that is no string is reported as a bad `order` and
    // not as something without a `strip` method.
    if (!text_argument("walk", "order", bound[0])) return nullptr;
    PyRef stripped(PyObject_CallMethod(bound[0], "strip", nullptr));
    if (!stripped) return nullptr;
    std::optional<std::string_view> text = text_argument("walk", "order", stripped.get());
    if (!text) return nullptr;
    // " BFS " is stripped and lowered to "bfs" and accepted. The error below shows the argument as
    // the caller wrote it, spaces included.
    const std::string lower = ascii_lower(*text);
    if (lower == "bfs") {
      breadth_first = true;
    } else if (lower != "dfs") {
      PyErr_Format(PyExc_ValueError, "Unsupported walk order: %U", bound[0]);
      return nullptr;
    }
  }
  const Expression& root = node_of(self);
  // The starting node comes first in either order, unlike in `find_all`, which leaves it out.
  return shared_list(self, breadth_first ? walk_bfs(root) : walk_dfs(root));
}

// The descendants of `root` (never `root` itself) that pass `filter`, in
// depth-first pre-order; stops after the first when `first_only`.
std::vector<const Expression*> search(const Expression& root, const KindFilter& filter, bool first_only) {
  std::vector<const Expression*> found;
  walk_tree(root, [&](const Expression& node) {
    // The root is recognised by address, not by equality, so a descendant that equals the root is
    // still found.
    if (&node == &root || !passes(filter, node)) return WalkStep::Continue;
    found.push_back(&node);
    return first_only ? WalkStep::Stop : WalkStep::Continue;
  });
  return found;
}

PyObject* method_find(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  if (!no_keywords("find", kwnames)) return nullptr;
  const std::optional<KindFilter> filter = type_filter(args, nargs);
  if (!filter) return nullptr;
  const std::vector<const Expression*> found = search(node_of(self), *filter, true);
  if (found.empty()) return none();
  // The result is a root object without a parent, but it points into the same tree and keeps all
  // of it alive.
  return shared_expression_into_py(share(self, found.front()));
}

PyObject* method_find_all(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  if (!no_keywords("find_all", kwnames)) return nullptr;
  const std::optional<KindFilter> filter = type_filter(args, nargs);
  if (!filter) return nullptr;
  return shared_list(self, search(node_of(self), *filter, false));
}

PyObject* method_unnest(PyObject* self) {
  const Expression* node = &node_of(self);
  // Without parentheses the very same object comes back, with its parent. Otherwise the result is
  // a new object without a parent.
  if (!node->is(Kind::Paren)) {
    Py_INCREF(self);
    return self;
  }
  while (node->is(Kind::Paren)) {
    const Expression* inner = this_child(*node);
    // A Paren without an inner node ends the loop and is itself the result. For `((a))` the loop
    // passes both Paren nodes and stops at `a`.
    if (inner == nullptr) break;
    node = inner;
  }
  return shared_expression_into_py(share(self, node));
}

PyObject* method_unalias(PyObject* self) {
  const Expression& node = node_of(self);
  // Removes one alias at most. Anything else, and an Alias without an inner node, gives the same
  // object back with its parent.
  const Expression* inner = node.is(Kind::Alias) ? this_child(node) : nullptr;
  if (inner == nullptr) {
    Py_INCREF(self);
    return self;
  }
  return shared_expression_into_py(share(self, inner));
}

PyObject* method_flatten(PyObject* self) {
  const Expression& root = node_of(self);
  const Kind kind = root.kind();
  std::vector<const Expression*> out;
  // An explicit stack instead of recursion, so a chain of thousands of ANDs does not use up the
  // call stack.
  std::vector<const Expression*> stack{&root};
  while (!stack.empty()) {
    const Expression* node = stack.back();
    stack.pop_back();
    // A node of another kind is an operand and is not opened, even if the starting kind appears
    // again below it: in `a AND (b AND c)` the Paren stays one item.
    if (node->kind() != kind) {
      out.push_back(node);
      continue;
    }
    // The second operand is pushed first so that the first is popped first and source order is
    // kept. For And(And(a,b),c) the stack gives the inner And before `c`, then `a` before `b`: the
    // result is a, b, c.
    if (const Expression* second = expression_child(*node)) stack.push_back(second);
    if (const Expression* first = this_child(*node)) stack.push_back(first);
  }
  return shared_list(self, out);
}

// ----------------------------------------------------------- comparisons

PyObject* expression_richcompare(PyObject* self, PyObject* other, int op) noexcept {
  try {
    switch (op) {
      case Py_EQ: {
        const Expression* left = expression_node(self);
        const Expression* right = expression_node(other);
        // With a value that is no `Expression`, Python tries the other operand and then falls back
        // to identity, so `e == 3` is False and raises nothing.
        if (left == nullptr || right == nullptr) Py_RETURN_NOTIMPLEMENTED;
        return new_bool(equal_ignoring_spans(*left, *right));
      }
      case Py_NE: {
        if (expression_node(self) == nullptr) Py_RETURN_NOTIMPLEMENTED;
        // Asks Python for the full `==` and negates it, so the fallback for foreign types applies
        // here too: `e != 3` is True. Calling the node comparison directly would miss that case.
        PyRef equal(PyObject_RichCompare(self, other, Py_EQ));
        if (!equal) return nullptr;
        const int truth = PyObject_IsTrue(equal.get());
        if (truth < 0) return nullptr;
        return new_bool(truth == 0);
      }
      default:
        // Ordering is left undefined, so for `<` and the like Python raises a TypeError unless the
        // other operand answers.
        Py_RETURN_NOTIMPLEMENTED;
    }
  } catch (...) {
    return raise_escaped_exception();
  }
}

// ------------------------------------------------------------ lifecycle

// How a tree read from SQL text is freed: the deleter of its holder records
// the size of the text, which bounds the work of freeing it.
struct ParsedTreeDeleter {
  // The deleter's type is also a mark: `defer_tree` looks for it to tell parsed trees from others,
  // whose holders have no such deleter.
  std::size_t source_bytes;
  void operator()(const Expression* tree) const noexcept { delete tree; }
};

// Trees given up by this thread's objects, freed by its next library call
// with the lock released. Bounded in count and in source text, so little
// memory waits; a tree over the bound is freed at once, as every tree not
// read from text is. The count holds the trees of a parse of a hundred
// statements, so that dropping its result frees none of them with the lock
// held.
constexpr std::size_t kDeferredTreeSlots = 128;
constexpr std::size_t kDeferredSourceBytes = 64 * 1024;

// The first `count` slots hold the waiting trees and the others are empty. `source_bytes` is the
// sum of their text sizes and stays within `kDeferredSourceBytes`.
struct DeferredTrees {
  std::array<SharedNode, kDeferredTreeSlots> trees;
  std::size_t count = 0;
  std::size_t source_bytes = 0;

  void free_all() noexcept {
    for (std::size_t i = 0; i < count; ++i) trees[i].reset();
    count = 0;
    source_bytes = 0;
  }
};

// One store per thread, so a thread can free its trees with the interpreter lock released while
// other threads add to their own stores.
thread_local DeferredTrees t_deferred;

// Moves `node` to this thread's deferred trees when it is the last reference
// to a tree read from a short text and a slot is free; else leaves it.
void defer_tree(SharedNode& node) noexcept {
  // The deleter belongs to the ownership record, not to the pointer. It is therefore found even
  // when `node` points at an inner node, and the last child object of a parsed tree defers the
  // whole tree.
  const ParsedTreeDeleter* deleter = std::get_deleter<ParsedTreeDeleter>(node);
  if (deleter == nullptr || node.use_count() != 1) return;
  DeferredTrees& deferred = t_deferred;
  // The subtraction cannot wrap, because the sum is kept within the bound. With 60 KiB waiting 4
  // KiB are left, so a tree from a 5 KiB text is refused and the caller frees it at once.
  if (deferred.count == kDeferredTreeSlots ||
      deleter->source_bytes > kDeferredSourceBytes - deferred.source_bytes) {
    return;
  }
  deferred.source_bytes += deleter->source_bytes;
  // The move leaves `node` empty, so the destructor that `dealloc_expression` runs on it
  // afterwards frees nothing.
  deferred.trees[deferred.count++] = std::move(node);
}

// Frees the object. The parent chain is released in a loop rather than by
// recursion, so dropping the last object of a long chain of child objects
// cannot exhaust the stack.
void dealloc_expression(PyObject* self) noexcept {
  PyObject* parent = nullptr;
  while (self != nullptr) {
    ExpressionObject* record = as_record(self);
    // The parent is taken out of the record first, because the record's memory is gone after
    // `tp_free`.
    parent = record->parent;
    record->parent = nullptr;
    if (record->node) defer_tree(record->node);
    record->node.~SharedNode();
    record->chain.~shared_ptr<BuilderChain>();
    PyTypeObject* type = Py_TYPE(self);
    type->tp_free(self);
    // An instance of a class made at run time owns a reference to its class. It is dropped last,
    // since `tp_free` is reached through that class.
    Py_DECREF(type);
    self = nullptr;
    if (parent == nullptr) break;
    // For a chain of three objects whose two ancestors have no other owner, the loop runs three
    // times at one stack depth. A parent that is still referenced elsewhere only loses one
    // reference, and the loop ends there.
    if (Py_REFCNT(parent) == 1 && is_expression_object(parent)) {
      // This was the last reference: free the parent here, in this loop.
      Py_SET_REFCNT(parent, 0);
      self = parent;
    } else {
      Py_DECREF(parent);
    }
  }
}

// ------------------------------------------------------------ type table

#define TW_GETTER(name, body, doc) \
  PyGetSetDef { name, &getter_entry<&body>, nullptr, doc, nullptr }

// The setter is null in each entry, which makes the attributes read-only from Python. The
// interpreter keeps pointers into this table and stops at the entry with a null name.
PyGetSetDef g_getters[] = {
    TW_GETTER("kind", get_kind, nullptr),
    TW_GETTER("key", get_kind, nullptr),
    TW_GETTER("tree_depth", get_tree_depth, nullptr),
    TW_GETTER("this", get_this, "Returns the primary child expression"),
    TW_GETTER("expression", get_expression, "Returns the secondary child expression"),
    TW_GETTER("expressions", get_expressions, "Returns the list children"),
    TW_GETTER("name", get_name, "Returns the name of this expression."),
    TW_GETTER("alias", get_alias, "Returns the alias of this expression."),
    TW_GETTER("alias_or_name", get_alias_or_name, "Returns alias if non-empty, otherwise name."),
    TW_GETTER("output_name", get_output_name,
              "Returns the output name (what a column shows up as in SELECT)."),
    TW_GETTER("comments", get_comments, "Returns comments attached to this expression."),
    TW_GETTER("args", get_args, nullptr),
    TW_GETTER("type_", get_type, "Returns the inferred type as a DataType Expression, if present."),
    TW_GETTER("is_string", get_is_string, nullptr),
    TW_GETTER("is_number", get_is_number, nullptr),
    TW_GETTER("is_int", get_is_int, nullptr),
    TW_GETTER("is_star", get_is_star, nullptr),
    TW_GETTER("parent", get_parent, nullptr),
    TW_GETTER("depth", get_depth, nullptr),
    TW_GETTER("parent_select", get_parent_select, nullptr),
    PyGetSetDef{nullptr, nullptr, nullptr, nullptr, nullptr},
};
#undef TW_GETTER

// The text up to "--" and the blank line is the form from which Python takes a method's signature
// for `inspect` and `help()`; what follows is the docstring.
#define TW_NOARGS(name, body, doc) \
  PyMethodDef { name, &noargs_entry<&body>, METH_NOARGS, name "($self)\n--\n\n" doc }
// The flags tell the interpreter the function's real signature. The cast goes through `void (*)()`
// because compilers warn about a direct cast between function types with different parameters.
#define TW_FASTCALL(name, body, signature, doc)                                                \
  PyMethodDef {                                                                                \
    name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&fastcall_entry<&body>)), \
        METH_FASTCALL | METH_KEYWORDS, name signature "\n--\n\n" doc                           \
  }

// `iter_expressions` uses the same function as `children`, so it returns a list, not an iterator.
PyMethodDef g_methods[] = {
    TW_FASTCALL("sql", method_sql, "($self, dialect=None, *, pretty=False)", ""),
    TW_NOARGS("to_dict", method_to_dict, ""),
    TW_NOARGS("__copy__", method_copy, "A copy of the tree below this node, as a new root."),
    TW_FASTCALL("__deepcopy__", method_deepcopy, "($self, memo)", "The same as __copy__()."),
    TW_NOARGS("__reduce__", method_reduce, "Pickle support: the tree travels as its plain data."),
    TW_FASTCALL("arg", method_arg, "($self, name)", ""),
    TW_NOARGS("is_leaf", method_is_leaf, ""),
    TW_NOARGS("root", method_root, ""),
    TW_FASTCALL("find_ancestor", method_find_ancestor, "($self, *types)", ""),
    TW_NOARGS("children", method_children, ""),
    TW_FASTCALL("walk", method_walk, "($self, order=\"dfs\")", ""),
    TW_FASTCALL("find", method_find, "($self, *types)", ""),
    TW_FASTCALL("find_all", method_find_all, "($self, *types)", ""),
    TW_NOARGS("unnest", method_unnest, "Unwrap nested Paren expressions."),
    TW_NOARGS("unalias", method_unalias, "Unwrap Alias expression."),
    TW_NOARGS("flatten", method_flatten,
              "Flatten same-variant chains (e.g., And(And(a,b),c) \xe2\x86\x92 [a,b,c])."),
    TW_NOARGS("iter_expressions", method_children, "Alias for children()"),
    TW_FASTCALL("text", method_text, "($self, key)", "Get text for a given arg key."),
    PyMethodDef{nullptr, nullptr, 0, nullptr},
};
#undef TW_NOARGS
#undef TW_FASTCALL

// The method table: the reading and navigation methods, then the builders.
// The class keeps a pointer to it, so it lives as long as the process.
PyMethodDef* all_methods() {
  // The static is initialised once, and nothing is appended after `data()` is taken, so the
  // pointer stays valid. The null entry goes in last because the interpreter reads up to it.
  static PyMethodDef* table = [] {
    auto* methods = new std::vector<PyMethodDef>();
    for (const PyMethodDef* m = g_methods; m->ml_name != nullptr; ++m) methods->push_back(*m);
    for (const PyMethodDef* m = kBuilderMethods; m->ml_name != nullptr; ++m) methods->push_back(*m);
    methods->push_back(PyMethodDef{nullptr, nullptr, 0, nullptr});
    return methods->data();
  }();
  return table;
}

PyObject* create_expression_type() {
  std::vector<PyType_Slot> slots = {
      {Py_tp_str, reinterpret_cast<void*>(&expression_str)},
      {Py_tp_repr, reinterpret_cast<void*>(&expression_repr_slot)},
      {Py_tp_richcompare, reinterpret_cast<void*>(&expression_richcompare)},
      {Py_tp_base, reinterpret_cast<void*>(&PyBaseObject_Type)},
      {Py_tp_dealloc, reinterpret_cast<void*>(&dealloc_expression)},
      {Py_tp_getset, g_getters},
      {Py_tp_methods, all_methods()},
  };
  // Adds the operator slots of the builders. The closing zero entry must follow them, since slots
  // after it would not be read.
  for (const PyType_Slot* slot = kBuilderNumberSlots; slot->slot != 0; ++slot) slots.push_back(*slot);
  slots.push_back(PyType_Slot{0, nullptr});
  // `Py_TPFLAGS_BASETYPE` is what lets the node-kind classes derive from this one. Calling
  // `Expression()` from Python is refused, as a record needs a tree or a chain from C++.
  PyType_Spec spec = {
      "tarnwick_sql.Expression",
      static_cast<int>(sizeof(ExpressionObject)),
      0,
      Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE | Py_TPFLAGS_DISALLOW_INSTANTIATION,
      slots.data(),
  };
  return PyType_FromSpec(&spec);
}

// Holds the class for the life of the process, so the pointers it gives out are borrowed and
// callers do not release them.
constinit ProcessObject g_expression_type;

// The qualified type names ("tarnwick_sql.Select") the node-kind classes are
// made with; the classes keep pointers to them, so they live as long as the
// process.
const std::vector<std::string>& node_spec_names() {
  // The strings are all in place before a class takes a `c_str()` pointer, and the list does not
  // change later, so no reallocation can move them.
  static const std::vector<std::string>* names = [] {
    auto* list = new std::vector<std::string>();
    list->reserve(kKindCount);
    for (std::string_view name : kKindNames) list->push_back("tarnwick_sql." + std::string(name));
    return list;
  }();
  return *names;
}

// All 932 node-kind classes, as one tuple indexed by kind number.
PyObject* create_node_classes() {
  PyObject* base = expression_type();
  if (base == nullptr) return nullptr;
  const std::vector<std::string>& names = node_spec_names();
  PyRef classes(PyTuple_New(static_cast<Py_ssize_t>(kKindCount)));
  if (!classes) return nullptr;
  for (std::size_t k = 0; k < kKindCount; ++k) {
    // The deallocator is named again for each class because `PyType_FromSpec` gives a class
    // without one the generic version for run-time classes, which would be entered before the
    // parent loop. Without `Py_TPFLAGS_BASETYPE` Python code cannot derive from these classes.
    PyType_Slot slots[] = {
        {Py_tp_base, base},
        {Py_tp_dealloc, reinterpret_cast<void*>(&dealloc_expression)},
        {0, nullptr},
    };
    PyType_Spec spec = {
        names[k].c_str(),
        static_cast<int>(sizeof(ExpressionObject)),
        0,
        Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION,
        slots,
    };
    PyObject* cls = PyType_FromSpec(&spec);
    if (cls == nullptr) return nullptr;
    // The position is the kind's number, which `node_class` relies on. The tuple takes over the
    // reference and keeps the class alive.
    PyTuple_SET_ITEM(classes.get(), static_cast<Py_ssize_t>(k), cls);
  }
  return classes.release();
}

constinit ProcessObject g_node_classes;

// Allocates an object of the class of `kind` for `node` (empty for a chain's
// version, set by the caller).
PyObject* new_expression_object(Kind kind, SharedNode node, PyObject* parent, const char* key) {
  // `parent` is a reference given to this function: it goes into the record on success and is
  // released on both failure paths, so callers never release it themselves.
  PyObject* cls = node_class(kind);
  if (cls == nullptr) {
    Py_XDECREF(parent);
    return nullptr;
  }
  PyTypeObject* type = reinterpret_cast<PyTypeObject*>(cls);
  PyObject* object = type->tp_alloc(type, 0);
  if (object == nullptr) {
    Py_XDECREF(parent);
    return nullptr;
  }
  ExpressionObject* record = as_record(object);
  // `tp_alloc` returns zeroed memory in which no C++ object exists yet. The two shared pointers
  // are constructed in place, since assigning to them would treat raw memory as a live object.
  new (&record->node) SharedNode(std::move(node));
  new (&record->chain) std::shared_ptr<BuilderChain>();
  record->version = 0;
  record->arg_key = key;
  record->parent = parent;
  return object;
}

}  // namespace

PyObject* expression_type() {
  return g_expression_type.get(&create_expression_type, "failed to create type object for `Expression`");
}

// Gives a borrowed reference owned by the tuple. The first call for any kind creates the classes
// for all of them, and the index is not checked, so `kind` must be a real enumerator.
PyObject* node_class(Kind kind) {
  PyObject* classes = g_node_classes.get(&create_node_classes, "failed to create the node classes");
  if (classes == nullptr) return nullptr;
  return PyTuple_GET_ITEM(classes, static_cast<Py_ssize_t>(kind));
}

// Adds the classes in kind order, with CreateSynonym and CreateTask held back to the end. Returns
// -1 at the first failure and leaves the names added before it in the module.
int register_node_classes(PyObject* module) {
  auto add = [module](Kind kind) {
    PyObject* cls = node_class(kind);
    if (cls == nullptr) return -1;
    return add_to_module(module, std::string(kind_name(kind)).c_str(), cls);
  };
  for (std::size_t k = 0; k < kKindCount; ++k) {
    const Kind kind = static_cast<Kind>(k);
    if (kind == Kind::CreateSynonym || kind == Kind::CreateTask) continue;
    if (add(kind) < 0) return -1;
  }
  if (add(Kind::CreateSynonym) < 0 || add(Kind::CreateTask) < 0) return -1;
  return 0;
}

PyObject* expression_into_py(Expression node) {
  // The kind is read first because `node` is moved in the next statement, and the order in which
  // call arguments are evaluated is not fixed.
  const Kind kind = node.kind();
  return new_expression_object(kind, std::make_shared<const Expression>(std::move(node)), nullptr, nullptr);
}

SharedNode parsed_tree(Expression node, std::size_t source_bytes) {
  // A separate allocation with its own deleter rather than `make_shared`, because the deleter
  // carries the text size that `defer_tree` asks for.
  return SharedNode(new Expression(std::move(node)), ParsedTreeDeleter{source_bytes});
}

// Empties the calling thread's store only; trees given up on another thread wait for a call made
// there.
void free_deferred_trees() noexcept { t_deferred.free_all(); }

PyObject* shared_expression_into_py(SharedNode node) {
  const Kind kind = node->kind();
  return new_expression_object(kind, std::move(node), nullptr, nullptr);
}

PyObject* child_expression_into_py(SharedNode node, PyObject* parent, const char* key) {
  const Kind kind = node->kind();
  return new_expression_object(kind, std::move(node), parent, key);
}

PyObject* chain_newest_into_py(std::shared_ptr<BuilderChain> chain) {
  // The object starts with neither tree nor chain. Only its class is settled now, from the kind at
  // the chain's tip, so no tree is built until a method reads it.
  PyObject* object = new_expression_object(chain->tip_kind(), nullptr, nullptr, nullptr);
  if (object == nullptr) return nullptr;
  ExpressionObject* record = as_record(object);
  // The version is read before the chain is moved into the record, since `chain` is empty
  // afterwards.
  record->version = chain->newest();
  record->chain = std::move(chain);
  return object;
}

std::shared_ptr<BuilderChain> chain_at_tip(PyObject* object) {
  if (!is_expression_object(object)) return nullptr;
  ExpressionObject* record = as_record(object);
  // An object whose tree has been read has dropped its chain, so `node` is tested before `chain`
  // is followed. Null therefore means that the object is foreign, already read, or behind the
  // chain's newest version.
  if (record->node || !record->chain->at_tip(record->version)) return nullptr;
  return record->chain;
}

// No type check is made here, and reading a builder result may throw. Callers must pass an
// `Expression` and be ready for a C++ exception.
SharedNode shared_tree(PyObject* object) { return node_ref(object); }

SharedNode share_node(PyObject* object, const Expression* inner) { return share(object, inner); }

bool is_expression_object(PyObject* object) {
  PyObject* type =
      g_expression_type.get(&create_expression_type, "failed to create type object for `Expression`");
  if (type == nullptr) {
    // The answer is a plain yes or no, so a failure to create the class counts as no and must not
    // leave an error pending.
    PyErr_Clear();
    return false;
  }
  return PyObject_TypeCheck(object, reinterpret_cast<PyTypeObject*>(type)) != 0;
}

// The checked way in: null for a foreign object, with no Python error set. The pointer is borrowed
// from the object and lasts only as long as the object does.
const Expression* expression_node(PyObject* object) {
  if (!is_expression_object(object)) return nullptr;
  return node_ref(object).get();
}

}  // namespace tarnwick::python
