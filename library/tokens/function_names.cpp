#include "tokens/function_names.h"

#include <unordered_map>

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

// Alias -> canonical name; every alias belongs to exactly one name.
const std::unordered_map<std::string_view, std::string_view>& function_aliases() {
  static const std::unordered_map<std::string_view, std::string_view> map = {
      {"COUNTIF", "COUNT_IF"},
      {"STARTSWITH", "STARTS_WITH"},
      {"ENDSWITH", "ENDS_WITH"},
      {"DAY_OF_WEEK", "DAYOFWEEK"},
      {"DAY_OF_YEAR", "DAYOFYEAR"},
      {"DAY_OF_MONTH", "DAYOFMONTH"},
      {"WEEK_OF_YEAR", "WEEKOFYEAR"},
      {"SUBSTR", "SUBSTRING"},
      {"DATEPART", "DATE_PART"},
      {"DATE_ADD", "DATEADD"},
      {"TIMEADD", "DATEADD"},
      {"TIMESTAMPADD", "DATEADD"},
      {"DATE_DIFF", "DATEDIFF"},
      {"TIMEDIFF", "DATEDIFF"},
      {"TIMESTAMPDIFF", "DATEDIFF"},
      {"TRYCAST", "TRY_CAST"},
      {"LEN", "LENGTH"},
      {"CHAR_LENGTH", "LENGTH"},
      {"CHARACTER_LENGTH", "LENGTH"},
      {"TEXTLEN", "LENGTH"},
      {"LCASE", "LOWER"},
      {"UCASE", "UPPER"},
      {"CEILING", "CEIL"},
      {"TO_DECIMAL", "TO_NUMBER"},
      {"TO_NUMERIC", "TO_NUMBER"},
      {"TRY_TO_DECIMAL", "TRY_TO_NUMBER"},
      {"TRY_TO_NUMERIC", "TRY_TO_NUMBER"},
      {"TIMESTAMPFROMPARTS", "TIMESTAMP_FROM_PARTS"},
      {"TIMESTAMPNTZFROMPARTS", "TIMESTAMP_NTZ_FROM_PARTS"},
      {"TIMESTAMPLTZFROMPARTS", "TIMESTAMP_LTZ_FROM_PARTS"},
      {"TIMESTAMPTZFROMPARTS", "TIMESTAMP_TZ_FROM_PARTS"},
      {"DATEFROMPARTS", "DATE_FROM_PARTS"},
      {"TIMEFROMPARTS", "TIME_FROM_PARTS"},
      {"TOTYPENAME", "TYPEOF"},
      {"TRY_CONVERT", "CONVERT"},
      {"LOGICAL_AND", "BOOL_AND"},
      {"EVERY", "BOOL_AND"},
      {"LOGICAL_OR", "BOOL_OR"},
      {"IIF", "IF"},
      {"IFF", "IF"},
  };
  return map;
}

const WordSet& duckdb_aggregate_names() {
  static const WordSet set{
      "ARG_MAX_NULL",  "ARG_MIN_NULL", "BITSTRING_AGG",    "SUMKAHAN",      "KAHAN_SUM",
      "GEOMETRIC_MEAN", "GEOMEAN",     "HISTOGRAM_EXACT",  "PRODUCT",       "WEIGHTED_AVG",
      "WAVG",          "APPROX_QUANTILE", "RESERVOIR_QUANTILE", "KURTOSIS_POP", "MAD",
      "QUANTILE_CONT", "QUANTILE_DISC", "QUANTILE",        "SEM",
  };
  return set;
}

}  // namespace

bool is_no_paren_function_name(std::string_view upper_name) { return no_paren_function_names().contains(upper_name); }

// Every canonical name of the alias table is its function's own name, so
// the canonical name is returned as is; a name that is no alias comes back
// unchanged.
std::string_view resolve_function_name_alias(std::string_view upper_name) {
  const auto& aliases = function_aliases();
  const auto it = aliases.find(upper_name);
  return it == aliases.end() ? upper_name : it->second;
}

bool is_duckdb_aggregate_name(std::string_view upper_name) { return duckdb_aggregate_names().contains(upper_name); }

}  // namespace tarnwick
