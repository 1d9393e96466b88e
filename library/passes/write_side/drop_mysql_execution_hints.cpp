// Writing a target without MySQL's execution hints: the SELECT modifiers
// (STRAIGHT_JOIN, HIGH_PRIORITY, SQL_NO_CACHE, ...) and the index hints of a
// table (USE / FORCE / IGNORE INDEX, also on the table of an UPDATE) are
// dropped, and t STRAIGHT_JOIN u
// becomes an inner join. They steer the plan only: the rows stay the same.
// Every target outside the MySQL family refuses them as written; generic
// keeps them, as it keeps every construct it reads.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "error.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/query_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "passes/driver.h"
#include "passes/node_walk.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/node_queries.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;
using D = DialectType;

// The sources that read these hints, and the targets that are written
// them as read: the same family, and generic.
constexpr DialectSet kHintSources{D::MySQL, D::TiDB, D::SingleStore, D::Doris, D::StarRocks};
constexpr DialectSet kHintsKept{D::Generic, D::MySQL, D::TiDB, D::SingleStore, D::Doris, D::StarRocks};

// The SELECT modifiers that steer the plan, the cache or the scheduling
// only (SQL_CALC_FOUND_ROWS counts for a later FOUND_ROWS(), not in this
// statement's rows). Another modifier is refused, not dropped.
constexpr std::array<std::string_view, 7> kPlanOnlyModifiers{
    "STRAIGHT_JOIN",     "HIGH_PRIORITY", "SQL_SMALL_RESULT",   "SQL_BIG_RESULT",
    "SQL_BUFFER_RESULT", "SQL_NO_CACHE",  "SQL_CALC_FOUND_ROWS"};

bool plan_only(std::string_view modifier) {
  return std::find(kPlanOnlyModifiers.begin(), kPlanOnlyModifiers.end(), modifier) !=
         kPlanOnlyModifiers.end();
}

// t STRAIGHT_JOIN u is an inner join read in order; without a condition it
// pairs every row, which a target that reads JOIN only with ON or USING
// (Oracle, BigQuery, Trino, ...) takes as CROSS JOIN.
void inner_joins(std::vector<ast::Join>& joins) {
  for (ast::Join& j : joins) {
    if (j.kind != ast::JoinKind::Straight) continue;
    const bool condition = j.on || !j.using_.empty() || j.match_condition;
    j.kind = condition ? ast::JoinKind::Inner : ast::JoinKind::Cross;
  }
}

bool index_hint_in(const std::vector<Expression>& hints) {
  return std::any_of(hints.begin(), hints.end(), [](const Expression& h) { return h.is(K::IndexTableHint); });
}

// The rows stay the same, so no level refuses the drop; warn notes it.
void note_index_hint_dropped(const StatementContext& context) {
  if (!context.gathers_notes()) return;
  add_note(context, "index hint dropped for " + std::string(dialect_name(context.write_kind())) +
                        ": it steers the plan only");
}

// Whether a node is, or holds, a hint that `drop_hints` drops (an index
// hint is a node of its own, in the hints of a table reference).
bool holds_hint(const Expression& node) {
  if (node.is(K::IndexTableHint)) return true;
  if (const auto* select = node.get_if<K::Select>()) {
    return !select->operation_modifiers.empty() || holds_straight_join(select->joins);
  }
  if (const auto* joined = node.get_if<K::JoinedTable>()) return holds_straight_join(joined->joins);
  return false;
}

Result<Expression> drop_hints(Expression node, const StatementContext& context) {
  if (auto* select = node.get_if<K::Select>()) {
    if (select->operation_modifiers.empty() && !holds_straight_join(select->joins)) {
      return untouched(std::move(node));
    }
    for (const std::string& m : select->operation_modifiers) {
      if (!plan_only(m)) {
        return refuse("SELECT modifier " + m, std::string(dialect_name(context.write_kind())));
      }
    }
    select->operation_modifiers.clear();
    inner_joins(select->joins);
  } else if (auto* joined = node.get_if<K::JoinedTable>()) {
    if (!holds_straight_join(joined->joins)) return untouched(std::move(node));
    inner_joins(joined->joins);
  } else if (auto* table = node.get_if<K::Table>()) {
    if (!index_hint_in(table->hints)) return untouched(std::move(node));
    std::erase_if(table->hints, [](const Expression& h) { return h.is(K::IndexTableHint); });
    note_index_hint_dropped(context);
  } else if (auto* update = node.get_if<K::Update>()) {
    // The tables of an UPDATE are records of the statement, not nodes.
    bool found = index_hint_in(update->table.hints);
    for (const ast::TableRef& t : update->extra_tables) found = found || index_hint_in(t.hints);
    if (!found) return untouched(std::move(node));
    auto drop = [](ast::TableRef& t) {
      std::erase_if(t.hints, [](const Expression& h) { return h.is(K::IndexTableHint); });
    };
    drop(update->table);
    for (ast::TableRef& t : update->extra_tables) drop(t);
    note_index_hint_dropped(context);
  }
  return node;
}

constexpr KindSet kHintKinds{K::Select, K::JoinedTable, K::Table, K::Update};

// Hints are rare. What is known of a statement tells whether it holds one:
// a select's modifiers and a STRAIGHT_JOIN count there as an index hint, so
// the driver skips a statement without one. Where nothing is known (a
// rewrite before changed the tree) a read-only search finds whether there
// is one before a walk that may rewrite.
Result<Expression> statement_row(Expression statement, const StatementContext& context) {
  const bool found = walk_tree(
      statement, [](const Expression& n) { return holds_hint(n) ? WalkStep::Stop : WalkStep::Continue; });
  if (!found) return untouched(std::move(statement));
  return walk_with_node_callback(std::move(statement), context, drop_hints, kHintKinds);
}

}  // namespace

TW_PASS_ROW(drop_mysql_execution_hints){
    .name = "drop_mysql_execution_hints",
    .stage = Stage::WriteSide,
    .after = {"write_truth_values_as_numbers",
              "both can change an IndexTableHint, from mysql, doris, starrocks and 2 more to tsql, oracle or "
              "fabric"},
    .action = Action::Statement,
    .read = kHintSources,
    .write = DialectSet::all().without(kHintsKept),
    .statement = statement_row,
    .kinds = KindSet{K::IndexTableHint},
};

}  // namespace tarnwick
