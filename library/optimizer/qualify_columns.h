// Column qualification: the steps that gather the columns a SELECT's
// sources make available, for expanding `*` and USING columns and for
// checking qualified columns against their source.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dialect_type.h"
#include "resolver/resolver.h"

namespace tarnwick {

// The columns claimed so far by the sources of a SELECT: the first source
// that has a (folded) name keeps it. Grows across calls.
struct ColumnClaims {
  std::unordered_map<std::string, std::string> source_of;  // folded column name -> source name
  std::vector<std::string> names;                          // column names as written, in claim order
};

// Claims the columns of `source` that no earlier source has claimed (names
// folded for the resolver's dialect). False when the columns cannot be had,
// when there are none, or when they hold "*" or an empty name: the list of
// available columns is then not complete.
bool claim_source_columns(const std::string& source, ColumnClaims& claims, Resolver& resolver);

// Whether some name of `names`, folded for the dialect, is `folded`.
bool contains_folded_name(const std::vector<std::string>& names, std::optional<DialectType> dialect,
                          std::string_view folded);

}  // namespace tarnwick
