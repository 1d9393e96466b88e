// How a FROM source of a query is named, for column lineage and query
// analysis.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dialect_type.h"
#include "expressions/expression.h"
#include "expressions/records_fwd.h"
#include "scope/scope.h"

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

// A position in a scope's source map that keeps its place between calls.
struct SourceCursor {
  explicit SourceCursor(const SourceMap& sources) : position(sources.begin()), end(sources.end()) {}
  SourceMap::const_iterator position;
  SourceMap::const_iterator end;
};

// The identifier a source is named by for qualifier matching: an alias's or
// a CTE's alias, a table's alias or name, a subquery's alias; none for other
// sources and unaliased subqueries.
const ast::Identifier* source_identifier(const ScopeSource& source);

// Moves the cursor past the next source whose identifier, folded for the
// dialect (`normalize_identifier_name`), is exactly `folded`, and gives that
// source's name in the map; none at the end of the map.
const std::string* next_source_named(SourceCursor& cursor, std::optional<DialectType> dialect,
                                     std::string_view folded);

// The entry of `by_source` (a map keyed by source name) for the next source
// of the cursor whose identifier folds to `folded`; sources without an entry
// there are passed over. Called a second time on the same cursor, it tells
// whether a qualifier names two sources.
template <class Map>
const typename Map::value_type* find_source_by_folded_name(SourceCursor& cursor,
                                                           std::optional<DialectType> dialect,
                                                           std::string_view folded, const Map& by_source) {
  while (const std::string* name = next_source_named(cursor, dialect, folded)) {
    if (const auto it = by_source.find(*name); it != by_source.end()) return &*it;
  }
  return nullptr;
}

}  // namespace tarnwick
