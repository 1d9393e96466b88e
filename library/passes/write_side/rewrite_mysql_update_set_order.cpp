// MySQL runs the assignments of a single-table UPDATE left to right, each
// value reading the new values of the columns set before it:
// SET x = x + 1, y = x gives y the new x. A target that reads every value
// from the row as it was gets the earlier values written in:
// SET x = x + 1, y = (x + 1). A column read inside a subquery of a value
// might name the subquery's own table, so such a value is refused. The
// other way round, a value that reads a column set before it, written for
// MySQL from a source that reads the row as it was, would read the new
// value there: refused.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialects/mod.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/statements.h"
#include "expressions/walk.h"
#include "stack.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/assignment_column.h"
#include "tree/budget.h"
#include "tree/subtree_queries.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using D = DialectType;
using K = Kind;

struct Assigned {
  std::string_view column;
  const Expression* value;
};

// The assigned value a column reads, if it is one set before.
const Assigned* earlier(const ast::Column& column, std::string_view target,
                        const std::vector<Assigned>& set) {
  if (column.table && !word_equal(column.table->name, target)) return nullptr;
  for (auto it = set.rbegin(); it != set.rend(); ++it) {
    if (word_equal(column.name.name, it->column)) return &*it;
  }
  return nullptr;
}

bool names_one_of(const Expression& query, const std::vector<Assigned>& set) {
  return walk_tree(query, [&set](const Expression& e) {
    if (const auto* column = e.get_if<K::Column>()) {
      for (const Assigned& a : set) {
        if (word_equal(column->name.name, a.column)) return WalkStep::Stop;
      }
    }
    return WalkStep::Continue;
  });
}

Expression grouped(const Expression& value) {
  if (value.is(K::Column) || value.is(K::Literal) || value.is(K::Paren)) return value;
  ast::Paren p;
  p.this_ = value;
  return Expression::make<K::Paren>(std::move(p));
}

// Writes the earlier values in for the columns of `e` that read them; false
// when a subquery reads one of the columns.
bool substitute(Expression& e, std::string_view target, const std::vector<Assigned>& set, bool& changed) {
  return stack::grow_stack([&]() -> bool {
    if (const auto* column = e.get_if<K::Column>()) {
      if (const Assigned* a = earlier(*column, target, set)) {
        e = grouped(*a->value);
        changed = true;
      }
      return true;
    }
    if (is_query_or_subquery(e)) return !names_one_of(e, set);
    std::vector<Expression*> children;
    collect_children_mut(e, children);
    for (Expression* child : children) {
      if (!substitute(*child, target, set, changed)) return false;
    }
    return true;
  });
}

// Whether a value reads a column set before it (a subquery's included).
bool reads_earlier(const ast::Update& update) {
  std::vector<Assigned> set;
  for (const auto& [column, value] : update.set) {
    if (!set.empty() && names_one_of(value, set)) return true;
    set.push_back({assignment_column_name(column).name, &value});
  }
  return false;
}

Result<Expression> node_row(Expression node, const StatementContext& c) {
  const bool source_new = c.read.settings->update_set_reads_new_values;
  if (source_new == c.write.settings->update_set_reads_new_values) return untouched(std::move(node));
  auto& update = node.get<K::Update>();
  if (!source_new) {
    if (update.set.size() < 2 || !reads_earlier(update)) return untouched(std::move(node));
    return refuse("UPDATE whose value reads a column set before it",
                  std::string(dialect_name(c.write_kind())));
  }
  // The order is MySQL's for one table only.
  if (update.set.size() < 2 || !update.table_joins.empty() || !update.extra_tables.empty() ||
      update.from_clause || !update.from_joins.empty())
    return untouched(std::move(node));
  const std::string_view target = update.table.alias ? update.table.alias->name : update.table.name.name;
  std::vector<Assigned> set;
  bool changed = false;
  for (auto& [column, value] : update.set) {
    if (!set.empty() && !substitute(value, target, set, changed)) {
      return refuse("UPDATE whose value reads a column set before it inside a subquery",
                    std::string(dialect_name(c.write_kind())));
    }
    set.push_back({assignment_column_name(column).name, &value});
  }
  if (!changed) return untouched(std::move(node));
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_mysql_update_set_order){
    .name = "rewrite_mysql_update_set_order",
    .stage = Stage::WriteSide,
    .after = {"write_truth_values_as_numbers",
              "both can change an Update, from mysql to tsql, oracle or fabric"},
    .action = Action::Node,
    // MySQL on one side of the pair: the other pairs agree on the order.
    .read = DialectSet{D::MySQL},
    .write = DialectSet{D::MySQL},
    .match = Match::Either,
    .node = node_row,
    .kinds = {Kind::Update},
    // One assignment reads no value set before it.
    .forms = kSeveralAssignmentsForm,
};

}  // namespace tarnwick
