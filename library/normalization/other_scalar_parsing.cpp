// Arms of the second half for BigQuery's clock parsing and formatting
// (PARSE_DATETIME, PARSE_TIMESTAMP, FORMAT_DATETIME, FORMAT_TIMESTAMP), epoch
// counts (TIMESTAMP_SECONDS, _MILLIS, _MICROS) and the current date and time.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/formats.h"
#include "normalization/helpers.h"
#include "normalization/other_scalar_arms.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::other_scalar {

namespace {
using K = Kind;

// DuckDB's STRPTIME takes a missing year as 1900, BigQuery as 1970: the
// value gets "1970 " in front and the format "%Y ".
Expression duckdb_strptime(Expression fmt, Expression x) {
  Expression value = make_binary<K::Concat>(make_string_literal("1970 "), std::move(x));
  Expression format = make_binary<K::Concat>(make_string_literal("%Y "), expand_strftime_shorthands(fmt));
  return fresh("STRPTIME", std::move(value), std::move(format));
}

// A strftime format in Snowflake's elements. A format that is no string
// literal, or that keeps an element Snowflake has no counterpart for, is
// refused under strict and passed as it is otherwise.
Result<Expression> snowflake_format(Expression fmt, const NormalizationContext& c, std::string_view what) {
  const std::string* text = plain_string_text(fmt);
  if (!text) {
    TW_CHECK(refuse(c, "BigQuery " + std::string(what) + " with a format that is not a constant"));
    return fmt;
  }
  std::string converted = strftime_to_snowflake_format(*text);
  if (converted.find('%') != std::string::npos) {
    TW_CHECK(refuse(c, "BigQuery " + std::string(what) + " format element without a Snowflake counterpart"));
  }
  return make_string_literal(std::move(converted));
}

Expression unix_to_time(Expression e, std::int64_t scale) {
  ast::KindRecord<K::UnixToTime>::type u;
  u.this_ = std::move(e);
  u.scale = scale;
  return Expression::make<K::UnixToTime>(std::move(u));
}

Result<Expression> epoch_value(ast::Function f, std::int64_t scale) {
  if (f.args.size() != 1) return rebuilt_call(std::move(f));
  return unix_to_time(std::move(f.args[0]), scale);
}

enum class Clock : std::uint8_t { Date, Time, Datetime, Timestamp };

Expression current_timestamp_node() {
  return Expression::make<K::CurrentTimestamp>(ast::KindRecord<K::CurrentTimestamp>::type{});
}

// The call as a fresh one; a bare CURRENT_TIMESTAMP keeps its spelling
// without parentheses, which some targets read only that way.
Expression current_call(ast::Function f, std::string_view name) {
  if (f.no_parens) return rebuilt_call(std::move(f));
  return fresh_call(name, std::move(f.args));
}

Result<Expression> current_clock(ast::Function f, const NormalizationContext& c, Clock clock,
                                 std::string_view name) {
  if (writes_date_calls(c, DateCallStyle::DatetimeIntervalCalls) || clock == Clock::Datetime)
    return current_call(std::move(f), name);
  const std::size_t n = f.args.size();
  // BigQuery reads one argument at most, the time zone.
  if (n > 1) {
    std::string what(name);
    return refuse(rebuilt_call(std::move(f)), c, what + " with more than one argument");
  }
  if ((clock == Clock::Date || clock == Clock::Time) && n == 1) {
    Expression zone = std::move(f.args[0]);
    const ast::DataType to = clock == Clock::Date ? date_type() : ast::DataType{ast::DataType::Time{}};
    if (writes_date_calls(c, DateCallStyle::DateaddOfTimestamps)) {
      return make_cast(fresh("CONVERT_TIMEZONE", std::move(zone), fresh("CURRENT_TIMESTAMP")), to);
    }
    // A date or a time of day has no time zone to convert: it is read off
    // the current timestamp at the zone.
    return make_cast(make_at_time_zone(current_timestamp_node(), std::move(zone)), to);
  }
  if (n == 0 && target_row(c).clock_calls_as_keywords) {
    switch (clock) {
      case Clock::Date:
        return Expression::unit(K::CurrentDate);
      case Clock::Time:
        return Expression::make<K::CurrentTime>(ast::KindRecord<K::CurrentTime>::type{});
      case Clock::Datetime:
      case Clock::Timestamp:
        break;
    }
    return current_timestamp_node();
  }
  return current_call(std::move(f), name);
}

}  // namespace

// Snowflake has no PARSE_DATETIME: TO_TIMESTAMP_NTZ reads the value with the
// format in Snowflake's elements, as a timestamp without time zone like
// BigQuery's DATETIME.
Result<Expression> parse_datetime_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() != 2) return rebuilt_call(std::move(f));
  Expression fmt = std::move(f.args[0]);
  Expression x = std::move(f.args[1]);
  if (writes_date_calls(c, DateCallStyle::DateaddOfTimestamps)) {
    TW_TRY(Expression format, snowflake_format(std::move(fmt), c, "PARSE_DATETIME"));
    return fresh("TO_TIMESTAMP_NTZ", std::move(x), std::move(format));
  }
  if (writes_date_calls(c, DateCallStyle::IntervalValueSums))
    return duckdb_strptime(std::move(fmt), std::move(x));
  return fresh("PARSE_DATETIME", std::move(fmt), std::move(x));
}

Result<Expression> parse_timestamp_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() < 2) return rebuilt_call(std::move(f));
  Expression fmt = std::move(f.args[0]);
  Expression x = std::move(f.args[1]);
  if (writes_date_calls(c, DateCallStyle::IntervalValueSums))
    return duckdb_strptime(std::move(fmt), std::move(x));
  if (f.args.size() > 2) return fresh("PARSE_TIMESTAMP", std::move(fmt), std::move(x), std::move(f.args[2]));
  return fresh("PARSE_TIMESTAMP", std::move(fmt), std::move(x));
}

Result<Expression> format_datetime_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() != 2) return rebuilt_call(std::move(f));
  Expression fmt = std::move(f.args[0]);
  Expression x = std::move(f.args[1]);
  if (writes_date_calls(c, DateCallStyle::IntervalValueSums)) {
    return fresh("STRFTIME", cast_string_literal_to_timestamp(std::move(x)), expand_strftime_shorthands(fmt));
  }
  if (writes_date_calls(c, DateCallStyle::DatetimeIntervalCalls)) {
    if (const std::string* text = plain_string_text(fmt))
      fmt = make_string_literal(compact_strftime_format(*text));
    x = cast_literal_of(std::move(x), kTimestampLiteral, custom_type("DATETIME"));
  }
  return fresh("FORMAT_DATETIME", std::move(fmt), std::move(x));
}

Result<Expression> format_timestamp_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() != 2) return rebuilt_call(std::move(f));
  Expression fmt = std::move(f.args[0]);
  Expression x = std::move(f.args[1]);
  if (writes_date_calls(c, DateCallStyle::DateaddOfTimestamps)) {
    TW_TRY(Expression format, snowflake_format(std::move(fmt), c, "FORMAT_TIMESTAMP"));
    return fresh("TO_CHAR", make_cast(cast_temporal_literal_to_timestamptz(std::move(x)), timestamp_type()),
                 std::move(format));
  }
  if (writes_date_calls(c, DateCallStyle::IntervalValueSums)) {
    return fresh("STRFTIME", make_cast(cast_temporal_literal_to_timestamptz(std::move(x)), timestamp_type()),
                 std::move(fmt));
  }
  return fresh("FORMAT_TIMESTAMP", std::move(fmt), std::move(x));
}

Result<Expression> timestamp_seconds_arm(ast::Function f, const NormalizationContext&) {
  return epoch_value(std::move(f), 0);
}
Result<Expression> timestamp_millis_arm(ast::Function f, const NormalizationContext&) {
  return epoch_value(std::move(f), 3);
}
Result<Expression> timestamp_micros_arm(ast::Function f, const NormalizationContext&) {
  return epoch_value(std::move(f), 6);
}

Result<Expression> current_date_arm(ast::Function f, const NormalizationContext& c) {
  return current_clock(std::move(f), c, Clock::Date, "CURRENT_DATE");
}
Result<Expression> current_time_arm(ast::Function f, const NormalizationContext& c) {
  return current_clock(std::move(f), c, Clock::Time, "CURRENT_TIME");
}
Result<Expression> current_datetime_arm(ast::Function f, const NormalizationContext& c) {
  return current_clock(std::move(f), c, Clock::Datetime, "CURRENT_DATETIME");
}
Result<Expression> current_timestamp_arm(ast::Function f, const NormalizationContext& c) {
  return current_clock(std::move(f), c, Clock::Timestamp, "CURRENT_TIMESTAMP");
}

}  // namespace tarnwick::other_scalar
