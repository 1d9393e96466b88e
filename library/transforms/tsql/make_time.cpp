/*
 * Splits a seconds argument into whole seconds and microseconds for TIMEFROMPARTS. A constant is
 * read from its text as a decimal and split here, so the call gets plain numbers. Any other
 * argument becomes SQL that rounds to a BIGINT count of microseconds and splits it with division
 * and modulo.
 */
#include "transforms/tsql/make_time.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "expressions/nodes/common/binary_op.h"
#include "expressions/nodes/common/cast.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "stack.h"
#include "transforms/rewrite_trim/tsql_string_functions.h"
#include "transforms/tsql/node_forms.h"
#include "tree/build.h"
#include "tree/node_queries.h"

namespace tarnwick {

namespace {

constexpr std::int64_t kMicros = 1000000;

// The microseconds of a number literal's text (digits, an optional point
// and an optional exponent), exactly: the text is read as a decimal, not as
// a binary floating value, and rounded half away from zero; nothing for
// another text or a value above the largest 64-bit count of microseconds.
std::optional<std::int64_t> exact_microseconds(std::string_view text) {
  // Holds the digits without leading zeros, while exponent is the power of ten that scales them.
  // 0.05 gives digits 5 and exponent -2; the shift is then 4 and the result 50000.
  std::string digits;
  std::int64_t exponent = 0;
  std::size_t i = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      if (!(digits.empty() && c == '0')) digits += c;
      if (point) --exponent;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // A text without a digit, such as a lone point, is no number; a leading minus sign stops the
  // loop at once and also ends here.
  if (i == 0 || (i == 1 && point)) return std::nullopt;
  if (i < text.size()) {
    if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    std::int64_t e = 0;
    for (; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      e = e * 10 + (text[i] - '0');
      // The bound keeps e far from overflow however many digits follow.
      if (e > 1000) return std::nullopt;
    }
    exponent += negative ? -e : e;
  }
  // Microseconds: digits times ten to the power (exponent + 6).
  const std::int64_t shift = exponent + 6;
  const auto length = static_cast<std::int64_t>(digits.size());
  const std::int64_t whole_length = length + shift;
  if (whole_length > 19) return std::nullopt;
  std::int64_t u = 0;
  for (std::int64_t k = 0; k < whole_length; ++k) {
    const int digit = k < length ? digits[static_cast<std::size_t>(k)] - '0' : 0;
    if (u > (INT64_MAX - digit) / 10) return std::nullopt;
    u = u * 10 + digit;
  }
  // Rounds on the first digit dropped. 12.3456785 has nine digits and whole_length 8, so u is
  // 12345678 and the final 5 lifts it to 12345679. A negative whole_length means less than a tenth
  // of a microsecond, which stays 0.
  if (whole_length >= 0 && whole_length < length && digits[static_cast<std::size_t>(whole_length)] >= '5')
    ++u;
  if (u > 9223372036854775000) return std::nullopt;
  return u;
}

}  // namespace

std::optional<std::pair<std::int64_t, std::int64_t>> seconds_literal_parts(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<Kind::Paren>()) x = &p->this_;
  if (const auto* lit = x->get_if<Kind::Literal>()) {
    const auto* n = lit->get_if<ast::Literal::Number>();
    if (!n) return std::nullopt;
    const std::optional<std::int64_t> u = exact_microseconds(n->_0);
    if (!u) return std::nullopt;
    return std::pair{*u / kMicros, *u % kMicros};
  }
  if (x->is(Kind::Cast) || x->is(Kind::TryCast) || x->is(Kind::SafeCast)) {
    const ast::Cast& c = *cast_record(*x);
    if (!is_numeric_type(c.to)) return std::nullopt;
    const auto inner = stack::grow_stack([&] { return seconds_literal_parts(c.this_); });
    // Zero is the same in every numeric type, so it passes through any numeric cast. Other values
    // pass only through floating casts, because CAST(1.7 AS INT) would change the seconds.
    if (inner && inner->first == 0 && inner->second == 0) return inner;
    const bool floating = std::holds_alternative<ast::DataType::Float>(c.to.value) ||
                          std::holds_alternative<ast::DataType::Double>(c.to.value);
    return floating ? inner : std::nullopt;
  }
  return std::nullopt;
}

Expression make_time_as_timefromparts(std::vector<Expression> args) {
  // Takes the arguments from the back, so args must hold at least three.
  Expression s = std::move(args.back());
  args.pop_back();
  Expression m = std::move(args.back());
  args.pop_back();
  Expression h = std::move(args.back());
  std::vector<Expression> out;
  out.push_back(std::move(h));
  out.push_back(std::move(m));
  if (const auto parts = seconds_literal_parts(s)) {
    out.push_back(tsql::number(parts->first));
    out.push_back(tsql::number(parts->second));
    // The fraction counts units of the given precision: 12.5 gives 12, 500000, 6, and 12 gives 12,
    // 0, 0.
    out.push_back(tsql::number(parts->second != 0 ? 6 : 0));
  } else {
    std::vector<Expression> round_args;
    round_args.push_back(make_binary<Kind::Mul>(std::move(s), tsql::number(kMicros)));
    round_args.push_back(tsql::number(0));
    // Rounding comes before the split, so 1.9999996 becomes 2000000 and gives 2 and 0. The BIGINT
    // cast makes the division below drop the fraction.
    Expression micros = tsql::cast_to(make_function_expression("ROUND", std::move(round_args)),
                                      ast::DataType{ast::DataType::BigInt{}});
    out.push_back(make_binary<Kind::Div>(micros, tsql::number(kMicros)));
    out.push_back(make_binary<Kind::Mod>(std::move(micros), tsql::number(kMicros)));
    out.push_back(tsql::number(6));
  }
  return make_function_expression("TIMEFROMPARTS", std::move(out));
}

}  // namespace tarnwick
