// The stand-ins that built checks and passes still call: pieces whose rules
// are still to come. Each is named in the `pending_parts` of the row that
// calls it, so the plan of a statement shows them; until its rule lands a
// check piece finds nothing and a node piece keeps its node.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"

namespace tarnwick::pending {

// Of the HANA source check: SELECTs and integer casts of HANA origin.
inline constexpr std::string_view kHanaSelect = "check_hana_select";
inline constexpr std::string_view kHanaIntegerCast = "check_hana_integer_cast";
Status check_hana_select(const Expression& select, DialectType target);
Status check_hana_integer_cast(const Expression& cast, DialectType target);

// Of the Vertica construct check, writing Vertica.
inline constexpr std::string_view kNarrowNumericCast = "check_narrow_numeric_cast_for_vertica";
Status check_narrow_numeric_cast_for_vertica(const Expression& cast);

}  // namespace tarnwick::pending
