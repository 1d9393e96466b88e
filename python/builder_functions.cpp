// The module's builder functions (`select`, `from_`, `col`, `lit`, `and_`,
// `func`, `case`, `update`, `insert`, `merge_into`, `union`, ...). Each reads
// its arguments (types first, in signature order), refuses `copy=False`,
// turns the values into builder inputs and runs one plan in the requested
// dialect, which is looked up only after every input was read. Arguments
// are never changed; every result is a new tree.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "builder/builtins.h"
#include "builder/plan.h"
#include "builder_inputs.h"
#include "helpers.h"
#include "message_text.h"
#include "module.h"
#include "pyref.h"

namespace tarnwick::python {

namespace {

// The view points into the caller's optional, so that optional must outlive the call it is passed
// to. No dialect gives an empty view, which the plan runner reads as generic, so dialect=None and
// dialect="" behave alike.
std::string_view dialect_name(const std::optional<std::string>& dialect) {
  return dialect ? std::string_view(*dialect) : std::string_view();
}

// The `dialect` and `copy` parameters that most functions end with.
struct DialectAndCopy {
  // Stays empty when the argument is None or not given.
  std::optional<std::string> dialect;
  // The default counts: `read_bool` leaves this untouched when the argument is not given, so an
  // omitted `copy` passes `refuse_copy_false`.
  bool copy = true;
};

// Reads `dialect` before `copy`, so with two wrong types the error names `dialect`. It only checks
// types; refusing `copy=False` is left to the caller, which does it after its other type checks.
bool read_dialect_and_copy(PyObject* dialect, PyObject* copy, DialectAndCopy& out) {
  return read_optional_text("dialect", dialect, out.dialect) && read_bool("copy", copy, out.copy);
}

// Hands over the tuple's own item array without copying it, so `rest` must hold its tuple until
// this returns. An empty tuple is passed on with count 0; a caller that needs at least one value
// must check that first.
std::optional<BuilderInputs> rest_inputs(const PyRef& rest, StringMode mode) {
  return builder_inputs_from_py_seq(&PyTuple_GET_ITEM(rest.get(), 0), PyTuple_GET_SIZE(rest.get()), mode);
}

// A `dict` or None (not given): the type only; the values are read later.
bool check_optional_dict(const char* name, PyObject* value) {
  // Null means not given. `PyDict_Check` also accepts instances of `dict` subclasses.
  if (value == nullptr || value == Py_None || PyDict_Check(value)) return true;
  // For example, update("t", [1]) raises "argument 'properties': 'list' object cannot be converted
  // to 'PyDict'".
  PyErr_Format(PyExc_TypeError, "argument '%s': '%s' object cannot be converted to 'PyDict'", name,
               Py_TYPE(value)->tp_name);
  return false;
}

// True with `out` empty means there is no such clause; false means a Python error is set. Callers
// therefore test the result for failure and `out` for presence. None is caught here because
// `builder_input_from_py` would accept it as a value of its own.
bool optional_sql_input(PyObject* value, std::optional<BuilderInput>& out) {
  if (value == nullptr || value == Py_None) return true;
  out = builder_input_from_py(value, StringMode::Sql);
  return out.has_value();
}

// Turns an absent input into a null box, which is how the `Case`, `Update` and `Delete` inputs are
// given a missing operand or condition.
InputBox<BuilderInput> boxed_or_null(std::optional<BuilderInput> input) {
  return input ? boxed(std::move(*input)) : nullptr;
}

// column(name, table=None) and col(name, table=None): "table.name".
PyObject* column_function(const char* function, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"name", "table"};
  const Parameters params = parameters(function, kNames, 2, 1);
  PyObject* bound[2];
  if (!bind_arguments(params, args, nargs, kwnames, bound)) return nullptr;
  std::string name;
  std::optional<std::string> table;
  if (!read_text("name", bound[0], name) || !read_optional_text("table", bound[1], table)) return nullptr;
  // The parts are joined with a plain dot and no quoting: col("id", "t") gives "t.id", the same
  // input as col("t.id"). `name` is moved from only when there is no table.
  std::string text = table ? *table + "." + name : std::move(name);
  // These functions take no dialect, and the empty name selects the generic one.
  return build_input_py(BuilderInput::ColumnName{std::move(text)}, "");
}

// A value as it is: convert(value, copy=False) and lit(value).
PyObject* value_function(PyObject* value) {
  std::optional<BuilderInput> input = builder_input_from_py(value, StringMode::Literal);
  if (!input) return nullptr;
  return build_input_py(std::move(*input), "");
}

// and_ / or_(*expressions, dialect=None, copy=True, wrap=True): the
// expressions joined from the left, ((e1 op e2) op e3) ...; `wrap` is read
// and has no effect, since the trees need no parentheses.
PyObject* connective_function(const char* function, BuilderBinaryOp op, PyObject* const* args,
                              Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"dialect", "copy", "wrap"};
  const Parameters params = parameters(function, kNames, 0, 0, true);
  PyObject* bound[3];
  PyRef rest;
  if (!bind_arguments(params, args, nargs, kwnames, bound, &rest)) return nullptr;
  DialectAndCopy common;
  bool wrap = true;
  if (!read_dialect_and_copy(bound[0], bound[1], common) || !read_bool("wrap", bound[2], wrap) ||
      !refuse_copy_false(common.copy)) {
    return nullptr;
  }
  // The fold below starts from the first input, so an empty list has to be refused before
  // `front()` is reached.
  if (PyTuple_GET_SIZE(rest.get()) == 0) {
    PyErr_SetString(PyExc_ValueError, "at least one expression is required");
    return nullptr;
  }
  std::optional<BuilderInputs> inputs = rest_inputs(rest, StringMode::Sql);
  if (!inputs) return nullptr;
  // A single expression skips the loop and is returned without any connective around it.
  BuilderInput folded = std::move(inputs->front());
  for (std::size_t i = 1; i < inputs->size(); ++i) {
    // The right-hand side is complete before the assignment, so `folded` can be moved into its own
    // replacement. With a, b, c: i=1 gives (a op b), i=2 gives ((a op b) op c). Each further
    // expression nests the tree one level deeper.
    folded = BuilderInput::Binary{op, boxed(std::move(folded)), boxed(std::move((*inputs)[i]))};
  }
  return build_input_py(std::move(folded), dialect_name(common.dialect));
}

// union / intersect / except_(left, right, distinct=True, dialect=None,
// copy=True): texts are whole statements, and both sides must be queries.
template <SetOperationKind K>
PyObject* set_operation_function(const char* function, PyObject* const* args, Py_ssize_t nargs,
                                 PyObject* kwnames) {
  static constexpr const char* kNames[] = {"left", "right", "distinct", "dialect", "copy"};
  const Parameters params = parameters(function, kNames, 5, 2);
  PyObject* bound[5];
  if (!bind_arguments(params, args, nargs, kwnames, bound)) return nullptr;
  bool distinct = true;
  DialectAndCopy common;
  if (!read_bool("distinct", bound[2], distinct) || !read_dialect_and_copy(bound[3], bound[4], common) ||
      !refuse_copy_false(common.copy)) {
    return nullptr;
  }
  // `left` is converted completely before `right` is looked at, so its error wins when both are
  // bad.
  std::optional<BuilderInput> left = builder_input_from_py(bound[0], StringMode::Sql);
  if (!left) return nullptr;
  std::optional<BuilderInput> right = builder_input_from_py(bound[1], StringMode::Sql);
  if (!right) return nullptr;
  BuilderPlan plan;
  // The left query is the plan's base and the right one is carried by the single step, which makes
  // the operand order significant: swapping them would change the result of an `except_`.
  plan.base = std::move(*left);
  plan.steps.push_back(BuilderStep{BuilderStep::SetOperation<K>{std::move(*right), distinct}});
  return run_builder_plan_py(std::move(plan), dialect_name(common.dialect));
}

}  // namespace

// Takes any number of expressions, including none: select() builds a `Select` with an empty list,
// unlike `and_` and `or_`, which refuse an empty call. `dialect` and `copy` can only be given by
// keyword, since positional values are collected in `rest`.
PyObject* py_select(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"dialect", "copy"};
  static constexpr Parameters kParams = parameters("select", kNames, 0, 0, true);
  PyObject* bound[2];
  PyRef rest;
  if (!bind_arguments(kParams, args, nargs, kwnames, bound, &rest)) return nullptr;
  DialectAndCopy common;
  if (!read_dialect_and_copy(bound[0], bound[1], common) || !refuse_copy_false(common.copy)) return nullptr;
  std::optional<BuilderInputs> inputs = rest_inputs(rest, StringMode::Sql);
  if (!inputs) return nullptr;
  return build_input_py(BuilderInput::Select{std::move(*inputs)}, dialect_name(common.dialect));
}

// Starts from an empty `Select` and adds the source with one `From` step. Having a step, it must
// go through `run_builder_plan_py`, as `build_input_py` is for plans without steps.
PyObject* py_from_(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"expression", "dialect", "copy"};
  static constexpr Parameters kParams = parameters("from_", kNames, 3, 1);
  PyObject* bound[3];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  DialectAndCopy common;
  if (!read_dialect_and_copy(bound[1], bound[2], common) || !refuse_copy_false(common.copy)) return nullptr;
  std::optional<BuilderInput> source = builder_input_from_py(bound[0], StringMode::Sql);
  if (!source) return nullptr;
  BuilderPlan plan;
  plan.base = BuilderInput::Select{};
  plan.steps.push_back(BuilderStep{BuilderStep::From{std::move(*source)}});
  return run_builder_plan_py(std::move(plan), dialect_name(common.dialect));
}

PyObject* py_column(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return column_function("column", args, nargs, kwnames);
}

PyObject* py_col(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return column_function("col", args, nargs, kwnames);
}

// The name is passed on whole, dots included, as a `TableName`; nothing is split here. With no
// dialect parameter, the plan runs in the generic one.
PyObject* py_table_(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"name"};
  static constexpr Parameters kParams = parameters("table_", kNames, 1, 1);
  PyObject* bound[1];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  std::string name;
  if (!read_text("name", bound[0], name)) return nullptr;
  return build_input_py(BuilderInput::TableName{std::move(name)}, "");
}

// `copy` starts as false here and is never passed to `refuse_copy_false`, so convert(x,
// copy=False) is accepted, in contrast to the functions that share `DialectAndCopy`.
PyObject* py_convert(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"value", "copy"};
  static constexpr Parameters kParams = parameters("convert", kNames, 2, 1);
  PyObject* bound[2];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  // Read for its type only: the result is a new tree either way.
  bool copy = false;
  if (!read_bool("copy", bound[1], copy)) return nullptr;
  return value_function(bound[0]);
}

PyObject* py_lit(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"value"};
  static constexpr Parameters kParams = parameters("lit", kNames, 1, 1);
  PyObject* bound[1];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  return value_function(bound[0]);
}

// Adds no node of its own: the result is the input itself, either the text parsed in the given
// dialect or a copy of the given expression's tree.
PyObject* py_condition(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"expression", "dialect", "copy"};
  static constexpr Parameters kParams = parameters("condition", kNames, 3, 1);
  PyObject* bound[3];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  DialectAndCopy common;
  if (!read_dialect_and_copy(bound[1], bound[2], common) || !refuse_copy_false(common.copy)) return nullptr;
  std::optional<BuilderInput> input = builder_input_from_py(bound[0], StringMode::Sql);
  if (!input) return nullptr;
  return build_input_py(std::move(*input), dialect_name(common.dialect));
}

PyObject* py_and_(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return connective_function("and_", BuilderBinaryOp::And, args, nargs, kwnames);
}

PyObject* py_or_(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return connective_function("or_", BuilderBinaryOp::Or, args, nargs, kwnames);
}

// The operand is resolved as one boxed input, so the negation covers all of it: not_("a or b")
// negates the whole `or`, not just `a`.
PyObject* py_not_(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"expression", "dialect", "copy"};
  static constexpr Parameters kParams = parameters("not_", kNames, 3, 1);
  PyObject* bound[3];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  DialectAndCopy common;
  if (!read_dialect_and_copy(bound[1], bound[2], common) || !refuse_copy_false(common.copy)) return nullptr;
  std::optional<BuilderInput> input = builder_input_from_py(bound[0], StringMode::Sql);
  if (!input) return nullptr;
  return build_input_py(BuilderInput::Unary{BuilderUnaryOp::Not, boxed(std::move(*input))},
                        dialect_name(common.dialect));
}

// `alias` is read before `expression` although it comes second in the signature, because type
// checks precede the conversion of values. The alias travels as plain text beside the boxed
// expression and is not turned into an input.
PyObject* py_alias_(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"expression", "alias", "dialect", "copy"};
  static constexpr Parameters kParams = parameters("alias_", kNames, 4, 2);
  PyObject* bound[4];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  std::string alias;
  DialectAndCopy common;
  if (!read_text("alias", bound[1], alias) || !read_dialect_and_copy(bound[2], bound[3], common) ||
      !refuse_copy_false(common.copy)) {
    return nullptr;
  }
  std::optional<BuilderInput> input = builder_input_from_py(bound[0], StringMode::Sql);
  if (!input) return nullptr;
  return build_input_py(BuilderInput::Alias{std::move(alias), boxed(std::move(*input))},
                        dialect_name(common.dialect));
}

// Only `name` is positional; what follows goes to `rest`. In func("f", 1, 2) the name is "f" and
// the inputs are 1 and 2, so a dialect has to be passed by keyword.
PyObject* py_func(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"name", "dialect", "copy"};
  static constexpr Parameters kParams = parameters("func", kNames, 1, 1, true);
  PyObject* bound[3];
  PyRef rest;
  if (!bind_arguments(kParams, args, nargs, kwnames, bound, &rest)) return nullptr;
  std::string name;
  DialectAndCopy common;
  if (!read_text("name", bound[0], name) || !read_dialect_and_copy(bound[1], bound[2], common) ||
      !refuse_copy_false(common.copy)) {
    return nullptr;
  }
  std::optional<BuilderInputs> inputs = rest_inputs(rest, StringMode::Sql);
  if (!inputs) return nullptr;
  return build_input_py(BuilderInput::FunctionCall{std::move(name), std::move(*inputs)},
                        dialect_name(common.dialect));
}

PyObject* py__builder_builtin(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"name"};
  static constexpr Parameters kParams = parameters("_builder_builtin", kNames, 1, 1, true);
  PyObject* bound[1];
  PyRef rest;
  if (!bind_arguments(kParams, args, nargs, kwnames, bound, &rest)) return nullptr;
  std::string name;
  if (!read_text("name", bound[0], name)) return nullptr;
  // The name is looked up before any argument is read.
  const std::optional<BuiltinFunction> function = builtin_function_from_name(name);
  // An unknown name is therefore reported even when the arguments are unusable too.
  if (!function) {
    const std::string message = "unknown builder function: " + message_text(name);
    PyErr_SetString(PyExc_ValueError, message.c_str());
    return nullptr;
  }
  std::optional<BuilderInputs> inputs = rest_inputs(rest, StringMode::Sql);
  if (!inputs) return nullptr;
  // There is no `dialect` parameter, so texts among the arguments are parsed in the generic
  // dialect.
  return build_input_py(BuilderInput::Builtin{*function, std::move(*inputs)}, "");
}

// `field` is kept as text and never parsed as SQL, while a text given as `expression` is parsed,
// in the generic dialect.
PyObject* py_extract(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"field", "expression"};
  static constexpr Parameters kParams = parameters("extract", kNames, 2, 2);
  PyObject* bound[2];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  std::string field;
  if (!read_text("field", bound[0], field)) return nullptr;
  std::optional<BuilderInput> input = builder_input_from_py(bound[1], StringMode::Sql);
  if (!input) return nullptr;
  return build_input_py(BuilderInput::Extract{std::move(field), boxed(std::move(*input))}, "");
}

// No argument is required. case() and case(None) both give a null operand box, since None here
// means "no operand" and not a null value to compare with. No branches are set at this point.
PyObject* py_case(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"expression", "dialect", "copy"};
  static constexpr Parameters kParams = parameters("case", kNames, 3, 0);
  PyObject* bound[3];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  DialectAndCopy common;
  if (!read_dialect_and_copy(bound[1], bound[2], common) || !refuse_copy_false(common.copy)) return nullptr;
  std::optional<BuilderInput> operand;
  if (!optional_sql_input(bound[0], operand)) return nullptr;
  return build_input_py(BuilderInput::Case{boxed_or_null(std::move(operand))}, dialect_name(common.dialect));
}

PyObject* py_update(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"table", "properties", "where", "from_", "dialect", "copy"};
  static constexpr Parameters kParams = parameters("update", kNames, 6, 1);
  PyObject* bound[6];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  BuilderInput::Update update;
  DialectAndCopy common;
  // `properties` is only checked for being a dictionary at this stage. Converting its values may
  // run Python code, so that waits until the remaining type checks and the `copy` check have
  // passed. `where` has no check here; a bad value is found when it is converted.
  if (!read_text("table", bound[0], update.table) || !check_optional_dict("properties", bound[1]) ||
      !read_optional_text("from_", bound[3], update.from) ||
      !read_dialect_and_copy(bound[4], bound[5], common) || !refuse_copy_false(common.copy)) {
    return nullptr;
  }
  // An omitted or None `properties` leaves the assignment list empty, as an empty dictionary does.
  if (bound[1] != nullptr && bound[1] != Py_None) {
    std::optional<std::vector<BuilderAssignment>> assignments =
        assignments_from_py_dict("properties", bound[1]);
    if (!assignments) return nullptr;
    update.assignments = std::move(*assignments);
  }
  std::optional<BuilderInput> where;
  // Converted after the assignments, so a bad value in `properties` is reported before a bad
  // `where`.
  if (!optional_sql_input(bound[2], where)) return nullptr;
  update.where = boxed_or_null(std::move(where));
  return build_input_py(std::move(update), dialect_name(common.dialect));
}

PyObject* py_delete(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"table", "where", "dialect", "copy"};
  static constexpr Parameters kParams = parameters("delete", kNames, 4, 1);
  PyObject* bound[4];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  BuilderInput::Delete del;
  DialectAndCopy common;
  if (!read_text("table", bound[0], del.table) || !read_dialect_and_copy(bound[2], bound[3], common) ||
      !refuse_copy_false(common.copy)) {
    return nullptr;
  }
  // A missing `where` ends as a null box, so delete("t") builds a statement without a condition.
  std::optional<BuilderInput> where;
  if (!optional_sql_input(bound[1], where)) return nullptr;
  del.where = boxed_or_null(std::move(where));
  return build_input_py(std::move(del), dialect_name(common.dialect));
}

PyObject* py_insert(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"expression", "into", "columns", "dialect", "copy"};
  static constexpr Parameters kParams = parameters("insert", kNames, 5, 2);
  PyObject* bound[5];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  BuilderInput::Insert insert;
  DialectAndCopy common;
  // `into` is required and read first. `column_names_from_py` has no case for an absent value, so
  // null and None are filtered out before it and leave the column list empty. Unlike `expression`,
  // the columns are read in full during this first stage.
  if (!read_text("into", bound[1], insert.table) ||
      (bound[2] != nullptr && bound[2] != Py_None &&
       !column_names_from_py("columns", bound[2], insert.columns)) ||
      !read_dialect_and_copy(bound[3], bound[4], common) || !refuse_copy_false(common.copy)) {
    return nullptr;
  }
  // Converted directly and not through `optional_sql_input`: `expression` is required, so None
  // counts as a value here and the source box is never null.
  std::optional<BuilderInput> source = builder_input_from_py(bound[0], StringMode::Sql);
  if (!source) return nullptr;
  insert.source = boxed(std::move(*source));
  return build_input_py(std::move(insert), dialect_name(common.dialect));
}

// Builds the statement with its target alone. Clauses such as `when_not_matched_insert` are added
// afterwards by the chainable methods of the returned expression.
PyObject* py_merge_into(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"target", "dialect", "copy"};
  static constexpr Parameters kParams = parameters("merge_into", kNames, 3, 1);
  PyObject* bound[3];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  std::string target;
  DialectAndCopy common;
  if (!read_text("target", bound[0], target) || !read_dialect_and_copy(bound[1], bound[2], common) ||
      !refuse_copy_false(common.copy)) {
    return nullptr;
  }
  return build_input_py(BuilderInput::MergeInto{std::move(target)}, dialect_name(common.dialect));
}

// The name and the template argument are chosen together here; the shared template does the
// reading and building.
PyObject* py_union(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return set_operation_function<SetOperationKind::Union>("union", args, nargs, kwnames);
}

PyObject* py_intersect(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return set_operation_function<SetOperationKind::Intersect>("intersect", args, nargs, kwnames);
}

// The Python name ends in an underscore because `except` is a reserved word there.
PyObject* py_except_(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return set_operation_function<SetOperationKind::Except>("except_", args, nargs, kwnames);
}

}  // namespace tarnwick::python
