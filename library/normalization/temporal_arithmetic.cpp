// Month arithmetic and date addition: MONTHS_BETWEEN (shared with the
// scalar calls), ADD_MONTHS with the source's way with a month's last day
// (`add_months_keeps_month_end`) kept for each target, the generic
// TS_OR_DS_ADD with its unit carried to every target that takes one, and
// the difference node counted in crossed unit boundaries.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/node_text.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/context.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/other_scalar_arms.h"
#include "normalization/scalar_dates.h"
#include "normalization/scalar_dispatch.h"
#include "normalization/scalar_helpers.h"
#include "normalization/scalar_rules.h"
#include "normalization/temporal_internal.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::temporal {

namespace {

using K = Kind;
using DT = ast::DataType;
using U = ast::IntervalUnit;
using namespace norm;
using other_scalar::unit_identifier;
using other_scalar::unit_interval;

bool is_fraction_literal(const Expression& e) {
  const std::string* t = number_text(e);
  return t && t->find('.') != std::string::npos;
}

// The month interval of Snowflake's ADD_MONTHS amount in DuckDB: a
// fractional amount is rounded as Snowflake does, a negative one kept in
// parentheses.
Expression month_interval(Expression n) {
  const auto* neg = n.get_if<K::Neg>();
  if (is_fraction_literal(n) || n.is(K::Cast) || (neg && is_fraction_literal(neg->this_))) {
    return call("TO_MONTHS", make_cast(call("ROUND", std::move(n)), DT{DT::Int{}}));
  }
  const std::string* t = number_text(n);
  if ((t && t->starts_with("-")) || neg || n.is(K::Null))
    return unit_interval(make_paren(std::move(n)), U::Month);
  return unit_interval(std::move(n), U::Month);
}

// A month's last day kept the last day, for an interval-sum target: CASE
// WHEN d = LAST_DAY(d) THEN LAST_DAY(d + m) ELSE d + m END, cast back to the
// type of a cast operand.
Result<Expression> end_of_month_add(Expression d, Expression n, const NormalizationContext& c) {
  std::optional<DT> type;
  if (d.is(K::Cast)) type = d.get<K::Cast>().to;
  Expression day = scalar::cast_if_string(std::move(d), timestamp_type());
  Expression m = month_interval(std::move(n));
  TW_TRY(Expression day2, c.copy(day));
  TW_TRY(Expression day3, c.copy(day));
  TW_TRY(Expression m2, c.copy(m));
  TW_TRY(Expression day4, c.copy(day));
  Expression test = make_binary<K::Eq>(std::move(day), call("LAST_DAY", std::move(day2)));
  Expression sum = make_binary<K::Add>(std::move(day3), std::move(m));
  Expression plain = make_binary<K::Add>(std::move(day4), std::move(m2));
  ast::Case cs;
  cs.whens.emplace_back(std::move(test), call("LAST_DAY", std::move(sum)));
  cs.else_ = std::move(plain);
  Expression result = Expression::make<K::Case>(std::move(cs));
  if (type) return make_cast(std::move(result), std::move(*type));
  return result;
}

// A month's last day kept the last day, for a target of DATE_ADD(d,
// INTERVAL n MONTH) (whose day number stays): from a last day, the day after
// is moved n months and a day taken back, which keeps the time of day too;
// from any other day, DATE_ADD(d, INTERVAL n MONTH).
Result<Expression> end_of_month_by_day_after(Expression d, Expression n, const NormalizationContext& c) {
  auto one_day = [] { return unit_interval(make_number_literal(std::int64_t{1}), U::Day); };
  TW_TRY(Expression tested, c.copy(d));
  TW_TRY(Expression last, c.copy(d));
  TW_TRY(Expression shifted, c.copy(d));
  TW_TRY(Expression months, c.copy(n));
  Expression at_end = make_binary<K::Eq>(call("DATE", std::move(tested)), call("LAST_DAY", std::move(last)));
  Expression from_end = call("DATE_SUB",
                             call("DATE_ADD", call("DATE_ADD", std::move(shifted), one_day()),
                                  unit_interval(std::move(months), U::Month)),
                             one_day());
  ast::Case cs;
  cs.whens.emplace_back(std::move(at_end), std::move(from_end));
  cs.else_ = call("DATE_ADD", std::move(d), unit_interval(std::move(n), U::Month));
  return Expression::make<K::Case>(std::move(cs));
}

// SQLite's date of a text or a value with its modifiers.
Expression sqlite_date(Expression d, std::vector<std::string_view> modifiers) {
  std::vector<Expression> args;
  args.push_back(std::move(d));
  for (std::string_view m : modifiers) args.push_back(make_string_literal(std::string(m)));
  return make_named_function("DATE", std::move(args));
}

// The modifier of the count plus one month: '+3 months', or
// ((n) + 1) || ' months' for a count that is no literal.
Result<Expression> next_months_step(const Expression& count, const NormalizationContext& c) {
  std::optional<std::int64_t> months = number_literal_value(count);
  if (const auto* neg = count.get_if<K::Neg>()) {
    months = number_literal_value(neg->this_);
    if (months) months = -*months;
  }
  if (months) {
    const std::int64_t next = *months + 1;
    std::string step = std::to_string(next);
    if (next >= 0) step.insert(step.begin(), '+');
    return make_string_literal(step + " months");
  }
  TW_TRY(Expression amount, c.copy(count));
  Expression sum = make_binary<K::Add>(make_paren(std::move(amount)), make_number_literal(std::int64_t{1}));
  return make_binary<K::Concat>(make_paren(std::move(sum)), make_string_literal(" months"));
}

// A month's last day kept the last day, for SQLite, whose month addition
// (written from the ADD_MONTHS node by its date modifiers) keeps the day
// number: a value on its month's last day takes the last day of the month n
// later, at its own time of day; any other value is the ADD_MONTHS node.
Result<Expression> end_of_month_by_modifiers(Expression node, const NormalizationContext& c) {
  const auto& m = node.get<K::AddMonths>();
  TW_TRY(Expression tested, c.copy(m.this_));
  TW_TRY(Expression month_end, c.copy(m.this_));
  TW_TRY(Expression moved, c.copy(m.this_));
  TW_TRY(Expression time, c.copy(m.this_));
  TW_TRY(Expression step, next_months_step(m.expression, c));
  Expression at_end =
      make_binary<K::Eq>(call("DATE", std::move(tested)),
                         sqlite_date(std::move(month_end), {"start of month", "+1 months", "-1 days"}));
  Expression with_space =
      make_dpipe(make_named_function(
                     "DATE", make_expression_list(std::move(moved), make_string_literal("start of month"),
                                                  std::move(step), make_string_literal("-1 days"))),
                 make_string_literal(" "));
  Expression with_time = make_dpipe(std::move(with_space), call("TIME", std::move(time)));
  ast::Case cs;
  cs.whens.emplace_back(std::move(at_end), call("DATETIME", std::move(with_time)));
  cs.else_ = std::move(node);
  return Expression::make<K::Case>(std::move(cs));
}

// A month's last day kept the last day, for a target whose month addition
// keeps the day number: CASE WHEN d' = EOMONTH(d) THEN EOMONTH(d, n) ELSE
// <sum> END, the month ends in the target's spelling and d' the date its
// month end is taken of.
Result<Expression> end_of_month_case(Expression d, Expression n, Expression sum,
                                     const NormalizationContext& c) {
  TW_TRY(Expression moved, c.copy(d));
  TW_TRY(Expression last, scalar::eomonth_call(call("EOMONTH", std::move(d)), c));
  ast::Function* of = call_of(last);
  if (!of || of->args.size() != 1) return refuse(std::move(sum), c, "ADD_MONTHS of a month's last day");
  TW_TRY(Expression day, c.copy(of->args[0]));
  TW_TRY(Expression landed, scalar::eomonth_call(call("EOMONTH", std::move(moved), std::move(n)), c));
  ast::Case cs;
  cs.whens.emplace_back(make_binary<K::Eq>(std::move(day), std::move(last)), std::move(landed));
  cs.else_ = std::move(sum);
  return Expression::make<K::Case>(std::move(cs));
}

struct UnitWord {
  std::string_view word;
  U unit;
};
constexpr std::array kAddUnits{
    UnitWord{"YEAR", U::Year},     UnitWord{"QUARTER", U::Quarter}, UnitWord{"MONTH", U::Month},
    UnitWord{"WEEK", U::Week},     UnitWord{"HOUR", U::Hour},       UnitWord{"MINUTE", U::Minute},
    UnitWord{"SECOND", U::Second},
};
U add_unit_of(const std::string& word) {
  for (const UnitWord& w : kAddUnits) {
    if (w.word == word) return w.unit;
  }
  return U::Day;
}

// TS_OR_DS_ADD for the Hive family, whose DATE_ADD counts days only: weeks
// as seven days, months, quarters and years through ADD_MONTHS; clock units
// have no date form.
Result<Expression> hive_date_add(Expression node, U unit, const NormalizationContext& c) {
  auto& args = node.get<K::Function>().args;
  Expression& x = args[0];
  auto n = [&] { return paren_if_arithmetic(std::move(args[1])); };
  switch (unit) {
    case U::Day:
      return call("DATE_ADD", std::move(x), std::move(args[1]));
    case U::Week:
      return call("DATE_ADD", std::move(x), multiply_by_constant(n(), 7));
    case U::Month:
      return call("ADD_MONTHS", std::move(x), std::move(args[1]));
    case U::Quarter:
      return call("ADD_MONTHS", std::move(x), multiply_by_constant(n(), 3));
    case U::Year:
      return call("ADD_MONTHS", std::move(x), multiply_by_constant(n(), 12));
    default:
      return refuse(std::move(node), c, "TS_OR_DS_ADD with a unit smaller than a day");
  }
}

// A whole number as the parser reads one: a negative one as a negated
// literal, which every writer puts in parentheses where it needs them.
Expression whole_number(std::int64_t v) {
  if (v >= 0) return make_number_literal(v);
  ast::UnaryOp neg;
  neg.this_ = make_number_literal(v == INT64_MIN ? std::string("9223372036854775808") : std::to_string(-v));
  return Expression::make<K::Neg>(std::move(neg));
}

// The whole number of months a MySQL-style ADD_MONTHS adds for a literal
// amount: a text read as its leading whole number (none is 0), a
// fraction rounded half away from zero. Any other amount is kept.
Expression whole_month_amount(Expression n) {
  if (const std::string* text = plain_string_text(n)) {
    std::string_view t = *text;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\n')) t.remove_prefix(1);
    std::size_t end = (!t.empty() && (t.front() == '-' || t.front() == '+')) ? 1 : 0;
    while (end < t.size() && t[end] >= '0' && t[end] <= '9') ++end;
    std::string_view digits = t.substr(0, end);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty() || digits == "-") return make_number_literal(std::int64_t{0});
    std::optional<std::int64_t> v = parse_i64(digits);
    return v ? whole_number(*v) : n;
  }
  const bool negated = n.is(K::Neg);
  const std::string* t = number_text(negated ? n.get<K::Neg>().this_ : n);
  if (!t || t->find_first_of("eE") != std::string::npos) return n;
  const std::size_t point = t->find('.');
  if (point == std::string::npos) return n;
  std::optional<std::int64_t> whole =
      point == 0 ? std::optional<std::int64_t>(0) : parse_i64(t->substr(0, point));
  if (!whole) return n;
  std::int64_t v = *whole;
  if (point + 1 < t->size() && (*t)[point + 1] >= '5') v += v < 0 || t->starts_with("-") ? -1 : 1;
  return whole_number(negated ? -v : v);
}

// A text date given to a MySQL-style ADD_MONTHS: a DATE where it has no
// time of day, a TIMESTAMP where it has one. Other operands are kept.
Expression month_sum_operand(Expression d) {
  const std::string* text = plain_string_text(d);
  if (!text) return d;
  const bool clock = text->find_first_of(" T:") != std::string::npos;
  return make_cast(std::move(d), clock ? timestamp_type() : date_type());
}

// ADD_MONTHS as the target's own month addition.
Result<Expression> month_sum(Expression node, const NormalizationContext& c) {
  auto& am = node.get<K::AddMonths>();
  Expression& d = am.this_;
  Expression& n = am.expression;
  if (writes_date_calls(c, DateCallStyle::DatetimeIntervalCalls)) {
    return call("DATE_ADD", scalar::cast_if_string(std::move(d), custom_type("DATETIME")),
                unit_interval(std::move(n), U::Month));
  }
  if (writes_date_calls(c, DateCallStyle::DateaddOfTimestamps)) {
    if (c.same_pair()) return call("ADD_MONTHS", std::move(d), std::move(n));
    return call("DATEADD", unit_identifier("MONTH"), std::move(n), std::move(d));
  }
  if (c.to(kHiveFamily)) return call("ADD_MONTHS", std::move(d), std::move(n));
  if (c.to(kTrinoFamily)) {
    return call("DATE_ADD", string_lit("MONTH"), std::move(n),
                scalar::cast_if_string(std::move(d), timestamp_type()));
  }
  if (writes_date_calls(c, DateCallStyle::DateaddAsGiven))
    return call("DATEADD", unit_identifier("MONTH"), std::move(n), std::move(d));
  if (c.to(kTsqlFamily)) {
    return call("DATEADD", unit_identifier("MONTH"), std::move(n),
                other_scalar::cast_string_literal_to_datetime2(std::move(d)));
  }
  if (writes_date_calls(c, DateCallStyle::IntervalValueSums)) {
    if (source_row(c).add_months_keeps_month_end && !c.same_pair())
      return end_of_month_add(std::move(d), std::move(n), c);
    return make_binary<K::Add>(scalar::cast_if_string(std::move(d), timestamp_type()),
                               unit_interval(std::move(n), U::Month));
  }
  return node;
}

}  // namespace

namespace {

// The units whose crossed boundaries a target's unit-text DATE_DIFF counts as
// the difference node does (weeks start on another day there).
bool boundary_unit(ast::IntervalUnit unit) {
  switch (unit) {
    case U::Year:
    case U::Quarter:
    case U::Month:
    case U::Hour:
    case U::Minute:
    case U::Second:
    case U::Millisecond:
    case U::Microsecond:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The difference node counts the unit boundaries crossed from `expression`
// to `this`. Crossed midnights are the days between the two dates, which is
// the target's count of days between dates (the DATEDIFF(a, b) of two dates
// read as the MySQL family reads it). A target whose unit-text DATE_DIFF
// counts boundaries too takes the other units; any other target reports
// them.
Result<Expression> date_diff_boundaries(Expression node, const NormalizationContext& c) {
  auto* d = node.get_if<K::DateDiff>();
  if (!d) return node;
  const U unit = d->unit.value_or(U::Day);
  if (unit == U::Day)
    return scalar::datediff_call(call("DATEDIFF", std::move(d->this_), std::move(d->expression)), c);
  const std::string_view word = scalar::interval_unit_keyword(unit);
  if (target_row(c).date_diff_counts_boundaries && target_row(c).datediff_unit_as_text &&
      boundary_unit(unit)) {
    return call("DATE_DIFF", string_lit(word),
                scalar::cast_if_string(std::move(d->expression), timestamp_type()),
                scalar::cast_if_string(std::move(d->this_), timestamp_type()));
  }
  // Weeks start on a day of the session there: they have no such form.
  if (target_row(c).boundary_count_of_fields && boundary_unit(unit) &&
      scalar::boundary_count_unit(word, WeekBoundaries::None)) {
    return scalar::boundary_count_of_fields(word, std::move(d->expression), std::move(d->this_),
                                            WeekBoundaries::None, c);
  }
  // Trino's DATE_DIFF(unit, a, b) counts the whole units from a to b: a
  // week crossed in less than seven days is no week there. The call keeps
  // the start first and is reported.
  if (target_row(c).date_diff_counts_whole_units && target_row(c).datediff_unit_as_text) {
    Expression whole = call("DATE_DIFF", string_lit(word), std::move(d->expression), std::move(d->this_));
    return refuse(std::move(whole), c, concat("DATEDIFF with the unit ", word));
  }
  return refuse(std::move(node), c, concat("DATEDIFF with the unit ", word));
}

Result<Expression> months_between(Expression node, const NormalizationContext& c) {
  if (!node.is(K::MonthsBetween)) return node;
  return months_between_for_target(std::move(node), c);
}

Result<Expression> add_months(Expression node, const NormalizationContext& c) {
  auto* am = node.get_if<K::AddMonths>();
  if (!am) return node;
  Expression& d = am->this_;
  Expression& n = am->expression;
  // Read as MySQL's ADD_MONTHS, it is that reader's DATE_ADD of a month
  // interval, which the interval-sum targets write keeping a known DATE
  // a DATE.
  if (source_row(c).add_months_is_month_interval && !c.same_pair() &&
      (writes_date_calls(c, DateCallStyle::IntervalValueSums) ||
       writes_date_calls(c, DateCallStyle::TextIntervalSums))) {
    ast::DateAddFunc sum;
    sum.this_ = month_sum_operand(std::move(d));
    sum.interval = whole_month_amount(std::move(n));
    sum.unit = U::Month;
    return Expression::make<K::DateAdd>(std::move(sum));
  }
  // The source's way with a month's last day, where the target's month
  // addition has the other; a target whose own ADD_MONTHS has the source's
  // way writes it. (A target whose month addition's way is not known is
  // written as it is.)
  const bool keeps_end = source_row(c).add_months_keeps_month_end;
  const bool month_end = keeps_end && !c.same_pair();
  const AddMonthsDayKept day_kept = target_row(c).add_months_day_kept;
  // (Such a target's other month addition, a DATEADD that keeps the day
  // number, is for the other sources.)
  if (keeps_end && target_row(c).add_months_keeps_month_end) return node;
  if (month_end && !target_row(c).month_end_add_months_name.empty())
    return call(target_row(c).month_end_add_months_name, std::move(d), std::move(n));
  if (!c.same_pair()) {
    if (!keeps_end &&
        (day_kept == AddMonthsDayKept::DaysTakenBack || day_kept == AddMonthsDayKept::DaysTakenBackByDateSub))
      return scalar::add_months_day_number_kept(std::move(node), c);
  }
  if (writes_date_calls(c, DateCallStyle::DateAddIntervalNodes)) {
    if (month_end) return end_of_month_by_day_after(std::move(d), std::move(n), c);
    return node;
  }
  if (writes_date_calls(c, DateCallStyle::DateModifiers)) {
    if (month_end) return end_of_month_by_modifiers(std::move(node), c);
    return node;
  }
  // PostgreSQL's form of the ADD_MONTHS node keeps a month's last day; the
  // day number kept is d + INTERVAL n MONTH.
  if (writes_date_calls(c, DateCallStyle::TextIntervalSums)) {
    if (month_end || c.same_pair()) return node;
    ast::DateAddFunc sum;
    sum.this_ = std::move(d);
    sum.interval = std::move(n);
    sum.unit = U::Month;
    return Expression::make<K::DateAdd>(std::move(sum));
  }
  if (month_end && day_kept == AddMonthsDayKept::Kept) {
    TW_TRY(Expression tested, c.copy(d));
    TW_TRY(Expression months, c.copy(n));
    TW_TRY(Expression sum, month_sum(std::move(node), c));
    return end_of_month_case(std::move(tested), std::move(months), std::move(sum), c);
  }
  return month_sum(std::move(node), c);
}

Result<Expression> ts_or_ds_add(Expression node, const NormalizationContext& c) {
  ast::Function* f = call_of(node);
  if (!f || f->args.size() != 3) return node;
  const std::string* unit_text = plain_string_text(f->args[2]);
  const std::string word = unit_text ? ascii_upper(*unit_text) : std::string("DAY");
  const U unit = add_unit_of(word);
  if (c.to(kHiveFamily)) return hive_date_add(std::move(node), unit, c);
  Expression& x = f->args[0];
  Expression& n = f->args[1];
  if (c.to(kTrinoFamily)) {
    return call("DATE_ADD", string_lit(word), std::move(n),
                make_cast(make_cast(std::move(x), timestamp_type()), date_type()));
  }
  if (writes_date_calls(c, DateCallStyle::JavaPatternToDate))
    return call("DATE_ADD", make_cast(std::move(x), date_type()), unit_interval(std::move(n), unit));
  if (writes_date_calls(c, DateCallStyle::DateAddIntervalNodes))
    return call("DATE_ADD", std::move(x), unit_interval(std::move(n), unit));
  if (writes_date_calls(c, DateCallStyle::IntervalValueSums))
    return make_binary<K::Add>(make_cast(std::move(x), date_type()), unit_interval(std::move(n), unit));
  return upper_call(std::move(*f));
}

}  // namespace tarnwick::temporal
