// Pattern letters (yyyy-MM-dd HH:mm:ss) as strftime codes: at each position
// the first token of the table that matches is replaced, longest tokens
// first; any other character (a quote, a byte of a multi-byte character) is
// copied as it is.
#include <array>
#include <string>
#include <string_view>

#include "expressions/nodes/operators_clauses.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/formats.h"
#include "normalization/helpers.h"
#include "normalization/other_scalar.h"
#include "normalization/other_scalar_arms.h"
#include "normalization/scalar_dates.h"
#include "transforms/refusal.h"
#include "transforms/snowflake/date_marker.h"
#include "tree/build.h"

namespace tarnwick {

namespace {
struct PatternToken {
  std::string_view token;
  std::string_view code;
};
constexpr std::array kPatternTokens{
    PatternToken{"yyyy", "%Y"}, PatternToken{"SSSSSS", "%f"}, PatternToken{"EEEE", "%W"},
    PatternToken{"MM", "%m"},   PatternToken{"dd", "%d"},     PatternToken{"HH", "%H"},
    PatternToken{"mm", "%M"},   PatternToken{"ss", "%S"},     PatternToken{"yy", "%y"},
    PatternToken{"H", "%-H"},   PatternToken{"M", "%-m"},     PatternToken{"Z", "%z"},
    PatternToken{"d", "%-d"},   PatternToken{"m", "%-M"},     PatternToken{"s", "%-S"},
    PatternToken{"z", "%Z"},
};
}  // namespace

std::string date_pattern_to_strftime(std::string_view pattern) {
  std::string out;
  out.reserve(pattern.size() + pattern.size() / 2);
  std::size_t i = 0;
  while (i < pattern.size()) {
    const std::string_view rest = pattern.substr(i);
    const PatternToken* hit = nullptr;
    for (const PatternToken& t : kPatternTokens) {
      if (rest.starts_with(t.token)) {
        hit = &t;
        break;
      }
    }
    if (hit) {
      out += hit->code;
      i += hit->token.size();
    } else {
      out += pattern[i];
      ++i;
    }
  }
  return out;
}

namespace other_scalar {

namespace {
using K = Kind;
}

// Snowflake's DATE reads a format in its own elements; the call is written
// as a marker that only this rewrite builds, so that the
// Snowflake writer turns it into DATE and leaves a user's function of that
// name alone. An element with no Snowflake counterpart is refused.
// DuckDB's STRPTIME defaults a missing year to 1900: "1970 " in front of the
// value and "%Y " in front of the format give BigQuery's 1970.
Result<Expression> parse_date_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() != 2) return rebuilt_call(std::move(f));
  Expression fmt = std::move(f.args[0]);
  Expression x = std::move(f.args[1]);
  if (writes_date_calls(c, DateCallStyle::DateaddOfTimestamps)) {
    if (const std::string* text = plain_string_text(fmt)) {
      std::string converted = strftime_to_snowflake_format(*text);
      if (converted.find('%') != std::string::npos) {
        TW_CHECK(refuse(c, "BigQuery PARSE_DATE format element without a Snowflake counterpart"));
      }
      fmt = make_string_literal(std::move(converted));
    }
    return snowflake::make_date_marker(std::move(x), std::move(fmt));
  }
  if (writes_date_calls(c, DateCallStyle::IntervalValueSums)) {
    Expression value = make_binary<K::Concat>(make_string_literal("1970 "), std::move(x));
    Expression format = make_binary<K::Concat>(make_string_literal("%Y "), expand_strftime_shorthands(fmt));
    return make_cast(fresh("STRPTIME", std::move(value), std::move(format)), date_type());
  }
  return fresh("PARSE_DATE", std::move(fmt), std::move(x));
}

// BigQuery's FORMAT_DATE takes a date (a moment with a clock is refused
// there): the value is read as a date, and its strftime pattern written in
// the target's own call of a moment as text.
Result<Expression> format_date_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() != 2) return rebuilt_call(std::move(f));
  const MomentTextCall& target = target_row(c).moment_text_call;
  if (target.none_known)
    return refuse(fresh_call("FORMAT_DATE", std::move(f.args)), c,
                  "FORMAT_DATE (a date as text by a pattern)");
  const DateFormatPattern own = target_row(c).date_format_pattern;
  if (target.name.empty() && own == DateFormatPattern::None)
    return fresh_call("FORMAT_DATE", std::move(f.args));
  Expression date = scalar::ensure_cast(std::move(f.args[1]), date_type());
  if (!target.name.empty())
    return scalar::moment_as_text(std::move(date), std::move(f.args[0]), FormatStyle::Strftime, c);
  // The target's own DATE_FORMAT, in its notation.
  const FormatStyle to = own == DateFormatPattern::PercentCodes ? FormatStyle::MySQL : FormatStyle::Java;
  TW_TRY(std::optional<Expression> pattern,
         scalar::converted_format_arg(f.args[0], FormatStyle::Strftime, to, "FORMAT_DATE", c));
  return fresh("DATE_FORMAT", std::move(date), pattern ? std::move(*pattern) : std::move(f.args[0]));
}

}  // namespace other_scalar

}  // namespace tarnwick
