// The builder methods of `Expression` and the conversion of Python values
// into builder inputs. Each method reads its arguments and makes one plan
// over the receiver's tree: the clause and binary methods as an edit of the
// receiver's builder chain (builder/chain.h), as are the calls that wrap
// the receiver (not_, as_, cast, between, isin, asc, desc, unary minus).
// The receiver is never changed.
#include "builder.h"

#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "builder/plan.h"
#include "builder_inputs.h"
#include "dialects/mod.h"
#include "errors.h"
#include "expression.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/quoting.h"
#include "guard.h"
#include "helpers.h"
#include "message_text.h"
#include "pyref.h"

namespace tarnwick::python {

// ------------------------------------------------------------ builder inputs

std::optional<BuilderInput> builder_input_from_py(PyObject* value, StringMode mode) {
  // The order of the tests matters from here on: each later test accepts a broader range of
  // objects. The node is copied, so the caller's object keeps its own.
  if (const Expression* node = expression_node(value))
    return BuilderInput(BuilderInput::Expr{Expression(*node)});
  // None becomes an empty value, not a missing input. Parameters for which None means "not given"
  // go through optional_input or tuple_inputs, which test for it first.
  if (value == Py_None) return BuilderInput(BuilderInput::Value{std::monostate{}});
  // Python's bool is a subclass of int, so without this test True would reach the integer step and
  // come out as 1.
  if (Py_IS_TYPE(value, &PyBool_Type)) return BuilderInput(BuilderInput::Value{value == Py_True});
  if (PyUnicode_Check(value)) {
    Py_ssize_t size = 0;
    const char* text = PyUnicode_AsUTF8AndSize(value, &size);
    if (text == nullptr) return std::nullopt;
    std::string owned(text, static_cast<std::size_t>(size));
    // The mode matters for strings only. With Sql the text "a" is kept as SQL to be parsed, so it
    // can name a column; with Literal it is the one-letter string value.
    if (mode == StringMode::Sql) return BuilderInput(BuilderInput::Sql{std::move(owned)});
    return BuilderInput(BuilderInput::Value{std::move(owned)});
  }
  const long long integer = PyLong_AsLongLong(value);
  // -1 is both the error mark and a valid number, so it counts as a failure only when an error is
  // pending. A plain Python -1 therefore passes and is kept as an integer.
  if (integer != -1 || !PyErr_Occurred()) {
    return BuilderInput(BuilderInput::Value{static_cast<std::int64_t>(integer)});
  }
  // An integer outside 64 bits also lands here. 2**63 overflows, the error is cleared, and the
  // float step below keeps it as 9223372036854775808.0. An integer too large for a double fails
  // there too and ends in the TypeError.
  PyErr_Clear();
  const double real = PyFloat_CheckExact(value) ? PyFloat_AS_DOUBLE(value) : PyFloat_AsDouble(value);
  // -1.0 is ambiguous in the same way as -1 above and is resolved by the same look at the pending
  // error.
  if (real != -1.0 || !PyErr_Occurred()) return BuilderInput(BuilderInput::Value{real});
  // The pending error comes from the float attempt; it is cleared so that the caller sees the
  // message about builder input instead.
  PyErr_Clear();
#if PY_VERSION_HEX >= 0x030B0000
  PyRef type_name(PyType_GetName(Py_TYPE(value)));
  if (!type_name) return std::nullopt;
  PyErr_Format(PyExc_TypeError, "unsupported builder expression input: %U", type_name.get());
#else
  PyErr_Format(PyExc_TypeError, "unsupported builder expression input: %s", _PyType_Name(Py_TYPE(value)));
#endif
  return std::nullopt;
}

// Keeps the order of the items and stops at the first one that cannot be read, with its error
// pending. A count of zero gives an empty list, which is a success and differs from the empty
// optional returned on failure.
std::optional<BuilderInputs> builder_inputs_from_py_seq(PyObject* const* items, Py_ssize_t count,
                                                        StringMode mode) {
  BuilderInputs out;
  out.reserve(static_cast<std::size_t>(count));
  for (Py_ssize_t i = 0; i < count; ++i) {
    std::optional<BuilderInput> input = builder_input_from_py(items[i], mode);
    if (!input) return std::nullopt;
    out.push_back(std::move(*input));
  }
  return out;
}

std::optional<std::vector<BuilderAssignment>> assignments_from_py_dict(const char* argument,
                                                                       PyObject* value) {
  if (!PyDict_Check(value)) {
    PyErr_Format(PyExc_TypeError, "argument '%s': '%s' object cannot be converted to 'PyDict'", argument,
                 Py_TYPE(value)->tp_name);
    return std::nullopt;
  }
  // Reading a value can run Python code, such as its `__index__` or `__float__`, and that code may
  // drop or alter the dictionary. Holding a reference keeps it alive for the check at the end.
  PyRef dict = PyRef::borrow(value);
  // A snapshot of the entries, each key and value held while it is read.
  PyRef items(PyDict_Items(dict.get()));
  if (!items) return std::nullopt;
  std::vector<BuilderAssignment> out;
  const Py_ssize_t count = PyList_GET_SIZE(items.get());
  for (Py_ssize_t i = 0; i < count; ++i) {
    PyObject* pair = PyList_GET_ITEM(items.get(), i);
    PyObject* key = PyTuple_GET_ITEM(pair, 0);
    if (!PyUnicode_Check(key)) {
      PyErr_Format(PyExc_TypeError, "assignment keys must be str, not %s", Py_TYPE(key)->tp_name);
      return std::nullopt;
    }
    // The key was tested for its type above, so that a wrong one gets the message about assignment
    // keys. read_text can now fail only on the encoding.
    std::string column;
    if (!read_text(argument, key, column)) return std::nullopt;
    // Strings on the value side are literals: {"a": "b"} assigns the string 'b', not column b. To
    // assign a column, the caller passes an Expression.
    std::optional<BuilderInput> input = builder_input_from_py(PyTuple_GET_ITEM(pair, 1), StringMode::Literal);
    if (!input) return std::nullopt;
    out.push_back(BuilderAssignment{std::move(column), std::move(*input)});
  }
  // Every entry must still be there, unchanged, and no entry added.
  bool changed = PyDict_GET_SIZE(dict.get()) != count;
  for (Py_ssize_t i = 0; i < count && !changed; ++i) {
    PyObject* pair = PyList_GET_ITEM(items.get(), i);
    PyObject* now = PyDict_GetItemWithError(dict.get(), PyTuple_GET_ITEM(pair, 0));
    if (now == nullptr && PyErr_Occurred()) return std::nullopt;
    // Compares identity, not equality, so putting an equal but different object in place counts as
    // a change.
    changed = now != PyTuple_GET_ITEM(pair, 1);
  }
  if (changed) {
    PyErr_SetString(PyExc_RuntimeError, "dictionary changed during iteration");
    return std::nullopt;
  }
  return out;
}

PyObject* run_builder_plan_py(BuilderPlan plan, std::string_view dialect_name) {
  // An empty name stands for the generic dialect, so callers without a dialect can pass "".
  const std::string name = dialect_name.empty() ? std::string("generic") : std::string(dialect_name);
  const std::optional<Dialect> dialect = lookup_dialect(name);
  // message_text prepares the caller's text for the message, as it does for the other names quoted
  // in errors here.
  if (!dialect) return map_error_parse(Error::invalid_input("unknown dialect: " + message_text(name)));
  Result<Expression> built = run_builder_plan(*dialect, std::move(plan));
  if (!built.ok()) return map_error_parse(std::move(built).error());
  return expression_into_py(std::move(*built));
}

// A plan with a base and no steps: the input is simply built into an expression.
PyObject* build_input_py(BuilderInput input, std::string_view dialect_name) {
  BuilderPlan plan;
  plan.base = std::move(input);
  return run_builder_plan_py(std::move(plan), dialect_name);
}

// ------------------------------------------------------------ argument readers

bool read_bool(const char* name, PyObject* value, bool& out) {
  // An argument that was not given leaves `out` alone, so the caller must set the default before
  // the call. Only True and False are accepted; 0, 1 and None raise the TypeError.
  if (value == nullptr) return true;
  if (!PyBool_Check(value)) {
    PyErr_Format(PyExc_TypeError, "argument '%s': '%s' object cannot be converted to 'PyBool'", name,
                 Py_TYPE(value)->tp_name);
    return false;
  }
  out = value == Py_True;
  return true;
}

// `value` must not be null, so this suits required arguments or ones already known to be given.
// The text is taken with its length, so embedded zero characters survive.
bool read_text(const char* name, PyObject* value, std::string& out) {
  if (!PyUnicode_Check(value)) {
    PyErr_Format(PyExc_TypeError, "argument '%s': '%s' object cannot be converted to 'PyString'", name,
                 Py_TYPE(value)->tp_name);
    return false;
  }
  Py_ssize_t size = 0;
  const char* text = PyUnicode_AsUTF8AndSize(value, &size);
  if (text == nullptr) return false;
  out.assign(text, static_cast<std::size_t>(size));
  return true;
}

// None and "not given" both leave `out` empty, while an empty string is stored as a text. For a
// dialect the two come to the same, since apply_edit reads an empty name as generic.
bool read_optional_text(const char* name, PyObject* value, std::optional<std::string>& out) {
  if (value == nullptr || value == Py_None) return true;
  std::string text;
  if (!read_text(name, value, text)) return false;
  out = std::move(text);
  return true;
}

bool column_names_from_py(const char* name, PyObject* value, std::vector<std::string>& out) {
  // A string is itself a sequence of strings, so without this refusal "ab" would be read as the
  // two columns a and b.
  if (PyUnicode_Check(value)) {
    PyErr_Format(PyExc_TypeError, "argument '%s': Can't extract `str` to `Vec`", name);
    return false;
  }
  // For a list or a tuple this is the same object, and for any other iterable a new list. The
  // PyRef keeps it alive while the items are read.
  PyRef items(PySequence_Fast(value, "expected a sequence of str"));
  if (!items) return false;
  for (Py_ssize_t i = 0; i < PySequence_Fast_GET_SIZE(items.get()); ++i) {
    std::string text;
    if (!read_text(name, PySequence_Fast_GET_ITEM(items.get(), i), text)) return false;
    // Names are appended as they are read, so `out` may hold some of them when a later item fails;
    // callers drop it on false.
    out.push_back(std::move(text));
  }
  return true;
}

// The methods call this after their other arguments are read, so a wrong argument is reported
// before copy=False is. True is the only value that lets a call go on.
bool refuse_copy_false(bool copy) {
  if (copy) return true;
  PyErr_SetString(PyExc_NotImplementedError,
                  "copy=False is not supported; Tarnwick builder expressions are immutable");
  return false;
}

namespace {

// A C++ exception must not unwind into the interpreter.
PyObject* raise_escaped_exception() {
  // Must be called from inside a catch block: the bare `throw` raises the exception in flight
  // again in order to sort it by type, and with none in flight it would end the process.
  try {
    throw;
  } catch (const std::bad_alloc&) {
    // Memory is short here, so the ready-made MemoryError is used and no message is formatted.
    return PyErr_NoMemory();
  } catch (const std::exception& e) {
    PyErr_Format(PyExc_RuntimeError, "Internal error: %s", e.what());
  } catch (...) {
    PyErr_SetString(PyExc_RuntimeError, "Internal error: unknown exception");
  }
  return nullptr;
}

// Makes the edit on the receiver's tree: in place when the receiver is the
// newest result of its chain, else on a copy of its tree, which starts a new
// chain. The receiver keeps its tree either way.
PyObject* apply_edit(PyObject* self, BuilderEdit edit, std::string_view dialect_name) {
  // The dialect is resolved before the chain is touched, so an unknown name fails without changing
  // anything.
  const std::string name = dialect_name.empty() ? std::string("generic") : std::string(dialect_name);
  const std::optional<Dialect> dialect = lookup_dialect(name);
  if (!dialect) return map_error_parse(Error::invalid_input("unknown dialect: " + message_text(name)));
  // For b = a.limit(1) followed by c = a.limit(2), where `a` is the newest result of its chain,
  // the first call extends that chain. By the second call `a` is no longer the newest, so c starts
  // a chain of its own from the tree of `a`, and b is unaffected.
  if (std::shared_ptr<BuilderChain> chain = chain_at_tip(self)) {
    Status extended = chain->extend(*dialect, std::move(edit));
    if (!extended.ok()) return map_error_parse(std::move(extended).error());
    return chain_newest_into_py(std::move(chain));
  }
  Result<std::shared_ptr<BuilderChain>> started =
      BuilderChain::start(shared_tree(self), *dialect, std::move(edit));
  if (!started.ok()) return map_error_parse(std::move(started).error());
  return chain_newest_into_py(std::move(*started));
}

// Runs one step on the receiver's tree.
PyObject* apply_step(PyObject* self, BuilderStep step, std::string_view dialect) {
  // The plan has one step and no base yet. fill_plan_base is handed over with the edit to put the
  // receiver's tree in that place, so the tree is not passed along here.
  BuilderEdit edit;
  edit.plan.steps.push_back(std::move(step));
  edit.fill = &fill_plan_base;
  return apply_edit(self, std::move(edit), dialect);
}

// The receiver as the left operand of `op`, in the generic dialect.
PyObject* binary_edit(PyObject* self, BuilderBinaryOp op, BuilderInput right) {
  BuilderEdit edit;
  // The null operand is the place for the receiver, and fill_binary_left is the function that
  // fills it. The two must agree: a null on the right with this filler would leave the right side
  // empty.
  edit.plan.base = BuilderInput::Binary{op, nullptr, boxed(std::move(right))};
  edit.fill = &fill_binary_left;
  return apply_edit(self, std::move(edit), "");
}

// The receiver as the operand that `Slot` names in `input` (a call that wraps
// it), in the generic dialect.
template <class K, InputBox<BuilderInput> K::*Slot>
PyObject* wrap_edit(PyObject* self, K input) {
  // `Slot` names the member that the caller left null. For between, `low` and `high` are already
  // set and `this_` is the gap that fill_operand closes with the receiver. The member is a
  // template argument, so each pair of type and slot gets its own plain filler function.
  BuilderEdit edit;
  edit.plan.base = std::move(input);
  edit.fill = &fill_operand<K, Slot>;
  return apply_edit(self, std::move(edit), "");
}

// The common parameters of the clause methods.
struct Common {
  // These are the values that hold when an argument is not given, since the readers leave them
  // alone in that case.
  bool append = true;
  bool copy = true;
  std::optional<std::string> dialect;
  // The view points into this struct's own string, so the struct must stay alive while the name is
  // in use. The clause methods keep it as a local until apply_step returns.
  std::string_view dialect_name() const { return dialect ? std::string_view(*dialect) : std::string_view(); }
};

// Reads in the order append, dialect, copy, and the first bad one is the error raised. Methods
// without an `append` parameter pass null for it, which keeps the default.
bool read_common(PyObject* append, PyObject* dialect, PyObject* copy, Common& out) {
  return read_bool("append", append, out.append) && read_optional_text("dialect", dialect, out.dialect) &&
         read_bool("copy", copy, out.copy);
}

// The items of a tuple argument (None or not given: none); any other type
// raises `TypeError` naming the argument.
bool tuple_inputs(const char* name, PyObject* value, StringMode mode, BuilderInputs& out) {
  if (value == nullptr || value == Py_None) return true;
  if (!PyTuple_Check(value)) {
    PyErr_Format(PyExc_TypeError, "argument '%s': '%s' object cannot be converted to 'PyTuple'", name,
                 Py_TYPE(value)->tp_name);
    return false;
  }
  // The tuple's items lie side by side in memory, so the address of the first serves as an array.
  // A list is refused above, although column_names_from_py takes any sequence.
  std::optional<BuilderInputs> items =
      builder_inputs_from_py_seq(&PyTuple_GET_ITEM(value, 0), PyTuple_GET_SIZE(value), mode);
  if (!items) return false;
  out = std::move(*items);
  return true;
}

// An optional input argument: None or not given is none.
bool optional_input(PyObject* value, StringMode mode, std::optional<BuilderInput>& out) {
  if (value == nullptr || value == Py_None) return true;
  // An empty result after this call can only be a failed conversion, because the "not given" case
  // has already returned. So has_value tells success from a pending error.
  out = builder_input_from_py(value, mode);
  return out.has_value();
}

// ------------------------------------------------------ operators and predicates

// The operator slots read the other operand as a value and build in the
// generic dialect. A left operand that is no `Expression` (as in `1 + a`)
// gives NotImplemented, so the interpreter raises its own TypeError.
template <BuilderBinaryOp Op>
PyObject* number_slot(PyObject* left, PyObject* right) noexcept {
  try {
    if (!is_expression_object(left)) Py_RETURN_NOTIMPLEMENTED;
    // Strings are values for every operator, also for `&`, `|` and `^`. So a & "b" takes the
    // string 'b', whereas a.and_("b") reads b as SQL.
    std::optional<BuilderInput> operand = builder_input_from_py(right, StringMode::Literal);
    // An unsupported right operand ends in the TypeError of the conversion, not in NotImplemented,
    // so Python does not go on to try that operand's reflected method.
    if (!operand) return nullptr;
    return binary_edit(left, Op, std::move(*operand));
  } catch (...) {
    return raise_escaped_exception();
  }
}

// Used directly for the `~` and unary minus slots, and through unary_method for the named methods.
// The operand is left null and filled with the receiver by wrap_edit.
template <BuilderUnaryOp Op>
PyObject* unary_slot(PyObject* self) noexcept {
  try {
    using Unary = BuilderInput::Unary;
    return wrap_edit<Unary, &Unary::operand>(self, Unary{Op, nullptr});
  } catch (...) {
    return raise_escaped_exception();
  }
}

// Gives the slot the two-parameter form of a METH_NOARGS method; the second parameter carries
// nothing. No handler is needed here, because unary_slot catches every exception itself.
template <BuilderUnaryOp Op>
PyObject* unary_method(PyObject* self, PyObject*) noexcept {
  return unary_slot<Op>(self);
}

// One body for both directions: false is `asc` and true is `desc`. It catches its own exceptions
// because the table enters it directly, without method_entry.
template <bool Desc>
PyObject* ordering_method(PyObject* self, PyObject*) noexcept {
  try {
    using Ordering = BuilderInput::Ordering;
    return wrap_edit<Ordering, &Ordering::expression>(self, Ordering{nullptr, Desc});
  } catch (...) {
    return raise_escaped_exception();
  }
}

using Body = PyObject* (*)(PyObject*, PyObject* const*, Py_ssize_t, PyObject*);

// Wraps a method body in a function that does not let an exception out. The body is a template
// argument, so each method gets its own plain function pointer for the table, and the bodies can
// let errors such as a failed allocation pass through.
template <Body B>
PyObject* method_entry(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) noexcept {
  try {
    return B(self, args, nargs, kwnames);
  } catch (...) {
    return raise_escaped_exception();
  }
}

// eq, neq, ..., rlike: ($self, other) or ($self, pattern).
template <BuilderBinaryOp Op, StringMode Mode, const char* Name, const char* Arg>
PyObject* binary_method(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  // Name and Arg are template arguments, so each comparison has its own static parameter record,
  // and errors in binding name the method that was called.
  static constexpr const char* kNames[] = {Arg};
  static constexpr Parameters kParams = parameters(Name, kNames, 1, 1);
  PyObject* bound[1];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  // The mode is fixed per method in the table: and_, or_ and xor read a string as SQL, while the
  // comparisons and pattern methods read it as a value.
  std::optional<BuilderInput> operand = builder_input_from_py(bound[0], Mode);
  if (!operand) return nullptr;
  return binary_edit(self, Op, std::move(*operand));
}

// These are named arrays because a string literal cannot be a template argument, while the address
// of an object with static storage can.
constexpr char kOther[] = "other";
constexpr char kPattern[] = "pattern";
constexpr char kEq[] = "eq";
constexpr char kNeq[] = "neq";
constexpr char kLt[] = "lt";
constexpr char kLte[] = "lte";
constexpr char kGt[] = "gt";
constexpr char kGte[] = "gte";
constexpr char kAnd[] = "and_";
constexpr char kOr[] = "or_";
constexpr char kXor[] = "xor";
constexpr char kIs[] = "is_";
constexpr char kLike[] = "like";
constexpr char kILike[] = "ilike";
constexpr char kRLike[] = "rlike";

PyObject* method_between(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"low", "high"};
  static constexpr Parameters kParams = parameters("between", kNames, 2, 2);
  PyObject* bound[2];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  // Both bounds are values, so between("a", "f") compares with two strings and not with two
  // columns. `low` is read first, so its error wins when both are bad.
  std::optional<BuilderInput> low = builder_input_from_py(bound[0], StringMode::Literal);
  if (!low) return nullptr;
  std::optional<BuilderInput> high = builder_input_from_py(bound[1], StringMode::Literal);
  if (!high) return nullptr;
  using Between = BuilderInput::Between;
  // The receiver's place is the null in `this_`; the bounds are boxed because the inputs nest
  // inside one another.
  return wrap_edit<Between, &Between::this_>(
      self, Between{nullptr, boxed(std::move(*low)), boxed(std::move(*high))});
}

// Serves method_in, which takes the raw argument array and does not go through bind_arguments.
// Only the first keyword is named in the message. `kwnames` may be null or an empty tuple, and
// both pass.
bool no_keywords(const char* method, PyObject* kwnames) {
  if (kwnames != nullptr && PyTuple_GET_SIZE(kwnames) > 0) {
    PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%S'", method,
                 PyTuple_GET_ITEM(kwnames, 0));
    return false;
  }
  return true;
}

template <bool Negated>
PyObject* method_in(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  if (!no_keywords(Negated ? "not_in" : "isin", kwnames)) return nullptr;
  // Each positional argument is one item: isin(1, 2) has two. A list given as isin([1, 2]) is a
  // single item of an unsupported type and raises the TypeError. A call without arguments gives an
  // empty list of items and no error here.
  std::optional<BuilderInputs> items = builder_inputs_from_py_seq(args, nargs, StringMode::Literal);
  if (!items) return nullptr;
  using In = BuilderInput::In;
  return wrap_edit<In, &In::this_>(self, In{std::move(*items), nullptr, Negated});
}

PyObject* method_as(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"alias"};
  static constexpr Parameters kParams = parameters("as_", kNames, 1, 1);
  PyObject* bound[1];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  std::string alias;
  // The alias must be a string; an Expression or None is refused, unlike in the methods that read
  // builder inputs.
  if (!read_text("alias", bound[0], alias)) return nullptr;
  using Alias = BuilderInput::Alias;
  return wrap_edit<Alias, &Alias::expression>(self, Alias{std::move(alias), nullptr});
}

PyObject* method_cast(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"to"};
  static constexpr Parameters kParams = parameters("cast", kNames, 1, 1);
  PyObject* bound[1];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  std::string to;
  // The type is only checked to be a string at this point. Whether the text names a usable type
  // comes out when the edit is applied.
  if (!read_text("to", bound[0], to)) return nullptr;
  using Cast = BuilderInput::Cast;
  return wrap_edit<Cast, &Cast::expression>(self, Cast{std::move(to), nullptr});
}

// ------------------------------------------------------------ clause methods

// The clause methods with `*expressions`: ($self, *expressions, append=True,
// dialect=None, copy=True). Their texts are SQL.
template <class Step>
struct ListClause;
// Ties a step type to the Python name that its errors use. The general template has no definition,
// so using list_clause_method with a step that lacks such an entry fails to compile.
template <>
struct ListClause<BuilderStep::Select> {
  static constexpr const char* kName = "select";
};
template <>
struct ListClause<BuilderStep::Where> {
  static constexpr const char* kName = "where";
};
template <>
struct ListClause<BuilderStep::GroupBy> {
  static constexpr const char* kName = "group_by";
};
template <>
struct ListClause<BuilderStep::Having> {
  static constexpr const char* kName = "having";
};
template <>
struct ListClause<BuilderStep::OrderBy> {
  static constexpr const char* kName = "order_by";
};
template <>
struct ListClause<BuilderStep::SortBy> {
  static constexpr const char* kName = "sort_by";
};
template <>
struct ListClause<BuilderStep::Qualify> {
  static constexpr const char* kName = "qualify";
};

template <class Step>
PyObject* list_clause_method(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"append", "dialect", "copy"};
  // No name may be given by position, and the last argument collects all positional values in
  // `rest`. So `append`, `dialect` and `copy` work as keywords only, and a stray True among the
  // expressions is read as one more expression.
  static constexpr Parameters kParams = parameters(ListClause<Step>::kName, kNames, 0, 0, true);
  PyObject* bound[3];
  // Owns the tuple of collected arguments. It has to outlive the conversion below, which reads
  // straight from the tuple's item array.
  PyRef rest;
  if (!bind_arguments(kParams, args, nargs, kwnames, bound, &rest)) return nullptr;
  Common common;
  if (!read_common(bound[0], bound[1], bound[2], common)) return nullptr;
  // The inputs are read before `copy` is looked at.
  std::optional<BuilderInputs> inputs = builder_inputs_from_py_seq(
      &PyTuple_GET_ITEM(rest.get(), 0), PyTuple_GET_SIZE(rest.get()), StringMode::Sql);
  if (!inputs) return nullptr;
  if (!refuse_copy_false(common.copy)) return nullptr;
  // The `append` flag travels inside the step, so adding to a clause or replacing it is settled
  // when the step runs, not here. An empty argument list still makes a step.
  return apply_step(self, BuilderStep{Step{std::move(*inputs), common.append}}, common.dialect_name());
}

// ($self, expression, dialect=None, copy=True) for from_ (a text is FROM
// sources), limit and offset (a text is a string value).
template <class Step>
struct SingleClause;
template <>
struct SingleClause<BuilderStep::From> {
  // The string mode stands beside the name because the three methods differ in it: from_("t")
  // reads t as SQL, whereas limit("10") passes the string '10' and not the number.
  static constexpr const char* kName = "from_";
  static constexpr StringMode kMode = StringMode::Sql;
};
template <>
struct SingleClause<BuilderStep::Limit> {
  static constexpr const char* kName = "limit";
  static constexpr StringMode kMode = StringMode::Literal;
};
template <>
struct SingleClause<BuilderStep::Offset> {
  static constexpr const char* kName = "offset";
  static constexpr StringMode kMode = StringMode::Literal;
};

template <class Step>
PyObject* single_clause_method(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"expression", "dialect", "copy"};
  // All three names may be given by position here, unlike in list_clause_method, because there is
  // just one expression and nothing for a positional dialect to be confused with.
  static constexpr Parameters kParams = parameters(SingleClause<Step>::kName, kNames, 3, 1);
  PyObject* bound[3];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  Common common;
  // These methods have no `append`, so null is passed for it and the field is not used.
  if (!read_common(nullptr, bound[1], bound[2], common)) return nullptr;
  std::optional<BuilderInput> input = builder_input_from_py(bound[0], SingleClause<Step>::kMode);
  if (!input) return nullptr;
  if (!refuse_copy_false(common.copy)) return nullptr;
  return apply_step(self, BuilderStep{Step{std::move(*input)}}, common.dialect_name());
}

// The join kinds by the texts `join_type` accepts (ASCII case folded).
std::optional<BuilderJoinType> join_type_of(std::string_view text) {
  // Folds the letters A to Z by hand, so the result does not depend on the locale and other bytes
  // stay as they are.
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  using J = BuilderJoinType;
  // The whole text must match after folding. "LEFT Join" becomes "left join" and gives Left, while
  // "left  join" with two blanks or "outer" alone gives none. The empty entry makes the default
  // join_type="" an inner join.
  static constexpr std::pair<std::string_view, J> kKinds[] = {
      {"", J::Inner},
      {"join", J::Inner},
      {"inner", J::Inner},
      {"inner join", J::Inner},
      {"left", J::Left},
      {"left join", J::Left},
      {"left outer", J::Left},
      {"left outer join", J::Left},
      {"right", J::Right},
      {"right join", J::Right},
      {"right outer", J::Right},
      {"right outer join", J::Right},
      {"full", J::Full},
      {"full join", J::Full},
      {"full outer", J::Full},
      {"full outer join", J::Full},
      {"cross", J::Cross},
      {"cross join", J::Cross},
  };
  for (const auto& [name, kind] : kKinds) {
    if (name == lower) return kind;
  }
  return std::nullopt;
}

// join($self, expression, on=None, join_type="", dialect=None, copy=True)
PyObject* method_join(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"expression", "on", "join_type", "dialect", "copy"};
  static constexpr Parameters kParams = parameters("join", kNames, 5, 1);
  PyObject* bound[5];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  std::string type_text;
  // Not given keeps the empty text and so an inner join. None is not accepted for this parameter
  // and raises the TypeError of read_text.
  if (bound[2] != nullptr && !read_text("join_type", bound[2], type_text)) return nullptr;
  Common common;
  if (!read_common(nullptr, bound[3], bound[4], common)) return nullptr;
  std::optional<BuilderInput> source = builder_input_from_py(bound[0], StringMode::Sql);
  if (!source) return nullptr;
  std::optional<BuilderInput> on;
  // `on` stays empty when it is None or not given, and the join is then built without a condition.
  if (!optional_input(bound[1], StringMode::Sql, on)) return nullptr;
  // The kind is checked after the source and the condition were read, so an unsupported input
  // there is reported before a wrong join type.
  const std::optional<BuilderJoinType> kind = join_type_of(type_text);
  if (!kind) {
    const std::string message = "unsupported join type: " + message_text(type_text);
    // The message is held in a local string because only its character pointer is passed on.
    PyErr_SetString(PyExc_ValueError, message.c_str());
    return nullptr;
  }
  if (!refuse_copy_false(common.copy)) return nullptr;
  return apply_step(self, BuilderStep{BuilderStep::Join{std::move(*source), std::move(on), *kind}},
                    common.dialect_name());
}

// distinct($self, distinct=True, copy=True)
PyObject* method_distinct(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"distinct", "copy"};
  static constexpr Parameters kParams = parameters("distinct", kNames, 2, 0);
  PyObject* bound[2];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  bool distinct = true;
  bool copy = true;
  // The chain stops at the first failure, so copy=False is looked at only when both arguments are
  // proper bools.
  if (!read_bool("distinct", bound[0], distinct) || !read_bool("copy", bound[1], copy) ||
      !refuse_copy_false(copy)) {
    return nullptr;
  }
  // distinct(False) also adds a step, carrying false, and does not return the receiver unchanged.
  return apply_step(self, BuilderStep{BuilderStep::Distinct{distinct}}, "");
}

// for_update($self, copy=True), for_share($self, copy=True)
template <bool Share>
PyObject* method_lock(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"copy"};
  // The two methods differ only in this name and in the flag put into the step; both run in the
  // generic dialect.
  static constexpr Parameters kParams = parameters(Share ? "for_share" : "for_update", kNames, 1, 0);
  PyObject* bound[1];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  bool copy = true;
  if (!read_bool("copy", bound[0], copy) || !refuse_copy_false(copy)) return nullptr;
  return apply_step(self, BuilderStep{BuilderStep::Lock{Share}}, "");
}

// hint($self, text, copy=True)
PyObject* method_hint(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"text", "copy"};
  static constexpr Parameters kParams = parameters("hint", kNames, 2, 1);
  PyObject* bound[2];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  std::string text;
  bool copy = true;
  // The text is required and read first. There is no dialect parameter, so the step runs under the
  // empty name, which means generic.
  if (!read_text("text", bound[0], text) || !read_bool("copy", bound[1], copy) || !refuse_copy_false(copy)) {
    return nullptr;
  }
  return apply_step(self, BuilderStep{BuilderStep::Hint{std::move(text)}}, "");
}

// ctas($self, table, replace=False, temporary=False, copy=True)
PyObject* method_ctas(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"table", "replace", "temporary", "copy"};
  static constexpr Parameters kParams = parameters("ctas", kNames, 4, 1);
  PyObject* bound[4];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  std::string table;
  bool replace = false;
  bool temporary = false;
  bool copy = true;
  // The order of this chain decides which error the caller sees when several arguments are wrong:
  // table, replace, temporary, copy. The table is taken as a plain string, so an Expression is
  // refused.
  if (!read_text("table", bound[0], table) || !read_bool("replace", bound[1], replace) ||
      !read_bool("temporary", bound[2], temporary) || !read_bool("copy", bound[3], copy) ||
      !refuse_copy_false(copy)) {
    return nullptr;
  }
  return apply_step(self, BuilderStep{BuilderStep::Ctas{std::move(table), replace, temporary}}, "");
}

// subquery($self, alias=None, copy=True)
PyObject* method_subquery(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"alias", "copy"};
  static constexpr Parameters kParams = parameters("subquery", kNames, 2, 0);
  PyObject* bound[2];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  std::optional<std::string> alias;
  bool copy = true;
  // Without an alias the step carries none, and no name is made up here. An empty string is passed
  // on as an alias that was given.
  if (!read_optional_text("alias", bound[0], alias) || !read_bool("copy", bound[1], copy) ||
      !refuse_copy_false(copy)) {
    return nullptr;
  }
  return apply_step(self, BuilderStep{BuilderStep::Subquery{std::move(alias)}}, "");
}

// union / intersect / except_($self, expression, distinct=True, dialect=None, copy=True)
template <SetOperationKind K>
PyObject* method_set_operation(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"expression", "distinct", "dialect", "copy"};
  // The name is picked while compiling from the kind, so the three methods share one body and
  // still report their own names. The trailing underscore of `except_` is part of the Python name,
  // `except` being a keyword.
  static constexpr Parameters kParams = parameters(K == SetOperationKind::Union       ? "union"
                                                   : K == SetOperationKind::Intersect ? "intersect"
                                                                                      : "except_",
                                                   kNames, 4, 1);
  PyObject* bound[4];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  bool distinct = true;
  Common common;
  if (!read_bool("distinct", bound[1], distinct) || !read_common(nullptr, bound[2], bound[3], common)) {
    return nullptr;
  }
  // A string here is a query in SQL, parsed under the dialect given in the same call. An
  // Expression is taken as it is.
  std::optional<BuilderInput> operand = builder_input_from_py(bound[0], StringMode::Sql);
  if (!operand) return nullptr;
  if (!refuse_copy_false(common.copy)) return nullptr;
  return apply_step(self, BuilderStep{BuilderStep::SetOperation<K>{std::move(*operand), distinct}},
                    common.dialect_name());
}

// lateral_view($self, expression, table_alias=None, column_aliases=None,
// outer=False, dialect=None, copy=True)
PyObject* method_lateral_view(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"expression", "table_alias", "column_aliases",
                                           "outer",      "dialect",     "copy"};
  static constexpr Parameters kParams = parameters("lateral_view", kNames, 6, 1);
  PyObject* bound[6];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  std::optional<std::string> table_alias;
  if (!read_optional_text("table_alias", bound[1], table_alias)) return nullptr;
  std::vector<std::string> column_aliases;
  // None and "not given" both mean no column aliases. That is why the names are read here and not
  // with column_names_from_py, which has no case for None.
  if (bound[2] != nullptr && bound[2] != Py_None) {
    // As with column names, a lone string would otherwise be split into one alias per character.
    if (PyUnicode_Check(bound[2])) {
      PyErr_SetString(PyExc_TypeError, "argument 'column_aliases': expected a sequence of str, not str");
      return nullptr;
    }
    PyRef items(PySequence_Fast(bound[2], "argument 'column_aliases': expected a sequence of str"));
    if (!items) return nullptr;
    for (Py_ssize_t i = 0; i < PySequence_Fast_GET_SIZE(items.get()); ++i) {
      std::string text;
      if (!read_text("column_aliases", PySequence_Fast_GET_ITEM(items.get(), i), text)) return nullptr;
      column_aliases.push_back(std::move(text));
    }
  }
  bool outer = false;
  Common common;
  if (!read_bool("outer", bound[3], outer) || !read_common(nullptr, bound[4], bound[5], common))
    return nullptr;
  // The generator is read last although it is the first parameter, so a wrong alias or flag is
  // reported before a wrong expression.
  std::optional<BuilderInput> generator = builder_input_from_py(bound[0], StringMode::Sql);
  if (!generator) return nullptr;
  if (!refuse_copy_false(common.copy)) return nullptr;
  return apply_step(self,
                    BuilderStep{BuilderStep::LateralView{std::move(*generator), std::move(table_alias),
                                                         std::move(column_aliases), outer}},
                    common.dialect_name());
}

// window($self, name, partition_by=None, order_by=None, dialect=None, copy=True)
PyObject* method_window(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"name", "partition_by", "order_by", "dialect", "copy"};
  static constexpr Parameters kParams = parameters("window", kNames, 5, 1);
  PyObject* bound[5];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  std::string name;
  Common common;
  // Both lists stay empty when the argument is None or not given, so a window can be named without
  // partition or order.
  BuilderInputs partition;
  BuilderInputs order;
  if (!read_text("name", bound[0], name) || !read_common(nullptr, bound[3], bound[4], common) ||
      !tuple_inputs("partition_by", bound[1], StringMode::Sql, partition) ||
      !tuple_inputs("order_by", bound[2], StringMode::Sql, order) || !refuse_copy_false(common.copy)) {
    return nullptr;
  }
  return apply_step(self,
                    BuilderStep{BuilderStep::Window{std::move(name), std::move(partition), std::move(order)}},
                    common.dialect_name());
}

// ------------------------------------------------------- CASE, DML and MERGE

// when($self, condition, result, dialect=None, copy=True)
PyObject* method_when(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"condition", "result", "dialect", "copy"};
  static constexpr Parameters kParams = parameters("when", kNames, 4, 2);
  PyObject* bound[4];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  Common common;
  if (!read_common(nullptr, bound[2], bound[3], common)) return nullptr;
  // Condition and result are both SQL: when("x > 1", "y") yields column y, not the string 'y'. A
  // string result needs quotes inside the SQL text or an Expression.
  std::optional<BuilderInput> condition = builder_input_from_py(bound[0], StringMode::Sql);
  if (!condition) return nullptr;
  std::optional<BuilderInput> result = builder_input_from_py(bound[1], StringMode::Sql);
  if (!result) return nullptr;
  if (!refuse_copy_false(common.copy)) return nullptr;
  return apply_step(self, BuilderStep{BuilderStep::When{std::move(*condition), std::move(*result)}},
                    common.dialect_name());
}

// else_($self, result, dialect=None, copy=True)
PyObject* method_else(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"result", "dialect", "copy"};
  static constexpr Parameters kParams = parameters("else_", kNames, 3, 1);
  PyObject* bound[3];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  Common common;
  if (!read_common(nullptr, bound[1], bound[2], common)) return nullptr;
  // Read as SQL, like the result of `when`, so both branches of a CASE treat strings alike.
  std::optional<BuilderInput> result = builder_input_from_py(bound[0], StringMode::Sql);
  if (!result) return nullptr;
  if (!refuse_copy_false(common.copy)) return nullptr;
  return apply_step(self, BuilderStep{BuilderStep::Else{std::move(*result)}}, common.dialect_name());
}

// set_($self, assignments, copy=True)
PyObject* method_set(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"assignments", "copy"};
  static constexpr Parameters kParams = parameters("set_", kNames, 2, 1);
  PyObject* bound[2];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  bool copy = true;
  if (!read_bool("copy", bound[1], copy)) return nullptr;
  // The keys become column names and string values become literals. An empty dictionary gives an
  // empty list of assignments and no error at this point.
  std::optional<std::vector<BuilderAssignment>> assignments =
      assignments_from_py_dict("assignments", bound[0]);
  // A failed conversion is tested first, so refuse_copy_false does not replace an error that is
  // already pending.
  if (!assignments || !refuse_copy_false(copy)) return nullptr;
  return apply_step(self, BuilderStep{BuilderStep::Set{std::move(*assignments)}}, "");
}

// columns($self, columns, copy=True)
PyObject* method_columns(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"columns", "copy"};
  static constexpr Parameters kParams = parameters("columns", kNames, 2, 1);
  PyObject* bound[2];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  std::vector<std::string> names;
  bool copy = true;
  // Takes a list, tuple or other iterable of strings, but refuses a single string, also for one
  // column: columns(["a"]) and not columns("a").
  if (!column_names_from_py("columns", bound[0], names) || !read_bool("copy", bound[1], copy) ||
      !refuse_copy_false(copy)) {
    return nullptr;
  }
  return apply_step(self, BuilderStep{BuilderStep::Columns{std::move(names)}}, "");
}

// values($self, *values, copy=True): one row, appended.
PyObject* method_values(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"copy"};
  // Every positional argument is a value of the row, so `copy` can be given by keyword only.
  static constexpr Parameters kParams = parameters("values", kNames, 0, 0, true);
  PyObject* bound[1];
  PyRef rest;
  if (!bind_arguments(kParams, args, nargs, kwnames, bound, &rest)) return nullptr;
  bool copy = true;
  if (!read_bool("copy", bound[0], copy)) return nullptr;
  std::optional<BuilderInputs> row = builder_inputs_from_py_seq(
      &PyTuple_GET_ITEM(rest.get(), 0), PyTuple_GET_SIZE(rest.get()), StringMode::Literal);
  if (!row || !refuse_copy_false(copy)) return nullptr;
  // One call makes one row: values(1, "a") adds a row of two values, the second being the string
  // 'a'. Because `append` is set, calling `values` again on the result adds a second row and keeps
  // the first.
  BuilderStep::Values values;
  values.rows.push_back(std::move(*row));
  values.append = true;
  return apply_step(self, BuilderStep{std::move(values)}, "");
}

// query($self, query, copy=True)
PyObject* method_query(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"query", "copy"};
  static constexpr Parameters kParams = parameters("query", kNames, 2, 1);
  PyObject* bound[2];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  bool copy = true;
  if (!read_bool("copy", bound[1], copy)) return nullptr;
  // A string is parsed as SQL, so the query can be given as text or as an expression built before.
  std::optional<BuilderInput> query = builder_input_from_py(bound[0], StringMode::Sql);
  if (!query || !refuse_copy_false(copy)) return nullptr;
  return apply_step(self, BuilderStep{BuilderStep::Query{std::move(*query)}}, "");
}

// merge_using($self, source, on, dialect=None, copy=True)
PyObject* method_merge_using(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"source", "on", "dialect", "copy"};
  // Both the source and the condition are required, unlike in `join`, where the condition may be
  // left out.
  static constexpr Parameters kParams = parameters("merge_using", kNames, 4, 2);
  PyObject* bound[4];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  Common common;
  if (!read_common(nullptr, bound[2], bound[3], common)) return nullptr;
  std::optional<BuilderInput> source = builder_input_from_py(bound[0], StringMode::Sql);
  if (!source) return nullptr;
  std::optional<BuilderInput> on = builder_input_from_py(bound[1], StringMode::Sql);
  // When `on` could not be read its error is pending, and the short circuit keeps the copy check
  // from raising over it.
  if (!on || !refuse_copy_false(common.copy)) return nullptr;
  return apply_step(self, BuilderStep{BuilderStep::MergeUsing{std::move(*source), std::move(*on)}},
                    common.dialect_name());
}

// when_matched_update($self, assignments, condition=None, dialect=None, copy=True)
PyObject* method_when_matched_update(PyObject* self, PyObject* const* args, Py_ssize_t nargs,
                                     PyObject* kwnames) {
  static constexpr const char* kNames[] = {"assignments", "condition", "dialect", "copy"};
  static constexpr Parameters kParams = parameters("when_matched_update", kNames, 4, 1);
  PyObject* bound[4];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  Common common;
  if (!read_common(nullptr, bound[2], bound[3], common)) return nullptr;
  // The two arguments read strings differently: in {"a": "b"} the b is a string value, while a
  // condition of "b > 1" is SQL and names a column. The assignments are read first, so their
  // errors come first.
  std::optional<std::vector<BuilderAssignment>> assignments =
      assignments_from_py_dict("assignments", bound[0]);
  if (!assignments) return nullptr;
  std::optional<BuilderInput> condition;
  if (!optional_input(bound[1], StringMode::Sql, condition) || !refuse_copy_false(common.copy))
    return nullptr;
  return apply_step(
      self, BuilderStep{BuilderStep::WhenMatchedUpdate{std::move(*assignments), std::move(condition)}},
      common.dialect_name());
}

// when_matched_delete($self, condition=None, dialect=None, copy=True)
PyObject* method_when_matched_delete(PyObject* self, PyObject* const* args, Py_ssize_t nargs,
                                     PyObject* kwnames) {
  static constexpr const char* kNames[] = {"condition", "dialect", "copy"};
  // No argument is required, so a bare call adds a delete branch without a condition.
  static constexpr Parameters kParams = parameters("when_matched_delete", kNames, 3, 0);
  PyObject* bound[3];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  Common common;
  if (!read_common(nullptr, bound[1], bound[2], common)) return nullptr;
  std::optional<BuilderInput> condition;
  if (!optional_input(bound[0], StringMode::Sql, condition) || !refuse_copy_false(common.copy))
    return nullptr;
  return apply_step(self, BuilderStep{BuilderStep::WhenMatchedDelete{std::move(condition)}},
                    common.dialect_name());
}

// when_not_matched_insert($self, columns, values, condition=None, dialect=None, copy=True)
PyObject* method_when_not_matched_insert(PyObject* self, PyObject* const* args, Py_ssize_t nargs,
                                         PyObject* kwnames) {
  static constexpr const char* kNames[] = {"columns", "values", "condition", "dialect", "copy"};
  static constexpr Parameters kParams = parameters("when_not_matched_insert", kNames, 5, 2);
  PyObject* bound[5];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  Common common;
  if (!read_common(nullptr, bound[3], bound[4], common)) return nullptr;
  std::vector<std::string> columns;
  if (!column_names_from_py("columns", bound[0], columns)) return nullptr;
  // The values are a tuple; a list is refused like any other type.
  if (!PyTuple_Check(bound[1])) {
    PyErr_Format(PyExc_TypeError, "argument 'values': '%s' object cannot be converted to 'PyTuple'",
                 Py_TYPE(bound[1])->tp_name);
    return nullptr;
  }
  // Only a tuple gets this far. tuple_inputs alone would take None as "no values", which is why
  // the type is tested before it and not left to it.
  BuilderInputs values;
  // Strings among the values are literals, as in `values`, whereas the condition read next is SQL.
  if (!tuple_inputs("values", bound[1], StringMode::Literal, values)) return nullptr;
  std::optional<BuilderInput> condition;
  if (!optional_input(bound[2], StringMode::Sql, condition) || !refuse_copy_false(common.copy))
    return nullptr;
  return apply_step(self,
                    BuilderStep{BuilderStep::WhenNotMatchedInsert{std::move(columns), std::move(values),
                                                                  std::move(condition)}},
                    common.dialect_name());
}

}  // namespace

// ------------------------------------------------------------ tables

PyType_Slot kBuilderNumberSlots[] = {
    {Py_nb_add, reinterpret_cast<void*>(&number_slot<BuilderBinaryOp::Add>)},
    {Py_nb_subtract, reinterpret_cast<void*>(&number_slot<BuilderBinaryOp::Sub>)},
    {Py_nb_multiply, reinterpret_cast<void*>(&number_slot<BuilderBinaryOp::Mul>)},
    {Py_nb_remainder, reinterpret_cast<void*>(&number_slot<BuilderBinaryOp::Mod>)},
    {Py_nb_and, reinterpret_cast<void*>(&number_slot<BuilderBinaryOp::And>)},
    {Py_nb_or, reinterpret_cast<void*>(&number_slot<BuilderBinaryOp::Or>)},
    {Py_nb_xor, reinterpret_cast<void*>(&number_slot<BuilderBinaryOp::Xor>)},
    {Py_nb_true_divide, reinterpret_cast<void*>(&number_slot<BuilderBinaryOp::Div>)},
    {Py_nb_invert, reinterpret_cast<void*>(&unary_slot<BuilderUnaryOp::Not>)},
    {Py_nb_negative, reinterpret_cast<void*>(&unary_slot<BuilderUnaryOp::Neg>)},
    {0, nullptr},
};

// The function has four parameters, so it is cast to PyCFunction by way of a plain function type;
// the flags tell the interpreter to call it with its real signature. The docstring begins with the
// name and signature followed by "--", the form from which Python fills `__text_signature__`.
// `name` must be a string literal, as it is joined to the next one.
#define TW_BUILDER(name, body, signature)                                                   \
  PyMethodDef {                                                                             \
    name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&method_entry<body>)), \
        METH_FASTCALL | METH_KEYWORDS, name signature "\n--\n\n"                            \
  }
// The body is stored without a cast or method_entry: these functions already have the
// two-parameter form and handle exceptions themselves.
#define TW_NO_ARGUMENTS(name, body) \
  PyMethodDef { name, body, METH_NOARGS, name "($self)\n--\n\n" }

using Op = BuilderBinaryOp;
// Short names for the table below, where they show how a string operand is read: and_("x > 1")
// parses a condition, while eq("x") compares with the string 'x'.
constexpr StringMode kSql = StringMode::Sql;
constexpr StringMode kValue = StringMode::Literal;

// The signature text is documentation only; what a call accepts comes from the parameter record in
// the method body, so a changed parameter has to be changed in both. Bodies with several template
// arguments stand in parentheses, since the macro would otherwise split them at the commas. The
// null entry at the end marks where the interpreter stops reading.
PyMethodDef kBuilderMethods[] = {
    TW_BUILDER("eq", (&binary_method<Op::Eq, kValue, kEq, kOther>), "($self, other)"),
    TW_BUILDER("neq", (&binary_method<Op::Neq, kValue, kNeq, kOther>), "($self, other)"),
    TW_BUILDER("lt", (&binary_method<Op::Lt, kValue, kLt, kOther>), "($self, other)"),
    TW_BUILDER("lte", (&binary_method<Op::Lte, kValue, kLte, kOther>), "($self, other)"),
    TW_BUILDER("gt", (&binary_method<Op::Gt, kValue, kGt, kOther>), "($self, other)"),
    TW_BUILDER("gte", (&binary_method<Op::Gte, kValue, kGte, kOther>), "($self, other)"),
    TW_BUILDER("and_", (&binary_method<Op::And, kSql, kAnd, kOther>), "($self, other)"),
    TW_BUILDER("or_", (&binary_method<Op::Or, kSql, kOr, kOther>), "($self, other)"),
    TW_BUILDER("xor", (&binary_method<Op::Xor, kSql, kXor, kOther>), "($self, other)"),
    TW_NO_ARGUMENTS("not_", &unary_method<BuilderUnaryOp::Not>),
    TW_BUILDER("is_", (&binary_method<Op::Is, kValue, kIs, kOther>), "($self, other)"),
    TW_NO_ARGUMENTS("is_null", &unary_method<BuilderUnaryOp::IsNull>),
    TW_NO_ARGUMENTS("is_not_null", &unary_method<BuilderUnaryOp::IsNotNull>),
    TW_BUILDER("like", (&binary_method<Op::Like, kValue, kLike, kPattern>), "($self, pattern)"),
    TW_BUILDER("ilike", (&binary_method<Op::ILike, kValue, kILike, kPattern>), "($self, pattern)"),
    TW_BUILDER("rlike", (&binary_method<Op::RLike, kValue, kRLike, kPattern>), "($self, pattern)"),
    TW_BUILDER("between", &method_between, "($self, low, high)"),
    TW_BUILDER("isin", &method_in<false>, "($self, *expressions)"),
    TW_BUILDER("not_in", &method_in<true>, "($self, *expressions)"),
    TW_BUILDER("as_", &method_as, "($self, alias)"),
    TW_BUILDER("cast", &method_cast, "($self, to)"),
    TW_NO_ARGUMENTS("asc", &ordering_method<false>),
    TW_NO_ARGUMENTS("desc", &ordering_method<true>),
    TW_BUILDER("select", &list_clause_method<BuilderStep::Select>,
               "($self, *expressions, append=True, dialect=None, copy=True)"),
    TW_BUILDER("from_", &single_clause_method<BuilderStep::From>,
               "($self, expression, dialect=None, copy=True)"),
    TW_BUILDER("join", &method_join, "($self, expression, on=None, join_type=\"\", dialect=None, copy=True)"),
    TW_BUILDER("where", &list_clause_method<BuilderStep::Where>,
               "($self, *expressions, append=True, dialect=None, copy=True)"),
    TW_BUILDER("group_by", &list_clause_method<BuilderStep::GroupBy>,
               "($self, *expressions, append=True, dialect=None, copy=True)"),
    TW_BUILDER("having", &list_clause_method<BuilderStep::Having>,
               "($self, *expressions, append=True, dialect=None, copy=True)"),
    TW_BUILDER("order_by", &list_clause_method<BuilderStep::OrderBy>,
               "($self, *expressions, append=True, dialect=None, copy=True)"),
    TW_BUILDER("sort_by", &list_clause_method<BuilderStep::SortBy>,
               "($self, *expressions, append=True, dialect=None, copy=True)"),
    TW_BUILDER("limit", &single_clause_method<BuilderStep::Limit>,
               "($self, expression, dialect=None, copy=True)"),
    TW_BUILDER("offset", &single_clause_method<BuilderStep::Offset>,
               "($self, expression, dialect=None, copy=True)"),
    TW_BUILDER("distinct", &method_distinct, "($self, distinct=True, copy=True)"),
    TW_BUILDER("qualify", &list_clause_method<BuilderStep::Qualify>,
               "($self, *expressions, append=True, dialect=None, copy=True)"),
    TW_BUILDER("lateral_view", &method_lateral_view,
               "($self, expression, table_alias=None, column_aliases=None, outer=False, dialect=None, "
               "copy=True)"),
    TW_BUILDER("window", &method_window,
               "($self, name, partition_by=None, order_by=None, dialect=None, copy=True)"),
    TW_BUILDER("for_update", &method_lock<false>, "($self, copy=True)"),
    TW_BUILDER("for_share", &method_lock<true>, "($self, copy=True)"),
    TW_BUILDER("hint", &method_hint, "($self, text, copy=True)"),
    TW_BUILDER("ctas", &method_ctas, "($self, table, replace=False, temporary=False, copy=True)"),
    TW_BUILDER("subquery", &method_subquery, "($self, alias=None, copy=True)"),
    TW_BUILDER("union", &method_set_operation<SetOperationKind::Union>,
               "($self, expression, distinct=True, dialect=None, copy=True)"),
    TW_BUILDER("intersect", &method_set_operation<SetOperationKind::Intersect>,
               "($self, expression, distinct=True, dialect=None, copy=True)"),
    TW_BUILDER("except_", &method_set_operation<SetOperationKind::Except>,
               "($self, expression, distinct=True, dialect=None, copy=True)"),
    TW_BUILDER("when", &method_when, "($self, condition, result, dialect=None, copy=True)"),
    TW_BUILDER("else_", &method_else, "($self, result, dialect=None, copy=True)"),
    TW_BUILDER("set_", &method_set, "($self, assignments, copy=True)"),
    TW_BUILDER("columns", &method_columns, "($self, columns, copy=True)"),
    TW_BUILDER("values", &method_values, "($self, *values, copy=True)"),
    TW_BUILDER("query", &method_query, "($self, query, copy=True)"),
    TW_BUILDER("merge_using", &method_merge_using, "($self, source, on, dialect=None, copy=True)"),
    TW_BUILDER("when_matched_update", &method_when_matched_update,
               "($self, assignments, condition=None, dialect=None, copy=True)"),
    TW_BUILDER("when_matched_delete", &method_when_matched_delete,
               "($self, condition=None, dialect=None, copy=True)"),
    TW_BUILDER("when_not_matched_insert", &method_when_not_matched_insert,
               "($self, columns, values, condition=None, dialect=None, copy=True)"),
    PyMethodDef{nullptr, nullptr, 0, nullptr},
};

#undef TW_BUILDER
#undef TW_NO_ARGUMENTS

}  // namespace tarnwick::python
