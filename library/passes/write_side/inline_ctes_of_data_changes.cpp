// A WITH clause before UPDATE or DELETE, written for a target whose UPDATE
// and DELETE take none (MariaDB, ClickHouse, Hive, Presto, Trino, Athena):
// each CTE's query stands where the statement reads its name, as a derived
// table of that name:
//   WITH x AS (SELECT 2 AS a) UPDATE t SET b = 0 WHERE a IN (SELECT a FROM x)
//     -> UPDATE t SET b = 0 WHERE a IN (SELECT a FROM (SELECT 2 AS a) AS x)
// A later CTE may read an earlier one, which it is given first. A recursive
// WITH, a CTE with a column list and a name a nested WITH defines again are
// reported.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/dml.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/walk.h"
#include "stack.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

using K = Kind;

bool defines(const ast::With& with, const ast::Identifier& name) {
  for (const ast::Cte& cte : with.ctes) {
    if (word_equal(cte.alias.name, name.name)) return true;
  }
  return false;
}

// Puts the CTE's query in place of every table named by it in `e`; false
// where a nested WITH names it again (the name reads that one there).
bool put_in_place(Expression& e, const ast::Cte& cte) {
  return stack::grow_stack([&]() -> bool {
    if (auto* table = e.get_if<K::Table>()) {
      if (table->schema || table->catalog || !word_equal(table->name.name, cte.alias.name)) return true;
      ast::Subquery sub;
      sub.this_ = cte.this_;
      sub.alias = table->alias ? *table->alias : cte.alias;
      e = Expression::make<K::Subquery>(std::move(sub));
      return true;
    }
    if (const auto* s = e.get_if<K::Select>(); s && s->with && defines(*s->with, cte.alias)) return false;
    if (const auto* set = e.get_if<K::Union>(); set && set->with && defines(*set->with, cte.alias))
      return false;
    std::vector<Expression*> children;
    collect_children_mut(e, children);
    for (Expression* child : children) {
      if (!put_in_place(*child, cte)) return false;
    }
    return true;
  });
}

template <class Statement>
Result<Expression> inline_ctes(Expression node, Statement& statement, const StatementContext& c) {
  if (!statement.with) return untouched(std::move(node));
  const std::string target(dialect_name(c.write_kind()));
  ast::With with = std::move(*statement.with);
  statement.with.reset();
  if (with.recursive) return refuse("a recursive WITH before UPDATE or DELETE", target);
  for (std::size_t i = 0; i < with.ctes.size(); ++i) {
    const ast::Cte& cte = with.ctes[i];
    if (!cte.columns.empty()) return refuse("a CTE with a column list before UPDATE or DELETE", target);
    for (std::size_t j = i + 1; j < with.ctes.size(); ++j) {
      if (!put_in_place(with.ctes[j].this_, cte))
        return refuse("a CTE named again inside the statement", target);
    }
    if (!put_in_place(node, cte)) return refuse("a CTE named again inside the statement", target);
  }
  return node;
}

Result<Expression> node_row(Expression node, const StatementContext& c) {
  if (auto* update = node.get_if<K::Update>()) return inline_ctes(std::move(node), *update, c);
  if (auto* del = node.get_if<K::Delete>()) return inline_ctes(std::move(node), *del, c);
  return untouched(std::move(node));
}

}  // namespace

TW_PASS_ROW(inline_ctes_of_data_changes){
    .name = "inline_ctes_of_data_changes",
    .stage = Stage::WriteSide,
    .before = {{"report_update_from_sources", "the sources are looked at with the CTEs in place"},
               {"rewrite_joined_dml_as_from_lists", "a joined statement is rewritten with the CTEs in place"},
               {"rewrite_mysql_update_set_order", "the assignments are ordered with the CTEs in place"},
               {"write_delete_target_before_from", "the DELETE's form is chosen with the CTEs in place"}},
    .action = Action::Node,
    .write = DialectSet{DialectType::MySQL, DialectType::ClickHouse, DialectType::Hive, DialectType::Presto,
                        DialectType::Trino, DialectType::Athena},
    .relation = Relation::Different,
    .node = node_row,
    .kinds = {K::Update, K::Delete},
};

}  // namespace tarnwick
