// An UPDATE that reads one other table, written for a target whose UPDATE
// names its table alone but whose MERGE reads a source (Trino's, Spark's
// on Delta tables, Hive's on transactional ones): the rows that change are
// those the condition matches with a source row, as the FROM reads them:
//   UPDATE t SET b = s.b FROM s WHERE s.id = t.id
//     -> MERGE INTO t USING s ON s.id = t.id WHEN MATCHED THEN UPDATE SET b = s.b
//   UPDATE t JOIN s ON s.id = t.id SET t.b = s.b WHERE s.c > 0      (MySQL's)
//     -> MERGE INTO t USING s ON s.id = t.id AND s.c > 0 WHEN MATCHED THEN UPDATE SET b = s.b
// Where a row meets several source rows the FROM picks one of them and the
// MERGE fails instead: it changes no row to another's value. A statement
// over several sources, an outer join, no condition, or a clause MERGE has
// no place for (ORDER BY, LIMIT, RETURNING, WITH, a comment before it) is
// left to be reported.
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "generator/core/features.h"
#include "passes/joined_dml.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/budget.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

bool merge_reads_source(DialectType, DialectType write) {
  return generator_features(write).update_from_as_merge;
}

// A source MERGE reads: a table or a derived table, not the target itself.
bool one_source(const Expression& e, const ast::TableRef& target) {
  if (const auto* table = e.get_if<K::Table>()) {
    if (table->name.name.empty()) return false;
    const ast::Identifier& target_name = target.alias ? *target.alias : target.name;
    const ast::Identifier& name = table->alias ? *table->alias : table->name;
    return !word_equal(name.name, target_name.name) && !word_equal(table->name.name, target.name.name);
  }
  return e.is(K::Subquery);
}

Result<Expression> update_as_merge(Expression node, const StatementContext&) {
  auto& update = node.get<K::Update>();
  if (update.limit || update.order_by || !update.returning.empty() || update.output || update.with ||
      update.ignore || update.low_priority || update.conflict_action || !update.extra_tables.empty() ||
      update.hint || !update.leading_comments.empty())
    return untouched(std::move(node));
  const bool from_list = update.from_clause && update.from_joins.empty() && update.table_joins.empty() &&
                         update.from_clause->expressions.size() == 1 &&
                         one_source(update.from_clause->expressions[0], update.table);
  const bool joined = !update.from_clause && update.table_joins.size() == 1 &&
                      inner_join(update.table_joins[0]) &&
                      one_source(update.table_joins[0].this_, update.table);
  if (!from_list && !joined) return untouched(std::move(node));
  // Without a condition every row of the table meets every source row.
  if (!update.where_clause && !(joined && update.table_joins[0].on)) return untouched(std::move(node));
  // The set columns are the target's: a qualifier naming it goes, as the
  // MERGE's UPDATE SET names the target's columns bare.
  const ast::Identifier& qualifier = update.table.alias ? *update.table.alias : update.table.name;
  for (const auto& assignment : update.set) {
    const auto& column = std::get<0>(assignment);
    if (column.size() != 1 && !(column.size() == 2 && word_equal(column[0].name, qualifier.name)))
      return untouched(std::move(node));
  }

  std::optional<Expression> condition;
  Expression source =
      from_list ? std::move(update.from_clause->expressions[0]) : std::move(update.table_joins[0].this_);
  if (joined) condition = std::move(update.table_joins[0].on);
  if (update.where_clause) {
    Expression where = std::move(update.where_clause->this_);
    condition = condition ? make_and(and_operand(std::move(*condition)), and_operand(std::move(where)))
                          : std::move(where);
  }
  ast::Tuple assignments;
  for (auto& [column, value] : update.set) {
    assignments.expressions.push_back(
        make_binary(K::Eq, Expression::make<K::Identifier>(std::move(column.back())), std::move(value)));
  }
  ast::Tuple action;
  action.expressions.push_back(make_var("UPDATE"));
  action.expressions.push_back(Expression::make<K::Tuple>(std::move(assignments)));
  ast::When when;
  when.matched = make_boolean(true);
  when.then = Expression::make<K::Tuple>(std::move(action));
  ast::Whens whens;
  whens.expressions.push_back(Expression::make<K::When>(std::move(when)));

  ast::Merge merge;
  merge.this_ = Expression::make<K::Table>(std::move(update.table));
  merge.using_ = std::move(source);
  merge.on = std::move(*condition);
  merge.whens = Expression::make<K::Whens>(std::move(whens));
  return Expression::make<K::Merge>(std::move(merge));
}

}  // namespace

TW_PASS_ROW(write_update_from_as_merge){
    .name = "write_update_from_as_merge",
    .stage = Stage::WriteSide,
    .after = {{"rewrite_joined_dml_as_from_lists",
               "a FROM that names the target, and MySQL's joins, are written first"},
              {"write_dml_limit_as_row_query", "a row limit is a query of the rows to change by then"},
              {"write_update_target_alias_in_from", "the target's alias stands where its UPDATE reads it"},
              {"report_update_from_sources", "both take an UPDATE over other tables"}},
    .before = {"write_returning_as_output", "a MERGE has no OUTPUT list to take the RETURNING"},
    .action = Action::Node,
    .relation = Relation::Different,
    .pair = merge_reads_source,
    .node = update_as_merge,
    .kinds = {K::Update},
    // Only an UPDATE that names another table changes.
    .forms = kJoinedDataChangeForm,
};

}  // namespace tarnwick
