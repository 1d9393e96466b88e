// The names a statement gives its sources, for a rewrite or a writer that
// makes up a new one: a made-up name must be none of them, or it would read
// another source's rows or clash with it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "expressions/expression.h"

namespace tarnwick {

// The names below `root` (itself included) for tables, aliases and column
// qualifiers: each common table expression's name, each table's name and
// alias, each subquery's alias, each alias, each column's table qualifier,
// in pre-order.
std::vector<std::string> source_names_in(const Expression& root);

// Whether `name` is one of `names`, ASCII case ignored.
bool source_name_taken(const std::vector<std::string>& names, std::string_view name);

}  // namespace tarnwick
