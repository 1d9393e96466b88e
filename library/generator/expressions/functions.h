// Function-call writers shared by many kinds: the variadic calls, the
// aggregate FILTER clause and the SQL/JSON behaviour clauses.
#pragma once

#include <string_view>
#include <vector>

#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

Status generate_variadic_function(Generator& g, std::string_view name, const std::vector<Expression>& args);
Status generate_aggregate_filter(Generator& g, const Expression& condition);
Status generate_json_on_behavior(Generator& g, const ast::JsonOptions& options);

}  // namespace tarnwick

namespace tarnwick {

// A call of a function by name (the `Function` kind).
Status generate_function(Generator& g, const Rec<Kind::Function>& call);
// STRUCT(...) for a target without a STRUCT function, in the target's own
// record constructor (`GeneratorFeatures::struct_call_form`).
Status generate_struct_function(Generator& g, const Rec<Kind::Function>& call);

}  // namespace tarnwick
