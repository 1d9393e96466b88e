// Reading a dialect whose CAST of a fraction to an integer rounds it (half
// away from zero; Hive and its kin truncate, as SQLite does) for SQLite, whose CAST truncates: the fraction
// is rounded first. A column may hold an integer, which ROUND would turn into a double and lose above 2^53,
// or text, which the cast converts as it stands; only a stored double is rounded, tested with typeof. A text
// or whole-number literal needs no rounding. Runs before the rewrites that build SQLite's own truncating
// casts (integer division, FORMAT), which stay as built.
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements_operators_clauses.h"
#include "transforms/pass_row.h"
#include "transforms/shared/integer_types.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using D = DialectType;
using T = ast::DataType;

// A literal the truncating cast already converts as the source does.
bool needs_no_rounding(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  if (!lit) return false;
  if (std::holds_alternative<ast::Literal::String>(lit->value)) return true;
  const auto* num = std::get_if<ast::Literal::Number>(&lit->value);
  return num && num->_0.find_first_of(".eE") == std::string::npos;
}

Expression rounded_copy(Expression node, const Expression& value) {
  ast::Cast& cast = *static_cast<ast::Cast*>(node.payload());
  std::vector<Expression> args;
  args.push_back(value);
  cast.this_ = make_named_function("ROUND", std::move(args));
  return node;
}

Result<Expression> round_fraction_cast(Expression node, const StatementContext&) {
  if (!node.is(Kind::Cast) && !node.is(Kind::TryCast)) return node;
  const ast::Cast& cast = *static_cast<const ast::Cast*>(node.payload());
  if (!is_integer_type(cast.to) || cast.format || cast.default_ || needs_no_rounding(cast.this_)) return node;
  const Expression value = cast.this_;
  if (!value.is(Kind::Column)) return rounded_copy(std::move(node), value);
  std::vector<Expression> args;
  args.push_back(value);
  Expression is_real =
      make_binary<Kind::Eq>(make_named_function("typeof", std::move(args)), make_string_literal("real"));
  ast::Case choice;
  choice.whens.emplace_back(std::move(is_real), rounded_copy(node, value));
  choice.else_ = std::move(node);
  return Expression::make<Kind::Case>(std::move(choice));
}

}  // namespace

TW_PASS_ROW(round_integer_casts_for_sqlite){
    .name = "round_integer_casts_for_sqlite",
    .stage = Stage::SourceSide,
    .step = 60,
    .action = Action::Node,
    .read = DialectSet::all().without(DialectSet{D::SQLite, D::Hive, D::Spark, D::Databricks}),
    .write = DialectSet{D::SQLite},
    .node = round_fraction_cast,
    .kinds = {Kind::Cast, Kind::TryCast},
};

}  // namespace tarnwick
