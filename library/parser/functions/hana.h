// The HANA calls whose parentheses hold keyword clauses rather than a plain
// argument list: the regular-expression functions (and the LIKE_REGEXPR
// predicate), LOCALTOUTC and UTCTOLOCAL, the hierarchy generators
// HIERARCHY and HIERARCHY_SPANTREE, and JSON_VALUE, JSON_QUERY and
// JSON_TABLE with the SQL/JSON options.
#pragma once

#include <optional>
#include <string_view>

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

class Parser;

// The call of one of these functions (cursor after the opening
// parenthesis; the closing one is consumed). None, with nothing consumed,
// outside HANA, for a quoted name or for any other name. `upper` is the
// upper-case name.
Result<std::optional<Expression>> parse_hana_function(Parser& p, std::string_view upper, bool quoted);

// LOCATE_REGEXPR, OCCURRENCES_REGEXPR, REPLACE_REGEXPR, SUBSTR_REGEXPR and
// SUBSTRING_REGEXPR after "(" (no `left`), or the LIKE_REGEXPR predicate
// after the word (`left` is the subject already read).
Result<Expression> parse_hana_regexpr(Parser& p, std::string_view upper, std::optional<Expression> left);

// HANA JSON_VALUE, JSON_QUERY and JSON_TABLE after "(".
Result<Expression> parse_hana_json_function(Parser& p, std::string_view upper);

// HIERARCHY and HIERARCHY_SPANTREE after "(".
Result<Expression> parse_hana_hierarchy(Parser& p, std::string_view upper);

// LOCALTOUTC and UTCTOLOCAL after "(".
Result<Expression> parse_hana_timezone_conversion(Parser& p, std::string_view upper);

}  // namespace tarnwick
