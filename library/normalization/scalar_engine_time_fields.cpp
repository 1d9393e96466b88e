// Time fields that DuckDB and SQLite compute by a call the other engines
// lack by name, from the target's own fields: DuckDB's JULIAN, ERA,
// EPOCH_US, EPOCH_NS, MILLISECOND, NANOSECOND and MAKE_TIMESTAMP of a count,
// SQLite's JULIANDAY; and
// DuckDB's STRLEN, the bytes of a text. The call rows (call_routes) say
// for which pairs; a call outside them is left for the target's report.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "text.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;
using DT = ast::DataType;

std::string_view function_name(const Expression& node) { return node.get<K::Function>().name; }

Expression decimal(std::string_view text) { return make_number_literal(std::string(text)); }

// The Julian day of DuckDB's JULIAN starts at midnight, SQLite's
// JULIANDAY at noon before it: JULIANDAY is JULIAN less a half.
bool counts_from_noon(const Expression& node) { return word_equal(function_name(node), "JULIANDAY"); }

Expression from_noon(Expression julian, bool noon) {
  if (!noon) return julian;
  return make_paren(make_binary<K::Sub>(std::move(julian), decimal("0.5")));
}

// CASE WHEN y > 0 THEN 1 WHEN y <= 0 THEN 0 END: NULL stays NULL.
Result<Expression> era_of_year(Expression year, const NormalizationContext& c) {
  TW_TRY(Expression again, c.copy(year));
  ast::Case era;
  era.whens.emplace_back(make_binary<K::Gt>(std::move(year), number(0)), number(1));
  era.whens.emplace_back(make_binary<K::Lte>(std::move(again), number(0)), number(0));
  return Expression::make<K::Case>(std::move(era));
}

// The multiple of a microsecond count that a call's unit is: a thousand
// for nanoseconds, one otherwise.
std::int64_t nanoseconds_per(std::string_view name) {
  return word_equal(name, "EPOCH_NS") || word_equal(name, "NANOSECOND") ? 1000 : 1;
}

}  // namespace

// JULIAN(x) and JULIANDAY(x) for PostgreSQL: DATE_PART's 'julian' of the
// timestamp, whose fraction counts from midnight as DuckDB's does.
Result<Expression> julian_day_as_date_part(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  const bool noon = counts_from_noon(node);
  Expression x = make_cast(std::move(args_of(node)[0]), DT{DT::Timestamp{}});
  return from_noon(call("DATE_PART", exprs(make_string_literal("julian"), std::move(x))), noon);
}

// The same for MySQL: the microseconds from the epoch (TIMESTAMPDIFF) in
// days, as a double (a DECIMAL quotient keeps four digits), from the epoch's
// Julian day 2440588.
Result<Expression> julian_day_of_epoch_micros(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  const bool noon = counts_from_noon(node);
  Expression micros =
      call("TIMESTAMPDIFF", exprs(make_identifier_expression("MICROSECOND"),
                                  make_string_literal("1970-01-01 00:00:00"), std::move(args_of(node)[0])));
  Expression days = make_binary<K::Div>(std::move(micros), make_cast(number(86400000000), DT{DT::Double{}}));
  return from_noon(make_paren(make_binary<K::Add>(number(2440588), std::move(days))), noon);
}

// DuckDB's JULIAN(x) for SQLite: JULIANDAY + 0.5.
Result<Expression> julian_of_sqlite_julianday(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  return make_paren(
      make_binary<K::Add>(call("JULIANDAY", exprs(std::move(args_of(node)[0]))), decimal("0.5")));
}

// SQLite's JULIANDAY(x) for DuckDB: JULIAN of the timestamp less 0.5.
Result<Expression> julianday_of_duckdb_julian(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  Expression x = make_cast(std::move(args_of(node)[0]), DT{DT::Timestamp{}});
  return from_noon(call("JULIAN", exprs(std::move(x))), true);
}

// DuckDB's ERA(x), 1 for a year of the common era and 0 before it, from
// PostgreSQL's year (1 BC is year -1).
Result<Expression> era_of_date_part(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  return era_of_year(call("DATE_PART", exprs(make_string_literal("year"), std::move(args_of(node)[0]))), c);
}

// The same from MySQL's YEAR.
Result<Expression> era_of_year_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  return era_of_year(call("YEAR", exprs(std::move(args_of(node)[0]))), c);
}

// The same from SQLite's year digits (1 BC is year 0).
Result<Expression> era_of_sqlite_year(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  Expression digits =
      call("SUBSTR", exprs(call("DATE", exprs(std::move(args_of(node)[0]))), number(1), number(4)));
  Expression year = make_cast(std::move(digits), DT{DT::Int{}});
  return era_of_year(std::move(year), c);
}

// DuckDB's EPOCH_US(x) and EPOCH_NS(x), the microseconds (nanoseconds) of
// x from 1970-01-01 00:00:00, for PostgreSQL: EXTRACT's exact 'epoch'
// seconds, scaled.
Result<Expression> epoch_count_of_date_part(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  const std::int64_t per = nanoseconds_per(function_name(node));
  // EXTRACT's numeric keeps every microsecond (DATE_PART's double may not).
  Expression seconds = Expression::make<K::Extract>(
      ast::ExtractFunc{std::move(args_of(node)[0]), ast::DateTimeField::Epoch{}});
  return make_cast(make_binary<K::Mul>(std::move(seconds), number(1000000 * per)), DT{DT::BigInt{}});
}

// The same for MySQL: TIMESTAMPDIFF in microseconds from the epoch.
Result<Expression> epoch_count_of_timestampdiff(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  const std::int64_t per = nanoseconds_per(function_name(node));
  Expression micros =
      call("TIMESTAMPDIFF", exprs(make_identifier_expression("MICROSECOND"),
                                  make_string_literal("1970-01-01 00:00:00"), std::move(args_of(node)[0])));
  if (per == 1) return micros;
  return make_paren(make_binary<K::Mul>(std::move(micros), number(per)));
}

// DuckDB's MILLISECOND(x) and NANOSECOND(x), the seconds of the minute in
// milliseconds (nanoseconds), for PostgreSQL: DATE_PART's 'microseconds'
// (the seconds with their fraction), scaled, the milliseconds whole.
Result<Expression> second_fraction_of_date_part(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  const bool nanos = nanoseconds_per(function_name(node)) > 1;
  // A date has no such field there: it reads as its midnight.
  Expression x = make_cast(std::move(args_of(node)[0]), DT{DT::Timestamp{}});
  Expression micros = call("DATE_PART", exprs(make_string_literal("microseconds"), std::move(x)));
  if (nanos) return make_cast(make_binary<K::Mul>(std::move(micros), number(1000)), DT{DT::BigInt{}});
  return make_cast(call("FLOOR", exprs(make_binary<K::Div>(std::move(micros), number(1000)))),
                   DT{DT::BigInt{}});
}

// The same for MySQL: SECOND and MICROSECOND.
Result<Expression> second_fraction_of_second_calls(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  const bool nanos = nanoseconds_per(function_name(node)) > 1;
  Expression x = std::move(args_of(node)[0]);
  TW_TRY(Expression again, c.copy(x));
  Expression seconds = call("SECOND", exprs(std::move(x)));
  Expression micros = call("MICROSECOND", exprs(std::move(again)));
  if (nanos) {
    return make_paren(
        make_binary<K::Mul>(make_paren(make_binary<K::Add>(
                                make_binary<K::Mul>(std::move(seconds), number(1000000)), std::move(micros))),
                            number(1000)));
  }
  ast::BinaryFunc whole;
  whole.this_ = std::move(micros);
  whole.expression = number(1000);
  return make_paren(make_binary<K::Add>(make_binary<K::Mul>(std::move(seconds), number(1000)),
                                        Expression::make<K::IntDiv>(std::move(whole))));
}

// DuckDB's MAKE_TIMESTAMP(n) and MAKE_TIMESTAMP_MS(n), the timestamp n
// microseconds (milliseconds) from the epoch, for MySQL: TIMESTAMPADD of
// the microseconds to the epoch's DATETIME(6).
Result<Expression> epoch_timestamp_by_timestampadd(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  Expression count = std::move(args_of(node)[0]);
  if (word_equal(function_name(node), "MAKE_TIMESTAMP_MS"))
    count = make_paren(make_binary<K::Mul>(paren_if_arithmetic(std::move(count)), number(1000)));
  Expression epoch = make_cast(make_string_literal("1970-01-01 00:00:00"), DT{DT::Timestamp{6, false}});
  return call("TIMESTAMPADD",
              exprs(make_identifier_expression("MICROSECOND"), std::move(count), std::move(epoch)));
}

// DuckDB's STRLEN(s), the bytes of s in UTF-8: OCTET_LENGTH.
Result<Expression> byte_length_as_octet_length(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  return call("OCTET_LENGTH", exprs(std::move(args_of(node)[0])));
}

// The same for SQLite: the LENGTH of the text's bytes.
Result<Expression> byte_length_of_blob(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  return call("LENGTH", exprs(make_cast(std::move(args_of(node)[0]), DT{DT::Blob{}})));
}

}  // namespace tarnwick::scalar
