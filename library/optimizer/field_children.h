// The children a node holds in fields of given names, for the steps that
// visit only some of a node's children (type annotation).
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "expressions/expression.h"

namespace tarnwick {

// Appends to `out` the expressions that `node` holds in the fields named
// `names` (a node, a present optional node, a list of nodes, a list of node
// pairs), in the order of the fields in the record.
void collect_named_field_children(Expression& node, std::initializer_list<std::string_view> names,
                                  std::vector<Expression*>& out);

}  // namespace tarnwick
