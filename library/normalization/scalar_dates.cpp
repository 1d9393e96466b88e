// Scalar rules for date and time arithmetic (adding amounts of a unit,
// truncating, taking parts, building dates from parts, month ends) and for
// the differences between two dates (DATEDIFF, DATE_DIFF, MONTHS_BETWEEN,
// TO_DAYS). Each rule keeps the unit and the sign of the source call; where
// the target has no way to write a unit, the call is refused under strict
// and kept as written otherwise.
#include "normalization/scalar_dates.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/intervals.h"
#include "normalization/normalize.h"
#include "normalization/other_scalar_arms.h"
#include "normalization/scalar_helpers.h"
#include "normalization/scalar_rules.h"
#include "normalization/target_builtins.h"
#include "text.h"
#include "transforms/interval_text.h"
#include "transforms/refusal.h"
#include "tree/build.h"
#include "tree/date_time_field.h"

namespace tarnwick::scalar {

using K = Kind;
using DT = ast::DataType;
using U = ast::IntervalUnit;
using S = DateCallStyle;
using namespace norm;

// ------------------------------------------------------------ shared helpers

namespace {

constexpr std::array<std::string_view, 11> kUnitKeywords = {
    "YEAR",   "QUARTER", "MONTH",       "WEEK",        "DAY",       "HOUR",
    "MINUTE", "SECOND",  "MILLISECOND", "MICROSECOND", "NANOSECOND"};

}  // namespace

bool is_unit_word(std::string_view text) {
  if (text.empty()) return false;
  for (char ch : text) {
    const bool word =
        (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
    if (!word) return false;
  }
  return true;
}

std::string unit_text(const Expression& e) {
  std::string text;
  if (const std::string* s = plain_string_text(e))
    text = *s;
  else if (const auto* id = e.get_if<K::Identifier>())
    text = id->name;
  else if (const auto* col = e.get_if<K::Column>(); col && !col->table)
    text = col->name.name;
  else if (const auto* v = e.get_if<K::Var>())
    text = v->this_;
  // Only a word can be written back as a bare unit keyword.
  return is_unit_word(text) ? ascii_upper(text) : std::string();
}

std::optional<U> interval_unit_of(std::string_view text) {
  for (std::size_t i = 0; i < kUnitKeywords.size(); ++i) {
    if (kUnitKeywords[i] == text) return static_cast<U>(i);
  }
  return std::nullopt;
}

U interval_unit_or_day(std::string_view text) { return interval_unit_of(text).value_or(U::Day); }

std::string_view interval_unit_keyword(U unit) { return kUnitKeywords[static_cast<std::size_t>(unit)]; }

Expression unit_identifier(std::string_view text) { return make_identifier_expression(std::string(text)); }

Expression value_interval(Expression amount, U unit) {
  ast::Interval i;
  i.this_ = std::move(amount);
  i.unit = ast::IntervalUnitSpec{ast::IntervalUnitSpec::Simple{unit, false}};
  return Expression::make<K::Interval>(std::move(i));
}

Expression text_interval(std::string text) {
  ast::Interval i;
  i.this_ = make_string_literal(std::move(text));
  return Expression::make<K::Interval>(std::move(i));
}

Expression amount_text_interval(Expression amount, std::string_view unit_keyword) {
  const bool literal = plain_string_text(amount) || number_text(amount) ||
                       (amount.is(K::Neg) && number_text(amount.get<K::Neg>().this_));
  if (literal) return text_interval(literal_text_or_one(amount) + " " + std::string(unit_keyword));
  return make_binary<K::Mul>(text_interval("1 " + std::string(unit_keyword)),
                             paren_if_arithmetic(std::move(amount)));
}

bool scale_overflows(const Expression& amount, std::int64_t k) {
  const std::string* t = number_text(amount);
  std::int64_t product = 0;
  const auto v = t ? parse_i64(*t) : std::nullopt;
  return v && __builtin_mul_overflow(*v, k, &product);
}

DT date_type() { return DT{DT::Date{}}; }
DT timestamp_type() { return DT{DT::Timestamp{}}; }

bool is_string_literal(const Expression& e) { return plain_string_text(e) != nullptr; }
bool is_now_text(const Expression& e) {
  const std::string* text = plain_string_text(e);
  return text != nullptr && word_equal(*text, "now");
}

Expression cast_if_string(Expression e, DT t) {
  return is_string_literal(e) ? make_cast(std::move(e), std::move(t)) : std::move(e);
}

Expression date_via_if_string(Expression e, DT inner) {
  if (!is_string_literal(e)) return e;
  return make_cast(make_cast(std::move(e), std::move(inner)), date_type());
}

Expression cast_date_literal(Expression e) {
  if (is_string_literal(e)) return make_cast(std::move(e), date_type());
  if (const auto* lit = e.get_if<K::Literal>()) {
    if (const auto* date = std::get_if<ast::Literal::Date>(&lit->value))
      return make_cast(make_string_literal(date->_0), date_type());
  }
  return e;
}

Expression ensure_cast(Expression e, const DT& t) {
  if (const auto* c = e.get_if<K::Cast>(); c && c->to == t) return e;
  return make_cast(std::move(e), t);
}

Expression try_cast(Expression e, DT t) {
  ast::Cast c;
  c.this_ = std::move(e);
  c.to = std::move(t);
  return make_try_cast_node(std::move(c));
}

namespace {

struct Abbreviation {
  std::string_view text;
  std::string_view full;
  bool datepart;  // also expanded by DATEPART and DATE_PART
};
constexpr Abbreviation kAbbreviations[] = {
    {"YY", "YEAR", true},          {"YYYY", "YEAR", true},       {"Q", "QUARTER", true},
    {"QQ", "QUARTER", true},       {"M", "MONTH", true},         {"MM", "MONTH", true},
    {"WK", "WEEK", true},          {"WW", "WEEK", true},         {"D", "DAY", true},
    {"DD", "DAY", true},           {"DY", "DAY", true},          {"HH", "HOUR", true},
    {"N", "MINUTE", true},         {"MI", "MINUTE", true},       {"S", "SECOND", true},
    {"SS", "SECOND", true},        {"MS", "MILLISECOND", false}, {"US", "MICROSECOND", false},
    {"MCS", "MICROSECOND", false},
};

std::string expand_abbreviation(std::string text, bool datepart) {
  for (const Abbreviation& a : kAbbreviations) {
    if (a.text == text && (a.datepart || !datepart)) return std::string(a.full);
  }
  return text;
}

Result<Expression> keep_or_refuse(Expression node, const NormalizationContext& c, std::string feature) {
  return refuse(std::move(node), c, std::move(feature));
}

Expression date_trunc_call(std::string_view unit, Expression x) {
  return call("DATE_TRUNC", exprs(make_string_literal(std::string(unit)), std::move(x)));
}

// CAST(DATE_TRUNC('MONTH', x) + INTERVAL '1 MONTH' - INTERVAL '1 DAY' AS DATE).
Expression postgres_month_end(Expression x) {
  Expression first = date_trunc_call("MONTH", std::move(x));
  Expression next = make_binary<K::Add>(std::move(first), text_interval("1 MONTH"));
  return make_cast(make_binary<K::Sub>(std::move(next), text_interval("1 DAY")), date_type());
}

}  // namespace

// ------------------------------------------------------------ amounts added to dates

bool whole_days_or_more(U unit) {
  return unit == U::Year || unit == U::Quarter || unit == U::Month || unit == U::Week || unit == U::Day;
}

namespace {

// A DATE operand the tree shows as one (a DATE literal, a cast to DATE, the
// current date); a date-shaped text is read as a timestamp by DATEADD.
bool known_date(const Expression& d) {
  return !is_string_literal(d) && temporal_operand(d) == TemporalOperand::Date;
}

// The sum of a date and an interval is a timestamp in PostgreSQL and
// DuckDB: where the source's call gives a DATE, it is cast back.
Expression as_date_if(bool date, Expression sum) {
  return date ? make_cast(std::move(sum), date_type()) : std::move(sum);
}

}  // namespace

Result<Expression> dateadd_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 3) return node;
  const std::string unit = expand_abbreviation(unit_text(args_of(node)[0]), false);
  if (unit.empty()) return node;
  const std::optional<U> code = interval_unit_of(unit);
  if (!code && target_row(c).dateadd_needs_interval_unit)
    return keep_or_refuse(std::move(node), c, "DATEADD with the unit " + unit);
  auto& a = args_of(node);
  Expression n = std::move(a[1]);
  Expression d = std::move(a[2]);
  const bool by_whole_days = code && whole_days_or_more(*code);
  const bool gives_timestamps = source_row(c).dateadd_gives_timestamps;
  // DATEADD of a DATE by whole days or more keeps the DATE in the source.
  const bool keeps_date = by_whole_days && !gives_timestamps && known_date(d);
  // The targets whose sum of a date and an interval is a timestamp cannot
  // give the source's type for an operand of unknown type (a column): the
  // sum is written, and reported.
  const bool sums = writes_date_calls(c, S::TextIntervalSums) || writes_date_calls(c, S::IntervalValueSums);
  if (sums && by_whole_days && !gives_timestamps && temporal_operand(d) == TemporalOperand::Unknown)
    TW_CHECK(refuse(c,
                    "DATEADD by days or more of an operand not known to be a date or a timestamp (a DATE "
                    "stays a DATE in the source)"));
  if (writes_date_calls(c, S::TextIntervalSums))
    return as_date_if(keeps_date, make_binary<K::Add>(cast_if_string(std::move(d), timestamp_type()),
                                                      amount_text_interval(std::move(n), unit)));
  if (writes_date_calls(c, S::DateAddIntervalNodes)) {
    // MySQL's DATE_ADD of a DATE by days or more is a DATE: a source whose
    // DATEADD always gives a timestamp adds to the operand as a DATETIME.
    if (gives_timestamps && by_whole_days && temporal_operand(d) != TemporalOperand::Timestamp)
      d = make_cast(std::move(d), custom_type("DATETIME"));
    return Expression::make<K::DateAdd>(ast::DateAddFunc{std::move(d), std::move(n), *code});
  }
  if (writes_date_calls(c, S::DatetimeIntervalCalls)) {
    if (!c.from(kTsqlFamily)) d = cast_if_string(std::move(d), custom_type("DATETIME"));
    return call("DATE_ADD", exprs(std::move(d), value_interval(std::move(n), *code)));
  }
  if (writes_date_calls(c, S::DateaddOfTimestamps)) {
    if (!c.same_pair()) d = cast_if_string(std::move(d), timestamp_type());
    return call("DATEADD", exprs(unit_identifier(unit), std::move(n), std::move(d)));
  }
  if (writes_date_calls(c, S::IntervalValueSums)) {
    if (source_row(c).nanosecond_timestamps && *code == U::Nanosecond) {
      Expression ns = call("EPOCH_NS", exprs(cast_to_timestamp_ns(std::move(d))));
      return call("MAKE_TIMESTAMP_NS",
                  exprs(make_binary<K::Add>(std::move(ns), paren_if_arithmetic(std::move(n)))));
    }
    return as_date_if(keeps_date,
                      make_binary<K::Add>(cast_if_string(std::move(d), timestamp_type()),
                                          value_interval(paren_if_arithmetic(std::move(n)), *code)));
  }
  const bool by_months = *code == U::Year || *code == U::Quarter || *code == U::Month;
  const std::int64_t factor = *code == U::Year ? 12 : *code == U::Quarter ? 3 : *code == U::Week ? 7 : 1;
  const bool by_days = *code == U::Week || *code == U::Day;
  const NormalizationFeatures& t = target_row(c);
  if (writes_date_calls(c, S::DayAndMonthCalls) || (t.date_add_with_unit && c.from(kTsqlFamily))) {
    if (!by_months && !by_days) {
      if (writes_date_calls(c, S::DayAndMonthCalls)) {
        a[1] = std::move(n);
        a[2] = std::move(d);
        return keep_or_refuse(std::move(node), c, "DATEADD with the unit " + unit);
      }
      return call("DATE_ADD", exprs(unit_identifier(unit), std::move(n), std::move(d)));
    }
    if (scale_overflows(n, factor)) {
      a[1] = std::move(n);
      a[2] = std::move(d);
      return keep_or_refuse(std::move(node), c, "DATEADD with an amount beyond 64 bits");
    }
    Expression amount =
        factor == 1 ? std::move(n) : multiply_by_constant(paren_if_arithmetic(std::move(n)), factor);
    if (!by_months) return call("DATE_ADD", exprs(std::move(d), std::move(amount)));
    // DATEADD's month addition keeps the day number where the new month has it.
    return add_months_day_number_kept(call("ADD_MONTHS", exprs(std::move(d), std::move(amount))), c);
  }
  if (t.date_add_with_unit) return call("DATE_ADD", exprs(unit_identifier(unit), std::move(n), std::move(d)));
  if (c.to(kTrinoFamily))
    return call("DATE_ADD", exprs(make_string_literal(unit), std::move(n),
                                  cast_if_string(std::move(d), timestamp_type())));
  if (t.dateadd_casts_text_to_datetime2) {
    if (!c.from(kHiveFamily)) d = cast_if_string(std::move(d), custom_type("DATETIME2"));
    return call("DATEADD", exprs(unit_identifier(unit), std::move(n), std::move(d)));
  }
  if (t.date_add_spelled_as_source) {
    return call(source_row(c).date_add_of_unit_spelled_dateadd ? "DATEADD" : "DATE_ADD",
                exprs(unit_identifier(unit), std::move(n), std::move(d)));
  }
  return call("DATEADD", exprs(unit_identifier(unit), std::move(n), std::move(d)));
}

namespace {

// DATE_ADD(d, n) counting days, read in the generic or a Java-family dialect.
Result<Expression> date_add_days(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  Expression d = std::move(a[0]);
  Expression n = std::move(a[1]);
  const bool java = c.from(kHiveFamily);
  auto d_via = [&](DT inner) {
    return java ? date_via_if_string(std::move(d), std::move(inner)) : std::move(d);
  };
  // The source's DATE_ADD gives a DATE whatever its operand's type.
  const bool gives_date = source_row(c).date_add_gives_dates;
  if (writes_date_calls(c, S::TextIntervalSums))
    return as_date_if(gives_date,
                      make_binary<K::Add>(std::move(d), amount_text_interval(std::move(n), "DAY")));
  if (writes_date_calls(c, S::DateAddIntervalNodes)) {
    // MySQL's sum keeps a DATETIME operand's type.
    if (gives_date && !known_date(d)) d = make_cast(std::move(d), date_type());
    return Expression::make<K::DateAdd>(ast::DateAddFunc{std::move(d), std::move(n), U::Day});
  }
  if (writes_date_calls(c, S::DatetimeIntervalCalls)) {
    if (java) d = make_cast(make_cast(std::move(d), custom_type("DATETIME")), date_type());
    return call("DATE_ADD", exprs(std::move(d), value_interval(paren_if_arithmetic(std::move(n)), U::Day)));
  }
  if (writes_date_calls(c, S::DateaddOfTimestamps)) {
    Expression date = d_via(timestamp_type());
    return call("DATEADD", exprs(unit_identifier("DAY"), std::move(n), std::move(date)));
  }
  if (writes_date_calls(c, S::IntervalValueSums))
    return as_date_if(gives_date,
                      make_binary<K::Add>(cast_date_literal(std::move(d)),
                                          value_interval(paren_if_arithmetic(std::move(n)), U::Day)));
  if (c.to(kTrinoFamily)) {
    Expression date = d_via(timestamp_type());
    return call("DATE_ADD", exprs(make_string_literal("DAY"), std::move(n), std::move(date)));
  }
  if (writes_date_calls(c, S::DateaddAsGiven))
    return call("DATEADD", exprs(unit_identifier("DAY"), std::move(n), std::move(d)));
  if (c.to(kTsqlFamily)) {
    if (java) d = make_cast(make_cast(std::move(d), custom_type("DATETIME2")), date_type());
    return call("DATEADD", exprs(unit_identifier("DAY"), std::move(n), std::move(d)));
  }
  if (target_row(c).date_add_interval_value_call)
    return call("DATE_ADD", exprs(std::move(d), value_interval(std::move(n), U::Day)));
  return call("DATE_ADD", exprs(std::move(d), std::move(n)));
}

constexpr std::string_view kDateAddLastUnits[] = {
    "DAY", "YEAR", "HOUR", "WEEK", "MONTH", "MINUTE", "SECOND", "QUARTER", "MILLISECOND", "MICROSECOND"};

Result<Expression> date_add_with_unit(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  bool unit_last = false;
  if (const std::string* s = plain_string_text(a[2])) {
    const std::string upper = ascii_upper(*s);
    for (std::string_view u : kDateAddLastUnits) unit_last = unit_last || u == upper;
  }
  const std::string unit = unit_text(a[unit_last ? 2 : 0]);
  if (unit.empty()) return node;
  const std::optional<U> code = interval_unit_of(unit);
  const bool needs_code =
      target_row(c).date_add_as_text_interval_sum || writes_date_calls(c, S::DateAddIntervalNodes) ||
      writes_date_calls(c, S::DatetimeIntervalCalls) || target_row(c).date_add_interval_value_call ||
      writes_date_calls(c, S::IntervalValueSums) || target_row(c).date_add_needs_interval_unit;
  if (!code && needs_code) return keep_or_refuse(std::move(node), c, "DATE_ADD with the unit " + unit);
  Expression n = std::move(a[1]);
  Expression d = std::move(a[unit_last ? 0 : 2]);
  if (target_row(c).date_add_as_text_interval_sum)
    return make_binary<K::Add>(std::move(d), amount_text_interval(std::move(n), unit));
  if (writes_date_calls(c, S::DateAddIntervalNodes) || writes_date_calls(c, S::DatetimeIntervalCalls) ||
      target_row(c).date_add_interval_value_call)
    return call("DATE_ADD", exprs(std::move(d), value_interval(std::move(n), *code)));
  if (target_row(c).dateadd_and_datediff_of_unit || has_own_call(c, "DATEADD"))
    return call("DATEADD", exprs(unit_identifier(unit), std::move(n), std::move(d)));
  if (writes_date_calls(c, S::IntervalValueSums))
    return make_binary<K::Add>(std::move(d), value_interval(paren_if_arithmetic(std::move(n)), *code));
  if (writes_date_calls(c, S::DateModifiers)) {
    // SQLite's DATE modifiers take a signed literal count; a column amount
    // has no modifier text.
    const std::string* t = number_text(n);
    if (!t || *code == U::Week || *code == U::Quarter || *code > U::Second) {
      a[1] = std::move(n);
      a[unit_last ? 0 : 2] = std::move(d);
      return keep_or_refuse(std::move(node), c, "DATE_ADD with a non-literal amount or the unit " + unit);
    }
    return call("DATE", exprs(std::move(d), make_string_literal(*t + " " + unit)));
  }
  if (target_row(c).date_add_as_day_and_month_calls) {
    if (*code == U::Day) return call("DATE_ADD", exprs(std::move(d), std::move(n)));
    if (*code == U::Month)
      return add_months_day_number_kept(call("ADD_MONTHS", exprs(std::move(d), std::move(n))), c);
    if (target_row(c).date_add_with_unit)
      return call("DATE_ADD", exprs(unit_identifier(unit), std::move(n), std::move(d)));
    a[1] = std::move(n);
    a[unit_last ? 0 : 2] = std::move(d);
    return keep_or_refuse(std::move(node), c, "DATE_ADD with the unit " + unit);
  }
  if (c.to(kTrinoFamily))
    return call("DATE_ADD", exprs(make_string_literal(unit), std::move(n), std::move(d)));
  return call("DATE_ADD", exprs(unit_identifier(unit), std::move(n), std::move(d)));
}

// DATE_ADD(d, INTERVAL a UNIT) read in MySQL, for PostgreSQL.
Result<Expression> date_add_interval_for_postgres(Expression node) {
  auto& a = args_of(node);
  auto& iv = a[1].get<K::Interval>();
  if (!iv.this_) return node;
  // An interval already written as one text ('3 MONTH') is added as it is.
  if (!iv.unit && plain_string_text(*iv.this_)) return make_binary<K::Add>(std::move(a[0]), std::move(a[1]));
  U unit = U::Day;
  if (iv.unit) {
    const auto* simple = iv.unit->get_if<ast::IntervalUnitSpec::Simple>();
    if (!simple) return node;
    unit = simple->unit;
  }
  // An amount known only at run time keeps its INTERVAL n unit, which is
  // written as the unit times the amount: as a date plus such an interval,
  // the sum is cast back to DATE where the operand is a date (or reported
  // where its type is not known), as MySQL's DATE_ADD of a DATE is one.
  if (!plain_string_text(*iv.this_) && !number_text(*iv.this_) &&
      !(iv.this_->is(K::Neg) && number_text(iv.this_->get<K::Neg>().this_)))
    return make_binary<K::Add>(std::move(a[0]), std::move(a[1]));
  Expression amount = std::move(*iv.this_);
  return make_binary<K::Add>(std::move(a[0]),
                             amount_text_interval(std::move(amount), interval_unit_keyword(unit)));
}

// MySQL's INTERVAL argument as parts of one unit each: a unit span
// ('1:30' HOUR_MINUTE) gives one part a unit. Microseconds, which the shared
// reader has no part for, are one part too. Nothing for a fraction or any
// other text the parts cannot hold.
std::optional<std::vector<IntervalPart>> moved_parts(const Expression& interval) {
  if (std::optional<std::vector<IntervalPart>> parts = interval_parts(interval)) return parts;
  const auto& iv = interval.get<K::Interval>();
  if (!iv.this_ || !iv.unit) return std::nullopt;
  const auto* simple = iv.unit->get_if<ast::IntervalUnitSpec::Simple>();
  if (!simple || simple->unit != U::Microsecond) return std::nullopt;
  std::vector<IntervalPart> parts;
  const std::string* text = number_text(*iv.this_);
  if (!text) text = plain_string_text(*iv.this_);
  if (text) {
    const std::optional<std::int64_t> v = parse_i64(*text);
    if (!v) return std::nullopt;
    parts.push_back({make_number_literal(*v), U::Microsecond, *v});
  } else if (!iv.this_->is(K::Literal)) {
    parts.push_back({*iv.this_, U::Microsecond, std::nullopt});
  } else {
    return std::nullopt;
  }
  return parts;
}

bool calendar_unit(U unit) { return whole_days_or_more(unit); }

// A timestamp operand as the rules see it: also a timestamp literal already
// given the target's timestamp type (TIMESTAMP_NTZ).
bool timestamp_operand_of(const Expression& d) {
  if (temporal_operand(d) == TemporalOperand::Timestamp) return true;
  const auto* cast = d.get_if<K::Cast>();
  const auto* custom = cast ? std::get_if<DT::Custom>(&cast->to.value) : nullptr;
  return custom && custom->name.size() >= 9 &&
         word_equal(std::string_view(custom->name).substr(0, 9), "TIMESTAMP");
}

// Weeks are counted in days and quarters and years in months by the day and
// month calls and by the interval sums (their intervals have no week or
// quarter).
std::int64_t scale_into_days_or_months(U unit) {
  return unit == U::Week ? 7 : unit == U::Quarter ? 3 : unit == U::Year ? 12 : 1;
}

// The years and months of a span ('1-2' YEAR_MONTH) as one amount of
// months: month ends are clipped once, as in one sum. False when the sum
// leaves 64 bits.
bool merge_months(std::vector<IntervalPart>& parts) {
  auto counts_months = [](U unit) { return unit == U::Year || unit == U::Quarter || unit == U::Month; };
  std::int64_t months = 0;
  std::size_t counted = 0;
  for (const IntervalPart& p : parts) {
    if (!counts_months(p.unit)) continue;
    if (!p.value) return true;
    std::int64_t scaled = 0;
    if (__builtin_mul_overflow(*p.value, scale_into_days_or_months(p.unit), &scaled) ||
        __builtin_add_overflow(months, scaled, &months))
      return false;
    ++counted;
  }
  if (counted < 2) return true;
  std::vector<IntervalPart> merged;
  merged.push_back({make_number_literal(months), U::Month, months});
  for (IntervalPart& p : parts) {
    if (!counts_months(p.unit)) merged.push_back(std::move(p));
  }
  parts = std::move(merged);
  return true;
}

U day_or_month_unit(U unit) {
  if (unit == U::Week) return U::Day;
  if (unit == U::Quarter || unit == U::Year) return U::Month;
  return unit;
}

// -amount: a whole literal with its sign turned, a negation undone, else
// the negation of the amount.
Expression negated(Expression amount, std::optional<std::int64_t> value) {
  if (value) return make_number_literal(-*value);
  if (auto* neg = amount.get_if<K::Neg>()) return std::move(neg->this_);
  ast::UnaryOp op;
  op.this_ = paren_if_arithmetic(std::move(amount));
  return Expression::make<K::Neg>(std::move(op));
}

// The unit a part is written in, or none where the target has no call or
// interval for it.
std::optional<U> written_unit(IntervalMoveForm form, U unit, bool timestamp_operand) {
  using F = IntervalMoveForm;
  switch (form) {
    case F::DayAndMonthCallsOrSums:
      if (calendar_unit(unit)) return day_or_month_unit(unit);
      if (unit == U::Hour || unit == U::Minute || unit == U::Second) return unit;
      return std::nullopt;
    case F::DayAndMonthCallsOrTimestampadd:
      return calendar_unit(unit) && !timestamp_operand ? day_or_month_unit(unit) : unit;
    case F::UnitTextFirstCall:
      if (unit == U::Microsecond) return std::nullopt;
      return unit;
    case F::DaySumsAndAddMonths:
      if (calendar_unit(unit) && !timestamp_operand) return day_or_month_unit(unit);
      return std::nullopt;
    case F::Kept:
      break;
  }
  return std::nullopt;
}

// The date moved forward (or `back`) by one part, in the target's calls.
Expression moved_by_part(Expression d, IntervalPart part, U unit, bool back, IntervalMoveForm form,
                         bool timestamp_operand) {
  using F = IntervalMoveForm;
  const std::int64_t k = unit == part.unit ? 1 : scale_into_days_or_months(part.unit);
  std::optional<std::int64_t> value = part.value;
  Expression n = std::move(part.amount);
  // The parentheses of INTERVAL (n + 1) DAY: each form below sets its own.
  while (auto* paren = n.get_if<K::Paren>()) n = Expression(std::move(paren->this_));
  if (k != 1) {
    n = multiply_by_constant(paren_if_arithmetic(std::move(n)), k);
    if (value) value = *value * k;
  }
  if (form == F::UnitTextFirstCall) {
    if (back) n = negated(std::move(n), value);
    return call("DATE_ADD", exprs(make_string_literal(std::string(interval_unit_keyword(unit))), std::move(n),
                                  std::move(d)));
  }
  if (calendar_unit(part.unit) && !timestamp_operand) {
    if (unit == U::Day && form == F::DaySumsAndAddMonths) {
      // A product binds tighter than the sum.
      if (!n.is(K::Mul)) n = paren_if_arithmetic(std::move(n));
      if (back) return make_binary<K::Sub>(std::move(d), std::move(n));
      return make_binary<K::Add>(std::move(d), std::move(n));
    }
    if (unit == U::Day) return call(back ? "DATE_SUB" : "DATE_ADD", exprs(std::move(d), std::move(n)));
    if (back) n = negated(std::move(n), value);
    return call("ADD_MONTHS", exprs(std::move(d), std::move(n)));
  }
  if (form == F::DayAndMonthCallsOrTimestampadd) {
    if (back) n = negated(std::move(n), value);
    return call("TIMESTAMPADD",
                exprs(unit_identifier(interval_unit_keyword(unit)), std::move(n), std::move(d)));
  }
  // The interval takes a run-time amount only in parentheses.
  Expression interval = value_interval(value ? std::move(n) : make_paren(std::move(n)), unit);
  if (back) return make_binary<K::Sub>(std::move(d), std::move(interval));
  return make_binary<K::Add>(std::move(d), std::move(interval));
}

// DATE_ADD(d, INTERVAL ...) or DATE_SUB(d, INTERVAL ...) read in MySQL.
bool mysql_interval_argument(Expression& node, const NormalizationContext& c) {
  return arity(node) == 2 && source_row(c).date_add_interval_argument && args_of(node)[1].is(K::Interval);
}

// DATE_ADD(d, INTERVAL n unit) and DATE_SUB read in MySQL, for a target
// whose date calls count days, months or a unit of their own: one call (or
// sum) for each part of the interval. A unit the target cannot count is
// refused under strict and kept as read otherwise.
Result<Expression> date_moved_by_interval(Expression node, const NormalizationContext& c, bool back) {
  const IntervalMoveForm form = target_row(c).interval_move_form;
  auto& a = args_of(node);
  const std::string what = back ? "DATE_SUB of this interval" : "DATE_ADD of this interval";
  std::optional<std::vector<IntervalPart>> parts = moved_parts(a[1]);
  if (!parts || parts->empty()) return keep_or_refuse(std::move(node), c, what);
  if (!merge_months(*parts)) return keep_or_refuse(std::move(node), c, concat(what, " beyond 64 bits"));
  const TemporalOperand operand = temporal_operand(a[0]);
  bool calendar_only = true;
  for (const IntervalPart& p : *parts) calendar_only = calendar_only && calendar_unit(p.unit);
  // A sum with a time part is a timestamp: its days are added to one too.
  const bool timestamp_operand = timestamp_operand_of(a[0]) || !calendar_only;
  std::vector<U> units;
  for (const IntervalPart& p : *parts) {
    std::optional<U> unit = written_unit(form, p.unit, timestamp_operand);
    if (!unit) return keep_or_refuse(std::move(node), c, concat(what, " in ", interval_unit_keyword(p.unit)));
    const std::int64_t k = *unit == p.unit ? 1 : scale_into_days_or_months(p.unit);
    std::int64_t product = 0;
    if (p.value && (__builtin_mul_overflow(*p.value, k, &product) ||
                    (back && product == std::numeric_limits<std::int64_t>::min())))
      return keep_or_refuse(std::move(node), c, concat(what, " beyond 64 bits"));
    units.push_back(*unit);
  }
  Expression d = std::move(a[0]);
  // A text operand is given the type its shape says; a DATE operand of a
  // time unit is a timestamp, as MySQL's sum is.
  const bool whole_days = calendar_only && !timestamp_operand;
  const std::string* text = plain_string_text(d);
  if (text && form == IntervalMoveForm::DaySumsAndAddMonths)
    // A cast of text there reads it by the session's date format.
    d = Expression::make<K::Literal>(ast::Literal(ast::Literal::Date{*text}));
  else if (is_string_literal(d))
    d = make_cast(std::move(d), whole_days ? date_type() : timestamp_type());
  else if (operand == TemporalOperand::Date && !calendar_only && form == IntervalMoveForm::UnitTextFirstCall)
    d = make_cast(std::move(d), timestamp_type());
  for (std::size_t i = 0; i < parts->size(); ++i) {
    d = moved_by_part(std::move(d), std::move((*parts)[i]), units[i], back, form, timestamp_operand);
    // MySQL's month addition keeps the day number where the new month has it.
    if (units[i] == U::Month && !timestamp_operand) {
      TW_TRY(d, add_months_day_number_kept(std::move(d), c));
    }
  }
  return d;
}

}  // namespace

Result<Expression> add_months_day_number_kept(Expression landed, const NormalizationContext& c) {
  const AddMonthsDayKept form = target_row(c).add_months_day_kept;
  if (form != AddMonthsDayKept::DaysTakenBack && form != AddMonthsDayKept::DaysTakenBackByDateSub)
    return landed;
  const Expression* d = nullptr;
  if (const auto* node = landed.get_if<K::AddMonths>())
    d = &node->this_;
  else if (landed.is(K::Function) && arity(landed) == 2)
    d = &args_of(landed)[0];
  if (!d) return landed;
  auto day = [](Expression x) {
    ast::UnaryFunc u;
    u.this_ = std::move(x);
    return Expression::make<K::Day>(std::move(u));
  };
  TW_TRY(Expression start, c.copy(*d));
  TW_TRY(Expression again, c.copy(landed));
  Expression over = make_binary<K::Sub>(day(std::move(again)), day(std::move(start)));
  Expression back = call("GREATEST", exprs(std::move(over), make_number_literal(std::int64_t{0})));
  if (form == AddMonthsDayKept::DaysTakenBackByDateSub)
    return call("DATE_SUB", exprs(std::move(landed), std::move(back)));
  return make_binary<K::Sub>(std::move(landed), std::move(back));
}

bool moves_by_calendar_interval(const Expression& interval, const NormalizationContext& c) {
  if (target_row(c).interval_move_form == IntervalMoveForm::Kept) return false;
  const auto* iv = interval.get_if<K::Interval>();
  const auto* simple = iv && iv->unit ? iv->unit->get_if<ast::IntervalUnitSpec::Simple>() : nullptr;
  return simple && calendar_unit(simple->unit);
}

Result<Expression> date_moved_by_calendar_interval(Expression node, const NormalizationContext& c,
                                                   bool back) {
  return date_moved_by_interval(std::move(node), c, back);
}

Result<Expression> date_add_call(Expression node, const NormalizationContext& c) {
  if (arity(node) == 3) return date_add_with_unit(std::move(node), c);
  if (arity(node) != 2) return node;
  if (mysql_interval_argument(node, c)) {
    if (writes_date_calls(c, S::TextIntervalSums)) return date_add_interval_for_postgres(std::move(node));
    if (target_row(c).interval_move_form != IntervalMoveForm::Kept)
      return date_moved_by_interval(std::move(node), c, false);
    return node;
  }
  // An interval amount is not a count of days.
  if (!source_row(c).date_add_of_two_is_days || args_of(node)[1].is(K::Interval)) return node;
  return date_add_days(std::move(node), c);
}

Result<Expression> date_sub_call(Expression node, const NormalizationContext& c) {
  if (mysql_interval_argument(node, c) && target_row(c).interval_move_form != IntervalMoveForm::Kept)
    return date_moved_by_interval(std::move(node), c, true);
  if (arity(node) != 2 || !c.from(kHiveFamily)) return node;
  auto& a = args_of(node);
  if (!target_row(c).date_sub_as_negated_date_add && !target_row(c).date_sub_from_hive)
    return call("DATE_SUB", exprs(std::move(a[0]), std::move(a[1])));
  Expression d = std::move(a[0]);
  Expression m =
      make_binary<K::Mul>(paren_if_arithmetic(std::move(a[1])), make_number_literal(std::string("-1")));
  // Written as DATE_ADD by the negated count where that call has a form.
  if (target_row(c).date_sub_as_negated_date_add)
    return date_add_days(call("DATE_ADD", exprs(std::move(d), std::move(m))), c);
  if (writes_date_calls(c, S::DatetimeIntervalCalls))
    return call("DATE_ADD", exprs(date_via_if_string(std::move(d), custom_type("DATETIME")),
                                  value_interval(make_paren(std::move(m)), U::Day)));
  if (writes_date_calls(c, S::DateaddOfTimestamps))
    return call("DATEADD", exprs(unit_identifier("DAY"), std::move(m),
                                 date_via_if_string(std::move(d), timestamp_type())));
  if (writes_date_calls(c, S::IntervalValueSums))
    return as_date_if(source_row(c).date_add_gives_dates,
                      make_binary<K::Add>(cast_date_literal(std::move(d)),
                                          value_interval(make_paren(std::move(m)), U::Day)));
  if (c.to(kTrinoFamily))
    return call("DATE_ADD", exprs(make_string_literal("DAY"), std::move(m),
                                  date_via_if_string(std::move(d), timestamp_type())));
  if (writes_date_calls(c, S::DateaddAsGiven))
    return call("DATEADD", exprs(unit_identifier("DAY"), std::move(m), std::move(d)));
  return call("DATEADD", exprs(unit_identifier("DAY"), std::move(m),
                               date_via_if_string(std::move(d), custom_type("DATETIME2"))));
}

namespace {

// ADDDATE and SUBDATE of an interval or of a count of days (MySQL's), for
// a target that has neither call: the date plus or minus the interval.
Result<Expression> adddate_or_subdate(Expression node, const NormalizationContext& c, bool subtracts) {
  if (arity(node) != 2 || !source_row(c).adddate_takes_days_or_interval) return node;
  auto& a = args_of(node);
  if (!writes_date_calls(c, S::UnitWordCalls)) {
    // For a target without the call: DATE_ADD and DATE_SUB by the interval
    // (a count of days as MySQL's INTERVAL n DAY reads), whose rules know
    // the target's date arithmetic and report an operand whose type the
    // sum depends on.
    // A text amount (MySQL reads its leading digits) is left for the report.
    if (!list_lacks_builtin(c.target, subtracts ? "SUBDATE" : "ADDDATE") ||
        plain_string_text(a[1]) != nullptr)
      return node;
    if (const std::string* digits = number_text(a[1])) {
      a[1] = value_interval(make_string_literal(*digits), U::Day);
    } else if (!a[1].is(K::Interval)) {
      a[1] = value_interval(paren_if_arithmetic(std::move(a[1])), U::Day);
    }
    Expression moved =
        call(subtracts ? "DATE_SUB" : "DATE_ADD", exprs(cast_date_literal(std::move(a[0])), std::move(a[1])));
    return subtracts ? date_sub_call(std::move(moved), c) : date_add_call(std::move(moved), c);
  }
  Expression d = cast_date_literal(std::move(a[0]));
  Expression amount =
      a[1].is(K::Interval) ? std::move(a[1]) : value_interval(paren_if_arithmetic(std::move(a[1])), U::Day);
  if (subtracts) return make_binary<K::Sub>(std::move(d), std::move(amount));
  return make_binary<K::Add>(std::move(d), std::move(amount));
}

}  // namespace

Result<Expression> adddate_call(Expression node, const NormalizationContext& c) {
  return adddate_or_subdate(std::move(node), c, false);
}

Result<Expression> subdate_call(Expression node, const NormalizationContext& c) {
  return adddate_or_subdate(std::move(node), c, true);
}

Result<Expression> add_months_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  auto& a = args_of(node);
  Expression d = std::move(a[0]);
  Expression n = std::move(a[1]);
  if (writes_date_calls(c, S::IntervalValueSums))
    return make_binary<K::Add>(std::move(d), value_interval(paren_if_arithmetic(std::move(n)), U::Month));
  if (writes_date_calls(c, S::DatetimeIntervalCalls))
    return call("DATE_ADD", exprs(std::move(d), value_interval(std::move(n), U::Month)));
  if (writes_date_calls(c, S::DateaddOfTimestamps) && c.same_pair())
    return call("ADD_MONTHS", exprs(std::move(d), std::move(n)));
  if (target_row(c).dateadd_and_datediff_of_unit)
    return call("DATEADD", exprs(unit_identifier("MONTH"), std::move(n), std::move(d)));
  if (target_row(c).dateadd_casts_text_to_datetime2)
    return call("DATEADD", exprs(unit_identifier("MONTH"), std::move(n),
                                 cast_if_string(std::move(d), custom_type("DATETIME2"))));
  if (c.to(kTrinoFamily))
    return call("DATE_ADD", exprs(make_string_literal("MONTH"), std::move(n), std::move(d)));
  return call("ADD_MONTHS", exprs(std::move(d), std::move(n)));
}

Result<Expression> months_add_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2 || !has_own_call(c, "ADD_MONTHS")) return node;
  return renamed(std::move(node), "ADD_MONTHS");
}

// ------------------------------------------------------------ parts, truncation, month ends

Result<Expression> datefromparts_call(Expression node, const NormalizationContext& c) {
  // Snowflake has no MAKE_DATE; its own transform writes DATE_FROM_PARTS.
  if (arity(node) != 3 || has_own_call(c, "DATEFROMPARTS") || writes_date_calls(c, S::DateaddOfTimestamps))
    return node;
  // BigQuery's DATE(y, m, d).
  if (writes_date_calls(c, S::DatetimeIntervalCalls)) return renamed(std::move(node), "DATE");
  return renamed_builtin(std::move(node), "MAKE_DATE", c);
}

Result<Expression> make_date_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 3 || !writes_date_calls(c, S::DatetimeIntervalCalls)) return node;
  return renamed(std::move(node), "DATE");
}

Result<Expression> datename_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  const std::string unit = unit_text(args_of(node)[0]);
  const bool weekday = unit == "WEEKDAY" || unit == "DW";
  const bool month = unit == "MONTH" || unit == "MM" || unit == "M";
  if (!weekday && !month) return node;
  Expression x = std::move(args_of(node)[1]);
  if (target_row(c).dotnet_format_patterns)
    return call("FORMAT", exprs(make_cast(std::move(x), custom_type("DATETIME2")),
                                make_string_literal(weekday ? "dddd" : "MMMM")));
  if (c.to(kSparkDatabricks))
    return call("DATE_FORMAT", exprs(make_cast(std::move(x), timestamp_type()),
                                     make_string_literal(weekday ? "EEEE" : "MMMM")));
  args_of(node)[1] = std::move(x);
  return node;
}

namespace {

Expression extract_of(ast::DateTimeField field, Expression x) {
  return Expression::make<K::Extract>(ast::ExtractFunc{std::move(x), std::move(field)});
}

// The week of d counted from Sunday, week 1 holding January 1: the day of
// the year less the day of the week (Sunday 0) finds the week's Sunday, and
// FLOOR((day of year - day of week + 12) / 7) counts the Sundays up to it.
Expression week_from_sunday(Expression d) {
  using F = ast::DateTimeField;
  Expression day_of_year = extract_of(F{F::DayOfYear{}}, Expression(d));
  Expression day_of_week = extract_of(F{F::DayOfWeek{}}, std::move(d));
  Expression shifted =
      make_paren(make_binary<K::Add>(make_binary<K::Sub>(std::move(day_of_year), std::move(day_of_week)),
                                     make_number_literal(std::int64_t{12})));
  ast::FloorFunc floor;
  floor.this_ = make_binary<K::Div>(std::move(shifted), make_number_literal(std::int64_t{7}));
  return make_cast(Expression::make<K::Floor>(std::move(floor)), DT{DT::Int{std::nullopt, false}});
}

}  // namespace

Result<Expression> datepart_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  auto& a = args_of(node);
  const std::string matching = unit_text(a[0]);
  if (matching.empty()) return node;
  std::string kept = matching;
  if (const std::string* s = plain_string_text(a[0]))
    kept = *s;
  else if (const auto* id = a[0].get_if<K::Identifier>())
    kept = id->name;
  else if (const auto* col = a[0].get_if<K::Column>())
    kept = col->name.name;
  else if (const auto* v = a[0].get_if<K::Var>())
    kept = v->this_;
  const std::string expanded = expand_abbreviation(matching, true);
  const std::string unit = expanded == matching && !interval_unit_of(matching) ? kept : expanded;
  if (expanded == "WEEK" && source_row(c).datepart_weeks_from_sunday && !c.to(kTsqlFamily))
    return week_from_sunday(cast_if_string(std::move(a[1]), timestamp_type()));
  if (c.to(kSparkDatabricks)) {
    ast::DateTimeField field;
    field.value = ast::DateTimeField::Custom{unit};
    return Expression::make<K::Extract>(ast::ExtractFunc{std::move(a[1]), std::move(field)});
  }
  if (c.to(kTsqlFamily)) {
    a[0] = unit_identifier(unit);
    return renamed(std::move(node), "DATEPART");
  }
  return renamed(std::move(node), "DATE_PART");
}

Result<Expression> datetimefromparts_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 7 || has_own_call(c, "DATETIMEFROMPARTS")) return node;
  auto& a = args_of(node);
  if (writes_date_calls(c, S::IntervalValueSums)) {
    Expression ms =
        make_binary<K::Div>(paren_if_arithmetic(std::move(a[6])), make_number_literal(std::string("1000.0")));
    Expression seconds = make_binary<K::Add>(paren_if_arithmetic(std::move(a[5])), make_paren(std::move(ms)));
    return call("MAKE_TIMESTAMP", exprs(std::move(a[0]), std::move(a[1]), std::move(a[2]), std::move(a[3]),
                                        std::move(a[4]), std::move(seconds)));
  }
  if (writes_date_calls(c, S::DateaddOfTimestamps)) {
    a[6] =
        make_binary<K::Mul>(paren_if_arithmetic(std::move(a[6])), make_number_literal(std::int64_t{1000000}));
    return renamed(std::move(node), "TIMESTAMP_FROM_PARTS");
  }
  return renamed(std::move(node), "DATETIMEFROMPARTS");
}

Result<Expression> datetrunc_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  auto& a = args_of(node);
  const std::string unit = unit_text(a[0]);
  if (unit.empty()) return node;
  Expression x = std::move(a[1]);
  if (c.to(kTsqlFamily)) return call("DATETRUNC", exprs(unit_identifier(unit), std::move(x)));
  if (writes_date_calls(c, S::IntervalValueSums))
    return date_trunc_call(unit, cast_if_string(std::move(x), timestamp_type()));
  if (writes_date_calls(c, S::UnitWordCalls))
    return call("dateTrunc", exprs(make_string_literal(unit), std::move(x)));
  if (c.to(kSparkDatabricks) && source_row(c).date_trunc_gives_dates)
    return call("TRUNC", exprs(std::move(x), make_string_literal(unit)));
  if (target_lacks_builtin(c, "DATE_TRUNC")) {
    a[1] = std::move(x);
    return refuse(std::move(node), c, "DATETRUNC, a truncation to a unit");
  }
  return date_trunc_call(unit, std::move(x));
}

Result<Expression> eomonth_call(Expression node, const NormalizationContext& c) {
  if (arity(node) == 0) return node;
  auto& a = args_of(node);
  Expression d = std::move(a[0]);
  std::optional<Expression> n;
  if (a.size() > 1) n = std::move(a[1]);
  auto date_of = [](Expression e) { return ensure_cast(std::move(e), date_type()); };
  if (writes_date_calls(c, S::TextIntervalSums)) {
    Expression base = date_of(std::move(d));
    if (n) base = make_binary<K::Add>(std::move(base), amount_text_interval(std::move(*n), "MONTH"));
    return postgres_month_end(std::move(base));
  }
  if (writes_date_calls(c, S::DateAddIntervalNodes)) {
    if (!n) return call("LAST_DAY", exprs(call("DATE", exprs(std::move(d)))));
    return call("LAST_DAY",
                exprs(Expression::make<K::DateAdd>(ast::DateAddFunc{std::move(d), std::move(*n), U::Month})));
  }
  if (writes_date_calls(c, S::DatetimeIntervalCalls)) {
    Expression base = date_of(std::move(d));
    if (n) base = call("DATE_ADD", exprs(std::move(base), value_interval(std::move(*n), U::Month)));
    return call("LAST_DAY", exprs(std::move(base)));
  }
  if (writes_date_calls(c, S::DateaddOfTimestamps)) {
    Expression base = call("TO_DATE", exprs(std::move(d)));
    if (n) base = call("DATEADD", exprs(unit_identifier("MONTH"), std::move(*n), std::move(base)));
    return call("LAST_DAY", exprs(std::move(base)));
  }
  if (writes_date_calls(c, S::IntervalValueSums)) {
    Expression base = date_of(std::move(d));
    if (n) {
      Expression months = n->is(K::Neg) ? make_paren(std::move(*n)) : paren_if_arithmetic(std::move(*n));
      base = make_binary<K::Add>(std::move(base), value_interval(std::move(months), U::Month));
    }
    return call("LAST_DAY", exprs(std::move(base)));
  }
  if (writes_date_calls(c, S::DayAndMonthCalls)) {
    if (n) d = call("ADD_MONTHS", exprs(std::move(d), std::move(*n)));
    return call("LAST_DAY", exprs(std::move(d)));
  }
  if (c.to(kSparkDatabricks)) {
    Expression base = call("TO_DATE", exprs(std::move(d)));
    if (n) base = call("ADD_MONTHS", exprs(std::move(base), std::move(*n)));
    return call("LAST_DAY", exprs(std::move(base)));
  }
  if (c.to(kTrinoFamily)) {
    Expression base = make_cast(make_cast(std::move(d), timestamp_type()), date_type());
    if (n) base = call("DATE_ADD", exprs(make_string_literal("MONTH"), std::move(*n), std::move(base)));
    return call("LAST_DAY_OF_MONTH", exprs(std::move(base)));
  }
  if (writes_date_calls(c, S::DateaddAsGiven) || c.to(kTsqlFamily)) {
    Expression base = date_of(std::move(d));
    if (n) base = call("DATEADD", exprs(unit_identifier("MONTH"), std::move(*n), std::move(base)));
    return call(writes_date_calls(c, S::DateaddAsGiven) ? "LAST_DAY" : "EOMONTH", exprs(std::move(base)));
  }
  if (writes_date_calls(c, S::UnitWordCalls)) {
    Expression base = make_cast(std::move(d), DT{DT::Nullable{Box<DT>(date_type())}});
    if (n) base = call("DATE_ADD", exprs(unit_identifier("MONTH"), std::move(*n), std::move(base)));
    return call("LAST_DAY", exprs(std::move(base)));
  }
  if (n) d = call("DATEADD", exprs(unit_identifier("MONTH"), std::move(*n), std::move(d)));
  return call("LAST_DAY", exprs(std::move(d)));
}

Result<Expression> getdate_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 0 || has_own_call(c, "GETDATE")) return node;
  if (target_row(c).current_time_as_getdate) return call("GETDATE", {});
  return Expression::make<K::CurrentTimestamp>(ast::CurrentTimestamp{});
}

Result<Expression> last_day_call(Expression node, const NormalizationContext& c) {
  if (arity(node) == 0) return node;
  Expression x = std::move(args_of(node)[0]);
  if (c.to(kTrinoFamily)) return call("LAST_DAY_OF_MONTH", exprs(std::move(x)));
  if (c.to(kTsqlFamily)) return call("EOMONTH", exprs(std::move(x)));
  return call("LAST_DAY", exprs(std::move(x)));
}

Result<Expression> last_day_node(Expression node, const NormalizationContext& c) {
  auto* ld = node.get_if<K::LastDay>();
  if (!ld || !ld->unit) return node;
  // Only a month end can be written without BigQuery's unit; another unit
  // (a week or a year end) is refused or kept.
  if (!ld->unit->is<ast::DateTimeField::Month>())
    return keep_or_refuse(std::move(node), c, "LAST_DAY with a unit other than MONTH");
  Expression x = std::move(ld->this_);
  if (writes_date_calls(c, S::TextIntervalSums)) return postgres_month_end(std::move(x));
  if (has_own_call(c, "LAST_DAY_OF_MONTH")) return call("LAST_DAY_OF_MONTH", exprs(std::move(x)));
  if (writes_date_calls(c, S::UnitWordCalls)) {
    if (auto* cast = x.get_if<K::Cast>()) cast->to = DT{DT::Nullable{Box<DT>(date_type())}};
  }
  return Expression::make<K::LastDay>(ast::LastDayFunc{std::move(x), std::nullopt});
}

Result<Expression> interval_unit_into_text(Expression node, const NormalizationContext& c) {
  (void)c;
  auto* iv = node.get_if<K::Interval>();
  if (!iv || !iv->this_ || !iv->unit) return node;
  const std::string* text = plain_string_text(*iv->this_);
  const auto* simple = iv->unit->get_if<ast::IntervalUnitSpec::Simple>();
  if (!text || !simple) return node;
  // The unit is written as read: INTERVAL '5' DAYS keeps its plural.
  std::string interval_text = *text + " " + std::string(interval_unit_keyword(simple->unit));
  if (simple->use_plural) interval_text += 'S';
  return text_interval(std::move(interval_text));
}

Result<Expression> tomonday_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  Expression x = std::move(args_of(node)[0]);
  if (target_row(c).date_trunc_arguments == DateTruncArguments::ValueThenUnitText)
    return call("DATE_TRUNC", exprs(std::move(x), make_string_literal("WEEK")));
  return date_trunc_call("WEEK", std::move(x));
}

// DuckDB's WEEK(d) is the ISO week, its WEEKDAY(d) the day of the week
// from Sunday 0, its YEARWEEK(d) the ISO year and week (yyyyww) and its
// MICROSECOND(d) the microseconds of the minute: other
// targets read those names in their own ways (MySQL's WEEK and YEARWEEK
// count weeks from Sunday, its WEEKDAY from Monday 0).
namespace {

// MySQL's YEARWEEK(d) (mode 0): the year and week of the Sunday on or
// before d, its weeks counted from the year's first Sunday, for the targets
// that take a DATE less a count of days as a DATE.
Expression yearweek_from_sunday(Expression d) {
  using F = ast::DateTimeField;
  const DT int_type{DT::Int{std::nullopt, false}};
  Expression day = make_cast(std::move(d), date_type());
  Expression back = make_cast(extract_of(F{F::DayOfWeek{}}, Expression(day)), int_type);
  Expression sunday = make_paren(make_binary<K::Sub>(std::move(day), std::move(back)));
  Expression year = make_binary<K::Mul>(extract_of(F{F::Year{}}, Expression(sunday)),
                                        make_number_literal(std::int64_t{100}));
  ast::FloorFunc week;
  week.this_ =
      make_binary<K::Div>(make_paren(make_binary<K::Add>(extract_of(F{F::DayOfYear{}}, std::move(sunday)),
                                                         make_number_literal(std::int64_t{6}))),
                          make_number_literal(std::int64_t{7}));
  return make_cast(make_binary<K::Add>(std::move(year), Expression::make<K::Floor>(std::move(week))),
                   int_type);
}

}  // namespace

// Whether a text is a date the source and the targets read alike:
// YYYY-MM-DD of a day that is in its month, or that and HH:MM:SS.
// MySQL reads other texts by its own rules ('20240105', '2024/1/5') and
// gives NULL for one that is no day, where a cast to DATE stops the target.
bool text_of_a_day(std::string_view text) {
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[i] < '0' || text[i] > '9') return false;
  const auto number = [&](std::size_t at, std::size_t n) {
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  const int year = number(0, 4);
  const int month = number(5, 2);
  const int day = number(8, 2);
  if (year == 0 || month < 1 || month > 12 || day < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int days = kDays[static_cast<std::size_t>(month - 1)] + (month == 2 && leap ? 1 : 0);
  if (day > days) return false;
  if (text.size() == 10) return true;
  // A time of day HH:MM:SS after a space.
  if (text.size() != 19 || text[10] != ' ' || text[13] != ':' || text[16] != ':') return false;
  for (std::size_t i : {11, 12, 14, 15, 17, 18})
    if (text[i] < '0' || text[i] > '9') return false;
  return number(11, 2) <= 23 && number(14, 2) <= 59 && number(17, 2) <= 59;
}

Result<Expression> week_and_microsecond_call(Expression node, const NormalizationContext& c) {
  if (arity(node) == 1 && source_row(c).yearweek_takes_mode && target_row(c).date_minus_days_is_date &&
      ascii_upper(node.get<K::Function>().name) == "YEARWEEK") {
    const std::string* text = string_like_text(args_of(node)[0]);
    if (text && !text_of_a_day(*text))
      TW_CHECK(refuse(c,
                      "YEARWEEK of a text that is not a date as YYYY-MM-DD (the source reads other texts "
                      "by its own rules and gives NULL for one that is no day)"));
    return yearweek_from_sunday(std::move(args_of(node)[0]));
  }
  if (arity(node) != 1 || !source_row(c).iso_week_calls || target_row(c).iso_week_calls) return node;
  const std::string name = ascii_upper(node.get<K::Function>().name);
  Expression d = std::move(args_of(node)[0]);
  if (name == "WEEK") {
    ast::UnaryFunc week;
    week.this_ = std::move(d);
    return Expression::make<K::WeekOfYear>(std::move(week));
  }
  if (name == "WEEKDAY") return extract_of(ast::DateTimeField{ast::DateTimeField::DayOfWeek{}}, std::move(d));
  // DuckDB's MICROSECOND counts the second's whole microseconds, its
  // seconds included, as EXTRACT(MICROSECOND) does in PostgreSQL; MySQL's
  // counts the fraction alone, so its seconds are added.
  if (name == "MICROSECOND") {
    using F = ast::DateTimeField;
    if (!target_row(c).microsecond_part_is_fraction_only)
      return extract_of(F{F::Microsecond{}}, std::move(d));
    Expression seconds = make_binary<K::Mul>(extract_of(F{F::Second{}}, Expression(d)),
                                             make_number_literal(std::int64_t{1000000}));
    return make_paren(make_binary<K::Add>(std::move(seconds), extract_of(F{F::Microsecond{}}, std::move(d))));
  }
  // MySQL's YEARWEEK in mode 3 counts ISO weeks in the ISO year.
  if (name == "YEARWEEK" && target_row(c).yearweek_takes_mode)
    return call("YEARWEEK", exprs(std::move(d), make_number_literal(std::int64_t{3})));
  args_of(node)[0] = std::move(d);
  return node;
}

Result<Expression> weekofyear_call(Expression node, const NormalizationContext& c) {
  const std::string_view name = target_row(c).iso_week_call_name;
  if (name.empty()) return node;
  return renamed_in_place(std::move(node), name);
}

// ------------------------------------------------------------ differences

namespace {

// A bare name read where a unit may stand (DATE_DIFF(d1, d2, 'hour')) is a
// unit only when it names one: otherwise it is a column.
bool column_not_unit(const Expression& e) {
  const std::string* name = nullptr;
  if (const auto* id = e.get_if<K::Identifier>()) name = &id->name;
  if (const auto* col = e.get_if<K::Column>(); col && !col->table) name = &col->name.name;
  return name && !interval_unit_of(expand_abbreviation(ascii_upper(*name), false));
}

// The units TIMESTAMPDIFF counts in.
bool timestampdiff_unit(std::string_view unit) {
  static constexpr std::string_view kUnits[] = {"DAY",     "HOUR",   "MICROSECOND", "MINUTE", "MONTH",
                                                "QUARTER", "SECOND", "WEEK",        "YEAR"};
  for (std::string_view u : kUnits)
    if (u == unit) return true;
  return false;
}

Result<Expression> datediff_days(Expression node, const NormalizationContext& c);

}  // namespace

bool boundary_count_unit(std::string_view unit, WeekBoundaries weeks) {
  static constexpr std::string_view kUnits[] = {"YEAR", "QUARTER", "MONTH", "DAY",
                                                "HOUR", "MINUTE",  "SECOND"};
  for (std::string_view u : kUnits)
    if (u == unit) return true;
  return unit == "WEEK" && weeks != WeekBoundaries::None;
}

Result<Expression> boundary_count_of_fields(std::string_view unit, Expression start, Expression end,
                                            WeekBoundaries weeks, const NormalizationContext& c) {
  const bool calendar = unit == "YEAR" || unit == "QUARTER" || unit == "MONTH";
  // WEEK(DAY) counts the boundaries of weeks that start on DAY (WEEK alone
  // on Sunday): the days a week index adds to the count from 0001-01-01, a
  // Monday, so that its weeks turn on DAY (the callers pass only a day's
  // name).
  std::int64_t week_shift = 1;
  bool week = unit == "WEEK";
  if (unit.starts_with("WEEK(") && unit.ends_with(")")) {
    static constexpr std::string_view kDays[] = {"MONDAY", "TUESDAY",  "WEDNESDAY", "THURSDAY",
                                                 "FRIDAY", "SATURDAY", "SUNDAY"};
    const std::string_view day = unit.substr(5, unit.size() - 6);
    for (std::int64_t i = 0; i < 7; ++i) {
      if (kDays[i] == day) {
        week = true;
        week_shift = (7 - i) % 7;
      }
    }
  }
  // Two times of day are read on one day (T-SQL's 1900-01-01): no boundary
  // of a day or a longer unit lies between them, and their clock fields
  // are their own (a time is no DATE or TIMESTAMP to cast or truncate).
  const bool times = temporal_operand_class(start) == TemporalOperandClass::Time &&
                     temporal_operand_class(end) == TemporalOperandClass::Time;
  if (times && (calendar || week || unit == "DAY")) return make_number_literal(std::int64_t{0});
  start = cast_if_string(std::move(start), timestamp_type());
  end = cast_if_string(std::move(end), timestamp_type());
  // A clock field is of a moment (a date has none in PostgreSQL).
  auto field = [&](std::string_view part, const Expression& x, bool moment = false) -> Result<Expression> {
    TW_TRY(Expression operand, c.copy(x));
    if (moment) operand = ensure_cast(std::move(operand), timestamp_type());
    typename ast::KindRecord<K::Extract>::type e;
    e.this_ = std::move(operand);
    e.field = *date_time_field_of_part(part);
    return Expression::make<K::Extract>(std::move(e));
  };
  // The crossed midnights: the target's count of days between the dates.
  auto days = [&](const Expression& from, const Expression& to) -> Result<Expression> {
    TW_TRY(Expression a, c.copy(from));
    TW_TRY(Expression b, c.copy(to));
    return datediff_call(call("DATEDIFF", exprs(std::move(b), std::move(a))), c);
  };
  auto number = [](std::int64_t n) { return make_number_literal(n); };
  auto as_bigint = [](Expression e) { return make_cast(std::move(e), DT{DT::BigInt{}}); };
  // A clock field's difference from start to end.
  auto step = [&](std::string_view part) -> Result<Expression> {
    TW_TRY(Expression later, field(part, end, !times));
    TW_TRY(Expression earlier, field(part, start, !times));
    if (part == "SECOND") {
      // A second's fraction is no boundary.
      later = call("FLOOR", exprs(std::move(later)));
      earlier = call("FLOOR", exprs(std::move(earlier)));
    }
    return make_binary<K::Sub>(std::move(later), std::move(earlier));
  };
  if (calendar) {
    // The index of the moment's year, quarter or month counted from year 0.
    auto index = [&](const Expression& x) -> Result<Expression> {
      TW_TRY(Expression year, field("YEAR", x));
      if (unit == "YEAR") return year;
      TW_TRY(Expression part, field(unit, x));
      return make_paren(make_binary<K::Add>(
          make_binary<K::Mul>(std::move(year), number(unit == "MONTH" ? 12 : 4)), std::move(part)));
    };
    TW_TRY(Expression later, index(end));
    TW_TRY(Expression earlier, index(start));
    return as_bigint(make_binary<K::Sub>(std::move(later), std::move(earlier)));
  }
  if (week) {
    auto whole_weeks = [](Expression d) {
      ast::BinaryFunc f;
      f.this_ = make_paren(std::move(d));
      f.expression = make_number_literal(std::int64_t{7});
      return Expression::make<K::IntDiv>(std::move(f));
    };
    if (weeks == WeekBoundaries::DaysBySeven) {
      TW_TRY(Expression d, days(start, end));
      return as_bigint(whole_weeks(std::move(d)));
    }
    // A week counted from the start day on or before 0001-01-01 (a Monday),
    // whose count of days is never negative.
    const Expression origin = make_cast(make_string_literal("0001-01-01"), date_type());
    auto week_index = [&](const Expression& x) -> Result<Expression> {
      TW_TRY(Expression d, days(origin, x));
      if (week_shift == 0) return whole_weeks(std::move(d));
      return whole_weeks(make_binary<K::Add>(std::move(d), number(week_shift)));
    };
    TW_TRY(Expression later, week_index(end));
    TW_TRY(Expression earlier, week_index(start));
    return as_bigint(make_binary<K::Sub>(std::move(later), std::move(earlier)));
  }
  std::optional<Expression> count;
  if (!times) {
    TW_TRY(Expression d, days(start, end));
    if (unit == "DAY") return d;
    count = std::move(d);
  }
  static constexpr std::pair<std::string_view, std::int64_t> kClock[] = {
      {"HOUR", 24}, {"MINUTE", 60}, {"SECOND", 60}};
  for (const auto& [part, per] : kClock) {
    TW_TRY(Expression change, step(part));
    count = count ? make_binary<K::Add>(make_binary<K::Mul>(make_paren(std::move(*count)), number(per)),
                                        std::move(change))
                  : std::move(change);
    if (part == unit) break;
  }
  return as_bigint(std::move(*count));
}

Result<Expression> date_diff_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 3) return node;
  auto& a = args_of(node);
  if (column_not_unit(a[0])) return node;
  const std::string unit = unit_text(a[0]);
  if (unit.empty()) return node;
  const bool unit_text_form = target_row(c).datediff_unit_as_text;
  // A target without DATEDIFF (Oracle) keeps the call as read, reported.
  if (!unit_text_form && !writes_date_calls(c, S::UnitWordCalls) && target_lacks_builtin(c, "DATEDIFF"))
    return refuse(std::move(node), c, "DATE_DIFF with a unit");
  const bool whole_units = source_row(c).date_diff_counts_whole_units && !c.same_pair();
  const bool boundaries = source_row(c).date_diff_counts_boundaries && !c.same_pair();
  // Trino's DATE_DIFF counts whole units, as TIMESTAMPDIFF does (a day is 24
  // hours there too, where DATEDIFF would count crossed midnights).
  if (whole_units && target_row(c).whole_unit_count_as_timestampdiff) {
    if (!timestampdiff_unit(unit))
      return keep_or_refuse(std::move(node), c, "DATE_DIFF with the unit " + unit);
    // The unit is a bare word: a quoted one (`YEAR`, where YEAR is reserved) is not read as a unit.
    return call("TIMESTAMPDIFF", exprs(make_var(unit), std::move(a[1]), std::move(a[2])));
  }
  if (whole_units && target_row(c).whole_unit_count_as_date_sub)
    return call("DATE_SUB", exprs(make_string_literal(unit), std::move(a[1]), std::move(a[2])));
  // Crossed midnights are the days between the two dates, whatever the
  // clock reads: the target's count of days between dates.
  if (boundaries && unit == "DAY")
    return datediff_days(call("DATEDIFF", exprs(std::move(a[2]), std::move(a[1]))), c);
  // A target without a boundary count of its own takes one of the fields.
  if (boundaries && target_row(c).boundary_count_of_fields) {
    const WeekBoundaries weeks = source_row(c).date_diff_weeks;
    if (!boundary_count_unit(unit, weeks))
      return keep_or_refuse(std::move(node), c, "DATE_DIFF with the unit " + unit);
    return boundary_count_of_fields(unit, std::move(a[1]), std::move(a[2]), weeks, c);
  }
  // A target whose day count is its only boundary count reports the rest.
  if (boundaries && target_row(c).whole_unit_count_as_timestampdiff)
    return keep_or_refuse(std::move(node), c, "DATE_DIFF with the unit " + unit);
  Expression x = std::move(a[1]);
  Expression y = std::move(a[2]);
  if (unit_text_form) return call("DATE_DIFF", exprs(make_string_literal(unit), std::move(x), std::move(y)));
  return call(writes_date_calls(c, S::UnitWordCalls) ? "DATE_DIFF" : "DATEDIFF",
              exprs(unit_identifier(unit), std::move(x), std::move(y)));
}

namespace {

// SQLite has no DATEDIFF: the days from b to a are the difference of the
// two dates' day numbers.
Expression sqlite_day_count(Expression a, Expression b) {
  auto day_number = [](Expression e) {
    // SQLite reads CAST(... AS DATE) as a number: DATE() takes the text.
    if (auto* cast = e.get_if<K::Cast>(); cast && cast->to == date_type() && !cast->format)
      e = std::move(cast->this_);
    return call("JULIANDAY", exprs(call("DATE", exprs(std::move(e)))));
  };
  Expression days = make_binary<K::Sub>(day_number(std::move(a)), day_number(std::move(b)));
  return make_cast(std::move(days), DT{DT::Int{std::nullopt, true}});
}

// DATEDIFF(a, b): the days from b to a.
Result<Expression> datediff_days(Expression node, const NormalizationContext& c) {
  auto& args = args_of(node);
  Expression a = std::move(args[0]);
  Expression b = std::move(args[1]);
  const bool java = c.from(kHiveFamily);
  if (target_row(c).day_count_as_date_subtraction)
    return make_paren(
        make_binary<K::Sub>(ensure_cast(std::move(a), date_type()), ensure_cast(std::move(b), date_type())));
  if (writes_date_calls(c, S::IntervalValueSums)) {
    auto day = [&](Expression e) {
      if (!java) return cast_date_literal(std::move(e));
      if (e.is(K::TryCast)) return e;
      return ensure_cast(std::move(e), date_type());
    };
    Expression later = day(std::move(a));
    return call("DATE_DIFF", exprs(make_string_literal("DAY"), day(std::move(b)), std::move(later)));
  }
  if (c.to(kTrinoFamily)) {
    auto day = [&](Expression e) {
      return java ? make_cast(make_cast(std::move(e), timestamp_type()), date_type())
                  : date_trunc_call("DAY", std::move(e));
    };
    Expression later = day(std::move(a));
    return call("DATE_DIFF", exprs(make_string_literal("DAY"), day(std::move(b)), std::move(later)));
  }
  if (target_row(c).day_count_as_datediff_of_unit)
    return call("DATEDIFF", exprs(unit_identifier("DAY"), std::move(b), std::move(a)));
  if (target_row(c).day_count_as_text_unit_date_diff) {
    Expression later = cast_if_string(std::move(a), timestamp_type());
    return call("DATE_DIFF", exprs(make_string_literal("DAY"), cast_if_string(std::move(b), timestamp_type()),
                                   std::move(later)));
  }
  if (writes_date_calls(c, S::DateModifiers)) return sqlite_day_count(std::move(a), std::move(b));
  return call("DATEDIFF", exprs(std::move(a), std::move(b)));
}

// DATEDIFF(a, b, unit) read and written in SQLite, through JULIANDAY.
Result<Expression> sqlite_datediff(Expression node, const NormalizationContext& c) {
  auto& args = args_of(node);
  const std::string unit = unit_text(args[2]);
  if (unit.empty()) return node;
  struct Scale {
    std::string_view unit;
    Kind op;
    std::string_view factor;
  };
  static constexpr Scale kScales[] = {{"MINUTE", K::Mul, "1440.0"}, {"SECOND", K::Mul, "86400.0"},
                                      {"HOUR", K::Mul, "24.0"},     {"MONTH", K::Div, "30.0"},
                                      {"YEAR", K::Div, "365.0"},    {"WEEK", K::Div, "7.0"}};
  const Scale* scale = nullptr;
  for (const Scale& s : kScales) scale = s.unit == unit ? &s : scale;
  if (!scale && unit != "DAY") return keep_or_refuse(std::move(node), c, "DATEDIFF with the unit " + unit);
  Expression d = make_paren(make_binary<K::Sub>(call("JULIANDAY", exprs(std::move(args[0]))),
                                                call("JULIANDAY", exprs(std::move(args[1])))));
  if (scale) d = make_binary(scale->op, std::move(d), make_number_literal(std::string(scale->factor)));
  DT integer{DT::Int{std::nullopt, true}};
  return make_cast(std::move(d), std::move(integer));
}

Result<Expression> datediff_with_unit(Expression node, const NormalizationContext& c) {
  const bool unit_last = source_row(c).datediff_unit_last;
  if (unit_last && c.same_pair()) return sqlite_datediff(std::move(node), c);
  auto& args = args_of(node);
  if (!unit_last && column_not_unit(args[0])) return node;
  const std::string unit = unit_text(args[unit_last ? 2 : 0]);
  if (unit.empty()) return node;
  const bool java = source_row(c).datediff_reads_text_dates;
  if (writes_date_calls(c, S::DayAndMonthCalls) && unit != "WEEK" && unit != "MONTH" && unit != "DAY")
    return keep_or_refuse(std::move(node), c, "DATEDIFF with the unit " + unit);
  // Spark's unit-first DATEDIFF counts whole units, as TIMESTAMPDIFF does.
  if (source_row(c).datediff_of_unit_counts_whole_units && !c.same_pair()) {
    if (target_row(c).whole_unit_count_as_timestampdiff) {
      if (!timestampdiff_unit(unit))
        return keep_or_refuse(std::move(node), c, "DATEDIFF with the unit " + unit);
      return call("TIMESTAMPDIFF", exprs(make_var(unit), std::move(args[1]), std::move(args[2])));
    }
    if (target_row(c).whole_unit_count_as_date_sub)
      return call("DATE_SUB",
                  exprs(make_string_literal(unit), cast_if_string(std::move(args[1]), timestamp_type()),
                        cast_if_string(std::move(args[2]), timestamp_type())));
    // PostgreSQL's and SQLite's unit-first DATEDIFF counts the elapsed
    // time in a unit of fixed length.
    const bool fixed_length = unit == "DAY" || unit == "HOUR" || unit == "MINUTE" || unit == "SECOND";
    if (fixed_length &&
        (target_row(c).day_count_as_date_subtraction || writes_date_calls(c, S::DateModifiers)))
      return call("DATEDIFF", exprs(unit_identifier(unit), std::move(args[1]), std::move(args[2])));
  }
  // T-SQL's DATEDIFF counts boundaries crossed, which such a target counts
  // on the two moments' fields (and a target whose own count of weeks is
  // another, its weeks).
  const bool other_weeks = unit == "WEEK" && target_row(c).date_diff_counts_boundaries &&
                           target_row(c).date_diff_weeks != WeekBoundaries::Sundays;
  if (source_row(c).datediff_of_unit_counts_boundaries && !c.same_pair() &&
      (target_row(c).boundary_count_of_fields || other_weeks)) {
    const WeekBoundaries weeks = source_row(c).datediff_weeks;
    if (!boundary_count_unit(unit, weeks))
      return keep_or_refuse(std::move(node), c, "DATEDIFF with the unit " + unit);
    return boundary_count_of_fields(unit, std::move(args[1]), std::move(args[2]), weeks, c);
  }
  if (target_row(c).datediff_of_days_only && unit != "DAY")
    return keep_or_refuse(std::move(node), c, "DATEDIFF with the unit " + unit);
  Expression a = std::move(args[unit_last ? 0 : 1]);
  Expression b = std::move(args[unit_last ? 1 : 2]);
  if (writes_date_calls(c, S::DatetimeIntervalCalls)) {
    auto prep = [&](Expression e) {
      if (source_row(c).datediff_operands_are_timestamps)
        return ensure_cast(std::move(e), custom_type("DATETIME"));
      if (java) return cast_date_literal(std::move(e));
      return cast_if_string(std::move(e), custom_type("DATETIME"));
    };
    Expression later = prep(std::move(b));
    return call("DATE_DIFF", exprs(std::move(later), prep(std::move(a)), unit_identifier(unit)));
  }
  if (writes_date_calls(c, S::DateaddOfTimestamps)) {
    // Java-family dates arrive as text; TO_DATE reads them as dates.
    auto prep = [&](Expression e) {
      return java && is_string_literal(e) ? call("TO_DATE", exprs(std::move(e))) : std::move(e);
    };
    Expression first = prep(std::move(a));
    return call("DATEDIFF", exprs(unit_identifier(unit), std::move(first), prep(std::move(b))));
  }
  if (writes_date_calls(c, S::IntervalValueSums)) {
    // A source that counts date boundaries is read below.
    if (source_row(c).datediff_operands_are_timestamps && !source_row(c).datediff_counts_date_boundaries) {
      Expression first = ensure_cast(std::move(a), timestamp_type());
      return call("DATE_DIFF", exprs(make_string_literal(unit), std::move(first),
                                     ensure_cast(std::move(b), timestamp_type())));
    }
    if (java) {
      Expression first = cast_date_literal(std::move(a));
      return call("DATE_DIFF",
                  exprs(make_string_literal(unit), std::move(first), cast_date_literal(std::move(b))));
    }
    if (source_row(c).datediff_counts_date_boundaries) {
      if (unit == "NANOSECOND")
        return make_binary<K::Sub>(call("EPOCH_NS", exprs(cast_to_timestamp_ns(std::move(b)))),
                                   call("EPOCH_NS", exprs(cast_to_timestamp_ns(std::move(a)))));
      Expression first = ensure_cast(std::move(a), date_type());
      Expression second = ensure_cast(std::move(b), date_type());
      if (unit == "WEEK") {
        first = date_trunc_call("WEEK", std::move(first));
        second = date_trunc_call("WEEK", std::move(second));
      }
      return call("DATE_DIFF", exprs(make_string_literal(unit), std::move(first), std::move(second)));
    }
    return call("DATEDIFF", exprs(unit_identifier(unit), std::move(a), std::move(b)));
  }
  if (writes_date_calls(c, S::DayAndMonthCalls)) {
    Expression days = call("DATEDIFF", exprs(std::move(b), std::move(a)));
    if (unit == "DAY") return days;
    if (unit == "WEEK")
      return make_cast(make_binary<K::Div>(std::move(days), make_number_literal(std::int64_t{7})),
                       DT{DT::Int{}});
    auto& months = args_of(days);
    return make_cast(call("MONTHS_BETWEEN", exprs(std::move(months[0]), std::move(months[1]))),
                     DT{DT::Int{}});
  }
  if (target_row(c).datediff_unit_first_call)
    return call("DATEDIFF", exprs(unit_identifier(unit), std::move(a), std::move(b)));
  if (c.to(kTrinoFamily)) {
    auto prep = [&](Expression e) {
      if (source_row(c).datediff_operands_are_timestamps) return ensure_cast(std::move(e), timestamp_type());
      if (java) return date_via_if_string(std::move(e), timestamp_type());
      return e;
    };
    Expression first = prep(std::move(a));
    return call("DATE_DIFF", exprs(make_string_literal(unit), std::move(first), prep(std::move(b))));
  }
  if (writes_date_calls(c, S::DateModifiers)) return sqlite_day_count(std::move(b), std::move(a));
  // PostgreSQL and MySQL have no unit-first DATEDIFF; days are a date
  // subtraction there.
  if (writes_date_calls(c, S::TextIntervalSums))
    return make_paren(
        make_binary<K::Sub>(ensure_cast(std::move(b), date_type()), ensure_cast(std::move(a), date_type())));
  if (target_row(c).day_count_as_datediff) return call("DATEDIFF", exprs(std::move(b), std::move(a)));
  if (java) {
    a = cast_date_literal(std::move(a));
    b = cast_date_literal(std::move(b));
  }
  return call("DATEDIFF", exprs(unit_identifier(unit), std::move(a), std::move(b)));
}

}  // namespace

std::optional<std::int64_t> time_text_microseconds(std::string_view text) {
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  auto digits = [&](std::size_t most, std::int64_t& out) {
    std::size_t n = 0;
    out = 0;
    while (n < text.size() && n < most && text[n] >= '0' && text[n] <= '9')
      out = out * 10 + (text[n++] - '0');
    text.remove_prefix(n);
    return n;
  };
  std::int64_t hours = 0;
  std::int64_t minutes = 0;
  std::int64_t seconds = 0;
  if (digits(6, hours) == 0 || text.empty() || text.front() != ':') return std::nullopt;
  text.remove_prefix(1);
  if (digits(2, minutes) != 2 || minutes > 59 || text.empty() || text.front() != ':') return std::nullopt;
  text.remove_prefix(1);
  if (digits(2, seconds) != 2 || seconds > 59) return std::nullopt;
  std::int64_t fraction = 0;
  if (!text.empty() && text.front() == '.') {
    text.remove_prefix(1);
    const std::size_t n = digits(6, fraction);
    if (n == 0) return std::nullopt;
    for (std::size_t i = n; i < 6; ++i) fraction *= 10;
  }
  if (!text.empty()) return std::nullopt;
  const std::int64_t total = ((hours * 60 + minutes) * 60 + seconds) * 1000000 + fraction;
  return negative ? -total : total;
}

namespace {

// A moment by its text: a TIMESTAMP literal, a cast to a moment, or a text
// with a date and a clock (cast to a moment).
std::optional<Expression> shown_moment(Expression e) {
  if (const auto* lit = e.get_if<K::Literal>()) {
    if (std::holds_alternative<ast::Literal::Timestamp>(lit->value) ||
        std::holds_alternative<ast::Literal::Datetime>(lit->value))
      return e;
    if (const std::string* text = plain_string_text(e);
        text && text->size() >= 19 && (*text)[4] == '-' && (*text)[10] == ' ' && (*text)[13] == ':')
      return make_cast(std::move(e), timestamp_type());
    return std::nullopt;
  }
  if (const auto* cast = e.get_if<K::Cast>();
      cast && (cast->to == timestamp_type() || cast->to == custom_type("DATETIME")))
    return e;
  return std::nullopt;
}

}  // namespace

// ADDTIME(moment, time) and SUBTIME: the moment moved by a time given as
// text, for a target without the calls: a sum of seconds (of microseconds
// where the time has a fraction). A time of day as the first operand (whose
// sum is a TIME) and any other operand are kept, and reported.
Result<Expression> addtime_call(Expression node, const NormalizationContext& c) {
  const std::string name = ascii_upper(node.get<K::Function>().name);
  if (arity(node) != 2 || !list_lacks_builtin(c.target, name)) return node;
  auto& args = args_of(node);
  const std::string* text = plain_string_text(args[1]);
  const std::optional<std::int64_t> micros = text ? time_text_microseconds(*text) : std::nullopt;
  if (!micros) return node;
  TW_TRY(Expression first, c.copy(args[0]));
  std::optional<Expression> moment = shown_moment(std::move(first));
  if (!moment) return node;
  const bool subtract = name == "SUBTIME";
  const std::int64_t amount = subtract ? -*micros : *micros;
  const bool whole = amount % 1000000 == 0;
  // As the source's DATE_ADD of that interval (a move back its DATE_SUB of
  // the interval's text, as MySQL reads INTERVAL '30' SECOND), which each
  // target writes.
  const std::int64_t size = (amount < 0 ? -amount : amount) / (whole ? 1000000 : 1);
  Expression amount_of = amount < 0 ? make_string_literal(std::to_string(size)) : make_number_literal(size);
  return normalize_node(
      call(amount < 0 ? "DATE_SUB" : "DATE_ADD",
           exprs(std::move(*moment),
                 other_scalar::unit_interval(std::move(amount_of), whole ? U::Second : U::Microsecond))),
      c);
}

Result<Expression> datediff_call(Expression node, const NormalizationContext& c) {
  if (arity(node) == 2) return datediff_days(std::move(node), c);
  if (arity(node) == 3) return datediff_with_unit(std::move(node), c);
  return node;
}

Result<Expression> months_between_call(Expression node, const NormalizationContext& c) {
  auto& args = args_of(node);
  if (args.size() == 3) {
    if (c.to(kSparkDatabricks)) return node;
    // The rounding switch has no counterpart: the two-date call is
    // normalized as a call of its own.
    return normalize_node(call("MONTHS_BETWEEN", exprs(std::move(args[0]), std::move(args[1]))), c);
  }
  if (args.size() != 2) return node;
  Expression a = std::move(args[0]);
  Expression b = std::move(args[1]);
  if (target_row(c).dateadd_and_datediff_of_unit)
    return call("DATEDIFF", exprs(unit_identifier("MONTH"), std::move(b), std::move(a)));
  if (c.to(kTrinoFamily))
    return call("DATE_DIFF", exprs(make_string_literal("MONTH"), std::move(b), std::move(a)));
  if (!writes_date_calls(c, S::IntervalValueSums)) {
    args[0] = std::move(a);
    args[1] = std::move(b);
    return node;
  }
  a = cast_date_literal(std::move(a));
  b = cast_date_literal(std::move(b));
  auto copy = [&](const Expression& e) { return c.copy(e); };
  TW_TRY(Expression a1, copy(a));
  TW_TRY(Expression a2, copy(a));
  TW_TRY(Expression a3, copy(a));
  TW_TRY(Expression b1, copy(b));
  TW_TRY(Expression b2, copy(b));
  TW_TRY(Expression b3, copy(b));
  auto day = [](Expression e) { return call("DAY", exprs(std::move(e))); };
  auto month_end_day = [&](Expression e) { return day(call("LAST_DAY", exprs(std::move(e)))); };
  Expression both_ends = make_and(make_binary<K::Eq>(day(std::move(a1)), month_end_day(std::move(a2))),
                                  make_binary<K::Eq>(day(std::move(b1)), month_end_day(std::move(b2))));
  Expression fraction =
      make_binary<K::Div>(make_paren(make_binary<K::Sub>(day(std::move(a3)), day(std::move(b3)))),
                          make_number_literal(std::string("31.0")));
  Expression whole = call("DATE_DIFF", exprs(make_string_literal("MONTH"), std::move(b), std::move(a)));
  return make_binary<K::Add>(
      std::move(whole),
      case_when(std::move(both_ends), make_number_literal(std::int64_t{0}), std::move(fraction)));
}

Result<Expression> months_between_node(Expression node, const NormalizationContext& c) {
  if (!target_row(c).months_between_call) return node;
  auto& m = node.get<K::MonthsBetween>();
  return months_between_call(call("MONTHS_BETWEEN", exprs(std::move(m.this_), std::move(m.expression))), c);
}

namespace {

// DuckDB's TO_DAYS(n) and TO_SECONDS(n) build an interval of n units,
// where the MySQL family's functions of those names count the days or
// seconds of a date since year 0: the interval, which MySQL writes as
// INTERVAL n UNIT and SQLite's date arithmetic as a modifier. Another
// target keeps the call.
Result<Expression> interval_builder(Expression node, const NormalizationContext& c, ast::IntervalUnit unit) {
  if (!writes_date_calls(c, S::DateModifiers) && !writes_date_calls(c, S::DateAddIntervalNodes)) return node;
  ast::Interval interval;
  interval.this_ = std::move(args_of(node)[0]);
  interval.unit.emplace(ast::IntervalUnitSpec::Simple{unit, false});
  return Expression::make<K::Interval>(std::move(interval));
}

}  // namespace

Result<Expression> to_seconds_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1 || !source_row(c).to_days_is_interval) return node;
  return interval_builder(std::move(node), c, ast::IntervalUnit::Second);
}

// TO_DAYS counts 0000-01-01 as day 1 and year 0 as a common year; the
// proleptic calendars of the other engines make year 0 a leap year, so
// their count starts at 0001-01-01, which is day 366.
Result<Expression> to_days_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  if (source_row(c).to_days_is_interval) return interval_builder(std::move(node), c, ast::IntervalUnit::Day);
  Expression x = std::move(args_of(node)[0]);
  if (target_row(c).day_count_as_datediff) {
    Expression days = call("DATEDIFF", exprs(std::move(x), make_string_literal("0000-01-01")));
    return make_paren(make_binary<K::Add>(std::move(days), make_number_literal(std::int64_t{1})));
  }
  auto first_day = [] { return make_string_literal("0001-01-01"); };
  Expression days;
  if (writes_date_calls(c, S::IntervalValueSums)) {
    days = call("DATE_DIFF", exprs(make_string_literal("DAY"), make_cast(first_day(), date_type()),
                                   make_cast(std::move(x), date_type())));
  } else if (c.to(kTrinoFamily)) {
    auto via = [](Expression e) { return make_cast(make_cast(std::move(e), timestamp_type()), date_type()); };
    days = call("DATE_DIFF", exprs(make_string_literal("DAY"), via(first_day()), via(std::move(x))));
  } else if (c.to(kPgLike)) {
    days = make_binary<K::Sub>(make_cast(std::move(x), date_type()), make_cast(first_day(), date_type()));
  } else if (writes_date_calls(c, S::DateModifiers)) {
    days = sqlite_day_count(std::move(x), first_day());
  } else if (target_lacks_builtin(c, "DATEDIFF")) {
    // The days since 1970-01-01 (day 719528), a day of the calendar all
    // engines agree on: Oracle's dates before 1582-10-15 are Julian ones.
    ast::DateDiffFunc d;
    d.this_ = std::move(x);
    d.expression = Expression::make<K::Literal>(ast::Literal(ast::Literal::Date{"1970-01-01"}));
    d.unit = ast::IntervalUnit::Day;
    return make_paren(make_binary<K::Add>(Expression::make<K::DateDiff>(std::move(d)),
                                          make_number_literal(std::int64_t{719528})));
  } else {
    Expression zero = make_string_literal("0000-01-01");
    return make_paren(make_binary<K::Add>(call("DATEDIFF", exprs(std::move(x), std::move(zero))),
                                          make_number_literal(std::int64_t{1})));
  }
  return make_paren(make_binary<K::Add>(std::move(days), make_number_literal(std::int64_t{366})));
}

namespace {

struct NowStep {
  bool start_of = false;
  U unit = U::Day;
  std::int64_t count = 0;
  // weekday N: on to the next day that is the Nth of its week (Sunday 0),
  // the day itself where it is one.
  bool weekday = false;
};

// One modifier SQLite reads after 'now': [+|-]n unit[s] with n whole, or
// start of day|month|year; none for any other text.
std::optional<NowStep> now_step(std::string_view text) {
  const std::string t = ascii_lower(text);
  std::string_view v = t;
  auto trim = [&v] {
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  };
  trim();
  struct Word {
    std::string_view name;
    U unit;
  };
  static constexpr Word kWords[] = {{"day", U::Day},       {"hour", U::Hour},   {"minute", U::Minute},
                                    {"second", U::Second}, {"month", U::Month}, {"year", U::Year}};
  if (v.starts_with("start of ")) {
    v.remove_prefix(9);
    trim();
    for (const Word& w : kWords) {
      if (v == w.name && (w.unit == U::Day || w.unit == U::Month || w.unit == U::Year))
        return NowStep{true, w.unit, 0};
    }
    return std::nullopt;
  }
  if (v.starts_with("weekday ")) {
    v.remove_prefix(8);
    trim();
    if (v.size() != 1 || v[0] < '0' || v[0] > '6') return std::nullopt;
    return NowStep{false, U::Day, v[0] - '0', true};
  }
  const bool negative = !v.empty() && v.front() == '-';
  if (!v.empty() && (v.front() == '+' || v.front() == '-')) v.remove_prefix(1);
  std::size_t digits = 0;
  while (digits < v.size() && v[digits] >= '0' && v[digits] <= '9') ++digits;
  if (digits == 0 || digits > 9 || digits == v.size() || v[digits] != ' ') return std::nullopt;
  std::int64_t n = 0;
  for (std::size_t i = 0; i < digits; ++i) n = n * 10 + (v[i] - '0');
  v.remove_prefix(digits);
  trim();
  if (v.ends_with('s')) v.remove_suffix(1);
  for (const Word& w : kWords) {
    if (v == w.name) return NowStep{false, w.unit, negative ? -n : n};
  }
  return std::nullopt;
}

}  // namespace

Result<SqliteNowMoment> sqlite_now_moment(std::vector<Expression>& modifiers, const NormalizationContext& c) {
  Expression ts = c.to(kMySqlCompatible)
                      ? call("UTC_TIMESTAMP", {})
                      : make_at_time_zone(Expression::make<K::CurrentTimestamp>(ast::CurrentTimestamp{}),
                                          make_string_literal("UTC"));
  TW_TRY(ts, normalize_node(std::move(ts), c));
  return sqlite_moment_of(std::move(ts), modifiers, c);
}

Result<SqliteNowMoment> sqlite_moment_of(Expression ts, std::vector<Expression>& modifiers,
                                         const NormalizationContext& c) {
  SqliteNowMoment out;
  std::vector<NowStep> steps;
  for (const Expression& m : modifiers) {
    const std::string* text = plain_string_text(m);
    std::optional<NowStep> step = text ? now_step(*text) : std::nullopt;
    if (!step) {
      out.refused =
          text ? "SQLite's date modifier '" + *text + "'" : "SQLite's date modifier of a non-literal value";
      return out;
    }
    steps.push_back(*step);
  }
  // Each month step and start of a month or year repeats the moment in
  // the form: a few of them keep the form small.
  std::size_t repeats = 0;
  for (const NowStep& s : steps) repeats += s.unit == U::Month || s.unit == U::Year || s.weekday ? 1 : 0;
  if (repeats > 4) {
    out.refused = "SQLite's date modifiers of months, years, weekdays and their starts past four";
    return out;
  }
  auto norm = [&c](Expression e) { return normalize_node(std::move(e), c); };
  // The offset of the day in its month, INTERVAL (DAY(x) - 1) DAY, in its
  // year, and of the month in its year.
  auto offset = [&](Expression x, Kind of) -> Result<Expression> {
    ast::UnaryFunc part;
    part.this_ = std::move(x);
    TW_TRY(Expression p, norm(of == K::Day         ? Expression::make<K::Day>(std::move(part))
                              : of == K::DayOfYear ? Expression::make<K::DayOfYear>(std::move(part))
                                                   : Expression::make<K::Month>(std::move(part))));
    TW_TRY(Expression less, norm(make_binary<K::Sub>(std::move(p), make_number_literal(std::int64_t{1}))));
    return norm(value_interval(make_paren(std::move(less)), of == K::Month ? U::Month : U::Day));
  };
  auto back = [&](Expression x, Kind of) -> Result<Expression> {
    TW_TRY(Expression copy, c.copy(x));
    TW_TRY(Expression by, offset(std::move(copy), of));
    return norm(make_binary<K::Sub>(std::move(x), std::move(by)));
  };
  auto amount = [](std::int64_t n, U unit) {
    return value_interval(make_string_literal(std::to_string(n < 0 ? -n : n)), unit);
  };
  auto midnight = [&](Expression x) -> Result<Expression> {
    TW_TRY(Expression day, norm(make_cast(std::move(x), date_type())));
    return norm(make_cast(std::move(day), timestamp_type()));
  };
  bool first_of_month = false;
  for (const NowStep& s : steps) {
    if (s.weekday) {
      // INTERVAL ((N + 7 - day of the week) % 7) DAY.
      TW_TRY(Expression copy, c.copy(ts));
      TW_TRY(Expression dow,
             norm(make_cast(extract_of(ast::DateTimeField{ast::DateTimeField::DayOfWeek{}}, std::move(copy)),
                            DT{DT::Int{}})));
      TW_TRY(Expression ahead, norm(make_binary<K::Sub>(make_number_literal(s.count + 7), std::move(dow))));
      TW_TRY(Expression days,
             norm(make_binary<K::Mod>(make_paren(std::move(ahead)), make_number_literal(std::int64_t{7}))));
      TW_TRY(Expression by, norm(value_interval(make_paren(std::move(days)), U::Day)));
      TW_TRY(ts, norm(make_binary<K::Add>(std::move(ts), std::move(by))));
      first_of_month = false;
      continue;
    }
    if (s.start_of) {
      if (s.unit != U::Day && !first_of_month) {
        TW_TRY(ts, back(std::move(ts), s.unit == U::Year ? K::DayOfYear : K::Day));
      } else if (s.unit == U::Year) {
        TW_TRY(ts, back(std::move(ts), K::Month));
      }
      TW_TRY(ts, midnight(std::move(ts)));
      first_of_month = first_of_month || s.unit != U::Day;
      continue;
    }
    if ((s.unit == U::Month || s.unit == U::Year) && first_of_month) {
      // On the first of a month no day overflows.
      const std::int64_t months = s.unit == U::Year ? s.count * 12 : s.count;
      TW_TRY(Expression by, norm(amount(months, U::Month)));
      TW_TRY(ts, norm(months < 0 ? make_binary<K::Sub>(std::move(ts), std::move(by))
                                 : make_binary<K::Add>(std::move(ts), std::move(by))));
      continue;
    }
    if (s.unit == U::Month || s.unit == U::Year) {
      // The first of the month moved by n months, then the day's offset:
      // 31 January and a month is 2 March in a leap year.
      const std::int64_t months = s.unit == U::Year ? s.count * 12 : s.count;
      TW_TRY(Expression copy, c.copy(ts));
      TW_TRY(Expression day, offset(std::move(copy), K::Day));
      TW_TRY(Expression first, back(std::move(ts), K::Day));
      TW_TRY(Expression by, norm(amount(months, U::Month)));
      TW_TRY(first, norm(months < 0 ? make_binary<K::Sub>(std::move(first), std::move(by))
                                    : make_binary<K::Add>(std::move(first), std::move(by))));
      TW_TRY(ts, norm(make_binary<K::Add>(std::move(first), std::move(day))));
      continue;
    }
    first_of_month = first_of_month && s.unit == U::Day && s.count == 0;
    TW_TRY(Expression by, norm(amount(s.count, s.unit)));
    TW_TRY(ts, norm(s.count < 0 ? make_binary<K::Sub>(std::move(ts), std::move(by))
                                : make_binary<K::Add>(std::move(ts), std::move(by))));
  }
  out.moment = std::move(ts);
  return out;
}

}  // namespace tarnwick::scalar
