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
#include <string>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/context.h"
#include "normalization/scalar_rules.h"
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
  if (const std::string* text = number_text(e)) return text->find_first_of("eE") == std::string::npos;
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

Result<Expression> cast_operands(Expression node, const StatementContext& c) {
  if (node.is(Kind::GroupConcat)) return group_concat_text(std::move(node));
  return round_numeric(std::move(node), c);
}

}  // namespace

TW_PASS_ROW(cast_call_operands_for_postgres){
    .name = "cast_call_operands_for_postgres",
    .stage = Stage::SourceSide,
    .after = {"read_synonym_calls_as_their_nodes",
              "both can change a Function, from mysql or duckdb to postgresql"},
    .action = Action::Node,
    .write = DialectSet{DialectType::PostgreSQL},
    .relation = Relation::Different,
    .node = cast_operands,
    .kinds = {Kind::GroupConcat, Kind::Function},
    .calls = call_name_classes({"ROUND"}),
    .shares_walk = true,
};

}  // namespace tarnwick
