// Reading a dialect whose CAST of a fraction to an integer rounds it half away
// from zero for Hive, Spark, T-SQL or ClickHouse, whose CAST truncates: a
// decimal literal (perhaps negated) is cast as the integer it rounds to,
// CAST(4 AS INT) for CAST(3.5 AS INT) (ClickHouse reads the literal as a
// double, whose ROUND takes a half to the even neighbour); another operand
// the text shows to be an exact fraction (a DECIMAL cast, arithmetic of
// exact numbers, a CASE, IF, COALESCE or NULLIF of number literals) is
// rounded first, CAST(ROUND(x, 0) AS INT); their ROUND of
// an exact number takes a half away from zero too. A double literal (2.5E0) of a source that
// rounds a double's half to the even neighbour is cast as the integer it
// rounds to there, CAST(2 AS INT). A column of unknown type, and any other
// double, are kept as written.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/common/cast.h"
#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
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
  while (const auto* p = operand->get_if<Kind::Paren>()) operand = &p->this_;
  bool negative = false;
  if (const auto* neg = operand->get_if<Kind::Neg>()) {
    operand = &neg->this_;
    negative = true;
  }
  while (const auto* p = operand->get_if<Kind::Paren>()) operand = &p->this_;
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

bool word_is(std::string_view name, std::string_view word) {
  return name.size() == word.size() && std::equal(name.begin(), name.end(), word.begin(),
                                                  [](char a, char b) { return (a | 0x20) == (b | 0x20); });
}

// A value that is one of number literals, through parentheses, signs and
// the branches of CASE, IF, COALESCE and NULLIF (its first operand), one of
// them at least a decimal literal without exponent: an exact fraction the
// integer cast rounds, which the kind of a conditional does not show.
bool literal_fraction_value(const Expression& e, bool& fraction) {
  if (const auto* p = e.get_if<Kind::Paren>()) return literal_fraction_value(p->this_, fraction);
  if (const auto* n = e.get_if<Kind::Neg>()) return literal_fraction_value(n->this_, fraction);
  if (e.is(Kind::Null)) return true;
  if (const auto* literal = e.get_if<Kind::Literal>()) {
    const auto* number = std::get_if<ast::Literal::Number>(&literal->value);
    if (!number || number->_0.find_first_not_of("0123456789.") != std::string::npos) return false;
    if (number->_0.find('.') != std::string::npos) fraction = true;
    return true;
  }
  std::vector<const Expression*> values;
  if (const auto* c = e.get_if<Kind::Case>()) {
    for (const auto& when : c->whens) values.push_back(&std::get<1>(when));
    if (c->else_) values.push_back(&*c->else_);
  } else if (const auto* f = e.get_if<Kind::IfFunc>()) {
    values.push_back(&f->true_value);
    if (f->false_value) values.push_back(&*f->false_value);
  } else if (const auto* c = e.get_if<Kind::Coalesce>()) {
    for (const Expression& x : c->expressions) values.push_back(&x);
  } else if (const auto* n = e.get_if<Kind::Nullif>()) {
    values.push_back(&n->this_);
  } else if (const auto* call = e.get_if<Kind::Function>()) {
    if (word_is(call->name, "IF") && call->args.size() == 3) {
      values = {&call->args[1], &call->args[2]};
    } else if (word_is(call->name, "NULLIF") && call->args.size() == 2) {
      values = {&call->args[0]};
    } else if (word_is(call->name, "COALESCE") || word_is(call->name, "IFNULL")) {
      for (const Expression& x : call->args) values.push_back(&x);
    }
  }
  if (values.empty()) return false;
  return std::all_of(values.begin(), values.end(),
                     [&](const Expression* x) { return literal_fraction_value(*x, fraction); });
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
  bool fraction = false;
  const bool literal_values = literal_fraction_value(cast.this_, fraction) && fraction;
  if (!literal_values && integer_division_operand_kind(cast.this_) != NumericKind::Decimal) return node;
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
