#include "transforms/format_tokens.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "text.h"

namespace tarnwick {

namespace {

struct TokenRow {
  std::string_view token;  // upper case; matched with ASCII letters folded
  std::string_view out;
};

// Tried in this order at each position; the first that matches is taken.
constexpr TokenRow kTokens[] = {
    {"YYYY", "yyyy"}, {"YY", "yy"}, {"MMMM", "mmmm"}, {"MON", "mon"}, {"HH24", "hh24"},
    {"HH12", "hh12"}, {"HH", "hh"}, {"MM", "mm"},     {"DD", "DD"},   {"DY", "dy"},
    {"MISS", "miss"}, {"MI", "mi"}, {"SS", "ss"},
};
constexpr TokenRow kTailTokens[] = {{"AM", "pm"}, {"PM", "pm"}, {"TZH", "tzh"}, {"TZM", "tzm"}};

char ascii_upper_char(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool token_at(std::string_view text, std::size_t pos, std::string_view token) {
  if (text.size() - pos < token.size()) return false;
  for (std::size_t i = 0; i < token.size(); ++i) {
    if (ascii_upper_char(text[pos + i]) != token[i]) return false;
  }
  return true;
}

struct ElementCode {
  std::string_view element;
  std::string_view strftime;
  std::string_view mysql;
};
// Tried in this order at each position: YYYY before YY.
constexpr ElementCode kTokenElements[] = {{"HH24", "%H", "%H"}, {"YYYY", "%Y", "%Y"}, {"MM", "%m", "%m"},
                                          {"DD", "%d", "%d"},   {"MI", "%M", "%i"},   {"SS", "%S", "%s"}};
constexpr ElementCode kHanaElements[] = {
    {"YYYY", "%Y", "%Y"}, {"HH24", "%H", "%H"}, {"YY", "%y", "%y"}, {"MM", "%m", "%m"},
    {"DD", "%d", "%d"},   {"MI", "%M", "%i"},   {"SS", "%S", "%s"},
};

bool is_hana_separator(char c) {
  return c == '-' || c == '/' || c == ':' || c == ' ' || c == '.' || c == ',';
}

void append_literal(std::string& out, char c) {
  if (c == '%') out += '%';
  out += c;
}

}  // namespace

std::optional<std::string> element_format_to_percent(std::string_view format, ElementNotation notation,
                                                     bool mysql_style) {
  const bool tokens = notation == ElementNotation::Tokens;
  const std::span<const ElementCode> elements =
      tokens ? std::span<const ElementCode>(kTokenElements) : std::span<const ElementCode>(kHanaElements);
  std::string out;
  out.reserve(format.size() + 4);
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (tokens && c == '"') {
      const std::size_t close = format.find('"', i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      for (char q : format.substr(i + 1, close - i - 1)) append_literal(out, q);
      i = close + 1;
      continue;
    }
    const ElementCode* hit = nullptr;
    for (const ElementCode& e : elements) {
      if (tokens ? token_at(format, i, e.element) : format.substr(i).starts_with(e.element)) {
        hit = &e;
        break;
      }
    }
    if (hit) {
      out += mysql_style ? hit->mysql : hit->strftime;
      i += hit->element.size();
      continue;
    }
    if (is_ascii_alnum(c) || (!tokens && !is_hana_separator(c))) return std::nullopt;
    append_literal(out, c);
    ++i;
  }
  return out;
}

std::string normalize_format_tokens(std::string_view format) {
  std::string out;
  out.reserve(format.size() + 4);
  std::size_t pos = 0;
  while (pos < format.size()) {
    if (format[pos] == '"') {
      // Literal text: copied with its quotes, so that Snowflake reads it as
      // text and not as tokens (an unterminated quote runs to the end).
      const std::size_t close = format.find('"', pos + 1);
      const std::size_t end = close == std::string_view::npos ? format.size() : close + 1;
      out.append(format.substr(pos, end - pos));
      if (close == std::string_view::npos) out += '"';
      pos = end;
      continue;
    }
    bool matched = false;
    for (const TokenRow& row : kTokens) {
      if (token_at(format, pos, row.token)) {
        out += row.out;
        pos += row.token.size();
        matched = true;
        break;
      }
    }
    if (!matched && token_at(format, pos, "FF")) {
      const bool digit = pos + 2 < format.size() && format[pos + 2] >= '0' && format[pos + 2] <= '9';
      out += "ff";
      out += digit ? format[pos + 2] : '9';
      pos += digit ? 3 : 2;
      matched = true;
    }
    if (!matched) {
      for (const TokenRow& row : kTailTokens) {
        if (token_at(format, pos, row.token)) {
          out += row.out;
          pos += row.token.size();
          matched = true;
          break;
        }
      }
    }
    if (!matched) out += format[pos++];
  }
  return out;
}

std::string strftime_format_to_snowflake(std::string_view format) {
  std::string out;
  out.reserve(format.size() + 8);
  for (std::size_t pos = 0; pos < format.size(); ++pos) {
    if (format[pos] != '%' || pos + 1 == format.size()) {
      out += format[pos];
      continue;
    }
    std::string_view code;
    switch (format[pos + 1]) {
      case 'Y':
        code = "yyyy";
        break;
      case 'y':
        code = "yy";
        break;
      case 'm':
        code = "mm";
        break;
      case 'M':
        code = "mmmm";
        break;
      case 'b':
        code = "mon";
        break;
      case 'd':
        code = "DD";
        break;
      case 'a':
        code = "DY";
        break;
      case 'w':
        code = "dy";
        break;
      case 'H':
        code = "hh24";
        break;
      case 'i':
        code = "mi";
        break;
      case 'S':
      case 's':
        code = "ss";
        break;
      case 'f':
        code = "ff";
        break;
      case 'T':
        code = "hh24:mi:ss";
        break;
      default:
        break;
    }
    if (code.empty()) {
      out += format[pos];
      out += format[pos + 1];
    } else {
      out += code;
    }
    ++pos;
  }
  return out;
}

namespace {

constexpr std::string_view kKnownTokens[] = {
    "SSSSS",   "SSSS",   "IYYY",  "IDDD",  "MONTH", "Month", "month", "HH24", "HH12", "FMMONTH", "FMMonth",
    "FMmonth", "FMDAY",  "FMDay", "FMday", "FMMON", "FMMon", "FMmon", "FMDY", "FMDy", "FMdy",    "TMMonth",
    "TMMon",   "TMDay",  "TMDy",  "Y,YYY", "A.M.",  "a.m.",  "P.M.",  "p.m.", "FMRM", "FMrm",    "IYY",
    "YYY",     "yyyy",   "YYYY",  "DDD",   "ddd",   "DAY",   "Day",   "day",  "MON",  "Mon",     "mon",
    "DY",      "Dy",     "dy",    "TZH",   "TZM",   "FF1",   "FF2",   "FF3",  "FF4",  "FF5",     "FF6",
    "FMHH24",  "FMHH12", "FMHH",  "FMDDD", "FMDD",  "FMMM",  "FMMI",  "FMSS", "HH",   "IY",      "YY",
    "yy",      "MM",     "mm",    "DD",    "dd",    "MI",    "mi",    "SS",   "ss",   "MS",      "US",
    "AM",      "am",     "PM",    "pm",    "BC",    "bc",    "AD",    "ad",   "B.C.", "b.c.",    "A.D.",
    "a.d.",    "ID",     "WW",    "ww",    "IW",    "CC",    "RM",    "rm",   "TZ",   "tz",      "OF",
    "I",       "Y",      "y",     "D",     "d",     "W",     "J",     "Q",
};

struct ModelElementCode {
  std::string_view element;
  char code;
};
constexpr ModelElementCode kModelElementCodes[] = {
    {"YYYY", 'Y'}, {"YY", 'y'},  {"MM", 'm'},   {"DD", 'd'}, {"DDD", 'j'}, {"HH24", 'H'},
    {"HH12", 'I'}, {"HH", 'I'},  {"MI", 'M'},   {"SS", 'S'}, {"MS", 'g'},  {"FF3", 'g'},
    {"US", 'f'},   {"FF6", 'f'}, {"IYYY", 'G'}, {"IW", 'V'}, {"AM", 'p'},  {"PM", 'p'},
};

}  // namespace

char model_element_code(std::string_view element) {
  for (const ModelElementCode& row : kModelElementCodes) {
    if (row.element == element) return row.code;
  }
  return 0;
}

std::optional<std::size_t> longest_known_format_token(std::string_view text, std::size_t pos) {
  if (pos > text.size()) return std::nullopt;
  const std::string_view rest = text.substr(pos);
  std::optional<std::size_t> best;
  for (const std::string_view token : kKnownTokens) {
    if (rest.starts_with(token) && (!best || token.size() > *best)) best = token.size();
  }
  return best;
}

std::string oracle_format_to_strftime(std::string_view format) {
  return convert_format(format, FormatStyle::ParseModel, FormatStyle::Strftime).text;
}

namespace {

struct PercentToken {
  std::string_view token;  // upper case; matched with ASCII letters folded
  std::string_view code;
  bool time;
};

// The longest token first where one starts another.
constexpr PercentToken kPercentTokens[] = {
    {"YYYY", "%Y", false}, {"MMMM", "%B", false}, {"HH24", "%H", true}, {"HH12", "%I", true},
    {"MON", "%b", false},  {"YY", "%y", false},   {"MM", "%m", false},  {"DD", "%d", false},
    {"DY", "%a", false},   {"HH", "%H", true},    {"MI", "%M", true},   {"SS", "%S", true},
    {"AM", "%p", true},    {"PM", "%p", true},
};

}  // namespace

std::optional<PercentFormat> snowflake_format_to_percent(std::string_view format) {
  PercentFormat out;
  out.text.reserve(format.size() + 4);
  bool any_token = false;
  std::size_t pos = 0;
  while (pos < format.size()) {
    const char c = format[pos];
    if (c == '"') {
      const std::size_t close = format.find('"', pos + 1);
      if (close == std::string_view::npos) return std::nullopt;
      for (char q : format.substr(pos + 1, close - pos - 1)) {
        if (q == '%') out.text += '%';
        out.text += q;
      }
      pos = close + 1;
      continue;
    }
    // 9 and 0 mark the digits of a number format.
    if (c == '9' || c == '0') return std::nullopt;
    if (!is_ascii_letter(c)) {
      if (c == '%') out.text += '%';
      out.text += c;
      ++pos;
      continue;
    }
    const PercentToken* match = nullptr;
    for (const PercentToken& row : kPercentTokens) {
      if (token_at(format, pos, row.token)) {
        match = &row;
        break;
      }
    }
    if (!match) return std::nullopt;
    out.text += match->code;
    out.has_time = out.has_time || match->time;
    pos += match->token.size();
    any_token = true;
  }
  if (!any_token) return std::nullopt;
  return out;
}

// ------------------------------------------------------------ notation to notation

namespace {

// One date or time field and its token in each notation (strftime, MySQL,
// Java, template, Snowflake, the model elements of a parse, the model of a
// TO_CHAR whose FM is a switch, FM marking the unpadded fields, .NET's
// custom format, Exasol's model, the percent codes of either notation, the
// pattern letters and the templates of the date writers, the lower-case
// model words and the pattern letters written for them, the element tokens
// of any letter case, the TO_CHAR and the TO_DATE model read
// case-sensitively); an empty token has no counterpart. Rows after the first for a field are further
// spellings that are read but never written.
struct FieldToken {
  std::uint8_t field;
  std::string_view token[19];
};
constexpr FieldToken kFieldTokens[] = {
    {0,
     {"%Y", "%Y", "yyyy", "YYYY", "YYYY", "YYYY", "YYYY", "yyyy", "YYYY", "%Y", "yyyy", "YYYY", "YYYY",
      "yyyy", "yyyy", "YYYY", "YYYY", "YYYY"}},
    {1,
     {"%y", "%y", "yy", "YY", "YY", "YY", "YY", "yy", "YY", "%y", "yy", "YY", "YY", "yy", "yy", "YY", "YY",
      "YY"}},
    {2,
     {"%m", "%m", "MM", "MM", "MM", "MM", "MM", "MM", "MM", "%m", "MM", "MM", "MM", "mm", "M", "MM", "MM",
      "MM"}},
    {3,
     {"%-m", "%c", "M", "FMMM", "", "MM", "FMMM", "M", "", "%-m", "M", "FMMM", "FMMM", "", "", "", "FMMM",
      "FMMM"}},
    {4,
     {"%B", "%M", "MMMM", "FMMonth", "MMMM", "MONTH", "FMMonth", "MMMM", "MONTH", "%B", "MMMM", "Month",
      "TMMonth", "mmmm", "MMMM", "MMMM", "FMMonth", "TMMonth"}},
    {5,
     {"%b", "%b", "MMM", "Mon", "MON", "MON", "Mon", "MMM", "MON", "%b", "MMM", "Mon", "TMMon", "mon", "MMM",
      "MON", "Mon", "TMMon"}},
    {6,
     {"%d", "%d", "dd", "DD", "DD", "DD", "DD", "dd", "DD", "%d", "dd", "DD", "DD", "DD", "d", "DD", "DD",
      "DD"}},
    {7,
     {"%-d", "%e", "d", "FMDD", "", "DD", "FMDD", "d", "", "%-d", "d", "FMDD", "FMDD", "", "", "", "FMDD",
      "FMDD"}},
    {8,
     {"%j", "%j", "DDD", "DDD", "", "DDD", "DDD", "", "DDD", "%j", "DDD", "DDD", "DDD", "", "", "", "",
      "DDD"}},
    {9,
     {"%A", "%W", "EEEE", "FMDay", "", "DAY", "FMDay", "dddd", "DAY", "%A", "EEEE", "Day", "TMDay", "", "",
      "", "FMDay", "TMDay"}},
    {10,
     {"%a", "%a", "EEE", "Dy", "DY", "DY", "Dy", "ddd", "DY", "%a", "EEE", "Dy", "TMDy", "dy", "EEE", "DY",
      "Dy", "TMDy"}},
    {11,
     {"%H", "%H", "HH", "HH24", "HH24", "HH24", "HH24", "HH", "HH", "%H", "HH", "HH24", "HH24", "hh24", "H",
      "HH24", "HH24", "HH24"}},
    {12,
     {"%-H", "%k", "H", "FMHH24", "", "HH24", "FMHH24", "H", "", "%-H", "H", "FMHH24", "FMHH24", "", "", "",
      "FMHH24", "FMHH24"}},
    {13,
     {"%I", "%h", "hh", "HH12", "HH12", "HH12", "HH12", "hh", "H12", "%I", "", "", "HH12", "hh12", "h",
      "HH12", "HH12", "HH12"}},
    {14,
     {"%-I", "%l", "h", "FMHH12", "", "HH12", "FMHH12", "h", "", "%-I", "h", "", "", "", "", "", "FMHH12",
      "FMHH12"}},
    {15,
     {"%M", "%i", "mm", "MI", "MI", "MI", "MI", "mm", "MI", "%M", "mm", "MI", "MI", "mi", "m", "MI", "MI",
      "MI"}},
    {16,
     {"%-M", "", "m", "FMMI", "", "MI", "FMMI", "m", "", "%-M", "m", "FMMI", "FMMI", "", "", "", "FMMI",
      "FMMI"}},
    {17,
     {"%S", "%S", "ss", "SS", "SS", "SS", "SS", "ss", "SS", "%S", "ss", "SS", "SS", "ss", "s", "SS", "SS",
      "SS"}},
    {18,
     {"%-S", "", "s", "FMSS", "", "SS", "FMSS", "s", "", "%-S", "s", "FMSS", "FMSS", "", "", "", "FMSS",
      "FMSS"}},
    {19,
     {"%f", "%f", "SSSSSS", "US", "FF6", "FF6", "FF6", "ffffff", "", "%f", "SSSSSS", "US", "US", "ff", "SSS",
      "FF6", "US", "US"}},
    {20, {"%p", "%p", "a", "AM", "AM", "AM", "AM", "tt", "", "%p", "", "", "", "am", "a", "AM", "", ""}},
    {21, {"%Z", "", "z", "TZ", "", "", "", "", "", "%Z", "", "", "TZ", "tz", "z", "", "", "TZ"}},
    {22, {"%z", "", "Z", "OF", "", "", "", "", "Z", "%z", "", "", "OF", "", "", "TZH", "", "OF"}},
    {23, {"%G", "%x", "", "IYYY", "", "", "IYYY", "", "IYYY", "%G", "", "", "", "", "", "", "", ""}},
    {24, {"%V", "%v", "", "IW", "", "", "IW", "", "IW", "%V", "", "", "", "", "", "", "", ""}},
    {25, {"", "%D", "", "FMDDth", "", "", "FMDDth", "", "", "", "", "", "", "", "", "", "", ""}},
    {17, {"", "%s", "", "", "", "", "", "", "", "%s", "", "", "", "", "", "", "", ""}},
    {13, {"", "%I", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}},
    {7, {"%e", "", "", "", "", "", "", "", "", "%e", "", "", "", "", "", "", "", ""}},
    {15, {"", "", "", "", "", "", "", "", "", "%i", "", "", "", "", "", "", "", ""}},
    {26, {"%U", "", "", "", "", "", "", "", "UW", "%U", "", "", "WW", "", "", "", "", "WW"}},
    {27, {"%W", "", "", "", "", "", "", "", "UW", "%W", "", "", "", "", "", "", "", ""}},
    {28, {"%u", "", "", "", "", "", "", "", "ID", "%u", "", "", "D", "", "", "", "", "D"}},
    {20, {"", "", "", "", "", "", "", "", "", "", "", "", "", "pm", "", "", "", ""}},
    // The model word hh: the hours of the clock as %H, which the word
    // readers' pattern letters keep two digits (hh24 reads as H there).
    {29, {"%H", "", "", "", "", "", "", "", "", "", "", "", "", "hh", "HH", "", "", ""}},
    {4, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "MONTH", "", ""}},
    {13, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "HH", "", ""}},
    {19, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "FF0", "", ""}},
    {19, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "FF1", "", ""}},
    {19, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "FF2", "", ""}},
    {19, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "FF3", "", ""}},
    {19, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "FF4", "", ""}},
    {19, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "FF5", "", ""}},
    {19, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "FF", "", ""}},
    // DuckDB's nanoseconds.
    {30, {"%n", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "FF9", "", ""}},
    {30, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "FF8", "", ""}},
    {30, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "FF7", "", ""}},
    {20, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "PM", "", ""}},
    // The minutes of a zone offset, which the offset's code writes with its
    // hours: no code of their own.
    {31, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "TZM", "", ""}},
    // The TO_CHAR model's further spellings: the numbers in lower case, HH
    // for the 12-hour clock, names with FM and translated (TM) names.
    {0, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "yyyy", ""}},
    {1, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "yy", ""}},
    {2, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "mm", ""}},
    {4, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "TMMonth", ""}},
    {5, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "FMMon", ""}},
    {5, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "TMMon", ""}},
    {6, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "dd", ""}},
    {9, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "TMDay", ""}},
    {10, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "FMDy", ""}},
    {10, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "TMDy", ""}},
    {13, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "HH", ""}},
    {14, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "FMHH", ""}},
    {15, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "mi", ""}},
    {17, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "ss", ""}},
    // The parse model's further spellings: the numbers in lower case.
    {0, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "yyyy"}},
    {1, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "yy"}},
    {2, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "mm"}},
    {6, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "dd"}},
    {8, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "ddd"}},
    {15, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "mi"}},
    {17, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "ss"}},
    {26, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "ww"}},
    {28, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "d"}},
    // The day of the year without padding.
    {32, {"%-j", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "FMDDD"}},
    // The zone elements a parse has no code for, read whole so that none
    // is taken for TZ and a letter.
    {33, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "TZH"}},
    {33, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "TZM"}},
    {33, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "TZR"}},
    {33, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "TZD"}},
    // The lower-case elements: hh is the 24-hour clock there, and ss is
    // written as MySQL's %s, a field of its own for that spelling.
    {0, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "yyyy"}},
    {1, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "yy"}},
    {11, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "hh24"}},
    {11, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "hh"}},
    {15, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "mi"}},
    {2, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "mm"}},
    {6, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "dd"}},
    {34, {"", "%s", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "ss"}},
};

// Shorthands read as the tokens they stand for.
struct Shorthand {
  std::string_view token;
  std::string_view expansion;  // in the same notation
};
constexpr Shorthand kShorthands[] = {{"%F", "%Y-%m-%d"}, {"%T", "%H:%M:%S"}};
constexpr Shorthand kMySQLShorthands[] = {{"%T", "%H:%i:%S"}, {"%F", "%Y-%m-%d"}};

std::size_t index_of(FormatStyle s) {
  switch (s) {
    case FormatStyle::JavaParse:
      return index_of(FormatStyle::Java);
    case FormatStyle::Model:
      return 5;
    case FormatStyle::FillToggles:
    case FormatStyle::FillToEnd:
      return 6;
    case FormatStyle::DotNet:
      return 7;
    case FormatStyle::Exasol:
      return 8;
    case FormatStyle::Percent:
      return 9;
    case FormatStyle::Tokens:
    case FormatStyle::TokensUnpadded:
      return 10;
    case FormatStyle::PlainTemplate:
      return 11;
    case FormatStyle::TmTemplate:
      return 12;
    case FormatStyle::ModelWords:
      return 13;
    case FormatStyle::ModelWordLetters:
      return 14;
    case FormatStyle::ElementTokens:
      return 15;
    case FormatStyle::CharModel:
      return 16;
    case FormatStyle::ParseModel:
      return 17;
    case FormatStyle::LowerElements:
      return 18;
    default:
      return static_cast<std::size_t>(s);
  }
}

// The field written in place of a padded one when parsing (two-digit
// month, day, hours, minutes and seconds read as one or two digits).
std::uint8_t parse_field(std::uint8_t field, FormatStyle to) {
  if (to != FormatStyle::JavaParse) return field;
  switch (field) {
    case 2:
    case 6:
    case 11:
    case 13:
    case 15:
    case 17:
      return field + 1;
    default:
      return field;
  }
}

const FieldToken* row_for_token(std::string_view token, FormatStyle from) {
  for (const FieldToken& row : kFieldTokens) {
    if (!row.token[index_of(from)].empty() && row.token[index_of(from)] == token) return &row;
  }
  return nullptr;
}

std::string_view token_for_field(std::uint8_t field, FormatStyle to) {
  field = parse_field(field, to);
  for (const FieldToken& row : kFieldTokens) {
    if (row.field == field && !row.token[index_of(to)].empty()) return row.token[index_of(to)];
  }
  return {};
}

bool is_fill_mode_style(FormatStyle s) {
  return s == FormatStyle::FillToggles || s == FormatStyle::FillToEnd;
}

// The punctuation a format model copies as it stands; other literal text
// goes in double quotes there.
bool is_model_punctuation(char ch) {
  return ch == '-' || ch == '/' || ch == ',' || ch == '.' || ch == ';' || ch == ':' || ch == ' ';
}

// The letters .NET's custom date format reads as fields.
bool is_dot_net_field_letter(char ch) {
  return std::string_view("dfFghHKmMstyz").find(ch) != std::string_view::npos;
}

// Writes literal text and tokens in the target notation.
class FormatWriter {
 public:
  explicit FormatWriter(FormatStyle to) : to_(to) {}
  void literal(char ch) {
    switch (to_) {
      case FormatStyle::Strftime:
      case FormatStyle::MySQL:
      case FormatStyle::Percent:
        out_ += ch == '%' ? std::string_view("%%") : std::string_view(&ch, 1);
        return;
      case FormatStyle::Tokens:
      case FormatStyle::TokensUnpadded:
      case FormatStyle::PlainTemplate:
      case FormatStyle::TmTemplate:
      case FormatStyle::ModelWords:
      case FormatStyle::ModelWordLetters:
      case FormatStyle::ElementTokens:
      case FormatStyle::CharModel:
      case FormatStyle::ParseModel:
      case FormatStyle::LowerElements:
        out_ += ch;
        return;
      case FormatStyle::Exasol:
        // Text stands as it is; a percent sign has no place in the model.
        if (ch == '%') {
          lost_ = true;
          out_ += "%%";
          return;
        }
        out_ += ch;
        return;
      case FormatStyle::Java:
      case FormatStyle::JavaParse:
        if (is_ascii_letter(ch)) return quoted(ch, '\'');
        // '' is one quote inside quoted text and outside it: a quote
        // closing the text before it would read as one more.
        if (ch == '\'') {
          out_ += "''";
          return;
        }
        close();
        out_ += ch;
        return;
      case FormatStyle::Template:
      case FormatStyle::Snowflake:
      case FormatStyle::Model:
        if (is_ascii_letter(ch)) return quoted(ch, '"');
        close();
        out_ += ch;
        return;
      case FormatStyle::DotNet:
        // A letter that names a field there goes in quotes, a quote or a
        // percent sign is escaped; a backslash escapes the character after
        // it there as here, and other text stands as it is (':' and '/' are
        // the culture's separators, as the source's are read in the usual
        // culture).
        if (escaped_) {
          escaped_ = false;
          out_ += ch;
          return;
        }
        if (is_dot_net_field_letter(ch)) return quoted(ch, '\'');
        close();
        if (ch == '\'' || ch == '"' || ch == '%') out_ += '\\';
        escaped_ = ch == '\\';
        out_ += ch;
        return;
      case FormatStyle::FillToggles:
      case FormatStyle::FillToEnd:
        if (is_model_punctuation(ch)) {
          close();
          out_ += ch;
          return;
        }
        // A model's quoted text has no way to hold a double quote.
        if (ch == '"') lost_ = true;
        return quoted(ch, '"');
    }
  }
  void token(std::string_view t) {
    close();
    if (is_fill_mode_style(to_)) return fill_mode_token(t);
    out_ += t;
  }
  // Whether a token was written that the target reads otherwise.
  bool lost() const { return lost_; }
  // A "%" that ends a percent-code text: Exasol's model keeps it as it
  // stands, other notations read it as the start of a code.
  void stray_percent(bool& exact) {
    if (to_ == FormatStyle::Exasol) {
      out_ += '%';
      return;
    }
    exact = false;
    literal('%');
  }
  // A field of the source was read (whether or not the target has it).
  void field() { any_field_ = true; }
  bool any_field() const { return any_field_; }
  std::string finish() {
    close();
    // One letter alone is a standard format there ("d": the short date):
    // "%" marks it as the custom field.
    if (to_ == FormatStyle::DotNet && out_.size() == 1 && is_dot_net_field_letter(out_[0]))
      out_.insert(out_.begin(), '%');
    return std::move(out_);
  }

 private:
  // An unpadded field (FM in the token) in a model whose FM is a switch:
  // FillToggles turns the fill mode on before it and off after it (one
  // pair around fields that follow each other); FillToEnd turns it on
  // once, and a padded field after that is lost.
  void fill_mode_token(std::string_view t) {
    const bool unpadded = t.starts_with("FM");
    if (unpadded) t.remove_prefix(2);
    if (to_ == FormatStyle::FillToEnd) {
      if (unpadded && !fill_) out_ += "FM";
      if (!unpadded && fill_) lost_ = true;
      fill_ = fill_ || unpadded;
      out_ += t;
      return;
    }
    if (!unpadded) {
      out_ += t;
      return;
    }
    if (fill_ && out_.size() == fill_off_at_ + 2) {
      out_.resize(fill_off_at_);  // the run goes on
    } else {
      out_ += "FM";
    }
    out_ += t;
    fill_off_at_ = out_.size();
    out_ += "FM";
    fill_ = true;
  }
  void quoted(char ch, char quote) {
    if (!open_) out_ += quote;
    open_ = quote;
    out_ += ch;
  }
  void close() {
    if (open_) out_ += open_;
    open_ = 0;
  }
  FormatStyle to_;
  std::string out_;
  char open_ = 0;
  bool lost_ = false;
  bool any_field_ = false;
  // The last character written was a backslash (.NET): the next one stands as it is.
  bool escaped_ = false;
  // The fill mode: on (FillToEnd), or an FM closing the last unpadded run
  // at fill_off_at_ (FillToggles).
  bool fill_ = false;
  std::size_t fill_off_at_ = 0;
};

void emit_token(std::string_view token, FormatStyle from, FormatStyle to, FormatWriter& w, bool& exact);

void emit_percent_text(std::string_view text, FormatStyle from, FormatStyle to, FormatWriter& w,
                       bool& exact) {
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '%') {
      w.literal(text[i++]);
      continue;
    }
    if (i + 1 >= text.size()) {
      w.stray_percent(exact);
      ++i;
      continue;
    }
    if (text[i + 1] == '%') {
      w.literal('%');
      i += 2;
      continue;
    }
    const std::size_t len = text[i + 1] == '-' && i + 2 < text.size() ? 3 : 2;
    emit_token(text.substr(i, len), from, to, w, exact);
    i += len;
  }
}

void emit_token(std::string_view token, FormatStyle from, FormatStyle to, FormatWriter& w, bool& exact) {
  const bool letters = from == FormatStyle::Java || from == FormatStyle::DotNet;
  for (const Shorthand& s : from == FormatStyle::MySQL ? std::span<const Shorthand>(kMySQLShorthands)
                                                       : std::span<const Shorthand>(kShorthands)) {
    if (!letters && s.token == token) return emit_percent_text(s.expansion, from, to, w, exact);
  }
  w.field();
  if (const FieldToken* row = row_for_token(token, from)) {
    if (std::string_view t = token_for_field(row->field, to); !t.empty()) return w.token(t);
  }
  exact = false;
  w.token(token);
}

// .NET's custom date format: runs of one field letter are fields, text in
// quotes and a character after a backslash literal, a "%" (which marks a
// one-letter pattern as custom) no text; any other character stands for
// itself.
void emit_dot_net_text(std::string_view text, FormatStyle to, FormatWriter& w, bool& exact) {
  for (std::size_t i = 0; i < text.size();) {
    const char ch = text[i];
    if (ch == '\'' || ch == '"') {
      const std::size_t close = text.find(ch, i + 1);
      if (close == std::string_view::npos) exact = false;
      const std::size_t end = close == std::string_view::npos ? text.size() : close;
      for (const char q : text.substr(i + 1, end - i - 1)) w.literal(q);
      i = end + 1;
      continue;
    }
    if (ch == '\\') {
      if (i + 1 < text.size()) {
        w.literal(text[i + 1]);
      } else {
        exact = false;
      }
      i += 2;
      continue;
    }
    if (ch == '%') {
      ++i;
      continue;
    }
    if (!is_dot_net_field_letter(ch)) {
      w.literal(ch);
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] == ch) ++end;
    emit_token(text.substr(i, end - i), FormatStyle::DotNet, to, w, exact);
    i = end;
  }
}

bool is_code_writer_style(FormatStyle s) {
  return s == FormatStyle::Tokens || s == FormatStyle::TokensUnpadded || s == FormatStyle::PlainTemplate ||
         s == FormatStyle::TmTemplate;
}

// The cell of the strftime code "%X" or "%-X" in the column of `to`; the
// unpadded pattern letters write the plain codes of numbers as the "%-"
// codes.
std::string_view code_cell(char letter, bool dash, FormatStyle to) {
  if (to == FormatStyle::TokensUnpadded && !dash &&
      std::string_view("mdHMS").find(letter) != std::string_view::npos)
    dash = true;
  const char code[] = {'%', dash ? '-' : letter, letter, 0};
  const std::string_view token(code, dash ? 3 : 2);
  for (const FieldToken& row : kFieldTokens) {
    if (row.token[0] == token) return row.token[index_of(to)];
  }
  return {};
}

// Strftime codes as the writers of pattern letters and templates spell
// them, character by character, other text as it stands. A code with no
// cell in the target's column writes its "%" and the character after it is
// read afresh (pattern letters and plain templates), or is copied with it
// (TM templates, where a "%-" with no cell copies three characters). The
// pattern letters also take a backslash as escaping the next character,
// a quote doubled for the pattern's quoting.
std::string write_codes(std::string_view s, FormatStyle to, bool& exact, bool& any_field) {
  const bool tokens = to == FormatStyle::Tokens || to == FormatStyle::TokensUnpadded;
  const bool rescan_unknown = tokens || to == FormatStyle::PlainTemplate;
  std::string out;
  if (rescan_unknown) out.reserve(s.size() * 2);
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (tokens && c == '\\') {
      if (i + 1 >= s.size()) {
        out.push_back('\\');
        ++i;
      } else if (s[i + 1] == '\'') {
        out += "\\''";
        i += 2;
      } else {
        out.push_back('\\');
        out.push_back(s[i + 1]);
        i += 2;
      }
      continue;
    }
    if (c != '%' || i + 1 >= s.size()) {
      out.push_back(c);
      ++i;
      continue;
    }
    const bool dash = s[i + 1] == '-';
    if (dash && i + 2 >= s.size()) {
      // "%-" ends the text: no code.
      exact = false;
      if (rescan_unknown) {
        out.push_back('%');
        i += 1;
      } else {
        out.append(s.substr(i, 2));
        i += 2;
      }
      continue;
    }
    const std::size_t length = dash ? 3 : 2;
    const std::string_view cell = code_cell(s[i + length - 1], dash, to);
    any_field = true;
    if (!cell.empty()) {
      out += cell;
      i += length;
      continue;
    }
    exact = false;
    if (rescan_unknown) {
      out.push_back('%');
      i += 1;
    } else {
      out.append(s.substr(i, length));
      i += length;
    }
  }
  return out;
}

constexpr std::uint8_t kOffsetField = 22;
constexpr std::uint8_t kFractionField = 19;
constexpr std::uint8_t kOffsetMinutesField = 31;

// The months' and the weekdays' names, full and short.
bool is_name_field(std::uint8_t field) { return field == 4 || field == 5 || field == 9 || field == 10; }

// The notations read as words with other text standing as it is: the
// lower-case model words, matched case-sensitively, the digits after "ff"
// (the fraction's length) read and dropped; the element tokens, in any
// letter case; the TO_DATE model, case-sensitively. At each position the longest word is taken ("mmmm" before
// "mm", "hh24" before "hh", "FF6" before "FF"). A word with no cell in the
// target's column is copied, save the minutes of a zone offset right after
// its hours, which a target's offset code reads with the hours, and with the
// colon between them (TZH:TZM is the one %z of +05:30); minutes anywhere
// else have no code and are copied too.
ConvertedFormat write_words(std::string_view s, FormatStyle from, FormatStyle to) {
  const std::size_t column = index_of(from);
  const bool folded = from == FormatStyle::ElementTokens;
  ConvertedFormat result;
  std::string& out = result.text;
  // Where the last offset code ends in the output.
  std::size_t offset_end = std::string::npos;
  std::size_t i = 0;
  while (i < s.size()) {
    const std::string_view rest = s.substr(i);
    const FieldToken* hit = nullptr;
    for (const FieldToken& row : kFieldTokens) {
      const std::string_view word = row.token[column];
      if (word.empty() || (hit && word.size() <= hit->token[column].size())) continue;
      if (folded ? token_at(s, i, word) : rest.starts_with(word)) hit = &row;
    }
    if (!hit) {
      out.push_back(s[i++]);
      continue;
    }
    const std::string_view word = rest.substr(0, hit->token[column].size());
    i += word.size();
    if (hit->field == kFractionField && from == FormatStyle::ModelWords) {
      while (i < s.size() && is_ascii_digit(s[i])) ++i;
    }
    result.any_field = true;
    const std::string_view t = token_for_field(hit->field, to);
    if (!t.empty()) {
      out += t;
      if (hit->field == kOffsetField) offset_end = out.size();
    } else if (hit->field == kOffsetMinutesField && out.size() == offset_end) {
      // TZHTZM: the offset's code has read them.
    } else if (hit->field == kOffsetMinutesField && offset_end != std::string::npos &&
               out.size() == offset_end + 1 && out.back() == ':') {
      out.pop_back();
    } else {
      result.exact = false;
      out += word;
    }
  }
  return result;
}

}  // namespace

std::optional<FieldTokenAt> field_token_at(std::string_view text, std::size_t pos, FormatStyle from,
                                           FormatStyle to) {
  if (pos > text.size()) return std::nullopt;
  const std::string_view rest = text.substr(pos);
  const std::size_t column = index_of(from);
  const FieldToken* hit = nullptr;
  for (const FieldToken& row : kFieldTokens) {
    const std::string_view token = row.token[column];
    if (!token.empty() && rest.starts_with(token) && (!hit || token.size() > hit->token[column].size()))
      hit = &row;
  }
  if (!hit) return std::nullopt;
  const std::string_view token = hit->token[column];
  return FieldTokenAt{token.size(), token_for_field(hit->field, to),
                      is_name_field(hit->field) && !token.starts_with("TM")};
}

ConvertedFormat convert_format(std::string_view text, FormatStyle from, FormatStyle to) {
  if (from == FormatStyle::ModelWords || from == FormatStyle::ElementTokens ||
      from == FormatStyle::ParseModel || from == FormatStyle::LowerElements)
    return write_words(text, from, to);
  if (from == FormatStyle::Strftime && is_code_writer_style(to)) {
    bool exact = true;
    bool any_field = false;
    std::string out = write_codes(text, to, exact, any_field);
    return {std::move(out), exact, any_field};
  }
  FormatWriter w(to);
  bool exact = true;
  if (from == FormatStyle::DotNet) {
    emit_dot_net_text(text, to, w, exact);
    exact = exact && !w.lost();
    const bool any_field = w.any_field();
    return {w.finish(), exact, any_field};
  }
  if (from != FormatStyle::Java) {
    emit_percent_text(text, from, to, w, exact);
    exact = exact && !w.lost();
    const bool any_field = w.any_field();
    return {w.finish(), exact, any_field};
  }
  for (std::size_t i = 0; i < text.size();) {
    const char ch = text[i];
    if (ch == '\'') {
      // Quoted literal text; '' is one quote, inside or outside quotes.
      if (i + 1 < text.size() && text[i + 1] == '\'') {
        w.literal('\'');
        i += 2;
        continue;
      }
      for (++i; i < text.size(); ++i) {
        if (text[i] == '\'' && i + 1 < text.size() && text[i + 1] == '\'') {
          w.literal('\'');
          ++i;
        } else if (text[i] == '\'') {
          break;
        } else {
          w.literal(text[i]);
        }
      }
      ++i;
      continue;
    }
    if (!is_ascii_letter(ch)) {
      w.literal(ch);
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] == ch) ++end;
    emit_token(text.substr(i, end - i), from, to, w, exact);
    i = end;
  }
  exact = exact && !w.lost();
  const bool any_field = w.any_field();
  return {w.finish(), exact, any_field};
}

}  // namespace tarnwick
