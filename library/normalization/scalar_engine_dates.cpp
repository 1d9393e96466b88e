// Date built-ins one engine has and another lacks by name, written in the
// target's own calls where those give the same values: MySQL's YEARWEEK
// (weeks from Sunday) and DuckDB's (the ISO year and week) for SQLite and
// PostgreSQL, DuckDB's date fields (ISODOW, ISOYEAR, CENTURY, ...) for
// SQLite, and the timestamp of an epoch count of seconds (TO_TIMESTAMP(n))
// for MySQL and SQLite. The call rows (call_routes) say for which pairs and
// argument kinds; a call outside them is left for the target's report.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;
using DT = ast::DataType;

// year * 100 + week of `day`, a SQLite date text, the week counted from
// the first day of its year that falls on the same weekday: (day of year -
// 1) / 7 + 1, the day of year from JULIANDAY's count of days since the
// year's start. (STRFTIME would be read in the source's argument order by
// the passes after this one.)
Result<Expression> year_and_week_of_sqlite_day(Expression day, const NormalizationContext& c) {
  TW_TRY(Expression day_2, c.copy(day));
  TW_TRY(Expression day_3, c.copy(day));
  Expression year = make_binary<K::Mul>(
      make_cast(call("SUBSTR", exprs(std::move(day), number(1), number(4))), DT{DT::Int{}}), number(100));
  Expression start = call("DATE", exprs(std::move(day_3), make_string_literal("start of year")));
  Expression days = make_cast(make_binary<K::Sub>(call("JULIANDAY", exprs(std::move(day_2))),
                                                  call("JULIANDAY", exprs(std::move(start)))),
                              DT{DT::Int{}});
  Expression week = make_binary<K::Div>(std::move(days), number(7));
  return make_binary<K::Add>(make_binary<K::Add>(std::move(year), std::move(week)), number(1));
}

// ROUND(n * 1000000), the microseconds of n seconds.
Expression epoch_micros(Expression n) {
  return call("ROUND", exprs(make_binary<K::Mul>(paren_if_arithmetic(std::move(n)), number(1000000))));
}

}  // namespace

// MySQL's YEARWEEK(d) (mode 0) for SQLite: the year and week of the Sunday
// on or before d (DATE's 'weekday 0' from six days back), its weeks counted
// from the year's first Sunday, so that the days before it belong to the
// last week of the year before. NULL, or a text no date, gives NULL.
Result<Expression> yearweek_from_sunday_of_sqlite(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  const std::string* text = string_like_text(args_of(node)[0]);
  if (text && !text_of_a_day(*text))
    TW_CHECK(refuse(c,
                    "YEARWEEK of a text that is not a date as YYYY-MM-DD (the source reads other texts "
                    "by its own rules and gives NULL for one that is no day)"));
  Expression sunday = call("DATE", exprs(std::move(args_of(node)[0]), make_string_literal("-6 days"),
                                         make_string_literal("weekday 0")));
  return year_and_week_of_sqlite_day(std::move(sunday), c);
}

// DuckDB's YEARWEEK(d), the ISO year and week (yyyyww), for SQLite: the
// ISO year and week are those of the Thursday of d's Monday week (DATE's
// 'weekday 4' from three days back), its week the count of Thursdays of its
// year up to it.
Result<Expression> iso_yearweek_of_sqlite(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  Expression thursday = call("DATE", exprs(std::move(args_of(node)[0]), make_string_literal("-3 days"),
                                           make_string_literal("weekday 4")));
  return year_and_week_of_sqlite_day(std::move(thursday), c);
}

// The same for PostgreSQL, whose ISOYEAR and WEEK fields are ISO's.
Result<Expression> iso_yearweek_of_date_parts(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  Expression d = std::move(args_of(node)[0]);
  TW_TRY(Expression again, c.copy(d));
  Expression year = make_binary<K::Mul>(
      call("DATE_PART", exprs(make_string_literal("isoyear"), std::move(d))), number(100));
  Expression week = call("DATE_PART", exprs(make_string_literal("week"), std::move(again)));
  return make_cast(make_binary<K::Add>(std::move(year), std::move(week)), DT{DT::BigInt{}});
}

// DuckDB's ISODOW, ISOYEAR, CENTURY, DECADE and MILLENNIUM of a date or
// timestamp for SQLite: the ISO weekday from the Julian day number (a date's
// JULIANDAY + 0.5 is whole, and 0 mod 7 on a Monday), the ISO year that of
// the Thursday of the week, the others counted from the year (years 1 to
// 100 the first century).
Result<Expression> date_field_of_sqlite_date(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  const std::string_view name = node.get<K::Function>().name;
  Expression d = std::move(args_of(node)[0]);
  if (word_equal(name, "ISODOW")) {
    Expression day =
        make_cast(make_binary<K::Add>(call("JULIANDAY", exprs(call("DATE", exprs(std::move(d))))),
                                      make_number_literal(std::string("0.5"))),
                  DT{DT::Int{}});
    return make_binary<K::Add>(make_binary<K::Mod>(std::move(day), number(7)), number(1));
  }
  Expression day = word_equal(name, "ISOYEAR")
                       ? call("DATE", exprs(std::move(d), make_string_literal("-3 days"),
                                            make_string_literal("weekday 4")))
                       : call("DATE", exprs(std::move(d)));
  Expression year = make_cast(call("SUBSTR", exprs(std::move(day), number(1), number(4))), DT{DT::Int{}});
  if (word_equal(name, "ISOYEAR")) return year;
  if (word_equal(name, "DECADE")) return make_binary<K::Div>(std::move(year), number(10));
  const std::int64_t span = word_equal(name, "CENTURY") ? 100 : 1000;
  return make_binary<K::Div>(make_paren(make_binary<K::Add>(std::move(year), number(span - 1))),
                             number(span));
}

// TO_TIMESTAMP(n) of PostgreSQL and DuckDB: the instant n seconds from
// the epoch, to the microsecond (n * 1000000 rounded), shown in the
// session's time zone. For MySQL, whose FROM_UNIXTIME gives NULL before the
// epoch: the microseconds added to the epoch's UTC wall time, which
// CONVERT_TZ shows in the session's zone.
Result<Expression> epoch_seconds_as_zoned_datetime(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  Expression epoch = make_cast(make_string_literal("1970-01-01 00:00:00"), DT{DT::Timestamp{}});
  Expression added = Expression::make<K::DateAdd>(ast::DateAddFunc{
      std::move(epoch), epoch_micros(std::move(args_of(node)[0])), ast::IntervalUnit::Microsecond});
  ast::Parameter zone;
  zone.name = "session.time_zone";
  zone.style = ast::ParameterStyle::DoubleAt;
  return call("CONVERT_TZ", exprs(std::move(added), make_string_literal("+00:00"),
                                  Expression::make<K::Parameter>(std::move(zone))));
}

// The same for SQLite, whose time is UTC: DATETIME of the whole seconds
// (the microseconds less their remainder in [0, 1000000), so floored), with
// six digits of fraction where there is one.
namespace {

Result<Expression> datetime_text_of_micros(Expression micros, const NormalizationContext& c);

}  // namespace

Result<Expression> epoch_seconds_as_datetime_text(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  return datetime_text_of_micros(make_cast(epoch_micros(std::move(args_of(node)[0])), DT{DT::Int{}}), c);
}

// DuckDB's MAKE_TIMESTAMP(n) and MAKE_TIMESTAMPTZ(n) of microseconds from
// the epoch, MAKE_TIMESTAMP_MS(n) of milliseconds, for SQLite: the same text
// of the whole microseconds (a fraction rounded, as DuckDB's BIGINT
// operand is).
Result<Expression> epoch_units_as_datetime_text(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  const bool millis = word_equal(node.get<K::Function>().name, "MAKE_TIMESTAMP_MS");
  Expression n = make_cast(call("ROUND", exprs(std::move(args_of(node)[0]))), DT{DT::Int{}});
  if (millis) n = make_binary<K::Mul>(std::move(n), number(1000));
  return datetime_text_of_micros(std::move(n), c);
}

namespace {

Result<Expression> datetime_text_of_micros(Expression micros, const NormalizationContext& c) {
  // % keeps the sign of the dividend: the remainder is moved into range.
  auto remainder = [](Expression m) {
    Expression r = make_binary<K::Mod>(std::move(m), number(1000000));
    return make_paren(
        make_binary<K::Mod>(make_paren(make_binary<K::Add>(std::move(r), number(1000000))), number(1000000)));
  };
  TW_TRY(Expression micros_2, c.copy(micros));
  TW_TRY(Expression micros_3, c.copy(micros));
  TW_TRY(Expression micros_4, c.copy(micros));
  Expression seconds = make_binary<K::Div>(
      make_paren(make_binary<K::Sub>(std::move(micros), remainder(std::move(micros_2)))), number(1000000));
  Expression text = call("DATETIME", exprs(std::move(seconds), make_string_literal("unixepoch")));
  TW_TRY(Expression text_2, c.copy(text));
  Expression with_fraction = make_dpipe(
      std::move(text_2), call("PRINTF", exprs(make_string_literal(".%06d"), remainder(std::move(micros_3)))));
  return case_when(make_binary<K::Eq>(remainder(std::move(micros_4)), number(0)), std::move(text),
                   std::move(with_fraction));
}

}  // namespace

// timestamptz(x) of PostgreSQL: SQLite has no timestamp type, and its cast
// to a text keeps a date's text ('2024-03-01') where PostgreSQL gives the
// midnight's instant; the operand's type is not given to a transpile.
Result<Expression> zoned_timestamp_call_reported(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  return refuse(std::move(node), c,
                "TIMESTAMPTZ of a value whose type the text does not show (SQLite's text of a date has no "
                "time of day)");
}

// PostgreSQL's AGE gives an interval of years, months and days; a target
// whose AGE takes a unit and counts it has no such value.
Result<Expression> interval_age_reported(Expression node, const NormalizationContext& c) {
  return refuse(std::move(node), c, "AGE (an interval of years, months and days)");
}

}  // namespace tarnwick::scalar
