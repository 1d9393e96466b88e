/*
 * Looks a function name up in the list a dialect's generator features hold, and lets engine
 * targets through before that list is read.
 */
#include "normalization/target_builtins.h"

#include <span>

#include "generator/core/builtin_calls.h"
#include "generator/core/features.h"
#include "normalization/dialect_sets.h"

namespace tarnwick {

bool list_lacks_builtin(DialectType target, std::string_view name) {
  const std::span<const std::string_view> names = generator_features(target).builtin_function_names;
  // An empty list means nothing is known, so no name counts as lacking.
  return !names.empty() && !has_builtin_name(names, name);
}

bool target_lacks_builtin(const NormalizationContext& c, std::string_view name) {
  return !c.to(norm::kEngineTargets) && list_lacks_builtin(c.target, name);
}

}  // namespace tarnwick
