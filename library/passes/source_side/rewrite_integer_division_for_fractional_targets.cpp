// Reading a dialect whose `/` of two integers truncates toward zero
// (PostgreSQL, SQLite, T-SQL, Trino, ...) for a target whose `/` gives the
// fraction (MySQL, DuckDB, Oracle, Snowflake, BigQuery, the Hive family;
// `integer_division_truncates` and `integer_division_gives_fraction`):
// a division whose operands are both shown to be integers becomes the
// target's integer division (DIV, //, a - MOD(a, b) over b), which truncates
// the same way. The text shows an integer in a number literal, an integer
// cast, a column typed by a schema, a difference of two dates, a call whose
// value is an integer in every dialect (COUNT, lengths, positions, codes,
// ROW_NUMBER, RANK, NTILE: `kIntegerValuedKinds`), such a
// call over a window or with a FILTER, MIN, MAX, SUM or ABS of an integer, CASE,
// IIF, COALESCE, GREATEST, LEAST or the scalar MIN and MAX of integers, a scalar subquery of one of
// these, and arithmetic of these. A division of such an integer and a
// column whose type is not known is reported (the column holds integers
// more often than not, and then the target's quotient is a fraction), and
// so is one of such an integer and an operand that is an integer when its
// columns are (a sum, extreme, choice or arithmetic of a column and
// integers), and so is one of two such operands (a column over a column,
// a column's remainder over a column, a sum over a column); one whose
// operand types are otherwise not known (a fraction among them, a call of
// another type) stays as written: guessing would change the rows of the
// other case.
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "expressions/nodes/common/binary_func.h"
#include "expressions/nodes/common/var_arg_func.h"
#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/sql_text.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/intervals.h"
#include "stack.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "tree/build.h"
#include "tree/kind_set.h"
#include "tree/node_queries.h"

namespace tarnwick {

namespace {

// The calls whose value is an integer in every dialect that has them.
constexpr KindSet kIntegerValuedKinds{
    Kind::Count, Kind::CountIf,   Kind::Length,      Kind::ByteLength,      Kind::StrPosition,
    Kind::Ascii, Kind::Unicode,   Kind::ArrayLength, Kind::JsonArrayLength, Kind::RowNumber,
    Kind::Rank,  Kind::DenseRank, Kind::NTile};

bool integer_operand(const Expression& e);

bool all_integer_operands(const std::vector<Expression>& operands) {
  if (operands.empty()) return false;
  for (const Expression& x : operands) {
    if (!integer_operand(x)) return false;
  }
  return true;
}

bool integer_operand(const Expression& e) {
  const Expression* p = &e;
  while (p->is(Kind::Paren) || p->is(Kind::Neg)) {
    const Expression* inner = this_child(*p);
    if (!inner) return false;
    p = inner;
  }
  if (kIntegerValuedKinds.has(p->kind())) return true;
  // A scalar subquery's value is its one output column's.
  if (const auto* q = p->get_if<Kind::Subquery>()) {
    const auto* select = q->this_.get_if<Kind::Select>();
    if (!select || select->expressions.size() != 1) return false;
    const Expression* column = &select->expressions.front();
    if (const auto* a = column->get_if<Kind::Alias>()) column = &a->this_;
    return stack::grow_stack([&] { return integer_operand(*column); });
  }
  // A window's value is its function's, a FILTER's its call's; MIN, MAX
  // and ABS keep their value's type, and a SUM of integers is an integer.
  if (p->is(Kind::WindowFunction) || p->is(Kind::Filter) || p->is(Kind::Min) || p->is(Kind::Max) ||
      p->is(Kind::Sum) || p->is(Kind::Abs)) {
    const Expression* inner = this_child(*p);
    return inner && stack::grow_stack([&] { return integer_operand(*inner); });
  }
  // Calls read as they are written: the code of a character, the length
  // of a JSON array, and the smallest or largest of several values.
  if (const auto* f = p->get_if<Kind::Function>(); f != nullptr && f->qualified_name.empty()) {
    if (word_equal(f->name, "UNICODE") || word_equal(f->name, "ASCII") ||
        word_equal(f->name, "JSON_ARRAY_LENGTH"))
      return true;
    if ((word_equal(f->name, "MIN") || word_equal(f->name, "MAX")) && f->args.size() > 1)
      return stack::grow_stack([&] { return all_integer_operands(f->args); });
  }
  if (p->is(Kind::Coalesce) || p->is(Kind::Greatest) || p->is(Kind::Least)) {
    const auto& f = shared_record<ast::VarArgFunc>(*p);
    return stack::grow_stack([&] { return all_integer_operands(f.expressions); });
  }
  if (const auto* f = p->get_if<Kind::IfFunc>()) {
    // IIF and IF: both results are integers (NULL, or none, is of any type).
    return stack::grow_stack([&] {
      return integer_operand(f->true_value) &&
             (!f->false_value || f->false_value->is(Kind::Null) || integer_operand(*f->false_value));
    });
  }
  if (const auto* c = p->get_if<Kind::Case>()) {
    // Every result is an integer (no ELSE is NULL, of any type).
    if (c->whens.empty()) return false;
    return stack::grow_stack([&] {
      for (const auto& w : c->whens) {
        if (!integer_operand(std::get<1>(w))) return false;
      }
      return !c->else_ || integer_operand(*c->else_);
    });
  }
  if (p->is(Kind::Add) || p->is(Kind::Sub) || p->is(Kind::Mul) || p->is(Kind::Mod)) {
    const auto& op = shared_record<ast::BinaryOp>(*p);
    // Both readers count the days between two dates as an integer (SQLite
    // reads a DATE cast as a number).
    if (p->is(Kind::Sub) && temporal_operand_class(op.left) == TemporalOperandClass::Date &&
        temporal_operand_class(op.right) == TemporalOperandClass::Date)
      return true;
    return stack::grow_stack([&] { return integer_operand(op.left) && integer_operand(op.right); });
  }
  return integer_division_operand_kind(*p) == NumericKind::Integer;
}

// A column, within parentheses and signs, whose type the text does not give.
bool bare_column(const Expression& e) {
  const Expression* p = &e;
  while (p->is(Kind::Paren) || p->is(Kind::Neg)) {
    const Expression* inner = this_child(*p);
    if (!inner) return false;
    p = inner;
  }
  return p->is(Kind::Column) && integer_division_operand_kind(*p) == NumericKind::Unknown;
}

bool integer_by_columns(const Expression& e);

// An operand that is an integer, or one when its columns hold integers.
bool integer_or_by_columns(const Expression& e) { return integer_operand(e) || integer_by_columns(e); }

// Whether an operand is an integer when the columns of types not known in
// it hold integers, as they do more often than not: such a column, and a
// scalar subquery, MIN, MAX, SUM, ABS, a window or FILTER, CASE, IIF, COALESCE, GREATEST, LEAST, the scalar
// MIN and MAX and arithmetic of such operands and integers, one of them
// such a column.
bool integer_by_columns(const Expression& e) {
  const Expression* p = &e;
  while (p->is(Kind::Paren) || p->is(Kind::Neg)) {
    const Expression* inner = this_child(*p);
    if (!inner) return false;
    p = inner;
  }
  if (bare_column(*p)) return true;
  if (const auto* q = p->get_if<Kind::Subquery>()) {
    const auto* select = q->this_.get_if<Kind::Select>();
    if (!select || select->expressions.size() != 1) return false;
    const Expression* column = &select->expressions.front();
    if (const auto* a = column->get_if<Kind::Alias>()) column = &a->this_;
    return stack::grow_stack([&] { return integer_by_columns(*column); });
  }
  if (p->is(Kind::WindowFunction) || p->is(Kind::Filter) || p->is(Kind::Min) || p->is(Kind::Max) ||
      p->is(Kind::Sum) || p->is(Kind::Abs)) {
    const Expression* inner = this_child(*p);
    return inner && stack::grow_stack([&] { return integer_by_columns(*inner); });
  }
  const std::vector<Expression>* values = nullptr;
  if (p->is(Kind::Coalesce) || p->is(Kind::Greatest) || p->is(Kind::Least))
    values = &shared_record<ast::VarArgFunc>(*p).expressions;
  if (const auto* f = p->get_if<Kind::Function>(); f != nullptr && f->qualified_name.empty() &&
                                                   f->args.size() > 1 &&
                                                   (word_equal(f->name, "MIN") || word_equal(f->name, "MAX")))
    values = &f->args;
  if (values != nullptr) {
    return stack::grow_stack([&] {
      bool column = false;
      for (const Expression& x : *values) {
        if (!integer_or_by_columns(x)) return false;
        column = column || !integer_operand(x);
      }
      return column;
    });
  }
  if (const auto* f = p->get_if<Kind::IfFunc>()) {
    return stack::grow_stack([&] {
      if (!integer_or_by_columns(f->true_value)) return false;
      bool column = !integer_operand(f->true_value);
      if (f->false_value && !f->false_value->is(Kind::Null)) {
        if (!integer_or_by_columns(*f->false_value)) return false;
        column = column || !integer_operand(*f->false_value);
      }
      return column;
    });
  }
  if (const auto* c = p->get_if<Kind::Case>()) {
    return stack::grow_stack([&] {
      bool column = false;
      for (const auto& w : c->whens) {
        const Expression& then = std::get<1>(w);
        if (!integer_or_by_columns(then)) return false;
        column = column || !integer_operand(then);
      }
      if (c->else_ && !c->else_->is(Kind::Null)) {
        if (!integer_or_by_columns(*c->else_)) return false;
        column = column || !integer_operand(*c->else_);
      }
      return column;
    });
  }
  if (p->is(Kind::Add) || p->is(Kind::Sub) || p->is(Kind::Mul) || p->is(Kind::Mod)) {
    const auto& op = shared_record<ast::BinaryOp>(*p);
    return stack::grow_stack([&] {
      return integer_or_by_columns(op.left) && integer_or_by_columns(op.right) &&
             !(integer_operand(op.left) && integer_operand(op.right));
    });
  }
  return false;
}

Result<Expression> integer_division(Expression node, const StatementContext& c) {
  auto& div = node.get<Kind::Div>();
  const bool left = integer_operand(div.left);
  const bool right = integer_operand(div.right);
  // An integer and a column of a type not known: the source's quotient is
  // whole when the column holds integers, as it does more often than not,
  // and the target's a fraction. The division is reported.
  if ((left && bare_column(div.right)) || (right && bare_column(div.left))) {
    std::string text = "a division";
    if (auto written = default_sql_text(node)) text += " (" + *written + ")";
    return refuse(text + " of an integer and a column of a type not known, whose quotient " +
                      std::string(dialect_name(c.read_kind())) + " truncates when both are integers",
                  c.write_kind());
  }
  // An integer and an operand that is an integer when its columns hold
  // integers (a sum, extreme, choice or arithmetic of a column): the same,
  // reported.
  if ((left && !right && integer_by_columns(div.right)) || (right && !left && integer_by_columns(div.left))) {
    std::string text = "a division";
    if (auto written = default_sql_text(node)) text += " (" + *written + ")";
    return refuse(
        text + " of an integer and an operand of a type not known but for its columns, whose quotient " +
            std::string(dialect_name(c.read_kind())) + " truncates when they hold integers",
        c.write_kind());
  }
  // Two operands that are integers when their columns hold integers, the
  // text showing neither to be one (a column over a column, a sum over a
  // column): the same again, reported.
  if (!left && !right && integer_by_columns(div.left) && integer_by_columns(div.right)) {
    std::string text = "a division";
    if (auto written = default_sql_text(node)) text += " (" + *written + ")";
    return refuse(text + " of operands of types not known but for their columns, whose quotient " +
                      std::string(dialect_name(c.read_kind())) + " truncates when they hold integers",
                  c.write_kind());
  }
  if (!left || !right) return node;
  ast::BinaryFunc i;
  i.this_ = std::move(div.left);
  i.expression = std::move(div.right);
  // A reader whose division by zero gives NULL (SQLite's) keeps that NULL
  // where the target's integer division fails: a divisor that is no nonzero
  // number is NULLIF(y, 0).
  if (normalization_features(c.read_kind()).division_by_zero_is_null &&
      numeric_literal_class(i.expression).cls != 1) {
    std::vector<Expression> args;
    args.push_back(std::move(i.expression));
    args.push_back(make_number_literal(std::int64_t{0}));
    i.expression = make_named_function("NULLIF", std::move(args));
  }
  return Expression::make<Kind::IntDiv>(std::move(i));
}

// A reader whose `/` of integers truncates, for a target whose `/` gives
// the fraction.
bool truncating_reader_for_fractional_target(DialectType read, DialectType write) {
  return normalization_features(read).integer_division_truncates &&
         normalization_features(write).integer_division_gives_fraction;
}

}  // namespace

TW_PASS_ROW(rewrite_integer_division_for_fractional_targets){
    .name = "rewrite_integer_division_for_fractional_targets",
    .stage = Stage::SourceSide,
    .action = Action::Node,
    .pair = truncating_reader_for_fractional_target,
    .node = integer_division,
    .kinds = {Kind::Div},
};

}  // namespace tarnwick
