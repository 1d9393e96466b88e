// Read-only questions about a tree that transpiling asks before it reports
// a construct the write dialect cannot express.
#pragma once

#include <string_view>
#include <vector>

#include "expressions/expression.h"

namespace tarnwick {

// A query (SELECT or a set operation) or a parenthesised subquery.
inline bool is_query_or_subquery(const Expression& e) {
  return is_query_kind(e.kind()) || e.is(Kind::Subquery);
}

// Whether some SELECT of the tree enables `setting` in its SETTINGS list
// (name = 1 or name = TRUE; names compared ASCII case-insensitively).
bool query_enables_setting(const Expression& tree, std::string_view setting);

// Whether one of `expressions` holds a `t.*` outside nested queries.
bool contains_qualified_star(const std::vector<const Expression*>& expressions);

// Whether one of `expressions` holds a query at any depth.
bool contains_query(const std::vector<const Expression*>& expressions);

}  // namespace tarnwick
