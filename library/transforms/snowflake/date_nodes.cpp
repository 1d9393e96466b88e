// Date and time nodes for Snowflake: date arithmetic and differences as
// DATEADD / DATEDIFF / TIMESTAMPADD / TIMESTAMPDIFF with the unit as a
// leading keyword, EXTRACT as DATE_PART with Snowflake's part names,
// interval texts as '<number> <UNIT>', and FROM_TZ-style conversions.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/common/this_zone_record.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "tokens/date_part_words.h"
#include "transforms/pass_row.h"
#include "transforms/snowflake/shapes.h"
#include "transforms/snowflake/upper_key.h"
#include "transforms/snowflake/written_for_snowflake.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

// Indexed by the numeric value of ast::IntervalUnit, so the names must follow the order of its
// enumerators. A swapped pair would silently write the wrong unit, and an enumerator beyond the
// eleventh would read past the array.
constexpr std::array<std::string_view, 11> kUnitNames = {"YEAR",        "QUARTER",     "MONTH",     "WEEK",
                                                         "DAY",         "HOUR",        "MINUTE",    "SECOND",
                                                         "MILLISECOND", "MICROSECOND", "NANOSECOND"};

std::string_view interval_unit_name(ast::IntervalUnit unit) {
  return kUnitNames[static_cast<std::size_t>(unit)];
}

// The unit is an identifier and not a string, so that it is written as a bare keyword:
// DATEADD(DAY, ...).
Expression unit_keyword(ast::IntervalUnit unit) {
  return make_identifier_expression(std::string(interval_unit_name(unit)));
}

// Part names of EXTRACT, by the field's alternative in declaration order
// (empty: a form with a text of its own).
constexpr std::array<std::string_view, 20> kFieldNames = {"YEAR",
                                                          "MONTH",
                                                          "DAY",
                                                          "HOUR",
                                                          "MINUTE",
                                                          "SECOND",
                                                          "MILLISECOND",
                                                          "MICROSECOND",
                                                          "DAYOFWEEK",
                                                          "DAYOFYEAR",
                                                          "WEEK",
                                                          "",
                                                          "QUARTER",
                                                          "EPOCH",
                                                          "TIMEZONE",
                                                          "TIMEZONE_HOUR",
                                                          "TIMEZONE_MINUTE",
                                                          "DATE",
                                                          "TIME",
                                                          ""};

// The week with a modifier and the custom field return before the table is read, which is why
// their entries may be empty. The other fields are looked up by variant index, so the table must
// change together with the variant.
std::string extract_part_name(const ast::DateTimeField& field) {
  const std::size_t i = field.value.index();
  if (const auto* w = std::get_if<ast::DateTimeField::WeekWithModifier>(&field.value)) {
    // A week field with the modifier MONDAY gives WEEK(MONDAY).
    return "WEEK(" + w->_0 + ")";
  }
  if (const auto* c = std::get_if<ast::DateTimeField::Custom>(&field.value)) {
    const snowflake::UpperKey key(c->_0);
    if (const auto name = date_part_of_word(key.view(), DatePartReader::SnowflakeExtractName))
      return std::string(*name);
    // A word the lookup does not know keeps its original spelling, not the upper-cased key.
    return c->_0;
  }
  return std::string(kFieldNames[i]);
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The result is a view into the caller's text and is valid only as long as that text; a text of
// blanks alone gives an empty view.
std::string_view trim(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

// '5 days' as '5 DAY': a number, then one unit word. Any other text, and
// an interval that is not a string, is kept.
Expression normalize_interval(Expression node) {
  auto& interval = *node.get_if<K::Interval>();
  if (!interval.this_) return node;
  // The pointer and the views cut from it below all look into the node, so the node must stay
  // untouched until the new text has been built. Every early return can then hand it back intact.
  const std::string* text = snowflake::string_text(*interval.this_);
  if (!text) return node;
  const std::string_view t = trim(*text);
  std::size_t i = 0;
  // Reads an optional minus, digits, and an optional point with more digits. For '-1.5 days' the
  // scan stops at index 4, leaving "-1.5" as the number and "days" as the rest.
  if (i < t.size() && t[i] == '-') ++i;
  while (i < t.size() && is_ascii_digit(t[i])) ++i;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && is_ascii_digit(t[i])) ++i;
  }
  const std::string_view prefix = t.substr(0, i);
  // These are the prefixes without a digit. Forms such as ".5" and "5." do hold one and go on.
  if (prefix.empty() || prefix == "-" || prefix == "." || prefix == "-.") return node;
  // The blank between number and unit is optional, so '5days' is split just like '5 days'.
  const std::string_view rest = trim(t.substr(i));
  if (rest.empty()) return node;
  // One character that is not a letter keeps the text as it was. This is what holds back compound
  // intervals: '1 year 2 months' leaves "year 2 months", whose blank fails the test.
  for (char c : rest) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return node;
  }
  const snowflake::UpperKey key(rest);
  const auto unit = date_part_of_word(key.view(), DatePartReader::SnowflakeInterval);
  if (!unit) return node;
  std::string canonical(prefix);
  canonical += ' ';
  canonical += *unit;
  // The new interval is given only its text, as the unit is now inside the string; nothing else of
  // the old record is carried over.
  ast::Interval out;
  out.this_ = snowflake::string_literal(std::move(canonical));
  return Expression::make<K::Interval>(std::move(out));
}

// The rewriting cases move the operands out of the node into an argument list and return a new
// call, so the old node is spent by then. The order of the push_back calls is the order of the
// arguments in the SQL.
Result<Expression> snowflake_date_node(Expression node) {
  switch (node.kind()) {
    // Adding 3 days to d becomes DATEADD(DAY, 3, d): unit, amount, date.
    case K::DateAdd: {
      auto& d = *node.get_if<K::DateAdd>();
      std::vector<Expression> args;
      args.push_back(unit_keyword(d.unit));
      args.push_back(std::move(d.interval));
      args.push_back(std::move(d.this_));
      return snowflake::plain_call("DATEADD", std::move(args));
    }
    case K::DateSub: {
      auto& d = *node.get_if<K::DateSub>();
      // Minus one is built as a negation of the number 1. Subtracting 3 days from d thus becomes
      // DATEADD(DAY, 3 * -1, d).
      ast::UnaryOp minus_one;
      minus_one.this_ = snowflake::number(1);
      std::vector<Expression> args;
      args.push_back(unit_keyword(d.unit));
      // The amount keeps its grouping: (a + b) * -1, not a + b * -1.
      args.push_back(make_binary<K::Mul>(snowflake::grouped_operand(std::move(d.interval)),
                                         Expression::make<K::Neg>(std::move(minus_one))));
      args.push_back(std::move(d.this_));
      return snowflake::plain_call("DATEADD", std::move(args));
    }
    case K::DateDiff: {
      auto& d = *node.get_if<K::DateDiff>();
      std::vector<Expression> args;
      // A difference without a unit is counted in days.
      args.push_back(unit_keyword(d.unit.value_or(ast::IntervalUnit::Day)));
      // The operands change places: Snowflake's DATEDIFF takes the start before the end and counts
      // from the first to the second. With this_ as 2024-01-05 and expression as 2024-01-01 the
      // call gives 4; in the node's own order it would give -4.
      args.push_back(std::move(d.expression));
      args.push_back(std::move(d.this_));
      return snowflake::plain_call("DATEDIFF", std::move(args));
    }
    case K::TimestampAdd:
    case K::TimestampDiff: {
      const bool add = node.is(K::TimestampAdd);
      // Both kinds must share one record type for this reference to bind to either of them. Only
      // the function name differs between the two.
      auto& d = add ? *node.get_if<K::TimestampAdd>() : *node.get_if<K::TimestampDiff>();
      std::vector<Expression> args;
      // The unit is held as text here and passed on as spelled, without the unit table. When it is
      // absent, the call has just the two operands, in the node's order.
      if (d.unit) args.push_back(make_identifier_expression(std::move(*d.unit)));
      args.push_back(std::move(d.this_));
      args.push_back(std::move(d.expression));
      return snowflake::plain_call(add ? "TIMESTAMPADD" : "TIMESTAMPDIFF", std::move(args));
    }
    case K::Extract: {
      auto& e = *node.get_if<K::Extract>();
      std::vector<Expression> args;
      // EXTRACT(YEAR FROM x) becomes DATE_PART(YEAR, x), with the part as a bare word.
      args.push_back(make_identifier_expression(extract_part_name(e.field)));
      args.push_back(std::move(e.this_));
      return snowflake::plain_call("DATE_PART", std::move(args));
    }
    case K::Interval:
      return normalize_interval(std::move(node));
    case K::FromTimeZone: {
      // A timestamp read in `zone`: CONVERT_TIMEZONE(zone, 'UTC', ts).
      // Without a zone the value is already UTC.
      auto& f = *node.get_if<K::FromTimeZone>();
      // The operand takes the place of the whole node. As a member it would not be moved
      // implicitly on return, hence the explicit move.
      if (!f.zone) return std::move(f.this_);
      std::vector<Expression> args;
      args.push_back(std::move(*f.zone));
      args.push_back(snowflake::string_literal("UTC"));
      args.push_back(std::move(f.this_));
      return snowflake::plain_call("CONVERT_TIMEZONE", std::move(args));
    }
    default:
      return node;
  }
}

}  // namespace

// The row for casts and types names this one in its own .after, so renaming it means changing that
// entry too. The kinds have to match the cases of snowflake_date_node.
TW_PASS_ROW(snowflake_date_nodes){
    .name = "snowflake_date_nodes",
    .stage = Stage::DialectNodes,
    .after = {"snowflake_node_forms",
              "the per-node rows of snowflake share one walk on kinds of their own; the trace names them in "
              "this order"},
    .action = Action::Node,
    .dialects = DialectSet{DialectType::Snowflake},
    .node = snowflake::when_written<snowflake_date_node>,
    .kinds = {K::DateAdd, K::DateSub, K::DateDiff, K::TimestampAdd, K::TimestampDiff, K::Extract, K::Interval,
              K::FromTimeZone},
};

}  // namespace tarnwick
