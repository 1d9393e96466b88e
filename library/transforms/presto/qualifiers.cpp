/*
 * Walks a condition tree with an explicit stack and edits its columns in place, dropping or
 * replacing the qualifier that matches the alias according to whether the column sits under a
 * query node.
 */
#include "transforms/presto/qualifiers.h"

#include <utility>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/walk.h"
#include "text.h"

namespace tarnwick {

namespace {

bool names_alias(const ast::Identifier& qualifier, const ast::Identifier& alias) {
  if (!qualifier.quoted && !alias.quoted) return word_equal(qualifier.name, alias.name);
  // Mixed quoting is a mismatch even for equal bytes: a quoted "t" does not match a bare t.
  return qualifier.quoted == alias.quoted && qualifier.name == alias.name;
}

}  // namespace

Expression strip_column_qualifiers(Expression condition, const ast::Identifier& alias,
                                   const ast::Identifier& table) {
  // An explicit stack of (node, inside a subquery): deep conditions cost
  // heap entries, not native frames.
  std::vector<std::pair<Expression*, bool>> stack{{&condition, false}};
  std::vector<Expression*> children;
  while (!stack.empty()) {
    auto [node, in_query] = stack.back();
    stack.pop_back();
    if (auto* c = node->get_if<Kind::Column>()) {
      if (c->table && names_alias(*c->table, alias)) {
        if (in_query) {
          c->table = table;
        } else {
          c->table.reset();
          c->inferred_type.reset();
          c->span.reset();
        }
      }
      continue;
    }
    // The flag is set for the children of a query node and stays set all the way down. With alias
    // o of table orders, o.id = 1 becomes id = 1, while o.id inside an EXISTS subquery becomes
    // orders.id.
    const bool query = in_query || is_query_kind(node->kind()) || node->is(Kind::Subquery);
    children.clear();
    collect_children_mut(*node, children);
    for (Expression* child : children) stack.emplace_back(child, query);
  }
  return condition;
}

}  // namespace tarnwick
