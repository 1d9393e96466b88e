#include "generator/expressions/date_formats.h"

#include <cstdint>

namespace tarnwick {

namespace {

// The notations the %-codes convert to; one column of the code table each.
enum Column : std::uint8_t { kTokensPadded, kTokensUnpadded, kTemplate, kTmTemplate, kColumns };

struct Code {
  char letter;
  std::string_view cells[kColumns];  // empty: not known to that converter
};

// "%X" codes.
constexpr Code kCodes[] = {
    {'Y', {"yyyy", "yyyy", "YYYY", "YYYY"}},
    {'y', {"yy", "yy", "YY", "YY"}},
    {'m', {"MM", "M", "MM", "MM"}},
    {'b', {"MMM", "MMM", "Mon", "TMMon"}},
    {'B', {"MMMM", "MMMM", "Month", "TMMonth"}},
    {'d', {"dd", "d", "DD", "DD"}},
    {'j', {"DDD", "DDD", "DDD", "DDD"}},
    {'a', {"EEE", "EEE", "Dy", "TMDy"}},
    {'A', {"EEEE", "EEEE", "Day", "TMDay"}},
    {'u', {"", "", "", "D"}},
    {'U', {"", "", "", "WW"}},
    {'H', {"HH", "H", "HH24", "HH24"}},
    {'I', {"", "", "", "HH12"}},
    {'M', {"mm", "m", "MI", "MI"}},
    {'S', {"ss", "s", "SS", "SS"}},
    {'f', {"SSSSSS", "SSSSSS", "US", "US"}},
    {'z', {"", "", "", "OF"}},
    {'Z', {"", "", "", "TZ"}},
};

// "%-X" codes (no padding).
constexpr Code kDashCodes[] = {
    {'d', {"d", "d", "FMDD", "FMDD"}},     {'m', {"M", "M", "FMMM", "FMMM"}},
    {'H', {"H", "H", "FMHH24", "FMHH24"}}, {'I', {"h", "h", "", ""}},
    {'M', {"m", "m", "FMMI", "FMMI"}},     {'S', {"s", "s", "FMSS", "FMSS"}},
};

template <std::size_t N>
std::string_view lookup(const Code (&codes)[N], char letter, Column column) {
  for (const Code& c : codes) {
    if (c.letter == letter) return c.cells[column];
  }
  return {};
}

std::string convert_strftime(std::string_view s, Column column) {
  const bool tokens = column == kTokensPadded || column == kTokensUnpadded;
  // Unknown codes: the tokens and template converters write only the "%"
  // and read the next character afresh; the others copy the code.
  const bool rescan_unknown = tokens || column == kTemplate;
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
    if (c != '%') {
      out.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 >= s.size()) {
      out.push_back('%');
      ++i;
      continue;
    }
    const char x = s[i + 1];
    if (x == '-' && i + 2 < s.size()) {
      const std::string_view cell = lookup(kDashCodes, s[i + 2], column);
      if (!cell.empty()) {
        out += cell;
        i += 3;
      } else if (rescan_unknown) {
        out.push_back('%');
        i += 1;
      } else {
        out.append(s.substr(i, 3));
        i += 3;
      }
      continue;
    }
    const std::string_view cell = x == '-' ? std::string_view() : lookup(kCodes, x, column);
    if (!cell.empty()) {
      out += cell;
      i += 2;
    } else if (rescan_unknown) {
      out.push_back('%');
      i += 1;
    } else {
      out.append(s.substr(i, 2));
      i += 2;
    }
  }
  return out;
}

struct ModelWord {
  std::string_view word, strftime, tokens;
};

// Tried in this order at each position; the first match wins.
constexpr ModelWord kModelWords[] = {
    {"yyyy", "%Y", "yyyy"}, {"yy", "%y", "yy"}, {"mmmm", "%B", "MMMM"}, {"mon", "%b", "MMM"},
    {"mm", "%m", "M"},      {"DD", "%d", "d"},  {"dy", "%a", "EEE"},    {"hh24", "%H", "H"},
    {"hh12", "%I", "h"},    {"hh", "%H", "HH"}, {"mi", "%M", "m"},      {"ss", "%S", "s"},
    {"ff", "%f", "SSS"},    {"am", "%p", "a"},  {"pm", "%p", "a"},      {"tz", "%Z", "z"},
};

std::string convert_format_model(std::string_view s, bool to_tokens) {
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    const std::string_view rest = s.substr(i);
    const ModelWord* match = nullptr;
    for (const ModelWord& w : kModelWords) {
      if (rest.starts_with(w.word)) {
        match = &w;
        break;
      }
    }
    if (!match) {
      out.push_back(s[i]);
      ++i;
      continue;
    }
    out += to_tokens ? match->tokens : match->strftime;
    i += match->word.size();
    if (match->word == "ff") {
      // The fraction's digit count ("ff3", "ff6") is dropped.
      while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    }
  }
  return out;
}

}  // namespace

std::string convert_strftime_to_tokens(std::string_view format, bool padded) {
  return convert_strftime(format, padded ? kTokensPadded : kTokensUnpadded);
}
std::string convert_strftime_to_template(std::string_view format) {
  return convert_strftime(format, kTemplate);
}
std::string convert_strftime_to_tm_template(std::string_view format) {
  return convert_strftime(format, kTmTemplate);
}
std::string convert_format_model_to_strftime(std::string_view format) {
  return convert_format_model(format, false);
}
std::string convert_format_model_to_tokens(std::string_view format) {
  return convert_format_model(format, true);
}

}  // namespace tarnwick
