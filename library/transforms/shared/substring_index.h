// SUBSTRING_INDEX for targets that split text into fields (SPLIT_PART,
// STRING_TO_ARRAY) but have no SUBSTRING_INDEX.
#pragma once

#include <string_view>
#include <vector>

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

// SUBSTRING_INDEX(s, d, n) from its three arguments: one field as
// SPLIT_PART(s, d, ±1), more from the start as the first n fields of
// STRING_TO_ARRAY joined again, more from the end the same over the reversed
// text (a one-character delimiter only). A delimiter that is not a
// non-empty literal, a count that is not a non-zero literal and the other
// cases are an `Unsupported` error naming `target`.
Result<Expression> substring_index_as_fields(std::vector<Expression> args, std::string_view target);

}  // namespace tarnwick
