#include "generator/expressions/literals.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialects/mod.h"
#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/builtin_calls.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/operators.h"
#include "interval_text.h"
#include "parser/core/features.h"
#include "parser/expressions/interval_spans.h"
#include "text.h"
#include "tokens/backslash_escapes.h"
#include "tokens/tokenizer_settings.h"
#include "transforms/refusal.h"
#include "tree/number_literal.h"

namespace tarnwick {

namespace {

using L = ast::Literal;

// "CAST('text' AS type)": the text escaped by the target's string rules.
void write_cast_literal(Generator& g, std::string_view text, std::string_view type) {
  write(g, "CAST(");
  write_escaped_string(g, text);
  write(g, " AS ");
  write(g, type);
  write_char(g, ')');
}

// DATETIME keeps no fraction of a second: a text with one is cast to the
// type that holds it, 1 to 3 characters after the first '.' DATETIME(3),
// more DATETIME(6).
std::string_view datetime_type_for(std::string_view text) {
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos) return "DATETIME";
  std::size_t characters = 0;
  for (std::size_t i = dot + 1; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++characters;
  }
  if (characters == 0) return "DATETIME";
  return characters <= 3 ? "DATETIME(3)" : "DATETIME(6)";
}

// KEYWORD 'text'
void write_typed_string(Generator& g, std::string_view keyword, std::string_view text) {
  write_keyword(g, keyword);
  write_space(g);
  write_escaped_string(g, text);
}

// FUNCTION('text', 'format')
void write_conversion(Generator& g, std::string_view function, std::string_view text,
                      std::string_view format) {
  write(g, function);
  write_char(g, '(');
  write_escaped_string(g, text);
  write(g, ", ");
  write_escaped_string(g, format);
  write_char(g, ')');
}

bool carries_time_zone(std::string_view text) {
  const std::string lower = ascii_lower(text);
  static constexpr std::array<std::string_view, 16> kRegions = {
      "africa/", "america/", "antarctica/", "arctic/", "asia/",   "atlantic/", "australia/", "europe/",
      "indian/", "pacific/", "etc/",        "brazil/", "canada/", "chile/",    "mexico/",    "us/"};
  for (auto r : kRegions) {
    if (lower.find(r) != std::string::npos) return true;
  }
  static constexpr std::array<std::string_view, 27> kZones = {
      " utc", " gmt", " cet", " cest", " eet",  " eest", " wet",  " west", " est",
      " edt", " cst", " cdt", " mst",  " mdt",  " pst",  " pdt",  " ist",  " bst",
      " jst", " kst", " hkt", " sgt",  " aest", " aedt", " acst", " acdt", " awst"};
  for (auto z : kZones) {
    if (std::string_view(lower).ends_with(z)) return true;
  }
  const std::size_t space = lower.rfind(' ');
  if (space == std::string::npos) return false;
  const std::string_view offset = std::string_view(lower).substr(space + 1);
  if (offset.size() < 2 || (offset[0] != '+' && offset[0] != '-')) return false;
  for (char c : offset.substr(1)) {
    if (!((c >= '0' && c <= '9') || c == ':')) return false;
  }
  return true;
}

Status write_number(Generator& g, std::string_view text) {
  if (g.f().quote_hex_like_names && text.size() >= 3 && text[0] == '0' &&
      (text[1] == 'x' || text[1] == 'X')) {
    for (char c : text.substr(2)) {
      if (!is_hex_digit(c)) {
        generate_name(g, text, true);
        return {};
      }
    }
  }
  std::string cleaned;
  if (!g.f().keep_digit_separators && text.find('_') != std::string_view::npos) {
    for (char c : text) {
      if (c != '_') cleaned.push_back(c);
    }
    text = cleaned;
  }
  if (text.empty()) return {};
  if (text[0] == '.') {
    write_char(g, '0');
  } else if (text.starts_with("-.")) {
    write(g, "-0");
    text = text.substr(1);
  }
  write(g, text);
  return {};
}

void write_hex_number(Generator& g, std::string_view text) {
  if (!g.f().hex_numbers_as_written) {
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (!text.empty() && ec == std::errc() && end == text.data() + text.size()) {
      write(g, std::to_string(value));
      return;
    }
  }
  write(g, "0x");
  write(g, text);
}

// A byte string's value is its body as written (escapes and all, as the
// readers keep it): a backslash and the character after it are written as
// they stand, a lone backslash (plain data may carry one) and a quote are
// escaped, and the control characters are written as \x escapes of their
// bytes, so that the literal stays on one line.
void write_byte_string(Generator& g, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string& out = g.output;
  out += "b'";
  const auto hex_escape = [&](unsigned char b) {
    out += "\\x";
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 0xF]);
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b == '\\' && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x20 &&
        static_cast<unsigned char>(text[i + 1]) < 0x7F) {
      out.push_back('\\');
      out.push_back(text[i + 1]);
      ++i;
    } else if (b == '\'') {
      out += "\\'";
    } else if (b == '\\') {
      out += "\\\\";
    } else if (b < 0x20 || b == 0x7F) {
      hex_escape(b);
    } else if (b == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      // A C1 control character: its two bytes.
      hex_escape(b);
      hex_escape(static_cast<unsigned char>(text[i + 1]));
      ++i;
    } else {
      out.push_back(static_cast<char>(b));
    }
    ++i;
  }
  out.push_back('\'');
}

// An escape string for a target without them: its value, written as the
// target's plain string. A body that holds no text value is reported and
// written as it was read.
Status write_escape_string_value(Generator& g, std::string_view body) {
  if (const std::optional<std::string> value = escape_string_value(body)) {
    write_escaped_string(g, *value);
    return {};
  }
  TW_CHECK(report_unsupported(g, "Escape string without a text value"));
  write_escaped_string(g, body);
  return {};
}

// The quote character of a triple-quoted string: an apostrophe or a
// double quote; anything else falls back to the apostrophe.
char triple_quote_char(std::string_view q) { return q == "\"" ? '"' : '\''; }

// A hexadecimal string as the target spells one; the tokenizer keeps only
// hexadecimal digits in it.
void write_hex_string(Generator& g, const GeneratorFeatures& f, const std::string& digits) {
  switch (f.hex_string) {
    case HexStringForm::UpperX:
      write(g, "X");
      write_escaped_string(g, digits);
      break;
    case HexStringForm::ZeroX:
      write(g, "0x");
      write(g, digits);
      break;
    case HexStringForm::ZeroXOrQuotedEmpty:
      if (digits.empty()) {
        write(g, "X''");
      } else {
        write(g, "0x");
        write(g, digits);
      }
      break;
    case HexStringForm::LowerX:
      write(g, "x");
      write_escaped_string(g, digits);
      break;
    case HexStringForm::Call:
      write_keyword(g, f.hex_string_function);
      write_char(g, '(');
      write_escaped_string(g, digits);
      write_char(g, ')');
      break;
  }
}

}  // namespace

Status generate_typed_literal(Generator& g, const Rec<Kind::Literal>& literal) {
  const GeneratorFeatures& f = g.f();
  return std::visit(
      [&](const auto& v) -> Status {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, L::String>) {
          write_escaped_string(g, v._0);
        } else if constexpr (std::is_same_v<V, L::Number>) {
          return write_number(g, v._0);
        } else if constexpr (std::is_same_v<V, L::HexString>) {
          write_hex_string(g, f, v._0);
        } else if constexpr (std::is_same_v<V, L::QuotedHexString>) {
          // A target that writes 0x41 tells the two forms apart: the quoted
          // one keeps its reading there (a whole count of digits; X'141'
          // is refused).
          if (f.hex_string == HexStringForm::ZeroXOrQuotedEmpty && v._0.size() % 2 == 0) {
            write(g, "X");
            write_escaped_string(g, v._0);
          } else {
            write_hex_string(g, f, v._0);
          }
        } else if constexpr (std::is_same_v<V, L::HexNumber>) {
          write_hex_number(g, v._0);
        } else if constexpr (std::is_same_v<V, L::BitString>) {
          // A target that reads no X'..' reads no B'..' either: the same
          // bytes through its call.
          if (f.hex_string == HexStringForm::Call) {
            if (const std::optional<std::string> digits = bit_string_hex_digits(v._0)) {
              write_keyword(g, f.hex_string_function);
              write_char(g, '(');
              write_escaped_string(g, *digits);
              write_char(g, ')');
              return {};
            }
          }
          write(g, "B");
          write_escaped_string(g, v._0);
        } else if constexpr (std::is_same_v<V, L::ByteString>) {
          write_byte_string(g, v._0);
        } else if constexpr (std::is_same_v<V, L::NationalString>) {
          if (f.national_prefix) write_char(g, 'N');
          write_escaped_string(g, v._0);
        } else if constexpr (std::is_same_v<V, L::Date>) {
          switch (f.date_literal) {
            case DateLiteralForm::Cast:
              write_cast_literal(g, v._0, "DATE");
              break;
            case DateLiteralForm::ToDate:
              write_conversion(g, "TO_DATE", v._0, "YYYY-MM-DD");
              break;
            case DateLiteralForm::Typed:
              write_typed_string(g, "DATE", v._0);
              break;
          }
        } else if constexpr (std::is_same_v<V, L::Time>) {
          switch (f.time_literal) {
            case TimeLiteralForm::CastTime:
              write_cast_literal(g, v._0, "TIME");
              break;
            case TimeLiteralForm::CastTime6:
              write_cast_literal(g, v._0, "TIME(6)");
              break;
            case TimeLiteralForm::Typed:
              write_typed_string(g, "TIME", v._0);
              break;
          }
        } else if constexpr (std::is_same_v<V, L::Timestamp>) {
          switch (f.timestamp_literal) {
            case TimestampLiteralForm::CastTimestamp:
              write_cast_literal(g, v._0, "TIMESTAMP");
              break;
            case TimestampLiteralForm::CastTimestampKeepEpoch:
              if (v._0 == "epoch") {
                write_typed_string(g, "TIMESTAMP", v._0);
              } else {
                write_cast_literal(g, v._0, "TIMESTAMP");
              }
              break;
            case TimestampLiteralForm::CastDatetime:
              write_cast_literal(g, v._0, datetime_type_for(v._0));
              break;
            case TimestampLiteralForm::CastZoneAware:
              write_cast_literal(g, v._0, carries_time_zone(v._0) ? "TIMESTAMP WITH TIME ZONE" : "TIMESTAMP");
              break;
            case TimestampLiteralForm::CastDatetime2:
              write_cast_literal(g, v._0, "DATETIME2");
              break;
            case TimestampLiteralForm::ToTimestamp:
              write_conversion(g, "TO_TIMESTAMP", v._0, "YYYY-MM-DD HH24:MI:SS.FF6");
              break;
            case TimestampLiteralForm::CastNullableDateTime:
              write_cast_literal(g, v._0, "Nullable(DateTime)");
              break;
            case TimestampLiteralForm::CastTimestampNtz:
              write_cast_literal(g, v._0, "TIMESTAMP_NTZ");
              break;
            case TimestampLiteralForm::Typed:
              write_typed_string(g, "TIMESTAMP", v._0);
              break;
          }
        } else if constexpr (std::is_same_v<V, L::Datetime>) {
          switch (f.datetime_literal) {
            case DatetimeLiteralForm::CastDatetime:
              write_cast_literal(g, v._0, "DATETIME");
              break;
            case DatetimeLiteralForm::CastTimestamp:
              write_cast_literal(g, v._0, "TIMESTAMP");
              break;
            case DatetimeLiteralForm::TypedTimestamp:
              write_typed_string(g, "TIMESTAMP", v._0);
              break;
            case DatetimeLiteralForm::Typed:
              write_typed_string(g, "DATETIME", v._0);
              break;
          }
        } else if constexpr (std::is_same_v<V, L::TripleQuotedString>) {
          if (f.triple_quoted_as_plain_string) {
            write_escaped_string(g, v._0);
          } else {
            // Only a target that reads three quotes as a string opener gets
            // them (elsewhere three double quotes open a quoted name), and
            // the body cannot hold three quote characters in a row, or the
            // literal would end early; otherwise a plain string is written.
            const char q = triple_quote_char(v._1);
            const std::string three(3, q);
            const TokenizerSettings& read =
                *dialect_for_type(g.target().value_or(DialectType::Generic)).tokenizer_settings;
            if (!read.quotes.contains(three) || v._0.find(three) != std::string::npos ||
                v._0.ends_with(std::string(1, q))) {
              write_escaped_string(g, v._0);
            } else {
              write(g, three);
              write(g, v._0);
              write(g, three);
            }
          }
        } else if constexpr (std::is_same_v<V, L::EscapeString>) {
          std::string_view text = v._0;
          if (text.starts_with("e:") || text.starts_with("E:")) text = text.substr(2);
          if (f.escape_string == EscapeStringForm::Plain) return write_escape_string_value(g, text);
          std::string& out = g.output;
          out += f.escape_string == EscapeStringForm::LowerE ? "e'" : "E'";
          for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\'') {
              // An escaped apostrophe is written doubled: after a backslash
              // a target with backslash escapes would end the string at a
              // second apostrophe.
              out += "''";
              ++i;
            } else if (text[i] == '\\' && i + 1 < text.size()) {
              // A backslash escape stays as written, with the character it
              // escapes, so it cannot escape the closing quote.
              out.push_back(text[i]);
              out.push_back(text[++i]);
            } else if (text[i] == '\\') {
              out += "\\\\";
            } else {
              if (text[i] == '\'') out.push_back('\'');
              out.push_back(text[i]);
            }
          }
          out.push_back('\'');
        } else if constexpr (std::is_same_v<V, L::DollarString>) {
          std::string_view text = v._0;
          const std::size_t nul = text.find('\0');
          const std::string_view body = nul == std::string_view::npos ? text : text.substr(nul + 1);
          // The body is plain characters; the target's escapes keep every
          // one of them, a backslash included, inside the literal.
          write_escaped_string(g, body);
        } else if constexpr (std::is_same_v<V, L::RawString>) {
          write_escaped_string(g, v._0);
        }
        return {};
      },
      literal.value);
}

std::string_view interval_unit_word(ast::IntervalUnit unit, bool plural) {
  static constexpr std::array<std::string_view, 11> kSingular = {
      "YEAR",   "QUARTER", "MONTH",       "WEEK",        "DAY",       "HOUR",
      "MINUTE", "SECOND",  "MILLISECOND", "MICROSECOND", "NANOSECOND"};
  static constexpr std::array<std::string_view, 11> kPlural = {
      "YEARS",   "QUARTERS", "MONTHS",       "WEEKS",        "DAYS",       "HOURS",
      "MINUTES", "SECONDS",  "MILLISECONDS", "MICROSECONDS", "NANOSECONDS"};
  const auto i = static_cast<std::size_t>(unit);
  return i < kSingular.size() ? (plural ? kPlural[i] : kSingular[i]) : std::string_view();
}

void write_interval_unit(Generator& g, ast::IntervalUnit unit, bool plural) {
  write_keyword(g, interval_unit_word(unit, plural));
}

namespace {

// The digits of the leading field of an interval's text ('100' and '-100 5'
// have 3); 0 for an amount that is no string literal.
std::uint32_t leading_field_digits(const Expression* amount) {
  const auto* literal = amount ? amount->get_if<Kind::Literal>() : nullptr;
  const auto* text = literal ? std::get_if<L::String>(&literal->value) : nullptr;
  if (!text) return 0;
  std::string_view t = text->_0;
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) t.remove_prefix(1);
  std::uint32_t digits = 0;
  while (digits < t.size() && t[digits] >= '0' && t[digits] <= '9') ++digits;
  return digits;
}

// The count of digits of the leading field, for a target that writes one:
// the digits of the text where they pass the default of 2 (INTERVAL '100'
// DAY is refused there, INTERVAL '100' DAY(3) is not).
void write_field_precision(Generator& g, const Expression* amount) {
  if (!g.f().interval_field_precision) return;
  const std::uint32_t digits = leading_field_digits(amount);
  if (digits <= 2 || digits > 9) return;
  write_char(g, '(');
  write(g, std::to_string(digits));
  write_char(g, ')');
}

// The digits after the point of an interval's text ('4 5:12:10.2223334'
// has 7); 0 for an amount that is no string literal.
std::uint32_t fraction_digits(const Expression* amount) {
  const auto* literal = amount ? amount->get_if<Kind::Literal>() : nullptr;
  const auto* text = literal ? std::get_if<L::String>(&literal->value) : nullptr;
  if (!text) return 0;
  const std::size_t point = text->_0.rfind('.');
  if (point == std::string::npos) return 0;
  std::uint32_t digits = 0;
  for (std::size_t i = point + 1; i < text->_0.size() && text->_0[i] >= '0' && text->_0[i] <= '9'; ++i)
    ++digits;
  return digits;
}

// The count of a span's last SECOND, for a target that writes one: the
// fraction's digits where they pass the default of 6.
void write_fraction_precision(Generator& g, ast::IntervalUnit last, const Expression* amount) {
  if (!g.f().interval_field_precision || last != ast::IntervalUnit::Second) return;
  const std::uint32_t digits = fraction_digits(amount);
  if (digits <= 6 || digits > 9) return;
  write_char(g, '(');
  write(g, std::to_string(digits));
  write_char(g, ')');
}

}  // namespace

Status generate_interval_unit(Generator& g, const ast::IntervalUnitSpec& unit, const Expression* amount) {
  return std::visit(
      [&](const auto& v) -> Status {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, ast::IntervalUnitSpec::Simple>) {
          write_interval_unit(g, v.unit, v.use_plural && g.s().plural_interval_units);
          write_field_precision(g, amount);
        } else if constexpr (std::is_same_v<V, ast::IntervalUnitSpec::Span>) {
          // Targets that read HOUR_MINUTE have no HOUR TO MINUTE.
          if (g.target() && parser_features(*g.target()).underscore_interval_spans) {
            if (auto word = underscore_interval_word(v._0.this_, v._0.expression)) {
              write_keyword(g, *word);
              return {};
            }
          }
          write_interval_unit(g, v._0.this_, false);
          write_field_precision(g, amount);
          write_space(g);
          write_keyword(g, "TO");
          write_space(g);
          write_interval_unit(g, v._0.expression, false);
          write_fraction_precision(g, v._0.expression, amount);
        } else if constexpr (std::is_same_v<V, ast::IntervalUnitSpec::ExprSpan>) {
          TW_CHECK(generate_guarded(g, v._0.this_));
          write_space(g);
          write_keyword(g, "TO");
          write_space(g);
          TW_CHECK(generate_guarded(g, v._0.expression));
        } else {
          TW_CHECK(generate_guarded(g, v._0));
        }
        return {};
      },
      unit.value);
}

namespace {

// The text of a day-time span ('1:30' HOUR TO MINUTE, '-2 3' DAY TO HOUR)
// as the text of DAY TO SECOND ('0 1:30:00', '-2 3:00:00'): the fields the
// span leaves out before it are 0, those after it 00. Nothing for a span of
// years and months, a text that is not a literal, or one whose fields are
// not whole numbers in the span's count (the seconds may have a fraction).
std::optional<std::string> day_to_second_text(const ast::IntervalSpan& span,
                                              const std::optional<Expression>& amount) {
  using U = ast::IntervalUnit;
  static constexpr U kOrder[] = {U::Day, U::Hour, U::Minute, U::Second};
  std::size_t first = std::size(kOrder);
  std::size_t last = std::size(kOrder);
  for (std::size_t i = 0; i < std::size(kOrder); ++i) {
    if (kOrder[i] == span.this_) first = i;
    if (kOrder[i] == span.expression) last = i;
  }
  if (first >= last || last == std::size(kOrder)) return std::nullopt;
  const auto* literal = amount ? amount->get_if<Kind::Literal>() : nullptr;
  const auto* text = literal ? std::get_if<L::String>(&literal->value) : nullptr;
  if (!text) return std::nullopt;
  std::string_view t = text->_0;
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  // The seconds, the last field of DAY TO SECOND, may have a fraction.
  const std::optional<IntervalTextFields> split = split_interval_text(t, " :", 3 - first);
  if (!split) return std::nullopt;
  const std::vector<std::string_view>& fields = split->fields;
  if (fields.size() != last - first + 1) return std::nullopt;
  std::string out = split->negative ? "-" : "";
  for (std::size_t i = 0; i < std::size(kOrder); ++i) {
    if (i == 1) out += ' ';
    if (i > 1) out += ':';
    if (i < first) {
      out += '0';
    } else if (i > last) {
      out += "00";
    } else {
      out += fields[i - first];
    }
  }
  return out;
}

// An amount the target's INTERVAL reads only in parentheses: any but a
// literal or a parenthesis, and a number with a sign (INTERVAL (-1) DAY).
bool amount_in_parentheses(const Expression& amount) {
  if (amount.is(Kind::Paren)) return false;
  const auto* literal = amount.get_if<Kind::Literal>();
  if (!literal) return true;
  const auto* number = std::get_if<L::Number>(&literal->value);
  return number && !number->_0.empty() && (number->_0.front() == '-' || number->_0.front() == '+');
}

}  // namespace

Status generate_interval(Generator& g, const Rec<Kind::Interval>& interval) {
  if (g.f().interval_spans_as_day_to_second && interval.unit) {
    if (const auto* span = std::get_if<ast::IntervalUnitSpec::Span>(&interval.unit->value)) {
      const bool kept =
          (span->_0.this_ == ast::IntervalUnit::Year && span->_0.expression == ast::IntervalUnit::Month) ||
          (span->_0.this_ == ast::IntervalUnit::Day && span->_0.expression == ast::IntervalUnit::Second);
      if (!kept) {
        if (std::optional<std::string> text = day_to_second_text(span->_0, interval.this_)) {
          write_keyword(g, "INTERVAL");
          write_space(g);
          write_escaped_string(g, *text);
          write_space(g);
          write_keyword(g, "DAY TO SECOND");
          return {};
        }
        TW_CHECK(refuse(g, "INTERVAL spans other than YEAR TO MONTH and DAY TO SECOND"));
      }
    }
  }
  // A target whose spans are one word (DAY_SECOND) reads no fraction in a
  // span to SECOND: the text's fraction goes in six digits to the span to
  // MICROSECOND ('4 5:12:10.5' DAY_MICROSECOND is 4 5:12:10.500000); one
  // finer than a microsecond cannot be kept. A source of such spans reads
  // the text as the target does.
  const auto source = g.source_dialect();
  if (g.target() && parser_features(*g.target()).underscore_interval_spans && source &&
      !parser_features(*source).underscore_interval_spans && interval.unit && interval.this_) {
    const auto* span = std::get_if<ast::IntervalUnitSpec::Span>(&interval.unit->value);
    const std::uint32_t digits = fraction_digits(&*interval.this_);
    if (span && span->_0.expression == ast::IntervalUnit::Second && digits > 0) {
      if (digits > 6) {
        TW_CHECK(refuse(g, "an INTERVAL fraction finer than a microsecond"));
      } else if (auto word = underscore_interval_word(span->_0.this_, ast::IntervalUnit::Microsecond)) {
        std::string text = std::get<L::String>(interval.this_->get<Kind::Literal>().value)._0;
        text.insert(text.rfind('.') + 1 + digits, 6 - digits, '0');
        write_keyword(g, "INTERVAL");
        write_space(g);
        write_escaped_string(g, text);
        write_space(g);
        write_keyword(g, *word);
        return {};
      }
    }
  }
  const auto* simple =
      interval.unit ? std::get_if<ast::IntervalUnitSpec::Simple>(&interval.unit->value) : nullptr;
  if (g.s().interval_unit_inside_string && simple && interval.this_) {
    if (const auto* lit = interval.this_->get_if<Kind::Literal>()) {
      if (const auto* str = std::get_if<L::String>(&lit->value)) {
        write_keyword(g, "INTERVAL");
        write_space(g);
        std::string text = str->_0;
        text.push_back(' ');
        text += interval_unit_word(simple->unit, simple->use_plural && g.s().plural_interval_units);
        write_escaped_string(g, text);
        return {};
      }
    }
  }
  const bool bare = g.f().interval_expression_spans_bare && interval.unit &&
                    std::holds_alternative<ast::IntervalUnitSpec::ExprSpan>(interval.unit->value) &&
                    (!interval.this_ || !interval.this_->is(Kind::Literal));
  if (!bare) {
    write_keyword(g, "INTERVAL");
    if (interval.this_) write_space(g);
  }
  if (interval.this_) {
    const Expression& amount = *interval.this_;
    bool wrap = false;
    if (g.f().interval_amount_parenthesized) {
      wrap = amount_in_parentheses(amount);
    } else if (interval.unit) {
      switch (amount.kind()) {
        case Kind::Add:
        case Kind::Sub:
        case Kind::Mul:
        case Kind::Div:
        case Kind::Mod:
        case Kind::BitwiseAnd:
        case Kind::BitwiseOr:
        case Kind::BitwiseXor:
          wrap = true;
          break;
        default:
          break;
      }
    }
    if (wrap) write_char(g, '(');
    TW_CHECK(generate_guarded(g, amount));
    if (wrap) write_char(g, ')');
  }
  if (interval.unit) {
    if (interval.this_ || !bare) write_space(g);
    TW_CHECK(generate_interval_unit(g, *interval.unit, interval.this_ ? &*interval.this_ : nullptr));
  }
  return {};
}

Status generate_date_add_sub(Generator& g, const Rec<Kind::DateAdd>& node, std::string_view name) {
  if (g.f().date_add_as_interval_arithmetic) {
    TW_CHECK(generate_leading_operand(g, &node, node.this_));
    write(g, name == "DATE_SUB" ? " - " : " + ");
    write_keyword(g, "INTERVAL");
    write_space(g);
    TW_TRY(std::string amount, generate_to_string(g, node.interval));
    amount.push_back(' ');
    amount += interval_unit_word(node.unit, false);
    write_escaped_string(g, amount);
    return {};
  }
  // d + INTERVAL (n) HOUR where the target's DATE_ADD adds days only.
  if (g.f().date_add_interval_as_operator && !g.f().date_add_unit_first) {
    TW_CHECK(generate_leading_operand(g, &node, node.this_));
    write(g, name == "DATE_SUB" ? " - " : " + ");
    write_keyword(g, "INTERVAL");
    write_space(g);
    const bool wrap = g.f().interval_amount_parenthesized && amount_in_parentheses(node.interval);
    if (wrap) write_char(g, '(');
    TW_CHECK(generate_guarded(g, node.interval));
    if (wrap) write_char(g, ')');
    write_space(g);
    write_interval_unit(g, node.unit, false);
    return {};
  }
  // The unit-first family has DATE_ADD only: a subtraction adds the
  // negated amount.
  const bool negated = g.f().date_add_unit_first && name == "DATE_SUB";
  // A call some targets lack (Oracle adds intervals with +).
  TW_CHECK(check_typed_call(g, negated ? std::string_view("DATE_ADD") : name));
  write_keyword(g, negated ? std::string_view("DATE_ADD") : name);
  write_char(g, '(');
  if (g.f().date_add_unit_first) {
    write_escaped_string(g, interval_unit_word(node.unit, false));
    write(g, ", ");
    if (negated) write_char(g, '-');
    if (is_integer_expression(node.interval)) {
      // "-(...)" unless a plain number or column follows: "--" would start a comment.
      const auto* number = node.interval.get_if<Kind::Literal>();
      const auto* digits = number ? std::get_if<ast::Literal::Number>(&number->value) : nullptr;
      const bool bare =
          (digits && !digits->_0.empty() && digits->_0.front() != '-') || node.interval.is(Kind::Column);
      if (negated && !bare) write_char(g, '(');
      TW_CHECK(generate_guarded(g, node.interval));
      if (negated && !bare) write_char(g, ')');
    } else {
      write_keyword(g, "CAST");
      write_char(g, '(');
      TW_CHECK(generate_guarded(g, node.interval));
      write_space(g);
      write_keyword(g, "AS");
      write_space(g);
      write_keyword(g, "BIGINT");
      write_char(g, ')');
    }
    write(g, ", ");
    TW_CHECK(generate_guarded(g, node.this_));
  } else {
    TW_CHECK(generate_first_argument(g, node.this_));
    write(g, ", ");
    write_keyword(g, "INTERVAL");
    write_space(g);
    TW_CHECK(generate_guarded(g, node.interval));
    write_space(g);
    write_interval_unit(g, node.unit, false);
  }
  write_char(g, ')');
  return {};
}

}  // namespace tarnwick
