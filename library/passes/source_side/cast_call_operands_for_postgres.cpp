// Writing PostgreSQL from another dialect: calls whose PostgreSQL function
// takes only some operand types, while the source takes any.
//
// - GROUP_CONCAT(x) becomes STRING_AGG, which takes text only: x is cast to
//   TEXT unless it is known to be text (a string literal, a cast to a
//   character type). With DISTINCT and an ORDER BY it is kept: PostgreSQL
//   wants the ordered keys among the arguments, and a cast key would sort
//   numbers as text.
// - ROUND(x, n) exists for NUMERIC only: x is cast to NUMERIC unless it is
//   known to be an exact number (an integer or decimal literal, a cast to
//   an integer or decimal type), or where the normalization writes a
//   double's half-even rounding at those digits for a source that rounds
//   so (MySQL), whose ROUND takes one argument. ROUND(x) takes every number
//   as it is.
// - LEFT, RIGHT, LPAD, RPAD and REPEAT take a text and an INTEGER count,
//   SUBSTRING INTEGER positions: a count not shown to be an INTEGER there
//   (a COUNT, a BIGINT cast, DAYOFWEEK, whose EXTRACT is NUMERIC, a ROUND)
//   is cast to INTEGER; a text shown to be a
//   number (a COUNT, a sum of integers, a scalar subquery of one) is cast
//   to TEXT, as the sources read it.
#include <string>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/text_functions.h"
#include "normalization/context.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "stack.h"
#include "text.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/budget.h"

namespace tarnwick {

namespace {

using namespace duckdb_build;
using DT = ast::DataType;

template <class... T>
bool cast_to(const Expression& e) {
  const auto* c = e.get_if<Kind::Cast>();
  return c && (std::holds_alternative<T>(c->to.value) || ...);
}

bool known_text(const Expression& e) {
  return string_text(e) || cast_to<DT::Text, DT::VarChar, DT::Char, DT::String, DT::TextWithLength>(e);
}

bool known_exact_number(const Expression& e) {
  if (const std::string* text = duckdb_build::number_text(e))
    return text->find_first_of("eE") == std::string::npos;
  return cast_to<DT::TinyInt, DT::SmallInt, DT::Int, DT::BigInt, DT::Decimal>(e);
}

Result<Expression> group_concat_text(Expression node) {
  auto& g = node.get<Kind::GroupConcat>();
  if (known_text(g.this_)) return untouched(std::move(node));
  // PostgreSQL orders a DISTINCT aggregate by its arguments only, and a
  // cast key would sort numbers as text: kept as read.
  if (g.distinct && g.order_by && !g.order_by->empty()) return untouched(std::move(node));
  g.this_ = cast(std::move(g.this_), DT{DT::Text{}});
  return node;
}

Result<Expression> round_numeric(Expression node, const StatementContext& c) {
  auto& f = node.get<Kind::Function>();
  if (f.args.size() != 2 || f.quoted || !f.qualified_name.empty() || !word_equal(f.name, "ROUND"))
    return untouched(std::move(node));
  if (known_exact_number(f.args[0])) return untouched(std::move(node));
  const NormalizationContext pair{.source = c.read_kind(), .target = c.write_kind()};
  if (scalar::round_digits_written_half_even(f.args[0], f.args[1], pair)) return untouched(std::move(node));
  f.args[0] = cast(std::move(f.args[0]), DT{DT::Decimal{}});
  return node;
}

// A count or position shown to be an INTEGER there: a whole number
// literal, a column (of an integer type more often than not), NULL, a
// length or position, a cast to INTEGER, and arithmetic of these.
bool shown_int4(const Expression& e) {
  const Expression* x = &e;
  while (x->is(Kind::Paren) || x->is(Kind::Neg)) x = &shared_record<ast::UnaryOp>(*x).this_;
  if (const std::string* n = duckdb_build::number_text(*x)) return all_digits(*n);
  // A text literal is read as a number by the rules that know its source.
  if (duckdb_build::string_text(*x)) return true;
  if (x->is(Kind::Column) || x->is(Kind::Null) || x->is(Kind::Length) || x->is(Kind::StrPosition) ||
      cast_to<DT::Int, DT::SmallInt, DT::TinyInt>(*x))
    return true;
  if (x->is(Kind::Add) || x->is(Kind::Sub) || x->is(Kind::Mul) || x->is(Kind::Mod)) {
    const auto& op = shared_record<ast::BinaryOp>(*x);
    return stack::grow_stack([&] { return shown_int4(op.left) && shown_int4(op.right); });
  }
  return false;
}

// Any other count or position (a COUNT, a BIGINT cast, DAYOFWEEK, whose
// EXTRACT is NUMERIC there, a ROUND) is cast to INTEGER.
bool cast_to_integer(Expression& e) {
  if (shown_int4(e)) return false;
  e = cast(std::move(e), DT{DT::Int{}});
  return true;
}

// A value shown to be a number: of a numeric kind, a count, or a scalar
// subquery of one.
bool shown_number(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<Kind::Paren>()) x = &p->this_;
  if (x->is(Kind::Count) || x->is(Kind::CountIf) || infer_numeric_kind(*x) != NumericKind::Unknown)
    return true;
  const auto* q = x->get_if<Kind::Subquery>();
  const auto* select = q ? q->this_.get_if<Kind::Select>() : nullptr;
  if (!select || select->expressions.size() != 1) return false;
  const Expression* column = &select->expressions.front();
  if (const auto* a = column->get_if<Kind::Alias>()) column = &a->this_;
  return stack::grow_stack([&] { return shown_number(*column); });
}

// A text argument shown to be a number.
bool cast_to_text(Expression& e) {
  if (duckdb_build::number_text(e) || !shown_number(e)) return false;
  e = cast(std::move(e), DT{DT::Text{}});
  return true;
}

Result<Expression> counted_text_call(Expression node) {
  bool changed = false;
  if (auto* s = node.get_if<Kind::Substring>()) {
    changed = cast_to_text(s->this_);
    changed = cast_to_integer(s->start) || changed;
    if (s->length) changed = cast_to_integer(*s->length) || changed;
    return changed ? Result<Expression>(std::move(node)) : untouched(std::move(node));
  }
  auto& f = node.get<Kind::Function>();
  if (f.args.size() < 2 || f.quoted || !f.qualified_name.empty()) return untouched(std::move(node));
  const bool counted =
      word_equal(f.name, "LEFT") || word_equal(f.name, "RIGHT") || word_equal(f.name, "REPEAT");
  const bool pad = word_equal(f.name, "LPAD") || word_equal(f.name, "RPAD");
  if (!counted && !pad) return untouched(std::move(node));
  if (pad ? f.args.size() > 3 : f.args.size() != 2) return untouched(std::move(node));
  changed = cast_to_text(f.args[0]);
  changed = cast_to_integer(f.args[1]) || changed;
  return changed ? Result<Expression>(std::move(node)) : untouched(std::move(node));
}

Result<Expression> cast_operands(Expression node, const StatementContext& c) {
  if (node.is(Kind::GroupConcat)) return group_concat_text(std::move(node));
  if (node.is(Kind::Substring)) return counted_text_call(std::move(node));
  const auto& f = node.get<Kind::Function>();
  if (word_equal(f.name, "ROUND")) return round_numeric(std::move(node), c);
  return counted_text_call(std::move(node));
}

}  // namespace

TW_PASS_ROW(cast_call_operands_for_postgres){
    .name = "cast_call_operands_for_postgres",
    .stage = Stage::SourceSide,
    .after = {{"read_synonym_calls_as_their_nodes",
               "both can change a Function, from mysql or duckdb to postgresql"},
              {"read_sqlite_text_positions", "the positions and counts it writes are cast here"}},
    .action = Action::Node,
    .write = DialectSet{DialectType::PostgreSQL},
    .relation = Relation::Different,
    .node = cast_operands,
    .kinds = {Kind::GroupConcat, Kind::Function, Kind::Substring},
    .calls = call_name_classes({"ROUND", "LEFT", "RIGHT", "LPAD", "RPAD", "REPEAT"}),
    .shares_walk = true,
};

}  // namespace tarnwick
