// Reading a dialect whose CAST of a fraction to an integer rounds it half away
// from zero for Hive, Spark, T-SQL or ClickHouse, whose CAST truncates: a
// decimal literal (perhaps negated) is cast as the integer it rounds to,
// CAST(4 AS INT) for CAST(3.5 AS INT) (ClickHouse reads the literal as a
// double, whose ROUND takes a half to the even neighbour); another operand
// the text shows to be an exact fraction (a DECIMAL cast, arithmetic of
// exact numbers) is rounded first, CAST(ROUND(x, 0) AS INT); their ROUND of
// an exact number takes a half away from zero too. A double literal (2.5E0) of a source that
// rounds a double's half to the even neighbour is cast as the integer it
// rounds to there, CAST(2 AS INT). A column of unknown type, and any other
// double, are kept as written.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/common/cast.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/shared/integer_types.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using D = DialectType;

// The integer a double literal (digits with an exponent, perhaps negated)
// rounds to with halves to even; none for another operand, or for a value
// beyond BIGINT (whose cast fails on both sides anyway).
std::optional<std::int64_t> even_rounded_double_literal(const Expression& e) {
  const Expression* operand = &e;
  bool negative = false;
  if (const auto* neg = e.get_if<Kind::Neg>()) {
    operand = &neg->this_;
    negative = true;
  }
  const auto* literal = operand->get_if<Kind::Literal>();
  const auto* number = literal ? std::get_if<ast::Literal::Number>(&literal->value) : nullptr;
  if (!number || number->_0.find_first_of("eE") == std::string::npos) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(number->_0.c_str(), &end);
  if (end != number->_0.c_str() + number->_0.size() || !std::isfinite(value)) return std::nullopt;
  const double rounded = std::nearbyint(negative ? -value : value);
  if (!(std::fabs(rounded) < 9.0e18)) return std::nullopt;
  return static_cast<std::int64_t>(rounded);
}

// The integer a decimal literal without exponent (perhaps negated) rounds
// to with halves away from zero, as its text; none for another operand, or
// for one of more than 18 whole digits.
std::optional<std::string> away_rounded_decimal_literal(const Expression& e) {
  const Expression* operand = &e;
  bool negative = false;
  if (const auto* neg = e.get_if<Kind::Neg>()) {
    operand = &neg->this_;
    negative = true;
  }
  const auto* literal = operand->get_if<Kind::Literal>();
  const auto* number = literal ? std::get_if<ast::Literal::Number>(&literal->value) : nullptr;
  if (!number) return std::nullopt;
  const std::string& text = number->_0;
  const std::size_t point = text.find('.');
  if (point == std::string::npos || text.find_first_not_of("0123456789.") != std::string::npos) {
    return std::nullopt;
  }
  std::string whole = text.substr(0, point);
  if (whole.size() > 18) return std::nullopt;
  std::int64_t value = whole.empty() ? 0 : std::stoll(whole);
  if (point + 1 < text.size() && text[point + 1] >= '5') ++value;
  if (negative && value != 0) value = -value;
  return std::to_string(value);
}

Result<Expression> round_exact_fraction(Expression node, const StatementContext& ctx) {
  ast::Cast& cast = shared_record<ast::Cast>(node);
  if (!integer_cast_target(cast.to) || cast.format || cast.default_) return node;
  if (normalization_features(ctx.read_kind()).double_casts_round_half_even) {
    if (const auto value = even_rounded_double_literal(cast.this_)) {
      cast.this_ = make_number_literal(*value);
      return node;
    }
  }
  if (integer_division_operand_kind(cast.this_) != NumericKind::Decimal) return node;
  if (auto value = away_rounded_decimal_literal(cast.this_)) {
    cast.this_ = make_number_literal(std::move(*value));
    return node;
  }
  ast::RoundFunc round;
  round.this_ = std::move(cast.this_);
  round.decimals = make_number_literal(std::string("0"));
  cast.this_ = Expression::make<Kind::Round>(std::move(round));
  return node;
}

}  // namespace

TW_PASS_ROW(round_integer_casts_for_truncating_targets){
    .name = "round_integer_casts_for_truncating_targets",
    .stage = Stage::SourceSide,
    .after =
        {{"read_mysql_binary_literals_in_context",
          "both can change a Cast, from mysql, doris, starrocks and 2 more to hive, spark, tsql and 2 more"},
         {"read_postgres_boolean_words",
          "both can change a Cast, from postgresql or cockroachdb to hive, spark, tsql and 2 more"}},
    .action = Action::Node,
    .read = DialectSet::all().without(kTruncatingIntegerCasts),
    .write = DialectSet{D::Hive, D::Spark, D::Databricks, D::TSQL, D::Fabric, D::ClickHouse},
    .node = round_exact_fraction,
    .kinds = {Kind::Cast, Kind::TryCast},
};

}  // namespace tarnwick
