// Scalar rules for dates as text and back (formatting and parsing calls),
// Unix epochs and time zones. Format patterns are translated between the
// notations by convert_format (transforms/format_tokens.h), token by token;
// a token without a counterpart is refused under strict (copied otherwise).
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/categories.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/formats.h"
#include "normalization/helpers.h"
#include "normalization/route_rules.h"
#include "normalization/scalar_dates.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/format_tokens.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::scalar {

using K = Kind;
using DT = ast::DataType;
using S = DateCallStyle;
using namespace norm;

Result<std::optional<Expression>> converted_format_arg(const Expression& format, FormatStyle from,
                                                       FormatStyle to, std::string_view function,
                                                       const NormalizationContext& c) {
  const std::string* text = plain_string_text(format);
  if (!text) {
    TW_CHECK(refuse(c, std::string(function) + " with a non-literal format"));
    return std::optional<Expression>();
  }
  ConvertedFormat converted = convert_format(*text, from, to);
  if (!converted.exact) TW_CHECK(refuse(c, std::string(function) + " with the format '" + *text + "'"));
  return std::optional<Expression>(make_string_literal(std::move(converted.text)));
}

namespace {

// The format argument translated, or as it was where the notation does not
// change; a non-literal or untranslatable format is refused under strict.
Result<Expression> format_for(Expression format, FormatStyle from, FormatStyle to, std::string_view function,
                              const NormalizationContext& c) {
  if (from == to) return format;
  TW_TRY(std::optional<Expression> converted, converted_format_arg(format, from, to, function, c));
  return converted ? std::move(*converted) : std::move(format);
}

Expression timestamp_tz_cast(Expression x, bool zone) {
  DT::Timestamp t;
  t.timezone = zone;
  return make_cast(std::move(x), DT{t});
}

// Pattern letters as .NET's custom date format reads them: the letters of
// the date's and the clock's numbers mean the same there; ':' and '/' are
// the culture's separators, written escaped; a pattern of one letter would
// be a standard format, so it is marked '%'. None for other letters (names
// of days, AM/PM and fractions are spelled otherwise) or quoted text.
std::optional<std::string> dot_net_pattern(std::string_view letters) {
  std::string out;
  for (const char ch : letters) {
    if (ch == '\\' || ch == '\'' || ch == '"' || ch == '%') return std::nullopt;
    const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    if (letter && std::string_view("yMdHhms").find(ch) == std::string_view::npos) return std::nullopt;
    if (ch == ':' || ch == '/') out += '\\';
    out += ch;
  }
  if (out.size() == 1) out.insert(out.begin(), '%');
  return out;
}

// The notation of a dialect's own DATE_FORMAT pattern as the translator's
// style.
FormatStyle pattern_style(DateFormatPattern p) {
  return p == DateFormatPattern::PercentCodes ? FormatStyle::MySQL : FormatStyle::Java;
}

// The notation of a target's pattern as the translator's style.
FormatStyle style_of(MomentPatternNotation notation) {
  switch (notation) {
    case MomentPatternNotation::Template:
      return FormatStyle::Template;
    case MomentPatternNotation::FillToggles:
      return FormatStyle::FillToggles;
    case MomentPatternNotation::FillToEnd:
      return FormatStyle::FillToEnd;
    case MomentPatternNotation::Snowflake:
      return FormatStyle::Snowflake;
    case MomentPatternNotation::PatternLetters:
    case MomentPatternNotation::DotNet:
      return FormatStyle::Java;
    case MomentPatternNotation::PercentCodes:
      return FormatStyle::MySQL;
    case MomentPatternNotation::Strftime:
      break;
  }
  return FormatStyle::Strftime;
}

// Whether the value shows it is a date: a DATE literal, a cast to DATE or
// the current date.
bool shows_date(const Expression& value) {
  if (value.is(K::CurrentDate)) return true;
  if (const auto* cast = value.get_if<K::Cast>()) return cast->to == date_type();
  const auto* lit = value.get_if<K::Literal>();
  return lit && std::holds_alternative<ast::Literal::Date>(lit->value);
}

// Whether the value shows it is a moment: a date (as above), a timestamp
// literal, a cast to a timestamp, the clock in a zone, or one of these moved
// by an interval.
bool shows_moment(const Expression& value) {
  if (shows_date(value) || value.is(K::CurrentTimestamp) || value.is(K::AtTimeZone)) return true;
  if (const auto* sum = value.get_if<K::Add>()) return shows_moment(sum->left);
  if (const auto* difference = value.get_if<K::Sub>()) return shows_moment(difference->left);
  if (const auto* cast = value.get_if<K::Cast>()) return cast->to == timestamp_type();
  const auto* lit = value.get_if<K::Literal>();
  return lit && std::holds_alternative<ast::Literal::Timestamp>(lit->value);
}

// Whether a strftime pattern holds a field of the clock (or of its zone).
bool strftime_reads_clock(std::string_view pattern) {
  for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
    if (pattern[i] != '%') continue;
    std::size_t at = i + 1;
    if (pattern[at] == '-' && at + 1 < pattern.size()) ++at;
    if (pattern[at] == '%') {
      i = at;
      continue;
    }
    if (std::string_view("HIklMSfpPTRXrcsZzN").find(pattern[at]) != std::string_view::npos) return true;
    i = at;
  }
  return false;
}

}  // namespace

// ------------------------------------------------------------ formatting

Result<Expression> date_format_call(Expression node, const NormalizationContext& c) {
  if (arity(node) < 2) return node;
  auto& a = args_of(node);
  const MomentTextCall& target = target_row(c).moment_text_call;
  const DateFormatPattern ours = source_row(c).date_format_pattern;
  if (target.none_known) return refuse(std::move(node), c, "DATE_FORMAT (a moment as text by a pattern)");
  if (target.name.empty()) {
    // The target's own DATE_FORMAT, in a notation of its own: MySQL's codes
    // (%Y-%m) as the pattern letters (yyyy-MM), or back; a pattern whose
    // notation is not known is kept.
    const DateFormatPattern theirs = target_row(c).date_format_pattern;
    if (ours == DateFormatPattern::None || theirs == DateFormatPattern::None || ours == theirs) return node;
    TW_TRY(Expression f,
           format_for(std::move(a[1]), pattern_style(ours), pattern_style(theirs), "DATE_FORMAT", c));
    return call("DATE_FORMAT", exprs(std::move(a[0]), std::move(f)));
  }
  Expression value = std::move(a[0]);
  Expression format = std::move(a[1]);
  const bool java = ours == DateFormatPattern::PatternLetters;
  const FormatStyle to = style_of(target.notation);
  // A source of no notation of its own writes MySQL's codes in a pattern
  // with "%", pattern letters in another.
  const std::string* format_text = plain_string_text(format);
  const bool percent =
      ours == DateFormatPattern::PercentCodes ||
      (ours == DateFormatPattern::None && format_text && format_text->find('%') != std::string::npos);
  if (to == FormatStyle::MySQL && !java) {
    // Within the Trino family the clock's %H:%i:%S is written %T.
    if (format_text && c.from(kTrinoFamily) && c.to(kTrinoFamily))
      format = make_string_literal(mysql_time_to_t_shorthand(*format_text));
    return call(target.name, exprs(std::move(value), std::move(format)));
  }
  if (is_string_literal(value) && target.moment_type.empty()) {
    // The source reads a text as a moment; the target's call takes one.
    value = make_cast(std::move(value), timestamp_type());
  } else if (java) {
    if (c.to(kTrinoFamily)) {
      // A date reads as midnight: DATE_FORMAT needs a timestamp there.
      if (value.is(K::Literal)) value = cast_date_literal(std::move(value));
      if (const auto* cast = value.get_if<K::Cast>(); cast && cast->to == date_type())
        value = make_cast(std::move(value), timestamp_type());
    }
  }
  return moment_as_text(std::move(value), std::move(format), percent ? FormatStyle::MySQL : FormatStyle::Java,
                        c);
}

Result<Expression> moment_as_text(Expression value, Expression format, FormatStyle from,
                                  const NormalizationContext& c, std::string_view function) {
  const MomentTextCall& target = target_row(c).moment_text_call;
  const FormatStyle to = style_of(target.notation);
  TW_TRY(Expression f, format_for(std::move(format), from, to, function, c));
  if (target.notation == MomentPatternNotation::DotNet) {
    const std::string* letters = plain_string_text(f);
    std::optional<std::string> pattern = letters ? dot_net_pattern(*letters) : std::nullopt;
    if (pattern) {
      f = make_string_literal(std::move(*pattern));
    } else {
      TW_CHECK(refuse(c, "DATE_FORMAT with a pattern that .NET's FORMAT spells otherwise"));
    }
  }
  if (target.fill_mode_unknown) {
    if (const std::string* model = plain_string_text(f); model && model->find("FM") != std::string::npos)
      TW_CHECK(refuse(
          c, "DATE_FORMAT with an unpadded field, whose FM the target's TO_CHAR is not known to read"));
  }
  std::string_view name = target.name;
  if (!target.moment_type.empty()) {
    // A call of one type of moment: a date keeps the date's call where the
    // pattern reads no clock, any other value is cast to the call's type.
    const std::string* pattern = plain_string_text(f);
    if (!target.date_name.empty() && shows_date(value) && pattern && !strftime_reads_clock(*pattern)) {
      name = target.date_name;
    } else {
      value = ensure_cast(std::move(value), custom_type(std::string(target.moment_type)));
    }
  }
  if (target.pattern_first) return call(name, exprs(std::move(f), std::move(value)));
  return call(name, exprs(std::move(value), std::move(f)));
}

Result<Expression> date_parse_call(Expression node, const NormalizationContext& c) {
  if (arity(node) < 2 || !c.from(kTrinoFamily)) return node;
  if (!target_row(c).date_parse_from_trino_codes) return node;
  auto& a = args_of(node);
  if (!is_string_literal(a[1]) && !writes_date_calls(c, S::IntervalValueSums)) {
    if (c.to(kTrinoFamily)) return node;
    return refuse(std::move(node), c, "DATE_PARSE with a non-literal format");
  }
  Expression x = std::move(a[0]);
  Expression f = std::move(a[1]);
  if (c.to(kTrinoFamily))
    return call("DATE_PARSE",
                exprs(std::move(x), make_string_literal(mysql_time_to_t_shorthand(*plain_string_text(f)))));
  if (writes_date_calls(c, S::DayAndMonthCalls) &&
      (is_mysql_default_datetime_format(*plain_string_text(f)) || is_iso_date_format(*plain_string_text(f))))
    return make_cast(std::move(x), timestamp_type());
  const FormatStyle to =
      writes_date_calls(c, S::IntervalValueSums) ? FormatStyle::Strftime : FormatStyle::JavaParse;
  TW_TRY(Expression converted, format_for(std::move(f), FormatStyle::MySQL, to, "DATE_PARSE", c));
  return call(writes_date_calls(c, S::IntervalValueSums) ? "STRPTIME" : "TO_TIMESTAMP",
              exprs(std::move(x), std::move(converted)));
}

Result<Expression> strftime_call(Expression node, const NormalizationContext& c) {
  if (arity(node) < 2) return node;
  auto& a = args_of(node);
  const bool sqlite = source_row(c).strftime_format_first;
  // SQLite's 'now' with modifiers: the moment they give, in UTC.
  if (sqlite && a.size() > 2 && is_now_text(a[1]) &&
      (writes_date_calls(c, S::IntervalValueSums) || c.to(kPgRedshift) || c.to(kMySqlCompatible))) {
    std::vector<Expression> modifiers(std::make_move_iterator(a.begin() + 2),
                                      std::make_move_iterator(a.end()));
    TW_TRY(SqliteNowMoment m, sqlite_now_moment(modifiers, c));
    if (!m.moment) {
      for (std::size_t i = 0; i < modifiers.size(); ++i) a[i + 2] = std::move(modifiers[i]);
      return refuse(std::move(node), c, m.refused);
    }
    a.resize(2);
    a[1] = std::move(*m.moment);
  }
  if (arity(node) != 2) return node;
  Expression v = std::move(a[sqlite ? 1 : 0]);
  Expression f = std::move(a[sqlite ? 0 : 1]);
  // SQLite reads 'now' as the moment in UTC, the engines in the session's
  // time zone: their clock in UTC in its place.
  const bool now = sqlite && is_now_text(v);
  auto utc_now = [] {
    return make_at_time_zone(Expression::make<K::CurrentTimestamp>(ast::CurrentTimestamp{}),
                             make_string_literal("UTC"));
  };
  if (writes_date_calls(c, S::IntervalValueSums)) {
    if (now) v = utc_now();
    if (sqlite) return call("STRFTIME", exprs(ensure_cast(std::move(v), timestamp_type()), std::move(f)));
    a[0] = std::move(v);
    a[1] = std::move(f);
    return node;
  }
  if (writes_date_calls(c, S::DatetimeIntervalCalls)) {
    if (const std::string* t = plain_string_text(f)) f = make_string_literal(shorten_strftime_format(*t));
    return call("FORMAT_DATE", exprs(std::move(f), std::move(v)));
  }
  if (const auto& t = target_row(c).strftime_text_call; !t.name.empty()) {
    // .NET's patterns are written in their own letters here.
    const FormatStyle style =
        t.notation == MomentPatternNotation::DotNet ? FormatStyle::DotNet : style_of(t.notation);
    if (now && c.to(kPgRedshift)) v = utc_now();
    if (now && c.to(kMySqlCompatible)) v = call("UTC_TIMESTAMP", {});
    // SQLite's moments are texts (a column of dates too): TO_CHAR takes a
    // moment, so the value is read as a timestamp first.
    if (sqlite && !now && style == FormatStyle::Template && !shows_moment(v))
      v = make_cast(std::move(v), timestamp_type());
    if ((style == FormatStyle::Java || style == FormatStyle::DotNet) && !is_string_literal(f)) {
      TW_CHECK(refuse(c, "STRFTIME with a non-literal format"));
      return call(t.name, exprs(std::move(v), pattern_format_of_expression(f)));
    }
    TW_TRY(Expression converted, format_for(std::move(f), FormatStyle::Strftime, style, "STRFTIME", c));
    return call(t.name, exprs(std::move(v), std::move(converted)));
  }
  // A target whose STRFTIME rewrite reads the moment first gets its own call
  // of a moment as text: kept as it is, the format would be read as the
  // moment.
  if (sqlite && target_row(c).moment_text_call.writes_format_first_strftime) {
    if (!now && !shows_moment(v)) v = make_cast(std::move(v), timestamp_type());
    return moment_as_text(std::move(v), std::move(f), FormatStyle::Strftime, c, "STRFTIME");
  }
  a[sqlite ? 1 : 0] = std::move(v);
  a[sqlite ? 0 : 1] = std::move(f);
  return node;
}

Result<Expression> net_date_format_as_moment_text(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  const MomentTextCall& target = target_row(c).moment_text_call;
  // A call the form does not take: reported, then as the rules by name read it.
  auto declined = [&](std::string feature) -> Result<Expression> {
    TW_TRY(node, refuse(std::move(node), c, std::move(feature)));
    return run_route(rule(ScalarRule::ByName), std::move(node), c);
  };
  if (a.size() != 2) return declined("FORMAT with a culture");
  const std::string* text = plain_string_text(a[1]);
  if (!text) return declined("FORMAT with a format that is not a literal");
  if (target.name.empty() || target.notation == MomentPatternNotation::DotNet) return node;
  // One letter is a standard pattern (the culture's short date, ...), a
  // pattern of no field a number's.
  const ConvertedFormat converted = convert_format(*text, FormatStyle::DotNet, style_of(target.notation));
  if (text->size() == 1 || !converted.any_field)
    return declined("FORMAT with a format other than a date pattern");
  return moment_as_text(std::move(a[0]), std::move(a[1]), FormatStyle::DotNet, c, "FORMAT");
}

Result<Expression> strptime_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  auto& a = args_of(node);
  if (writes_date_calls(c, S::DatetimeIntervalCalls)) {
    Expression x = std::move(a[0]);
    Expression f = std::move(a[1]);
    if (const std::string* t = plain_string_text(f)) f = make_string_literal(shorten_strftime_format(*t));
    return call("PARSE_TIMESTAMP", exprs(std::move(f), std::move(x)));
  }
  if (!c.to(kTrinoFamily) && !c.to(kHiveFamily)) return node;
  if (writes_date_calls(c, S::DayAndMonthCalls) && !is_string_literal(a[1]))
    return refuse(std::move(node), c, "STRPTIME with a non-literal format");
  const FormatStyle to = c.to(kTrinoFamily) ? FormatStyle::MySQL : FormatStyle::JavaParse;
  Expression x = std::move(a[0]);
  TW_TRY(Expression f, format_for(std::move(a[1]), FormatStyle::Strftime, to, "STRPTIME", c));
  if (c.to(kTrinoFamily)) return call("DATE_PARSE", exprs(std::move(x), std::move(f)));
  if (c.to(kSparkDatabricks)) return call("TO_TIMESTAMP", exprs(std::move(x), std::move(f)));
  return make_cast(call("FROM_UNIXTIME", exprs(call("UNIX_TIMESTAMP", exprs(std::move(x), std::move(f))))),
                   timestamp_type());
}

// DuckDB's TRY_STRPTIME(x, format) for MySQL, whose STR_TO_DATE gives NULL
// for a text the format does not read: that call, cast to a DATETIME(6)
// as DuckDB gives a TIMESTAMP (STR_TO_DATE gives a DATE of a format with
// no clock). Reported, as STR_TO_DATE also
// takes a text that goes on past the format and a day its month does not
// have, where DuckDB gives NULL.
Result<Expression> try_strptime_by_str_to_date(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  auto& a = args_of(node);
  TW_CHECK(refuse(c,
                  "TRY_STRPTIME of a text MySQL's STR_TO_DATE reads more loosely (it takes a text that "
                  "goes on past the format, and a day the month does not have)"));
  Expression x = std::move(a[0]);
  TW_TRY(Expression f,
         format_for(std::move(a[1]), FormatStyle::Strftime, FormatStyle::MySQL, "TRY_STRPTIME", c));
  DT::Timestamp moment;
  moment.precision = 6;
  return make_cast(call("STR_TO_DATE", exprs(std::move(x), std::move(f))), DT{moment});
}

Result<Expression> str_to_date_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  auto& a = args_of(node);
  if (c.to(kTrinoPresto)) {
    bool has_time = false;
    if (const std::string* t = plain_string_text(a[1])) {
      for (std::string_view token : {"%H", "%T", "%M", "%S", "%I", "%p"})
        has_time = has_time || t->find(token) != std::string::npos;
    }
    Expression parsed = call("DATE_PARSE", exprs(std::move(a[0]), std::move(a[1])));
    return has_time ? std::move(parsed) : make_cast(std::move(parsed), date_type());
  }
  if (!c.to(kPgRedshift)) return node;
  const FormatStyle from = c.from(kMySqlCompatible) ? FormatStyle::MySQL : FormatStyle::Strftime;
  Expression x = std::move(a[0]);
  TW_TRY(Expression f, format_for(std::move(a[1]), from, FormatStyle::Template, "STR_TO_DATE", c));
  return make_cast(call("TO_DATE", exprs(std::move(x), std::move(f))), timestamp_type());
}

Result<Expression> str_to_time_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  auto& a = args_of(node);
  const std::string* text = plain_string_text(a[1]);
  // A format held in a column or computed cannot become the node's fixed
  // format text without changing what is parsed.
  if (!text) return refuse(std::move(node), c, "STR_TO_TIME with a non-literal format");
  ast::StrToTime s;
  s.this_ = std::move(a[0]);
  s.format = *text;
  return Expression::make<K::StrToTime>(std::move(s));
}

namespace {

// Snowflake's TO_DATE(s, format) as the date parse of the format in percent
// codes, which the Hive family's writer spells in its pattern letters. A
// format that is no literal, or has an element no percent code reads, is
// declined.
Result<Expression> snowflake_to_date(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  const std::string* text = plain_string_text(a[1]);
  if (!text) return refuse(std::move(node), c, "TO_DATE with a format that is not a string literal");
  std::optional<PercentFormat> percent = snowflake_format_to_percent(*text);
  if (!percent) return refuse(std::move(node), c, "TO_DATE with the format '" + *text + "'");
  ast::TsOrDsToDate parse;
  parse.this_ = std::move(a[0]);
  parse.format = std::move(percent->text);
  return Expression::make<K::TsOrDsToDate>(std::move(parse));
}

// The Hive family's parse of a text by a pattern of Java letters, as each
// target reads it (its row's `pattern_parse`): the notation the pattern is
// written in, the call that gives the moment and the one that gives the
// date. The letters are never left for a target to read as its own codes
// ("mm" is the month in template elements, the minute in Java's).
enum class DateOfParse : std::uint8_t {
  Own,           // the date call gives a date
  Cast,          // CAST(parse AS DATE)
  ViaTimestamp,  // CAST(CAST(parse AS TIMESTAMP) AS DATE)
  Truncated,     // TRUNC(parse): a DATE there keeps the clock
};
struct PatternParseRow {
  PatternParse parse;
  FormatStyle style;
  // Its call of (text, pattern) giving the moment; empty for SAFE_CAST(text
  // AS TIMESTAMP FORMAT pattern).
  std::string_view timestamp_call;
  // Its call giving the date; empty where the date is had from the moment.
  std::string_view date_call;
  DateOfParse date_of;
  // The moment's call gives a DATE of a pattern without a clock: it is cast
  // to a timestamp of microseconds.
  bool timestamp_cast;
  // Non-empty: how the call reads a text more loosely, reported.
  std::string_view looser;
};
using PP = PatternParse;
constexpr std::string_view kLooserStrToDate =
    "STR_TO_DATE reads more loosely (it takes a text that goes on past the format, and a day the month does "
    "not have)";
constexpr PatternParseRow kPatternParses[] = {
    {PP::None, FormatStyle::Java, {}, {}, DateOfParse::Own, false, {}},
    {PP::SameLetters, FormatStyle::Java, {}, {}, DateOfParse::Own, false, {}},
    {PP::DateParse, FormatStyle::MySQL, "DATE_PARSE", {}, DateOfParse::Cast, false, {}},
    {PP::SafeCastFormat, FormatStyle::Template, {}, {}, DateOfParse::Cast, false, {}},
    {PP::TryToCalls, FormatStyle::Snowflake, "TRY_TO_TIMESTAMP", "TRY_TO_DATE", DateOfParse::Own, false, {}},
    {PP::Strptime, FormatStyle::Strftime, "STRPTIME", "TRY_STRPTIME", DateOfParse::ViaTimestamp, false, {}},
    {PP::TemplateCalls, FormatStyle::Template, "TO_TIMESTAMP", "TO_DATE", DateOfParse::Own, false, {}},
    {PP::StrftimeCalls, FormatStyle::Strftime, "TO_TIMESTAMP", {}, DateOfParse::Cast, false, {}},
    {PP::ModelTruncated, FormatStyle::Model, "TO_TIMESTAMP", {}, DateOfParse::Truncated, false, {}},
    {PP::ModelCast, FormatStyle::Model, "TO_TIMESTAMP", {}, DateOfParse::Cast, false, {}},
    {PP::StrToDate, FormatStyle::MySQL, "STR_TO_DATE", {}, DateOfParse::Cast, true, kLooserStrToDate},
};
constexpr bool pattern_parses_in_order() {
  for (std::size_t i = 0; i < std::size(kPatternParses); ++i) {
    if (static_cast<std::size_t>(kPatternParses[i].parse) != i) return false;
  }
  return std::size(kPatternParses) == static_cast<std::size_t>(PP::StrToDate) + 1;
}
static_assert(pattern_parses_in_order());

const PatternParseRow& pattern_parse_row(const NormalizationContext& c) {
  return kPatternParses[static_cast<std::size_t>(target_row(c).pattern_parse)];
}

// The moment of the call's text read by its Java pattern (a string
// literal), or its date, as the target's row has it; a pattern the target
// has no codes for, and a target with no such parse, are reported.
Result<Expression> parsed_by_pattern(Expression node, bool date, const NormalizationContext& c) {
  const std::string_view function = date ? "TO_DATE" : "TO_TIMESTAMP";
  const PatternParseRow& row = pattern_parse_row(c);
  if (row.parse == PP::None) return refuse(std::move(node), c, concat(function, " with a format pattern"));
  if (!row.looser.empty()) TW_CHECK(refuse(c, concat(function, " of a text ", row.looser)));
  auto& a = args_of(node);
  Expression x = std::move(a[0]);
  TW_TRY(Expression f, format_for(std::move(a[1]), FormatStyle::Java, row.style, function, c));
  if (date && !row.date_call.empty()) {
    Expression parsed = call(row.date_call, exprs(std::move(x), std::move(f)));
    switch (row.date_of) {
      case DateOfParse::ViaTimestamp:
        return make_cast(make_cast(std::move(parsed), timestamp_type()), date_type());
      case DateOfParse::Cast:
        return make_cast(std::move(parsed), date_type());
      case DateOfParse::Truncated:
        return call("TRUNC", exprs(std::move(parsed)));
      case DateOfParse::Own:
        return parsed;
    }
  }
  Expression moment;
  if (row.timestamp_call.empty()) {
    ast::Cast safe;
    safe.this_ = std::move(x);
    safe.to = timestamp_type();
    safe.format = std::move(f);
    moment = make_safe_cast_node(std::move(safe));
  } else {
    moment = call(row.timestamp_call, exprs(std::move(x), std::move(f)));
  }
  if (date) {
    if (row.date_of == DateOfParse::Truncated) return call("TRUNC", exprs(std::move(moment)));
    return make_cast(std::move(moment), date_type());
  }
  if (!row.timestamp_cast) return moment;
  DT::Timestamp micros;
  micros.precision = 6;
  return make_cast(std::move(moment), DT{micros});
}

}  // namespace

Result<Expression> to_date_call(Expression node, const NormalizationContext& c) {
  const std::size_t n = arity(node);
  if (n < 1 || n > 2) return node;
  auto& a = args_of(node);
  // The date of a value in the target's form.
  auto date_of_value = [&](Expression x) -> Expression {
    switch (target_row(c).date_of_value_form) {
      case DateOfValueForm::Cast:
        return make_cast(std::move(x), date_type());
      case DateOfValueForm::DateCall:
        return call("DATE", exprs(std::move(x)));
      case DateOfValueForm::ToDateCall:
        break;
    }
    return call("TO_DATE", exprs(std::move(x)));
  };
  if (n == 1 && source_row(c).to_date_of_one_is_date_of_value) return date_of_value(std::move(a[0]));
  // Whether the format is a literal that reads a clock.
  auto format_reads_clock = [&] {
    const std::string* f = plain_string_text(a[1]);
    const std::optional<PercentFormat> percent = f ? snowflake_format_to_percent(*f) : std::nullopt;
    return percent && percent->has_time;
  };
  if (n == 2 && source_row(c).to_date_drops_clock && target_row(c).to_date_with_clock_keeps_clock &&
      format_reads_clock())
    return make_cast(std::move(node), date_type());
  if (const std::string_view moment = target_row(c).to_date_moment_call;
      n == 2 && source_row(c).to_date_keeps_clock && !moment.empty()) {
    // A format held in a column may read a clock the target's TO_DATE drops.
    if (!plain_string_text(a[1]))
      return refuse(std::move(node), c, "TO_DATE with a format that is not a literal");
    if (format_reads_clock()) {
      Expression parsed = renamed(std::move(node), moment);
      if (!target_row(c).to_timestamp_zoned) return parsed;
      return make_cast(std::move(parsed), timestamp_type());
    }
  }
  if (n == 2 && source_row(c).to_date_format_in_template_tokens && c.to(kHiveFamily))
    return snowflake_to_date(std::move(node), c);
  if (!c.from(kHiveFamily)) return node;
  auto iso_date = [&](Expression x) -> Expression {
    if (writes_date_calls(c, S::DateaddOfTimestamps))
      return call("TRY_TO_DATE", exprs(std::move(x), make_string_literal("yyyy-mm-DD")));
    if (writes_date_calls(c, S::IntervalValueSums)) return try_cast(std::move(x), date_type());
    if (c.to(kTrinoFamily)) return make_cast(make_cast(std::move(x), timestamp_type()), date_type());
    return date_of_value(std::move(x));
  };
  if (n == 1) return iso_date(std::move(a[0]));
  const bool same_letters = target_row(c).pattern_parse == PP::SameLetters;
  const std::string* f = plain_string_text(a[1]);
  if (!f) {
    if (same_letters) return call("TO_DATE", exprs(std::move(a[0]), std::move(a[1])));
    return refuse(call("TO_DATE", exprs(std::move(a[0]), std::move(a[1]))), c,
                  "TO_DATE with a non-literal format");
  }
  // The family's pattern parse is strict where the plain conversion is
  // lenient: it keeps its format there.
  if (*f == "yyyy-MM-dd" && !same_letters) return iso_date(std::move(a[0]));
  // TO_DATE of one argument only: the date of the pattern's epoch seconds.
  if (writes_date_calls(c, S::DayAndMonthCalls)) {
    return call(
        "TO_DATE",
        exprs(call("FROM_UNIXTIME", exprs(call("UNIX_TIMESTAMP", exprs(std::move(a[0]), std::move(a[1])))))));
  }
  if (same_letters) return call("TO_DATE", exprs(std::move(a[0]), std::move(a[1])));
  return parsed_by_pattern(std::move(node), true, c);
}

Result<Expression> to_timestamp_call(Expression node, const NormalizationContext& c) {
  const std::size_t n = arity(node);
  auto& a = args_of(node);
  if (n == 1) {
    if (c.from(kHiveFamily)) return make_cast(std::move(a[0]), timestamp_type());
    if (!source_row(c).to_timestamp_reads_epoch_seconds) return node;
    if (writes_date_calls(c, S::DatetimeIntervalCalls) ||
        target_row(c).epoch_seconds_call == EpochSecondsCall::TimestampSeconds)
      return call("TIMESTAMP_SECONDS", exprs(std::move(a[0])));
    if (target_row(c).epoch_seconds_call == EpochSecondsCall::FromUnixtime)
      return call("FROM_UNIXTIME", exprs(std::move(a[0])));
    return node;
  }
  if (n == 2 && source_row(c).to_timestamp_plain && target_row(c).to_timestamp_zoned)
    return make_cast(std::move(node), timestamp_type());
  if (n == 2 && source_row(c).pattern_parse == PP::TemplateCalls && c.to(kHiveFamily)) {
    // A template (YYYY-MM-DD HH24:MI:SS) as the pattern letters these read,
    // by way of its percent codes; an element with none is reported.
    const std::string* text = plain_string_text(a[1]);
    if (!text) return refuse(std::move(node), c, "TO_TIMESTAMP with a non-literal format");
    std::optional<std::string> percent = element_format_to_percent(*text, ElementNotation::Tokens, false);
    if (!percent) return refuse(std::move(node), c, concat("TO_TIMESTAMP with the format '", *text, "'"));
    return strptime_call(call("STRPTIME", exprs(std::move(a[0]), make_string_literal(std::move(*percent)))),
                         c);
  }
  if (n != 2 || !c.from(kHiveFamily) || target_row(c).pattern_parse == PP::SameLetters) return node;
  if (!plain_string_text(a[1])) return refuse(std::move(node), c, "TO_TIMESTAMP with a non-literal format");
  return parsed_by_pattern(std::move(node), false, c);
}

Result<Expression> monthname_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1 || !writes_date_calls(c, S::DateAddIntervalNodes)) return node;
  return call("DATE_FORMAT", exprs(std::move(args_of(node)[0]), make_string_literal("%M")));
}

Result<Expression> formatdatetime_call(Expression node, const NormalizationContext& c) {
  if (arity(node) < 2 || !writes_date_calls(c, S::DateAddIntervalNodes)) return node;
  return renamed(std::move(node), "DATE_FORMAT");
}

// ------------------------------------------------------------ epochs

Result<Expression> epoch_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  if (c.to(kHiveFamily)) return renamed(std::move(node), "UNIX_TIMESTAMP");
  if (c.to(kTrinoPresto)) return renamed(std::move(node), "TO_UNIXTIME");
  return renamed(std::move(node), "EPOCH");
}

Result<Expression> epoch_ms_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  if (target_row(c).epoch_ms_as_from_unixtime) {
    Expression seconds = make_binary<K::Div>(paren_if_arithmetic(std::move(args_of(node)[0])),
                                             make_number_literal(std::int64_t{1000}));
    return call("FROM_UNIXTIME", exprs(std::move(seconds)));
  }
  if (c.to(kSparkDatabricks)) return renamed(std::move(node), "TIMESTAMP_MILLIS");
  return rebuilt_upper(std::move(node));
}

Result<Expression> from_unixtime_call(Expression node, const NormalizationContext& c) {
  const std::size_t n = arity(node);
  auto& a = args_of(node);
  if (n == 1) {
    if (target_row(c).epoch_seconds_call == EpochSecondsCall::ToTimestamp)
      return call("TO_TIMESTAMP", exprs(std::move(a[0])));
    if (writes_date_calls(c, S::DateaddAsGiven)) {
      ast::Literal epoch{ast::Literal::Timestamp{"epoch"}};
      Expression seconds =
          make_binary<K::Mul>(paren_if_arithmetic(std::move(a[0])), text_interval("1 SECOND"));
      return make_paren(
          make_binary<K::Add>(Expression::make<K::Literal>(std::move(epoch)), std::move(seconds)));
    }
    if (c.to(kSparkDatabricks) && c.from(kTrinoFamily))
      return make_cast(call("FROM_UNIXTIME", exprs(std::move(a[0]))), timestamp_type());
    return node;
  }
  if (n != 2) return node;
  // MySQL formats with its own codes; DuckDB's TO_TIMESTAMP takes the
  // seconds alone, so the instant is formatted by STRFTIME.
  if (c.from(kMySqlCompatible) && writes_date_calls(c, S::IntervalValueSums)) {
    TW_TRY(Expression f,
           format_for(std::move(a[1]), FormatStyle::MySQL, FormatStyle::Strftime, "FROM_UNIXTIME", c));
    return call("STRFTIME", exprs(call("TO_TIMESTAMP", exprs(std::move(a[0]))), std::move(f)));
  }
  // PostgreSQL formats the instant of TO_TIMESTAMP with TO_CHAR's template.
  if (c.from(kMySqlCompatible) && writes_date_calls(c, S::TextIntervalSums)) {
    TW_TRY(Expression f,
           format_for(std::move(a[1]), FormatStyle::MySQL, FormatStyle::Template, "FROM_UNIXTIME", c));
    return call("TO_CHAR", exprs(call("TO_TIMESTAMP", exprs(std::move(a[0]))), std::move(f)));
  }
  if (!c.from(kHiveFamily)) return node;
  Expression x = std::move(a[0]);
  if (c.to(kTrinoFamily)) {
    TW_TRY(Expression f,
           format_for(std::move(a[1]), FormatStyle::Java, FormatStyle::MySQL, "FROM_UNIXTIME", c));
    return call("DATE_FORMAT", exprs(call("FROM_UNIXTIME", exprs(std::move(x))), std::move(f)));
  }
  if (writes_date_calls(c, S::IntervalValueSums)) {
    TW_TRY(Expression f,
           format_for(std::move(a[1]), FormatStyle::Java, FormatStyle::Strftime, "FROM_UNIXTIME", c));
    return call("STRFTIME", exprs(call("TO_TIMESTAMP", exprs(std::move(x))), std::move(f)));
  }
  return call("FROM_UNIXTIME", exprs(std::move(x), std::move(a[1])));
}

Result<Expression> unix_timestamp_call(Expression node, const NormalizationContext& c) {
  const std::size_t n = arity(node);
  auto& a = args_of(node);
  const bool java = c.from(kHiveFamily);
  if (n == 1) {
    if (java && c.to(kTrinoPresto)) {
      TW_TRY(Expression x2, c.copy(a[0]));
      Expression parsed =
          call("TRY", exprs(call("DATE_PARSE", exprs(make_cast(std::move(x2), DT{DT::VarChar{}}),
                                                     make_string_literal("%Y-%m-%d %H:%i:%s")))));
      Expression reformatted =
          call("PARSE_DATETIME",
               exprs(call("DATE_FORMAT", exprs(std::move(a[0]), make_string_literal("%Y-%m-%d %H:%i:%s"))),
                     make_string_literal("yyyy-MM-dd HH:mm:ss")));
      return call("TO_UNIXTIME", exprs(call("COALESCE", exprs(std::move(parsed), std::move(reformatted)))));
    }
    if (java && writes_date_calls(c, S::IntervalValueSums))
      return call("EPOCH",
                  exprs(call("STRPTIME", exprs(std::move(a[0]), make_string_literal("%Y-%m-%d %H:%M:%S")))));
    if (!java && c.to(kTrinoPresto)) return call("TO_UNIXTIME", exprs(std::move(a[0])));
    // PostgreSQL's and DuckDB's epoch of a text literal (or NULL) needs it
    // read as a timestamp first: EXTRACT(EPOCH FROM '...') and EPOCH('...')
    // take no text.
    const auto* literal = a[0].get_if<K::Literal>();
    const bool text = literal && std::holds_alternative<ast::Literal::String>(literal->value);
    if ((text || a[0].is(K::Null)) &&
        (writes_date_calls(c, S::TextIntervalSums) || writes_date_calls(c, S::IntervalValueSums)))
      return call("UNIX_TIMESTAMP", exprs(make_cast(std::move(a[0]), DT{DT::Timestamp{}})));
    return call("UNIX_TIMESTAMP", exprs(std::move(a[0])));
  }
  if (n != 2 || !java || !writes_date_calls(c, S::IntervalValueSums)) return node;
  Expression x = std::move(a[0]);
  TW_TRY(Expression f,
         format_for(std::move(a[1]), FormatStyle::Java, FormatStyle::Strftime, "UNIX_TIMESTAMP", c));
  return call("EPOCH", exprs(call("STRPTIME", exprs(std::move(x), std::move(f)))));
}

Result<Expression> to_unix_timestamp_call(Expression node, const NormalizationContext& c) {
  if (arity(node) == 0) return node;
  return renamed(std::move(node), c.to(kHiveFamily) ? "UNIX_TIMESTAMP" : "TO_UNIX_TIMESTAMP");
}

Result<Expression> to_unixtime_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  if (c.to(kHiveFamily)) return renamed(std::move(node), "UNIX_TIMESTAMP");
  if (writes_date_calls(c, S::DateaddOfTimestamps)) {
    // The seconds keep their fraction as TO_UNIXTIME's double does.
    Expression micros = call("DATE_PART", exprs(make_var("EPOCH_MICROSECOND"), std::move(args_of(node)[0])));
    return make_binary<K::Div>(std::move(micros), make_number_literal(std::int64_t{1000000}));
  }
  if (!target_row(c).seconds_of_time_node) return node;
  ast::UnaryFunc r;
  r.this_ = std::move(args_of(node)[0]);
  return Expression::make<K::TimeToUnix>(std::move(r));
}

Result<Expression> from_iso8601_date_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1 || !c.from(kTrinoFamily) || c.to(kTrinoFamily)) return node;
  return make_cast(std::move(args_of(node)[0]), date_type());
}

Result<Expression> from_iso8601_timestamp_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1 || !c.from(kTrinoFamily) || c.to(kTrinoFamily)) return node;
  return timestamp_tz_cast(std::move(args_of(node)[0]), target_row(c).iso_timestamp_with_time_zone);
}

// ------------------------------------------------------------ time zones and the current time

Result<Expression> sysdate_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 0) return node;
  // A target that keeps SYSDATE spells it as a bare word: MySQL's SYSDATE()
  // loses its parentheses there.
  if (target_row(c).sysdate_kept) {
    node.get<K::Function>().no_parens = true;
    return node;
  }
  if (writes_date_calls(c, S::DateaddOfTimestamps)) {
    node.get<K::Function>().no_parens = false;
    return node;
  }
  if (writes_date_calls(c, S::IntervalValueSums))
    return make_at_time_zone(Expression::make<K::CurrentTimestamp>(ast::CurrentTimestamp{}),
                             make_string_literal("UTC"));
  if (const std::string_view name = target_row(c).sysdate_name; !name.empty())
    return renamed(std::move(node), name);
  ast::CurrentTimestamp now;
  now.sysdate = true;
  return Expression::make<K::CurrentTimestamp>(std::move(now));
}

Result<Expression> from_utc_timestamp_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  auto& a = args_of(node);
  Expression ts = cast_if_string(std::move(a[0]), timestamp_type());
  Expression tz = std::move(a[1]);
  if (c.to(kTrinoFamily)) return call("AT_TIMEZONE", exprs(std::move(ts), std::move(tz)));
  if (c.to(kSparkDatabricks)) return call("FROM_UTC_TIMESTAMP", exprs(std::move(ts), std::move(tz)));
  if (writes_date_calls(c, S::DateaddOfTimestamps))
    return call("CONVERT_TIMEZONE", exprs(make_string_literal("UTC"), std::move(tz), std::move(ts)));
  return make_at_time_zone(std::move(ts), std::move(tz));
}

Result<Expression> to_utc_timestamp_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  auto& a = args_of(node);
  if (writes_date_calls(c, S::DatetimeIntervalCalls)) {
    Expression local =
        call("TIMESTAMP", exprs(make_cast(std::move(a[0]), custom_type("DATETIME")), std::move(a[1])));
    return call("DATETIME", exprs(std::move(local), make_string_literal("UTC")));
  }
  Expression ts = cast_if_string(std::move(a[0]), timestamp_type());
  Expression tz = std::move(a[1]);
  if (c.to(kTrinoFamily))
    return make_at_time_zone(call("WITH_TIMEZONE", exprs(std::move(ts), std::move(tz))),
                             make_string_literal("UTC"));
  if (c.to(kSparkDatabricks)) return call("TO_UTC_TIMESTAMP", exprs(std::move(ts), std::move(tz)));
  if (writes_date_calls(c, S::DateaddOfTimestamps))
    return call("CONVERT_TIMEZONE", exprs(std::move(tz), make_string_literal("UTC"), std::move(ts)));
  return make_at_time_zone(make_at_time_zone(std::move(ts), std::move(tz)), make_string_literal("UTC"));
}

}  // namespace tarnwick::scalar
