// Name lookups the parsers make about function calls. Names are compared
// byte for byte; callers upper-case first.
#pragma once

#include <string_view>

namespace tarnwick {

// Whether a bare name (no parentheses) is a function call: CURRENT_DATE, NOW, PI, ...
bool is_no_paren_function_name(std::string_view upper_name);
// The same of a word in any case.
bool is_no_paren_function_word(std::string_view word);

// The canonical name of an alternative spelling (TIMESTAMPADD -> DATEADD,
// IIF -> IF, LEN -> LENGTH); any other name is returned unchanged.
std::string_view resolve_function_name_alias(std::string_view upper_name);

// DuckDB's aggregates that the general aggregate names lack (QUANTILE, MAD, ...).
bool is_duckdb_aggregate_name(std::string_view upper_name);

}  // namespace tarnwick
