// The generic call forms that many function kinds share: NAME(x),
// NAME(x, y), the aggregate call with its modifiers, and LEAD / LAG.
#pragma once

#include <optional>
#include <string_view>

#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

Status generate_unary_function(Generator& g, std::string_view name, const Expression& child);
Status generate_binary_function(Generator& g, std::string_view name, const Expression& first,
                                const Expression& second);
// NAME(x) where a stored name as written wins over `name`.
Status generate_unary_with_original_name(Generator& g, std::string_view name, const ast::UnaryFunc& record);
// An aggregate with DISTINCT, null treatment, HAVING MAX/MIN, ORDER BY,
// LIMIT and FILTER.
Status generate_aggregate_call(Generator& g, std::string_view name, const ast::AggFunc& record);
Status generate_lead_lag(Generator& g, std::string_view name, const ast::LeadLagFunc& record);

}  // namespace tarnwick
