// An interval written as one text of exactly two words, '1 day' or
// ' 30  MINUTES ', as its value word and unit, so that Trino gets
// INTERVAL '1' DAY.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

// The value word (as written) and the unit of a text of exactly two words
// separated by Unicode white space; the unit word, upper-cased, is one of
// YEAR(S), MONTH(S), DAY(S), HOUR(S), MINUTE(S), SECOND(S), MILLISECOND(S),
// MICROSECOND(S). None otherwise (weeks, quarters and nanoseconds included).
std::optional<std::pair<std::string, ast::IntervalUnitSpec>> split_two_word_interval(std::string_view text);

}  // namespace tarnwick
