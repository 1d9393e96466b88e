/*
 * Both checks split the text into unsigned 32-bit pieces with split_and_parse_u32, then test the
 * number of pieces, the byte length and the ranges. The parser accepts pieces of any digit count,
 * so 2024-1-5 parses well and is turned down only by the ten-byte test. Nothing is stored between
 * calls; failure is an empty optional or false.
 */
#include "optimizer/temporal_text.h"

#include <limits>

#include "text.h"

namespace tarnwick {
namespace {

std::optional<std::uint32_t> parse_u32(std::string_view piece) {
  if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
  if (piece.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : piece) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Tested after each digit, so the 64-bit accumulator cannot wrap however long the piece is:
    // 4294967295 passes and 4294967296 ends the parse.
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

bool is_leap(std::uint32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

std::uint32_t days_in_month(std::uint32_t year, std::uint32_t month) {
  static constexpr std::uint32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<std::vector<std::uint32_t>> split_and_parse_u32(std::string_view text, char separator) {
  std::vector<std::uint32_t> out;
  while (true) {
    const std::size_t end = text.find(separator);
    // With no separator left, `end` is npos and the piece is the whole rest. An empty text or a
    // trailing separator gives an empty piece, which fails the whole split.
    auto value = parse_u32(text.substr(0, end));
    if (!value) return std::nullopt;
    out.push_back(*value);
    if (end == std::string_view::npos) return out;
    text.remove_prefix(end + 1);
  }
}

bool is_valid_date_text(std::string_view text) {
  const auto parts = split_and_parse_u32(text, '-');
  if (!parts || parts->size() != 3) return false;
  const std::uint32_t year = (*parts)[0], month = (*parts)[1], day = (*parts)[2];
  // Has to precede days_in_month, which indexes its table with month - 1.
  if (month < 1 || month > 12) return false;
  return text.size() == 10 && year >= 1 && year <= 9999 && day >= 1 && day <= days_in_month(year, month);
}

bool is_valid_time_text(std::string_view text) {
  const std::size_t dot = text.find('.');
  const std::string_view clock = text.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
  const auto parts = split_and_parse_u32(clock, ':');
  if (!parts || parts->size() != 3) return false;
  if (clock.size() != 8 || (*parts)[0] > 23 || (*parts)[1] > 59 || (*parts)[2] > 59) return false;
  return fraction.size() <= 6 && (fraction.empty() || all_digits(fraction));
}

}  // namespace tarnwick
