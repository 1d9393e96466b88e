// A SELECT with a QUALIFY filter becomes a derived table "_t" that also
// computes the filtered window value as "_w", under an outer SELECT that
// names the query's outputs and filters on "_w". The clauses that act on the
// filtered rows (ORDER BY, the row limits, DISTINCT, WITH) move out with the
// filter. A query whose `*` projection leaves its outputs unknown keeps its
// QUALIFY, and the target check reports it where the target lacks one.
#include <utility>
#include <vector>

#include "expressions/kind_traits.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/walk.h"
#include "transforms/pass_row.h"
#include "transforms/query_wrap.h"
#include "tree/build.h"

namespace tarnwick {

using D = DialectType;

namespace {

using K = Kind;

bool is_window(const Expression& e) { return e.is(K::WindowFunction) || e.is(K::Window); }

// Where the condition names an output alias of the same SELECT (QUALIFY
// reads them), the aliased expression takes its place: the condition is
// evaluated in the select list, where an alias of the same list names
// nothing. Queries and window functions inside the condition (whose names
// are the table's columns) are not entered.
void inline_alias_references(Expression& condition, const std::vector<Expression>& projections) {
  std::vector<Expression*> stack{&condition};
  std::vector<Expression*> children;
  while (!stack.empty()) {
    Expression* node = stack.back();
    stack.pop_back();
    const Kind kind = node->kind();
    if (kind == K::Select || kind == K::Subquery || kind == K::Union || kind == K::Intersect ||
        kind == K::Except || kind == K::WindowFunction)
      continue;
    if (const auto* column = node->get_if<K::Column>(); column && !column->table) {
      for (const Expression& item : projections) {
        const auto* alias = item.get_if<K::Alias>();
        if (alias && same_column_name(alias->alias, column->name)) {
          *node = alias->this_;
          break;
        }
      }
      continue;
    }
    children.clear();
    collect_children_mut(*node, children);
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
}

// The projected window value W and the outer filter F for condition C.
std::pair<Expression, Expression> split_condition(Expression condition) {
  const Kind kind = condition.kind();
  if (is_comparison_kind(kind)) {
    // The six comparison kinds share one operator record.
    auto& op = *static_cast<ast::BinaryOp*>(condition.payload());
    if (is_window(op.left)) {
      Expression window = std::move(op.left);
      op.left = make_column("_w");
      return {std::move(window), std::move(condition)};
    }
    if (is_window(op.right)) {
      Expression window = std::move(op.right);
      op.right = make_column("_w");
      return {std::move(window), std::move(condition)};
    }
  }
  return {std::move(condition), make_column("_w")};
}

Result<Expression> eliminate_qualify(Expression statement) {
  auto* select = statement.get_if<K::Select>();
  if (!select || !select->qualify) return statement;
  std::optional<std::vector<Expression>> outer_list = name_query_outputs(*select);
  if (!outer_list) return statement;
  Expression condition = std::move(select->qualify->this_);
  select->qualify.reset();
  inline_alias_references(condition, select->expressions);
  auto [window, filter] = split_condition(std::move(condition));

  ast::Select outer;
  move_row_clauses(*select, outer, *outer_list);
  select->expressions.push_back(make_alias(std::move(window), "_w"));
  outer.expressions = std::move(*outer_list);
  outer.from.emplace();
  outer.from->expressions.push_back(derived_table(std::move(statement), "_t", false));
  outer.where_clause.emplace();
  outer.where_clause->this_ = std::move(filter);
  return Expression::make<K::Select>(std::move(outer));
}

Result<Expression> statement_row(Expression statement, const StatementContext&) {
  return eliminate_qualify(std::move(statement));
}

}  // namespace

TW_PASS_ROW(eliminate_qualify){
    .name = "eliminate_qualify",
    .stage = Stage::DialectPasses,
    .action = Action::Statement,
    .dialects = DialectSet{D::PostgreSQL, D::MySQL, D::SQLite, D::Hive, D::Spark, D::Trino, D::Presto,
                           D::Athena, D::Redshift, D::TSQL, D::Oracle, D::StarRocks, D::Vertica},
    .statement = statement_row,
    .kinds = {Kind::Qualify},
};

}  // namespace tarnwick
