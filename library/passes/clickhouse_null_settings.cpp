/*
 * Finds the constructs whose NULLs depend on ClickHouse settings, and the SELECT that can carry
 * those settings. The two predicates look at a single node and do not descend, so a caller has to
 * walk the tree to cover nested queries. The settings lookup starts from the whole statement and
 * follows one path down to its last SELECT.
 */
#include "passes/clickhouse_null_settings.h"

#include <algorithm>
#include <string>
#include <vector>

#include "expressions/kind_traits.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/query_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/features.h"
#include "parser/core/features.h"
#include "text.h"
#include "tree/kind_family_set.h"
#include "tree/kind_set.h"

namespace tarnwick {

namespace {

using K = Kind;

constexpr KindSet kAggregates = kind_set_of(is_aggregate_kind);

bool outer_join_kind(ast::JoinKind k) {
  using J = ast::JoinKind;
  return k == J::Left || k == J::Right || k == J::Full || k == J::NaturalLeft || k == J::NaturalRight ||
         k == J::NaturalFull || k == J::AsOfLeft || k == J::AsOfRight;
}

bool any_outer_join(const std::vector<ast::Join>& joins) {
  return std::any_of(joins.begin(), joins.end(), [](const ast::Join& j) { return outer_join_kind(j.kind); });
}

}  // namespace

bool clickhouse_outer_join(const Expression& node) {
  switch (node.kind()) {
    case K::Select:
      return any_outer_join(node.get<K::Select>().joins);
    case K::Update:
      // An UPDATE keeps joins in two lists, and an outer join in either one counts.
      return any_outer_join(node.get<K::Update>().table_joins) ||
             any_outer_join(node.get<K::Update>().from_joins);
    case K::Delete:
      return any_outer_join(node.get<K::Delete>().joins);
    case K::Join:
      return outer_join_kind(node.get<K::Join>().kind);
    case K::JoinedTable:
      return any_outer_join(node.get<K::JoinedTable>().joins);
    default:
      return false;
  }
}

bool clickhouse_empty_input_aggregate(const Expression& node, DialectType read) {
  // This gate comes first because the default case below answers true: without it any other kind
  // of node would pass for an aggregate.
  if (!kAggregates.has(node.kind())) return false;
  switch (node.kind()) {
    case K::CountIf:
      // Written as a SUM where the source's gives NULL over no rows.
      return normalization_features(read).count_if_over_no_rows == CountIfOverNoRows::Null;
    case K::Count:
    case K::ApproxDistinct:
    case K::ApproxCountDistinct:
      return false;
    case K::Median:
      // The read dialect decides: where its MEDIAN is kept as it is, the node is not reported.
      return !parser_features(read).median_kept_without_null_for_empty;
    // Aggregates held as a plain call are told apart by name alone, so the counting names are
    // listed again here.
    case K::AggregateFunction: {
      const std::string& name = node.get<K::AggregateFunction>().name;
      for (std::string_view n :
           {"COUNT", "COUNTIF", "COUNT_IF", "APPROX_DISTINCT", "APPROX_COUNT_DISTINCT"}) {
        if (word_equal(name, n)) return false;
      }
      // "sumOrNull" ends in the six letters and gives false; "sum" gives true. The size test must
      // stay first, since for a shorter name size() - 6 wraps and substr throws.
      return !(name.size() >= 6 && word_equal(std::string_view(name).substr(name.size() - 6), "ornull"));
    }
    default:
      return true;
  }
}

ast::Select* clickhouse_settings_select(Expression& statement) {
  Expression* query = &statement;
  if (auto* insert = statement.get_if<K::Insert>()) {
    // INSERT without a query has no SELECT to hold the clause.
    if (!insert->query) return nullptr;
    query = &*insert->query;
  }
  // Goes down the right operand at each level: for a Union whose right side is an Except, the
  // result is the right side of that Except.
  for (;;) {
    if (auto* u = query->get_if<K::Union>()) {
      query = &u->right;
    } else if (auto* i = query->get_if<K::Intersect>()) {
      query = &i->right;
    } else if (auto* e = query->get_if<K::Except>()) {
      query = &e->right;
    } else {
      break;
    }
  }
  // Null when the path ends at another kind of node, so callers must test the result.
  return query->get_if<K::Select>();
}

const ast::Select* clickhouse_settings_select(const Expression& statement) {
  // The cast adds no write: the other overload only follows pointers, and its result leaves here
  // as const again.
  return clickhouse_settings_select(const_cast<Expression&>(statement));
}

}  // namespace tarnwick
