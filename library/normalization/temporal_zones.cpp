// Time zones and time-string casts: CONVERT_TIMEZONE as Redshift's node,
// AT TIME ZONE for the dialects that spell it as a function, and the
// generic TIME_STR_TO_TIME as each target's timestamp cast with its
// fractional precision and zone.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/temporal_internal.h"
#include "text.h"
#include "transforms/refusal.h"

namespace tarnwick::temporal {

namespace {

using K = Kind;
using DT = ast::DataType;
using namespace norm;

// The number of characters after the first "." of a string literal, when
// at least one follows it.
std::optional<std::uint32_t> fraction_length(const Expression& x) {
  const std::string* text = plain_string_text(x);
  if (!text) return std::nullopt;
  const std::size_t dot = text->find('.');
  if (dot == std::string::npos || dot + 1 >= text->size()) return std::nullopt;
  return static_cast<std::uint32_t>(text->size() - dot - 1);
}

// A string literal's text cut before its last "+" or "-" when that sign
// stands after the date part (a UTC offset); anything else unchanged.
Expression without_utc_offset(Expression x) {
  const std::string* text = plain_string_text(x);
  if (!text) return x;
  const std::size_t sign = text->find_last_of("+-");
  if (sign == std::string::npos || sign <= 10) return x;
  return string_lit(std::string_view(*text).substr(0, sign));
}

Expression time_string_cast(Expression x, const std::optional<std::string>& zone,
                            const NormalizationContext& c) {
  const bool zoned = zone.has_value();
  if (writes_date_calls(c, DateCallStyle::DateModifiers)) return x;
  if (target_row(c).time_text_as_timestamp_cast)
    return make_cast(std::move(x), timestamp_type(std::nullopt, zoned));
  if (writes_date_calls(c, DateCallStyle::DateAddIntervalNodes)) {
    if (zoned) return call("TIMESTAMP", std::move(x));
    // MySQL keeps at most six fractional digits (DATETIME(7) does not parse).
    const std::optional<std::uint32_t> n = fraction_length(x);
    const std::string type =
        n ? "DATETIME(" + std::to_string(std::min<std::uint32_t>(*n, 6)) + ")" : "DATETIME";
    return make_cast(std::move(x), custom_type(type));
  }
  if (writes_date_calls(c, DateCallStyle::DatetimeIntervalCalls))
    return make_cast(std::move(x), zoned ? timestamp_type() : custom_type("DATETIME"));
  if (target_row(c).text_timestamps_keep_fraction_digits) {
    const std::optional<std::uint32_t> n = fraction_length(x);
    return make_cast(std::move(x), timestamp_type(n, zoned));
  }
  if (c.to(kTsqlFamily)) {
    if (!zoned) return make_cast(std::move(x), custom_type("DATETIME2"));
    // A text without offset read as UTC; in any other zone the wall-clock
    // time is read as that zone's.
    if (word_equal(*zone, "UTC")) {
      return make_at_time_zone(make_cast(std::move(x), custom_type("DATETIMEOFFSET")), string_lit("UTC"));
    }
    return make_at_time_zone(make_cast(std::move(x), custom_type("DATETIME2")), string_lit(*zone));
  }
  if (writes_date_calls(c, DateCallStyle::UnitWordCalls)) {
    if (!zoned) return make_cast(std::move(x), custom_type("DateTime64(6)"));
    // The zone is written as a quoted string inside the type name.
    return make_cast(without_utc_offset(std::move(x)),
                     custom_type("DateTime64(6, " + quoted_text(*zone, '\'') + ")"));
  }
  if (target_row(c).text_timestamps_as_datetime) return make_cast(std::move(x), custom_type("DATETIME"));
  return make_cast(std::move(x), timestamp_type());
}

}  // namespace

Result<Expression> convert_timezone_for_redshift(Expression node, const NormalizationContext&) {
  ast::Function* f = call_of(node);
  if (!f || (f->args.size() != 2 && f->args.size() != 3)) return node;
  ast::KindRecord<K::ConvertTimezone>::type r;
  r.timestamp = std::move(f->args.back());
  if (f->args.size() == 3) {
    r.source_tz = std::move(f->args[0]);
    r.target_tz = std::move(f->args[1]);
  } else {
    r.target_tz = std::move(f->args[0]);
  }
  return Expression::make<K::ConvertTimezone>(std::move(r));
}

// A value Spark reads as a clock with no time zone: a cast to its
// TIMESTAMP_NTZ, or a TIMESTAMP literal whose text names no zone. (Its
// TIMESTAMP is a moment: a source's time stamp with a time zone is written
// so, and so is a plain one of some sources.)
bool known_local_time(const Expression& x) {
  if (const auto* cast = x.get_if<K::Cast>()) {
    const auto* custom = cast->to.get_if<DT::Custom>();
    return custom != nullptr && word_equal(custom->name, "TIMESTAMP_NTZ");
  }
  const auto* lit = x.get_if<K::Literal>();
  const auto* ts = lit ? std::get_if<ast::Literal::Timestamp>(&lit->value) : nullptr;
  if (ts == nullptr) return false;
  // Past the date: an offset's sign, or the letters of a zone's name (a
  // 'T' between date and time aside).
  const std::string_view text = ts->_0;
  for (std::size_t i = std::min<std::size_t>(text.size(), 10); i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '+' || ch == '-' ||
        (std::isalpha(static_cast<unsigned char>(ch)) && !(i == 10 && (ch == 'T' || ch == 't'))))
      return false;
  }
  return true;
}

// Spark keeps a time stamp as a moment, shown in the session time zone.
// FROM_UTC_TIMESTAMP(x, z) moves the moment by z's offset, so the result
// shows the clock of z only for a value with a time zone and where the
// session zone is UTC: written, with a note. A value known to have no time
// zone is read by most dialects as a clock of the zone (the opposite
// shift), by others in the session's zone; it has no form and is reported.
Result<Expression> at_time_zone_for_spark(Expression node, const NormalizationContext& c) {
  auto& at = node.get<K::AtTimeZone>();
  if (known_local_time(at.this_))
    return refuse(std::move(node), c, "AT TIME ZONE of a time stamp without time zone");
  TW_CHECK(refuse(c,
                  "AT TIME ZONE as FROM_UTC_TIMESTAMP (exact only for a value with a time zone, in a "
                  "session whose time zone is UTC)"));
  return call("FROM_UTC_TIMESTAMP", std::move(at.this_), std::move(at.zone));
}

Result<Expression> at_time_zone_call(Expression node, const NormalizationContext& c) {
  auto* at = node.get_if<K::AtTimeZone>();
  // CAST(x AS ... FORMAT 'fmt' AT TIME ZONE z) holds its zone this way: the
  // format text is no timestamp, and the cast's own rewrite reads the pair.
  if (!at || plain_string_text(at->this_)) return node;
  Expression& x = at->this_;
  Expression& z = at->zone;
  if (c.to(kTrinoFamily)) return call("AT_TIMEZONE", std::move(x), std::move(z));
  if (c.to(kSparkDatabricks)) return at_time_zone_for_spark(std::move(node), c);
  if (writes_date_calls(c, DateCallStyle::DateaddOfTimestamps))
    return call("CONVERT_TIMEZONE", std::move(z), std::move(x));
  if (writes_date_calls(c, DateCallStyle::DatetimeIntervalCalls))
    return call("TIMESTAMP", call("DATETIME", std::move(x), std::move(z)));
  return node;
}

Result<Expression> time_str_to_time(Expression node, const NormalizationContext& c) {
  ast::Function* f = call_of(node);
  if (!f || f->args.empty() || f->args.size() > 2) return node;
  std::optional<std::string> zone;
  if (f->args.size() == 2) {
    const std::string* text = plain_string_text(f->args[1]);
    // A zone given by a column or an expression has no place in the cast
    // types; reading the time in another zone would shift it.
    if (!text) {
      return refuse(std::move(node), c, "TIME_STR_TO_TIME with a time zone that is not a string literal");
    }
    zone = *text;
  }
  return time_string_cast(std::move(f->args[0]), zone, c);
}

}  // namespace tarnwick::temporal
