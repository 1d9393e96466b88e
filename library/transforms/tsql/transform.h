// The per-node transform of the T-SQL target: each node, its children
// already rewritten, in the form T-SQL understands. Fabric hands it every
// node it does not rewrite itself.
#pragma once

#include "error.h"
#include "expressions/expression.h"
#include "transforms/tsql/builtin_nodes.h"
#include "transforms/tsql/predicates_aggregates.h"
#include "tree/kind_set.h"

namespace tarnwick {

// The kinds the transform rewrites itself (the others of
// `kTsqlTransformKinds` go to the built-in node, predicate and aggregate
// rewrites); any other node comes back as it came.
inline constexpr KindSet kTsqlOwnKinds{
    Kind::CreateTable, Kind::Boolean,    Kind::Select,   Kind::Subquery,
    Kind::ILike,       Kind::Concat,     Kind::In,       Kind::Function,
    Kind::Join,        Kind::Cte,        Kind::DataType, Kind::TryCast,
    Kind::SafeCast,    Kind::CreateView, Kind::DropView, Kind::AutoIncrementColumnConstraint,
    Kind::When};
inline constexpr KindSet kTsqlTransformKinds =
    kTsqlOwnKinds | kTsqlBuiltinNodeKinds | kTsqlPredicateAggregateKinds;

Result<Expression> transform_for_tsql(Expression node);

}  // namespace tarnwick
