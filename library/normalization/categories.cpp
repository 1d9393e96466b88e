/*
 * Turns a route, a category paired with a numeric rule code, into either a rewrite of a node or a
 * printable rule name. The code has meaning only together with its category: each switch casts it
 * to that category's own enum, so the same number under two categories reaches two different
 * rules. Listing the rules of a dialect pair collects the routes of calls and of nodes, then names
 * them through the same lookup.
 */
#include "normalization/categories.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "normalization/aggregates.h"
#include "normalization/call_routes.h"
#include "normalization/casts.h"
#include "normalization/collections.h"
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
      return normalize_scalar(static_cast<ScalarRule>(route.code), std::move(node), c);
    case Category::Aggregate:
      return normalize_aggregate(static_cast<AggregateAction>(route.code), std::move(node), c);
    case Category::Temporal:
      return normalize_temporal_function(std::move(node), static_cast<TemporalRule>(route.code), c);
    case Category::Collection:
      return normalize_collection_function(static_cast<CollectionAction>(route.code), std::move(node), c);
    case Category::None:
      // The node is moved from only in the cases that call a normalizer, so here and after the
      // switch it is still whole.
      return node;
  }
  return node;
}

// A rule whose name lookup yields an empty view still gets a label, built from its category letter
// and code: code 7 gives the letter, a space and "7". Category::None returns early and never
// reaches that fallback.
std::string route_name(Route route) {
  std::string_view name;
  switch (route.category) {
    case Category::Scalar:
      name = scalar_rule_name(static_cast<ScalarRule>(route.code));
      break;
    case Category::Temporal:
      name = temporal_rule_name(static_cast<TemporalRule>(route.code));
      break;
    case Category::Aggregate:
      name = aggregate_action_name(static_cast<AggregateAction>(route.code));
      break;
    case Category::Collection:
      name = collection_action_name(static_cast<CollectionAction>(route.code));
      break;
    case Category::Json:
      name = json_action_name(static_cast<JsonAction>(route.code));
      break;
    case Category::Operator:
      name = operator_action_name(static_cast<OperatorAction>(route.code));
      break;
    case Category::Type:
      name = type_action_name(static_cast<TypeAction>(route.code));
      break;
    case Category::Statement:
      name = statement_rule_name(static_cast<StatementRule>(route.code));
      break;
    case Category::None:
      return "none";
  }
  if (!name.empty()) return std::string(name);
  return std::string(1, category_letter(route.category)) + " " + std::to_string(route.code);
}

std::vector<std::string> normalization_rules_of_pair(DialectType read, DialectType write) {
  const NormalizationContext c{false, read, write, nullptr};
  std::vector<std::string> names;
  // Call routes come before node routes, and this order carries into the result.
  for (const std::vector<Route>& routes : {call_routes_of_pair(c), node_routes_of_pair(c)}) {
    for (const Route& route : routes) {
      std::string name = route_name(route);
      // Duplicates are judged by name, not by route, and the first occurrence keeps its place:
      // names a, b, a give a, b.
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
  }
  return names;
}

}  // namespace tarnwick
