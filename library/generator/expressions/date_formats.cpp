#include "generator/expressions/date_formats.h"

#include "transforms/format_tokens.h"

namespace tarnwick {

namespace {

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
  return convert_format(format, FormatStyle::Strftime,
                        padded ? FormatStyle::Tokens : FormatStyle::TokensUnpadded)
      .text;
}
std::string convert_strftime_to_template(std::string_view format) {
  return convert_format(format, FormatStyle::Strftime, FormatStyle::PlainTemplate).text;
}
std::string convert_strftime_to_tm_template(std::string_view format) {
  return convert_format(format, FormatStyle::Strftime, FormatStyle::TmTemplate).text;
}
std::string convert_format_model_to_strftime(std::string_view format) {
  return convert_format_model(format, false);
}
std::string convert_format_model_to_tokens(std::string_view format) {
  return convert_format_model(format, true);
}

}  // namespace tarnwick
