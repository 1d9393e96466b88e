/*
 * Writes the calls that parse text into times, dates and epoch seconds, and those that turn epoch
 * numbers into timestamps. The spelling comes from a form in the target's feature row, g.f(), on
 * which the four generate_ functions switch. They share no state but the Generator and append to
 * its output strictly left to right, so format text is converted before the call around it is
 * written. A format for a time may come in %-notation or as a format model, and the presence of a
 * '%' decides which; a format for a date is read as %-notation.
 */
#include "generator/expressions/date_time.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "expressions/nodes/conversion_functions.h"
#include "generator/core/builtin_calls.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/date_formats.h"
#include "generator/expressions/tsql_dates.h"
#include "transforms/exasol/date_format.h"
#include "transforms/refusal.h"

namespace tarnwick {

namespace {

// Replaces every `from` in `text` by `to`, left to right.
std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  std::size_t at = 0;
  // The search resumes behind the inserted text, so a replacement that contains `from` is not
  // found again: "T" to "''T''" would otherwise never end. `from` must not be empty, since an
  // empty text is found at any position.
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

// A %-notation format as is, or a format-model one converted to it.
std::string as_strftime(std::string_view format, bool has_percent) {
  // A format without a '%' counts as a format model, and so does an empty one.
  return has_percent ? std::string(format) : convert_format_model_to_strftime(format);
}

// The short codes of the MySQL and Trino parsers.
std::string with_short_codes(std::string format) {
  // "%Y-%-m-%-d %H:%M:%S" becomes "%Y-%c-%e %T". The replacements touch different codes, so their
  // order does not matter.
  format = replace_all(std::move(format), "%-d", "%e");
  format = replace_all(std::move(format), "%-m", "%c");
  return replace_all(std::move(format), "%H:%M:%S", "%T");
}

// `padded` bears on %-notation alone; a format model is converted the same way whatever its value.
std::string as_tokens(std::string_view format, bool has_percent, bool padded) {
  return has_percent ? convert_strftime_to_tokens(format, padded) : convert_format_model_to_tokens(format);
}

// "NAME(x)", or "NAME(x, 'format')" with a format, the name as a keyword.
Status write_call(Generator& g, std::string_view name, const Expression& x,
                  std::optional<std::string_view> format) {
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, x));
  // No format and an empty format differ: the first gives NAME(x), the second still writes a
  // second argument. The quotes come from write_escaped_string, so callers pass bare text.
  if (format) {
    write(g, ", ");
    write_escaped_string(g, *format);
  }
  write_char(g, ')');
  return {};
}

// The view points into `text` and is valid only as long as that string lives. Callers may pass a
// temporary inside the argument list of write_call, because it lives until that call returns; a
// view kept in a variable would dangle.
std::optional<std::string_view> view_of(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return std::string_view(*text);
}

// Two spellings are checked because the format may already have been in Hive's notation: `tokens`
// is the converted text, `original` the text before conversion. The match is exact, so an extra
// space or another separator makes it a custom format.
bool is_hive_default_format(std::string_view tokens, std::string_view original) {
  for (std::string_view d : {"yyyy-M-d", "yyyy-MM-dd", "yyyy-M-d H:m:s", "yyyy-MM-dd HH:mm:ss"}) {
    if (tokens == d) return true;
  }
  return original == "yyyy-MM-dd" || original == "yyyy-MM-dd HH:mm:ss";
}

// An absent expression writes nothing and counts as success.
Status write_optional(Generator& g, const std::optional<Expression>& x) {
  if (x) TW_CHECK(generate_guarded(g, *x));
  return {};
}

// "NAME(x" and, with a format, ", 'format'"; the caller closes.
Status write_open_call(Generator& g, std::string_view name, const std::optional<Expression>& x,
                       const std::optional<std::string>& format) {
  // Leaving the parenthesis open lets a caller close several calls at once, as "))" does for
  // EPOCH(STRPTIME(x, 'f')).
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(write_optional(g, x));
  if (format) {
    write(g, ", ");
    write_escaped_string(g, *format);
  }
  return {};
}

// CAST(x AS type[ FORMAT 'f']) with the %-codes of `format` written as
// Teradata FORMAT codes.
Status write_teradata_format_cast(Generator& g, const Expression& x, std::string_view type,
                                  const std::optional<std::string_view>& format);

}  // namespace

Status generate_str_to_time(Generator& g, const Rec<Kind::StrToTime>& node) {
  const std::string_view format = node.format;
  // Decided once on the whole format: a single '%' makes all of it %-notation. Most cases below
  // convert from whichever notation this finds.
  const bool has_percent = format.find('%') != std::string_view::npos;
  const Expression& x = node.this_;
  switch (g.f().str_to_time) {
    case StrToTimeForm::ToTimestampTemplate:
      return write_call(g, "TO_TIMESTAMP", x,
                        has_percent ? convert_strftime_to_template(format) : std::string(format));
    case StrToTimeForm::DateParse:
      // The short codes are %-codes, so they can be put in only after a format model has been
      // turned into %-notation.
      return write_call(g, "DATE_PARSE", x, with_short_codes(as_strftime(format, has_percent)));
    case StrToTimeForm::StrToDate:
      return write_call(g, "STR_TO_DATE", x, with_short_codes(as_strftime(format, has_percent)));
    case StrToTimeForm::ParseTimestamp: {
      // "%Y-%m-%d %H:%M:%S" ends as "%F %T". A partial match such as "%Y-%m" keeps its long codes.
      std::string f = replace_all(as_strftime(format, has_percent), "%Y-%m-%d", "%F");
      f = replace_all(std::move(f), "%H:%M:%S", "%T");
      // PARSE_TIMESTAMP takes the format before the value, the reverse of what write_call
      // produces, so the call is spelled out here.
      write_keyword(g, "PARSE_TIMESTAMP");
      write_char(g, '(');
      write_escaped_string(g, f);
      write(g, ", ");
      TW_CHECK(generate_guarded(g, x));
      write_char(g, ')');
      return {};
    }
    case StrToTimeForm::Strptime:
      return write_call(g, "STRPTIME", x, as_strftime(format, has_percent));
    case StrToTimeForm::ToTimestampTokens:
      return write_call(g, "TO_TIMESTAMP", x, as_tokens(format, has_percent, false));
    case StrToTimeForm::UnixTimestampCast: {
      const std::string tokens = as_tokens(format, has_percent, false);
      write_keyword(g, "CAST");
      write_char(g, '(');
      // A format Hive reads by default gives CAST(x AS TIMESTAMP). Another one needs the detour
      // CAST(FROM_UNIXTIME(UNIX_TIMESTAMP(x, 'tokens')) AS TIMESTAMP), as the cast takes no
      // format.
      if (is_hive_default_format(tokens, format)) {
        TW_CHECK(generate_guarded(g, x));
      } else {
        write_keyword(g, "FROM_UNIXTIME");
        write_char(g, '(');
        TW_CHECK(write_call(g, "UNIX_TIMESTAMP", x, tokens));
        write_char(g, ')');
      }
      write_space(g);
      write_keyword(g, "AS TIMESTAMP");
      write_char(g, ')');
      return {};
    }
    case StrToTimeForm::ToTimestampPaddedTokens: {
      write_keyword(g, "TO_TIMESTAMP");
      write_char(g, '(');
      TW_CHECK(generate_first_argument(g, x));
      write(g, ", ");
      // A letter T is quoted inside the pattern; the pattern is escaped
      // first, so the added quotes are the only unescaped ones.
      const std::size_t start = g.output.size();
      write_escaped_string(g, as_tokens(format, has_percent, true));
      // Takes the text between the quotes: the literal starts at `start` with one quote and ends
      // with one, hence start + 1 and two characters less. For 'yyyy-MM-ddTHH:mm' the literal has
      // 18 characters and 16 are copied.
      const std::string escaped = g.output.substr(start + 1, g.output.size() - start - 2);
      // Cuts the output back to just behind the opening quote; the copy above must be taken first.
      // The example then reads 'yyyy-MM-dd''T''HH:mm', where each doubled quote is one quote
      // inside the literal.
      g.output.resize(start + 1);
      g.output += replace_all(escaped, "T", "''T''");
      g.output += "')";
      return {};
    }
    case StrToTimeForm::ToTimestampAsWritten:
      // The format goes out unconverted, whichever notation it is in.
      return write_call(g, "TO_TIMESTAMP", x, format);
    case StrToTimeForm::ToDateExasol: {
      ConvertedFormat model = convert_format_to_exasol(format);
      // The check stands before any output of this call, so a refusal that fails leaves no
      // half-written TO_DATE behind.
      if (!model.exact) TW_CHECK(refuse(g, "TO_DATE with these format codes"));
      return write_call(g, "TO_DATE", x, model.text);
    }
    case StrToTimeForm::TsqlConvert:
      // Passes the optional-free node.format with the target type; the date path below shares the
      // same helper with "DATE".
      return generate_tsql_convert(g, x, node.format, "DATETIME2");
    case StrToTimeForm::CastFormat:
      return write_teradata_format_cast(g, x, "TIMESTAMP", format);
    case StrToTimeForm::Generic:
      // Runs before the name is written, so a target that fails the check gets no part of the
      // call.
      TW_CHECK(check_typed_call(g, "STR_TO_TIME"));
      return write_call(g, "STR_TO_TIME", x, format);
  }
  // Reached only by a form value without a case above; nothing is written and the result is
  // success.
  return {};
}

Status generate_str_to_unix(Generator& g, const Rec<Kind::StrToUnix>& node) {
  switch (g.f().str_to_unix) {
    case StrToUnixForm::ParseOrFormat: {
      // Without a format the text is read as "%Y-%m-%d %T". Both branches of the COALESCE below
      // derive from this one value, so the format and its token version cannot drift apart.
      const std::string f0 = node.format.value_or("%Y-%m-%d %T");
      const std::string tokens = convert_strftime_to_tokens(f0, true);
      // The whole shape is TO_UNIXTIME(COALESCE(TRY(DATE_PARSE(CAST(x AS VARCHAR), 'f')),
      // PARSE_DATETIME(DATE_FORMAT(CAST(x AS TIMESTAMP), 'f'), 'tokens'))). TRY turns a failed
      // parse into NULL, and COALESCE then moves on to the second way, which reads x as a
      // timestamp.
      write_keyword(g, "TO_UNIXTIME");
      write_char(g, '(');
      write_keyword(g, "COALESCE");
      write_char(g, '(');
      write_keyword(g, "TRY");
      write_char(g, '(');
      write_keyword(g, "DATE_PARSE");
      write_char(g, '(');
      write_keyword(g, "CAST");
      write_char(g, '(');
      TW_CHECK(write_optional(g, node.this_));
      write_space(g);
      write_keyword(g, "AS VARCHAR");
      write(g, "), ");
      write_escaped_string(g, f0);
      write(g, ")), ");
      write_keyword(g, "PARSE_DATETIME");
      write_char(g, '(');
      write_keyword(g, "DATE_FORMAT");
      write_char(g, '(');
      write_keyword(g, "CAST");
      write_char(g, '(');
      // The argument is generated a second time, so its text appears twice in the output.
      TW_CHECK(write_optional(g, node.this_));
      write_space(g);
      write_keyword(g, "AS TIMESTAMP");
      write(g, "), ");
      write_escaped_string(g, f0);
      write(g, "), ");
      write_escaped_string(g, tokens);
      // Closes PARSE_DATETIME, COALESCE and TO_UNIXTIME, in that order.
      write(g, ")))");
      return {};
    }
    case StrToUnixForm::UnixTimestampTokens:
    case StrToUnixForm::UnixTimestampTokensDefaultless: {
      std::optional<std::string> tokens;
      if (node.format) tokens = convert_strftime_to_tokens(*node.format, false);
      // UNIX_TIMESTAMP(x) already reads this pattern in Hive, so the form named for it drops the
      // argument. The other form keeps the pattern written.
      if (tokens && g.f().str_to_unix == StrToUnixForm::UnixTimestampTokensDefaultless &&
          *tokens == "yyyy-MM-dd HH:mm:ss") {
        tokens.reset();
      }
      TW_CHECK(write_open_call(g, "UNIX_TIMESTAMP", node.this_, tokens));
      write_char(g, ')');
      return {};
    }
    case StrToUnixForm::UnixTimestamp:
      // The format stays in its %-notation here, unlike in the token forms above.
      TW_CHECK(write_open_call(g, "UNIX_TIMESTAMP", node.this_, node.format));
      write_char(g, ')');
      return {};
    case StrToUnixForm::EpochStrptime:
      write_keyword(g, "EPOCH");
      write_char(g, '(');
      TW_CHECK(write_open_call(g, "STRPTIME", node.this_, node.format));
      write(g, "))");
      return {};
    case StrToUnixForm::Generic:
      TW_CHECK(write_open_call(g, "STR_TO_UNIX", node.this_, node.format));
      write_char(g, ')');
      return {};
  }
  return {};
}

namespace {

// "NAME(x, s)".
Status write_with_scale(Generator& g, std::string_view name, const Expression& x, std::int64_t scale) {
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, x));
  write(g, ", ");
  write(g, std::to_string(scale));
  write_char(g, ')');
  return {};
}

// "x / POWER(10, s)", exactly so.
Status write_divided(Generator& g, const Expression& x, std::int64_t scale) {
  // The quotient gets no parentheses of its own; a caller that goes on with a stronger or equal
  // operator has to add them.
  TW_CHECK(generate_guarded(g, x));
  write(g, " / POWER(10, ");
  write(g, std::to_string(scale));
  write_char(g, ')');
  return {};
}

}  // namespace

Status generate_unix_to_time(Generator& g, const Rec<Kind::UnixToTime>& node) {
  const Expression& x = node.this_;
  // The scale is the power of ten between x and seconds: with 3, an x of 1700000000000 stands for
  // 1700000000 seconds. An absent scale means seconds.
  const std::int64_t s = node.scale.value_or(0);
  switch (g.f().unix_to_time) {
    case UnixToTimeForm::TimestampSeconds:
      if (s == 0) return write_call(g, "TIMESTAMP_SECONDS", x, std::nullopt);
      if (s == 3) return write_call(g, "TIMESTAMP_MILLIS", x, std::nullopt);
      if (s == 6) return write_call(g, "TIMESTAMP_MICROS", x, std::nullopt);
      // Scales without a function of their own are divided down, and the cast is there because
      // TIMESTAMP_SECONDS takes an INT64. A scale of 9 gives TIMESTAMP_SECONDS(CAST(x / POWER(10,
      // 9) AS INT64)), which holds whole seconds.
      write_keyword(g, "TIMESTAMP_SECONDS");
      write(g, "(CAST(");
      TW_CHECK(write_divided(g, x, s));
      write(g, " AS INT64))");
      return {};
    case UnixToTimeForm::SparkCalls:
      if (s == 3) return write_call(g, "TIMESTAMP_MILLIS", x, std::nullopt);
      if (s == 6) return write_call(g, "TIMESTAMP_MICROS", x, std::nullopt);
      if (s == 0) {
        // Spark's FROM_UNIXTIME returns a string, so the cast is what makes the result a
        // timestamp.
        write_keyword(g, "CAST");
        write_char(g, '(');
        TW_CHECK(write_call(g, "FROM_UNIXTIME", x, std::nullopt));
        write_space(g);
        write_keyword(g, "AS TIMESTAMP");
        write_char(g, ')');
        return {};
      }
      write_keyword(g, "TIMESTAMP_SECONDS");
      write_char(g, '(');
      TW_CHECK(write_divided(g, x, s));
      write_char(g, ')');
      return {};
    case UnixToTimeForm::DuckDB:
      if (s == 0) return write_call(g, "TO_TIMESTAMP", x, std::nullopt);
      if (s == 3) return write_call(g, "EPOCH_MS", x, std::nullopt);
      // MAKE_TIMESTAMP with a single argument reads microseconds, which is why scale 6 maps to it.
      if (s == 6) return write_call(g, "MAKE_TIMESTAMP", x, std::nullopt);
      write_keyword(g, "TO_TIMESTAMP");
      write_char(g, '(');
      TW_CHECK(write_divided(g, x, s));
      write(g, ") ");
      write_keyword(g, "AT TIME ZONE");
      write(g, " 'UTC'");
      return {};
    case UnixToTimeForm::FromUnixtimeDouble:
      if (s == 0) return write_call(g, "FROM_UNIXTIME", x, std::nullopt);
      write_keyword(g, "FROM_UNIXTIME");
      // The cast makes this a division of doubles, so fractions of a second survive: 1500 at scale
      // 3 gives 1.5.
      write(g, "(CAST(");
      TW_CHECK(generate_guarded(g, x));
      write(g, " AS DOUBLE) / POW(10, ");
      write(g, std::to_string(s));
      write(g, "))");
      return {};
    case UnixToTimeForm::FromUnixtimeDivided:
      if (s == 0) return write_call(g, "FROM_UNIXTIME", x, std::nullopt);
      write_keyword(g, "FROM_UNIXTIME");
      write_char(g, '(');
      {
        // The value is written first, the divisor after it.
        const FirstArgumentMark leading(g, x.payload());
        // The mark covers the division alone; the enclosing block ends it before the closing
        // parenthesis is written.
        TW_CHECK(write_divided(g, x, s));
      }
      write_char(g, ')');
      return {};
    case UnixToTimeForm::EpochInterval:
      write(g, "(TIMESTAMP 'epoch' + ");
      if (s == 0) {
        TW_CHECK(generate_guarded(g, x));
      } else {
        // The parentheses keep the division together as the factor of the interval: (x / POWER(10,
        // 3)) * INTERVAL '1 SECOND'.
        write_char(g, '(');
        TW_CHECK(write_divided(g, x, s));
        write_char(g, ')');
      }
      write(g, " * INTERVAL '1 SECOND')");
      return {};
    case UnixToTimeForm::FromUnixtime:
      return write_call(g, "FROM_UNIXTIME", x, std::nullopt);
    case UnixToTimeForm::FromPosixTime:
      return write_call(g, "FROM_POSIX_TIME", x, std::nullopt);
    case UnixToTimeForm::OracleDays:
      // Oracle adds a plain number to a date as days, and a day has 86400 seconds: 172800 / 86400
      // is 2, giving 1970-01-03.
      write(g, "TO_DATE('1970-01-01', 'YYYY-MM-DD') + (");
      TW_CHECK(generate_guarded(g, x));
      write(g, " / 86400)");
      return {};
    case UnixToTimeForm::Snowflake:
      // Zero and negative scales are both written without a second argument.
      if (s <= 0) return write_call(g, "TO_TIMESTAMP", x, std::nullopt);
      return write_with_scale(g, "TO_TIMESTAMP", x, s);
    case UnixToTimeForm::Generic:
      // The name of the form without a spelling of the target's own.
      TW_CHECK(check_typed_call(g, "TO_TIMESTAMP"));
      // Tests the node and not `s`, so a scale given as 0 is written as TO_TIMESTAMP(x, 0) while
      // an absent one is left out.
      if (!node.scale) return write_call(g, "TO_TIMESTAMP", x, std::nullopt);
      return write_with_scale(g, "TO_TIMESTAMP", x, s);
  }
  return {};
}

}  // namespace tarnwick

// ----------------------------------------------------------- StrToDate

namespace tarnwick {

namespace {

// One %-letter and the code it stands for in a target's format notation.
struct FormatCode {
  // Case matters: 'm' is the month and 'M' the minute, 'y' the short year and 'Y' the long one.
  char letter;
  std::string_view code;
};

// The codes of the template notation that TO_DATE reads, by %-letter.
constexpr FormatCode kParseFormatCodes[] = {
    {'Y', "YYYY"}, {'y', "YY"},  {'m', "MM"}, {'d', "DD"},  {'H', "HH24"}, {'M', "MI"},   {'S', "SS"},
    {'f', "US"},   {'j', "DDD"}, {'a', "Dy"}, {'A', "Day"}, {'b', "Mon"},  {'B', "Month"}};
// The same for "%-" letters: the values without leading zeros.
constexpr FormatCode kUnpaddedParseFormatCodes[] = {
    {'H', "FMHH24"}, {'M', "FMMI"}, {'S', "FMSS"}, {'d', "FMDD"}, {'m', "FMMM"}};
// The FORMAT codes of a Teradata cast, by %-letter.
constexpr FormatCode kTeradataFormatCodes[] = {
    {'Y', "YYYY"}, {'y', "YY"},  {'m', "MM"}, {'b', "MMM"}, {'B', "MMMM"}, {'d', "DD"},    {'a', "EEE"},
    {'A', "EEEE"}, {'j', "DDD"}, {'H', "HH"}, {'M', "MI"},  {'S', "SS"},   {'f', "SSSSSS"}};

// An empty result means the letter is unknown, so a table entry must never have an empty code.
std::string_view code_for(std::span<const FormatCode> codes, char letter) {
  for (const FormatCode& c : codes) {
    if (c.letter == letter) return c.code;
  }
  return {};
}

// `format` with each %-letter that `codes` knows replaced by its code, and
// each "%-" letter that `unpadded` knows by its code; every other
// character, an unknown code's "%" included, is kept.
std::string replace_format_codes(std::string_view format, std::span<const FormatCode> codes,
                                 std::span<const FormatCode> unpadded) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // A '%' at the very end has no letter and is copied like ordinary text.
    if (format[i] != '%' || i + 1 == format.size()) {
      out += format[i];
      continue;
    }
    if (format[i + 1] == '-' && i + 2 < format.size()) {
      // "%-d" is three characters: two are skipped here and the loop steps over the third. If
      // `unpadded` lacks the letter, control falls through to the plain lookup, which finds no '-'
      // in the tables.
      if (const std::string_view code = code_for(unpadded, format[i + 2]); !code.empty()) {
        out += code;
        i += 2;
        continue;
      }
    }
    if (const std::string_view code = code_for(codes, format[i + 1]); !code.empty()) {
      out += code;
      ++i;
      continue;
    }
    // Writes the '%' alone; the next round handles the character after it. An unknown "%Q" thus
    // stays "%Q".
    out += '%';
  }
  return out;
}

Status write_teradata_format_cast(Generator& g, const Expression& x, std::string_view type,
                                  const std::optional<std::string_view>& format) {
  write_keyword(g, "CAST");
  write_char(g, '(');
  TW_CHECK(generate_guarded(g, x));
  write_keyword(g, " AS ");
  write_keyword(g, type);
  if (format) {
    write_keyword(g, " FORMAT ");
    // No unpadded table is passed, so "%-d" stays as it is in a Teradata format. "%Y-%m-%d" for a
    // DATE gives CAST(x AS DATE FORMAT 'YYYY-MM-DD').
    write_escaped_string(g, replace_format_codes(*format, kTeradataFormatCodes, {}));
  }
  write_char(g, ')');
  return {};
}

}  // namespace

std::string convert_strftime_to_parse_format(std::string_view format) {
  return replace_format_codes(format, kParseFormatCodes, kUnpaddedParseFormatCodes);
}

Status generate_str_to_date(Generator& g, const Rec<Kind::StrToDate>& node) {
  const Expression& x = node.this_;
  const std::optional<std::string>& format = node.format;
  // Runs the conversion only when there is a format and hands back an owned string, so an absent
  // format stays absent through to write_call.
  auto converted = [&](auto convert) -> std::optional<std::string> {
    if (!format) return std::nullopt;
    return convert(*format);
  };
  switch (g.f().str_to_date) {
    case StrToDateForm::ToDateTemplate:
      return write_call(g, "TO_DATE", x, view_of(converted(convert_strftime_to_parse_format)));
    case StrToDateForm::ToDateTokens:
      return write_call(
          g, "TO_DATE", x,
          view_of(converted([](std::string_view f) { return convert_strftime_to_tokens(f, true); })));
    case StrToDateForm::ParseDate:
      write_keyword(g, "PARSE_DATE");
      write_char(g, '(');
      // The format comes first here, so its comma belongs to it: without a format the call is
      // PARSE_DATE(x).
      if (format) {
        write_escaped_string(g, *format);
        write(g, ", ");
      }
      TW_CHECK(generate_guarded(g, x));
      write_char(g, ')');
      return {};
    case StrToDateForm::StrptimeCast:
      write_keyword(g, "CAST");
      write_char(g, '(');
      // STRPTIME yields a timestamp; the cast around it cuts that down to a date.
      TW_CHECK(write_call(g, "STRPTIME", x, view_of(format)));
      write_keyword(g, " AS ");
      write_keyword(g, "DATE");
      write_char(g, ')');
      return {};
    case StrToDateForm::CastFormat:
      return write_teradata_format_cast(g, x, "DATE", view_of(format));
    case StrToDateForm::Convert:
      return generate_tsql_convert(g, x, format, "DATE");
    case StrToDateForm::StrToDate:
      // Shares the final return, which also serves a form value without a case: unlike the
      // functions above, this one then still writes STR_TO_DATE.
      break;
  }
  return write_call(g, "STR_TO_DATE", x, view_of(format));
}

}  // namespace tarnwick
