#include "normalization/categories.h"

#include <utility>

#include "normalization/casts.h"
#include "normalization/json.h"
#include "normalization/operators.h"
#include "normalization/scalar_dispatch.h"
#include "normalization/statements.h"
#include "normalization/temporal.h"

namespace tarnwick {

Result<Expression> run_route(Route route, Expression node, const NormalizationContext& c) {
  switch (route.category) {
    case Category::Operator:
      return normalize_operator(static_cast<OperatorAction>(route.code), std::move(node), c);
    case Category::Json:
      return normalize_json(static_cast<JsonAction>(route.code), std::move(node), c);
    case Category::Statement:
      return apply_statement_rule(static_cast<StatementRule>(route.code), std::move(node), c);
    case Category::Type:
      return normalize_data_type(static_cast<TypeAction>(route.code), std::move(node), c);
    case Category::Scalar:
      return normalize_scalar(route.code, std::move(node), c);
    case Category::Aggregate:
      // FILTER for Snowflake shares the scalar rule's implementation.
      if (route.code == 19) return move_filter_for_snowflake(std::move(node), c);
      return node;
    case Category::Temporal:
      return normalize_temporal_function(std::move(node), route.code, c);
    case Category::None:
    case Category::Collection:
      // Rules still to come: the node stays as it was.
      return node;
  }
  return node;
}

Result<Expression> normalize_vertica_node(Expression node, const NormalizationContext&) { return node; }

}  // namespace tarnwick
