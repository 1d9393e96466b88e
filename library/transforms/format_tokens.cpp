#include "transforms/format_tokens.h"

#include <algorithm>
#include <array>
#include <cstddef>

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

}  // namespace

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
    "I",       "Y",      "y",     "D",     "d",     "W",     "J",
};

struct TokenCode {
  std::string_view token;
  std::string_view code;
};

constexpr TokenCode kStrftimeCodes[] = {
    {"FMHH24", "%-H"}, {"FMHH12", "%-I"}, {"FMDDD", "%-j"}, {"TMMonth", "%B"}, {"TMMon", "%b"},
    {"TMDay", "%A"},   {"TMDy", "%a"},    {"YYYY", "%Y"},   {"yyyy", "%Y"},    {"HH24", "%H"},
    {"HH12", "%I"},    {"FMDD", "%-d"},   {"FMMM", "%-m"},  {"FMMI", "%-M"},   {"FMSS", "%-S"},
    {"DDD", "%j"},     {"ddd", "%j"},     {"YY", "%y"},     {"yy", "%y"},      {"MM", "%m"},
    {"mm", "%m"},      {"DD", "%d"},      {"dd", "%d"},     {"MI", "%M"},      {"mi", "%M"},
    {"SS", "%S"},      {"ss", "%S"},      {"US", "%f"},     {"OF", "%z"},      {"TZ", "%Z"},
    {"WW", "%U"},      {"ww", "%U"},      {"D", "%u"},      {"d", "%u"},
};

// The length of a UTF-8 character from its first byte (1 for a stray byte).
std::size_t char_length(unsigned char c) {
  if (c >= 0xF0 && c < 0xF8) return 4;
  if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
  if (c >= 0xC0) return 2;
  return 1;
}

}  // namespace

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
  std::string out;
  out.reserve(format.size() + 8);
  std::size_t pos = 0;
  while (pos < format.size()) {
    const TokenCode* best = nullptr;
    const std::string_view rest = format.substr(pos);
    for (const TokenCode& row : kStrftimeCodes) {
      if (rest.starts_with(row.token) && (!best || row.token.size() > best->token.size())) best = &row;
    }
    if (best) {
      out += best->code;
      pos += best->token.size();
      continue;
    }
    const std::size_t n = std::min(char_length(static_cast<unsigned char>(format[pos])), format.size() - pos);
    out += format.substr(pos, n);
    pos += n;
  }
  return out;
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

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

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

}  // namespace tarnwick
