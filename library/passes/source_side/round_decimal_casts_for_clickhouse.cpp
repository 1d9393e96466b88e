// Reading a dialect whose CAST to a DECIMAL of a smaller scale rounds half
// away from zero (CAST(9.5 AS DECIMAL(10, 0)) is 10, CAST(2.555 AS
// DECIMAL(10, 2)) 2.56) for ClickHouse, whose cast to a Decimal truncates
// the digits it drops: a decimal literal (perhaps negated) is written as the
// number it rounds to, and the operand of a cast to a DECIMAL (an exact
// number there too) is rounded first with round(x, scale), which takes an
// exact number's half away from zero. Any other operand is kept as written:
// ClickHouse reads a fraction literal in arithmetic as a double, whose
// rounding differs.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "dialect_set.h"
#include "expressions/nodes/common/cast.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/shared/integer_types.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using D = DialectType;
using T = ast::DataType;

// The text of an unsigned decimal literal rounded half away from zero to
// `scale` digits after the point; none where it has no more digits than
// that, or is no plain decimal.
std::optional<std::string> rounded_text(const std::string& text, std::size_t scale) {
  const std::size_t point = text.find('.');
  if (point == std::string::npos || text.find_first_not_of("0123456789.") != std::string::npos ||
      text.find('.', point + 1) != std::string::npos)
    return std::nullopt;
  const std::size_t fraction = text.size() - point - 1;
  if (fraction <= scale) return std::nullopt;
  // The kept digits, with one more place in front for a carry.
  std::string digits(1, '0');
  for (std::size_t i = 0; i < point + 1 + scale; ++i) {
    if (i != point) digits.push_back(text[i]);
  }
  if (text[point + 1 + scale] >= '5') {
    std::size_t i = digits.size();
    while (digits[i - 1] == '9') digits[--i] = '0';
    ++digits[i - 1];
  }
  const std::size_t whole = digits.size() - scale;
  std::size_t first = 0;
  while (first + 1 < whole && digits[first] == '0') ++first;
  std::string out;
  for (std::size_t i = first; i < digits.size(); ++i) {
    if (i == whole) out.push_back('.');
    out.push_back(digits[i]);
  }
  return out;
}

const T::Decimal* decimal_with_scale(const T& type) {
  const T* t = &type;
  while (const auto* n = std::get_if<T::Nullable>(&t->value)) t = &n->inner.get();
  const auto* d = std::get_if<T::Decimal>(&t->value);
  return d && d->precision && d->scale ? d : nullptr;
}

Result<Expression> round_dropped_digits(Expression node, const StatementContext&) {
  ast::Cast& cast = shared_record<ast::Cast>(node);
  const T::Decimal* to = decimal_with_scale(cast.to);
  if (!to || cast.format || cast.default_) return node;
  Expression* operand = &cast.this_;
  if (auto* neg = operand->get_if<Kind::Neg>()) operand = &neg->this_;
  if (const auto* literal = operand->get_if<Kind::Literal>()) {
    const auto* number = std::get_if<ast::Literal::Number>(&literal->value);
    if (!number) return node;
    if (auto text = rounded_text(number->_0, *to->scale)) *operand = make_number_literal(std::move(*text));
    return node;
  }
  const auto* inner = cast.this_.get_if<Kind::Cast>();
  const T::Decimal* from = inner ? decimal_with_scale(inner->to) : nullptr;
  if (!from || *from->scale <= *to->scale) return node;
  ast::RoundFunc round;
  round.this_ = std::move(cast.this_);
  round.decimals = make_number_literal(static_cast<std::int64_t>(*to->scale));
  cast.this_ = Expression::make<Kind::Round>(std::move(round));
  return node;
}

}  // namespace

TW_PASS_ROW(round_decimal_casts_for_clickhouse){
    .name = "round_decimal_casts_for_clickhouse",
    .stage = Stage::SourceSide,
    .after = {{"rewrite_mysql_decimal_default", "MySQL's DECIMAL takes its scale there"},
              {"read_mysql_binary_literals_in_context", "the literal is rounded as the source reads it"},
              {"read_postgres_boolean_words", "the literal is rounded as the source reads it"}},
    .before = {{"round_integer_casts_for_truncating_targets", "the two change casts to other types"},
               {"round_double_casts_for_clickhouse", "the two change casts to other types"}},
    .action = Action::Node,
    .read = DialectSet::all().without(kTruncatingIntegerCasts),
    .write = DialectSet{D::ClickHouse},
    .node = round_dropped_digits,
    .kinds = {Kind::Cast, Kind::TryCast},
};

}  // namespace tarnwick
