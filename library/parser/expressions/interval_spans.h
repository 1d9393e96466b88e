// The one-word unit spans of MySQL's intervals: HOUR_MINUTE stands for
// HOUR TO MINUTE. Read where the parser feature `underscore_interval_spans`
// is set, and written for targets that read them.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "expressions/nodes/common/interval_unit.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"

namespace tarnwick {

struct UnderscoreIntervalSpan {
  std::string_view word;
  ast::IntervalUnit first;
  ast::IntervalUnit last;
};

inline constexpr std::array<UnderscoreIntervalSpan, 11> kUnderscoreIntervalSpans = {{
    {"YEAR_MONTH", ast::IntervalUnit::Year, ast::IntervalUnit::Month},
    {"DAY_HOUR", ast::IntervalUnit::Day, ast::IntervalUnit::Hour},
    {"DAY_MINUTE", ast::IntervalUnit::Day, ast::IntervalUnit::Minute},
    {"DAY_SECOND", ast::IntervalUnit::Day, ast::IntervalUnit::Second},
    {"DAY_MICROSECOND", ast::IntervalUnit::Day, ast::IntervalUnit::Microsecond},
    {"HOUR_MINUTE", ast::IntervalUnit::Hour, ast::IntervalUnit::Minute},
    {"HOUR_SECOND", ast::IntervalUnit::Hour, ast::IntervalUnit::Second},
    {"HOUR_MICROSECOND", ast::IntervalUnit::Hour, ast::IntervalUnit::Microsecond},
    {"MINUTE_SECOND", ast::IntervalUnit::Minute, ast::IntervalUnit::Second},
    {"MINUTE_MICROSECOND", ast::IntervalUnit::Minute, ast::IntervalUnit::Microsecond},
    {"SECOND_MICROSECOND", ast::IntervalUnit::Second, ast::IntervalUnit::Microsecond},
}};

// The span a word names (compared without regard to ASCII case), if any.
inline const UnderscoreIntervalSpan* underscore_interval_span(std::string_view word) {
  for (const auto& s : kUnderscoreIntervalSpans) {
    if (word_equal(word, s.word)) return &s;
  }
  return nullptr;
}

// The word of the span from `first` to `last`, if there is one.
inline std::optional<std::string_view> underscore_interval_word(ast::IntervalUnit first,
                                                                ast::IntervalUnit last) {
  for (const auto& s : kUnderscoreIntervalSpans) {
    if (s.first == first && s.last == last) return s.word;
  }
  return std::nullopt;
}

}  // namespace tarnwick
