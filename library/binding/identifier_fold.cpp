/*
 * Folds a name by flags of the dialect's analysis row, tested in order: keeping case wins, then
 * quoting, then upper or lower.
 */
#include "binding/identifier_fold.h"

#include "scope/features.h"
#include "unicode_case.h"

namespace tarnwick {

std::string fold_bound_name(std::string_view name, bool quoted, std::optional<DialectType> dialect) {
  const AnalysisFeatures& rules = analysis_features(dialect);
  if (rules.compared_names_keep_case || (quoted && !rules.quoted_names_lowered)) return std::string(name);
  return rules.compared_names_upper ? unicode_upper(name) : unicode_lower(name);
}

}  // namespace tarnwick
