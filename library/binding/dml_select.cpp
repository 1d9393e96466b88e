/*
 * Gathers the parts of a data-changing statement in a new `Select`, with one case per statement
 * kind. Each case starts from `empty_view`, whose FROM is already present, and fills in
 * projections and source tables. Insert, Update and Delete end with `finish_view`, which has to
 * run last because it puts the target ahead of the tables gathered so far and the OUTPUT columns
 * behind the projections.
 */
#include "binding/dml_select.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"

#include <utility>

namespace tarnwick {
namespace {

// A table node with the reference's name parts and alias.
Expression table_node(const ast::TableRef& ref) {
  ast::TableRef table;
  table.name = ref.name;
  table.schema = ref.schema;
  table.catalog = ref.catalog;
  table.alias = ref.alias;
  return Expression::make<Kind::Table>(std::move(table));
}

// The target first, unless a FROM item is a table aliased by the target's
// name; then the OUTPUT expressions after the projections.
void finish_view(ast::Select& view, Expression target, const std::optional<ast::OutputClause>& output) {
  auto& items = view.from->expressions;
  // `target` must be a `Table` node. The name is a reference into it, so it may only be read
  // before the move below.
  const std::string& target_name = target.get<Kind::Table>().name.name;
  // For `UPDATE t ... FROM s AS t` the item `s` carries the alias `t`, so the target is not added
  // and `t` means `s`. Only aliases on plain table items count, and they are compared exactly,
  // case included.
  bool shadowed = false;
  for (const auto& item : items) {
    const auto* table = item.get_if<Kind::Table>();
    shadowed = shadowed || (table && table->alias && table->alias->name == target_name);
  }
  if (!shadowed) items.insert(items.begin(), std::move(target));
  if (output) {
    for (const auto& column : output->columns) view.expressions.push_back(column);
  }
}

ast::Select empty_view() {
  ast::Select view;
  // The cases and `finish_view` dereference `from` without a check.
  view.from.emplace();
  return view;
}

}  // namespace

Expression alias_into_table(Expression expression) {
  auto* alias = expression.get_if<Kind::Alias>();
  if (!alias || !alias->this_.is(Kind::Table)) return expression;
  Expression table = std::move(alias->this_);
  // An alias the table already had is replaced by the outer one.
  table.get<Kind::Table>().alias = std::move(alias->alias);
  return table;
}

std::optional<ast::Select> statement_select_view(const Expression& statement) {
  switch (statement.kind()) {
    case Kind::Insert: {
      const auto& insert = statement.get<Kind::Insert>();
      ast::Select view = empty_view();
      if (insert.with) view.with = *insert.with;
      view.expressions = insert.returning;
      if (insert.on_conflict) view.expressions.push_back(*insert.on_conflict);
      Expression target = table_node(insert.table);
      // Without an INSERT alias, one on the table reference itself stays in effect.
      if (insert.alias) target.get<Kind::Table>().alias = insert.alias;
      finish_view(view, std::move(target), insert.output);
      return view;
    }
    case Kind::Update: {
      const auto& update = statement.get<Kind::Update>();
      ast::Select view = empty_view();
      if (update.with) view.with = *update.with;
      // Only the assigned values are projected; the columns they are assigned to are left out.
      for (const auto& [column, value] : update.set) view.expressions.push_back(value);
      view.expressions.insert(view.expressions.end(), update.returning.begin(), update.returning.end());
      view.where_clause = update.where_clause;
      view.order_by = update.order_by;
      for (const auto& extra : update.extra_tables) view.from->expressions.push_back(table_node(extra));
      if (update.from_clause) {
        for (const auto& item : update.from_clause->expressions) view.from->expressions.push_back(item);
      }
      view.joins = update.table_joins;
      view.joins.insert(view.joins.end(), update.from_joins.begin(), update.from_joins.end());
      finish_view(view, table_node(update.table), update.output);
      return view;
    }
    case Kind::Delete: {
      const auto& del = statement.get<Kind::Delete>();
      ast::Select view = empty_view();
      if (del.with) view.with = *del.with;
      view.expressions = del.returning;
      view.where_clause = del.where_clause;
      view.order_by = del.order_by;
      for (const auto& ref : del.using_) view.from->expressions.push_back(table_node(ref));
      Expression target = table_node(del.table);
      if (del.alias) target.get<Kind::Table>().alias = del.alias;
      finish_view(view, std::move(target), del.output);
      return view;
    }
    case Kind::Merge: {
      const auto& merge = statement.get<Kind::Merge>();
      ast::Select view = empty_view();
      if (merge.with_) {
        // A `with_` holding another kind of node is ignored.
        if (const auto* with = merge.with_->get_if<Kind::With>()) view.with = *with;
      }
      // `finish_view` is not used here: the target stays first even when the source is aliased by
      // its name.
      view.from->expressions.push_back(alias_into_table(merge.this_));
      view.from->expressions.push_back(alias_into_table(merge.using_));
      for (const auto* part : {&merge.on, &merge.whens, &merge.returning}) {
        if (*part) view.expressions.push_back(**part);
      }
      return view;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace tarnwick
