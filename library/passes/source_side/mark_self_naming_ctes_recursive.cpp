// Reading SQLite, whose WITH lets a common table expression name itself
// without the RECURSIVE keyword: such a WITH is marked recursive, so the
// targets that need the keyword write it (and those that have none still
// write none). Only a WITH whose body names its own CTE changes.
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

// The name of a table reference is the CTE's own: one unqualified part.
bool names_cte(const Expression& node, const ast::Identifier& cte) {
  const auto* table = node.get_if<Kind::Table>();
  if (!table || table->schema || table->catalog) return false;
  if (table->name.quoted || cte.quoted) return table->name.name == cte.name;
  return word_equal(table->name.name, cte.name);
}

bool names_itself(const ast::Cte& cte) {
  return walk_tree(cte.this_, [&cte](const Expression& node) {
    return names_cte(node, cte.alias) ? WalkStep::Stop : WalkStep::Continue;
  });
}

void mark_recursive(ast::With& with) {
  if (with.recursive) return;
  for (const ast::Cte& cte : with.ctes) {
    if (names_itself(cte)) {
      with.recursive = true;
      return;
    }
  }
}

Result<Expression> recursive_with(Expression node, const StatementContext&) {
  if (auto* select = node.get_if<Kind::Select>()) {
    if (select->with) mark_recursive(*select->with);
  } else if (ast::Union& op = shared_record<ast::Union>(node); op.with) {
    mark_recursive(*op.with);
  }
  return node;
}

}  // namespace

TW_PASS_ROW(mark_self_naming_ctes_recursive){
    .name = "mark_self_naming_ctes_recursive",
    .stage = Stage::SourceSide,
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite},
    .relation = Relation::Different,
    .node = recursive_with,
    .kinds = {Kind::Select, Kind::Union, Kind::Intersect, Kind::Except},
    .keeps_shape = true,
};

}  // namespace tarnwick
