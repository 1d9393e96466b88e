// Trino's and Hive's UPDATE and DELETE name their table without an alias
// (UPDATE t SET ... WHERE ..., DELETE FROM t WHERE ...). A statement of one
// table whose alias names it, UPDATE t AS x SET x.c = 1 WHERE x.a = 1, is
// written without the alias: a set column and a reference x.a lose the
// qualifier, and inside a subquery x.a names the table, t.a, so that a
// correlation stays one. One with an ORDER BY, a LIMIT or a RETURNING
// list keeps its form, as the targets have none. Where another source of the statement (a table or a CTE a
// subquery reads, a derived table) goes by the alias or the table's name,
// the names could mean that source instead, and the statement keeps its
// form (which the targets report).
#include <string>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/presto/qualifiers.h"
#include "transforms/statement_context.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using D = DialectType;
using K = Kind;

bool names(const std::optional<ast::Identifier>& id, const ast::Identifier& alias,
           const ast::Identifier& table) {
  return id && (word_equal(id->name, alias.name) || word_equal(id->name, table.name));
}

// Whether a source inside the statement goes by the alias or the table's name.
bool shadowed(const Expression& statement, const ast::Identifier& alias, const ast::Identifier& table) {
  bool found = false;
  walk_tree(statement, [&](const Expression& node) {
    if (const auto* t = node.get_if<K::Table>()) {
      const bool bare_name =
          !t->schema && (word_equal(t->name.name, alias.name) || word_equal(t->name.name, table.name));
      found = bare_name || names(t->alias, alias, table);
    } else if (const auto* s = node.get_if<K::Subquery>()) {
      found = names(s->alias, alias, table);
    }
    return found ? WalkStep::Stop : WalkStep::Continue;
  });
  return found;
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  if (auto* u = node.get_if<K::Update>()) {
    if (!u->table.alias || !u->extra_tables.empty() || !u->table_joins.empty() || u->from_clause ||
        !u->from_joins.empty() || u->with || u->order_by || u->limit || !u->returning.empty())
      return node;
    const ast::Identifier alias = *u->table.alias;
    const ast::Identifier table = u->table.name;
    if (shadowed(node, alias, table)) return node;
    for (auto& [column, value] : u->set) {
      if (column.size() == 2 && word_equal(column.front().name, alias.name)) column.erase(column.begin());
      value = strip_column_qualifiers(std::move(value), alias, table);
    }
    if (u->where_clause)
      u->where_clause->this_ = strip_column_qualifiers(std::move(u->where_clause->this_), alias, table);
    u->table.alias.reset();
    u->table.alias_explicit_as = false;
    return node;
  }
  auto& d = node.get<K::Delete>();
  const std::optional<ast::Identifier> alias = d.alias ? d.alias : d.table.alias;
  if (!alias || !d.using_.empty() || !d.tables.empty() || !d.joins.empty() || d.with || d.order_by ||
      d.limit || !d.returning.empty())
    return node;
  const ast::Identifier table = d.table.name;
  if (shadowed(node, *alias, table)) return node;
  d.alias.reset();
  d.table.alias.reset();
  d.alias_explicit_as = false;
  d.table.alias_explicit_as = false;
  if (d.where_clause)
    d.where_clause->this_ = strip_column_qualifiers(std::move(d.where_clause->this_), *alias, table);
  return node;
}

}  // namespace

TW_PASS_ROW(write_dml_targets_without_alias){
    .name = "write_dml_targets_without_alias",
    .stage = Stage::WriteSide,
    .after = {"write_returning_as_output",
              "the rows before it settle the statement's tables, joins and alias, which it reads"},
    .action = Action::Node,
    .write = DialectSet{D::Trino, D::Presto, D::Athena, D::Dune, D::Hive},
    .node = node_row,
    .kinds = {K::Update, K::Delete},
};

}  // namespace tarnwick
