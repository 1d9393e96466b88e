// How a dialect's engine finds a function named by an unquoted name: it
// folds the name to one case (PostgreSQL to lower, Snowflake and Oracle to
// upper) and a quoted name keeps its case, or it compares names without
// case. A quoted call name read in a folding dialect that its fold would
// change names a function only a quoted name reaches there.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "dialect_type.h"

namespace tarnwick {

enum class CallNameFold : std::uint8_t { None = 0, Lower = 1, Upper = 2 };

// The fold of `dialect`'s row (None when no dialect is given).
CallNameFold call_name_fold(std::optional<DialectType> dialect);

// Whether the quoted call `name`, read in `source`, keeps a case that an
// unquoted name would lose there (or holds a letter beyond ASCII, which
// engines fold each in its own way).
bool quoted_call_name_keeps_case(std::optional<DialectType> source, std::string_view name);

}  // namespace tarnwick
