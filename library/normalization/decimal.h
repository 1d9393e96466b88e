// Exact decimal numbers for the interval normalizer: a decimal text read
// into a signed 128-bit integer and a count of decimal places, and such a
// decimal turned into a whole number of a smaller unit. No floating point;
// every product is checked, and what does not fit is no result.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarnwick {

using Int128 = __int128;

// unscaled / 10^scale.
struct ExactDecimal {
  Int128 unscaled = 0;
  std::uint32_t scale = 0;
  bool operator==(const ExactDecimal&) const = default;
};

// 10^n, none above n = 38.
std::optional<Int128> checked_power_of_ten(std::uint64_t n);

// " 1.5 " -> (15, 1); "1.25e1" -> (125, 1); "1e3" -> (1000, 0). One optional
// sign, digits with at most one ".", an optional exponent with a signed
// 32-bit whole number; anything else, and anything that does not fit, none.
std::optional<ExactDecimal> parse_postgres_interval_text(std::string_view text);

// v * m / (10^n * d) rounded half away from zero; none on overflow or when
// the divisor is not positive.
std::optional<Int128> scale_by_power_of_ten(Int128 v, std::uint32_t n, Int128 m, Int128 d);

}  // namespace tarnwick
