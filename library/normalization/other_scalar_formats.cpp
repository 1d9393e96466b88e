// Pattern letters (yyyy-MM-dd HH:mm:ss) as strftime codes: at each position
// the first token of the table that matches is replaced, longest tokens
// first; any other character (a quote, a byte of a multi-byte character) is
// copied as it is.
#include <array>
#include <string>
#include <string_view>

#include "normalization/other_scalar.h"

namespace tarnwick {

namespace {
struct PatternToken {
  std::string_view token;
  std::string_view code;
};
constexpr std::array kPatternTokens{
    PatternToken{"yyyy", "%Y"}, PatternToken{"SSSSSS", "%f"}, PatternToken{"EEEE", "%W"},
    PatternToken{"MM", "%m"},   PatternToken{"dd", "%d"},     PatternToken{"HH", "%H"},
    PatternToken{"mm", "%M"},   PatternToken{"ss", "%S"},     PatternToken{"yy", "%y"},
    PatternToken{"H", "%-H"},   PatternToken{"M", "%-m"},     PatternToken{"Z", "%z"},
    PatternToken{"d", "%-d"},   PatternToken{"m", "%-M"},     PatternToken{"s", "%-S"},
    PatternToken{"z", "%Z"},
};
}  // namespace

std::string date_pattern_to_strftime(std::string_view pattern) {
  std::string out;
  out.reserve(pattern.size() + pattern.size() / 2);
  std::size_t i = 0;
  while (i < pattern.size()) {
    const std::string_view rest = pattern.substr(i);
    const PatternToken* hit = nullptr;
    for (const PatternToken& t : kPatternTokens) {
      if (rest.starts_with(t.token)) {
        hit = &t;
        break;
      }
    }
    if (hit) {
      out += hit->code;
      i += hit->token.size();
    } else {
      out += pattern[i];
      ++i;
    }
  }
  return out;
}

}  // namespace tarnwick
