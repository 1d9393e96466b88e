// Date parsing and ISO-8601 text: the generic STR_TO_DATE in each target's
// format notation, and Presto's TO_ISO8601 for DuckDB as a strftime format
// that keeps the source's fractional digits and zone. TO_ISO8601 refuses
// whatever value it cannot type exactly, because its text depends on both.
#include <cctype>
#include <optional>
#include <string>
#include <utility>

#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/expressions/date_formats.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/formats.h"
#include "normalization/helpers.h"
#include "normalization/temporal_internal.h"
#include "parser/core/core.h"
#include "transforms/engine.h"
#include "transforms/refusal.h"
#include "tree/build.h"
#include "tree/node_queries.h"

namespace tarnwick::temporal {

namespace {

using D = DialectType;
using K = Kind;
using DT = ast::DataType;
using namespace norm;

// ------------------------------------------------------------ ISO-8601

Error iso8601_refusal(std::string_view reason) {
  return refuse("TO_ISO8601: " + std::string(reason), "duckdb");
}

const std::string* literal_of(const Expression& e, bool timestamp) {
  const auto* lit = e.get_if<K::Literal>();
  if (!lit) return nullptr;
  if (timestamp) {
    const auto* ts = lit->get_if<ast::Literal::Timestamp>();
    return ts ? &ts->_0 : nullptr;
  }
  const auto* d = lit->get_if<ast::Literal::Date>();
  return d ? &d->_0 : nullptr;
}

bool is_any_cast(const Expression& e) { return e.is(K::Cast) || e.is(K::TryCast) || e.is(K::SafeCast); }

// The date or timestamp type of a TO_ISO8601 argument, when it is known.
std::optional<DT> temporal_argument_type(const Expression& e) {
  const Expression* v = &e;
  while (v->is(K::Paren)) v = &v->get<K::Paren>().this_;
  if (literal_of(*v, false)) return date_type();
  if (const std::string* ts = literal_of(*v, true)) {
    if (auto t = timestamp_literal_type(*ts)) return DT{*t};
    return std::nullopt;
  }
  if (v->is(K::Literal)) return std::nullopt;
  if (is_any_cast(*v)) {
    const auto& cast = shared_record<ast::Cast>(*v);
    if (cast.inferred_type) return *cast.inferred_type;
    if (cast.to.is<DT::Date>()) return date_type();
    if (const auto* ts = cast.to.get_if<DT::Timestamp>())
      return timestamp_type(ts->precision.value_or(3), ts->timezone);
    return std::nullopt;
  }
  if (v->is(K::CurrentDate)) return date_type();
  if (const DT* t = inferred_type_of(*v)) return *t;
  return std::nullopt;
}

// DuckDB keeps 0, 3, 6 or 9 fractional digits: the smallest that holds p.
std::uint32_t widened_precision(std::uint32_t p) { return p == 0 ? 0 : p < 4 ? 3 : p < 7 ? 6 : 9; }

bool precision_too_wide(std::uint32_t p, bool zoned) { return p > 9 || (p > 6 && zoned); }

// A zoned text has its offset written right after the time
// ('... 03:04:05 +02:00' -> '...03:04:05+02:00'), as DuckDB reads it.
void join_zone_offset(std::string& text) {
  const std::size_t sign = text.find_last_of("+-Z");
  if (sign == std::string::npos || text.substr(0, sign).find(':') == std::string::npos) return;
  if (text.find_first_not_of("0123456789:", sign + 1) != std::string::npos) return;
  std::size_t from = sign;
  while (from > 0 && std::isspace(static_cast<unsigned char>(text[from - 1]))) --from;
  text.erase(from, sign - from);
}

Result<Expression> iso8601_cast(Expression node) {
  auto& cast = shared_record<ast::Cast>(node);
  if (cast.format || cast.default_) return iso8601_refusal("unverified CAST format or error default");
  // A type the source gave the value holds over the written target.
  if (const auto* known = cast.inferred_type ? cast.inferred_type->get_if<DT::Timestamp>() : nullptr;
      known && known->precision) {
    if (precision_too_wide(*known->precision, known->timezone))
      return iso8601_refusal("timestamp precision exceeds DuckDB's representation");
    cast.to = timestamp_type(widened_precision(*known->precision), known->timezone);
  }
  const std::string* text = plain_string_text(cast.this_);
  std::optional<DT> from;
  if (text) {
    if (auto t = timestamp_literal_type(*text)) from = DT{*t};
  } else {
    from = temporal_argument_type(cast.this_);
  }
  const auto* from_ts = from ? from->get_if<DT::Timestamp>() : nullptr;
  auto* ts = cast.to.get_if<DT::Timestamp>();
  if (from_ts && from_ts->timezone) {
    if (cast.to.is<DT::Date>() || (ts && !ts->timezone))
      return iso8601_refusal("zoned timestamp CAST requires source time-zone semantics");
    if (!ts) return node;
  }
  if (!ts) return node;
  if (!ts->precision) ts->precision = 3;
  const std::uint32_t p = *ts->precision;
  if ((p != 0 && p != 3 && p != 6 && p != 9) || (p > 6 && ts->timezone))
    return iso8601_refusal("unsupported timestamp CAST precision");
  if (from_ts && from_ts->precision && p < *from_ts->precision)
    return iso8601_refusal("precision-reducing CAST requires a verified source rounding conversion");
  if (ts->timezone && text && cast.this_.is(K::Literal)) {
    std::string joined = *text;
    join_zone_offset(joined);
    if (joined != *text) cast.this_ = string_lit(joined);
  }
  return node;
}

// Timestamp literals and casts inside a TO_ISO8601 argument, given a
// precision DuckDB keeps (0, 3, 6 or 9), or refused.
Result<Expression> iso8601_argument(Expression node) {
  if (const std::string* text = literal_of(node, true)) {
    const std::optional<DT::Timestamp> t = timestamp_literal_type(*text);
    if (!t) return iso8601_refusal("unverified timestamp literal precision or format");
    const std::uint32_t h = t->precision.value_or(0);
    if (precision_too_wide(h, t->timezone))
      return iso8601_refusal("timestamp precision exceeds DuckDB's representation");
    return iso8601_cast(make_cast(string_lit(*text), timestamp_type(widened_precision(h), t->timezone)));
  }
  if (!is_any_cast(node)) return node;
  return iso8601_cast(std::move(node));
}

class Iso8601Argument final : public NodeCallback {
 public:
  Result<Expression> operator()(Expression node) override { return iso8601_argument(std::move(node)); }
};

struct IsoFormat {
  std::uint32_t precision;
  std::string_view format;
};
constexpr IsoFormat kIsoFormats[] = {
    {0, "%Y-%m-%dT%H:%M:%S"},
    {3, "%Y-%m-%dT%H:%M:%S.%g"},
    {6, "%Y-%m-%dT%H:%M:%S.%f"},
    {9, "%Y-%m-%dT%H:%M:%S.%n"},
};
constexpr std::string_view kNanoFormat = "%Y-%m-%dT%H:%M:%S.%n";

// ------------------------------------------------------------ STR_TO_DATE

bool is_standard_format(std::string_view f) { return f == "%Y-%m-%d" || f == "%Y-%m-%d %H:%M:%S"; }

std::string java_tokens(std::string_view format) { return convert_strftime_to_tokens(format, true); }

}  // namespace

Result<Expression> iso8601_for_duckdb(Expression node, const NormalizationContext& c) {
  ast::Function* f = call_of(node);
  if (!f) return node;
  if (f->args.size() != 1 || f->distinct) return iso8601_refusal("expected one date or timestamp argument");
  const std::optional<DT> t = temporal_argument_type(f->args[0]);
  if (!t) return iso8601_refusal("unresolved argument type or timestamp precision");
  std::string format;
  bool zoned = false;
  std::uint32_t p = 0;
  if (t->is<DT::Date>()) {
    format = "%Y-%m-%d";
  } else if (const auto* ts = t->get_if<DT::Timestamp>()) {
    if (!ts->precision) return iso8601_refusal("unresolved timestamp precision");
    p = *ts->precision;
    zoned = ts->timezone;
    if (p > 9 || (zoned && p > 6))
      return iso8601_refusal("timestamp precision exceeds DuckDB's representation");
    const bool presto = source_row(c).timestamps_hold_milliseconds;
    if (presto && p > 3) return iso8601_refusal("Presto timestamp precision above milliseconds");
    for (const IsoFormat& row : kIsoFormats) {
      if (!presto && !zoned && row.precision == p) format = row.format;
    }
    if (format.empty()) {
      // A zone, another precision, or Presto's milliseconds: the digits
      // DuckDB writes are not the source's.
      TW_CHECK(refuse(c, iso8601_refusal("exact source precision and time zone cannot be preserved")));
      format = kNanoFormat;
    }
  } else {
    return iso8601_refusal("expected a date or timestamp type");
  }
  Iso8601Argument callback;
  TW_TRY(Expression x, transform_every_node(std::move(f->args[0]), callback));
  if (!callback.unsupported.empty()) return std::move(callback.unsupported.front());
  if (zoned) {
    x = make_at_time_zone(std::move(x), string_lit("UTC"));
    if (p == 0 || p == 3 || p == 6) x = make_cast(std::move(x), timestamp_type(p));
  }
  Expression text = time_to_str_node(std::move(x), std::move(format));
  if (!zoned) return text;
  return make_dpipe(std::move(text), string_lit("Z"));
}

Result<Expression> generic_str_to_date(Expression node, const NormalizationContext& c) {
  ast::Function* f = call_of(node);
  if (!f || f->args.size() != 2) return node;
  const std::string* text = plain_string_text(f->args[1]);
  if (!text) return upper_call(std::move(*f));
  const std::string format = *text;
  Expression& x = f->args[0];
  if (is_standard_format(format)) {
    if (c.to(kTrinoFamily))
      return make_cast(call("DATE_PARSE", std::move(x), std::move(f->args[1])), date_type());
    if (c.to(kSparkDatabricks)) return call("TO_DATE", std::move(x), string_lit(java_tokens(format)));
    if (target_row(c).parses_dates_with_str_to_date)
      return call("STR_TO_DATE", std::move(x), std::move(f->args[1]));
    if (writes_date_calls(c, DateCallStyle::DayAndMonthCalls)) return make_cast(std::move(x), date_type());
    return this_format_node<K::TsOrDsToDate>(std::move(x), std::nullopt);
  }
  if (target_row(c).parses_dates_with_str_to_date) {
    static constexpr FormatStep kMySQLSteps[] = {{"%-d", "%e"}, {"%-m", "%c"}, {"%H:%M:%S", "%T"}};
    return call("STR_TO_DATE", std::move(x), string_lit(apply_format_steps(format, kMySQLSteps)));
  }
  if (writes_date_calls(c, DateCallStyle::DayAndMonthCalls)) {
    return make_cast(
        call("FROM_UNIXTIME", call("UNIX_TIMESTAMP", std::move(x), string_lit(java_tokens(format)))),
        date_type());
  }
  if (c.to(kSparkDatabricks)) return call("TO_DATE", std::move(x), string_lit(java_tokens(format)));
  if (writes_date_calls(c, DateCallStyle::JavaPatternToDate)) {
    static constexpr FormatStep kQuotedT[] = {{"T", "'T'"}};
    return call("TO_DATE", std::move(x), string_lit(apply_format_steps(java_tokens(format), kQuotedT)));
  }
  return this_format_node<K::TsOrDsToDate>(std::move(x), format);
}

}  // namespace tarnwick::temporal
