// How a FROM source of a query is named, for column lineage and query
// analysis.
#pragma once

#include <optional>
#include <string>

#include "expressions/expression.h"

namespace tarnwick {

struct FromSourceInfo {
  std::string name;            // the name the query knows the source by
  std::string key;             // the name as used for matching qualifiers
  std::string qualified_name;  // a table's dotted name; otherwise the name again
  bool quoted = false;         // whether the name was written quoted
  bool pivot = false;          // PIVOT and UNPIVOT sources

  bool operator==(const FromSourceInfo&) const = default;
};

// The description of a FROM item (through parentheses); none for items that
// have no name of their own (an unaliased subquery, a call, VALUES, ...).
std::optional<FromSourceInfo> describe_from_source(const Expression& item);

// Only the name of the item, as written.
std::optional<std::string> from_source_name(const Expression& item);

}  // namespace tarnwick
