// T-SQL forms of the boolean tests (IS [NOT] TRUE / FALSE), of ANY / ALL
// over array literals, of generic aggregate calls and of window functions
// over the boolean aggregates.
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

inline constexpr KindSet kTsqlPredicateAggregateKinds{
    Kind::IsTrue, Kind::IsFalse, Kind::Any, Kind::All, Kind::AggregateFunction, Kind::WindowFunction};

// x IS TRUE as x (a predicate) or x = 1, and the other three tests likewise.
Expression rewrite_is_true_false(Expression x, bool is_true, bool negated);

// The element list of an array literal (through parentheses and casts to an
// array type, which give the element type), as copies.
struct ArrayElements {
  std::vector<Expression> elements;
  std::optional<ast::DataType> element_type;
};
std::optional<ArrayElements> array_literal_elements(const Expression& e);

// x op ANY / ALL (array literal) as IN, NOT IN or a parenthesized chain of
// comparisons; nothing when the right side is no array literal.
std::optional<Expression> rewrite_any_all(const ast::QuantifiedExpr& q, bool is_any);

Expression rewrite_tsql_window_function(ast::WindowFunction w);

// Whether the callback below writes the aggregate call `a` otherwise than
// it stands (its name has a rule of its own that changes this call).
bool tsql_aggregate_is_rewritten(const ast::AggregateFunction& a);

// The node callback over `kTsqlPredicateAggregateKinds`.
Result<Expression> rewrite_tsql_predicate_or_aggregate(Expression node);

}  // namespace tarnwick
