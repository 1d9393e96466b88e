#include "tokens/function_names.h"

#include "function_registry/registry.h"
#include "tokens/word_set.h"

namespace tarnwick {
namespace {

const WordSet& no_paren_function_names() {
  static const WordSet set{
      "CURRENT_DATE", "CURRENT_TIME",   "CURRENT_TIMESTAMP", "CURRENT_DATETIME", "CURRENT_USER",
      "CURRENT_ROLE", "CURRENT_SCHEMA", "CURRENT_CATALOG",   "LOCALTIME",        "LOCALTIMESTAMP",
      "SYSTIMESTAMP", "GETDATE",        "SYSDATE",           "SYSDATETIME",      "NOW",
      "UTC_DATE",     "UTC_TIME",       "UTC_TIMESTAMP",     "SESSION_USER",     "SYSTEM_USER",
      "PI",           "CURDATE",
  };
  return set;
}

const WordSet& duckdb_aggregate_names() {
  static const WordSet set{
      "ARG_MAX_NULL",   "ARG_MIN_NULL",    "BITSTRING_AGG",      "SUMKAHAN",     "KAHAN_SUM",
      "GEOMETRIC_MEAN", "GEOMEAN",         "HISTOGRAM_EXACT",    "PRODUCT",      "WEIGHTED_AVG",
      "WAVG",           "APPROX_QUANTILE", "RESERVOIR_QUANTILE", "KURTOSIS_POP", "MAD",
      "QUANTILE_CONT",  "QUANTILE_DISC",   "QUANTILE",           "SEM",
  };
  return set;
}

}  // namespace

bool is_no_paren_function_name(std::string_view upper_name) {
  return no_paren_function_names().contains(upper_name);
}

// An alias gives the canonical name of the registry row that lists it; any
// other name comes back unchanged.
std::string_view resolve_function_name_alias(std::string_view upper_name) {
  if (const auto target = typed_function_alias_target(upper_name)) return *target;
  return upper_name;
}

bool is_duckdb_aggregate_name(std::string_view upper_name) {
  return duckdb_aggregate_names().contains(upper_name);
}

}  // namespace tarnwick
