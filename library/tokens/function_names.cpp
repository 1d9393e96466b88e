#include "tokens/function_names.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "function_registry/registry.h"
#include "text.h"
#include "tokens/word_set.h"

namespace tarnwick {
namespace {

constexpr std::string_view kNoParenFunctionNames[] = {
    "CURRENT_DATE", "CURRENT_TIME",   "CURRENT_TIMESTAMP", "CURRENT_DATETIME", "CURRENT_USER",
    "CURRENT_ROLE", "CURRENT_SCHEMA", "CURRENT_CATALOG",   "LOCALTIME",        "LOCALTIMESTAMP",
    "SYSTIMESTAMP", "GETDATE",        "SYSDATE",           "SYSDATETIME",      "NOW",
    "UTC_DATE",     "UTC_TIME",       "UTC_TIMESTAMP",     "SESSION_USER",     "SYSTEM_USER",
    "PI",           "CURDATE",
};

// For each first letter A to Z, the lengths of the names above that start
// with it (bit k: a name of k characters): most names of columns share no
// first letter and length with one of them and need no look at the set.
struct NameShapes {
  std::array<std::uint32_t, 26> lengths{};
};
constexpr NameShapes kNoParenShapes = [] {
  NameShapes out;
  for (std::string_view w : kNoParenFunctionNames)
    out.lengths[static_cast<std::size_t>(w[0] - 'A')] |= 1u << w.size();
  return out;
}();

const WordSet& no_paren_function_names() {
  static const WordSet set(std::begin(kNoParenFunctionNames), std::end(kNoParenFunctionNames));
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

bool is_no_paren_function_word(std::string_view word) {
  const std::size_t n = word.size();
  if (n == 0 || n >= 32) return false;
  const unsigned letter = static_cast<unsigned char>(fold_upper(word[0])) - 'A';
  if (letter >= 26 || !((kNoParenShapes.lengths[letter] >> n) & 1)) return false;
  char upper[32];
  return no_paren_function_names().contains(fold_upper_into(word, upper));
}

bool is_no_paren_function_name(std::string_view upper_name) {
  const std::size_t n = upper_name.size();
  if (n == 0 || n >= 32) return false;
  const unsigned letter = static_cast<unsigned char>(upper_name[0]) - 'A';
  if (letter >= 26 || !((kNoParenShapes.lengths[letter] >> n) & 1)) return false;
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
