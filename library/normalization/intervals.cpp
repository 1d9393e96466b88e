/*
 * Turns interval arithmetic from PostgreSQL-like sources into nested DATEADD calls for T-SQL
 * targets and hands other nodes on to the date arithmetic and residual rewrites. The interval text
 * is parsed into an accumulator of three separate totals, months, days and microseconds, with two
 * flags telling whether date or time fields occurred. The rewrite weighs that accumulator against
 * the class of the left operand and then declines, refuses or builds the calls. Parsers report
 * failure by false or an empty optional and may leave the accumulator half filled, so it has to be
 * dropped then. The kind set and the may-change test at the end predict what the last step can
 * touch and must stay in line with normalize_postgres_interval.
 */
#include "normalization/intervals.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/common/this_expressions_record.h"
#include "expressions/nodes/common/unary_func.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "normalization/categories.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/residual.h"
#include "parser/core/core.h"
#include "text.h"
#include "transforms/date_arithmetic/date_arithmetic.h"
#include "transforms/refusal.h"
#include "tree/build.h"
#include "tree/kind_set.h"
#include "tree/node_queries.h"

namespace tarnwick {

using K = Kind;
using namespace norm;
using F = IntervalField;
using DT = ast::DataType;

namespace {

// A day counts as exactly 24 hours here. The units are Int128 so that products with them are
// computed in the same wide type as the accumulator totals.
constexpr Int128 kMicrosPerDay = 86400000000;
constexpr Int128 kMicrosPerHour = 3600000000;
constexpr Int128 kMicrosPerMinute = 60000000;
constexpr Int128 kMicrosPerSecond = 1000000;

// One accepted spelling of a field, in lower case because lookups fold their input first. Short
// forms are easy to confuse: "m", "mi" and "n" are minutes, while "mm" and "mon" are months.
struct FieldWord {
  std::string_view word;
  F field;
};
// Sorted by word.
constexpr std::array kFieldWords{
    FieldWord{"c", F::Century},
    FieldWord{"cent", F::Century},
    FieldWord{"cents", F::Century},
    FieldWord{"centuries", F::Century},
    FieldWord{"century", F::Century},
    FieldWord{"d", F::Day},
    FieldWord{"day", F::Day},
    FieldWord{"days", F::Day},
    FieldWord{"dd", F::Day},
    FieldWord{"dec", F::Decade},
    FieldWord{"decade", F::Decade},
    FieldWord{"decades", F::Decade},
    FieldWord{"decs", F::Decade},
    FieldWord{"h", F::Hour},
    FieldWord{"hh", F::Hour},
    FieldWord{"hour", F::Hour},
    FieldWord{"hours", F::Hour},
    FieldWord{"hr", F::Hour},
    FieldWord{"hrs", F::Hour},
    FieldWord{"m", F::Minute},
    FieldWord{"mi", F::Minute},
    FieldWord{"microsecond", F::Microsecond},
    FieldWord{"microseconds", F::Microsecond},
    FieldWord{"mil", F::Millennium},
    FieldWord{"millennia", F::Millennium},
    FieldWord{"millennium", F::Millennium},
    FieldWord{"millisecond", F::Millisecond},
    FieldWord{"milliseconds", F::Millisecond},
    FieldWord{"mils", F::Millennium},
    FieldWord{"min", F::Minute},
    FieldWord{"mins", F::Minute},
    FieldWord{"minute", F::Minute},
    FieldWord{"minutes", F::Minute},
    FieldWord{"mm", F::Month},
    FieldWord{"mon", F::Month},
    FieldWord{"mons", F::Month},
    FieldWord{"month", F::Month},
    FieldWord{"months", F::Month},
    FieldWord{"ms", F::Millisecond},
    FieldWord{"msec", F::Millisecond},
    FieldWord{"msecs", F::Millisecond},
    FieldWord{"n", F::Minute},
    FieldWord{"nanosecond", F::Nanosecond},
    FieldWord{"nanoseconds", F::Nanosecond},
    FieldWord{"ns", F::Nanosecond},
    FieldWord{"nsec", F::Nanosecond},
    FieldWord{"nsecs", F::Nanosecond},
    FieldWord{"q", F::Quarter},
    FieldWord{"qq", F::Quarter},
    FieldWord{"qtr", F::Quarter},
    FieldWord{"qtrs", F::Quarter},
    FieldWord{"quarter", F::Quarter},
    FieldWord{"quarters", F::Quarter},
    FieldWord{"s", F::Second},
    FieldWord{"sec", F::Second},
    FieldWord{"second", F::Second},
    FieldWord{"seconds", F::Second},
    FieldWord{"secs", F::Second},
    FieldWord{"ss", F::Second},
    FieldWord{"us", F::Microsecond},
    FieldWord{"usec", F::Microsecond},
    FieldWord{"usecs", F::Microsecond},
    FieldWord{"w", F::Week},
    FieldWord{"week", F::Week},
    FieldWord{"weeks", F::Week},
    FieldWord{"wk", F::Week},
    FieldWord{"wks", F::Week},
    FieldWord{"ww", F::Week},
    FieldWord{"y", F::Year},
    FieldWord{"year", F::Year},
    FieldWord{"years", F::Year},
    FieldWord{"yr", F::Year},
    FieldWord{"yrs", F::Year},
    FieldWord{"yy", F::Year},
    FieldWord{"yyyy", F::Year},
};

// The lookup is a binary search, so a word added out of order could make other words unfindable;
// this stops the build instead.
static_assert(std::is_sorted(kFieldWords.begin(), kFieldWords.end(),
                             [](const FieldWord& a, const FieldWord& b) { return a.word < b.word; }));

// The range from tab to carriage return also takes in newline, vertical tab and form feed.
bool is_blank(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }
bool is_word_char(char ch) { return is_ascii_alnum(ch) || ch == '_'; }

// Adds in place and returns false on Int128 overflow; the total is not usable after that.
bool add_checked(Int128& into, Int128 value) { return !__builtin_add_overflow(into, value, &into); }
// Adds v times m / d, where v stands for unscaled / 10^scale. For "1.5" hours that is 15 with
// scale 1 times 3600000000, so 5400000000 microseconds. An empty result of the scaling counts as
// failure, like an overflow of the sum.
bool add_scaled(Int128& into, const ExactDecimal& v, Int128 m, Int128 d) {
  auto scaled = scale_by_power_of_ten(v.unscaled, v.scale, m, d);
  return scaled && add_checked(into, *scaled);
}

// Relies on the order of the enum, which runs from the coarsest field to the finest with Day as
// the last date field.
bool is_date_field(F f) { return f <= F::Day; }

// |micros| of a whole day or more moves into days.
bool carry_whole_days(IntervalAccumulator& acc) {
  // Amounts under a day in either direction stay as they are, so the sign of micros may differ
  // from that of days.
  if (acc.micros > -kMicrosPerDay && acc.micros < kMicrosPerDay) return true;
  // Division truncates toward zero, so the remainder keeps its sign: 25 hours become 1 day and 1
  // hour, and -25 hours become -1 day and -1 hour.
  const Int128 q = acc.micros / kMicrosPerDay;
  acc.micros -= q * kMicrosPerDay;
  return add_checked(acc.days, q);
}

// Subtracting from zero with a check catches the lowest Int128, which has no positive counterpart.
bool negate(Int128& v) { return !__builtin_sub_overflow(Int128{0}, v, &v); }
// Stops at the first total that cannot be negated, which leaves the accumulator with mixed signs;
// callers give up on false.
bool negate_all(IntervalAccumulator& acc) {
  return negate(acc.months) && negate(acc.days) && negate(acc.micros);
}

// Remainder with the sign of the dividend (C++ `%`).
void truncate_to_multiple(Int128& v, Int128 unit) { v -= v % unit; }

// The tokens are views into text, so the string behind it must outlive them. Runs of blanks count
// as one separator, and blank or empty text gives no tokens.
std::vector<std::string_view> split_at_space(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_blank(text[i])) ++i;
    std::size_t start = i;
    while (i < text.size() && !is_blank(text[i])) ++i;
    if (i > start) tokens.push_back(text.substr(start, i - start));
  }
  return tokens;
}

// The flag is set even when the token is a zero time such as "00:00", since it records which
// fields were written, not their amounts.
bool read_time_token(IntervalAccumulator& acc, std::string_view token) {
  auto micros = parse_interval_time_text(token);
  acc.has_time_part = true;
  return micros && add_checked(acc.micros, *micros);
}

// "1-2", "-1-2": years and months of the SQL-standard year-month form.
std::optional<Int128> year_month_token(std::string_view token) {
  // The sign is taken off first because it covers both numbers: "-1-2" is -(1 * 12 + 2) = -14
  // months, not -12 + 2.
  Int128 sign = 1;
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
    sign = token[0] == '-' ? -1 : 1;
    token.remove_prefix(1);
  }
  // The search starts at the second character, so a dash in first place is not taken for the
  // separator.
  const auto dash = token.find('-', 1);
  if (token.empty() || dash == std::string_view::npos) return std::nullopt;
  std::string_view before = token.substr(0, dash);
  std::string_view after = token.substr(dash + 1);
  if (after.empty() || after.find('-') != std::string_view::npos) return std::nullopt;
  // Integer parsing refuses an exponent, so "1e-3" fails on "1e" and is left for the caller to
  // read as a plain number.
  auto years = parse_integer_text(before);
  auto months = parse_integer_text(after);
  if (!years || !months) return std::nullopt;
  Int128 total = 0;
  // The month number has no upper limit: "1-14" gives 26 months.
  if (__builtin_mul_overflow(*years, 12, &total) || !add_checked(total, *months) ||
      __builtin_mul_overflow(total, sign, &total)) {
    return std::nullopt;
  }
  return total;
}

// Reads the blank-separated form, where a token is a time, a year-month pair, or a number whose
// meaning depends on the token after it. Components add up, so "1 day 2 days" is 3 days. Returns
// false for empty text and for anything that fits none of these shapes.
bool read_token_form(IntervalAccumulator& acc, std::string_view text,
                     const std::optional<IntervalFieldRange>& range) {
  const auto tokens = split_at_space(text);
  if (tokens.empty()) return false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::string_view token = tokens[i];
    if (token.find(':') != std::string_view::npos) {
      if (!read_time_token(acc, token)) return false;
      continue;
    }
    // Tried before the number because a year-month pair carries its own unit and needs no word
    // after it.
    if (auto months = year_month_token(token)) {
      acc.has_date_part = true;
      if (!add_checked(acc.months, *months)) return false;
      continue;
    }
    auto value = parse_postgres_interval_text(token);
    if (!value) return false;
    const bool has_next = i + 1 < tokens.size();
    // A number followed by a field word or a time uses up both tokens, hence the extra step of i
    // in both branches.
    if (has_next) {
      if (auto field = parse_interval_field_word(tokens[i + 1])) {
        if (!add_interval_component(acc, *value, *field)) return false;
        ++i;
        continue;
      }
      // A bare number directly before a time counts days: "3 04:05:06" is 3 days plus 4 hours, 5
      // minutes and 6 seconds.
      if (tokens[i + 1].find(':') != std::string_view::npos) {
        acc.has_date_part = true;
        if (!add_interval_days(acc, *value, 1) || !read_time_token(acc, tokens[i + 1])) return false;
        ++i;
        continue;
      }
      return false;
    }
    // Only a number standing alone may go without a unit, so "1 day 2" is refused. It takes the
    // first field of the declared range, or seconds when no range is declared: "90" becomes 90
    // seconds.
    if (tokens.size() != 1) return false;
    if (!add_interval_component(acc, *value, range ? range->start : F::Second)) return false;
  }
  return true;
}

// Letters are accepted in either case. T is no unit but switches the reader to the time part.
bool is_designator(char c) {
  switch (fold_upper(c)) {
    case 'Y':
    case 'M':
    case 'W':
    case 'D':
    case 'H':
    case 'S':
    case 'T':
      return true;
    default:
      return false;
  }
}

// The ISO 8601 forms, the text after "P": designators or P0001-02-03T04:05:06.
bool read_iso_form(IntervalAccumulator& acc, std::string_view rest) {
  if (rest.empty()) return false;
  // The alternative form is recognised by its shape: exactly two dashes before the T and a colon
  // after it. Text that does not match goes on to the designator loop.
  const auto t = rest.find_first_of("Tt");
  if (t != std::string_view::npos) {
    std::string_view date = rest.substr(0, t);
    std::string_view time = rest.substr(t + 1);
    if (std::count(date.begin(), date.end(), '-') == 2 && time.find(':') != std::string_view::npos) {
      const auto d1 = date.find('-');
      const auto d2 = date.find('-', d1 + 1);
      auto years = parse_postgres_interval_text(date.substr(0, d1));
      auto months = parse_postgres_interval_text(date.substr(d1 + 1, d2 - d1 - 1));
      auto days = parse_postgres_interval_text(date.substr(d2 + 1));
      if (!years || !months || !days) return false;
      acc.has_date_part = true;
      acc.has_time_part = true;
      return add_scaled(acc.months, *years, 12, 1) && add_interval_component(acc, *months, F::Month) &&
             add_interval_component(acc, *days, F::Day) && read_time_token(acc, time);
    }
  }
  // Tells the two meanings of M apart: P1M is one month, PT1M is one minute.
  bool in_time = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    if (!is_designator(c)) continue;
    // The number is everything since the last designator. In "1Y2M" the Y at index 1 closes "1"
    // and moves start to 2, so the M closes "2".
    std::string_view number = rest.substr(start, i - start);
    start = i + 1;
    const char d = fold_upper(c);
    if (d == 'T') {
      // Digits right before the T have no unit, so "P3T4H" is refused.
      if (!number.empty()) return false;
      in_time = true;
      continue;
    }
    auto value = parse_postgres_interval_text(number);
    // A designator without a number, as in "PD", is refused as well.
    if (number.empty() || !value) return false;
    F field = F::Second;
    switch (d) {
      case 'Y':
        field = F::Year;
        break;
      case 'M':
        field = in_time ? F::Minute : F::Month;
        break;
      case 'W':
        field = F::Week;
        break;
      case 'D':
        field = F::Day;
        break;
      case 'H':
        field = F::Hour;
        break;
      default:
        field = F::Second;
        break;
    }
    if (!add_interval_component(acc, *value, field)) return false;
  }
  // Characters left after the last designator, like the 2 in "P1D2", make the whole text invalid.
  return start == rest.size();
}

// Only the fields down to the range's end are kept (INTERVAL '...' DAY TO
// HOUR drops minutes and seconds); false when the rounding of a seconds
// precision carries past the days range.
bool cut_to_range(IntervalAccumulator& acc, const IntervalFieldRange& range) {
  // Months per unit, indexed by the enum value of the fields from Millennium to Quarter, so the
  // order has to match the enum.
  static constexpr std::array<Int128, 5> kMonthUnits{12000, 1200, 120, 12, 3};
  // Only the end of the range cuts; fields coarser than its start are kept.
  const auto end = static_cast<std::size_t>(range.end);
  if (end < kMonthUnits.size()) {
    // With a range ending in years, 14 months become 12 and -14 become -12, since the cut goes
    // toward zero.
    truncate_to_multiple(acc.months, kMonthUnits[end]);
    acc.days = 0;
    acc.micros = 0;
    return true;
  }
  switch (range.end) {
    case F::Month:
      acc.days = 0;
      acc.micros = 0;
      return true;
    case F::Week:
      // The days total holds weeks too, so 10 days cut to weeks leave 7.
      truncate_to_multiple(acc.days, 7);
      acc.micros = 0;
      return true;
    case F::Day:
      acc.micros = 0;
      return true;
    case F::Hour:
      truncate_to_multiple(acc.micros, kMicrosPerHour);
      return true;
    case F::Minute:
      truncate_to_multiple(acc.micros, kMicrosPerMinute);
      return true;
    case F::Millisecond:
      truncate_to_multiple(acc.micros, 1000);
      return true;
    case F::Second:
      // Microseconds are the finest amount stored, so a precision of 6 or more has nothing to
      // round off.
      if (range.precision && *range.precision < 6) {
        // The exponent lies between 1 and 6 here, so the power exists and can be read without a
        // check. With precision 3, d is 1000 and 1234567 microseconds become 1235000.
        const Int128 d = *checked_power_of_ten(6 - *range.precision);
        // |micros| / d fits, so the rounded quotient times d does too.
        acc.micros = *scale_by_power_of_ten(acc.micros, 0, 1, d) * d;
        // Rounding can reach a full day: 23:59:59.999999 at precision 0 becomes 86400000000
        // microseconds, which turns into one day and no time.
        return carry_whole_days(acc);
      }
      return true;
    default:
      return true;
  }
}

// The unit enum starts at Year, three places after the start of the field enum, so the two convert
// by an offset of 3. A value is returned in every case, which is why callers dereference the
// result directly.
std::optional<F> field_of_unit(ast::IntervalUnit unit) {
  return static_cast<F>(static_cast<std::uint8_t>(unit) + 3);
}

// A bare word may be parsed as a column; one with a table qualifier cannot be a unit name and
// gives null.
const ast::Identifier* name_identifier(const Expression& e) {
  if (const auto* id = e.get_if<K::Identifier>()) return id;
  if (const auto* col = e.get_if<K::Column>(); col && !col->table) return &col->name;
  return nullptr;
}

std::optional<std::string_view> unit_name(const Expression& e) {
  if (const auto* id = name_identifier(e)) return std::string_view(id->name);
  if (const auto* v = e.get_if<K::Var>()) return std::string_view(v->this_);
  return std::nullopt;
}

}  // namespace

// Maps a word to its field regardless of case and surrounding space. The 16-byte buffer holds the
// longest table entries, at 12 letters, with room to spare; longer input cannot match and is
// turned away before folding, which also keeps the write inside the buffer.
std::optional<IntervalField> parse_interval_field_word(std::string_view text) {
  text = trim_unicode_space(text);
  std::array<char, 16> buffer{};
  if (text.empty() || text.size() > buffer.size()) return std::nullopt;
  const std::string_view lower = fold_lower_into(text, buffer.data());
  const auto* it = std::lower_bound(kFieldWords.begin(), kFieldWords.end(), lower,
                                    [](const FieldWord& row, std::string_view w) { return row.word < w; });
  if (it == kFieldWords.end() || it->word != lower) return std::nullopt;
  return it->field;
}

// Accepts whole numbers only. The text is tested for a point or exponent first, so "1.0" and "1e3"
// are refused even though their values are whole, and so is a number with space around it.
std::optional<Int128> parse_integer_text(std::string_view text) {
  if (text.find_first_of(".eE") != std::string_view::npos) return std::nullopt;
  auto d = parse_postgres_interval_text(text);
  if (!d || d->scale != 0 || trim_unicode_space(text).size() != text.size()) return std::nullopt;
  return d->unscaled;
}

// Reads "h:mm" or "h:mm:ss" with an optional fraction of a second into microseconds. The leading
// sign applies to the sum, so "-1:30" is -5400000000, minus one and a half hours. Hours have no
// upper limit besides overflow.
std::optional<Int128> parse_interval_time_text(std::string_view text) {
  Int128 sign = 1;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    sign = text[0] == '-' ? -1 : 1;
    text.remove_prefix(1);
  }
  std::array<std::string_view, 3> parts{};
  std::size_t count = 0;
  for (std::size_t start = 0;;) {
    const auto colon = text.find(':', start);
    // A fourth part would run past the array, so the check comes before the write.
    if (count == parts.size()) return std::nullopt;
    parts[count++] =
        text.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  if (count < 2) return std::nullopt;
  auto hours = parse_postgres_interval_text(parts[0]);
  auto minutes = parse_postgres_interval_text(parts[1]);
  if (!hours || hours->scale != 0 || !minutes || minutes->scale != 0) return std::nullopt;
  // Bounding the minutes first means their product with the unit below cannot overflow.
  if (minutes->unscaled < 0 || minutes->unscaled >= 60) return std::nullopt;
  Int128 total = 0;
  if (__builtin_mul_overflow(hours->unscaled, kMicrosPerHour, &total) ||
      !add_checked(total, minutes->unscaled * kMicrosPerMinute)) {
    return std::nullopt;
  }
  if (count == 3) {
    auto seconds = parse_postgres_interval_text(parts[2]);
    if (!seconds || seconds->unscaled < 0) return std::nullopt;
    auto limit = checked_power_of_ten(seconds->scale);
    // The limit of 60 is compared at the scale of the number, so no fraction is lost: "59.5" is
    // 595 against 600 and passes, "60.0" is 600 against 600 and fails.
    Int128 sixty = 0;
    if (!limit || __builtin_mul_overflow(*limit, 60, &sixty)) return std::nullopt;
    if (seconds->unscaled >= sixty) return std::nullopt;
    if (!add_scaled(total, *seconds, kMicrosPerSecond, 1)) return std::nullopt;
  }
  if (__builtin_mul_overflow(total, sign, &total)) return std::nullopt;
  return total;
}

// Adds value * multiplier days and moves a fraction of a day into microseconds. For 1.5 weeks the
// product is 15 * 7 = 105 at scale 1, which gives 10 whole days and a rest of 5, or half a day:
// 43200000000 microseconds.
bool add_interval_days(IntervalAccumulator& acc, ExactDecimal value, Int128 multiplier) {
  Int128 x = 0;
  if (__builtin_mul_overflow(value.unscaled, multiplier, &x)) return false;
  auto p = checked_power_of_ten(value.scale);
  if (!p) return false;
  const Int128 whole = x / *p;
  if (!add_checked(acc.days, whole)) return false;
  const Int128 rest = x - whole * *p;
  if (rest != 0) {
    // A fractional day counts as a time part, so a date operand will later be cast to a timestamp
    // even though no time field was written.
    acc.has_time_part = true;
    if (!add_scaled(acc.micros, ExactDecimal{rest, value.scale}, kMicrosPerDay, 1)) return false;
  }
  // Earlier time amounts and the new fraction together may exceed a day.
  return carry_whole_days(acc);
}

// Adds one amount of one field to the matching total. Years and the other fields counted in months
// keep their fraction only as months, so 1.5 years are 18 months; hours and finer fields go to
// microseconds without carrying into days.
bool add_interval_component(IntervalAccumulator& acc, ExactDecimal value, IntervalField field) {
  (is_date_field(field) ? acc.has_date_part : acc.has_time_part) = true;
  switch (field) {
    case F::Millennium:
      return add_scaled(acc.months, value, 12000, 1);
    case F::Century:
      return add_scaled(acc.months, value, 1200, 1);
    case F::Decade:
      return add_scaled(acc.months, value, 120, 1);
    case F::Year:
      return add_scaled(acc.months, value, 12, 1);
    case F::Quarter:
      return add_scaled(acc.months, value, 3, 1);
    case F::Month: {
      // A fraction of a month is turned into days at 30 days a month: 1.5 months become 1 month
      // and 5 * 30 at scale 1, which is 15 days.
      auto p = checked_power_of_ten(value.scale);
      if (!p) return false;
      const Int128 whole = value.unscaled / *p;
      if (!add_checked(acc.months, whole)) return false;
      const Int128 fraction = value.unscaled - whole * *p;
      return fraction == 0 || add_interval_days(acc, ExactDecimal{fraction, value.scale}, 30);
    }
    case F::Week:
      return add_interval_days(acc, value, 7);
    case F::Day:
      return add_interval_days(acc, value, 1);
    case F::Hour:
      return add_scaled(acc.micros, value, kMicrosPerHour, 1);
    case F::Minute:
      return add_scaled(acc.micros, value, kMicrosPerMinute, 1);
    case F::Second:
      return add_scaled(acc.micros, value, kMicrosPerSecond, 1);
    case F::Millisecond:
      return add_scaled(acc.micros, value, 1000, 1);
    case F::Microsecond:
      return add_scaled(acc.micros, value, 1, 1);
    case F::Nanosecond:
      // Nanoseconds are finer than the total can hold, so they are divided by 1000 into
      // microseconds.
      return add_scaled(acc.micros, value, 1, 1000);
  }
  return false;
}

// Takes digits with an optional plus sign, from a string or a number literal. A minus sign, a
// point, empty text or a value above the 32-bit range gives nothing.
std::optional<std::uint32_t> number_or_string_as_u32(const Expression& e) {
  const std::string* text = plain_string_text(e);
  if (text == nullptr) text = number_text(e);
  if (text == nullptr) return std::nullopt;
  std::string_view t = *text;
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  if (t.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char ch : t) {
    if (ch < '0' || ch > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(ch - '0');
    // Checked after each digit, so value is at most UINT32_MAX before the next multiplication and
    // the 64-bit arithmetic cannot wrap.
    if (value > UINT32_MAX) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

// Returns the field and, for a call form such as SECOND(3), its argument as a precision. The
// caller decides whether the precision means anything for that field.
std::optional<std::pair<IntervalField, std::optional<std::uint32_t>>> interval_field_from_expression(
    const Expression& e) {
  using Result = std::pair<IntervalField, std::optional<std::uint32_t>>;
  // A plain name settles the matter either way: an unknown word gives nothing and is not tried as
  // a call.
  if (auto name = unit_name(e)) {
    if (auto f = parse_interval_field_word(*name)) return Result{*f, std::nullopt};
    return std::nullopt;
  }
  static constexpr std::array<std::pair<K, F>, 7> kUnitCalls{{{K::Year, F::Year},
                                                              {K::Quarter, F::Quarter},
                                                              {K::Month, F::Month},
                                                              {K::Day, F::Day},
                                                              {K::Hour, F::Hour},
                                                              {K::Minute, F::Minute},
                                                              {K::Second, F::Second}}};
  for (const auto& [kind, field] : kUnitCalls) {
    if (e.kind() == kind) {
      // The cast depends on each kind in the table storing its data as a UnaryFunc; a kind with
      // another record must not be added there.
      const auto& call = *static_cast<const ast::UnaryFunc*>(e.payload());
      return Result{field, number_or_string_as_u32(call.this_)};
    }
  }
  // Unit words without a node kind of their own arrive as calls by name, and their first argument
  // is read as the precision.
  if (const auto* a = e.get_if<K::Anonymous>()) {
    auto name = unit_name(a->this_);
    if (!name) return std::nullopt;
    auto f = parse_interval_field_word(*name);
    if (!f) return std::nullopt;
    return Result{*f,
                  a->expressions.empty() ? std::nullopt : number_or_string_as_u32(a->expressions.front())};
  }
  return std::nullopt;
}

// A single unit becomes a range whose start and end are equal, which simple_form relies on. A
// precision survives only when the end is Second, and an unknown word in either place drops the
// whole range.
std::optional<IntervalFieldRange> interval_unit_spec_fields(const ast::IntervalUnitSpec& spec) {
  if (const auto* s = spec.get_if<ast::IntervalUnitSpec::Simple>()) {
    auto f = *field_of_unit(s->unit);
    return IntervalFieldRange{f, f, std::nullopt};
  }
  if (const auto* s = spec.get_if<ast::IntervalUnitSpec::Span>()) {
    return IntervalFieldRange{*field_of_unit(s->_0.this_), *field_of_unit(s->_0.expression), std::nullopt};
  }
  if (const auto* s = spec.get_if<ast::IntervalUnitSpec::ExprSpan>()) {
    auto start = interval_field_from_expression(s->_0.this_);
    auto end = interval_field_from_expression(s->_0.expression);
    if (!start || !end) return std::nullopt;
    return IntervalFieldRange{start->first, end->first, end->first == F::Second ? end->second : std::nullopt};
  }
  if (const auto* s = spec.get_if<ast::IntervalUnitSpec::Expr>()) {
    auto one = interval_field_from_expression(s->_0);
    if (!one) return std::nullopt;
    return IntervalFieldRange{one->first, one->first, one->first == F::Second ? one->second : std::nullopt};
  }
  return std::nullopt;
}

// The type may come as the built-in interval or as a custom type of that name, compared as a word.
bool is_interval_data_type(const DT& type) {
  if (type.is<DT::Interval>()) return true;
  const auto* custom = type.get_if<DT::Custom>();
  return custom != nullptr && word_equal(custom->name, "interval");
}

// Parses a whole interval literal. The outer marks "@" and "ago" come off first, then the ISO or
// the token form fills the totals, then the declared range cuts them, and "ago" flips the signs
// last. "-P1D ago" is therefore first -1 day and finally +1 day.
std::optional<IntervalAccumulator> read_postgres_interval(std::string_view text,
                                                          const std::optional<IntervalFieldRange>& range) {
  text = trim_unicode_space(text);
  if (!text.empty() && text[0] == '@') text = trim_unicode_space(text.substr(1));
  bool ago = false;
  if (text.size() >= 3 && word_equal(text.substr(text.size() - 3), "ago")) {
    ago = true;
    text = trim_unicode_space(text.substr(0, text.size() - 3));
  }
  IntervalAccumulator acc;
  // Looks past all leading signs to detect the ISO form, yet only one sign is removed below, so
  // "--P1D" is refused and not read as tokens.
  const auto first = text.find_first_not_of("+-");
  const bool iso = first != std::string_view::npos && fold_upper(text[first]) == 'P';
  if (iso) {
    Int128 sign = 1;
    std::string_view rest = text;
    if (rest[0] == '+' || rest[0] == '-') {
      sign = rest[0] == '-' ? -1 : 1;
      rest.remove_prefix(1);
    }
    if (rest.empty() || fold_upper(rest[0]) != 'P') return std::nullopt;
    if (!read_iso_form(acc, rest.substr(1))) return std::nullopt;
    // The sign before the P applies to the complete interval, on top of signs inside it.
    if (__builtin_mul_overflow(acc.months, sign, &acc.months) ||
        __builtin_mul_overflow(acc.days, sign, &acc.days) ||
        __builtin_mul_overflow(acc.micros, sign, &acc.micros)) {
      return std::nullopt;
    }
  } else if (!read_token_form(acc, text, range)) {
    return std::nullopt;
  }
  if (range && !cut_to_range(acc, *range)) return std::nullopt;
  if (ago && !negate_all(acc)) return std::nullopt;
  return acc;
}

// ------------------------------------------------------------ operand classes

bool is_interval_expression(const Expression& e) {
  if (e.is(K::Interval)) return true;
  if (e.is(K::Cast) || e.is(K::TryCast) || e.is(K::SafeCast)) {
    return is_interval_data_type(shared_record<ast::Cast>(e).to);
  }
  return false;
}

// Judges an operand by its syntax first, looking through parentheses and aliases, and asks for the
// inferred type only when no rule above has answered. Unknown means undecided, and the callers
// treat it as a case of its own.
TemporalOperandClass temporal_operand_class(const Expression& e) {
  using C = TemporalOperandClass;
  if (const auto* p = e.get_if<K::Paren>()) return temporal_operand_class(p->this_);
  if (const auto* a = e.get_if<K::Alias>()) return temporal_operand_class(a->this_);
  if (const auto* lit = e.get_if<K::Literal>()) {
    if (lit->is<ast::Literal::Time>()) return C::Time;
    if (lit->is<ast::Literal::Date>()) return C::Date;
    if (lit->is<ast::Literal::Timestamp>()) return C::Timestamp;
    return C::Unknown;
  }
  auto of_type = [](const DT& type) {
    if (type.is<DT::Time>()) return C::Time;
    if (type.is<DT::Date>()) return C::Date;
    if (type.is<DT::Timestamp>()) return C::Timestamp;
    if (const auto* custom = type.get_if<DT::Custom>()) {
      // DATETIME(n) keeps a fraction of a second.
      const std::string_view name = custom->name;
      if (word_equal(name, "DATETIME") || word_equal(name, "SMALLDATETIME") ||
          (name.size() > 9 && word_equal(name.substr(0, 9), "DATETIME(")))
        return C::Timestamp;
    }
    return C::Unknown;
  };
  // The declared target of a cast decides, whatever the inner expression is.
  if (e.is(K::Cast) || e.is(K::TryCast) || e.is(K::SafeCast)) return of_type(shared_record<ast::Cast>(e).to);
  switch (e.kind()) {
    case K::Localtime:
    case K::CurrentTime:
      return C::Time;
    case K::MakeDate:
    case K::DateStrToDate:
      return C::Date;
    case K::CurrentDatetime:
    case K::Localtimestamp:
    case K::CurrentTimestamp:
      return C::Timestamp;
    default:
      break;
  }
  if (const auto* f = e.get_if<K::Function>()) {
    for (std::string_view name : {"NOW", "GETDATE", "SYSDATETIME", "CURRENT_TIMESTAMP"}) {
      if (word_equal(f->name, name)) return C::Timestamp;
    }
    // A function outside the list ends here as Unknown; its inferred type is not consulted.
    return C::Unknown;
  }
  if (const DT* type = inferred_type_of(e)) return of_type(*type);
  return C::Unknown;
}

// Tells whether a one-unit interval can be left to the general date arithmetic. The comparisons
// rely on units running from coarse to fine. A date plus 3 hours is not deferred, because the date
// has to be cast to a timestamp first.
bool defer_simple_interval(const Expression& e, ast::IntervalUnit unit) {
  switch (temporal_operand_class(e)) {
    case TemporalOperandClass::Time:
      return unit >= ast::IntervalUnit::Hour;
    case TemporalOperandClass::Date:
      return unit <= ast::IntervalUnit::Day;
    case TemporalOperandClass::Timestamp:
    case TemporalOperandClass::Unknown:
      return true;
  }
  return true;
}

// ------------------------------------------------------------ the DATEADD chain

namespace {

constexpr std::string_view kUnsafeLiteral = "PostgreSQL interval literal cannot be represented safely";
constexpr std::string_view kOutOfRange = "PostgreSQL interval exceeds the DATEADD integer range";

// One DATEADD call to be built: the date part name and the signed amount.
struct DateAddPart {
  std::string_view name;
  Int128 value;
};

// DATEADD takes its amount as a 32-bit integer, so larger amounts lead to a refusal.
bool fits_i32(Int128 v) { return v >= INT32_MIN && v <= INT32_MAX; }

std::string decimal_text(Int128 v) {
  // Only called for values in the 32-bit range.
  return std::to_string(static_cast<std::int64_t>(v));
}

// The literal text and declared fields of the interval operand; none when
// it is not a literal (the rewrite then declines).
struct IntervalOperand {
  // Views a string owned by the tree, so it must be read before the node is moved or edited.
  std::string_view text;
  std::optional<IntervalFieldRange> range;
};

const std::string* string_or_number_text(const Expression& e) {
  const std::string* t = plain_string_text(e);
  return t != nullptr ? t : number_text(e);
}

// Expects an operand that passed is_interval_expression: whatever is not an Interval node is read
// as a cast record.
std::optional<IntervalOperand> interval_operand(const Expression& right) {
  if (const auto* iv = right.get_if<K::Interval>()) {
    const std::string* text = iv->this_ ? string_or_number_text(*iv->this_) : nullptr;
    if (text == nullptr) return std::nullopt;
    return IntervalOperand{*text, iv->unit ? interval_unit_spec_fields(*iv->unit) : std::nullopt};
  }
  const auto& cast = shared_record<ast::Cast>(right);
  const std::string* text = string_or_number_text(cast.this_);
  if (text == nullptr) return std::nullopt;
  IntervalOperand out{*text, std::nullopt};
  if (const auto* iv = cast.to.get_if<DT::Interval>(); iv && iv->unit) {
    if (auto start = parse_interval_field_word(*iv->unit)) {
      std::optional<F> end = iv->to ? parse_interval_field_word(*iv->to) : std::nullopt;
      // When the second field is absent or unknown, the range ends where it starts.
      out.range = IntervalFieldRange{*start, end.value_or(*start), std::nullopt};
    }
  }
  return out;
}

// Matches a placeholder such as ":p1", whose value is not known here; the rewrite declines for it.
// A lone colon does not count.
bool is_bind_parameter(std::string_view text) {
  if (text.size() < 2 || text[0] != ':') return false;
  for (char ch : text.substr(1)) {
    if (!is_word_char(ch)) return false;
  }
  return true;
}

// (field, integer) of "3 days" or of "3" with a one-field range.
std::optional<std::pair<F, Int128>> simple_form(std::string_view text,
                                                const std::optional<IntervalFieldRange>& range) {
  text = trim_unicode_space(text);
  // Texts with "@" or "ago" go through the full parser, since this short form would lose the
  // reversed sign of "ago".
  if (!text.empty() && text[0] == '@') return std::nullopt;
  if (text.size() >= 3 && word_equal(text.substr(text.size() - 3), "ago")) return std::nullopt;
  const auto tokens = split_at_space(text);
  std::optional<std::pair<F, Int128>> out;
  if (tokens.size() == 1 && range && range->start == range->end) {
    if (auto n = parse_integer_text(tokens[0])) out = {range->start, *n};
  } else if (tokens.size() == 2) {
    auto n = parse_integer_text(tokens[0]);
    auto f = parse_interval_field_word(tokens[1]);
    if (n && f) out = {*f, *n};
  }
  // Fields coarser than Year have no matching interval unit, and subtracting the offset of 3 from
  // them would wrap around.
  if (out && out->first < F::Year) return std::nullopt;
  return out;
}

// The interval rewrite; none when it declines.
std::optional<Result<Expression>> rewrite_interval_arithmetic(Expression& node,
                                                              const NormalizationContext& c) {
  // An empty optional means the node is left to the other rewrites, while a filled one ends the
  // step with either a new expression or a refusal.
  auto& op = shared_record<ast::BinaryOp>(node);
  auto operand = interval_operand(op.right);
  if (!operand || is_bind_parameter(operand->text)) return std::nullopt;
  auto refuse = [&](std::string_view message) -> Result<Expression> {
    return tarnwick::refuse(std::move(node), c, std::string(message));
  };
  if (word_equal(operand->text, "infinity") || word_equal(operand->text, "-infinity"))
    return refuse(kUnsafeLiteral);
  const auto simple = simple_form(operand->text, operand->range);
  // Parsed before the deferral is considered, so a text the full parser rejects is refused even if
  // it looks simple.
  auto value = read_postgres_interval(operand->text, operand->range);
  if (!value) return refuse(kUnsafeLiteral);
  // A single whole amount within range is passed on when the operand class allows it; the cast to
  // the unit enum undoes the offset used by field_of_unit.
  if (simple && fits_i32(simple->second) &&
      defer_simple_interval(op.left,
                            static_cast<ast::IntervalUnit>(static_cast<std::uint8_t>(simple->first) - 3))) {
    return std::nullopt;
  }
  // Subtraction is expressed by negating the totals, so from here on both operators build the same
  // DATEADD additions.
  if (node.is(K::Sub) && !negate_all(*value)) return refuse(kOutOfRange);
  auto cls = temporal_operand_class(op.left);
  const bool compound = value->has_date_part && value->has_time_part;
  if (cls == TemporalOperandClass::Unknown && compound)
    TW_CHECK(tarnwick::refuse(c, "compound PostgreSQL interval arithmetic with an unresolved operand type"));
  // Both the negation and the range cut are done at this point, so the parts can be taken from the
  // totals as they stand.
  const Int128 m = value->micros;
  std::array<DateAddPart, 6> parts{};
  std::size_t count = 0;
  // Remainders keep the sign of r, so the four parts agree in sign and add up to it: -5400000000
  // gives HOUR -1 and MINUTE -30, with the other two zero.
  auto time_parts = [&](Int128 r) {
    parts[count++] = {"HOUR", r / kMicrosPerHour};
    parts[count++] = {"MINUTE", (r % kMicrosPerHour) / kMicrosPerMinute};
    parts[count++] = {"SECOND", (r % kMicrosPerMinute) / kMicrosPerSecond};
    parts[count++] = {"MICROSECOND", r % kMicrosPerSecond};
  };
  // Works on a copy because a later refusal still hands over the complete original node.
  auto base = c.copy(op.left);
  if (!base.ok()) return Result<Expression>(base.error());
  Expression expression = std::move(*base);
  if (cls == TemporalOperandClass::Time) {
    // A time of day wraps at midnight, so months and days are left out and 25 hours count as 1.
    time_parts(m % kMicrosPerDay);
  } else {
    // T-SQL does not accept an HOUR or finer part on a date value, so it becomes a timestamp
    // before the calls are wrapped around it.
    if (cls == TemporalOperandClass::Date && value->has_time_part) {
      expression = make_cast(std::move(expression), DT(DT::Timestamp{}));
    }
    // The first part ends up innermost, so months are applied before days. The order matters at
    // month ends: January 30 plus 1 month and 1 day gives March 1 in a common year, but February
    // 28 with the day first.
    parts[count++] = {"MONTH", value->months};
    parts[count++] = {"DAY", value->days};
    time_parts(m);
  }
  for (std::size_t i = 0; i < count; ++i) {
    // Zero parts build no call, so a zero interval yields just the operand, with its cast if one
    // was added.
    if (parts[i].value == 0) continue;
    if (!fits_i32(parts[i].value)) return refuse(kOutOfRange);
    std::vector<Expression> args;
    args.push_back(make_identifier_expression(std::string(parts[i].name)));
    args.push_back(make_number_literal(decimal_text(parts[i].value)));
    args.push_back(std::move(expression));
    expression = make_function_expression("DATEADD", std::move(args));
  }
  return Result<Expression>(std::move(expression));
}

}  // namespace

// For other targets only the residual rewrites run. For T-SQL the order matters: the interval
// rewrite comes first, and the general date arithmetic sees only what it declined.
Result<Expression> normalize_postgres_interval(Expression node, const NormalizationContext& c, bool* kept) {
  if (!c.to(kTsqlFamily)) return apply_residual_rewrites(std::move(node), c, kept);
  // The operator check has to come before shared_record, which reads the node as a binary
  // operation.
  if ((node.is(K::Add) || node.is(K::Sub)) && c.from(kPgLike) &&
      is_interval_expression(shared_record<ast::BinaryOp>(node).right)) {
    if (auto done = rewrite_interval_arithmetic(node, c)) return std::move(*done);
    // The interval rewrite may have edited the node on the way.
    kept = nullptr;
  }
  if (node.is(K::Add) || node.is(K::Sub)) {
    if (auto rewritten = rewrite_date_arithmetic(node, c.source)) return std::move(*rewritten);
  }
  return apply_residual_rewrites(std::move(node), c, kept);
}

// Gives the node kinds worth visiting in the last step. The sets are static, so the returned
// reference stays valid after the call.
const KindSet& last_step_kinds(const NormalizationContext& c) {
  // The interval arithmetic for T-SQL targets, then the residual rewrites;
  // a target that keeps BETWEEN SYMMETRIC has BETWEEN pass them by.
  static constexpr KindSet kWithArithmetic = kResidualKinds | KindSet{K::Add, K::Sub};
  constexpr auto but_between = [](const KindSet& kinds) {
    KindSet out;
    for (std::size_t k = 0; k < kKindCount; ++k) {
      if (const auto kind = static_cast<Kind>(k); kind != K::Between && kinds.has(kind)) out.add(kind);
    }
    return out;
  };
  // Index 0 holds the residual kinds and index 1 adds the arithmetic operators, both without
  // BETWEEN.
  static constexpr KindSet kSymmetricKept[] = {but_between(kResidualKinds), but_between(kWithArithmetic)};
  const bool arithmetic = c.to(kTsqlFamily);
  if (target_row(c).between_symmetric_kept) return kSymmetricKept[arithmetic ? 1 : 0];
  return arithmetic ? kWithArithmetic : kResidualKinds;
}

// Repeats the conditions of normalize_postgres_interval without producing a result. True is only a
// possibility: an interval operand answers true here even if the rewrite would later decline it.
bool last_step_may_change(const Expression& node, const NormalizationContext& c) {
  if ((node.is(K::Add) || node.is(K::Sub)) && c.to(kTsqlFamily)) {
    if (c.from(kPgLike) && is_interval_expression(shared_record<ast::BinaryOp>(node).right)) return true;
    // The date arithmetic only reads the node; what it would give is
    // dropped here.
    if (rewrite_date_arithmetic(node, c.source)) return true;
  }
  return residual_may_change(node, c);
}

}  // namespace tarnwick
