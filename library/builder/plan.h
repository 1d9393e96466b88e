// The query builder: a plan describes a tree to build (a base input and an
// ordered list of steps), and the runner builds it for one dialect.
//
// Inputs are what callers hand to the builder: an existing tree, a piece of
// SQL text, a plain value, a name, an operator over further inputs, or a
// whole statement. SQL texts are parsed inside small wrapper queries of the
// plan's dialect under the default guard limits (`builder_guard_limits`),
// whatever limits the caller uses elsewhere. Everything the runner builds is
// a fresh tree; the plan and its inputs are consumed (an existing tree given
// as input is moved into the result, not copied), and a failed run leaves
// nothing.
//
// Every failure of the builder itself is an `InvalidInput` error with a fixed
// text; parse and guard errors of SQL texts are passed on unchanged.
//
// Plans, steps and inputs are values: copying one copies everything it
// holds, so a step can be kept and run again (`BuilderChain`, chain.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "dialects/mod.h"
#include "error.h"
#include "expressions/nodes/ordering.h"
#include "expressions/nodes/shared_records.h"
#include "guard.h"
#include "stack.h"

namespace tarnwick {

struct BuilderPlan;
struct BuilderInput;
struct BuilderAssignment;
using BuilderInputs = std::vector<BuilderInput>;

// An owned value held out of line (a nested input, a nested plan). Copying
// copies the value, on a fresh stack segment when the stack runs low: inputs
// nest as deep as the caller makes them.
template <class T>
class InputBox {
 public:
  InputBox() noexcept = default;
  InputBox(std::nullptr_t) noexcept {}                                   // NOLINT(implicit)
  InputBox(std::unique_ptr<T> value) noexcept : p_(std::move(value)) {}  // NOLINT(implicit)
  InputBox(const InputBox& o)
      : p_(o.p_ ? stack::grow_stack([&o] { return std::make_unique<T>(*o.p_); }) : nullptr) {}
  InputBox(InputBox&&) noexcept = default;
  InputBox& operator=(const InputBox& o) {
    if (this != &o) *this = InputBox(o);
    return *this;
  }
  InputBox& operator=(InputBox&&) noexcept = default;
  ~InputBox() = default;

  T& operator*() const { return *p_; }
  T* operator->() const { return p_.get(); }
  T* get() const { return p_.get(); }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  void reset() noexcept { p_.reset(); }

 private:
  std::unique_ptr<T> p_;
};

// The operators of binary inputs, in code order (0 to 17).
enum class BuilderBinaryOp : std::uint8_t {
  Eq,
  Neq,
  Lt,
  Lte,
  Gt,
  Gte,
  And,
  Or,
  Xor,
  Add,
  Sub,
  Mul,
  Div,
  Mod,
  Like,
  ILike,
  RLike,
  Is,
};

// The operators of unary inputs: NOT, unary minus, IS NULL, IS NOT NULL.
enum class BuilderUnaryOp : std::uint8_t { Not, Neg, IsNull, IsNotNull };

// The join kinds of the `join` step, in code order.
enum class BuilderJoinType : std::uint8_t { Inner, Left, Right, Full, Cross };

// The three set operations, in code order.
enum class SetOperationKind : std::uint8_t { Union, Intersect, Except };

// The builtin functions the builder makes as typed nodes (builder/builtins.h
// lists them with their names and argument shapes).
enum class BuiltinFunction : std::uint8_t;

// A literal value: none (NULL), a boolean, an integer, a float or a text.
using BuilderValue = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

// One expression to build.
struct BuilderInput {
  // A nested plan, run with the same dialect.
  struct Plan {
    InputBox<BuilderPlan> plan;
  };
  // An existing tree.
  struct Expr {
    Expression expression;
  };
  // SQL text of one expression.
  struct Sql {
    std::string text;
  };
  struct Value {
    BuilderValue value;
  };
  // A dotted column name ("a", "t.a", "t.a.field").
  struct ColumnName {
    std::string text;
  };
  // A dotted table name ("t", "s.t", "c.s.t").
  struct TableName {
    std::string text;
  };
  struct Star {};
  struct FunctionCall {
    std::string name;
    BuilderInputs args;
  };
  struct Builtin {
    BuiltinFunction function;
    BuilderInputs args;
  };
  struct Extract {
    std::string field;
    InputBox<BuilderInput> expression;
  };
  struct Binary {
    BuilderBinaryOp op;
    InputBox<BuilderInput> left;
    InputBox<BuilderInput> right;
  };
  struct Unary {
    BuilderUnaryOp op;
    InputBox<BuilderInput> operand;
  };
  struct Alias {
    std::string alias;
    InputBox<BuilderInput> expression;
  };
  struct Cast {
    std::string type;
    InputBox<BuilderInput> expression;
  };
  struct Between {
    InputBox<BuilderInput> this_;
    InputBox<BuilderInput> low;
    InputBox<BuilderInput> high;
  };
  struct In {
    BuilderInputs list;
    InputBox<BuilderInput> this_;
    bool negated = false;
  };
  struct Ordering {
    InputBox<BuilderInput> expression;
    bool desc = false;
  };
  // A SELECT of the given projection.
  struct Select {
    BuilderInputs expressions;
  };
  // A CASE without branches; searched when there is no operand.
  struct Case {
    InputBox<BuilderInput> operand;
  };
  // UPDATE table SET assignments [FROM from] [WHERE where].
  struct Update {
    std::string table;
    std::vector<BuilderAssignment> assignments;
    InputBox<BuilderInput> where;
    std::optional<std::string> from;
  };
  struct Delete {
    std::string table;
    InputBox<BuilderInput> where;
  };
  // INSERT INTO table [(columns)] with an optional source: a query, or a
  // VALUES whose rows become the insert's rows.
  struct Insert {
    std::string table;
    std::vector<std::string> columns;
    InputBox<BuilderInput> source;
  };
  // A MERGE into the table; its source and branches come from later steps.
  struct MergeInto {
    std::string table;
  };

  using Kinds = std::variant<Plan, Expr, Sql, Value, ColumnName, TableName, Star, FunctionCall, Builtin,
                             Extract, Binary, Unary, Alias, Cast, Between, In, Ordering, Select, Case, Update,
                             Delete, Insert, MergeInto>;
  Kinds value;

  BuilderInput();
  template <class K>
  requires std::is_constructible_v<Kinds, K&&> BuilderInput(K&& kind)  // NOLINT(implicit)
      : value(std::forward<K>(kind)) {}
  BuilderInput(const BuilderInput&);
  BuilderInput& operator=(const BuilderInput&);
  BuilderInput(BuilderInput&&) noexcept;
  BuilderInput& operator=(BuilderInput&&) noexcept;
  ~BuilderInput();  // NOLINT(bugprone-exception-escape): see the definition
};

// An input held by a parent input.
inline InputBox<BuilderInput> boxed(BuilderInput input) {
  return InputBox<BuilderInput>(std::make_unique<BuilderInput>(std::move(input)));
}

// One column assignment: the column name and its value.
struct BuilderAssignment {
  std::string column;
  BuilderInput value;
};

// One operation on the expression built so far.
struct BuilderStep {
  struct Select {
    BuilderInputs expressions;
    bool append = true;
  };
  struct From {
    BuilderInput expression;
  };
  struct Join {
    BuilderInput expression;
    std::optional<BuilderInput> on;
    BuilderJoinType join_type = BuilderJoinType::Inner;
  };
  struct Where {
    BuilderInputs expressions;
    bool append = true;
  };
  struct GroupBy {
    BuilderInputs expressions;
    bool append = true;
  };
  struct Having {
    BuilderInputs expressions;
    bool append = true;
  };
  struct OrderBy {
    BuilderInputs expressions;
    bool append = true;
  };
  struct SortBy {
    BuilderInputs expressions;
    bool append = true;
  };
  struct Limit {
    BuilderInput expression;
  };
  struct Offset {
    BuilderInput expression;
  };
  struct Distinct {
    bool distinct = true;
  };
  struct Qualify {
    BuilderInputs expressions;
    bool append = true;
  };
  struct LateralView {
    BuilderInput expression;
    std::optional<std::string> table_alias;
    std::vector<std::string> column_aliases;
    bool outer = false;
  };
  struct Window {
    std::string name;
    BuilderInputs partition_by;
    BuilderInputs order_by;
  };
  // FOR UPDATE, or FOR SHARE with `share`.
  struct Lock {
    bool share = false;
  };
  struct Hint {
    std::string text;
  };
  // CREATE TABLE table AS the query built so far.
  struct Ctas {
    std::string table;
    bool replace = false;
    bool temporary = false;
  };
  struct Subquery {
    std::optional<std::string> alias;
  };
  // The query built so far as the left operand of a set operation.
  template <SetOperationKind K>
  struct SetOperation {
    BuilderInput expression;
    bool distinct = true;
  };
  using Union = SetOperation<SetOperationKind::Union>;
  using Intersect = SetOperation<SetOperationKind::Intersect>;
  using Except = SetOperation<SetOperationKind::Except>;
  struct When {
    BuilderInput condition;
    BuilderInput result;
  };
  struct Else {
    BuilderInput result;
  };
  struct Set {
    std::vector<BuilderAssignment> assignments;
  };
  struct Columns {
    std::vector<std::string> columns;
  };
  struct Values {
    std::vector<BuilderInputs> rows;
    bool append = true;
  };
  struct Query {
    BuilderInput query;
  };
  struct MergeUsing {
    BuilderInput source;
    BuilderInput on;
  };
  struct WhenMatchedUpdate {
    std::vector<BuilderAssignment> assignments;
    std::optional<BuilderInput> condition;
  };
  struct WhenMatchedDelete {
    std::optional<BuilderInput> condition;
  };
  struct WhenNotMatchedInsert {
    std::vector<std::string> columns;
    BuilderInputs values;
    std::optional<BuilderInput> condition;
  };

  std::variant<Select, From, Join, Where, GroupBy, Having, OrderBy, SortBy, Limit, Offset, Distinct, Qualify,
               LateralView, Window, Lock, Hint, Ctas, Subquery, Union, Intersect, Except, When, Else, Set,
               Columns, Values, Query, MergeUsing, WhenMatchedUpdate, WhenMatchedDelete, WhenNotMatchedInsert>
      value;
};

// The base input and the steps applied to it in order.
struct BuilderPlan {
  BuilderInput base;
  std::vector<BuilderStep> steps;
};

// ------------------------------------------------------------------ running

// Builds the plan's tree for `dialect`. When the first step is a set
// operation, a SQL text base is read as one whole statement. The dialect
// only chooses how SQL texts are read.
Result<Expression> run_builder_plan(const Dialect& dialect, BuilderPlan plan);

// One input as one expression. A SQL text must hold exactly one expression.
Result<Expression> build_input_expression(const Dialect& dialect, BuilderInput input);

// ------------------------------------------------------ fragments and lists

// The limits every builder parse runs under: the defaults of the dialect.
ComplexityGuardOptions builder_guard_limits(DialectType dialect);

// The expressions of a select-list fragment ("a, b + 1").
Result<std::vector<Expression>> parse_expression_fragment(const Dialect& dialect, std::string_view text);
// The sources of a FROM fragment ("t1, t2 AS x").
Result<std::vector<Expression>> parse_from_fragment(const Dialect& dialect, std::string_view text);
// The items of an ORDER BY fragment ("x DESC NULLS FIRST, y").
Result<std::vector<ast::Ordered>> parse_ordering_fragment(const Dialect& dialect, std::string_view text);
// A text of exactly one whole statement.
Result<Expression> parse_builder_statement(const Dialect& dialect, std::string_view text);

// Each input in order; a SQL text gives every expression of its fragment.
Result<std::vector<Expression>> build_expression_list(const Dialect& dialect, BuilderInputs inputs);
// ORDER BY items: a SQL text gives every item of its fragment, an ordering
// node stays as it is, any other expression becomes a plain item.
Result<std::vector<ast::Ordered>> build_ordering_list(const Dialect& dialect, BuilderInputs inputs);
// The conditions joined by AND from the left; at least one is required.
Result<Expression> build_condition(const Dialect& dialect, BuilderInputs inputs);
// A query (SELECT or a set operation); a SQL text is one whole statement.
Result<Expression> build_query_operand(const Dialect& dialect, BuilderInput input);
// FROM sources: a SQL text gives the sources of its fragment, a table name
// its table, any other input its expression.
Result<std::vector<Expression>> build_source_list(const Dialect& dialect, BuilderInput input);
// One expression per input, in order.
Result<std::vector<Expression>> build_argument_list(const Dialect& dialect, BuilderInputs inputs);

}  // namespace tarnwick
