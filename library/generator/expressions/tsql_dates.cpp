/*
 * Writes date-part extraction, date truncation and format-driven conversion as T-SQL. For the
 * first two, a planning function turns the unit's text into a TsqlDatePart and a writing function
 * turns that plan into a DATEPART or DATETRUNC call, or into arithmetic where T-SQL has no such
 * part. Conversion looks its format up in a table of CONVERT styles and falls back to CAST. What
 * has no T-SQL counterpart is noted as unsupported and still written in the nearest form. The only
 * shared data are the two constant tables, so calls do not depend on one another.
 */
#include "generator/expressions/tsql_dates.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/records.h"
#include "generator/core/sources.h"
#include "generator/expressions/date_parts.h"
#include "text.h"
#include "tokens/date_part_words.h"

namespace tarnwick {

namespace {

using Form = TsqlDatePart::Form;

// ----------------------------------------------------------- white space

// Length of the UTF-8 white-space character at the start of `s`, or 0.
std::size_t leading_space(std::string_view s) {
  if (s.empty()) return 0;
  const auto c = static_cast<unsigned char>(s[0]);
  if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
  // The two-byte spaces are U+0085 and U+00A0.
  if (c == 0xC2 && s.size() >= 2) {
    const auto d = static_cast<unsigned char>(s[1]);
    return (d == 0x85 || d == 0xA0) ? 2 : 0;
  }
  if (s.size() < 3) return 0;
  const auto d = static_cast<unsigned char>(s[1]);
  const auto e = static_cast<unsigned char>(s[2]);
  if (c == 0xE1 && d == 0x9A && e == 0x80) return 3;  // U+1680
  // Covers U+2000 to U+200A, U+2028, U+2029 and U+202F. The first range needs no lower bound,
  // since a continuation byte in valid UTF-8 is at least 0x80.
  if (c == 0xE2 && d == 0x80 && (e <= 0x8A || e == 0xA8 || e == 0xA9 || e == 0xAF)) return 3;
  if (c == 0xE2 && d == 0x81 && e == 0x9F) return 3;  // U+205F
  if (c == 0xE3 && d == 0x80 && e == 0x80) return 3;  // U+3000
  return 0;
}

// Length of the white-space character that ends `s`, or 0.
std::size_t trailing_space(std::string_view s) {
  // The whole tail must be exactly one white-space character. For a text ending in E3 80 80, the
  // tails of one and two bytes give 0 and the three-byte tail gives 3.
  for (std::size_t n = 1; n <= 3 && n <= s.size(); ++n) {
    const std::string_view tail = s.substr(s.size() - n);
    if (leading_space(tail) == n) return n;
  }
  return 0;
}

// The result is a view into the caller's text, so that text must outlive it.
std::string_view trim(std::string_view s) {
  while (std::size_t n = leading_space(s)) s.remove_prefix(n);
  while (std::size_t n = trailing_space(s)) s.remove_suffix(n);
  return s;
}

// Returns views into `s`. Runs of white space yield no empty words, so a word's index can be
// compared between a format and its text.
std::vector<std::string_view> split_words(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t start = 0, i = 0;
  while (i < s.size()) {
    if (std::size_t n = leading_space(s.substr(i))) {
      if (i > start) words.push_back(s.substr(start, i - start));
      i += n;
      start = i;
    } else {
      ++i;
    }
  }
  if (i > start) words.push_back(s.substr(start, i - start));
  return words;
}

// ------------------------------------------------------------ date parts

// The T-SQL word of each date part (as the date-part words name it) and
// whether DATETRUNC takes it too; the other spellings of a part are the
// date-part words T-SQL reads (`DatePartReader::TsqlDatePart`).
struct PartRow {
  std::string_view part;
  std::string_view word;
  // When false, plan_tsql_date_trunc treats the part as unmatched although DATEPART takes it.
  bool truncates;
};

// The two names differ in three rows: DAYOFWEEK is written WEEKDAY, TIMEZONE_MINUTE is TZOFFSET
// and WEEKISO is ISO_WEEK. Lookups compare exactly, so entries must be in upper case.
constexpr PartRow kParts[] = {
    {"YEAR", "YEAR", true},
    {"QUARTER", "QUARTER", true},
    {"MONTH", "MONTH", true},
    {"DAYOFYEAR", "DAYOFYEAR", true},
    {"DAY", "DAY", true},
    {"WEEK", "WEEK", true},
    {"DAYOFWEEK", "WEEKDAY", false},
    {"HOUR", "HOUR", true},
    {"MINUTE", "MINUTE", true},
    {"SECOND", "SECOND", true},
    {"MILLISECOND", "MILLISECOND", true},
    {"MICROSECOND", "MICROSECOND", true},
    {"NANOSECOND", "NANOSECOND", false},
    {"TIMEZONE_MINUTE", "TZOFFSET", false},
    {"WEEKISO", "ISO_WEEK", true},
};

// The row whose T-SQL word is `upper` (`*is_word` set), or whose part the
// date-part word `upper` names for T-SQL.
const PartRow* find_part(std::string_view upper, bool* is_word) {
  for (const PartRow& row : kParts) {
    if (row.word == upper) {
      *is_word = true;
      return &row;
    }
  }
  *is_word = false;
  // Reached only when `upper` is no T-SQL word of the table. A part that is known but has no row,
  // such as EPOCH, also ends in nullptr, and the caller has to ask for it again.
  const std::optional<std::string_view> part = date_part_of_word(upper, DatePartReader::TsqlDatePart);
  if (!part) return nullptr;
  for (const PartRow& row : kParts) {
    if (row.part == *part) return &row;
  }
  return nullptr;
}

Status record(Generator& g, std::string message) { return note_unsupported(g, message); }

Status write_call(Generator& g, std::string_view function, std::string_view unit, const Expression& x) {
  write_keyword(g, function);
  write_char(g, '(');
  // A unit that is not one bare word came from user text: it stays a
  // string literal rather than becoming SQL code.
  if (is_plain_word(unit)) {
    write_keyword(g, unit);
  } else {
    write_escaped_string(g, unit);
  }
  write(g, ", ");
  TW_CHECK(generate_guarded(g, x));
  write_char(g, ')');
  return {};
}

// ---------------------------------------------------------------- CONVERT

struct ConvertStyle {
  std::string_view format;
  int style;
};

// Formats are matched as exact text, so a variant spelling finds no row. In the pairs that differ
// only in %y and %Y, the four-digit year's style is the two-digit one plus 100. Style 126 serves
// two formats, with and without a fraction.
constexpr ConvertStyle kConvertStyles[] = {
    {"%m/%d/%y", 1},
    {"%m/%d/%Y", 101},
    {"%y.%m.%d", 2},
    {"%Y.%m.%d", 102},
    {"%d/%m/%y", 3},
    {"%d/%m/%Y", 103},
    {"%d.%m.%y", 4},
    {"%d.%m.%Y", 104},
    {"%d-%m-%y", 5},
    {"%d-%m-%Y", 105},
    {"%d %b %y", 6},
    {"%d %b %Y", 106},
    {"%b %d, %y", 7},
    {"%b %d, %Y", 107},
    {"%m-%d-%y", 10},
    {"%m-%d-%Y", 110},
    {"%y/%m/%d", 11},
    {"%Y/%m/%d", 111},
    {"%y%m%d", 12},
    {"%Y%m%d", 112},
    {"%Y-%m-%d", 23},
    {"%H:%M:%S", 108},
    {"%b %d %Y %-I:%M%p", 100},
    {"%b %d %Y %-I:%M:%S:%f%p", 109},
    {"%d %b %Y %H:%M:%S:%f", 113},
    {"%H:%M:%S:%f", 114},
    {"%Y-%m-%d %H:%M:%S", 120},
    {"%Y-%m-%d %H:%M:%S.%f", 121},
    {"%Y-%m-%dT%H:%M:%S", 126},
    {"%Y-%m-%dT%H:%M:%S.%f", 126},
};

// Closes the parenthesis that the caller opened after CAST.
void write_cast(Generator& g, std::string_view type_name) {
  write(g, " AS ");
  write_keyword(g, type_name);
  write_char(g, ')');
}

// Cuts `text` to `length` characters (UTF-8 code points).
void cut_to_length(std::string& text, std::uint32_t length) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Continuation bytes are not counted, so the cut falls between characters: "héllo" cut to 2
    // stops at byte 3 and leaves "hé". A shorter text is left alone and not padded.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (chars == length) {
      text.resize(i);
      return;
    }
    ++chars;
  }
}

// The text a cast of a constant yields, or none when the target is no string type or the operand
// is not constant. It recurses through constant_string_value, so nested casts cut the text from
// the inside out.
template <class CastRecord>
std::optional<std::string> constant_under_cast(const CastRecord& c) {
  using T = ast::DataType;
  if (!is_string_data_type(c.to)) return std::nullopt;
  auto text = constant_string_value(c.this_);
  if (!text) return std::nullopt;
  std::optional<std::uint32_t> length;
  // CHAR without a length means one character, so '2024' becomes '2'. For the other types an unset
  // length leaves the text whole.
  if (const auto* ch = std::get_if<T::Char>(&c.to.value)) length = ch->length.value_or(1);
  if (const auto* v = std::get_if<T::VarChar>(&c.to.value)) length = v->length;
  if (const auto* s = std::get_if<T::String>(&c.to.value)) length = s->length;
  if (const auto* t = std::get_if<T::TextWithLength>(&c.to.value)) length = t->length;
  if (length) cut_to_length(*text, *length);
  return text;
}

// A weekday number that does not depend on the server's first day of the
// week: ((DATEPART(WEEKDAY, d) + @@DATEFIRST - offset) % 7), counted from 0,
// or with 1 added where the numbering starts at 1.
struct WeekdayShape {
  int offset;  // 1 to 6
  bool from_one;
};

// DATEPART(WEEKDAY) counts from the server's first day, and adding @@DATEFIRST cancels that. With
// offset 2 and from_one, a Monday gives (2 + 7 - 2) % 7 + 1 = 1 when weeks start on Sunday, and (1
// + 1 - 2) % 7 + 1 = 1 when they start on Monday.
Status write_weekday(Generator& g, WeekdayShape shape, const Expression& x) {
  write(g, shape.from_one ? "(((DATEPART(WEEKDAY, " : "((DATEPART(WEEKDAY, ");
  TW_CHECK(generate_guarded(g, x));
  write(g, ") + @@DATEFIRST - ");
  // Writes a single character, so the offset must stay one digit.
  write_char(g, static_cast<char>('0' + shape.offset));
  write(g, shape.from_one ? ") % 7) + 1)" : ") % 7)");
  return {};
}

}  // namespace

// A unit that is already a T-SQL word keeps the casing it came in, while another spelling of a
// part is replaced by the table's word. The Sunday-based forms are never returned from here.
TsqlDatePart plan_tsql_date_part(std::string_view unit) {
  const std::string_view trimmed = trim(unit);
  std::string upper = ascii_upper(trimmed);
  bool is_word = false;
  if (const PartRow* row = find_part(upper, &is_word)) {
    return {Form::Named, is_word ? std::string(trimmed) : std::string(row->word)};
  }
  // EPOCH and DAYOFWEEKISO have no row in kParts, so they are picked out here. An empty result
  // equals neither and falls through to Unmatched.
  const std::optional<std::string_view> part = date_part_of_word(upper, DatePartReader::TsqlDatePart);
  if (part == "EPOCH") return {Form::EpochSeconds, {}};
  if (part == "DAYOFWEEKISO") return {Form::IsoWeekday, {}};
  return {Form::Unmatched, std::move(upper)};
}

TsqlDatePart plan_tsql_date_trunc(std::string_view unit) {
  std::string upper = ascii_upper(trim(unit));
  bool is_word = false;
  const PartRow* row = find_part(upper, &is_word);
  // The table's word is used even when the unit was a T-SQL word itself. A row that does not
  // truncate is Unmatched: " weekday " gives the text WEEKDAY.
  if (row && row->truncates) return {Form::Named, std::string(row->word)};
  return {Form::Unmatched, std::move(upper)};
}

Status write_tsql_date_part(Generator& g, const TsqlDatePart& plan, const Expression& x) {
  switch (plan.form) {
    case Form::Named:
      return write_call(g, "DATEPART", plan.text, x);
    case Form::EpochSeconds:
      // The microseconds, in a BIGINT: DATEDIFF's INT of seconds overflows
      // after 2038, and the seconds keep their fraction.
      write_char(g, '(');
      write_keyword(g, "DATEDIFF_BIG");
      write(g, "(MICROSECOND, ");
      write_keyword(g, "CAST");
      write(g, "('1970-01-01' AS ");
      write_keyword(g, "DATETIME2");
      write(g, "), ");
      TW_CHECK(generate_guarded(g, x));
      // The decimal divisor keeps the fraction: 1500000 microseconds give 1.5, where an integer
      // divisor would give 1.
      write(g, ") / 1000000.0)");
      return {};
    case Form::IsoWeekday:
      // Monday 1 to Sunday 7 whatever the server's first day of the week.
      return write_weekday(g, {.offset = 2, .from_one = true}, x);
    case Form::SundayZeroWeekday:
      // Sunday 0 to Saturday 6 whatever the server's first day of the week.
      return write_weekday(g, {.offset = 1, .from_one = false}, x);
    case Form::SundayOneWeekday:
      // Sunday 1 to Saturday 7 whatever the server's first day of the week.
      return write_weekday(g, {.offset = 1, .from_one = true}, x);
    case Form::Unmatched:
      // The note comes before the call. If it returns an error nothing is written; otherwise
      // DATEPART is still written with the unmatched unit.
      TW_CHECK(record(g, "DATEPART " + plan.text + " is not supported by T-SQL/Fabric"));
      return write_call(g, "DATEPART", plan.text, x);
  }
  return {};
}

// plan_tsql_date_trunc returns only Named and Unmatched. The other cases cover plans made for date
// parts, which have no truncation and are reported under a fixed name.
Status write_tsql_date_trunc(Generator& g, const TsqlDatePart& plan, const Expression& x) {
  switch (plan.form) {
    case Form::Named:
      return write_call(g, "DATETRUNC", plan.text, x);
    case Form::EpochSeconds:
      return write_unsupported_date_trunc(g, "EPOCH", x);
    case Form::IsoWeekday:
      return write_unsupported_date_trunc(g, "ISODOW", x);
    case Form::SundayZeroWeekday:
    case Form::SundayOneWeekday:
      return write_unsupported_date_trunc(g, "DOW", x);
    case Form::Unmatched:
      return write_unsupported_date_trunc(g, plan.text, x);
  }
  return {};
}

Status write_unsupported_date_trunc(Generator& g, std::string_view unit, const Expression& x) {
  TW_CHECK(record(g, "DATETRUNC " + std::string(unit) + " is not supported by T-SQL/Fabric"));
  return write_call(g, "DATETRUNC", unit, x);
}

// Without a format this is a plain CAST. A format in the table, trimmed first, gives CONVERT with
// its style: '%d/%m/%Y' to DATE becomes CONVERT(DATE, x, 103).
Status generate_tsql_convert(Generator& g, const Expression& x, const std::optional<std::string>& format,
                             std::string_view type_name) {
  const auto write_plain_cast = [&]() -> Status {
    write_keyword(g, "CAST");
    write_char(g, '(');
    TW_CHECK(generate_guarded(g, x));
    write_cast(g, type_name);
    return {};
  };
  if (!format) return write_plain_cast();
  const std::string_view trimmed = trim(*format);
  const ConvertStyle* match = nullptr;
  for (const ConvertStyle& row : kConvertStyles) {
    if (row.format == trimmed) {
      match = &row;
      break;
    }
  }
  // CAST has no place for the format, so the note is what tells the user it was dropped.
  if (!match) {
    TW_CHECK(note_unsupported(g, "T-SQL/Fabric " + std::string(type_name) + " parsing format '" + *format +
                                     "' has no CONVERT style mapping"));
    return write_plain_cast();
  }
  // The year can be checked only when `x` is a constant string. A year out of range is noted, and
  // the CONVERT is still written unless the note returns an error.
  if (type_name == "DATE" && source_means(g.source_dialect(), &ParserFeatures::to_date_years_unbounded)) {
    const auto text = constant_string_value(x);
    if (text && literal_year_outside_date_range(*text, *format)) {
      TW_CHECK(note_unsupported(
          g,
          "PostgreSQL TO_DATE literal is outside the T-SQL/Fabric DATE range 0001-01-01 through 9999-12-31"));
    }
  }
  write_keyword(g, "CONVERT");
  write_char(g, '(');
  write_keyword(g, type_name);
  write(g, ", ");
  TW_CHECK(generate_guarded(g, x));
  write(g, ", ");
  write(g, std::to_string(match->style));
  write_char(g, ')');
  return {};
}

// Sees through casts to string types and applies their length: CAST('2024-01-01' AS VARCHAR(4))
// gives '2024'. Other literals and expressions give none.
std::optional<std::string> constant_string_value(const Expression& e) {
  if (const auto* lit = e.get_if<Kind::Literal>()) {
    if (const auto* s = std::get_if<ast::Literal::String>(&lit->value)) return s->_0;
    return std::nullopt;
  }
  if (const auto* c = e.get_if<Kind::Cast>()) return constant_under_cast(*c);
  if (const auto* c = e.get_if<Kind::TryCast>()) return constant_under_cast(*c);
  if (const auto* c = e.get_if<Kind::SafeCast>()) return constant_under_cast(*c);
  return std::nullopt;
}

// True for a year outside 1 to 9999. Text with anything but digits after an optional sign gives
// false, so an unreadable year raises no note. `negative` tells that the caller found a minus sign
// in front of `year`.
bool year_outside_date_range(std::string_view year, bool negative) {
  std::string_view t = trim(year);
  while (!t.empty() && t.back() == ',') t.remove_suffix(1);
  if (t.empty()) return false;
  const auto all_digits = [](std::string_view s) {
    for (char c : s) {
      if (!is_ascii_digit(c)) return false;
    }
    return true;
  };
  if (t.front() == '-') return all_digits(t.substr(1));
  if (t.front() == '+') t.remove_prefix(1);
  if (negative && !t.empty() && all_digits(t)) return true;
  if (!all_digits(t)) return false;
  while (!t.empty() && t.front() == '0') t.remove_prefix(1);
  // With leading zeros gone, "0000" is empty and counts as year 0, which is outside; "02024" is
  // inside and "10000" outside.
  return t.empty() || t.size() > 4;
}

// Finds the year in one of three places: at the start of the format, as a word of its own, or
// after the last separator. A format with %Y anywhere else gives false.
bool literal_year_outside_date_range(std::string_view text, std::string_view format) {
  text = trim(text);
  format = trim(format);
  if (format.starts_with("%Y")) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t digits_start = i;
    // When another field follows directly, the year takes at most four digits: under %Y%m%d,
    // "20240105" gives 2024. Before a separator all digits count, so "12024-01-05" gives 12024.
    const bool capped = format.size() > 2 && format[2] == '%';
    while (i < text.size() && is_ascii_digit(text[i]) && (!capped || i - digits_start < 4)) ++i;
    if (i == digits_start) return false;
    return year_outside_date_range(text.substr(0, i), false);
  }
  const auto format_words = split_words(format);
  // The year is the text's word at the same index as %Y: under "%d %b %Y", "05 Jan 12024" gives
  // 12024. A text with too few words goes on to the separator check.
  for (std::size_t w = 0; w < format_words.size(); ++w) {
    if (format_words[w] != "%Y") continue;
    const auto text_words = split_words(text);
    if (w < text_words.size()) return year_outside_date_range(text_words[w], false);
    break;
  }
  if (format.ends_with("%Y")) {
    for (char sep : {'/', '.', '-'}) {
      const char tail[3] = {sep, '%', 'Y'};
      if (!format.ends_with(std::string_view(tail, 3))) continue;
      const std::size_t last = text.rfind(sep);
      if (last == std::string_view::npos) continue;
      // A doubled dash means the year has a minus sign of its own: in "05-01--44" the last dash is
      // the sign, and the year 44 is passed on as negative.
      const bool negative = sep == '-' && last > 0 && text[last - 1] == '-';
      return year_outside_date_range(text.substr(last + 1), negative);
    }
  }
  return false;
}

}  // namespace tarnwick
