#include "transforms/snowflake/date_part_names.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "expressions/nodes/queries.h"
#include "expressions/nodes/statements_operators_clauses.h"
#include "transforms/snowflake/upper_key.h"
#include "tree/build.h"

namespace tarnwick::snowflake {

namespace {

struct PartRow {
  std::string_view key;
  std::string_view name;
};

constexpr PartRow kUnsortedParts[] = {
    {"Y", "YEAR"},
    {"YY", "YEAR"},
    {"YYY", "YEAR"},
    {"YYYY", "YEAR"},
    {"YR", "YEAR"},
    {"YRS", "YEAR"},
    {"YEARS", "YEAR"},
    {"Q", "QUARTER"},
    {"QTR", "QUARTER"},
    {"QTRS", "QUARTER"},
    {"QUARTERS", "QUARTER"},
    {"MM", "MONTH"},
    {"MON", "MONTH"},
    {"MONS", "MONTH"},
    {"MONTHS", "MONTH"},
    {"W", "WEEK"},
    {"WK", "WEEK"},
    {"WY", "WEEK"},
    {"WOY", "WEEK"},
    {"WEEKOFYEAR", "WEEK"},
    {"WEEK_ISO", "WEEKISO"},
    {"WEEKOFYEARISO", "WEEKISO"},
    {"WEEKOFYEAR_ISO", "WEEKISO"},
    {"D", "DAY"},
    {"DD", "DAY"},
    {"DAYS", "DAY"},
    {"DAYOFMONTH", "DAY"},
    {"DW", "DAYOFWEEK"},
    {"DOW", "DAYOFWEEK"},
    {"WEEKDAY", "DAYOFWEEK"},
    {"DAY OF WEEK", "DAYOFWEEK"},
    {"DW_ISO", "DAYOFWEEKISO"},
    {"DOW_ISO", "DAYOFWEEKISO"},
    {"WEEKDAY_ISO", "DAYOFWEEKISO"},
    {"DAYOFWEEK_ISO", "DAYOFWEEKISO"},
    {"DY", "DAYOFYEAR"},
    {"DOY", "DAYOFYEAR"},
    {"DAY OF YEAR", "DAYOFYEAR"},
    {"H", "HOUR"},
    {"HH", "HOUR"},
    {"HR", "HOUR"},
    {"HRS", "HOUR"},
    {"HOURS", "HOUR"},
    {"MI", "MINUTE"},
    {"MIN", "MINUTE"},
    {"MINS", "MINUTE"},
    {"MINUTES", "MINUTE"},
    {"S", "SECOND"},
    {"SEC", "SECOND"},
    {"SECS", "SECOND"},
    {"SECONDS", "SECOND"},
    {"MS", "MILLISECOND"},
    {"MSEC", "MILLISECOND"},
    {"MSECS", "MILLISECOND"},
    {"MSECOND", "MILLISECOND"},
    {"MSECONDS", "MILLISECOND"},
    {"MILLISEC", "MILLISECOND"},
    {"MILLISECS", "MILLISECOND"},
    {"MILLISECON", "MILLISECOND"},
    {"MILLISECONDS", "MILLISECOND"},
    {"US", "MICROSECOND"},
    {"USEC", "MICROSECOND"},
    {"USECS", "MICROSECOND"},
    {"USECOND", "MICROSECOND"},
    {"USECONDS", "MICROSECOND"},
    {"MICROSEC", "MICROSECOND"},
    {"MICROSECS", "MICROSECOND"},
    {"MICROSECONDS", "MICROSECOND"},
    {"NS", "NANOSECOND"},
    {"NSEC", "NANOSECOND"},
    {"NSECOND", "NANOSECOND"},
    {"NSECONDS", "NANOSECOND"},
    {"NANOSEC", "NANOSECOND"},
    {"NANOSECS", "NANOSECOND"},
    {"EPOCH_SECOND", "EPOCH_SECOND"},
    {"EPOCH_SECONDS", "EPOCH_SECOND"},
    {"EPOCH_MILLISECOND", "EPOCH_MILLISECOND"},
    {"EPOCH_MILLISECONDS", "EPOCH_MILLISECOND"},
    {"EPOCH_MICROSECOND", "EPOCH_MICROSECOND"},
    {"EPOCH_MICROSECONDS", "EPOCH_MICROSECOND"},
    {"EPOCH_NANOSECOND", "EPOCH_NANOSECOND"},
    {"EPOCH_NANOSECONDS", "EPOCH_NANOSECOND"},
    {"TZH", "TIMEZONE_HOUR"},
    {"TZM", "TIMEZONE_MINUTE"},
    {"DEC", "DECADE"},
    {"DECS", "DECADE"},
    {"DECADES", "DECADE"},
    {"C", "CENTURY"},
    {"CENT", "CENTURY"},
    {"CENTS", "CENTURY"},
    {"CENTURIES", "CENTURY"},
    {"MIL", "MILLENNIUM"},
    {"MILS", "MILLENNIUM"},
    {"MILLENIA", "MILLENNIUM"},
};

template <std::size_t N>
constexpr std::array<PartRow, N> sorted_parts(const PartRow (&rows)[N]) {
  std::array<PartRow, N> out{};
  std::copy(rows, rows + N, out.begin());
  std::sort(out.begin(), out.end(), [](const PartRow& a, const PartRow& b) { return a.key < b.key; });
  return out;
}

constexpr auto kParts = sorted_parts(kUnsortedParts);
static_assert(keys_sorted(kParts), "date-part keys are unique");

// The canonical part names that a string argument may also hold.
constexpr std::string_view kCanonicalParts[] = {
    "YEAR",
    "QUARTER",
    "MONTH",
    "WEEK",
    "WEEKISO",
    "DAY",
    "DAYOFWEEK",
    "DAYOFWEEKISO",
    "DAYOFYEAR",
    "HOUR",
    "MINUTE",
    "SECOND",
    "MILLISECOND",
    "MICROSECOND",
    "NANOSECOND",
    "EPOCH_SECOND",
    "EPOCH_MILLISECOND",
    "EPOCH_MICROSECOND",
    "EPOCH_NANOSECOND",
    "TIMEZONE_HOUR",
    "TIMEZONE_MINUTE",
    "DECADE",
    "CENTURY",
    "MILLENNIUM",
    "EPOCH",
    "DAYOFMONTH",
    "YEAROFWEEK",
    "YEAROFWEEKISO",
};

bool is_date_part_word(std::string_view text) {
  if (canonical_date_part_name(text)) return true;
  const UpperKey key(text);
  return std::find(std::begin(kCanonicalParts), std::end(kCanonicalParts), key.view()) !=
         std::end(kCanonicalParts);
}

// The text a unit argument names, when it is one of the keyword forms.
const std::string* keyword_text(const Expression& e) {
  if (const auto* id = e.get_if<Kind::Identifier>()) return &id->name;
  if (const auto* col = e.get_if<Kind::Column>()) return col->table ? nullptr : &col->name.name;
  if (const auto* var = e.get_if<Kind::Var>()) return &var->this_;
  return nullptr;
}

Expression keyword_to_identifier(Expression e) {
  if (const std::string* text = keyword_text(e)) {
    if (auto name = canonical_date_part_name(*text)) return make_identifier_expression(std::string(*name));
  }
  return e;
}

}  // namespace

std::optional<std::string_view> canonical_date_part_name(std::string_view text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  const UpperKey key(text);
  if (const PartRow* row = find_row(kParts, key.view())) return row->name;
  return std::nullopt;
}

Expression date_part_to_identifier(Expression e) {
  if (const auto* lit = e.get_if<Kind::Literal>()) {
    const auto* s = std::get_if<ast::Literal::String>(&lit->value);
    // Only a date-part word becomes a keyword; any other text stays a
    // string, so no text of the input is ever written as bare SQL.
    if (s && is_date_part_word(s->_0)) return make_identifier_expression(s->_0);
    return e;
  }
  return keyword_to_identifier(std::move(e));
}

Expression date_part_name_to_identifier(Expression e) {
  if (e.is(Kind::Literal)) return e;
  return keyword_to_identifier(std::move(e));
}

}  // namespace tarnwick::snowflake
