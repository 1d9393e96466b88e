// Which clause a child of a query node stands in, read from the child's
// path as `walk_child_paths` hands it over: the classification behind the
// column-use report of query analysis. A pure function of the path, the
// kind of the walked node and two flags, so that it lives beside the walk.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "expressions/expression.h"
#include "expressions/walk.h"

namespace tarnwick {

enum class ColumnUseContext : std::uint8_t {
  Join = 0,
  Filter = 1,
  Group = 2,
  Having = 3,
  Qualify = 4,
  WindowPartition = 5,
  WindowOrder = 6,
  WindowFrame = 7,
  Order = 8,
  AggregateOrder = 9,
  SetOperationFilter = 10,
};

// The report text of a context ("join", "filter", ...).
const char* column_use_context_text(ColumnUseContext context);

// The clause of the child reached by `path` from a node of kind `node`.
// `root`: the node is the scope's own query; `branch_filter`: the scope is a
// set-operation branch whose select list filters. None: no clause.
std::optional<ColumnUseContext> classify_column_use_path(const Path& path, Kind node, bool root,
                                                         bool branch_filter);

// Appends the segments of `path` to a path text: a name after "." (none
// while the text is empty), an index as "[i]".
void append_path_text(std::string& text, const Path& path);

}  // namespace tarnwick
