// The column lists of the CTEs of every WITH clause (WITH t(a, b) AS
// ...), which BigQuery cannot write, become the aliases of the CTE query's
// projections, position by position: an alias is renamed, another item is
// aliased; projections past the last name keep theirs and names past the
// last projection name nothing. A set operation takes the names in its first
// branch, which names its columns. A list over a `*` projection, or over a
// query without a select list, cannot be carried and is reported.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

using D = DialectType;

namespace {

using K = Kind;

// The SELECT whose projections name the columns of `query`.
ast::Select* naming_select(Expression& query) {
  Expression* node = &query;
  for (;;) {
    switch (node->kind()) {
      case K::Select:
        return &node->get<K::Select>();
      case K::Union:
      case K::Intersect:
      case K::Except:
        // The three set operations share one record.
        node = &static_cast<ast::Union*>(node->payload())->left;
        break;
      case K::Subquery:
        node = &node->get<K::Subquery>().this_;
        break;
      default:
        return nullptr;
    }
  }
}

bool has_star(const ast::Select& select) {
  for (const Expression& item : select.expressions) {
    if (item.is(K::Star)) return true;
    if (const auto* column = item.get_if<K::Column>(); column && column->name.name == "*") return true;
  }
  return false;
}

// The WITH clause a query node carries: a SELECT's, or a set operation's.
ast::With* with_clause(Expression& node) {
  switch (node.kind()) {
    case K::Select:
      return node.get<K::Select>().with ? &*node.get<K::Select>().with : nullptr;
    case K::Union:
    case K::Intersect:
    case K::Except: {
      auto* set = static_cast<ast::Union*>(node.payload());
      return set->with ? &*set->with : nullptr;
    }
    default:
      return nullptr;
  }
}

// Every query of the statement that carries a WITH clause gets its lists
// pushed down, nested ones (in a derived table, a subquery, a CTE body)
// included: a list left on any of them would be lost in the output.
Result<Expression> push_cte_column_names(Expression node, DialectType dialect) {
  ast::With* with = with_clause(node);
  if (!with) return node;
  for (ast::Cte& cte : with->ctes) {
    if (cte.columns.empty()) continue;
    ast::Select* select = naming_select(cte.this_);
    if (!select) {
      return refuse("CTE column lists over a query without a select list",
                    std::string(dialect_name(dialect)));
    }
    if (has_star(*select)) {
      return refuse("CTE column lists over a * projection", std::string(dialect_name(dialect)));
    }
    std::vector<ast::Identifier> names = std::move(cte.columns);
    cte.columns.clear();
    const std::size_t n = std::min(names.size(), select->expressions.size());
    for (std::size_t i = 0; i < n; ++i) {
      Expression& item = select->expressions[i];
      if (auto* alias = item.get_if<K::Alias>()) {
        alias->alias = std::move(names[i]);
        continue;
      }
      ast::Alias alias;
      alias.this_ = std::move(item);
      alias.alias = std::move(names[i]);
      item = Expression::make<K::Alias>(std::move(alias));
    }
  }
  return node;
}

Result<Expression> node_row(Expression node, const StatementContext& context) {
  return push_cte_column_names(std::move(node), context.pipeline);
}

}  // namespace

TW_PASS_ROW(rewrite_ctes_for_bigquery){
    .name = "rewrite_ctes_for_bigquery",
    .stage = Stage::DialectPasses,
    .action = Action::Node,
    .dialects = DialectSet{D::BigQuery},
    .node = node_row,
    .kinds = {Kind::Select, Kind::Union, Kind::Intersect, Kind::Except},
};

}  // namespace tarnwick
