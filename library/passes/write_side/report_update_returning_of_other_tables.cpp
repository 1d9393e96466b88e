// The RETURNING of an UPDATE ... FROM names only the updated table's columns
// where the target is SQLite or DuckDB: a column or star qualified by one of
// the FROM sources is refused there, and is reported.
#include <string>
#include <utility>

#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/subtree_queries.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;

// Whether `name` qualifies a column of one of the FROM sources.
bool names_a_source(const ast::Update& update, const ast::Identifier& name) {
  // A source answers to its alias when it has one and to its table name otherwise: for FROM src AS
  // s, the qualifier s matches and src does not. A subquery without an alias cannot be named, so
  // it matches nothing.
  const auto names = [&](const Expression& source) {
    if (const auto* table = source.get_if<K::Table>())
      return word_equal(table->alias ? table->alias->name : table->name.name, name.name);
    if (const auto* sub = source.get_if<K::Subquery>())
      return sub->alias && word_equal(sub->alias->name, name.name);
    return false;
  };
  // The FROM clause is dereferenced untested; node_row has already returned for an UPDATE without
  // one.
  for (const Expression& source : update.from_clause->expressions) {
    if (names(source)) return true;
  }
  for (const ast::Join& join : update.from_joins) {
    if (names(join.this_)) return true;
  }
  return false;
}

Result<Expression> node_row(Expression node, const StatementContext& c) {
  const auto& update = node.get<K::Update>();
  if (!update.from_clause || update.returning.empty()) return untouched(std::move(node));
  // A reference into the tree, like `update`, so the node must not be moved before the walks below
  // are done.
  const ast::Identifier& target_name = update.table.alias ? *update.table.alias : update.table.name;
  bool other = false;
  for (const Expression& item : update.returning) {
    walk_tree(item, [&](const Expression& e) {
      // A nested query resolves names against its own FROM first, so its columns are not judged
      // here.
      if (is_query_or_subquery(e)) return WalkStep::SkipChildren;
      const ast::Identifier* qualifier = nullptr;
      // An unqualified column leaves the qualifier null and passes, since nothing in it says which
      // table it belongs to.
      if (const auto* column = e.get_if<K::Column>(); column && column->table) qualifier = &*column->table;
      if (const auto* star = e.get_if<K::Star>(); star && star->table) qualifier = &*star->table;
      // The target's name is ruled out first, so a source that shares it does not turn the
      // target's own columns into a refusal. In UPDATE t ... FROM s RETURNING t.a, s.b, t.a passes
      // here and s.b is what sets `other`.
      if (qualifier && !word_equal(qualifier->name, target_name.name) && names_a_source(update, *qualifier)) {
        other = true;
        return WalkStep::Stop;
      }
      return WalkStep::Continue;
    });
    // Stop ends only the walk of the current item; this leaves the loop over the remaining ones.
    if (other) break;
  }
  if (!other) return untouched(std::move(node));
  return refuse("RETURNING of a column of UPDATE ... FROM's other tables",
                std::string(dialect_name(c.write_kind())));
}

}  // namespace

TW_PASS_ROW(report_update_returning_of_other_tables){
    .name = "report_update_returning_of_other_tables",
    .stage = Stage::WriteSide,
    .after = {{"report_update_from_sources", "the FROM sources are reported first"},
              {"rewrite_joined_dml_as_from_lists",
               "the RETURNING is looked at in the statement's written form"},
              {"rewrite_mysql_update_set_order",
               "the RETURNING is looked at in the statement's written form"},
              {"write_dml_limit_as_row_query", "the RETURNING is looked at in the statement's written form"}},
    .before = {{"write_returning_as_output", "the RETURNING is looked at as read"},
               {"write_update_target_alias_in_from", "the sources are named as read"}},
    .action = Action::Node,
    .write = DialectSet{DialectType::SQLite, DialectType::DuckDB},
    .relation = Relation::Different,
    .node = node_row,
    .kinds = {K::Update},
};

}  // namespace tarnwick
