/*
 * Independent helpers for the transforms: they pick an unused name, check date and timestamp text
 * by shape and range, take the front of a JSON array and refuse lateral table functions. The text
 * checks build on one another, as is_iso_timestamp passes the first ten bytes to is_iso_date and
 * both read numbers through unsigned_number. No state is kept between calls.
 */
#include "transforms/helpers.h"

#include <charconv>
#include <optional>
#include <utility>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/iter.h"

namespace tarnwick {

// The result is not added to taken, so a caller that needs several names must insert each one
// before asking again. With x and x_2 taken, x gives x_3.
std::string unique_name(const std::set<std::string, std::less<>>& taken, std::string_view name) {
  if (taken.find(name) == taken.end()) return std::string(name);
  for (std::uint64_t n = 2;; ++n) {
    std::string candidate = std::string(name) + "_" + std::to_string(n);
    if (taken.find(candidate) == taken.end()) return candidate;
  }
}

namespace {

// Digits with an optional leading "+"; a lone sign is no number.
std::optional<std::uint32_t> unsigned_number(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (!all_digits(s)) return std::nullopt;
  std::uint32_t v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // A value too large for 32 bits fails in from_chars and gives none instead of wrapping.
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

bool is_iso_date(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  std::string_view year = text.substr(0, 4);
  std::uint32_t y = 0;
  if (all_digits(year)) {
    y = *unsigned_number(year);
  } else if (year[0] == '+' && all_digits(year.substr(1))) {
    y = *unsigned_number(year.substr(1));
  } else {
    return false;
  }
  auto month = unsigned_number(text.substr(5, 2));
  auto day = unsigned_number(text.substr(8, 2));
  // The month must be known to lie in 1 to 12 before it indexes kDays below.
  if (!month || !day || *month < 1 || *month > 12 || *day < 1) return false;
  // 1900 divides by 100 but not by 400, so its February has 28 days; that of 2000 has 29.
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  static constexpr std::uint32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const std::uint32_t max = *month == 2 && leap ? 29 : kDays[*month - 1];
  return *day <= max;
}

bool is_iso_timestamp(std::string_view text) {
  if (text.size() < 10) return false;
  if (text.size() == 10) return is_iso_date(text);
  // Byte 10 must start a character.
  if ((static_cast<unsigned char>(text[10]) & 0xC0) == 0x80) return false;
  if (!is_iso_date(text.substr(0, 10)) || (text[10] != ' ' && text[10] != 'T')) return false;
  std::string_view time = text.substr(11);
  // The offset is cut before the fraction: 10:20:30.5+02:00 becomes 10:20:30.5 and then 10:20:30.
  if (std::size_t plus = time.find('+'); plus != std::string_view::npos) {
    time = time.substr(0, plus);
  } else if (std::size_t minus = time.rfind('-'); minus != std::string_view::npos) {
    time = time.substr(0, minus);
  } else if (std::size_t z = time.find('Z'); z != std::string_view::npos) {
    time = time.substr(0, z);
  }
  if (std::size_t dot = time.find('.'); dot != std::string_view::npos) time = time.substr(0, dot);
  if (time.size() != 5 && time.size() < 8) return false;
  std::string_view fields[3];
  std::size_t count = 0;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t colon = time.find(':', pos);
    // fields has three slots, so a fourth part must be caught before it is stored.
    if (count == 3) return false;
    fields[count++] =
        time.substr(pos, colon == std::string_view::npos ? std::string_view::npos : colon - pos);
    if (colon == std::string_view::npos) break;
    pos = colon + 1;
  }
  if (count < 2) return false;
  auto hour = unsigned_number(fields[0]);
  auto minute = unsigned_number(fields[1]);
  if (!hour || *hour >= 24 || !minute || *minute >= 60) return false;
  if (count == 3) {
    auto second = unsigned_number(fields[2]);
    if (!second || *second >= 60) return false;
  }
  return true;
}

// An empty array gives a default JsonValue. Otherwise the remaining elements move up, so repeated
// calls consume the array from the front.
ast_json::JsonValue take_first_json_element(ast_json::JsonValue::Array& array) {
  if (array.empty()) return ast_json::JsonValue();
  ast_json::JsonValue first = std::move(array.front());
  array.erase(array.begin());
  return first;
}

// The node comes back unchanged when it is no lateral function call or calls UNNEST. Other calls
// end in a refusal either way; the walk just chooses the message, as one Column node among the
// arguments selects the more specific text.
Result<Expression> report_lateral_table_call(Expression node, std::string_view dialect) {
  const auto* lateral = node.get_if<Kind::Lateral>();
  const auto* f = lateral ? lateral->this_.get_if<Kind::Function>() : nullptr;
  if (!f || word_equal(f->name, "UNNEST")) return node;
  for (const Expression& arg : f->args) {
    DfsIter walk(arg);
    for (const Expression* e = walk.next(); e; e = walk.next()) {
      if (e->is(Kind::Column)) {
        return refuse("a LATERAL table function whose arguments refer to an earlier table",
                      std::string(dialect));
      }
    }
  }
  return refuse("a LATERAL table function", std::string(dialect));
}

}  // namespace tarnwick
