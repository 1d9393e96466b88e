// The routes of function and aggregate calls by their name, argument count
// and the dialect pair.
#pragma once

#include <vector>

#include "expressions/expression.h"
#include "expressions/records_fwd.h"
#include "normalization/context.h"
#include "normalization/routing.h"

namespace tarnwick {

// The route of a plain call; none when no row takes it.
Route route_call(const ast::Function& f, const NormalizationContext& c);
// The route of a plain call by the rows after the leading row of `taken`
// that holds for it: where a rule of such a row declines the call below
// strict, the call goes on as though that row had not held.
Route route_call_after(const ast::Function& f, const NormalizationContext& c, Route taken);
// The route of an aggregate call; none when no row takes it.
Route route_aggregate(const ast::AggregateFunction& f, const NormalizationContext& c);

// The routes of the call rows whose read and write dialects admit the pair,
// in table order (a route may come more than once).
std::vector<Route> call_routes_of_pair(const NormalizationContext& c);

}  // namespace tarnwick
