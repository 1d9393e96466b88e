// Generic function calls written for T-SQL, matched by their upper-cased
// name: renames (LN as LOG, SUBSTR as SUBSTRING), rebuilt expressions (MD5
// as the hex text of HASHBYTES, GET_PATH as a JSON_QUERY / JSON_VALUE pair)
// and dedicated nodes (CURRENT_USER, RAND, TRIM). A call that no rule
// matches, or whose arguments do not fit the rule, comes back unchanged.
#pragma once

#include <optional>
#include <string_view>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"

namespace tarnwick {

Result<Expression> rewrite_tsql_function(ast::Function call);
// Whether `rewrite_tsql_function` changes the call (a name without a rule,
// a count of arguments outside its rule, and the calls kept as they are
// come back as they came).
bool tsql_function_is_rewritten(const ast::Function& f);
// A call node written as `rewrite_tsql_function` writes it, or handed back
// untouched where that changes nothing, with one lookup of its name.
Result<Expression> rewrite_tsql_call(Expression call);

// The text of a string literal, also under casts to character types.
std::optional<std::string_view> tsql_string_literal_text(const Expression& e);

// CONVERT(type, x, 2).
Expression tsql_convert_style2(ast::DataType type, Expression x);
// LOWER(CONVERT(TEXT, CAST(x AS VARBINARY(MAX)), 2)).
Expression tsql_binary_to_hex(Expression x);

}  // namespace tarnwick
