// Booleans put where T-SQL and Fabric accept them: a predicate standing as a
// value (a projection, a GROUP BY or ORDER BY item, a CASE result, ...)
// becomes CAST(CASE WHEN p THEN 1 [WHEN NOT p THEN 0] ELSE ... END AS
// BOOLEAN), a boolean literal there CAST(TRUE AS BOOLEAN); a value standing
// as a condition (WHERE, HAVING, ON, a searched WHEN, ...) becomes a
// predicate (TRUE as (1 = 1), x as x <> 0).
#pragma once

#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes.h"

namespace tarnwick {

// The entry: queries are walked clause by clause; any other statement goes
// through the transform engine, whose callback rewrites the queries it
// reaches.
Result<Expression> rewrite_booleans_in_query(Expression query);
Result<Expression> rewrite_booleans_in_select(Expression select);

// A plain position: the engine with the pass's callback.
Result<Expression> transform_boolean_positions(Expression e);
// A condition position: the plain rewrite, then made a predicate.
Result<Expression> to_boolean_condition(Expression e);
// A value position.
Result<Expression> to_boolean_value(Expression e);

Status rewrite_value_list(std::vector<Expression>& list);
Status rewrite_ordered_values(std::vector<ast::Ordered>& items);
Status rewrite_case_branches(std::vector<std::tuple<Expression, Expression>>& whens, bool has_operand);
Status rewrite_window_spec_values(ast::Over& spec);

}  // namespace tarnwick
