/*
 * Reads a decimal text into a 128-bit integer with a count of places, and rescales such a value to
 * a whole number by one rounded division. The reader takes off the exponent first, then the sign,
 * then splits at the dot and folds the digits of both parts into one integer. Arithmetic that
 * could leave the 128 bits is checked, and a step that fails gives an empty result. No state is
 * kept; reader and rescaler share one bounded power-of-ten helper.
 */
#include "normalization/decimal.h"

#include <string_view>

#include "parser/core/core.h"
#include "text.h"

namespace tarnwick {

namespace {

// An empty part passes, so "5." and ".5" can be read; a caller that needs a digit tests for
// emptiness itself.
bool digits_or_empty(std::string_view s) { return s.empty() || all_digits(s); }

// A signed 32-bit decimal whole number with one optional sign.
std::optional<std::int64_t> parse_exponent(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || !digits_or_empty(s)) return std::nullopt;
  std::int64_t value = 0;
  for (char c : s) {
    value = value * 10 + (c - '0');
    // Tested digit by digit, so a long text cannot overflow value; 2^31 still passes here, as
    // -2147483648 is in range.
    if (value > (std::int64_t{1} << 31)) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Int128> checked_power_of_ten(std::uint64_t n) {
  if (n > 38) return std::nullopt;
  // Binary powering over the bits of n: 10, 10^2, 10^4, 10^8, 10^16, 10^32.
  Int128 result = 1;
  Int128 factor = 10;
  for (std::uint64_t bits = n; bits != 0; bits >>= 1) {
    if ((bits & 1) != 0 && __builtin_mul_overflow(result, factor, &result)) return std::nullopt;
    // For n = 38 the factor stops at 10^32; one more squaring, 10^64, would overflow and lose a
    // valid result.
    if ((bits >> 1) != 0 && __builtin_mul_overflow(factor, factor, &factor)) return std::nullopt;
  }
  return result;
}

std::optional<ExactDecimal> parse_postgres_interval_text(std::string_view text) {
  text = trim_unicode_space(text);
  if (text.empty()) return std::nullopt;
  std::string_view mantissa = text;
  std::int64_t exponent = 0;
  if (auto e = text.find_first_of("eE"); e != std::string_view::npos) {
    auto parsed = parse_exponent(text.substr(e + 1));
    if (!parsed) return std::nullopt;
    exponent = *parsed;
    mantissa = text.substr(0, e);
  }
  bool negative = false;
  if (!mantissa.empty() && (mantissa[0] == '+' || mantissa[0] == '-')) {
    negative = mantissa[0] == '-';
    mantissa.remove_prefix(1);
  }
  std::string_view whole = mantissa;
  std::string_view fraction;
  if (auto dot = mantissa.find('.'); dot != std::string_view::npos) {
    whole = mantissa.substr(0, dot);
    fraction = mantissa.substr(dot + 1);
  }
  if (whole.empty() && fraction.empty()) return std::nullopt;
  if (!digits_or_empty(whole) || !digits_or_empty(fraction)) return std::nullopt;
  Int128 u = 0;
  for (std::string_view part : {whole, fraction}) {
    for (char c : part) {
      if (__builtin_mul_overflow(u, 10, &u) || __builtin_add_overflow(u, c - '0', &u)) return std::nullopt;
    }
  }
  if (negative) u = -u;
  if (fraction.size() > UINT32_MAX) return std::nullopt;
  const auto f = static_cast<std::int64_t>(fraction.size());
  if (exponent >= 0) {
    if (f > exponent) return ExactDecimal{u, static_cast<std::uint32_t>(f - exponent)};
    // "1.5e3" has f = 1 and exponent 3: 15 * 10^2 = 1500 with no places left.
    auto p = checked_power_of_ten(static_cast<std::uint64_t>(exponent - f));
    Int128 scaled = 0;
    if (!p || __builtin_mul_overflow(u, *p, &scaled)) return std::nullopt;
    return ExactDecimal{scaled, 0};
  }
  // "1.5e-2" gives 1 + 2 = 3 places, (15, 3).
  const std::int64_t scale = f - exponent;
  if (scale > 38) return std::nullopt;
  return ExactDecimal{u, static_cast<std::uint32_t>(scale)};
}

std::optional<Int128> scale_by_power_of_ten(Int128 v, std::uint32_t n, Int128 m, Int128 d) {
  auto p = checked_power_of_ten(n);
  if (!p) return std::nullopt;
  Int128 den = 0;
  Int128 num = 0;
  if (__builtin_mul_overflow(*p, d, &den) || __builtin_mul_overflow(v, m, &num)) return std::nullopt;
  if (den <= 0) return std::nullopt;
  Int128 q = num / den;
  const Int128 r = num - q * den;
  // |r| < den, so 2|r| is compared as |r| >= den - |r| without overflow.
  const Int128 abs_r = r < 0 ? -r : r;
  // 25 / 10 leaves q = 2 and r = 5; 5 >= 10 - 5 moves q to 3, and -25 / 10 goes to -3.
  if (abs_r >= den - abs_r) {
    if (__builtin_add_overflow(q, num >= 0 ? 1 : -1, &q)) return std::nullopt;
  }
  return q;
}

}  // namespace tarnwick
