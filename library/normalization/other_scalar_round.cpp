// ClickHouse's numeric guards for BigQuery and Snowflake calls: ROUND, whose
// half-away-from-zero rounding of floats ClickHouse does not share (its
// roundBankers serves half-to-even), the quotient kind that decides how
// SAFE_DIVIDE is written, and the float SAFE_DIVIDE that yields NULL where
// ClickHouse would give an infinity.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/other_scalar.h"
#include "normalization/other_scalar_arms.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick {

namespace {
using K = Kind;
using NK = NumericKind;
using DT = ast::DataType;
using other_scalar::fresh;
using other_scalar::fresh_call;

bool is_exact(NK k) { return k == NK::Decimal || k == NK::Integer; }

// The rounding modes named by a string literal, after ASCII upper-casing.
enum class Mode : std::uint8_t { HalfEven, HalfAwayFromZero, Other };

Mode rounding_mode(const Expression& m) {
  const std::string* text = plain_string_text(m);
  if (!text) return Mode::Other;
  const std::string upper = ascii_upper(*text);
  if (upper == "HALF_TO_EVEN" || upper == "ROUND_HALF_EVEN") return Mode::HalfEven;
  if (upper == "HALF_AWAY_FROM_ZERO" || upper == "ROUND_HALF_AWAY_FROM_ZERO") return Mode::HalfAwayFromZero;
  return Mode::Other;
}

// x itself when it already is a cast to a float type, else CAST(x AS DOUBLE).
Expression as_float(Expression x) {
  if (const auto* cast = x.get_if<K::Cast>(); cast && numeric_kind_of_type(cast->to) == NK::Float) return x;
  return make_cast(std::move(x), DT{DT::Double{}});
}

}  // namespace

Result<Expression> normalize_round_for_clickhouse(std::vector<Expression> args,
                                                  const NormalizationContext& c) {
  const NK kind = infer_numeric_kind(args[0]);
  const std::size_t n = args.size();
  if (n >= 4) return fresh_call("ROUND", std::move(args));
  if (n <= 2) {
    if (is_exact(kind)) return fresh_call("ROUND", std::move(args));
    const HalfAwayRoundNames& round = source_row(c).half_away_round;
    TW_CHECK(refuse(c, kind == NK::Float
                           ? std::string(round.call) + " over " + std::string(round.float_input) +
                                 " uses half-away-from-zero rounding, which ClickHouse cannot preserve"
                           : std::string(round.call) + " with an unresolved input type cannot be preserved"));
    return fresh_call("ROUND", std::move(args));
  }
  const Mode mode = rounding_mode(args[2]);
  Expression x = std::move(args[0]);
  Expression d = std::move(args[1]);
  if (mode == Mode::HalfEven) return fresh("roundBankers", std::move(x), std::move(d));
  if (mode == Mode::HalfAwayFromZero && is_exact(kind)) return fresh("ROUND", std::move(x), std::move(d));
  TW_CHECK(refuse(
      c, std::string(source_row(c).half_away_round.call) + " mode cannot be preserved for ClickHouse"));
  return fresh("ROUND", std::move(x), std::move(d));
}

Result<Expression> round_node_for_clickhouse(Expression node, const NormalizationContext& c) {
  std::vector<Expression> args;
  if (auto* f = node.get_if<K::Function>()) {
    if (f->args.empty()) return node;
    args = std::move(f->args);
  } else if (auto* r = node.get_if<K::Round>()) {
    args.push_back(std::move(r->this_));
    if (r->decimals) args.push_back(std::move(*r->decimals));
  } else {
    return node;
  }
  return normalize_round_for_clickhouse(std::move(args), c);
}

namespace other_scalar {

NumericKind quotient_numeric_kind(const Expression& x, const Expression& y) {
  const NK kx = infer_numeric_kind(x);
  const NK ky = infer_numeric_kind(y);
  if (kx == NK::Float || ky == NK::Float) return NK::Float;
  if (kx == NK::Unknown || ky == NK::Unknown) return NK::Unknown;
  if (kx == NK::Integer && ky == NK::Integer) return NK::Float;
  return NK::Decimal;
}

// IF(NOT (isNaN(x) OR isNaN(y)) AND (y = 0 OR (isFinite(x) AND isFinite(y)
// AND NOT isFinite(x / y))), NULL, x / y): a NaN operand still gives NaN,
// while a zero divisor or an overflow of finite operands gives NULL.
Result<Expression> build_float_safe_divide(Expression x, Expression y, const NormalizationContext& c) {
  Expression xc = as_float(std::move(x));
  Expression yc = as_float(std::move(y));
  auto copy = [&](const Expression& e) { return c.copy(e); };
  TW_TRY(Expression x1, copy(xc));
  TW_TRY(Expression x2, copy(xc));
  TW_TRY(Expression x3, copy(xc));
  TW_TRY(Expression y1, copy(yc));
  TW_TRY(Expression y2, copy(yc));
  TW_TRY(Expression y3, copy(yc));
  TW_TRY(Expression y4, copy(yc));
  Expression nan_test =
      make_not(make_paren(make_or(fresh("isNaN", std::move(x1)), fresh("isNaN", std::move(y1)))));
  Expression overflow_test =
      make_and(make_and(fresh("isFinite", std::move(x2)), fresh("isFinite", std::move(y2))),
               make_not(fresh("isFinite", make_binary<K::Div>(std::move(x3), std::move(y3)))));
  Expression failure_test = make_paren(make_or(
      make_binary<K::Eq>(std::move(y4), make_number_literal(std::int64_t{0})), std::move(overflow_test)));
  ast::IfFunc i;
  i.condition = make_and(std::move(nan_test), std::move(failure_test));
  i.true_value = Expression::make<K::Null>();
  i.false_value = make_binary<K::Div>(std::move(xc), std::move(yc));
  return Expression::make<K::IfFunc>(std::move(i));
}

}  // namespace other_scalar

}  // namespace tarnwick
