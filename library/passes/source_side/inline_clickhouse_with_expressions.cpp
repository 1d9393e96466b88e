// ClickHouse's WITH <expression> AS name names a value, not a table: the
// name stands for the expression in the rest of the query, its subqueries
// included. The other targets read a WITH item as a table, so each such name
// is replaced by its expression and the item dropped:
//
//   WITH 10 AS lim SELECT id FROM t WHERE n > lim
//   SELECT id FROM t WHERE n > 10
//
// An item that names a query (name AS (SELECT ...)) stays a table, and a
// lambda (WITH x -> ... AS f) stays as read.
#include <cstddef>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/walk.h"
#include "transforms/pass_row.h"
#include "transforms/query_wrap.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

struct Named {
  ast::Identifier name;
  Expression value;
};

bool names_a_value(const ast::Cte& cte) { return !cte.alias_first && !cte.this_.is(K::Lambda); }

Expression as_operand(const Expression& value) {
  const Kind k = value.kind();
  if (k == K::Literal || k == K::Column || k == K::Paren || k == K::Subquery || k == K::Null ||
      k == K::Boolean)
    return value;
  return make_paren(value);
}

// Replaces, below `root`, every bare column that one of `named` names.
void substitute(Expression& root, const std::vector<Named>& named) {
  std::vector<Expression*> stack;
  collect_children_mut(root, stack);
  std::vector<Expression*> children;
  while (!stack.empty()) {
    Expression* e = stack.back();
    stack.pop_back();
    if (const auto* column = e->get_if<K::Column>(); column && !column->table) {
      for (const Named& n : named) {
        if (same_column_name(n.name, column->name)) {
          *e = as_operand(n.value);
          break;
        }
      }
      continue;
    }
    children.clear();
    collect_children_mut(*e, children);
    stack.insert(stack.end(), children.begin(), children.end());
  }
}

Result<Expression> inline_with_expressions(Expression node, const StatementContext&) {
  auto* select = node.get_if<K::Select>();
  if (!select || !select->with) return untouched(std::move(node));
  std::vector<ast::Cte>& ctes = select->with->ctes;
  std::size_t values = 0;
  for (const ast::Cte& cte : ctes) values += names_a_value(cte) ? 1 : 0;
  if (values == 0) return untouched(std::move(node));

  // Each item may read the names before it.
  std::vector<Named> named;
  std::vector<ast::Cte> tables;
  for (ast::Cte& cte : ctes) {
    Expression wrapper = make_paren(std::move(cte.this_));
    substitute(wrapper, named);
    cte.this_ = std::move(wrapper.get<K::Paren>().this_);
    if (names_a_value(cte)) {
      named.push_back(Named{cte.alias, std::move(cte.this_)});
    } else {
      tables.push_back(std::move(cte));
    }
  }
  if (tables.empty()) {
    select->with = std::nullopt;
  } else {
    ctes = std::move(tables);
  }
  // A select item that is the name alone keeps it as its output's name.
  for (Expression& item : select->expressions) {
    const auto* column = item.get_if<K::Column>();
    if (!column || column->table) continue;
    for (const Named& n : named) {
      if (!same_column_name(n.name, column->name)) continue;
      ast::Alias alias;
      alias.alias = n.name;
      alias.this_ = std::move(item);
      item = Expression::make<K::Alias>(std::move(alias));
      break;
    }
  }
  auto with = std::move(select->with);
  select->with = std::nullopt;
  substitute(node, named);
  node.get<K::Select>().with = std::move(with);
  return node;
}

}  // namespace

TW_PASS_ROW(inline_clickhouse_with_expressions){
    .name = "inline_clickhouse_with_expressions",
    .stage = Stage::SourceSide,
    .before = {{"qualify_clickhouse_join_names",
                "a bare name a WITH item gives is its value, no column to qualify"},
               {"rewrite_limit_by_as_row_number",
                "the WITH clause moves to the outer query with the row limits; its values are read first"}},
    .action = Action::Node,
    .read = DialectSet{DialectType::ClickHouse},
    .write = DialectSet::all().without(DialectSet{DialectType::ClickHouse}),
    .node = inline_with_expressions,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
