#include "normalization/categories.h"

#include <utility>

#include "normalization/operators.h"
#include "normalization/scalar_dispatch.h"

namespace tarnwick {

Result<Expression> run_route(Route route, Expression node, const NormalizationContext& c) {
  switch (route.category) {
    case Category::Operator:
      return normalize_operator(static_cast<OperatorAction>(route.code), std::move(node), c);
    case Category::Scalar:
      return normalize_scalar(route.code, std::move(node), c);
    case Category::Aggregate:
      // FILTER for Snowflake shares the scalar rule's implementation.
      if (route.code == 19) return move_filter_for_snowflake(std::move(node), c);
      return node;
    case Category::None:
    case Category::Temporal:
    case Category::Collection:
    case Category::Json:
    case Category::Type:
    case Category::Statement:
      // Rules still to come: the node stays as it was.
      return node;
  }
  return node;
}

Expression normalize_statement(Expression statement, const NormalizationContext&) { return statement; }

Result<Expression> normalize_vertica_node(Expression node, const NormalizationContext&) { return node; }

Result<Expression> normalize_postgres_interval(Expression node, const NormalizationContext&) { return node; }

}  // namespace tarnwick
