// Reading a dialect whose CAST of a fraction to an integer rounds it (half
// away from zero; Hive and its kin truncate, as SQLite does) for SQLite, whose CAST truncates: the fraction
// is rounded first. A column may hold an integer, which ROUND would turn into a double and lose above 2^53,
// or text, which the cast converts as it stands; only a stored double is rounded, tested with typeof. A text
// or whole-number literal needs no rounding. Runs before the rewrites that build SQLite's own truncating
// casts (integer division, FORMAT), which stay as built. PostgreSQL's INT2 / INT4 / INT8 calls get their
// operand rounded the same way.
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/shared/integer_types.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using D = DialectType;
using T = ast::DataType;

// A literal the truncating cast already converts as the source does (a
// hexadecimal or bit literal holds no fraction).
bool needs_no_rounding(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  if (!lit) return false;
  if (std::holds_alternative<ast::Literal::String>(lit->value) ||
      std::holds_alternative<ast::Literal::HexString>(lit->value) ||
      std::holds_alternative<ast::Literal::BitString>(lit->value))
    return true;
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

// An integer type, also by the names the readers keep as written (INT2,
// INT4, INT8, ..., MySQL's SIGNED, which the normalization after this
// makes BIGINT).
bool integer_target(const T& to) {
  if (is_integer_type(to)) return true;
  const auto* custom = std::get_if<T::Custom>(&to.value);
  if (!custom) return false;
  for (std::string_view name :
       {"INT2", "INT4", "INT8", "INT16", "INT32", "INT64", "MEDIUMINT", "BYTEINT", "SIGNED"})
    if (word_equal(custom->name, name)) return true;
  return false;
}

// INT2(x), INT4(x), INT8(x), PostgreSQL's casts by function name, which a
// later rewrite writes as casts: their operand is rounded as a cast's is.
Result<Expression> round_cast_call(Expression node) {
  auto& f = node.get<Kind::Function>();
  if (f.args.size() != 1 || needs_no_rounding(f.args[0])) return node;
  bool named = false;
  for (std::string_view name : {"INT2", "INT4", "INT8"}) named = named || word_equal(f.name, name);
  if (!named) return node;
  Expression value = std::move(f.args[0]);
  Expression rounded = make_named_function("ROUND", make_expression_list(Expression(value)));
  if (!value.is(Kind::Column)) {
    f.args[0] = std::move(rounded);
    return node;
  }
  Expression is_real = make_binary<Kind::Eq>(
      make_named_function("typeof", make_expression_list(Expression(value))), make_string_literal("real"));
  ast::Case choice;
  choice.whens.emplace_back(std::move(is_real), std::move(rounded));
  choice.else_ = std::move(value);
  f.args[0] = Expression::make<Kind::Case>(std::move(choice));
  return node;
}

Result<Expression> round_fraction_cast(Expression node, const StatementContext&) {
  if (node.is(Kind::Function)) return round_cast_call(std::move(node));
  if (!node.is(Kind::Cast) && !node.is(Kind::TryCast)) return node;
  const ast::Cast& cast = *static_cast<const ast::Cast*>(node.payload());
  if (!integer_target(cast.to) || cast.format || cast.default_ || needs_no_rounding(cast.this_)) return node;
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
    .after = {"spell_clickhouse_date_calls", "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet::all().without(DialectSet{D::SQLite, D::Hive, D::Spark, D::Databricks}),
    .write = DialectSet{D::SQLite},
    .node = round_fraction_cast,
    .kinds = {Kind::Cast, Kind::TryCast, Kind::Function},
};

}  // namespace tarnwick
