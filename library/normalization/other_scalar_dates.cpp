// Arms of the second half for dates: construction (DATE, TIME, DATETIME,
// LAST_DAY), addition and subtraction (DATEADD, DATE_ADD, DATE_SUB) and unit
// differences (DATEDIFF), with the unit readers and literal casts they
// share. An amount that is not a literal is always carried as an
// expression, and a unit a target cannot count is refused, never replaced.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/builders.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/other_scalar_arms.h"
#include "normalization/scalar_helpers.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "tokens/interval_units.h"
#include "transforms/date_arithmetic/date_arithmetic.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::other_scalar {

namespace {
using D = DialectType;
using K = Kind;
using DT = ast::DataType;
using U = ast::IntervalUnit;
using S = DateCallStyle;

// Both kinds share one record, and only DateSub is told apart: another kind passed here would
// build a DateAdd.
Expression date_add_node(Kind kind, Expression date, Expression amount, U unit) {
  ast::DateAddFunc d;
  d.this_ = std::move(date);
  d.interval = std::move(amount);
  d.unit = unit;
  return kind == K::DateSub ? Expression::make<K::DateSub>(std::move(d))
                            : Expression::make<K::DateAdd>(std::move(d));
}

// n * k for a whole-number literal n whose product leaves 64 bits: no form
// keeps the amount, so the call is left as it was.
bool scaled_literal_overflows(const Expression& n, std::int64_t k) {
  // Only a number literal is checked. A computed amount, or a number that does not parse as a
  // 64-bit integer such as 1.5, answers false and goes on to be scaled.
  const std::string* t = number_text(n);
  if (!t) return false;
  std::optional<std::int64_t> v = parse_i64(*t);
  std::int64_t product = 0;
  // With a factor of 12, an amount of 1000000000000000000 would need 12000000000000000000, above
  // the 64-bit limit of about 9.22e18, so the answer is true. The product itself is thrown away.
  return v && __builtin_mul_overflow(*v, k, &product);
}

Result<Expression> refuse_unit(ast::Function f, const NormalizationContext& c, std::string_view what) {
  // Under strict the refusal returns from here as an error; otherwise the call goes back as it was
  // read. Callers must therefore come here before they move an argument out of the call.
  TW_CHECK(refuse(c, std::string(what)));
  return rebuilt_call(std::move(f));
}

}  // namespace

// ------------------------------------------------------------ shared readers

IntervalSplit split_interval_argument(Expression iv) {
  // The amount and unit are taken out of an interval, and a whole number written as text becomes a
  // number: INTERVAL '5' DAY gives 5 and Day. Text such as '1.5' does not parse as an integer and
  // stays a string. The cast relies on the unit codes and the enum sharing one numbering.
  if (std::optional<IntervalAmount> read = interval_amount_and_unit(iv)) {
    if (const std::string* text = plain_string_text(read->amount)) {
      if (std::optional<std::int64_t> v = parse_i64(*text)) read->amount = make_number_literal(*v);
    }
    return IntervalSplit{std::move(read->amount), static_cast<U>(read->unit)};
  }
  // What cannot be read as an interval is itself the amount, counted in days, so a bare 5 as the
  // second argument means five days.
  return IntervalSplit{std::move(iv), U::Day};
}

// A unit may have been parsed as a string, an identifier, a column, a variable or a call, so each
// of these shapes is read and put in upper case. An expression of another shape falls back to DAY,
// which means a caller cannot tell that case from a written DAY.
std::string unit_text_or_day(const Expression& e) {
  if (const std::string* s = plain_string_text(e)) return ascii_upper(*s);
  if (const auto* id = e.get_if<K::Identifier>()) return ascii_upper(id->name);
  if (const auto* col = e.get_if<K::Column>()) return ascii_upper(col->name.name);
  if (const auto* var = e.get_if<K::Var>()) return ascii_upper(var->this_);
  if (const auto* f = e.get_if<K::Function>()) {
    std::string out = ascii_upper(f->name);
    // A week with a start day is parsed like a call, so week(monday) is put together again as
    // WEEK(MONDAY). Only the first argument is read, by the same function, and callers compare
    // against exactly this spelling without spaces.
    if (!f->args.empty()) out += concat("(", unit_text_or_day(f->args[0]), ")");
    return out;
  }
  return "DAY";
}

ast::IntervalUnit classify_date_unit(std::string_view upper) {
  // The start day is dropped here, which is harmless for adding an interval, as a week is seven
  // days whichever day it begins on. The input must already be in upper case, as the comparisons
  // are exact.
  if (upper == "ISOWEEK" || upper.starts_with("WEEK(")) return U::Week;
  if (std::optional<std::uint8_t> code = interval_unit_code(upper)) return static_cast<U>(*code);
  return U::Day;
}

std::string_view interval_unit_name(ast::IntervalUnit unit) {
  // The enum value is used directly as an index with no range test, so the order of the name table
  // must match the order of the enum.
  return kIntervalUnitNames[static_cast<std::size_t>(unit)];
}

std::string canonical_unit_text(std::string_view upper) {
  if (std::optional<std::uint8_t> code = interval_unit_code(upper))
    return std::string(kIntervalUnitNames[*code]);
  // An unknown unit is returned as written, unlike in classify_date_unit, which turns it into Day.
  // Code that works from this text can still see such a unit and refuse it or pass it on.
  return std::string(upper);
}

Expression unit_identifier(std::string_view name) { return make_identifier_expression(std::string(name)); }

Expression unit_interval(Expression amount, ast::IntervalUnit unit) {
  ast::Interval iv;
  iv.this_ = std::move(amount);
  iv.unit = ast::IntervalUnitSpec{ast::IntervalUnitSpec::Simple{unit, false}};
  return Expression::make<K::Interval>(std::move(iv));
}

bool is_literal_amount(const Expression& e) {
  const Expression* v = &e;
  // Only one minus sign is looked through: -5 counts as a literal, while a doubly negated 5 does
  // not. Any plain string counts as well, whatever its text holds, so callers that need a whole
  // number must test for it themselves.
  if (const auto* neg = v->get_if<K::Neg>()) v = &neg->this_;
  return plain_string_text(*v) || number_text(*v);
}

Expression interval_text_times_amount(Expression amount, std::string_view unit) {
  auto text_interval = [&](std::string text) {
    ast::Interval iv;
    iv.this_ = make_string_literal(std::move(text) + " " + std::string(unit));
    return Expression::make<K::Interval>(std::move(iv));
  };
  // A literal goes inside the interval text, so 5 with DAY gives INTERVAL '5 DAY'. A computed
  // amount cannot stand inside a literal, so it multiplies an interval of one unit.
  if (is_literal_amount(amount)) return text_interval(literal_text_or_one(amount));
  // The parentheses keep a sum together: n + 1 becomes (n + 1) * INTERVAL '1 DAY', where without
  // them only the 1 would be multiplied.
  return make_binary<K::Mul>(paren_if_arithmetic(std::move(amount)), text_interval("1"));
}

// The number 5 becomes '5' and -5 becomes '-5', with the sign inside the quotes. Strings and
// computed amounts come back unchanged, so it can be applied to an amount of any shape.
Expression number_literal_as_string(Expression e) {
  if (const std::string* n = number_text(e)) return make_string_literal(*n);
  if (const auto* neg = e.get_if<K::Neg>()) {
    if (const std::string* n = number_text(neg->this_)) return make_string_literal("-" + *n);
  }
  return e;
}

ast::DataType timestamp_type(bool zoned) { return DT{DT::Timestamp{std::nullopt, zoned}}; }
ast::DataType date_type() { return DT{DT::Date{}}; }

// The kinds are a bit mask, so several literal kinds can be asked for in one call. The pointer
// returned looks into the expression itself and is good only while that expression is neither
// moved nor changed; null means it is no literal of the kinds asked for.
const std::string* literal_text_of(const Expression& e, std::uint8_t kinds) {
  const auto* lit = e.get_if<K::Literal>();
  if (!lit) return nullptr;
  if (const auto* v = lit->get_if<ast::Literal::String>(); v && (kinds & kStringLiteral)) return &v->_0;
  if (const auto* v = lit->get_if<ast::Literal::Date>(); v && (kinds & kDateLiteral)) return &v->_0;
  if (const auto* v = lit->get_if<ast::Literal::Time>(); v && (kinds & kTimeLiteral)) return &v->_0;
  if (const auto* v = lit->get_if<ast::Literal::Timestamp>(); v && (kinds & kTimestampLiteral)) return &v->_0;
  if (const auto* v = lit->get_if<ast::Literal::Datetime>(); v && (kinds & kDatetimeLiteral)) return &v->_0;
  return nullptr;
}

Expression cast_literal_of(Expression e, std::uint8_t kinds, ast::DataType type) {
  const std::string* text = literal_text_of(e, kinds);
  // Columns, calls and literals of other kinds pass through untouched, which lets callers wrap an
  // operand without first testing what it is.
  if (!text) return e;
  // A plain string keeps its node; the other kinds are written as strings.
  if (e.get<K::Literal>().is<ast::Literal::String>()) return make_cast(std::move(e), std::move(type));
  // A typed literal is rebuilt from its text, so DATE '2024-01-31' with a date type becomes
  // CAST('2024-01-31' AS DATE).
  return make_cast(make_string_literal(*text), std::move(type));
}

Expression cast_string_literal_arg(Expression e) {
  return cast_literal_of(std::move(e), kStringLiteral | kDateLiteral, date_type());
}

// Also a TIMESTAMP or DATETIME literal, as CAST('text' AS TIMESTAMP).
Expression cast_string_literal_to_timestamp(Expression e) {
  return cast_literal_of(std::move(e), kStringLiteral | kTimestampLiteral | kDatetimeLiteral,
                         timestamp_type());
}
Expression cast_string_literal_to_datetime2(Expression e) {
  return cast_literal_of(std::move(e), kStringLiteral, custom_type("DATETIME2"));
}
Expression cast_string_literal_to_datetime(Expression e) {
  return cast_literal_of(std::move(e), kStringLiteral, custom_type("DATETIME"));
}

// ------------------------------------------------------------ construction

Result<Expression> date_arm(ast::Function f, const NormalizationContext& c) {
  // Only the form with a value and a time zone is rewritten, and only for this style of target;
  // every other argument count or target keeps the call as it was read.
  if (f.args.size() != 2 || !writes_date_calls(c, S::IntervalValueSums)) return rebuilt_call(std::move(f));
  return date_at_time_zone(std::move(f.args[0]), std::move(f.args[1]));
}

namespace {
// CAST(CAST(ts AS TIMESTAMP WITH TIME ZONE) AT TIME ZONE zone AS type).
Expression zoned_value_as(Expression ts, Expression zone, DT type) {
  // The inner cast must come first. AT TIME ZONE on a zoned timestamp gives the local clock time
  // in that zone, but on a plain timestamp it works the other way and reads the value as already
  // local. The outer cast then keeps just the part that is wanted.
  return make_cast(make_at_time_zone(make_cast(std::move(ts), timestamp_type(true)), std::move(zone)),
                   std::move(type));
}
DT time_type() { return DT{DT::Time{std::nullopt, false}}; }
}  // namespace

Result<Expression> time_arm(ast::Function f, const NormalizationContext& c) {
  // The argument count decides the meaning: one is a value to convert, two are a value and its
  // time zone, and three are the hour, minute and second. Other counts keep the name TIME with
  // their arguments as given.
  switch (f.args.size()) {
    case 1:
      return make_cast(std::move(f.args[0]),
                       target_row(c).time_values_as_timestamps ? timestamp_type() : time_type());
    case 2:
      return zoned_value_as(std::move(f.args[0]), std::move(f.args[1]), time_type());
    case 3: {
      if (writes_date_calls(c, S::TextIntervalSums)) return fresh_call("MAKE_TIME", std::move(f.args));
      if (writes_date_calls(c, S::DateAddIntervalNodes)) return fresh_call("MAKETIME", std::move(f.args));
      // TIMEFROMPARTS takes five arguments, the last two being the fraction and its precision, so
      // both are filled with zero: TIME(12, 30, 0) becomes TIMEFROMPARTS(12, 30, 0, 0, 0).
      if (has_own_call(c, "TIMEFROMPARTS")) {
        f.args.push_back(make_number_literal(std::int64_t{0}));
        f.args.push_back(make_number_literal(std::int64_t{0}));
        return fresh_call("TIMEFROMPARTS", std::move(f.args));
      }
      return fresh_call("TIME", std::move(f.args));
    }
    default:
      return fresh_call("TIME", std::move(f.args));
  }
}

Result<Expression> datetime_arm(ast::Function f, const NormalizationContext& c) {
  const std::size_t n = f.args.size();
  // Two arguments can mean a date with a time or a timestamp with a zone, and a TIME literal in
  // second place marks the first meaning. The text points into that argument, so only the first
  // argument may be moved while it is in use.
  const std::string* time_text = n == 2 ? literal_text_of(f.args[1], kTimeLiteral) : nullptr;
  if (writes_date_calls(c, S::DatetimeIntervalCalls)) {
    if (!time_text) return fresh_call("DATETIME", std::move(f.args));
    return fresh("DATETIME", std::move(f.args[0]), make_cast(make_string_literal(*time_text), time_type()));
  }
  if (n == 1) return make_cast(std::move(f.args[0]), timestamp_type());
  if (time_text) {
    // Both halves are cast before they are added, because a date plus a time gives a timestamp
    // while two strings would not. The outer cast fixes the type of the sum.
    Expression day = make_cast(std::move(f.args[0]), date_type());
    Expression time = make_cast(make_string_literal(*time_text), time_type());
    return make_cast(make_binary<K::Add>(std::move(day), std::move(time)), timestamp_type());
  }
  if (n == 2) return zoned_value_as(std::move(f.args[0]), std::move(f.args[1]), timestamp_type());
  if (n >= 3 && writes_date_calls(c, S::DateaddOfTimestamps))
    return fresh_call("TIMESTAMP_FROM_PARTS", std::move(f.args));
  return fresh_call("DATETIME", std::move(f.args));
}

// LAST_DAY(d) is the month's last day everywhere; another part has no
// such form.
Result<Expression> last_day_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() != 2) return rebuilt_call(std::move(f));
  // The part is put in its canonical spelling before the comparison. MONTH is what the
  // one-argument form means already, so LAST_DAY(d, MONTH) simply loses its second argument.
  if (canonical_unit_text(unit_text_or_day(f.args[1])) != "MONTH") {
    return refuse_unit(std::move(f), c, "BigQuery LAST_DAY with a date part other than MONTH");
  }
  return fresh("LAST_DAY", std::move(f.args[0]));
}

// ------------------------------------------------------------ addition

Result<Expression> dateadd_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() != 3) return rebuilt_call(std::move(f));
  const std::string written_unit = unit_text_or_day(f.args[0]);
  const U unit = classify_date_unit(written_unit);
  const std::string name = canonical_unit_text(written_unit);
  // The amount and date are references into the call and not copies, so the call stays whole until
  // a branch moves them. A branch that hands the call back must do so before its first move.
  Expression& n = f.args[1];
  Expression& d = f.args[2];
  if (writes_date_calls(c, S::TextIntervalSums))
    return make_binary<K::Add>(std::move(d), interval_text_times_amount(std::move(n), name));
  if (writes_date_calls(c, S::DatetimeIntervalCalls))
    return fresh("DATE_ADD", std::move(d), unit_interval(std::move(n), unit));
  if (writes_date_calls(c, S::DateaddOfTimestamps))
    return fresh("DATEADD", unit_identifier(name), std::move(n), std::move(d));
  const NormalizationFeatures& t = target_row(c);
  if (t.dateadd_casts_text_to_datetime2) {
    // Text from a Hive-family source is passed on without the cast; from other sources a string
    // literal is cast to DATETIME2, so that its type does not depend on how the target reads a
    // bare string.
    Expression date =
        c.from(norm::kHiveFamily) ? std::move(d) : cast_string_literal_to_datetime2(std::move(d));
    return fresh("DATEADD", unit_identifier(name), std::move(n), std::move(date));
  }
  if (writes_date_calls(c, S::IntervalValueSums)) {
    return make_binary<K::Add>(cast_string_literal_to_timestamp(std::move(d)),
                               unit_interval(std::move(n), unit));
  }
  // In these targets DATE_ADD with two arguments counts days, so days and months have functions of
  // their own and the other units need an interval or a scaled count.
  if (t.date_add_counts_days) {
    const bool spark = t.date_add_scales_to_months_and_days;
    struct Scale {
      U unit;
      std::string_view function;
      std::int64_t factor;
    };
    // Spark counts years, quarters and weeks in months and days.
    static constexpr std::array kSparkScales{
        Scale{U::Year, "ADD_MONTHS", 12}, Scale{U::Quarter, "ADD_MONTHS", 3}, Scale{U::Week, "DATE_ADD", 7}};
    if (name == "DAY") return fresh("DATE_ADD", std::move(d), std::move(n));
    if (name == "MONTH")
      return scalar::add_months_day_number_kept(fresh("ADD_MONTHS", std::move(d), std::move(n)), c);
    if (!spark) return make_binary<K::Add>(std::move(d), unit_interval(std::move(n), unit));
    for (const Scale& s : kSparkScales) {
      if (name != interval_unit_name(s.unit)) continue;
      // The overflow test stands before the moves because the rebuilt call still needs its
      // arguments. Otherwise the amount is multiplied by the factor: 2 years are 24 months, 3
      // quarters are 9 months and 2 weeks are 14 days.
      if (scaled_literal_overflows(n, s.factor)) return rebuilt_call(std::move(f));
      return fresh(s.function, std::move(d),
                   multiply_by_constant(paren_if_arithmetic(std::move(n)), s.factor));
    }
    // Units shorter than a day, such as HOUR, have no whole count of days or months, so they take
    // the DATE_ADD form that names its unit first.
    return fresh("DATE_ADD", unit_identifier(name), std::move(n), std::move(d));
  }
  if (c.to(norm::kTrinoFamily))
    return fresh("DATE_ADD", make_string_literal(name), std::move(n), std::move(d));
  if (writes_date_calls(c, S::UnitWordCalls))
    return fresh("DATE_ADD", unit_identifier(name), std::move(n), std::move(d));
  return fresh("DATEADD", unit_identifier(name), std::move(n), std::move(d));
}

namespace {

Result<Expression> date_add_of_interval(ast::Function f, const NormalizationContext& c) {
  Expression d = std::move(f.args[0]);
  // The split has already turned whole text amounts into numbers, so a branch that wants a quoted
  // amount has to turn them back into strings.
  IntervalSplit s = split_interval_argument(std::move(f.args[1]));
  const std::string_view name = interval_unit_name(s.unit);
  if (writes_date_calls(c, S::TextIntervalSums)) {
    return make_binary<K::Add>(std::move(d), interval_text_times_amount(std::move(s.amount), name));
  }
  if (target_row(c).date_add_by_unit_interval) {
    return fresh("DATE_ADD", std::move(d),
                 unit_interval(number_literal_as_string(std::move(s.amount)), s.unit));
  }
  if (writes_date_calls(c, S::DateaddOfTimestamps)) {
    Expression amount = is_literal_amount(s.amount) ? make_string_literal(literal_text_or_one(s.amount))
                                                    : std::move(s.amount);
    return fresh("DATEADD", unit_identifier(name), std::move(amount), cast_string_literal_arg(std::move(d)));
  }
  if (writes_date_calls(c, S::IntervalValueSums)) {
    return make_binary<K::Add>(cast_string_literal_arg(std::move(d)),
                               unit_interval(number_literal_as_string(std::move(s.amount)), s.unit));
  }
  if (target_row(c).date_add_counts_days) {
    // Day and Month are the two units with a direct function here; a week or a year goes on to the
    // interval sum below.
    if (s.unit == U::Day) return fresh("DATE_ADD", std::move(d), std::move(s.amount));
    if (s.unit == U::Month)
      return scalar::add_months_day_number_kept(fresh("ADD_MONTHS", std::move(d), std::move(s.amount)), c);
    // DATE_ADD there takes a number of days only.
    return make_binary<K::Add>(std::move(d), unit_interval(std::move(s.amount), s.unit));
  }
  if (c.to(norm::kTrinoFamily)) {
    // A literal is first written as text and then cast like any other amount, so 5 days become
    // DATE_ADD('DAY', CAST('5' AS BIGINT), d). The cast gives the function the integer it needs
    // even when the amount is a text column.
    Expression amount = is_literal_amount(s.amount) ? make_string_literal(literal_text_or_one(s.amount))
                                                    : std::move(s.amount);
    return fresh("DATE_ADD", make_string_literal(std::string(name)),
                 make_cast(std::move(amount), DT{DT::BigInt{}}), std::move(d));
  }
  if (target_row(c).interval_date_add_as_dateadd)
    return fresh("DATEADD", unit_identifier(name), std::move(s.amount), std::move(d));
  if (c.to(norm::kTsqlFamily)) {
    return fresh("DATEADD", unit_identifier(name), std::move(s.amount),
                 cast_string_literal_to_datetime2(std::move(d)));
  }
  return date_add_node(K::DateAdd, std::move(d), std::move(s.amount), s.unit);
}

Result<Expression> date_add_of_unit(ast::Function f, const NormalizationContext& c) {
  const std::string unit_text = canonical_unit_text(unit_text_or_day(f.args[0]));
  Expression& n = f.args[1];
  Expression& d = f.args[2];
  if (c.to(norm::kTrinoFamily))
    return fresh("DATE_ADD", make_string_literal(unit_text), std::move(n), std::move(d));
  if (target_row(c).unit_date_add_as_dateadd)
    return fresh("DATEADD", unit_identifier(unit_text), std::move(n), std::move(d));
  if (target_row(c).dateadd_casts_text_to_datetime2) {
    return fresh("DATEADD", unit_identifier(unit_text), std::move(n),
                 cast_string_literal_to_datetime2(std::move(d)));
  }
  if (writes_date_calls(c, S::IntervalValueSums)) {
    // The interval node holds an enum and not a name, so the canonical text is classified again
    // here.
    return make_binary<K::Add>(std::move(d), unit_interval(std::move(n), classify_date_unit(unit_text)));
  }
  return fresh("DATE_ADD", unit_identifier(unit_text), std::move(n), std::move(d));
}

}  // namespace

Result<Expression> date_add_arm(ast::Function f, const NormalizationContext& c) {
  // BigQuery's DATE_ADD keeps a DATE, as MySQL's does of a date.
  if (f.args.size() == 2 && scalar::moves_by_calendar_interval(f.args[1], c))
    return scalar::date_moved_by_calendar_interval(Expression::make<K::Function>(std::move(f)), c, false);
  // The argument count tells the two forms apart: two are a date and an interval, three are a
  // unit, an amount and a date. Both helpers index the arguments without a test and rely on this
  // check.
  if (f.args.size() == 2) return date_add_of_interval(std::move(f), c);
  if (f.args.size() == 3) return date_add_of_unit(std::move(f), c);
  return rebuilt_call(std::move(f));
}

namespace {

// The negation of a DATE_SUB amount: a whole literal with its sign turned,
// else the amount negated (cast to BIGINT first where `as_bigint`, as the
// Trino family's DATE_ADD takes only an integer and a text amount is read
// as one there).
Expression negated_amount(Expression amount, bool as_bigint) {
  if (is_literal_amount(amount)) {
    std::string text = literal_text_or_one(amount);
    std::string_view digits = text;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    // Whole means at least one digit and nothing but digits after an optional sign. The text is
    // never parsed to an integer, so even a number too long for 64 bits has its sign turned
    // correctly.
    const bool whole = !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
    if (whole) {
      std::string turned;
      // 5 and +5 both become -5, and -5 becomes 5. The sign is kept inside the text of one number
      // literal, not in a negation node around it, and interval_or_add_months_back looks for it
      // there.
      if (!negative) turned.push_back('-');
      turned.append(digits);
      return make_number_literal(std::move(turned));
    }
    // The digits are a view into this text, so it may be moved only now that they are no longer
    // read.
    if (as_bigint) amount = make_string_literal(std::move(text));
  }
  ast::UnaryOp neg;
  neg.this_ = as_bigint ? make_cast(std::move(amount), DT{DT::BigInt{}}) : std::move(amount);
  return Expression::make<K::Neg>(std::move(neg));
}

// d - INTERVAL 'n' unit for days down to seconds (n * INTERVAL '1' unit for
// an amount that is no literal, as the interval literal takes only text),
// ADD_MONTHS(d, -n) for months and ADD_MONTHS(d, -(n * 12)) for years; any
// other unit has no such form and is refused.
Result<Expression> interval_or_add_months_back(Expression d, IntervalSplit s, const NormalizationContext& c) {
  // The text operand is read as a DATE there; the target reads a text by its
  // session's date format, so it is given as a DATE literal.
  if (const std::string* text = plain_string_text(d))
    d = Expression::make<K::Literal>(ast::Literal(ast::Literal::Date{*text}));
  // Days down to seconds have a fixed length and become intervals, while months and years vary in
  // length and go through ADD_MONTHS. A week or a quarter reaches the refusal at the end.
  switch (s.unit) {
    case U::Day:
    case U::Hour:
    case U::Minute:
    case U::Second: {
      if (!is_literal_amount(s.amount)) {
        // The interval stays at one unit and the computed amount multiplies it, in parentheses so
        // that a sum such as n + 1 is multiplied as a whole.
        Expression interval = make_binary<K::Mul>(paren_if_arithmetic(std::move(s.amount)),
                                                  unit_interval(make_string_literal("1"), s.unit));
        return make_binary<K::Sub>(std::move(d), std::move(interval));
      }
      // A negative whole amount is added: the interval's text takes no sign.
      Expression turned = negated_amount(Expression(s.amount), false);
      // The turned amount is a copy used to find the sign. For -3 days it is 3, which gives d +
      // INTERVAL '3' DAY. For 3 days it is -3, and for 1.5 it is a negation node, so both go on to
      // the subtraction with the amount as it was.
      if (const std::string* t = number_text(turned); t && !t->starts_with('-')) {
        return make_binary<K::Add>(std::move(d),
                                   unit_interval(number_literal_as_string(std::move(turned)), s.unit));
      }
      return make_binary<K::Sub>(std::move(d),
                                 unit_interval(number_literal_as_string(std::move(s.amount)), s.unit));
    }
    case U::Month:
      return scalar::add_months_day_number_kept(
          fresh("ADD_MONTHS", std::move(d), negated_amount(std::move(s.amount), false)), c);
    case U::Year:
      // The test comes before the amount is moved, so on overflow the refusal below can still use
      // it. Otherwise 2 years are scaled to 24 months and then negated.
      if (!scaled_literal_overflows(s.amount, 12)) {
        Expression months = multiply_by_constant(paren_if_arithmetic(std::move(s.amount)), 12);
        return scalar::add_months_day_number_kept(
            fresh("ADD_MONTHS", std::move(d), negated_amount(std::move(months), false)), c);
      }
      break;
    default:
      break;
  }
  TW_CHECK(refuse(c, concat("DATE_SUB of an INTERVAL ", interval_unit_name(s.unit))));
  // When the refusal does not stop the run, a subtraction node is built from the parts, as the
  // call they came from has already been taken apart.
  return date_add_node(K::DateSub, std::move(d), std::move(s.amount), s.unit);
}

}  // namespace

Result<Expression> date_sub_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() != 2) return rebuilt_call(std::move(f));
  // This test needs the call whole, so it comes before the arguments are moved out. The last
  // argument of the helper is true for subtraction, where date_add_arm passes false.
  if (scalar::moves_by_calendar_interval(f.args[1], c))
    return scalar::date_moved_by_calendar_interval(Expression::make<K::Function>(std::move(f)), c, true);
  Expression d = std::move(f.args[0]);
  IntervalSplit s = split_interval_argument(std::move(f.args[1]));
  if (writes_date_calls(c, S::TextIntervalSums)) {
    return make_binary<K::Sub>(std::move(d),
                               interval_text_times_amount(std::move(s.amount), interval_unit_name(s.unit)));
  }
  if (writes_date_calls(c, S::DateaddOfTimestamps)) {
    return date_add_node(K::DateSub, cast_string_literal_arg(std::move(d)), std::move(s.amount), s.unit);
  }
  if (writes_date_calls(c, S::IntervalValueSums)) {
    return make_binary<K::Sub>(cast_string_literal_arg(std::move(d)),
                               unit_interval(std::move(s.amount), s.unit));
  }
  if (target_row(c).date_add_counts_days) {
    // DATE_SUB takes the amount with its sign as given, but ADD_MONTHS only adds, so for months
    // the sign is turned.
    if (s.unit == U::Day) return fresh("DATE_SUB", std::move(d), std::move(s.amount));
    if (s.unit == U::Month)
      return scalar::add_months_day_number_kept(
          fresh("ADD_MONTHS", std::move(d), negated_amount(std::move(s.amount), false)), c);
    // DATE_SUB there takes a number of days only.
    return make_binary<K::Sub>(std::move(d), unit_interval(std::move(s.amount), s.unit));
  }
  if (c.to(norm::kTrinoFamily)) {
    // The unit-first DATE_ADD of the negated amount: the family has no DATE_SUB.
    Expression unit = make_string_literal(std::string(interval_unit_name(s.unit)));
    // Five days back become DATE_ADD('DAY', -5, d). An amount that is not a whole literal is cast
    // to BIGINT before it is negated, because a minus cannot be applied to text.
    return fresh("DATE_ADD", std::move(unit), negated_amount(std::move(s.amount), true), std::move(d));
  }
  // The DATEADD of the negated amount, as DATE_ADD is written there.
  if (writes_date_calls(c, S::DateaddAsGiven)) {
    return fresh("DATEADD", unit_identifier(interval_unit_name(s.unit)),
                 negated_amount(std::move(s.amount), false), std::move(d));
  }
  if (c.to(norm::kTsqlFamily)) {
    return fresh("DATEADD", unit_identifier(interval_unit_name(s.unit)),
                 negated_amount(std::move(s.amount), false), cast_string_literal_to_datetime2(std::move(d)));
  }
  if (target_row(c).date_sub_as_interval_or_add_months)
    return interval_or_add_months_back(std::move(d), std::move(s), c);
  return date_add_node(K::DateSub, std::move(d), std::move(s.amount), s.unit);
}

// ------------------------------------------------------------ differences

// Hive's DATEDIFF counts days only: weeks and months have a day or month
// form, any other unit has none and is refused rather than counted in days.
Result<Expression> datediff_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() != 3) return rebuilt_call(std::move(f));
  const std::string written_unit = unit_text_or_day(f.args[0]);
  const std::string name = canonical_unit_text(written_unit);
  // The result counts from the first of these to the second. The order in which they are written
  // therefore depends on the target: forms that take the end first get the second operand in
  // front, and swapping them would turn the sign.
  Expression& a = f.args[1];
  Expression& b = f.args[2];
  if (writes_date_calls(c, S::DatetimeIntervalCalls)) {
    return fresh("DATE_DIFF", cast_string_literal_to_datetime(std::move(b)),
                 cast_string_literal_to_datetime(std::move(a)), unit_identifier(name));
  }
  if (writes_date_calls(c, S::IntervalValueSums)) {
    return fresh("DATE_DIFF", make_string_literal(name), cast_string_literal_to_timestamp(std::move(a)),
                 cast_string_literal_to_timestamp(std::move(b)));
  }
  if (c.to(norm::kTrinoFamily))
    return fresh("DATE_DIFF", make_string_literal(name), std::move(a), std::move(b));
  if (writes_date_calls(c, S::DayAndMonthCalls)) {
    // Weeks are whole sevens of days: 20 days divided by 7 is about 2.86, and the cast to an
    // integer cuts it to 2.
    if (name == "WEEK") {
      Expression days = fresh("DATEDIFF", std::move(b), std::move(a));
      return make_cast(make_binary<K::Div>(std::move(days), make_number_literal(std::int64_t{7})),
                       DT{DT::Int{std::nullopt, false}});
    }
    if (name == "MONTH") {
      // MONTHS_BETWEEN gives a fraction for a part of a month, and the cast drops it, so 2.5
      // months count as 2.
      return make_cast(fresh("MONTHS_BETWEEN", std::move(b), std::move(a)), DT{DT::Int{std::nullopt, false}});
    }
    if (name == "DAY") return fresh("DATEDIFF", std::move(b), std::move(a));
    // Neither operand has been moved on the way here, so the call can be handed back whole if the
    // refusal lets the run go on.
    return refuse_unit(std::move(f), c, "DATEDIFF with a unit other than DAY, WEEK or MONTH");
  }
  if (target_row(c).dateadd_casts_text_to_datetime2) {
    return fresh("DATEDIFF", unit_identifier(name), std::move(a),
                 cast_string_literal_to_datetime2(std::move(b)));
  }
  return fresh("DATEDIFF", unit_identifier(name), std::move(a), std::move(b));
}

}  // namespace tarnwick::other_scalar
