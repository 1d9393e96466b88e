// The route of each category's rule, for the routing tables.
#pragma once

#include <cstdint>

#include "normalization/aggregates.h"
#include "normalization/casts.h"
#include "normalization/collections.h"
#include "normalization/json.h"
#include "normalization/operators.h"
#include "normalization/routing.h"
#include "normalization/scalar_dispatch.h"
#include "normalization/statements.h"
#include "normalization/temporal.h"

namespace tarnwick::norm {

// The argument's enum type picks the overload and so the category. The cast drops that type, so
// the stored number has meaning only beside its category: equal numbers from two enums still make
// different routes.
constexpr Route rule(ScalarRule r) { return {Category::Scalar, static_cast<std::uint16_t>(r)}; }
constexpr Route rule(TemporalRule r) { return {Category::Temporal, static_cast<std::uint16_t>(r)}; }
constexpr Route rule(AggregateAction r) { return {Category::Aggregate, static_cast<std::uint16_t>(r)}; }
constexpr Route rule(CollectionAction r) { return {Category::Collection, static_cast<std::uint16_t>(r)}; }
constexpr Route rule(JsonAction r) { return {Category::Json, static_cast<std::uint16_t>(r)}; }
constexpr Route rule(OperatorAction r) { return {Category::Operator, static_cast<std::uint16_t>(r)}; }
constexpr Route rule(TypeAction r) { return {Category::Type, static_cast<std::uint16_t>(r)}; }
// Here as in the other overloads, enumerators must fit in 16 bits: 65536 would wrap to 0 and
// collide with the rule numbered 0.
constexpr Route rule(StatementRule r) { return {Category::Statement, static_cast<std::uint16_t>(r)}; }

}  // namespace tarnwick::norm
