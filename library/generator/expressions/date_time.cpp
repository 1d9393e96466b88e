#include "generator/expressions/date_time.h"

#include <string>
#include <string_view>

#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/date_formats.h"
#include "generator/expressions/tsql_dates.h"

namespace tarnwick {

namespace {

// Replaces every `from` in `text` by `to`, left to right.
std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

// A %-notation format as is, or a format-model one converted to it.
std::string as_strftime(std::string_view format, bool has_percent) {
  return has_percent ? std::string(format) : convert_format_model_to_strftime(format);
}

// The short codes of the MySQL and Trino parsers.
std::string with_short_codes(std::string format) {
  format = replace_all(std::move(format), "%-d", "%e");
  format = replace_all(std::move(format), "%-m", "%c");
  return replace_all(std::move(format), "%H:%M:%S", "%T");
}

std::string as_tokens(std::string_view format, bool has_percent, bool padded) {
  return has_percent ? convert_strftime_to_tokens(format, padded) : convert_format_model_to_tokens(format);
}

// "NAME(x, 'format')" with the name as a keyword.
Status write_call(Generator& g, std::string_view name, const Expression& x, std::string_view format) {
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(generate_guarded(g, x));
  write(g, ", ");
  write_escaped_string(g, format);
  write_char(g, ')');
  return {};
}

bool is_hive_default_format(std::string_view tokens, std::string_view original) {
  for (std::string_view d : {"yyyy-M-d", "yyyy-MM-dd", "yyyy-M-d H:m:s", "yyyy-MM-dd HH:mm:ss"}) {
    if (tokens == d) return true;
  }
  return original == "yyyy-MM-dd" || original == "yyyy-MM-dd HH:mm:ss";
}

Status write_optional(Generator& g, const std::optional<Expression>& x) {
  if (x) TW_CHECK(generate_guarded(g, *x));
  return {};
}

// "NAME(x" and, with a format, ", 'format'"; the caller closes.
Status write_open_call(Generator& g, std::string_view name, const std::optional<Expression>& x,
                       const std::optional<std::string>& format) {
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(write_optional(g, x));
  if (format) {
    write(g, ", ");
    write_escaped_string(g, *format);
  }
  return {};
}

}  // namespace

Status generate_str_to_time(Generator& g, const Rec<Kind::StrToTime>& node) {
  const std::string_view format = node.format;
  const bool has_percent = format.find('%') != std::string_view::npos;
  const Expression& x = node.this_;
  switch (g.f().str_to_time) {
    case StrToTimeForm::ToTimestampTemplate:
      return write_call(g, "TO_TIMESTAMP", x,
                        has_percent ? convert_strftime_to_template(format) : std::string(format));
    case StrToTimeForm::DateParse:
      return write_call(g, "DATE_PARSE", x, with_short_codes(as_strftime(format, has_percent)));
    case StrToTimeForm::StrToDate:
      return write_call(g, "STR_TO_DATE", x, with_short_codes(as_strftime(format, has_percent)));
    case StrToTimeForm::ParseTimestamp: {
      std::string f = replace_all(as_strftime(format, has_percent), "%Y-%m-%d", "%F");
      f = replace_all(std::move(f), "%H:%M:%S", "%T");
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
      TW_CHECK(generate_guarded(g, x));
      write(g, ", ");
      // A letter T is quoted inside the pattern; the pattern is escaped
      // first, so the added quotes are the only unescaped ones.
      const std::size_t start = g.output.size();
      write_escaped_string(g, as_tokens(format, has_percent, true));
      const std::string escaped = g.output.substr(start + 1, g.output.size() - start - 2);
      g.output.resize(start + 1);
      g.output += replace_all(escaped, "T", "''T''");
      g.output += "')";
      return {};
    }
    case StrToTimeForm::ToTimestampAsWritten:
      return write_call(g, "TO_TIMESTAMP", x, format);
    case StrToTimeForm::ToDateExasol:
      return write_call(g, "TO_DATE", x, convert_strftime_format(format));
    case StrToTimeForm::TsqlConvert:
      return generate_tsql_convert(g, x, node.format, "DATETIME2");
    case StrToTimeForm::Generic:
      return write_call(g, "STR_TO_TIME", x, format);
  }
  return {};
}

Status generate_str_to_unix(Generator& g, const Rec<Kind::StrToUnix>& node) {
  switch (g.f().str_to_unix) {
    case StrToUnixForm::ParseOrFormat: {
      const std::string f0 = node.format.value_or("%Y-%m-%d %T");
      const std::string tokens = convert_strftime_to_tokens(f0, true);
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
      TW_CHECK(write_optional(g, node.this_));
      write_space(g);
      write_keyword(g, "AS TIMESTAMP");
      write(g, "), ");
      write_escaped_string(g, f0);
      write(g, "), ");
      write_escaped_string(g, tokens);
      write(g, ")))");
      return {};
    }
    case StrToUnixForm::UnixTimestampTokens:
    case StrToUnixForm::UnixTimestampTokensDefaultless: {
      std::optional<std::string> tokens;
      if (node.format) tokens = convert_strftime_to_tokens(*node.format, false);
      if (tokens && g.f().str_to_unix == StrToUnixForm::UnixTimestampTokensDefaultless &&
          *tokens == "yyyy-MM-dd HH:mm:ss") {
        tokens.reset();
      }
      TW_CHECK(write_open_call(g, "UNIX_TIMESTAMP", node.this_, tokens));
      write_char(g, ')');
      return {};
    }
    case StrToUnixForm::UnixTimestamp:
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

// "NAME(x)" with the name as a keyword.
Status write_unary(Generator& g, std::string_view name, const Expression& x) {
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(generate_guarded(g, x));
  write_char(g, ')');
  return {};
}

// "NAME(x, s)".
Status write_with_scale(Generator& g, std::string_view name, const Expression& x, std::int64_t scale) {
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(generate_guarded(g, x));
  write(g, ", ");
  write(g, std::to_string(scale));
  write_char(g, ')');
  return {};
}

// "x / POWER(10, s)", exactly so.
Status write_divided(Generator& g, const Expression& x, std::int64_t scale) {
  TW_CHECK(generate_guarded(g, x));
  write(g, " / POWER(10, ");
  write(g, std::to_string(scale));
  write_char(g, ')');
  return {};
}

}  // namespace

Status generate_unix_to_time(Generator& g, const Rec<Kind::UnixToTime>& node) {
  const Expression& x = node.this_;
  const std::int64_t s = node.scale.value_or(0);
  switch (g.f().unix_to_time) {
    case UnixToTimeForm::TimestampSeconds:
      if (s == 0) return write_unary(g, "TIMESTAMP_SECONDS", x);
      if (s == 3) return write_unary(g, "TIMESTAMP_MILLIS", x);
      if (s == 6) return write_unary(g, "TIMESTAMP_MICROS", x);
      write_keyword(g, "TIMESTAMP_SECONDS");
      write(g, "(CAST(");
      TW_CHECK(write_divided(g, x, s));
      write(g, " AS INT64))");
      return {};
    case UnixToTimeForm::SparkCalls:
      if (s == 3) return write_unary(g, "TIMESTAMP_MILLIS", x);
      if (s == 6) return write_unary(g, "TIMESTAMP_MICROS", x);
      if (s == 0) {
        write_keyword(g, "CAST");
        write_char(g, '(');
        TW_CHECK(write_unary(g, "FROM_UNIXTIME", x));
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
      if (s == 0) return write_unary(g, "TO_TIMESTAMP", x);
      if (s == 3) return write_unary(g, "EPOCH_MS", x);
      if (s == 6) return write_unary(g, "MAKE_TIMESTAMP", x);
      write_keyword(g, "TO_TIMESTAMP");
      write_char(g, '(');
      TW_CHECK(write_divided(g, x, s));
      write(g, ") ");
      write_keyword(g, "AT TIME ZONE");
      write(g, " 'UTC'");
      return {};
    case UnixToTimeForm::FromUnixtimeDouble:
      if (s == 0) return write_unary(g, "FROM_UNIXTIME", x);
      write_keyword(g, "FROM_UNIXTIME");
      write(g, "(CAST(");
      TW_CHECK(generate_guarded(g, x));
      write(g, " AS DOUBLE) / POW(10, ");
      write(g, std::to_string(s));
      write(g, "))");
      return {};
    case UnixToTimeForm::FromUnixtimeDivided:
      if (s == 0) return write_unary(g, "FROM_UNIXTIME", x);
      write_keyword(g, "FROM_UNIXTIME");
      write_char(g, '(');
      TW_CHECK(write_divided(g, x, s));
      write_char(g, ')');
      return {};
    case UnixToTimeForm::EpochInterval:
      write(g, "(TIMESTAMP 'epoch' + ");
      if (s == 0) {
        TW_CHECK(generate_guarded(g, x));
      } else {
        write_char(g, '(');
        TW_CHECK(write_divided(g, x, s));
        write_char(g, ')');
      }
      write(g, " * INTERVAL '1 SECOND')");
      return {};
    case UnixToTimeForm::FromUnixtime:
      return write_unary(g, "FROM_UNIXTIME", x);
    case UnixToTimeForm::FromPosixTime:
      return write_unary(g, "FROM_POSIX_TIME", x);
    case UnixToTimeForm::OracleDays:
      write(g, "TO_DATE('1970-01-01', 'YYYY-MM-DD') + (");
      TW_CHECK(generate_guarded(g, x));
      write(g, " / 86400)");
      return {};
    case UnixToTimeForm::Snowflake:
      if (s <= 0) return write_unary(g, "TO_TIMESTAMP", x);
      return write_with_scale(g, "TO_TIMESTAMP", x, s);
    case UnixToTimeForm::Generic:
      if (!node.scale) return write_unary(g, "TO_TIMESTAMP", x);
      return write_with_scale(g, "TO_TIMESTAMP", x, s);
  }
  return {};
}

}  // namespace tarnwick

// ----------------------------------------------------------- StrToDate

namespace tarnwick {

namespace {

// The codes of the template notation that TO_DATE reads, by %-letter.
std::string_view parse_format_code(char c) {
  switch (c) {
    case 'Y':
      return "YYYY";
    case 'y':
      return "YY";
    case 'm':
      return "MM";
    case 'd':
      return "DD";
    case 'H':
      return "HH24";
    case 'M':
      return "MI";
    case 'S':
      return "SS";
    case 'f':
      return "US";
    case 'j':
      return "DDD";
    case 'a':
      return "Dy";
    case 'A':
      return "Day";
    case 'b':
      return "Mon";
    case 'B':
      return "Month";
    default:
      return {};
  }
}

std::string_view unpadded_parse_format_code(char c) {
  switch (c) {
    case 'H':
      return "FMHH24";
    case 'M':
      return "FMMI";
    case 'S':
      return "FMSS";
    case 'd':
      return "FMDD";
    case 'm':
      return "FMMM";
    default:
      return {};
  }
}

// The FORMAT codes of a Teradata cast, by %-letter.
std::string_view teradata_format_code(char c) {
  switch (c) {
    case 'Y':
      return "YYYY";
    case 'y':
      return "YY";
    case 'm':
      return "MM";
    case 'b':
      return "MMM";
    case 'B':
      return "MMMM";
    case 'd':
      return "DD";
    case 'a':
      return "EEE";
    case 'A':
      return "EEEE";
    case 'j':
      return "DDD";
    case 'H':
      return "HH";
    case 'M':
      return "MI";
    case 'S':
      return "SS";
    case 'f':
      return "SSSSSS";
    default:
      return {};
  }
}

std::string convert_strftime_to_teradata_format(std::string_view format) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      out += format[i];
      continue;
    }
    const std::string_view code = teradata_format_code(format[i + 1]);
    out += '%';
    if (!code.empty()) {
      out.pop_back();
      out += code;
      ++i;
    }
  }
  return out;
}

// "NAME(x[, 'f'])".
Status write_call_with_optional_format(Generator& g, std::string_view name, const Expression& x,
                                       const std::optional<std::string>& format) {
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(generate_guarded(g, x));
  if (format) {
    write(g, ", ");
    write_escaped_string(g, *format);
  }
  write_char(g, ')');
  return {};
}

}  // namespace

std::string convert_strftime_to_parse_format(std::string_view format) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      out += format[i];
      continue;
    }
    if (format[i + 1] == '-' && i + 2 < format.size()) {
      if (const std::string_view code = unpadded_parse_format_code(format[i + 2]); !code.empty()) {
        out += code;
        i += 2;
        continue;
      }
    }
    if (const std::string_view code = parse_format_code(format[i + 1]); !code.empty()) {
      out += code;
      ++i;
      continue;
    }
    out += '%';
  }
  return out;
}

Status generate_str_to_date(Generator& g, const Rec<Kind::StrToDate>& node) {
  const Expression& x = node.this_;
  const std::optional<std::string>& format = node.format;
  auto converted = [&](auto convert) -> std::optional<std::string> {
    if (!format) return std::nullopt;
    return convert(*format);
  };
  switch (g.f().str_to_date) {
    case StrToDateForm::ToDateTemplate:
      return write_call_with_optional_format(g, "TO_DATE", x, converted(convert_strftime_to_parse_format));
    case StrToDateForm::ToDateTokens:
      return write_call_with_optional_format(
          g, "TO_DATE", x, converted([](std::string_view f) { return convert_strftime_to_tokens(f, true); }));
    case StrToDateForm::ParseDate:
      write_keyword(g, "PARSE_DATE");
      write_char(g, '(');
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
      TW_CHECK(write_call_with_optional_format(g, "STRPTIME", x, format));
      write_keyword(g, " AS ");
      write_keyword(g, "DATE");
      write_char(g, ')');
      return {};
    case StrToDateForm::CastFormat:
      write_keyword(g, "CAST");
      write_char(g, '(');
      TW_CHECK(generate_guarded(g, x));
      write_keyword(g, " AS ");
      write_keyword(g, "DATE");
      if (format) {
        write_keyword(g, " FORMAT ");
        write_escaped_string(g, convert_strftime_to_teradata_format(*format));
      }
      write_char(g, ')');
      return {};
    case StrToDateForm::Convert:
      return generate_tsql_convert(g, x, format, "DATE");
    case StrToDateForm::StrToDate:
      break;
  }
  return write_call_with_optional_format(g, "STR_TO_DATE", x, format);
}

}  // namespace tarnwick
