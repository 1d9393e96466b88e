// Date and number formatting calls: TIME_TO_STR under each target's name
// with the format in the target's notation, UNIX_TO_STR, DATE_FORMAT /
// FORMAT_DATE, FORMAT, TO_CHAR, TO_NUMBER and the Teradata FORMAT phrase.
#include <string>

#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/builtin_calls.h"
#include "generator/core/features.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/date_formats.h"
#include "generator/functions/generic_forms.h"
#include "generator/functions/writers.h"
#include "transforms/exasol/date_format.h"
#include "transforms/format_tokens.h"
#include "transforms/refusal.h"

namespace tarnwick {

namespace {

// Whether every %-code of `format` is one of year, month, day, hour,
// minute and second, whose spellings all the template notations share.
bool has_only_basic_codes(std::string_view format) {
  // A "%" with nothing after it is no code at all, so the format fails here before the next
  // character is read.
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (i + 1 == format.size()) return false;
    // The increment steps past the code letter, so it is judged once and not read again as text.
    // "%Y-%m" passes, while "%b %Y" fails at 'b', and "%-d" and "%%" fail because '-' and '%' are
    // not in the list.
    const char c = format[++i];
    if (c != 'Y' && c != 'y' && c != 'm' && c != 'd' && c != 'H' && c != 'M' && c != 'S') return false;
  }
  return true;
}

// NAME(x, 'format') with the name under the keyword-case rule.
Status write_format_call(Generator& g, std::string_view name, const Expression& x, std::string_view format,
                         const std::optional<Expression>& culture = std::nullopt) {
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, x));
  write(g, ", ");
  write_escaped_string(g, format);
  // The culture is an expression and not text, so it is generated instead of quoted. It can only
  // be the third argument, after the format.
  if (culture) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, *culture));
  }
  write_char(g, ')');
  return {};
}

// Whether every %-code of `format` is one SQLite's STRFTIME writes as the
// strftime codes read: the numbers of the date and the clock, the day of
// the year and of the week, and %%.
bool strftime_codes_of_sqlite(std::string_view format) {
  // %f is left out on purpose of the list: SQLite writes it as seconds with a fraction (SS.SSS),
  // not as the fraction alone.
  constexpr std::string_view kCodes = "YmdHMSjw%";
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    // The size test must come before the lookup, since the increment may have reached the end. In
    // "%Y%%" the loop takes Y, then the second '%', and returns true; "%b" returns false.
    if (++i == format.size() || kCodes.find(format[i]) == std::string_view::npos) return false;
  }
  return true;
}

}  // namespace

// Each target form picks a name, an argument order and a notation for the format. The forms return
// from inside the switch; those that break out of it end in the plain TIME_TO_STR call at the
// bottom.
TW_WRITER(TimeToStr) {
  // No form below takes a time zone: writing the call without it would
  // format another instant.
  if (n.zone) return unsupported_for_dialect_error(g, "TIME_TO_STR with a time zone");
  const std::string_view format = n.format;
  // A format without '%' is taken to be in the pattern letters of the target already. Some forms
  // then write it unconverted, and formatDateTime, which reads %-codes, rejects it.
  const bool percent = format.find('%') != std::string_view::npos;
  switch (g.f().time_to_str_form) {
    case TimeToStrForm::ToCharTemplate:
      return write_format_call(g, "TO_CHAR", n.this_, convert_strftime_to_template(format));
    case TimeToStrForm::DateFormat:
      return write_format_call(g, "DATE_FORMAT", n.this_, format);
    case TimeToStrForm::DateFormatTokens:
      return write_format_call(g, "DATE_FORMAT", n.this_, convert_strftime_to_tokens(format, true));
    case TimeToStrForm::ToCharTokens:
      return write_format_call(g, "TO_CHAR", n.this_, convert_strftime_to_tokens(format, true));
    case TimeToStrForm::ToCharExasol: {
      ConvertedFormat model = convert_format_to_exasol(format);
      // When the conversion is not exact, refuse decides whether generation stops. If it lets the
      // call through, the converted text is written as far as the conversion could carry it.
      if (!model.exact) TW_CHECK(refuse(g, "TO_CHAR with these format codes"));
      return write_format_call(g, "TO_CHAR", n.this_, model.text);
    }
    case TimeToStrForm::ToCharBasicCodes:
      if (!percent) return write_format_call(g, "TO_CHAR", n.this_, format);
      // Only codes with a sure template spelling reach the conversion: "%Y-%m-%d" goes on, while
      // "%j" ends in an error instead of a template that may mean something else.
      if (!has_only_basic_codes(format)) {
        return unsupported_for_dialect_error(g, "TO_CHAR with these format codes");
      }
      return write_format_call(g, "TO_CHAR", n.this_, convert_strftime_to_template(format));
    case TimeToStrForm::TsqlFormat: {
      if (!percent) return write_format_call(g, "FORMAT", n.this_, format, n.culture);
      // T-SQL's FORMAT reads .NET patterns, so the %-codes are converted to that notation. The
      // culture goes along in both branches, because it decides how names of months and days are
      // spelled.
      ConvertedFormat pattern = convert_format(format, FormatStyle::Strftime, FormatStyle::DotNet);
      if (!pattern.exact) TW_CHECK(refuse(g, "FORMAT with these format codes"));
      return write_format_call(g, "FORMAT", n.this_, pattern.text, n.culture);
    }
    case TimeToStrForm::Strftime:
      return write_format_call(g, "STRFTIME", n.this_, format);
    case TimeToStrForm::FormatDateTime:
      if (!percent)
        return unsupported_for_dialect_error(g, "formatDateTime with a format in pattern letters");
      // A case-sensitive name, written as it stands.
      write(g, "formatDateTime(");
      TW_CHECK(generate_first_argument(g, n.this_));
      write(g, ", ");
      write_escaped_string(g, format);
      write_char(g, ')');
      return {};
    case TimeToStrForm::ToCharStrftime:
      // Written with write and not write_keyword, so the name stays in lower case whatever the
      // keyword-case rule says.
      write(g, "to_char(");
      TW_CHECK(generate_first_argument(g, n.this_));
      write(g, ", ");
      write_escaped_string(g, format);
      write_char(g, ')');
      return {};
    case TimeToStrForm::FormatDateFirst:
      write_keyword(g, "FORMAT_DATE");
      write_char(g, '(');
      write_escaped_string(g, format);
      write(g, ", ");
      // The value is the second argument here, so it is generated as an ordinary guarded operand
      // and not through generate_first_argument.
      TW_CHECK(generate_guarded(g, n.this_));
      write_char(g, ')');
      return {};
    case TimeToStrForm::StrftimeFormatFirst:
      // The test runs before any text is written, so the fallback below can still write a whole
      // call of its own.
      if (!strftime_codes_of_sqlite(format)) {
        // Below raise the call is written as it stands, after its note.
        TW_CHECK(refuse(g, "TIME_TO_STR with format codes that STRFTIME lacks"));
        break;
      }
      write_keyword(g, "STRFTIME");
      write_char(g, '(');
      write_escaped_string(g, format);
      write(g, ", ");
      TW_CHECK(generate_guarded(g, n.this_));
      write_char(g, ')');
      return {};
    case TimeToStrForm::TimeToStr:
      break;
  }
  // Reached for targets that keep the neutral name and for an STRFTIME that was refused but let
  // through. The format is written with its codes unconverted.
  return write_format_call(g, "TIME_TO_STR", n.this_, format);
}

TW_WRITER(UnixToStr) {
  switch (g.f().unix_to_str_form) {
    // Both forms turn the seconds into a timestamp first and format that:
    // STRFTIME(TO_TIMESTAMP(x), 'f') or DATE_FORMAT(FROM_UNIXTIME(x), 'f').
    case UnixToStrForm::StrftimeOfTimestamp:
    case UnixToStrForm::DateFormatOfUnixtime:
      // These calls need a format: without one the text would be empty.
      if (!n.format) return unsupported_for_dialect_error(g, "UNIX_TO_STR without a format");
      {
        const bool duckdb = g.f().unix_to_str_form == UnixToStrForm::StrftimeOfTimestamp;
        write_keyword(g, duckdb ? "STRFTIME" : "DATE_FORMAT");
        write_char(g, '(');
        write_keyword(g, duckdb ? "TO_TIMESTAMP" : "FROM_UNIXTIME");
        write_char(g, '(');
        TW_CHECK(generate_first_argument(g, n.this_));
        // This closes the inner conversion call; the format belongs to the outer one.
        write(g, "), ");
        write_escaped_string(g, *n.format);
        write_char(g, ')');
      }
      return {};
    case UnixToStrForm::FromUnixtime:
    case UnixToStrForm::FromUnixtimeDefaultOmitted: {
      write_keyword(g, "FROM_UNIXTIME");
      write_char(g, '(');
      TW_CHECK(generate_first_argument(g, n.this_));
      // FROM_UNIXTIME writes this format by default, so leaving it out changes nothing. The
      // comparison is exact: "yyyy-MM-dd" alone is still written, and so is the default itself
      // under the FromUnixtime form.
      const bool omitted = g.f().unix_to_str_form == UnixToStrForm::FromUnixtimeDefaultOmitted && n.format &&
                           *n.format == "yyyy-MM-dd HH:mm:ss";
      if (n.format && !omitted) {
        write(g, ", ");
        write_escaped_string(g, *n.format);
      }
      write_char(g, ')');
      return {};
    }
    case UnixToStrForm::UnixToStr:
      break;
  }
  // The neutral call can stand without a format, unlike the nested forms above.
  write_keyword(g, "UNIX_TO_STR");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, n.this_));
  if (n.format) {
    write(g, ", ");
    write_escaped_string(g, *n.format);
  }
  write_char(g, ')');
  return {};
}

TW_WRITER(DateFormat) { return generate_call(g, "DATE_FORMAT", {call_arg(n.this_), call_arg(n.format)}); }

TW_WRITER(FormatDate) { return generate_call(g, "FORMAT_DATE", {call_arg(n.this_), call_arg(n.format)}); }

// Numbers share the layout of the date calls: value, format, then the culture if there is one.
TW_WRITER(NumberToStr) { return write_format_call(g, "FORMAT", n.this_, n.format, n.culture); }

TW_WRITER(ToChar) {
  write_keyword(g, "TO_CHAR");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, n.this_));
  if (n.format) {
    write(g, ", ");
    write_escaped_string(g, *n.format);
  }
  if (n.nlsparam) {
    // The arguments go by position. Without this test the NLS parameter would be written second,
    // where TO_CHAR reads a format.
    if (!n.format)
      return unsupported_for_dialect_error(g, "TO_CHAR with an argument left out before a later one");
    write(g, ", ");
    TW_CHECK(generate_guarded(g, *n.nlsparam));
  }
  write_char(g, ')');
  return {};
}

namespace {

// Compares the text of a number literal, not its value: "38" matches 38 but not 38.0. An absent
// argument, a string '38' or a computed expression gives false.
bool is_number_text(const std::optional<Expression>& e, std::string_view text) {
  if (!e) return false;
  const auto* literal = e->get_if<Kind::Literal>();
  const auto* number = literal ? std::get_if<ast::Literal::Number>(&literal->value) : nullptr;
  return number && number->_0 == text;
}

}  // namespace

TW_WRITER(ToNumber) {
  const std::string_view name = is_safe_variant(n.safe) ? "TRY_TO_NUMBER" : "TO_NUMBER";
  // TO_NUMBER(x, 38) and TO_NUMBER(x, 38, 0) shrink to TO_NUMBER(x) where the target has these
  // defaults, while TO_NUMBER(x, 38, 2) keeps both numbers. A format or NLS parameter turns the
  // shortening off. With no precision the flag is false too, but then the loop below finds no
  // precision to write.
  const bool defaults = g.f().to_number_default_precision_omitted && !n.format && !n.nlsparam &&
                        is_number_text(n.precision, "38") && (!n.scale || is_number_text(n.scale, "0"));
  // The check uses the name chosen above, so TRY_TO_NUMBER and TO_NUMBER are judged separately,
  // and it runs before any text is written.
  TW_CHECK(check_typed_call(g, name));
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, n.this_));
  // Each present argument in order: a format is a string, a precision a
  // number, so an absent format leaves no doubt about what follows.
  if (!defaults) {
    // The list holds pointers to the optional members, so *e asks whether an argument is present
    // and **e is the expression itself.
    for (const auto* e : {&n.format, &n.nlsparam, &n.precision, &n.scale}) {
      if (!*e) continue;
      write(g, ", ");
      TW_CHECK(generate_guarded(g, **e));
    }
  }
  write_char(g, ')');
  return {};
}

// The phrase follows its value instead of wrapping it, as in x (FORMAT 'f'), so the operand is
// written before any parenthesis.
TW_WRITER(FormatPhrase) {
  TW_CHECK(generate_guarded(g, n.this_));
  write(g, " (");
  write_keyword(g, "FORMAT");
  write_space(g);
  write_escaped_string(g, n.format);
  write_char(g, ')');
  return {};
}

}  // namespace tarnwick
