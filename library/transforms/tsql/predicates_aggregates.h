// T-SQL forms of the boolean tests (IS [NOT] TRUE / FALSE), of generic
// aggregate calls and of window functions over the boolean aggregates.
#pragma once

#include <optional>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "tree/kind_set.h"

namespace tarnwick {

inline constexpr KindSet kTsqlPredicateAggregateKinds{Kind::IsTrue, Kind::IsFalse, Kind::AggregateFunction,
                                                      Kind::WindowFunction};

// x IS TRUE as x (a predicate) or x = 1, and the other three tests likewise.
Expression rewrite_is_true_false(Expression x, bool is_true, bool negated);

Expression rewrite_tsql_window_function(ast::WindowFunction w);

// Whether the callback below writes the aggregate call `a` otherwise than
// it stands (its name has a rule of its own that changes this call).
bool tsql_aggregate_is_rewritten(const ast::AggregateFunction& a);

// The node callback over `kTsqlPredicateAggregateKinds`.
Result<Expression> rewrite_tsql_predicate_or_aggregate(Expression node);

}  // namespace tarnwick
