/*
 * Picks out the one identifier a node may expose, then folds its letters in place.
 */
#include "transforms/vertica/unquoted_names.h"

#include "expressions/nodes/queries.h"
#include "expressions/nodes/statements_operators_clauses.h"
#include "text.h"

namespace tarnwick {

void uppercase_unquoted_name(Expression& e) {
  ast::Identifier* id = nullptr;
  if (auto* i = e.get_if<Kind::Identifier>()) id = i;
  // With a table, id stays null: t.day keeps its case.
  if (auto* c = e.get_if<Kind::Column>(); c && !c->table) id = &c->name;
  if (!id || id->quoted) return;
  for (char& c : id->name) c = fold_upper(c);
}

}  // namespace tarnwick
