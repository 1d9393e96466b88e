// Meanings that ClickHouse gives other SQL only under settings the query
// does not set: outer-join NULLs, empty-input aggregate results, and (read
// as Snowflake) session time zone and week start. The findings are gathered
// over the statement and reported together.
#include <algorithm>
#include <string>
#include <variant>

#include "expressions/kind_traits.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/query_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/features.h"
#include "passes/check_support.h"
#include "passes/checks.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/kind_family_set.h"
#include "tree/kind_set.h"
#include "tree/node_queries.h"
#include "tree/subtree_queries.h"

namespace tarnwick {

namespace {

using K = Kind;

// The aggregate kinds whose empty-input result ClickHouse writes as a value
// instead of NULL unless the setting says otherwise.
constexpr KindSet kClickHouseAggregates = kind_set_of(is_aggregate_kind);

bool outer_join_kind(ast::JoinKind k) {
  using J = ast::JoinKind;
  return k == J::Left || k == J::Right || k == J::Full || k == J::NaturalLeft || k == J::NaturalRight ||
         k == J::NaturalFull || k == J::AsOfLeft || k == J::AsOfRight;
}

bool any_outer_join(const std::vector<ast::Join>& joins) {
  return std::any_of(joins.begin(), joins.end(), [](const ast::Join& j) { return outer_join_kind(j.kind); });
}

bool has_outer_join(const Expression& node) {
  switch (node.kind()) {
    case K::Select:
      return any_outer_join(node.get<K::Select>().joins);
    case K::Update:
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

// Aggregates that keep their meaning on ClickHouse without the setting.
bool null_safe_aggregate(const Expression& node, DialectType read) {
  switch (node.kind()) {
    case K::Count:
    case K::CountIf:
    case K::ApproxDistinct:
    case K::ApproxCountDistinct:
      return true;
    case K::Median:
      return parser_features(read).median_kept_without_null_for_empty;
    case K::AggregateFunction: {
      const std::string& name = node.get<K::AggregateFunction>().name;
      for (std::string_view n :
           {"COUNT", "COUNTIF", "COUNT_IF", "APPROX_DISTINCT", "APPROX_COUNT_DISTINCT"}) {
        if (word_equal(name, n)) return true;
      }
      return name.size() >= 6 && word_equal(std::string_view(name).substr(name.size() - 6), "ornull");
    }
    default:
      return false;
  }
}

// A week unit written as a name, identifier, variable or string.
bool week_unit_word(const Expression& e) {
  std::string_view text;
  if (const auto* c = e.get_if<K::Column>()) {
    if (c->table) return false;
    text = c->name.name;
  } else if (const auto* i = e.get_if<K::Identifier>()) {
    text = i->name;
  } else if (const auto* v = e.get_if<K::Var>()) {
    text = v->this_;
  } else if (const auto* l = e.get_if<K::Literal>()) {
    if (!std::holds_alternative<ast::Literal::String>(l->value)) return false;
    text = expression_name(e);
  } else {
    return false;
  }
  for (std::string_view w : {"W", "WK", "WY", "WOY", "WEEK", "WEEKOFYEAR"}) {
    if (word_equal(text, w)) return true;
  }
  return false;
}

Status check_row(const Expression& statement, const StatementContext& c) {
  return collect_clickhouse_semantic_notes(statement, c.read_kind(), c.options);
}

}  // namespace

Status collect_clickhouse_semantic_notes(const Expression& statement, DialectType read,
                                         const TranspileOptions& options) {
  const bool join_nulls_set = query_enables_setting(statement, "join_use_nulls");
  const bool empty_aggregates_set = query_enables_setting(statement, "aggregate_functions_null_for_empty");
  const bool session_dependent = parser_features(read).clock_follows_session_settings;
  return gather_findings(
      statement, DialectType::ClickHouse, options,
      [&](const Expression& node, std::vector<std::string>& notes) {
        if (session_dependent) {
          const Kind k = node.kind();
          if (k == K::CurrentDate || k == K::CurrentTime || k == K::CurrentTimestamp ||
              k == K::CurrentTimestampLTZ || k == K::Localtime || k == K::Localtimestamp ||
              k == K::Systimestamp ||
              unquoted_call_in(node,
                               {"NOW", "GETDATE", "LOCALTIME", "CURRENT_DATE", "CURRENT_TIME", "SYSTIMESTAMP",
                                "LOCALTIMESTAMP", "CURRENT_TIMESTAMP", "CURRENT_TIMESTAMP_LTZ"})) {
            push_unique_message(
                notes,
                "Snowflake current date/time expressions depend on the session TIMEZONE, which cannot "
                "be preserved for ClickHouse");
          }
          const bool week_trunc =
              (node.is(K::DateTrunc) &&
               std::holds_alternative<ast::DateTimeField::Week>(node.get<K::DateTrunc>().unit.value)) ||
              (unquoted_call_in(node, {"date_trunc"}) && !node.get<K::Function>().args.empty() &&
               week_unit_word(node.get<K::Function>().args.front()));
          if (week_trunc) {
            push_unique_message(
                notes,
                "Snowflake DATE_TRUNC with a week unit depends on the session WEEK_START, which cannot "
                "be preserved for ClickHouse");
          }
        }
        if (!join_nulls_set && has_outer_join(node)) {
          push_unique_message(
              notes,
              "ClickHouse outer joins require the target setting join_use_nulls = 1 to preserve "
              "unmatched-row NULL semantics");
        }
        if (!empty_aggregates_set && kClickHouseAggregates.has(node.kind()) &&
            !null_safe_aggregate(node, read)) {
          push_unique_message(
              notes,
              "ClickHouse non-count aggregates require the target setting "
              "aggregate_functions_null_for_empty = 1 to preserve empty-input NULL semantics");
        }
      });
}

TW_PASS_ROW(clickhouse_semantic_notes){
    .name = "clickhouse_semantic_notes",
    .stage = Stage::Portability,
    .after = {{"rewrite_duckdb_integer_division",
               "both can change a Function or IntDiv, from duckdb to clickhouse"},
              {"target_rewrite",
               "both can change a DataType or OrderBy, from snowflake, duckdb, spark or databricks to "
               "clickhouse"}},
    .action = Action::Check,
    .write = DialectSet{DialectType::ClickHouse},
    .relation = Relation::Different,
    .least_level = ErrorLevel::Raise,
    .check = check_row,
};

}  // namespace tarnwick
