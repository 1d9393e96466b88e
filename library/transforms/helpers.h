// Small functions that rewrites, the optimizer and the generator share:
// unique generated names, ISO date and timestamp texts, and the single
// element of a one-element JSON array.
// (Node constructors are tree/build.h.)
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "ast_json/json_value.h"
#include "error.h"
#include "expressions/expression.h"
#include "expressions/records_fwd.h"

namespace tarnwick {

// `name` when it is not taken, else the first of name_2, name_3, ... that
// is not (exact comparison; the set is not changed).
std::string unique_name(const std::set<std::string, std::less<>>& taken, std::string_view name);
// YYYY-MM-DD (or +YYY-MM-DD) naming a real day.
bool is_iso_date(std::string_view text);
// An ISO date, " " or "T", and a time HH:MM[:SS] with an optional fraction
// and zone suffix.
bool is_iso_timestamp(std::string_view text);

// Removes the first element of `array` (the later ones move up) and returns
// it. Callers hand over arrays of exactly one element; an empty array gives
// a null value and stays empty.
ast_json::JsonValue take_first_json_element(ast_json::JsonValue::Array& array);

// A LATERAL source over a table function call (but UNNEST), for targets
// that read LATERAL only over a query and a table function's arguments
// naming no earlier table: reported, with that reason where an argument
// names a column; any other node as it is.
Result<Expression> report_lateral_table_call(Expression node, std::string_view dialect);

}  // namespace tarnwick
