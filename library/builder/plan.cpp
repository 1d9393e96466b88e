// The builder's inputs and its plan runner.
#include "builder/plan.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <type_traits>
#include <utility>

#include "builder/builtins.h"
#include "builder/clauses.h"
#include "builder/mod.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "message_text.h"
#include "stack.h"
#include "text.h"

namespace tarnwick {

namespace {

// Merges several lambdas into one visitor by inheriting their call operators, so std::visit picks
// a handler by alternative. A handler for an exact type wins over a generic auto one, which
// therefore only catches the rest.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Lets the compiler deduce the lambda types from the braces, since they cannot be spelled out.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Moves the inputs nested in `input` to `out`, leaving `input` with none.
void take_nested_inputs(BuilderInput& input, std::vector<BuilderInput>& out) {
  // Moves a single nested input out and empties the box. A null box is normal here: optional
  // operands may be absent, and moved-from inputs are destroyed too.
  const auto box = [&](InputBox<BuilderInput>& nested) {
    if (!nested) return;
    out.push_back(std::move(*nested));
    nested.reset();
  };
  const auto list = [&](BuilderInputs& nested) {
    // The items are moved, not copied, and the list is then cleared so that the parent's own
    // destruction finds nothing left in it.
    for (BuilderInput& item : nested) out.push_back(std::move(item));
    nested.clear();
  };
  std::visit(Overloaded{
                 [&](BuilderInput::Plan& x) {
                   // The pointer can be null once the plan has been moved elsewhere, and the
                   // destructor still runs on what remains.
                   if (x.plan) out.push_back(std::move(x.plan->base));
                 },
                 [&](BuilderInput::FunctionCall& x) { list(x.args); },
                 [&](BuilderInput::Builtin& x) { list(x.args); },
                 [&](BuilderInput::Extract& x) { box(x.expression); },
                 [&](BuilderInput::Binary& x) {
                   box(x.left);
                   box(x.right);
                 },
                 [&](BuilderInput::Unary& x) { box(x.operand); },
                 [&](BuilderInput::Alias& x) { box(x.expression); },
                 [&](BuilderInput::Cast& x) { box(x.expression); },
                 [&](BuilderInput::Between& x) {
                   box(x.this_);
                   box(x.low);
                   box(x.high);
                 },
                 [&](BuilderInput::In& x) {
                   list(x.list);
                   box(x.this_);
                 },
                 [&](BuilderInput::Ordering& x) { box(x.expression); },
                 [&](BuilderInput::Select& x) { list(x.expressions); },
                 [&](BuilderInput::Case& x) { box(x.operand); },
                 [&](BuilderInput::Update& x) {
                   for (BuilderAssignment& assignment : x.assignments)
                     out.push_back(std::move(assignment.value));
                   x.assignments.clear();
                   box(x.where);
                 },
                 [&](BuilderInput::Delete& x) { box(x.where); },
                 [&](BuilderInput::Insert& x) { box(x.source); },
                 [](auto&) {},
             },
             input.value);
}

}  // namespace

BuilderInput::BuilderInput() = default;
BuilderInput::BuilderInput(const BuilderInput&) = default;
BuilderInput& BuilderInput::operator=(const BuilderInput&) = default;
// A class with its own destructor gets no implicit move operations. Without these two, moving an
// input, which happens throughout this code, would fall back to copying it.
BuilderInput::BuilderInput(BuilderInput&&) noexcept = default;
BuilderInput& BuilderInput::operator=(BuilderInput&&) noexcept = default;

// Inputs nest as deep as the caller makes them (`and_` of a million terms
// is a chain a million inputs deep), so they are freed from a work list
// rather than by recursion.
// The work list allocates: running out of memory here ends the process, as
// it does on any other allocation of the library.
// NOLINTNEXTLINE(bugprone-exception-escape)
BuilderInput::~BuilderInput() {
  std::vector<BuilderInput> pending;
  take_nested_inputs(*this, pending);
  while (!pending.empty()) {
    // The input is moved off the list before pop_back destroys its slot, and its children go back
    // on the list before it dies. For Not(And(a, b)) the list holds And, then a and b, then a,
    // then nothing. By the time an item is destroyed its operands are gone, so its own destructor
    // does not descend through them.
    BuilderInput next = std::move(pending.back());
    pending.pop_back();
    take_nested_inputs(next, pending);
  }
}

namespace {

template <Kind K>
using Rec = typename ast::KindRecord<K>::type;

Error invalid(std::string message) { return Error::invalid_input(std::move(message)); }

// ------------------------------------------------------------------ inputs

Expression number_literal(std::string text) {
  return Expression::make<Kind::Literal>(ast::Literal(ast::Literal::Number{std::move(text)}));
}

// The number text of a finite double: the shortest decimal that reads back
// as the same value, in full digits (2.0 is "2", 1e20 twenty-one digits).
// NaN and the infinities have no number text that reads back as a number in
// SQL (a bare "inf" is a column name), so they are refused.
Result<Expression> float_literal(double value) {
  if (!std::isfinite(value)) {
    return invalid(std::string("a float literal must be a finite number, got ") + (std::isnan(value) ? "nan"
                                                                                   : value < 0       ? "-inf"
                                                                                               : "inf"));
  }
  // Fixed notation of a double stays well below 400 characters: the largest values have 309 digits
  // before the point and the smallest a little over 320 after it. This is why the error code of
  // to_chars needs no test.
  std::array<char, 400> buffer{};
  const auto written =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  return number_literal(std::string(buffer.data(), written.ptr));
}

// Maps a plain value to its node: no value becomes NULL, and a string is stored in the literal as
// it is. A negative integer stays one literal, so -5 becomes the number text "-5" and not a
// negation of 5.
Result<Expression> value_expression(const BuilderValue& value) {
  return std::visit(
      Overloaded{
          [](std::monostate) -> Result<Expression> { return Expression::unit(Kind::Null); },
          [](bool b) -> Result<Expression> { return Expression::make<Kind::Boolean>(ast::Boolean{b}); },
          [](std::int64_t n) -> Result<Expression> { return number_literal(std::to_string(n)); },
          [](double d) { return float_literal(d); },
          [](const std::string& text) -> Result<Expression> {
            return Expression::make<Kind::Literal>(ast::Literal(ast::Literal::String{text}));
          },
      },
      value);
}

// Used by UPDATE as well as by the matched branch of MERGE. The assignments are consumed, and the
// first value that fails to build discards the pairs made so far, before a statement has been
// touched.
Result<std::vector<std::pair<ast::Identifier, Expression>>> build_assignments(
    const Dialect& dialect, std::vector<BuilderAssignment>& assignments) {
  std::vector<std::pair<ast::Identifier, Expression>> out;
  out.reserve(assignments.size());
  for (BuilderAssignment& assignment : assignments) {
    TW_TRY(Expression value, build_input_expression(dialect, std::move(assignment.value)));
    // The column is one name and is not split at dots, so "t.a" becomes a single quoted
    // identifier.
    out.emplace_back(make_builder_identifier(assignment.column), std::move(value));
  }
  return out;
}

Result<Expression> table_node(std::string_view name) {
  TW_TRY(ast::TableRef ref, make_table_from_dotted_name(name));
  return Expression::make<Kind::Table>(std::move(ref));
}

// A function name is written as it is given, so it must be a name: words of
// ASCII letters, digits and "_" (not starting with a digit), joined by ".".
bool is_plain_function_name(std::string_view name) {
  std::size_t word = 0;
  // The loop runs one step past the end so that the last word is checked like one closed by a dot.
  // "db.fn1" passes, while "", ".a", "a." and "a..b" contain an empty word and fail.
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '.') {
      if (word == 0) return false;
      word = 0;
      continue;
    }
    const char c = name[i];
    // A digit is accepted only after another character of the same word: "f1" passes, "1f" does
    // not.
    if (!(is_ascii_letter(c) || c == '_' || (is_ascii_digit(c) && word > 0))) return false;
    ++word;
  }
  return true;
}

// Visitor that turns one input into one node, with an operator for each kind of input. The
// operators take their input by mutable reference and consume it, so an input can be built only
// once. Nested inputs go back through build_input_expression and not directly to this visitor,
// which keeps the stack growth check on the path.
struct InputBuilder {
  const Dialect& dialect;

  // Callers dereference a box to get here, so required operands must be set. Optional ones are
  // tested first, as the Case, Update, Delete and Insert operators do.
  Result<Expression> one(BuilderInput& input) const {
    return build_input_expression(dialect, std::move(input));
  }

  Result<Expression> operator()(BuilderInput::Plan& x) const {
    // The plan is moved out of its box, which must not be null. It runs in the dialect of the
    // enclosing statement.
    return run_builder_plan(dialect, std::move(*x.plan));
  }
  Result<Expression> operator()(BuilderInput::Expr& x) const { return std::move(x.expression); }
  Result<Expression> operator()(BuilderInput::Sql& x) const {
    TW_TRY(std::vector<Expression> items, parse_expression_fragment(dialect, x.text));
    if (items.empty()) return invalid("SQL expression is empty");
    // A text of several expressions would lose all but its first.
    if (items.size() > 1) {
      return invalid("SQL expression must be a single expression, found " + std::to_string(items.size()));
    }
    return std::move(items.front());
  }
  Result<Expression> operator()(BuilderInput::Value& x) const { return value_expression(x.value); }
  Result<Expression> operator()(BuilderInput::ColumnName& x) const {
    return make_column_from_dotted_name(x.text);
  }
  Result<Expression> operator()(BuilderInput::TableName& x) const { return table_node(x.text); }
  Result<Expression> operator()(BuilderInput::Star&) const { return Expression::make<Kind::Star>(); }
  Result<Expression> operator()(BuilderInput::FunctionCall& x) const {
    // The name is checked before the arguments are built, so a bad name is reported even when an
    // argument is bad as well.
    if (!is_plain_function_name(x.name))
      return invalid("function name must be a plain name: " + message_text(x.name));
    TW_TRY(std::vector<Expression> args, build_argument_list(dialect, std::move(x.args)));
    Rec<Kind::Function> call;
    call.name = x.name;
    call.args = std::move(args);
    return Expression::make<Kind::Function>(std::move(call));
  }
  Result<Expression> operator()(BuilderInput::Builtin& x) const {
    TW_TRY(std::vector<Expression> args, build_argument_list(dialect, std::move(x.args)));
    return build_builtin_call(x.function, std::move(args));
  }
  Result<Expression> operator()(BuilderInput::Extract& x) const {
    TW_TRY(Expression value, one(*x.expression));
    return make_extract(x.field, std::move(value));
  }
  Result<Expression> operator()(BuilderInput::Binary& x) const {
    TW_TRY(Expression left, one(*x.left));
    TW_TRY(Expression right, one(*x.right));
    return make_binary_op(x.op, std::move(left), std::move(right));
  }
  Result<Expression> operator()(BuilderInput::Unary& x) const {
    TW_TRY(Expression operand, one(*x.operand));
    // Not and Neg use the same record type, so one variable serves both and only the kind given to
    // make differs.
    Rec<Kind::Not> op;
    switch (x.op) {
      case BuilderUnaryOp::Not:
        op.this_ = std::move(operand);
        return Expression::make<Kind::Not>(std::move(op));
      case BuilderUnaryOp::Neg:
        op.this_ = std::move(operand);
        return Expression::make<Kind::Neg>(std::move(op));
      case BuilderUnaryOp::IsNull:
        // There is no separate null test node: IS NULL is the binary operator Is with a NULL
        // operand.
        return make_binary_op(BuilderBinaryOp::Is, std::move(operand), Expression::unit(Kind::Null));
      case BuilderUnaryOp::IsNotNull:
        // IS NOT NULL is the negation of that test, so x gives Not(Is(x, NULL)).
        op.this_ = make_binary_op(BuilderBinaryOp::Is, std::move(operand), Expression::unit(Kind::Null));
        return Expression::make<Kind::Not>(std::move(op));
    }
    // Reached only when the stored value is none of the four operators handled above, for example
    // after a cast from an integer.
    return invalid("unknown unary operator");
  }
  Result<Expression> operator()(BuilderInput::Alias& x) const {
    TW_TRY(Expression value, one(*x.expression));
    Rec<Kind::Alias> alias;
    alias.this_ = std::move(value);
    alias.alias = make_builder_identifier(x.alias);
    return Expression::make<Kind::Alias>(std::move(alias));
  }
  Result<Expression> operator()(BuilderInput::Cast& x) const {
    TW_TRY(Expression value, one(*x.expression));
    return make_cast_from_type_text(std::move(value), x.type);
  }
  Result<Expression> operator()(BuilderInput::Between& x) const {
    TW_TRY(Expression value, one(*x.this_));
    TW_TRY(Expression low, one(*x.low));
    TW_TRY(Expression high, one(*x.high));
    return make_between(std::move(value), std::move(low), std::move(high));
  }
  Result<Expression> operator()(BuilderInput::In& x) const {
    // The list is built before the tested value, so when both are faulty the error of the list is
    // the one returned. Each list input gives one element.
    TW_TRY(std::vector<Expression> list, build_argument_list(dialect, std::move(x.list)));
    TW_TRY(Expression value, one(*x.this_));
    Rec<Kind::In> in;
    in.this_ = std::move(value);
    in.expressions = std::move(list);
    in.not_ = x.negated;
    return Expression::make<Kind::In>(std::move(in));
  }
  Result<Expression> operator()(BuilderInput::Ordering& x) const {
    TW_TRY(Expression value, one(*x.expression));
    return x.desc ? make_ordered_descending(std::move(value)) : make_ordered_ascending(std::move(value));
  }
  Result<Expression> operator()(BuilderInput::Select& x) const {
    // Uses the list form that spreads SQL text, so the single input "a, b" yields two select
    // items.
    TW_TRY(std::vector<Expression> items, build_expression_list(dialect, std::move(x.expressions)));
    Rec<Kind::Select> select;
    select.expressions = std::move(items);
    return Expression::make<Kind::Select>(std::move(select));
  }
  Result<Expression> operator()(BuilderInput::Case& x) const {
    Rec<Kind::Case> node;
    // Without an operand the node is a searched CASE, whose branches are conditions. Its branches
    // and ELSE arrive later through the When and Else steps.
    if (x.operand) {
      TW_TRY(Expression operand, one(*x.operand));
      node.operand = std::move(operand);
    }
    return Expression::make<Kind::Case>(std::move(node));
  }
  Result<Expression> operator()(BuilderInput::Update& x) const {
    TW_TRY(ast::TableRef table, make_table_from_dotted_name(x.table));
    Rec<Kind::Update> update;
    update.table = std::move(table);
    Expression node = Expression::make<Kind::Update>(std::move(update));
    // The statement is assembled with the same setters that the steps use. The node must therefore
    // exist as an Update before the assignments are added.
    TW_TRY(auto pairs, build_assignments(dialect, x.assignments));
    TW_CHECK(add_update_assignments(node, std::move(pairs)));
    if (x.where) {
      TW_TRY(Expression condition, one(*x.where));
      // The node is new and has no condition yet, so there is nothing to combine with. The same
      // holds for DELETE below.
      TW_CHECK(set_where_clause(node, std::move(condition), false));
    }
    if (x.from) {
      // The FROM text follows the fragment rules: table sources only, with joins refused.
      TW_TRY(std::vector<Expression> sources, parse_from_fragment(dialect, *x.from));
      ast::From from;
      from.expressions = std::move(sources);
      TW_CHECK(set_from_clause(node, std::move(from)));
    }
    return node;
  }
  Result<Expression> operator()(BuilderInput::Delete& x) const {
    TW_TRY(ast::TableRef table, make_table_from_dotted_name(x.table));
    Rec<Kind::Delete> del;
    del.table = std::move(table);
    Expression node = Expression::make<Kind::Delete>(std::move(del));
    if (x.where) {
      TW_TRY(Expression condition, one(*x.where));
      TW_CHECK(set_where_clause(node, std::move(condition), false));
    }
    return node;
  }
  Result<Expression> operator()(BuilderInput::Insert& x) const {
    TW_TRY(ast::TableRef table, make_table_from_dotted_name(x.table));
    Rec<Kind::Insert> insert;
    insert.table = std::move(table);
    insert_with_columns(insert, x.columns);
    Expression node = Expression::make<Kind::Insert>(std::move(insert));
    // An insert without a source is complete at this point; rows or a query can still be added by
    // the Values and Query steps.
    if (!x.source) return node;
    Expression source;
    // Text is read as a whole statement because a query or a VALUES list is not an expression.
    // Other inputs are built in the ordinary way.
    if (const auto* sql = std::get_if<BuilderInput::Sql>(&x.source->value)) {
      TW_TRY(Expression statement, parse_builder_statement(dialect, sql->text));
      source = std::move(statement);
    } else {
      TW_TRY(Expression built, one(*x.source));
      source = std::move(built);
    }
    // A Values node is unpacked into the insert's own row list: rows (1, 2) and (3, 4) become two
    // vectors of two expressions. Any other source goes to set_insert_query, which refuses what is
    // not a query.
    if (auto* values = source.get_if<Kind::Values>()) {
      std::vector<std::vector<Expression>> rows;
      rows.reserve(values->expressions.size());
      for (auto& row : values->expressions) rows.push_back(std::move(row.expressions));
      TW_CHECK(set_insert_values(node, std::move(rows), false));
    } else {
      TW_CHECK(set_insert_query(node, std::move(source)));
    }
    return node;
  }
  Result<Expression> operator()(BuilderInput::MergeInto& x) const {
    TW_TRY(Expression target, table_node(x.table));
    Rec<Kind::Merge> merge;
    merge.this_ = std::move(target);
    // NULL only fills the source until a MergeUsing step replaces it. The empty Whens node is the
    // list to which the WHEN steps add their branches.
    merge.using_ = Expression::unit(Kind::Null);
    merge.whens = Expression::make<Kind::Whens>();
    return Expression::make<Kind::Merge>(std::move(merge));
  }
};

// ------------------------------------------------------------------- steps

std::optional<ast::Identifier> optional_identifier(const std::optional<std::string>& text) {
  // An absent name and an empty one are different: no text gives no identifier, while "" gives a
  // quoted empty name.
  if (!text) return std::nullopt;
  return make_builder_identifier(*text);
}

std::vector<ast::Identifier> identifiers(const std::vector<std::string>& texts) {
  std::vector<ast::Identifier> out;
  out.reserve(texts.size());
  for (const std::string& text : texts) out.push_back(make_builder_identifier(text));
  return out;
}

Result<std::optional<Expression>> optional_input(const Dialect& dialect, std::optional<BuilderInput>& input) {
  // Separates "no input" from "input failed": the first is a successful empty optional, the second
  // an error result.
  if (!input) return std::optional<Expression>();
  TW_TRY(Expression node, build_input_expression(dialect, std::move(*input)));
  return std::optional<Expression>(std::move(node));
}

// Makes the bare keywords that head a MERGE action, such as UPDATE or DELETE.
Expression var_node(const char* text) {
  Rec<Kind::Var> var;
  var.this_ = text;
  return Expression::make<Kind::Var>(std::move(var));
}

Expression tuple_node(std::vector<Expression> items) {
  Rec<Kind::Tuple> tuple;
  tuple.expressions = std::move(items);
  return Expression::make<Kind::Tuple>(std::move(tuple));
}

// The name stands without a table qualifier, as in the target columns of MERGE actions.
Expression bare_column(ast::Identifier name) {
  Rec<Kind::Column> column;
  column.name = std::move(name);
  return Expression::make<Kind::Column>(std::move(column));
}

// The one source of a JOIN or a MERGE: a text naming several would lose all
// but the first, so it is refused.
Result<Expression> single_source(const Dialect& dialect, BuilderInput& input, const char* what) {
  // The text "a, b" parses to two sources, so a join made from it fails with "join source must be
  // a single table, found 2".
  TW_TRY(std::vector<Expression> sources, build_source_list(dialect, std::move(input)));
  if (sources.empty()) return invalid(std::string(what) + " source is empty");
  if (sources.size() > 1) {
    return invalid(std::string(what) + " source must be a single table, found " +
                   std::to_string(sources.size()));
  }
  return std::move(sources.front());
}

// Visitor that applies one step to the statement under construction. Operators on a step build its
// inputs before they edit, so an input that fails leaves the statement unchanged. Most steps edit
// the node in place; Ctas, Subquery and the set operations wrap it in a new one, and the following
// steps then act on the wrapper.
struct StepRunner {
  const Dialect& dialect;
  Expression& current;

  Result<Expression> one(BuilderInput& input) const {
    return build_input_expression(dialect, std::move(input));
  }

  // Can be const and still hand out a mutable pointer, because current is a reference and
  // constness of the runner does not extend to what it refers to. Null means the statement is no
  // longer, or never was, a SELECT.
  Rec<Kind::Select>* select_or_null() const { return current.get_if<Kind::Select>(); }

  Status operator()(BuilderStep::Select& s) const {
    TW_TRY(std::vector<Expression> items, build_expression_list(dialect, std::move(s.expressions)));
    // The kind of the statement is checked inside the setter, after the items are built. A step
    // with bad input on the wrong kind therefore reports the input.
    return set_select_list(current, std::move(items), s.append);
  }
  Status operator()(BuilderStep::From& s) const {
    TW_TRY(std::vector<Expression> sources, build_source_list(dialect, std::move(s.expression)));
    ast::From from;
    from.expressions = std::move(sources);
    return set_from_clause(current, std::move(from));
  }
  Status operator()(BuilderStep::Join& s) const {
    TW_TRY(Expression source, single_source(dialect, s.expression, "join"));
    // A join without a condition is accepted whatever its type; the optional is simply left empty.
    TW_TRY(std::optional<Expression> on, optional_input(dialect, s.on));
    auto* select = select_or_null();
    if (select == nullptr) return builder_not_supported("join", current);
    // Indexed by the numeric value of the step's join type, so the order of this table must match
    // the order of that enumeration: 0 is Inner, 4 is Cross. A new join type needs an entry here,
    // or the index runs past the end.
    static constexpr ast::JoinKind kKinds[] = {ast::JoinKind::Inner, ast::JoinKind::Left,
                                               ast::JoinKind::Right, ast::JoinKind::Full,
                                               ast::JoinKind::Cross};
    ast::Join join;
    join.this_ = std::move(source);
    join.on = std::move(on);
    join.kind = kKinds[static_cast<std::size_t>(s.join_type)];
    select->joins.push_back(std::move(join));
    return {};
  }
  Status operator()(BuilderStep::Where& s) const {
    // Several inputs in one step are joined with AND first. Appending then adds them as a group: a
    // present condition p with new terms a and b gives AND(p, AND(a, b)).
    TW_TRY(Expression condition, build_condition(dialect, std::move(s.expressions)));
    return set_where_clause(current, std::move(condition), s.append);
  }
  Status operator()(BuilderStep::GroupBy& s) const {
    TW_TRY(std::vector<Expression> items, build_expression_list(dialect, std::move(s.expressions)));
    return set_group_by_clause(current, std::move(items), s.append);
  }
  Status operator()(BuilderStep::Having& s) const {
    TW_TRY(Expression condition, build_condition(dialect, std::move(s.expressions)));
    auto* select = select_or_null();
    if (select == nullptr) return builder_not_supported("having", current);
    if (s.append && select->having) {
      // The old condition must be moved out before emplace below, which destroys the present
      // clause. With x present and y appended the result is AND(x, y).
      condition =
          make_binary_op(BuilderBinaryOp::And, std::move(select->having->this_), std::move(condition));
    }
    // Starts the clause again with its defaults, so nothing of an earlier HAVING survives except
    // the condition moved into the new one.
    select->having.emplace();
    select->having->this_ = std::move(condition);
    return {};
  }
  Status operator()(BuilderStep::OrderBy& s) const {
    TW_TRY(std::vector<ast::Ordered> items, build_ordering_list(dialect, std::move(s.expressions)));
    return set_order_by_clause(current, std::move(items), s.append);
  }
  Status operator()(BuilderStep::SortBy& s) const {
    TW_TRY(std::vector<ast::Ordered> items, build_ordering_list(dialect, std::move(s.expressions)));
    return set_sort_by_clause(current, std::move(items), s.append);
  }
  Status operator()(BuilderStep::Limit& s) const {
    TW_TRY(Expression value, one(s.expression));
    return set_limit_clause(current, std::move(value));
  }
  Status operator()(BuilderStep::Offset& s) const {
    TW_TRY(Expression value, one(s.expression));
    return set_offset_clause(current, std::move(value));
  }
  Status operator()(BuilderStep::Distinct& s) const {
    auto* select = select_or_null();
    if (select == nullptr) return builder_not_supported("distinct", current);
    // A plain overwrite: the last such step decides, and a step with false takes an earlier
    // DISTINCT back.
    select->distinct = s.distinct;
    return {};
  }
  Status operator()(BuilderStep::Qualify& s) const {
    TW_TRY(Expression condition, build_condition(dialect, std::move(s.expressions)));
    auto* select = select_or_null();
    if (select == nullptr) return builder_not_supported("qualify", current);
    if (s.append && select->qualify) {
      // Follows the same order as HAVING: take the old condition out first, then rebuild the
      // clause.
      condition =
          make_binary_op(BuilderBinaryOp::And, std::move(select->qualify->this_), std::move(condition));
    }
    select->qualify.emplace();
    select->qualify->this_ = std::move(condition);
    return {};
  }
  Status operator()(BuilderStep::LateralView& s) const {
    TW_TRY(Expression generator, one(s.expression));
    return add_lateral_view(current, std::move(generator), optional_identifier(s.table_alias),
                            identifiers(s.column_aliases), s.outer);
  }
  Status operator()(BuilderStep::Window& s) const {
    TW_TRY(std::vector<Expression> partition, build_expression_list(dialect, std::move(s.partition_by)));
    // The two lists are built before the select is looked up, so the pointer below is taken when
    // nothing else can replace the node.
    TW_TRY(std::vector<ast::Ordered> order, build_ordering_list(dialect, std::move(s.order_by)));
    auto* select = select_or_null();
    if (select == nullptr) return builder_not_supported("window", current);
    ast::NamedWindow window;
    window.name = make_builder_identifier(s.name);
    window.spec.partition_by = std::move(partition);
    window.spec.order_by = std::move(order);
    // The window list is optional and is created by the first named window; later ones are added
    // behind it in step order.
    if (!select->windows) select->windows.emplace();
    select->windows->push_back(std::move(window));
    return {};
  }
  Status operator()(BuilderStep::Lock& s) const {
    auto* select = select_or_null();
    if (select == nullptr) return builder_not_supported("lock", current);
    ast::Lock lock;
    // An exclusive lock is marked by a TRUE in the update field, while a shared lock leaves that
    // field unset. Repeated steps add further locks and do not replace earlier ones.
    if (!s.share) lock.update = Expression::make<Kind::Boolean>(ast::Boolean{true});
    select->locks.push_back(std::move(lock));
    return {};
  }
  Status operator()(BuilderStep::Hint& s) const {
    auto* select = select_or_null();
    if (select == nullptr) return builder_not_supported("hint", current);
    // The text is written inside the hint comment, which it must not end.
    if (s.text.find("*/") != std::string::npos) return invalid("hint text must not contain \"*/\"");
    if (!select->hint) select->hint.emplace();
    // The text is kept raw and is not parsed as SQL. Repeated steps collect their texts in one
    // hint clause.
    select->hint->expressions.emplace_back(ast::HintExpression::Raw{s.text});
    return {};
  }
  Status operator()(BuilderStep::Ctas& s) const {
    TW_TRY(ast::TableRef name, make_table_from_dotted_name(s.table));
    // Both things that can fail, the table name and this test, come before the query is moved out,
    // so a refused step leaves the statement whole.
    if (!is_builder_query(current)) return invalid("ctas requires a query expression");
    Rec<Kind::CreateTable> create;
    create.name = std::move(name);
    // The query moves into the new node, and current is then assigned that node. Later steps see a
    // CREATE TABLE, so a limit for the query must come before this step; afterwards it is refused.
    create.as_select = std::move(current);
    create.or_replace = s.replace;
    create.temporary = s.temporary;
    current = Expression::make<Kind::CreateTable>(std::move(create));
    return {};
  }
  Status operator()(BuilderStep::Subquery& s) const {
    if (!is_builder_query(current)) return builder_not_supported("subquery", current);
    Rec<Kind::Subquery> subquery;
    // From here on the statement is a Subquery node, no longer a SELECT, so steps that need a
    // SELECT must run earlier.
    subquery.this_ = std::move(current);
    subquery.alias = optional_identifier(s.alias);
    current = Expression::make<Kind::Subquery>(std::move(subquery));
    return {};
  }
  // One body serves UNION, INTERSECT and EXCEPT; the kind is part of the step's type. Chained
  // steps nest to the left, so a with b and then c gives UNION(UNION(a, b), c).
  template <SetOperationKind K>
  Status operator()(BuilderStep::SetOperation<K>& s) const {
    // Tested before the right side is built and before current is moved. Otherwise a wrong left
    // operand would be found only after it had been given away.
    if (!is_builder_query(current)) return invalid("set operations require query expressions");
    TW_TRY(Expression right, build_query_operand(dialect, std::move(s.expression)));
    TW_TRY(Expression combined, make_set_operation(K, std::move(current), std::move(right), s.distinct));
    current = std::move(combined);
    return {};
  }
  Status operator()(BuilderStep::When& s) const {
    TW_TRY(Expression condition, one(s.condition));
    TW_TRY(Expression result, one(s.result));
    auto* node = current.get_if<Kind::Case>();
    if (node == nullptr) return builder_not_supported("when", current);
    // Branches are kept in step order, which matters because CASE takes the first branch that
    // matches.
    node->whens.emplace_back(std::move(condition), std::move(result));
    return {};
  }
  Status operator()(BuilderStep::Else& s) const {
    TW_TRY(Expression result, one(s.result));
    auto* node = current.get_if<Kind::Case>();
    if (node == nullptr) return builder_not_supported("else_", current);
    // There is one ELSE, so a second such step replaces the first result.
    node->else_ = std::move(result);
    return {};
  }
  Status operator()(BuilderStep::Set& s) const {
    TW_TRY(auto pairs, build_assignments(dialect, s.assignments));
    return add_update_assignments(current, std::move(pairs));
  }
  Status operator()(BuilderStep::Columns& s) const {
    return set_insert_columns(current, identifiers(s.columns));
  }
  Status operator()(BuilderStep::Values& s) const {
    std::vector<std::vector<Expression>> rows;
    rows.reserve(s.rows.size());
    for (BuilderInputs& row : s.rows) {
      // SQL text spreads within its row: a row with the single input "1, 2" has two values. Rows
      // are completed first and handed over together, so a bad later row adds none of them.
      TW_TRY(std::vector<Expression> items, build_expression_list(dialect, std::move(row)));
      rows.push_back(std::move(items));
    }
    return set_insert_values(current, std::move(rows), s.append);
  }
  Status operator()(BuilderStep::Query& s) const {
    // Text is read as a whole statement here, and an input that is not a query is refused before
    // the insert is looked at.
    TW_TRY(Expression query, build_query_operand(dialect, std::move(s.query)));
    return set_insert_query(current, std::move(query));
  }
  Status operator()(BuilderStep::MergeUsing& s) const {
    TW_TRY(Expression source, single_source(dialect, s.source, "merge"));
    TW_TRY(Expression on, one(s.on));
    auto* merge = current.get_if<Kind::Merge>();
    if (merge == nullptr) return builder_not_supported("using", current);
    // Replaces the NULL that MergeInto left as the source. Source and condition are set together,
    // after both were built, so a failing condition does not leave a half-set merge.
    merge->using_ = std::move(source);
    merge->on = std::move(on);
    return {};
  }
  Status operator()(BuilderStep::WhenMatchedUpdate& s) const {
    TW_TRY(auto pairs, build_assignments(dialect, s.assignments));
    TW_TRY(std::optional<Expression> condition, optional_input(dialect, s.condition));
    std::vector<Expression> sets;
    sets.reserve(pairs.size());
    for (auto& [column, value] : pairs) {
      // An assignment inside MERGE is stored as an equality with the bare column on the left,
      // unlike the pairs of identifier and value that UPDATE keeps.
      sets.push_back(make_binary_op(BuilderBinaryOp::Eq, bare_column(std::move(column)), std::move(value)));
    }
    std::vector<Expression> action;
    action.push_back(var_node("UPDATE"));
    action.push_back(tuple_node(std::move(sets)));
    // The action is a tuple headed by its keyword: setting a to 1 and b to 2 gives (UPDATE, (a =
    // 1, b = 2)).
    return add_merge_when(current, true, std::move(condition), tuple_node(std::move(action)));
  }
  Status operator()(BuilderStep::WhenMatchedDelete& s) const {
    TW_TRY(std::optional<Expression> condition, optional_input(dialect, s.condition));
    // A delete has no further parts, so its action is the keyword alone and not a tuple.
    return add_merge_when(current, true, std::move(condition), var_node("DELETE"));
  }
  Status operator()(BuilderStep::WhenNotMatchedInsert& s) const {
    std::vector<Expression> names;
    names.reserve(s.columns.size());
    // The loop may bind to and move from the names because the vector returned by identifiers
    // lives until the loop ends.
    for (ast::Identifier& name : identifiers(s.columns)) names.push_back(bare_column(std::move(name)));
    TW_TRY(std::vector<Expression> values, build_expression_list(dialect, std::move(s.values)));
    TW_TRY(std::optional<Expression> condition, optional_input(dialect, s.condition));
    std::vector<Expression> action;
    action.push_back(var_node("INSERT"));
    action.push_back(tuple_node(std::move(names)));
    action.push_back(tuple_node(std::move(values)));
    // The tuple holds three parts in fixed order: INSERT, the columns, the values. With no columns
    // given, the second part is an empty tuple and the values still come third.
    return add_merge_when(current, false, std::move(condition), tuple_node(std::move(action)));
  }
};

// Decides how the base of a plan is read. Only the first step matters, because later steps meet a
// statement that is already built.
bool starts_with_set_operation(const BuilderPlan& plan) {
  if (plan.steps.empty()) return false;
  const auto& first = plan.steps.front().value;
  return std::holds_alternative<BuilderStep::Union>(first) ||
         std::holds_alternative<BuilderStep::Intersect>(first) ||
         std::holds_alternative<BuilderStep::Except>(first);
}

Result<Expression> run_plan(const Dialect& dialect, BuilderPlan& plan) {
  Expression current;
  if (starts_with_set_operation(plan)) {
    // If a set operation comes first, base text such as "SELECT a FROM t" is read as a whole
    // statement and must be a query. On the other path the same text would be read as a select
    // item.
    TW_TRY(Expression base, build_query_operand(dialect, std::move(plan.base)));
    current = std::move(base);
  } else {
    TW_TRY(Expression base, build_input_expression(dialect, std::move(plan.base)));
    current = std::move(base);
  }
  for (BuilderStep& step : plan.steps) {
    // Steps run in the order they were added and share one current node. The first failure ends
    // the run, and the partial statement is dropped with the local variable, so the caller gets a
    // finished node or an error.
    TW_CHECK(std::visit(StepRunner{dialect, current}, step.value));
  }
  return current;
}

}  // namespace

// Takes the input by value, so the visitor is free to move its parts out; callers give up their
// input with std::move.
Result<Expression> build_input_expression(const Dialect& dialect, BuilderInput input) {
  // Inputs and plans nest inside each other.
  return stack::grow_stack([&] { return std::visit(InputBuilder{dialect}, input.value); });
}

Result<Expression> run_builder_plan(const Dialect& dialect, BuilderPlan plan) {
  // Goes through the same stack growth as single inputs, since a plan can be the base or an
  // operand of another plan. The captured reference is valid because the parameter outlives the
  // call.
  return stack::grow_stack([&] { return run_plan(dialect, plan); });
}

}  // namespace tarnwick
