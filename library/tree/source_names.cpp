/*
 * Gathers, in one walk over a tree, the names its sources go by, and tests a candidate name
 * against that list. The names are copied, so the list outlives the tree, and duplicates stay in
 * it.
 */
#include "tree/source_names.h"

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "tree/node_queries.h"
#include "tree/visit.h"

namespace tarnwick {

std::vector<std::string> source_names_in(const Expression& root) {
  std::vector<std::string> names;
  walk_tree(root, [&](const Expression& n) {
    // Stands apart from the chain below because the nodes that carry a WITH clause are queries and
    // data changes, none of the kinds tested there.
    if (const ast::With* with = with_clause_of(n)) {
      for (const ast::Cte& cte : with->ctes) names.push_back(cte.alias.name);
    }
    if (const auto* t = n.get_if<Kind::Table>()) {
      names.push_back(t->name.name);
      if (t->alias) names.push_back(t->alias->name);
    } else if (const auto* s = n.get_if<Kind::Subquery>()) {
      if (s->alias) names.push_back(s->alias->name);
    } else if (const auto* a = n.get_if<Kind::Alias>()) {
      names.push_back(a->alias.name);
    } else if (const auto* c = n.get_if<Kind::Column>()) {
      if (c->table) names.push_back(c->table->name);
    }
    return WalkStep::Continue;
  });
  return names;
}

bool source_name_taken(const std::vector<std::string>& names, std::string_view name) {
  for (const std::string& used : names) {
    if (word_equal(used, name)) return true;
  }
  return false;
}

}  // namespace tarnwick
