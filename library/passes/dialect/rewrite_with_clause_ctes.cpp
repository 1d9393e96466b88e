// The WITH clauses of nested queries move up into the statement's own WITH
// clause, each CTE before the CTE or query that reads it: for each CTE of the
// statement, the CTEs nested in its query (innermost first) and then the
// CTE; after them the CTEs of the queries in the statement's body (its FROM
// items, joins, projections and WHERE, through derived tables). A nested
// RECURSIVE makes the statement's WITH recursive. Queries under IN, EXISTS,
// comparisons, calls or set operations keep their WITH. When two CTEs of
// the new list would share a name, the statement is left as it stands: one
// would hide the other.
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "stack.h"
#include "transforms/pass_row.h"
#include "transforms/query_wrap.h"

namespace tarnwick {

using D = DialectType;

namespace {

using K = Kind;

struct Collected {
  std::vector<ast::Cte> ctes;
  bool recursive = false;
};

void collect_nested_ctes(const Expression& start, Collected& out, bool skip_own_with) {
  stack::grow_stack([&] {
    const Expression* node = &start;
    while (node) {
      if (const auto* sub = node->get_if<K::Subquery>()) {
        node = &sub->this_;
        continue;
      }
      if (const auto* alias = node->get_if<K::Alias>()) {
        node = &alias->this_;
        continue;
      }
      const auto* select = node->get_if<K::Select>();
      if (!select) return;
      if (select->with && !skip_own_with) {
        out.recursive = out.recursive || select->with->recursive;
        for (const ast::Cte& cte : select->with->ctes) out.ctes.push_back(cte);
      }
      skip_own_with = false;
      if (select->from) {
        for (const Expression& item : select->from->expressions) collect_nested_ctes(item, out, false);
      }
      for (const ast::Join& join : select->joins) collect_nested_ctes(join.this_, out, false);
      for (const Expression& item : select->expressions) collect_nested_ctes(item, out, false);
      node = select->where_clause ? &select->where_clause->this_ : nullptr;
    }
  });
}

// The CTEs nested in the query of a CTE, innermost first, found in place:
// each is moved out once the new list is known, so a deep nesting is not
// copied level by level.
struct NestedCtes {
  std::vector<ast::Cte*> ctes;
  bool recursive = false;
};

void collect_cte_query_ctes(Expression& query, NestedCtes& out) {
  stack::grow_stack([&] {
    auto* select = query.get_if<K::Select>();
    if (!select || !select->with) return;
    out.recursive = out.recursive || select->with->recursive;
    for (ast::Cte& cte : select->with->ctes) {
      collect_cte_query_ctes(cte.this_, out);
      out.ctes.push_back(&cte);
    }
  });
}

void strip_with_along_query(Expression& start) {
  stack::grow_stack([&] {
    Expression* node = &start;
    while (node) {
      if (auto* sub = node->get_if<K::Subquery>()) {
        if (!sub->this_.is(K::Select)) return;
        node = &sub->this_;
        continue;
      }
      if (auto* alias = node->get_if<K::Alias>()) {
        node = &alias->this_;
        continue;
      }
      auto* select = node->get_if<K::Select>();
      if (!select) return;
      select->with = std::nullopt;
      if (select->from) {
        for (Expression& item : select->from->expressions) strip_with_along_query(item);
      }
      for (ast::Join& join : select->joins) strip_with_along_query(join.this_);
      for (Expression& item : select->expressions) strip_with_along_query(item);
      node = select->where_clause ? &select->where_clause->this_ : nullptr;
    }
  });
}

void strip_nested_with_clauses(ast::Select& select) {
  if (select.from) {
    for (Expression& item : select.from->expressions) strip_with_along_query(item);
  }
  for (ast::Join& join : select.joins) strip_with_along_query(join.this_);
  for (Expression& item : select.expressions) strip_with_along_query(item);
  if (select.where_clause) strip_with_along_query(select.where_clause->this_);
}

void drop_query_with(ast::Cte& cte) {
  if (auto* select = cte.this_.get_if<K::Select>()) select->with = std::nullopt;
}

bool names_clash(const std::vector<const ast::Cte*>& ctes) {
  for (std::size_t i = 0; i < ctes.size(); ++i) {
    for (std::size_t j = i + 1; j < ctes.size(); ++j) {
      if (same_column_name(ctes[i]->alias, ctes[j]->alias)) return true;
    }
  }
  return false;
}

Result<Expression> hoist_nested_ctes(Expression statement) {
  auto* root = statement.get_if<K::Select>();
  if (!root) return statement;
  Collected body;
  collect_nested_ctes(statement, body, true);
  // For each CTE of the statement, the CTEs nested in its query.
  std::vector<NestedCtes> inner;
  bool any_inner = false;
  if (root->with) {
    inner.resize(root->with->ctes.size());
    for (std::size_t i = 0; i < root->with->ctes.size(); ++i) {
      collect_cte_query_ctes(root->with->ctes[i].this_, inner[i]);
      any_inner = any_inner || !inner[i].ctes.empty();
    }
  }
  if (body.ctes.empty() && !any_inner) return statement;

  // The new list in order, checked before anything moves.
  std::vector<const ast::Cte*> order;
  bool recursive = body.recursive;
  if (root->with) {
    for (std::size_t i = 0; i < root->with->ctes.size(); ++i) {
      recursive = recursive || inner[i].recursive;
      order.insert(order.end(), inner[i].ctes.begin(), inner[i].ctes.end());
      order.push_back(&root->with->ctes[i]);
    }
  }
  for (const ast::Cte& cte : body.ctes) order.push_back(&cte);
  if (names_clash(order)) return statement;

  // Innermost first: a CTE moves out of its enclosing CTE's query before
  // that CTE itself moves.
  std::vector<ast::Cte> ctes;
  ctes.reserve(order.size());
  if (root->with) {
    for (std::size_t i = 0; i < root->with->ctes.size(); ++i) {
      for (ast::Cte* cte : inner[i].ctes) {
        ast::Cte moved = std::move(*cte);
        drop_query_with(moved);
        ctes.push_back(std::move(moved));
      }
      ast::Cte own = std::move(root->with->ctes[i]);
      if (any_inner) drop_query_with(own);
      ctes.push_back(std::move(own));
    }
  }
  for (ast::Cte& cte : body.ctes) ctes.push_back(std::move(cte));

  strip_nested_with_clauses(*root);
  if (!root->with) root->with = ast::With{};
  root->with->recursive = root->with->recursive || recursive;
  root->with->ctes = std::move(ctes);
  return statement;
}

Result<Expression> statement_row(Expression statement, const StatementContext&) {
  return hoist_nested_ctes(std::move(statement));
}

}  // namespace

TW_PASS_ROW(rewrite_with_clause_ctes){
    .name = "rewrite_with_clause_ctes",
    .stage = Stage::DialectPasses,
    .after = {"drop_cte_materialized_hints",
              "both can change a With in the pipeline of databricks, fabric, hive, spark, tsql"},
    .action = Action::Statement,
    .dialects = DialectSet{D::Hive, D::Spark, D::TSQL, D::Databricks, D::Fabric},
    .statement = statement_row,
    .kinds = {Kind::With},
};

}  // namespace tarnwick
