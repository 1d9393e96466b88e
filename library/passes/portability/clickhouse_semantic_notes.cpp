// Meanings that ClickHouse cannot give other SQL: outer-join NULLs and
// empty-input aggregate results in a statement that cannot carry the
// settings that give them (a query carries them: write_clickhouse_null_
// settings), an array or string aggregate's NULL, and (read as Snowflake)
// session time zone and week start. The findings are gathered over the
// statement and reported together.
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
#include "normalization/features.h"
#include "parser/core/features.h"
#include "passes/check_support.h"
#include "passes/checks.h"
#include "passes/clickhouse_null_settings.h"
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

// The aggregates ClickHouse gathers into an array (groupArray), which
// gives an empty array or text where the source's gives NULL: over no
// rows, and over only NULLs, which it skips. No setting changes that.
constexpr KindSet kArrayAggregates{K::ArrayAgg, K::StringAgg, K::GroupConcat, K::ListAgg};
constexpr KindSet kBitwiseAggregates{K::BitwiseAndAgg, K::BitwiseOrAgg, K::BitwiseXorAgg};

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

Status check_row(const Expression& statement, const StatementContext& c, const TranspileOptions& options) {
  return collect_clickhouse_semantic_notes(statement, c.read_kind(), options);
}

}  // namespace

Status collect_clickhouse_semantic_notes(const Expression& statement, DialectType read,
                                         const TranspileOptions& options) {
  // A query carries both settings in its SETTINGS clause, written for it
  // before this check (write_clickhouse_null_settings).
  const bool join_nulls_set = query_enables_setting(statement, kClickHouseJoinNulls);
  const bool empty_aggregates_set = query_enables_setting(statement, kClickHouseEmptyAggregates);
  const bool session_dependent = parser_features(read).clock_follows_session_settings;
  const bool unsigned_bitwise = normalization_features(read).bitwise_aggregates_unsigned;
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
        if (!join_nulls_set && clickhouse_outer_join(node)) {
          push_unique_message(notes,
                              "an outer join in a statement that cannot carry SETTINGS (its unmatched "
                              "columns read as their type's default, not NULL)");
        }
        if (!empty_aggregates_set && clickhouse_empty_input_aggregate(node, read)) {
          push_unique_message(notes,
                              "an aggregate in a statement that cannot carry SETTINGS (over no rows it "
                              "gives a value, not NULL)");
        }
        if (unsigned_bitwise && kBitwiseAggregates.has(node.kind())) {
          push_unique_message(notes,
                              "BIT_AND, BIT_OR and BIT_XOR of unsigned 64-bit results, with a value over no "
                              "rows (ClickHouse's are signed, NULL over no rows)");
        }
        if (kArrayAggregates.has(node.kind())) {
          push_unique_message(notes,
                              "the NULL of an array or string aggregate over no rows or only NULLs "
                              "(ClickHouse gives an empty array or text)");
        }
      });
}

TW_PASS_ROW(clickhouse_semantic_notes){
    .name = "clickhouse_semantic_notes",
    .stage = Stage::Portability,
    .after = {{"write_clickhouse_null_settings", "a query carries the settings it writes"},
              {"rewrite_duckdb_integer_division",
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
