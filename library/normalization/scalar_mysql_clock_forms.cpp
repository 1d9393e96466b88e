// MySQL's date and clock calls whose PostgreSQL or DuckDB namesakes mean
// something else or are missing: the date parts of an operand whose type
// the text does not show, HOUR and MINUTE of a number, TO_SECONDS and
// TIMESTAMPADD. The routing rows (routing, call_routes) say for which
// pairs; each form a target writes is a rule of its own.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "normalization/scalar_dates.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/interval_text.h"
#include "transforms/refusal.h"
#include "tree/build.h"
#include "tree/number_literal.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;
using DT = ast::DataType;

// Seconds from 0000-01-01 to 1970-01-01 (719528 days).
constexpr std::int64_t kSecondsBeforeEpoch = 62167219200;

DT plain_timestamp() { return DT{DT::Timestamp{std::nullopt, false}}; }

// MySQL's one-argument date parts by kind, with the name each is called by.
constexpr std::array<std::pair<Kind, std::string_view>, 7> kDatePartNames = {{
    {K::Year, "YEAR"},
    {K::Quarter, "QUARTER"},
    {K::Month, "MONTH"},
    {K::Day, "DAY"},
    {K::DayOfMonth, "DAYOFMONTH"},
    {K::DayOfYear, "DAYOFYEAR"},
    {K::Second, "SECOND"},
}};

std::optional<std::string_view> date_part_name(Kind kind) {
  for (const auto& [k, name] : kDatePartNames) {
    if (k == kind) return name;
  }
  return std::nullopt;
}

// HOUR / MINUTE of the number x read as [H]HMMSS, NULL when the minutes or
// seconds pass 59. `whole_quotient` builds the division of the BIGINT
// digits that truncates; `paren_digits` parenthesises them.
using Quotient = Expression (*)(Expression, Expression);

Result<Expression> clock_of_number(Expression node, Quotient whole_quotient, bool paren_digits,
                                   const NormalizationContext& c) {
  const bool hour = node.is(K::Hour);
  const Expression& x = shared_record<ast::UnaryFunc>(node).this_;
  auto digits = [&]() -> Result<Expression> {
    TW_TRY(Expression value, c.copy(x));
    Expression d = make_cast(call("TRUNC", exprs(call("ABS", exprs(std::move(value))))), DT{DT::BigInt{}});
    return paren_digits ? make_paren(std::move(d)) : std::move(d);
  };
  auto below_60 = [](Expression e) { return make_binary<K::Lt>(std::move(e), number(60)); };
  TW_TRY(Expression for_seconds, digits());
  TW_TRY(Expression for_minutes, digits());
  TW_TRY(Expression for_part, digits());
  Expression seconds_ok = below_60(make_binary<K::Mod>(std::move(for_seconds), number(100)));
  Expression minutes =
      make_binary<K::Mod>(make_paren(whole_quotient(std::move(for_minutes), number(100))), number(100));
  TW_TRY(Expression minutes_tested, c.copy(minutes));
  Expression minutes_ok = below_60(std::move(minutes_tested));
  Expression part = hour ? whole_quotient(std::move(for_part), number(10000)) : std::move(minutes);
  ast::Case valid;
  valid.whens.emplace_back(make_binary<K::And>(std::move(seconds_ok), std::move(minutes_ok)),
                           std::move(part));
  return Expression::make<K::Case>(std::move(valid));
}

Expression divided(Expression a, Expression b) { return make_binary<K::Div>(std::move(a), std::move(b)); }

Expression int_divided(Expression a, Expression b) {
  ast::BinaryFunc d;
  d.this_ = std::move(a);
  d.expression = std::move(b);
  return Expression::make<K::IntDiv>(std::move(d));
}

const ast::Function* plain_call_of(const Expression& node, std::size_t n) {
  const auto* f = node.get_if<K::Function>();
  return f && !f->quoted && f->qualified_name.empty() && f->args.size() == n ? f : nullptr;
}

Expression seconds_since_year_zero(Expression epoch_seconds) {
  return make_paren(make_binary<K::Add>(make_cast(std::move(epoch_seconds), DT{DT::BigInt{}}),
                                        number(kSecondsBeforeEpoch)));
}

// One step of a TIMESTAMPADD unit as PostgreSQL interval text, and whether
// a date moved by it stays a date in MySQL.
struct StepUnit {
  std::string_view name;
  std::string_view step;
  bool whole_days;
};

constexpr std::array kStepUnits = {
    StepUnit{"DAY", "1 day", true},
    StepUnit{"HOUR", "1 hour", false},
    StepUnit{"MICROSECOND", "1 microsecond", false},
    StepUnit{"MINUTE", "1 minute", false},
    StepUnit{"MONTH", "1 month", true},
    StepUnit{"QUARTER", "3 month", true},
    StepUnit{"SECOND", "1 second", false},
    StepUnit{"WEEK", "7 day", true},
    StepUnit{"YEAR", "1 year", true},
};

// The unit word of TIMESTAMPADD without MySQL's SQL_TSI_ prefix.
std::string step_unit_word(const Expression& e) {
  std::string word = unit_text(e);
  if (std::string_view(word).starts_with("SQL_TSI_")) word.erase(0, 8);
  return word;
}

constexpr std::string_view kUnknownDayOperand =
    "TIMESTAMPADD by days or more of an operand not known to be a date or a timestamp (a DATE stays a "
    "DATE in MySQL)";

}  // namespace

// YEAR(x), QUARTER(x), MONTH(x), DAY(x), DAYOFMONTH(x), DAYOFYEAR(x) and
// SECOND(x) of an operand not known to be a date or time (a number or text
// literal, a column of unknown type): MySQL reads a number or any text as
// a date, where the target's part takes a date or time value only and
// fails on the engine for any other. Reported; a known date or time keeps
// the call.
Result<Expression> date_part_of_unknown_operand(Expression node, const NormalizationContext& c) {
  const std::optional<std::string_view> name = date_part_name(node.kind());
  if (!name || temporal_operand(shared_record<ast::UnaryFunc>(node).this_) != TemporalOperand::Unknown)
    return node;
  return refuse(std::move(node), c,
                "the function " + std::string(*name) +
                    " of an operand not known to be a date or time (MySQL reads a number "
                    "as a date)");
}

// A date part of a text literal shaped as a date or a timestamp: the text
// cast to TIMESTAMP, as the target cannot choose the part's type for a
// bare text.
Result<Expression> date_part_of_date_text(Expression node, const NormalizationContext&) {
  Expression& x = shared_record<ast::UnaryFunc>(node).this_;
  if (!plain_string_text(x) || temporal_operand(x) == TemporalOperand::Unknown) return node;
  x = make_cast(std::move(x), plain_timestamp());
  return node;
}

// HOUR(n), MINUTE(n) of a number literal: MySQL reads the number as the
// time [H]HMMSS, NULL when the minutes or seconds pass 59. PostgreSQL's
// division of the BIGINT digits truncates; DuckDB's `//` does.
Result<Expression> clock_of_number_by_division(Expression node, const NormalizationContext& c) {
  if (!node.is(K::Hour) && !node.is(K::Minute)) return node;
  return clock_of_number(std::move(node), divided, true, c);
}

Result<Expression> clock_of_number_by_integer_division(Expression node, const NormalizationContext& c) {
  if (!node.is(K::Hour) && !node.is(K::Minute)) return node;
  return clock_of_number(std::move(node), int_divided, false, c);
}

// TO_SECONDS(d): the seconds since the year 0, the epoch seconds of d as a
// timestamp plus the seconds from 0000-01-01 to 1970-01-01: EXTRACT(epoch
// FROM ...) for PostgreSQL, EPOCH(...) for DuckDB, whose TO_SECONDS makes an
// interval of its number.
Result<Expression> seconds_since_year_zero_by_extract(Expression node, const NormalizationContext&) {
  if (!plain_call_of(node, 1)) return node;
  ast::ExtractFunc e;
  e.this_ = make_cast(std::move(args_of(node)[0]), plain_timestamp());
  e.field = ast::DateTimeField{ast::DateTimeField::Custom{std::string("epoch")}};
  return seconds_since_year_zero(Expression::make<K::Extract>(std::move(e)));
}

Result<Expression> seconds_since_year_zero_by_epoch(Expression node, const NormalizationContext&) {
  if (!node.is(K::Function) || arity(node) != 1) return node;
  return seconds_since_year_zero(
      call("EPOCH", exprs(make_cast(std::move(args_of(node)[0]), plain_timestamp()))));
}

// TIMESTAMPADD(unit, n, d): d plus n steps of the unit; a month step from a
// month's end lands on the new month's last day, as MySQL's does. The sum
// is cast back to DATE where d is known to be a date and the unit is whole
// days or more (MySQL's sum is a DATE there, PostgreSQL's a timestamp), and
// reported where d's type is not known. A unit PostgreSQL has no step for
// is reported.
Result<Expression> timestamp_add_as_interval_steps(Expression node, const NormalizationContext& c) {
  if (!plain_call_of(node, 3)) return node;
  auto& a = args_of(node);
  const std::string word = step_unit_word(a[0]);
  const StepUnit* unit = nullptr;
  for (const StepUnit& u : kStepUnits) {
    if (u.name == word) unit = &u;
  }
  if (!unit) return refuse(std::move(node), c, "TIMESTAMPADD with this unit");
  const TemporalOperand operand = temporal_operand(a[2]);
  const bool stays_date = unit->whole_days && operand == TemporalOperand::Date;
  if (unit->whole_days && operand == TemporalOperand::Unknown)
    TW_CHECK(refuse(c, std::string(kUnknownDayOperand)));
  // A date text has no type of its own in PostgreSQL's arithmetic.
  if (plain_string_text(a[2]) && operand != TemporalOperand::Unknown)
    a[2] = make_cast(std::move(a[2]), operand == TemporalOperand::Date ? DT{DT::Date{}} : plain_timestamp());
  ast::Interval step;
  step.this_ = make_string_literal(std::string(unit->step));
  Expression count = std::move(a[1]);
  if (!count.is(K::Literal) && !count.is(K::Column)) count = make_paren(std::move(count));
  Expression date = std::move(a[2]);
  if (!date.is(K::Literal) && !date.is(K::Column) && !date.is(K::Cast)) date = make_paren(std::move(date));
  Expression sum = make_binary<K::Add>(
      std::move(date), make_binary<K::Mul>(std::move(count), Expression::make<K::Interval>(std::move(step))));
  if (stays_date) return make_cast(std::move(sum), DT{DT::Date{}});
  return sum;
}

// TIMESTAMPADD by days or more of an operand not known to be a date or a
// timestamp, for a target whose sum is a timestamp where MySQL's of a DATE
// stays a DATE: written as it stands and reported.
Result<Expression> timestamp_add_of_unknown_operand(Expression node, const NormalizationContext& c) {
  if (!node.is(K::Function) || arity(node) != 3) return node;
  const auto& a = args_of(node);
  const std::optional<ast::IntervalUnit> unit = interval_unit_of(step_unit_word(a[0]));
  if (!unit || !whole_days_or_more(*unit) || temporal_operand(a[2]) != TemporalOperand::Unknown) return node;
  return refuse(std::move(node), c, std::string(kUnknownDayOperand));
}

}  // namespace tarnwick::scalar
