// Date and time arithmetic, values, constructors and conversions: the
// add / subtract / difference calls with a text unit, MAKE_INTERVAL, the
// date and time constructors, the current-time keywords, the Unix-time
// conversions and the conversion of a timestamp-or-date-string to a date.
#include <string>

#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/builtin_calls.h"
#include "generator/core/features.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/date_formats.h"
#include "generator/expressions/date_time.h"
#include "generator/functions/call_arguments.h"
#include "generator/functions/value_clause_writers.h"

namespace tarnwick {

namespace {

// NAME(this, expression[, UNIT]) with the unit text under the keyword-case rule.
Status write_unit_call(Generator& g, std::string_view name, const ast::ThisExpressionUnitRecord& n,
                       const Expression* extra = nullptr) {
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, n.this_));
  write(g, ", ");
  TW_CHECK(generate_guarded(g, n.expression));
  // The unit is bare text and not an expression, so it is written as an SQL fragment without
  // quotes. That step returns a status, which must be passed on.
  if (n.unit) {
    write(g, ", ");
    TW_CHECK(write_sql_fragment(g, *n.unit, true));
  }
  if (extra) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, *extra));
  }
  write_char(g, ')');
  return {};
}

// The pointer refers to text inside the expression and holds only as long as the expression does.
// Number literals and other kinds of expression give null.
const std::string* string_literal(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  const auto* text = lit ? std::get_if<ast::Literal::String>(&lit->value) : nullptr;
  return text ? &text->_0 : nullptr;
}

// TO_DATE(x) / TO_TIMESTAMP(x): a string literal as one escaped string.
Status write_conversion_call(Generator& g, std::string_view name, const Expression* x) {
  write_keyword(g, name);
  write_char(g, '(');
  // A null operand is allowed and leaves the parentheses empty.
  if (x) {
    if (const std::string* text = string_literal(*x)) {
      write_escaped_string(g, *text);
    } else {
      TW_CHECK(generate_guarded(g, *x));
    }
  }
  write_char(g, ')');
  return {};
}

// The formats that mean a plain date or timestamp.
bool is_default_date_format(const std::optional<std::string>& format) {
  // A missing format counts as a default one. The texts are compared exactly, so "%Y-%m-%d %H:%M"
  // is not a default and needs a formatted conversion.
  return !format || *format == "%Y-%m-%d" || *format == "%Y-%m-%d %H:%M:%S";
}

}  // namespace

// %-codes to the lower-case template notation ("%Y-%m-%d" -> "yyyy-mm-DD").
std::string convert_strftime_to_template_format(std::string_view format) {
  std::string out;
  // No code more than doubles in length (the two characters of %Y become the four of yyyy), so
  // this reservation is enough for any input.
  out.reserve(format.size() * 2);
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // Ordinary characters are copied, and so is a '%' at the very end, which has no code after it.
    // From here on format[i + 1] exists.
    if (c != '%' || i + 1 == format.size()) {
      out.push_back(c);
      continue;
    }
    const char next = format[i + 1];
    // The unpadded codes %-m and %-d have no form of their own here and take the padded tokens:
    // "%-m/%-d/%Y" gives "mm/dd/yyyy".
    if (next == '-') {
      if (i + 2 < format.size() && (format[i + 2] == 'm' || format[i + 2] == 'd')) {
        out += format[i + 2] == 'm' ? "mm" : "dd";
        // Skips the '-' and the letter; the loop's own increment steps past the '%'.
        i += 2;
      } else {
        // Only the '%' is written, and the next passes copy the '-' and what follows, so "%-H"
        // comes out unchanged.
        out.push_back('%');
      }
      continue;
    }
    const char* token = nullptr;
    switch (next) {
      case 'H':
        token = "hh24";
        break;
      case 'M':
        token = "mi";
        break;
      case 'S':
        token = "ss";
        break;
      case 'Y':
        token = "yyyy";
        break;
      case 'd':
        token = "DD";
        break;
      case 'f':
        token = "ff";
        break;
      case 'm':
        token = "mm";
        break;
      case 'y':
        token = "yy";
        break;
      default:
        break;
    }
    // A known code is replaced and its letter skipped. For an unknown one only the '%' is written
    // and the letter follows on the next pass, so "%j" stays "%j".
    if (token) {
      out += token;
      ++i;
    } else {
      out.push_back('%');
    }
  }
  return out;
}

// ----------------------------------------------------------------- arithmetic

TW_WRITER(DatetimeAdd) { return write_unit_call(g, "DATETIME_ADD", n); }
TW_WRITER(DatetimeSub) { return write_unit_call(g, "DATETIME_SUB", n); }
TW_WRITER(DatetimeDiff) { return write_unit_call(g, "DATETIME_DIFF", n); }
TW_WRITER(TimeAdd) { return write_unit_call(g, "TIME_ADD", n); }
TW_WRITER(TimeSub) { return write_unit_call(g, "TIME_SUB", n); }
TW_WRITER(TimeDiff) { return write_unit_call(g, "TIME_DIFF", n); }
TW_WRITER(TimestampAdd) { return write_unit_call(g, "TIMESTAMP_ADD", n); }
TW_WRITER(TimestampDiff) { return write_unit_call(g, "TIMESTAMP_DIFF", n); }
TW_WRITER(TsOrDsDiff) { return write_unit_call(g, "TS_OR_DS_DIFF", n); }

// Follows the order of write_unit_call, with the return type after the unit. The return type is an
// expression and is generated, while the unit is a text fragment.
TW_WRITER(TsOrDsAdd) {
  write_keyword(g, "TS_OR_DS_ADD");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, n.this_));
  write(g, ", ");
  TW_CHECK(generate_guarded(g, n.expression));
  if (n.unit) {
    write(g, ", ");
    TW_CHECK(write_sql_fragment(g, *n.unit, true));
  }
  if (n.return_type) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, *n.return_type));
  }
  write_char(g, ')');
  return {};
}

// Unlike DATETIME_SUB and TIME_SUB above, the amount and unit form one INTERVAL operand:
// TIMESTAMP_SUB(x, INTERVAL 5 DAY). So a space and not a comma stands before the unit.
TW_WRITER(TimestampSub) {
  write_keyword(g, "TIMESTAMP_SUB");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, n.this_));
  write(g, ", ");
  write_keyword(g, "INTERVAL");
  write_space(g);
  TW_CHECK(generate_guarded(g, n.expression));
  if (n.unit) {
    write_space(g);
    TW_CHECK(write_sql_fragment(g, *n.unit, true));
  }
  write_char(g, ')');
  return {};
}

TW_WRITER(MakeInterval) {
  write_keyword(g, "MAKE_INTERVAL");
  write_char(g, '(');
  // Named arguments let absent parts be left out without moving the others: a year of 1 and a day
  // of 2 give MAKE_INTERVAL(years => 1, days => 2). The pairs point at the node's members, so no
  // expression is copied.
  const std::pair<const char*, const std::optional<Expression>*> parts[] = {
      {"years => ", &n.year}, {"months => ", &n.month}, {"weeks => ", &n.week}, {"days => ", &n.day},
      {"hours => ", &n.hour}, {"mins => ", &n.minute},  {"secs => ", &n.second}};
  // The flag and not the loop position decides on the comma, because the leading parts may be
  // absent. With no part at all the result is MAKE_INTERVAL().
  bool first = true;
  for (const auto& [label, child] : parts) {
    if (!*child) continue;
    if (!first) write(g, ", ");
    first = false;
    write(g, label);
    TW_CHECK(generate_guarded(g, **child));
  }
  write_char(g, ')');
  return {};
}

// ------------------------------------------------------------- values

TW_WRITER(Date) {
  // The conversion form takes a string literal as one escaped string, which gives
  // TO_DATE('2024-01-31') where the other form is DATE('2024-01-31').
  if (g.f().forms.date_constructors_as_conversions) return write_conversion_call(g, "TO_DATE", &n.this_);
  return write_present_call(g, "DATE", {&n.this_});
}

TW_WRITER(Timestamp) {
  // The operand is optional here, unlike that of DATE, so it is handed on through present and not
  // by its address.
  if (g.f().forms.date_constructors_as_conversions)
    return write_conversion_call(g, "TO_TIMESTAMP", present(n.this_));
  return write_present_call(g, "TIMESTAMP", {present(n.this_), present(n.zone)});
}

TW_WRITER(Datetime) { return write_present_call(g, "DATETIME", {&n.this_, present(n.expression)}); }
TW_WRITER(Time) { return write_present_call(g, "TIME", {&n.this_}); }
TW_WRITER(ToDate) { return write_present_call(g, "TO_DATE", {&n.this_, present(n.format)}); }
TW_WRITER(ToTimestamp) { return write_present_call(g, "TO_TIMESTAMP", {&n.this_, present(n.format)}); }
TW_WRITER(FromUnixtime) { return write_present_call(g, "FROM_UNIXTIME", {&n.this_, present(n.format)}); }
TW_WRITER(MakeDate) {
  // Checked before the call is written, so that a rejected MAKE_DATE leaves no partial text of its
  // own.
  TW_CHECK(check_typed_call(g, "MAKE_DATE"));
  return write_present_call(g, "MAKE_DATE", {&n.year, &n.month, &n.day});
}
TW_WRITER(MakeTimestamp) {
  return write_present_call(g, "MAKE_TIMESTAMP",
                            {&n.year, &n.month, &n.day, &n.hour, &n.minute, &n.second, present(n.timezone)});
}

TW_WRITER(ParseTime) {
  write_keyword(g, "PARSE_TIME");
  write_char(g, '(');
  // The format comes before the value in this call, the reverse of TO_DATE and TO_TIMESTAMP above.
  write_escaped_string(g, n.format);
  write(g, ", ");
  TW_CHECK(generate_guarded(g, n.this_));
  write_char(g, ')');
  return {};
}

TW_WRITER(ParseDatetime) {
  write_keyword(g, "PARSE_DATETIME");
  write_char(g, '(');
  if (n.format) {
    write_escaped_string(g, *n.format);
    write(g, ", ");
  }
  // The last argument is true only when no format was written, that is, when the value itself
  // opens the argument list.
  TW_CHECK(write_present_arguments(g, {&n.this_, present(n.zone)}, !n.format));
  write_char(g, ')');
  return {};
}

TW_WRITER(CurrentTime) {
  write_keyword(g, "CURRENT_TIME");
  // A precision needs parentheses in any case, so it is tested first: CURRENT_TIME(3). Only
  // without one does the target decide between CURRENT_TIME() and CURRENT_TIME.
  if (n.precision) {
    write_char(g, '(');
    write(g, std::to_string(*n.precision));
    write_char(g, ')');
  } else if (g.f().forms.current_time_parens) {
    write(g, "()");
  }
  return {};
}

TW_WRITER(CurrentTimestamp) {
  const ValueFormFeatures& f = g.f().forms;
  // A timestamp marked as SYSDATE takes the target's own word for it. These forms return at once,
  // so the precision and parentheses rules below apply to CURRENT_TIMESTAMP alone.
  if (n.sysdate) {
    switch (f.sysdate_timestamp) {
      case SysdateTimestampForm::SysdateCall:
        write_keyword(g, "SYSDATE");
        write(g, "()");
        return {};
      case SysdateTimestampForm::SysdateKeyword:
        write_keyword(g, "SYSDATE");
        return {};
      case SysdateTimestampForm::GetdateCall:
        write_keyword(g, "GETDATE");
        write(g, "()");
        return {};
      // Targets without such a word leave the switch and write CURRENT_TIMESTAMP.
      case SysdateTimestampForm::CurrentTimestamp:
        break;
    }
  }
  write_keyword(g, "CURRENT_TIMESTAMP");
  if (n.precision) {
    write_char(g, '(');
    write(g, std::to_string(*n.precision));
    write_char(g, ')');
  } else if (f.current_timestamp_parens) {
    write(g, "()");
  }
  return {};
}

TW_WRITER(CurrentDatetime) {
  write_keyword(g, "CURRENT_DATETIME");
  // Without an argument the keyword stands alone, with no empty parentheses.
  if (!n.this_) return {};
  write_char(g, '(');
  TW_CHECK(generate_guarded(g, *n.this_));
  write_char(g, ')');
  return {};
}

TW_WRITER(Localtime) {
  write_keyword(g, "LOCALTIME");
  // The bare keyword is complete by itself; a parenthesised list follows only when there is an
  // argument.
  if (!n.this_) return {};
  return write_present_call(g, "", {&*n.this_});
}

TW_WRITER(Localtimestamp) {
  write_keyword(g, "LOCALTIMESTAMP");
  if (!n.this_) return {};
  return write_present_call(g, "", {&*n.this_});
}

TW_WRITER(Systimestamp) {
  write_keyword(g, "SYSTIMESTAMP");
  return {};
}

TW_WRITER(UtcTime) {
  write_keyword(g, "UTC_TIME");
  return {};
}

TW_WRITER(UtcTimestamp) {
  if (g.f().forms.utc_timestamp_as_current_timestamp) {
    write_keyword(g, "CURRENT_TIMESTAMP");
    // The zone name is a string literal and is kept out of write_keyword, so the keyword-case rule
    // cannot change it.
    write(g, "('UTC')");
    return {};
  }
  write_keyword(g, "UTC_TIMESTAMP");
  return {};
}

// The seconds since the epoch, with their fraction where the target's form
// keeps it.
TW_WRITER(TimeToUnix) {
  // The arithmetic forms return from the switch. Only the plain call breaks out of it, to be
  // written under the name the target's features give.
  switch (g.f().forms.time_to_unix_form) {
    case TimeToUnixForm::Call:
      break;
    case TimeToUnixForm::SqliteStrftime:
      // Whole seconds, then the fraction of %f (SS.SSS) over %S (SS).
      write_char(g, '(');
      // For a time 65.25 seconds after the epoch, %s gives 65, %f gives 05.250 and %S gives 05, so
      // the sum is 65 + 5.25 - 5 = 65.25. STRFTIME returns text, hence the cast. The value is
      // written three times, so the target may evaluate it three times.
      write_keyword(g, "CAST(STRFTIME");
      // The codes are written apart from the keywords because their case carries meaning: %s is
      // the seconds since the epoch, %S the seconds of the minute.
      write(g, "('%s', ");
      TW_CHECK(generate_guarded(g, n.this_));
      write(g, ") ");
      write_keyword(g, "AS INTEGER) + STRFTIME");
      write(g, "('%f', ");
      TW_CHECK(generate_guarded(g, n.this_));
      write(g, ") - ");
      write_keyword(g, "STRFTIME");
      write(g, "('%S', ");
      TW_CHECK(generate_guarded(g, n.this_));
      // The second parenthesis closes the one opened at the start, which keeps the sum together
      // inside a larger expression.
      write(g, "))");
      return {};
    case TimeToUnixForm::TsqlDatediffMicros:
      // The BIG variant is needed for the range: a 32-bit count of microseconds, as DATEDIFF
      // returns, overflows after about 36 minutes.
      write_keyword(g, "DATEDIFF_BIG(MICROSECOND");
      write(g, ", '1970-01-01', ");
      TW_CHECK(generate_guarded(g, n.this_));
      // The decimal point matters: 1500000 / 1000000.0 is 1.5, while T-SQL divides two integers to
      // 1.
      write(g, ") / 1000000.0");
      return {};
    case TimeToUnixForm::UnixMicros:
      TW_CHECK(write_present_call(g, "UNIX_MICROS", {&n.this_}));
      // An integer divisor is enough only where the target's / keeps the fraction. A target with
      // integer division needs the decimal divisor of the form above.
      write(g, " / 1000000");
      return {};
    case TimeToUnixForm::OracleDateDifference:
      write(g, "(");
      // Oracle gives a number of days when one DATE is taken from another, but an interval when a
      // TIMESTAMP is involved, hence the cast. Noon on 1970-01-01 gives 0.5 * 86400 = 43200. A
      // DATE holds whole seconds, so this form drops the fraction.
      write_keyword(g, "CAST");
      write_char(g, '(');
      TW_CHECK(generate_guarded(g, n.this_));
      write_space(g);
      write_keyword(g, "AS DATE) - DATE");
      write(g, " '1970-01-01') * 86400");
      return {};
  }
  // The name comes from the target's features, so the check and the call must both use it.
  TW_CHECK(check_typed_call(g, g.f().forms.time_to_unix_name));
  return write_present_call(g, g.f().forms.time_to_unix_name, {&n.this_});
}

TW_WRITER(UnixTimestamp) {
  write_keyword(g, "UNIX_TIMESTAMP");
  write_char(g, '(');
  if (n.this_) {
    TW_CHECK(write_present_arguments(g, {&*n.this_, present(n.format)}));
  } else if (g.f().forms.unix_timestamp_of_current) {
    write_keyword(g, "CURRENT_TIMESTAMP");
    write(g, "()");
  }
  write_char(g, ')');
  return {};
}

// ------------------------------------------------ constructors and conversions

TW_WRITER(DateFromParts) {
  return write_present_call(g, "DATE_FROM_PARTS", {present(n.year), present(n.month), present(n.day)});
}
TW_WRITER(TimeFromParts) {
  return write_present_call(g, "TIME_FROM_PARTS",
                            {present(n.hour), present(n.min), present(n.sec), present(n.nano)});
}
TW_WRITER(TimestampFromParts) {
  return write_present_call(g, "TIMESTAMP_FROM_PARTS",
                            {present(n.this_), present(n.expression), present(n.zone), present(n.milli)});
}
TW_WRITER(TimestampTzFromParts) {
  return write_present_call(g, "TIMESTAMP_TZ_FROM_PARTS", {present(n.zone)});
}
// The source zone comes first but may be absent, which leaves the two-argument form of target zone
// and timestamp.
TW_WRITER(ConvertTimezone) {
  return write_present_call(g, "CONVERT_TIMEZONE",
                            {present(n.source_tz), present(n.target_tz), present(n.timestamp)});
}
TW_WRITER(TimeStrToTime) { return write_present_call(g, "TIME_STR_TO_TIME", {&n.this_}); }
TW_WRITER(TimeStrToDate) {
  return write_present_call(g, g.f().forms.time_str_to_date_as_to_date ? "TO_DATE" : "TIME_STR_TO_DATE",
                            {&n.this_});
}

namespace {

// NAME(x[, 'format']), the format one escaped string.
Status write_format_call(Generator& g, std::string_view name, const Expression& x,
                         const std::optional<std::string>& format) {
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, x));
  // The format is optional text. Callers that have just converted one pass the new string, which
  // becomes a present optional.
  if (format) {
    write(g, ", ");
    write_escaped_string(g, *format);
  }
  write_char(g, ')');
  return {};
}

}  // namespace

TW_WRITER(TsOrDsToTime) { return write_format_call(g, "TS_OR_DS_TO_TIME", n.this_, n.format); }
TW_WRITER(TryToDecfloat) { return write_format_call(g, "TRY_TO_DECFLOAT", n.this_, n.format); }

TW_WRITER(ConvertToCharset) {
  write_keyword(g, "CONVERT");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, n.this_));
  if (n.dest) {
    // The charset follows the keyword and not a comma, as in CONVERT(x USING utf8). The spaces
    // around the word are part of the text written.
    write_keyword(g, " USING ");
    TW_CHECK(generate_guarded(g, *n.dest));
  }
  write_char(g, ')');
  return {};
}

TW_WRITER(TsOrDsToDate) {
  const ValueFormFeatures& f = g.f().forms;
  // Splits plain from formatted conversions. "%Y-%m-%d" takes the plain path unless the target
  // keeps formats, while "%d/%m/%Y" takes the formatted one. Since a missing format ends up in
  // this branch, the code after it may read the format without a test.
  if (!n.format || (!f.ts_or_ds_to_date_keeps_format && is_default_date_format(n.format))) {
    switch (f.ts_or_ds_to_date) {
      case TsOrDsToDateForm::DateCall:
        return write_present_call(g, "DATE", {&n.this_});
      case TsOrDsToDateForm::ToDateCall:
        return write_present_call(g, "TO_DATE", {&n.this_});
      case TsOrDsToDateForm::TimestampThenDate:
        // The inner cast reads a text that may carry a time of day, and the outer one cuts the
        // result to its date.
        write_keyword(g, "CAST(CAST(");
        TW_CHECK(generate_guarded(g, n.this_));
        write_keyword(g, " AS TIMESTAMP) AS DATE)");
        return {};
      case TsOrDsToDateForm::NullableDateCast:
        write_keyword(g, "CAST(");
        TW_CHECK(generate_guarded(g, n.this_));
        write_keyword(g, " AS ");
        // ClickHouse types reject NULL unless wrapped in Nullable, so the wrapper lets a NULL
        // operand through the cast. The type name is case-sensitive there and so bypasses
        // write_keyword.
        write(g, "Nullable(DATE))");
        return {};
      case TsOrDsToDateForm::Cast:
        break;
    }
    write_keyword(g, "CAST(");
    TW_CHECK(generate_guarded(g, n.this_));
    write_keyword(g, " AS DATE)");
    return {};
  }
  const std::string& format = *n.format;
  switch (f.ts_or_ds_to_date_formatted) {
    case TsOrDsToDateFormatted::TemplateFormat:
      // "%d/%m/%Y" becomes TO_DATE(x, 'DD/mm/yyyy').
      return write_format_call(g, "TO_DATE", n.this_, convert_strftime_to_template_format(format));
    case TsOrDsToDateFormatted::TokenFormat:
      return write_format_call(g, "TO_DATE", n.this_, convert_strftime_to_tokens(format, true));
    case TsOrDsToDateFormatted::UnixTimestampOf:
      // Works from the inside out: UNIX_TIMESTAMP reads the text by its format into seconds,
      // FROM_UNIXTIME writes them as a standard timestamp text, and TO_DATE takes the date from
      // that. The format is thus needed only in the innermost call.
      write_keyword(g, "TO_DATE(FROM_UNIXTIME(");
      TW_CHECK(write_format_call(g, "UNIX_TIMESTAMP", n.this_, convert_strftime_to_tokens(format, true)));
      write_keyword(g, "))");
      return {};
    case TsOrDsToDateFormatted::StrToTime:
    case TsOrDsToDateFormatted::CastOfStrToTime:
      break;
  }
  // Builds a temporary string-to-time node so that parsing by a format is written by the same code
  // as for a real one. The operand is copied and the source node stays as it was. The format is
  // handed on with its %-codes unconverted.
  Rec<Kind::StrToTime> conversion;
  conversion.this_ = n.this_;
  conversion.format = format;
  // The conversion is to a time, so one of the two forms wraps it in a cast to DATE; the other
  // writes it alone. The flag is tested before and after the inner call, so that the opening and
  // closing text stay paired.
  const bool cast = f.ts_or_ds_to_date_formatted == TsOrDsToDateFormatted::CastOfStrToTime;
  if (cast) write_keyword(g, "CAST(");
  TW_CHECK(generate_str_to_time(g, conversion));
  if (cast) write_keyword(g, " AS DATE)");
  return {};
}

}  // namespace tarnwick
