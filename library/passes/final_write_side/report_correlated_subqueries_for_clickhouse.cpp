// ClickHouse runs a correlated subquery (one that reads a column of the
// query around it) only in some places, and refuses the rest when the
// query runs: one with a LIMIT, one in ORDER BY or GROUP BY (or named
// there by its alias), one in an IN list or as the query of an IN, one in
// an UPDATE or DELETE (a mutation), and one in the select list of a query
// with a WHERE or a JOIN when that select list reads the outer column only
// inside the subquery. Each is reported, so that no such query is written
// as if it ran.
#include <string>
#include <string_view>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/ordering.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "passes/check_support.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;

constexpr std::string_view kLimitNote = "a correlated subquery with LIMIT";
constexpr std::string_view kOrderGroupNote =
    "a correlated subquery in ORDER BY or GROUP BY, or one these clauses name by its alias";
constexpr std::string_view kInNote = "a correlated subquery in an IN list or as the query of an IN";
constexpr std::string_view kChangeNote = "a correlated subquery in UPDATE or DELETE";
constexpr std::string_view kUnreadNote =
    "a correlated subquery in the select list of a query with WHERE or JOIN whose select list reads its "
    "outer column only inside the subquery";

bool is_query(const Expression& e) {
  return e.is(K::Select) || e.is(K::Union) || e.is(K::Intersect) || e.is(K::Except);
}

void add_name(std::vector<std::string>& names, const ast::TableRef& table) {
  names.push_back(table.alias ? table.alias->name : table.name.name);
}

// The names by which a query's own sources (its FROM items and joined
// tables) are read in it.
void add_source_name(std::vector<std::string>& names, const Expression& source) {
  if (const auto* t = source.get_if<K::Table>()) {
    add_name(names, *t);
  } else if (const auto* s = source.get_if<K::Subquery>()) {
    if (s->alias) names.push_back(s->alias->name);
  } else if (const auto* a = source.get_if<K::Alias>()) {
    names.push_back(a->alias.name);
  }
}

std::vector<std::string> source_names_of(const ast::Select& select) {
  std::vector<std::string> names;
  if (select.from) {
    for (const Expression& e : select.from->expressions) add_source_name(names, e);
  }
  for (const ast::Join& j : select.joins) add_source_name(names, j.this_);
  return names;
}

bool names_one_of(const std::vector<std::string>& names, std::string_view name) {
  for (const std::string& n : names) {
    if (word_equal(n, name)) return true;
  }
  return false;
}

// The columns of `query` that read a source of the query around it: their
// qualifier names one of `outer` and no source declared inside `query`.
std::vector<const ast::Column*> outer_columns(const Expression& query,
                                              const std::vector<std::string>& outer) {
  std::vector<std::string> inner;
  walk_tree(query, [&](const Expression& n) {
    if (const auto* t = n.get_if<K::Table>()) {
      inner.push_back(t->name.name);
      if (t->alias) inner.push_back(t->alias->name);
    } else if (const auto* s = n.get_if<K::Subquery>()) {
      if (s->alias) inner.push_back(s->alias->name);
    }
    return WalkStep::Continue;
  });
  std::vector<const ast::Column*> found;
  walk_tree(query, [&](const Expression& n) {
    if (const auto* c = n.get_if<K::Column>()) {
      if (c->table && names_one_of(outer, c->table->name) && !names_one_of(inner, c->table->name)) {
        found.push_back(c);
      }
    }
    return WalkStep::Continue;
  });
  return found;
}

// Calls `f` on each query below `root` (not inside another such query).
template <class F>
void for_each_query(const Expression& root, F&& f) {
  walk_tree(root, [&](const Expression& n) {
    if (&n != &root && is_query(n)) {
      f(n);
      return WalkStep::SkipChildren;
    }
    return WalkStep::Continue;
  });
}

bool correlated_query_below(const Expression& root, const std::vector<std::string>& outer) {
  bool found = false;
  for_each_query(root, [&](const Expression& q) { found = found || !outer_columns(q, outer).empty(); });
  return found || (is_query(root) && !outer_columns(root, outer).empty());
}

bool has_row_limit(const Expression& query) {
  const auto* s = query.get_if<K::Select>();
  return s && (s->limit || s->offset || s->fetch || s->top);
}

// Whether the select list reads `column` outside its subqueries.
bool read_outside_queries(const std::vector<Expression>& items, const ast::Column& column) {
  bool read = false;
  for (const Expression& item : items) {
    walk_tree(item, [&](const Expression& n) {
      if (is_query(n)) return WalkStep::SkipChildren;
      if (const auto* c = n.get_if<K::Column>(); c && c->table &&
                                                 word_equal(c->table->name, column.table->name) &&
                                                 word_equal(c->name.name, column.name.name)) {
        read = true;
        return WalkStep::Stop;
      }
      return WalkStep::Continue;
    });
    if (read) return true;
  }
  return false;
}

void check_select(const ast::Select& select, std::vector<std::string>& notes) {
  const std::vector<std::string> outer = source_names_of(select);
  if (outer.empty()) return;
  std::vector<const Expression*> slots;
  for (const Expression& e : select.expressions) slots.push_back(&e);
  if (select.where_clause) slots.push_back(&select.where_clause->this_);
  if (select.having) slots.push_back(&select.having->this_);
  std::vector<const Expression*> keys;
  if (select.group_by) {
    for (const Expression& e : select.group_by->expressions) keys.push_back(&e);
  }
  if (select.order_by) {
    for (const ast::Ordered& o : select.order_by->expressions) keys.push_back(&o.this_);
  }
  for (const Expression* key : keys) slots.push_back(key);

  for (const Expression* slot : slots) {
    for_each_query(*slot, [&](const Expression& q) {
      if (!outer_columns(q, outer).empty() && has_row_limit(q))
        push_unique_message(notes, std::string(kLimitNote));
    });
    walk_tree(*slot, [&](const Expression& n) {
      if (is_query(n)) return WalkStep::SkipChildren;
      if (const auto* in = n.get_if<K::In>()) {
        bool found = correlated_query_below(in->this_, outer) ||
                     (in->query && correlated_query_below(*in->query, outer));
        for (const Expression& e : in->expressions) found = found || correlated_query_below(e, outer);
        if (found) push_unique_message(notes, std::string(kInNote));
      }
      return WalkStep::Continue;
    });
  }
  // The keys, and the select items they name by alias.
  for (const Expression* key : keys) {
    if (correlated_query_below(*key, outer)) push_unique_message(notes, std::string(kOrderGroupNote));
    const auto* named = key->get_if<K::Column>();
    if (!named || named->table) continue;
    for (const Expression& item : select.expressions) {
      const auto* alias = item.get_if<K::Alias>();
      if (alias && word_equal(alias->alias.name, named->name.name) && correlated_query_below(item, outer)) {
        push_unique_message(notes, std::string(kOrderGroupNote));
      }
    }
  }
  if (select.where_clause || !select.joins.empty()) {
    for (const Expression& item : select.expressions) {
      for_each_query(item, [&](const Expression& q) {
        for (const ast::Column* c : outer_columns(q, outer)) {
          if (!read_outside_queries(select.expressions, *c))
            push_unique_message(notes, std::string(kUnreadNote));
        }
      });
    }
  }
}

template <class Change>
void check_change(const Change& change, const Expression& statement, std::vector<std::string>& notes) {
  std::vector<std::string> outer;
  add_name(outer, change.table);
  if constexpr (requires { change.alias; }) {
    if (change.alias) outer.push_back(change.alias->name);
  }
  if (correlated_query_below(statement, outer)) push_unique_message(notes, std::string(kChangeNote));
}

Status check_row(const Expression& statement, const StatementContext&, const TranspileOptions& options) {
  return gather_findings(statement, DialectType::ClickHouse, options,
                         [&](const Expression& node, std::vector<std::string>& notes) {
                           if (const auto* s = node.get_if<K::Select>()) {
                             check_select(*s, notes);
                           } else if (const auto* u = node.get_if<K::Update>()) {
                             check_change(*u, node, notes);
                           } else if (const auto* d = node.get_if<K::Delete>()) {
                             check_change(*d, node, notes);
                           }
                         });
}

}  // namespace

TW_PASS_ROW(report_correlated_subqueries_for_clickhouse){
    .name = "report_correlated_subqueries_for_clickhouse",
    .stage = Stage::FinalWriteSide,
    .after = {{"lift_clickhouse_null_settings", "it reads the subqueries as they are written"},
              {"cast_recursive_values_to_anchor_types", "it reads the subqueries as they are written"}},
    .action = Action::Check,
    .write = DialectSet{DialectType::ClickHouse},
    .relation = Relation::Different,
    .check = check_row,
};

}  // namespace tarnwick
