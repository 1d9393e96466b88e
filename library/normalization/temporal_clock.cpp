// Current time, epoch conversions and weekday numbers: Snowflake's clock
// functions for ClickHouse, Epoch and EpochMs by target, DayOfWeek (Sunday
// 1 to Saturday 7) in each target's numbering, and ISO weeks for Snowflake.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "normalization/temporal_internal.h"
#include "text.h"
#include "transforms/interval_text.h"
#include "transforms/refusal.h"
#include "tree/build.h"
#include "tree/kind_set.h"
#include "tree/number_literal.h"

namespace tarnwick::temporal {

namespace {

using D = DialectType;
using K = Kind;
using DT = ast::DataType;
using namespace norm;

struct NameRow {
  DialectSet targets;
  std::string_view name;
};
// The function that counts the seconds of a timestamp since the epoch; no
// name: the typed node, which the target writes in a form of its own
// (UNIX_MICROS(x) / 1000000 keeps the fraction).
constexpr std::array kEpochNames{
    NameRow{kBigQuery, ""},
    NameRow{kHiveFamily | kMySQL, "UNIX_TIMESTAMP"},
    // Athena runs the Trino engine, which has no EPOCH.
    NameRow{kTrinoFamily, "TO_UNIXTIME"},
};

Expression& unary_operand(Expression& node) { return static_cast<ast::UnaryFunc*>(node.payload())->this_; }

// The epoch as a DATETIME, to count from where the target's epoch calls
// give NULL before 1970.
Expression epoch_datetime() {
  return make_cast(make_string_literal("1970-01-01 00:00:00"), custom_type("DATETIME"));
}

// The microseconds from the epoch to x, counted by TIMESTAMPDIFF, which
// holds on both sides of 1970 and reads x in no time zone.
Expression microseconds_since_epoch(Expression x) {
  return call("TIMESTAMPDIFF", make_identifier_expression("MICROSECOND"), epoch_datetime(), std::move(x));
}

Expression precision_literal(std::optional<std::uint32_t> p) {
  return make_unsigned_number_literal(p.value_or(9));
}

}  // namespace

Result<Expression> snowflake_clock_for_clickhouse(Expression node, const NormalizationContext&) {
  bool time_of_day = false;
  Expression p;
  std::vector<std::string> comments;
  if (ast::Function* f = call_of(node)) {
    const bool time_name = word_equal(f->name, "LOCALTIME") || word_equal(f->name, "CURRENT_TIME");
    const bool stamp_name = word_equal(f->name, "LOCALTIMESTAMP") ||
                            word_equal(f->name, "CURRENT_TIMESTAMP") ||
                            word_equal(f->name, "CURRENT_TIMESTAMP_LTZ");
    if ((!time_name && !stamp_name) || f->args.size() > 1) return node;
    time_of_day = time_name;
    p = f->args.empty() ? precision_literal(std::nullopt) : std::move(f->args[0]);
    comments = std::move(f->trailing_comments);
  } else if (const auto* t = node.get_if<K::CurrentTime>()) {
    time_of_day = true;
    p = precision_literal(t->precision);
  } else if (const auto* ts = node.get_if<K::CurrentTimestamp>()) {
    p = precision_literal(ts->precision);
  } else if (const auto* ltz = node.get_if<K::CurrentTimestampLTZ>()) {
    p = precision_literal(ltz->precision);
  } else if (node.is(K::Localtime) || node.is(K::Localtimestamp)) {
    time_of_day = node.is(K::Localtime);
    auto& r = *static_cast<ast::OptionalThisRecord*>(node.payload());
    p = r.this_ ? std::move(*r.this_) : precision_literal(std::nullopt);
  } else {
    return node;
  }
  if (time_of_day) return make_to_time64_call(std::move(p), std::move(comments));
  return make_now64_call(std::move(p), std::move(comments));
}

namespace {

// The text of the target's form that cuts the clock to `p` digits of a
// second (the unit of DATE_TRUNC, the pattern of DATE_FORMAT); empty where
// the form has no cut of that many.
std::string_view clock_cut_text(ClockDigitsCut form, std::int64_t p) {
  switch (form) {
    case ClockDigitsCut::DateTruncUnitFirst:
      return p == 0 ? "SECOND" : p == 3 ? "MILLISECOND" : p == 6 ? "MICROSECOND" : "";
    case ClockDigitsCut::DateFormatText:
      // The pattern's SSS is the milliseconds; one S is no tenth there.
      return p == 0 ? "yyyy-MM-dd HH:mm:ss" : p == 3 ? "yyyy-MM-dd HH:mm:ss.SSS" : "";
    case ClockDigitsCut::None:
      break;
  }
  return {};
}

Expression clock_cut(Expression clock, ClockDigitsCut form, std::string_view text) {
  Expression t = make_string_literal(std::string(text));
  if (form == ClockDigitsCut::DateTruncUnitFirst) return call("DATE_TRUNC", std::move(t), std::move(clock));
  return make_cast(call("DATE_FORMAT", std::move(clock), std::move(t)), DT{DT::Timestamp{}});
}

}  // namespace

// A clock call with a precision for a target whose clock calls take none:
// the plain call where the target's clock keeps that many digits, the plain
// call cut to them where the source's precision cuts the clock's digits
// and the target has a form that cuts to that many, else reported (rounded to fewer digits, or given more,
// the value differs). A plain call of a source whose plain clock gives
// whole seconds asks for none; MySQL's SYSDATE() among them is cut as the
// clock the target writes for it.
Result<Expression> clock_without_precision(Expression node, const NormalizationContext& c) {
  ast::Function* f = call_of(node);
  if (f == nullptr || f->args.size() > 1) return node;
  const bool plain = f->args.empty();
  if (plain && !source_row(c).plain_clock_whole_seconds) return node;
  const std::uint8_t digits = target_row(c).clock_fraction_digits;
  const std::optional<std::int64_t> asked =
      plain ? std::optional<std::int64_t>(0) : signed_integer_literal(f->args[0]);
  if (digits != 0 && asked == std::int64_t{digits}) {
    f->args.clear();
    f->no_parens = true;  // as the bare keyword is written there
    return node;
  }
  // A clock of fewer digits than asked, or of digits not known, gives no
  // more by a cut.
  const ClockDigitsCut form = target_row(c).clock_digits_cut;
  if (source_row(c).clock_precision_cuts && asked && *asked >= 0 &&
      (digits == 0 ? *asked <= 3 : *asked < digits)) {
    if (std::string_view text = clock_cut_text(form, *asked); !text.empty()) {
      if (plain && word_equal(f->name, "SYSDATE")) {
        TW_TRY(Expression clock, scalar::sysdate_call(std::move(node), c));
        return clock_cut(std::move(clock), form, text);
      }
      f->args.clear();
      f->no_parens = true;
      return clock_cut(std::move(node), form, text);
    }
  }
  TW_CHECK(refuse(c, plain ? concat(ascii_upper(f->name), " of whole seconds")
                           : concat(ascii_upper(f->name), " with a precision of fractional seconds")));
  return node;
}

Result<Expression> epoch_seconds(Expression node, const NormalizationContext& c) {
  if (!node.is(K::Epoch) || writes_date_calls(c, DateCallStyle::IntervalValueSums)) return node;
  // PostgreSQL and its kin have no EPOCH call; SQLite's second counts drop
  // the fraction (and truncate toward zero before 1970): the seconds from
  // the Julian day, to SQLite's milliseconds.
  if (c.to(kPgLike)) {
    ast::ExtractFunc e;
    e.this_ = std::move(unary_operand(node));
    e.field = ast::DateTimeField::Epoch{};
    return Expression::make<K::Extract>(std::move(e));
  }
  if (writes_date_calls(c, DateCallStyle::DateModifiers)) {
    Expression days = make_paren(make_binary<K::Sub>(call("JULIANDAY", std::move(unary_operand(node))),
                                                     make_number_literal("2440587.5")));
    return call("ROUND", make_binary<K::Mul>(std::move(days), make_number_literal("86400.0")),
                make_number_literal(std::int64_t{3}));
  }
  std::string_view name = "EPOCH";
  for (const NameRow& row : kEpochNames) {
    if (c.to(row.targets)) {
      name = row.name;
      break;
    }
  }
  if (name.empty()) return Expression::make<K::TimeToUnix>(std::move(shared_record<ast::UnaryFunc>(node)));
  if (name == "UNIX_TIMESTAMP" && target_row(c).unix_time_calls_stop_at_1970) {
    return make_binary<K::Div>(microseconds_since_epoch(std::move(unary_operand(node))),
                               make_number_literal("1e6"));
  }
  return call(name, std::move(unary_operand(node)));
}

// Whether the operand is a number as written: a number literal, a cast (to
// a type other than a date's or a time's, or the CASE a cast is read as), a
// product, quotient, remainder or negation, or a sum or difference of such
// numbers (a date plus a number is a date).
bool shown_as_number(const Expression& x) {
  static constexpr KindSet kNumbers{K::Cast, K::TryCast, K::Mul, K::Div, K::IntDiv, K::Mod, K::Neg};
  if (kNumbers.has(x.kind()) || infer_numeric_kind(x) != NumericKind::Unknown) return true;
  if (x.is(K::Paren)) return shown_as_number(x.get<K::Paren>().this_);
  if (x.is(K::Add) || x.is(K::Sub)) {
    const auto& op = shared_record<ast::BinaryOp>(x);
    return shown_as_number(op.left) && shown_as_number(op.right);
  }
  const auto* by_case = x.get_if<K::Case>();
  return by_case && by_case->else_ && shown_as_number(*by_case->else_);
}

Result<Expression> epoch_millis(Expression node, const NormalizationContext& c) {
  if (!node.is(K::EpochMs) || writes_date_calls(c, DateCallStyle::IntervalValueSums)) return node;
  Expression x = std::move(unary_operand(node));
  auto thousand = [](std::string_view power) {
    return call(power, make_number_literal(std::int64_t{10}), make_number_literal(std::int64_t{3}));
  };
  // EPOCH_MS of a date or timestamp counts its milliseconds; of a count,
  // it is the timestamp that many milliseconds from the epoch.
  const bool of_time = temporal_operand(x) != TemporalOperand::Unknown;
  // Of an operand that shows neither (a column), the meaning is its type's.
  if (c.target != DialectType::Generic && !of_time && source_row(c).epoch_ms_by_operand_type &&
      !shown_as_number(x))
    TW_CHECK(refuse(c,
                    "EPOCH_MS of an operand whose type is not known (the source counts a date's or "
                    "timestamp's milliseconds and reads a number as milliseconds from the epoch)"));
  if (of_time && c.to(kPgRedshift)) {
    Expression seconds =
        Expression::make<K::Extract>(ast::ExtractFunc{std::move(x), ast::DateTimeField::Epoch{}});
    ast::FloorFunc floor;
    floor.this_ = make_binary<K::Mul>(std::move(seconds), make_number_literal(std::int64_t{1000}));
    return make_cast(Expression::make<K::Floor>(std::move(floor)), DT{DT::BigInt{}});
  }
  if (of_time && writes_date_calls(c, DateCallStyle::DateModifiers)) {
    Expression days =
        make_paren(make_binary<K::Sub>(call("JULIANDAY", std::move(x)), make_number_literal("2440587.5")));
    return make_cast(call("ROUND", make_binary<K::Mul>(std::move(days), make_number_literal("86400000.0"))),
                     DT{DT::BigInt{}});
  }
  if (c.to(kPgRedshift)) {
    return call("TO_TIMESTAMP", make_binary<K::Div>(make_cast(std::move(x), custom_type("DOUBLE PRECISION")),
                                                    thousand("POWER")));
  }
  if (writes_date_calls(c, DateCallStyle::DateAddIntervalNodes) &&
      target_row(c).unix_time_calls_stop_at_1970) {
    if (of_time) {
      ast::BinaryFunc millis;
      millis.this_ = microseconds_since_epoch(std::move(x));
      millis.expression = make_number_literal(std::int64_t{1000});
      return Expression::make<K::IntDiv>(std::move(millis));
    }
    ast::DateAddFunc add;
    add.this_ = epoch_datetime();
    add.interval =
        make_binary<K::Mul>(paren_if_arithmetic(std::move(x)), make_number_literal(std::int64_t{1000}));
    add.unit = ast::IntervalUnit::Microsecond;
    return Expression::make<K::DateAdd>(std::move(add));
  }
  if (writes_date_calls(c, DateCallStyle::DateAddIntervalNodes)) {
    return call("FROM_UNIXTIME", make_binary<K::Div>(paren_if_arithmetic(std::move(x)), thousand("POWER")));
  }
  if (target_row(c).timestamp_millis_call) return call("TIMESTAMP_MILLIS", std::move(x));
  if (c.to(kTrinoPresto)) {
    return call("FROM_UNIXTIME",
                make_binary<K::Div>(make_cast(std::move(x), DT{DT::Double{}}), thousand("POW")));
  }
  if (writes_date_calls(c, DateCallStyle::UnitWordCalls)) {
    return call("fromUnixTimestamp64Milli", make_cast(std::move(x), DT{DT::Nullable{DT{DT::BigInt{}}}}));
  }
  return call("EPOCH_MS", std::move(x));
}

// DayOfWeek counts Sunday 1 to Saturday 7. DuckDB's ISODOW counts Monday 1
// to Sunday 7, so (ISODOW(x) % 7) + 1 moves Sunday to 1 and the others up
// by one.
Result<Expression> day_of_week(Expression node, const NormalizationContext& c) {
  if (!node.is(K::DayOfWeek)) return node;
  Expression x = std::move(unary_operand(node));
  if (writes_date_calls(c, DateCallStyle::IntervalValueSums)) {
    Expression mod = make_binary<K::Mod>(call("ISODOW", std::move(x)), make_number_literal(std::int64_t{7}));
    return make_paren(make_binary<K::Add>(std::move(mod), make_number_literal(std::int64_t{1})));
  }
  ast::UnaryFunc r;
  r.this_ = std::move(x);
  return Expression::make<K::DayOfWeek>(std::move(r));
}

// EXTRACT(WEEK FROM x) of a source whose week part is the ISO week, for a
// target whose WEEK part counts weeks from Sunday (BigQuery): its ISOWEEK
// part.
Result<Expression> iso_week_part(Expression node, const NormalizationContext&) {
  auto& e = node.get<K::Extract>();
  if (!e.field.is<ast::DateTimeField::Week>()) return node;
  e.field = ast::DateTimeField{ast::DateTimeField::Custom{std::string("ISOWEEK")}};
  return node;
}

// EXTRACT(EPOCH FROM x) for a target with no EPOCH part (BigQuery): the
// seconds of x as a TIMESTAMP, fraction kept (a DATETIME or DATE is read in
// UTC, as the source's epoch reads a value with no zone). An interval's
// seconds have no such form.
Result<Expression> epoch_part_as_unix_time(Expression node, const NormalizationContext& c) {
  auto& e = node.get<K::Extract>();
  if (!e.field.is<ast::DateTimeField::Epoch>()) return node;
  if (e.this_.is(K::Interval)) return refuse(std::move(node), c, "EXTRACT(EPOCH) of an interval");
  ast::UnaryFunc seconds;
  seconds.this_ = make_cast(std::move(e.this_), DT{DT::Timestamp{std::nullopt, true}});
  return Expression::make<K::TimeToUnix>(std::move(seconds));
}

// An ISO EXTRACT(WEEK FROM x) for MySQL, whose EXTRACT(WEEK) counts weeks
// from Sunday: WEEK(x, 3) numbers the weeks from Monday, week 1 the first
// with four days of the year.
Result<Expression> iso_week_part_as_week_call(Expression node, const NormalizationContext&) {
  auto& e = node.get<K::Extract>();
  if (!e.field.is<ast::DateTimeField::Week>()) return node;
  return call("WEEK", std::move(e.this_), make_number_literal(std::int64_t{3}));
}

// EXTRACT(EPOCH FROM x) for a target with no EPOCH part: the seconds of x
// as the target's epoch call counts them (MySQL's from the epoch as a
// DATETIME, reading x in no time zone); reported where the target has no
// such call, and for an interval, whose seconds no epoch call counts.
Result<Expression> epoch_part_as_epoch_call(Expression node, const NormalizationContext& c) {
  auto& e = node.get<K::Extract>();
  if (!e.field.is<ast::DateTimeField::Epoch>()) return node;
  const bool named = std::any_of(kEpochNames.begin(), kEpochNames.end(),
                                 [&](const NameRow& row) { return c.to(row.targets) && !row.name.empty(); });
  if (e.this_.is(K::Interval)) return refuse(std::move(node), c, "EXTRACT(EPOCH) of an interval");
  if (!named) return refuse(std::move(node), c, "EXTRACT(EPOCH)");
  ast::UnaryFunc seconds;
  seconds.this_ = std::move(e.this_);
  return epoch_seconds(Expression::make<K::Epoch>(std::move(seconds)), c);
}

Result<Expression> week_of_year_for_snowflake(Expression node, const NormalizationContext& c) {
  if (!node.is(K::WeekOfYear) || !writes_date_calls(c, DateCallStyle::DateaddOfTimestamps)) return node;
  return call("WEEKISO", std::move(unary_operand(node)));
}

}  // namespace tarnwick::temporal
