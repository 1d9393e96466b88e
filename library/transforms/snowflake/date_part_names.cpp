#include "transforms/snowflake/date_part_names.h"

#include <algorithm>
#include <string>
#include <utility>

#include "expressions/nodes/common/this_text_record.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "tokens/date_part_words.h"
#include "transforms/snowflake/upper_key.h"
#include "tree/build.h"

namespace tarnwick::snowflake {

namespace {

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
  return date_part_of_word(key.view(), DatePartReader::SnowflakePart);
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
