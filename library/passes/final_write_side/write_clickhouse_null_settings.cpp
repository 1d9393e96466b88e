// A query written for ClickHouse sets the two settings under which
// ClickHouse gives the NULLs other engines give: join_use_nulls, for the
// columns of an outer join's unmatched rows (else their type's default: 0,
// ''), and aggregate_functions_null_for_empty, for an aggregate over no
// rows (else 0, nan or ''; COUNT keeps its 0 under it). They go in the
// SETTINGS clause of the SELECT that ends the statement, where ClickHouse
// reads them as the whole query's, subqueries and set operations included.
//
// The first row decides on the tree as read, where every aggregate is
// still one (the rewrites after turn some into calls: MAX_BY into argMax),
// and writes them on that SELECT; the last one, on the finished tree, puts
// them back on the SELECT that ends it where a rewrite between wrapped
// their SELECT into a derived table (an ORDER BY of a UNION lifted out),
// where they would hold for it alone.
#include <string>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "passes/clickhouse_null_settings.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/build.h"
#include "tree/iter.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;

struct Needs {
  bool joins = false;
  bool aggregates = false;
};

Expression enabled(std::string_view name) {
  return make_binary(K::Eq, make_column(std::string(name)), make_number_literal("1"));
}

// Whether a SETTINGS entry is one of the two, as written here.
bool null_setting(const Expression& entry, std::string_view name) {
  const auto* eq = entry.get_if<K::Eq>();
  if (!eq) return false;
  const auto* column = eq->left.get_if<K::Column>();
  return column && !column->table && word_equal(column->name.name, name);
}

void add_settings(ast::Select& select, Needs needs) {
  if (!select.settings) select.settings.emplace();
  auto has = [&](std::string_view name) {
    for (const Expression& e : *select.settings) {
      if (null_setting(e, name)) return true;
    }
    return false;
  };
  if (needs.joins && !has(kClickHouseJoinNulls)) select.settings->push_back(enabled(kClickHouseJoinNulls));
  if (needs.aggregates && !has(kClickHouseEmptyAggregates)) {
    select.settings->push_back(enabled(kClickHouseEmptyAggregates));
  }
}

Result<Expression> write_settings(Expression statement, const StatementContext& c) {
  Needs needs;
  DfsIter walk(statement);
  while (const Expression* e = walk.next()) {
    needs.joins = needs.joins || clickhouse_outer_join(*e);
    needs.aggregates = needs.aggregates || clickhouse_empty_input_aggregate(*e, c.read_kind());
    if (needs.joins && needs.aggregates) break;
  }
  if (!needs.joins && !needs.aggregates) return untouched(std::move(statement));
  // A statement that cannot carry the clause is reported by the check of
  // ClickHouse's constructs, which runs next.
  ast::Select* select = clickhouse_settings_select(statement);
  if (!select) return untouched(std::move(statement));
  add_settings(*select, needs);
  return statement;
}

// Takes the two settings off every SELECT of `statement` but `keep`.
void take_settings(Expression& statement, const ast::Select* keep, Needs& taken) {
  std::vector<const ast::Select*> holders;
  walk_tree(statement, [&](const Expression& e) {
    const auto* select = e.get_if<K::Select>();
    if (select && select != keep && select->settings) holders.push_back(select);
    return WalkStep::Continue;
  });
  // The walk is over: the SETTINGS lists change, the tree's shape does not.
  for (const ast::Select* held : holders) {
    auto& select = const_cast<ast::Select&>(*held);
    auto& entries = *select.settings;
    for (auto it = entries.begin(); it != entries.end();) {
      const bool joins = null_setting(*it, kClickHouseJoinNulls);
      const bool aggregates = null_setting(*it, kClickHouseEmptyAggregates);
      taken.joins = taken.joins || joins;
      taken.aggregates = taken.aggregates || aggregates;
      it = joins || aggregates ? entries.erase(it) : it + 1;
    }
    if (entries.empty()) select.settings.reset();
  }
}

Result<Expression> lift_settings(Expression statement, const StatementContext&) {
  ast::Select* select = clickhouse_settings_select(statement);
  if (!select) return untouched(std::move(statement));
  Needs taken;
  take_settings(statement, select, taken);
  if (!taken.joins && !taken.aggregates) return untouched(std::move(statement));
  add_settings(*select, taken);
  return statement;
}

}  // namespace

TW_PASS_ROW(write_clickhouse_null_settings){
    .name = "write_clickhouse_null_settings",
    .stage = Stage::Portability,
    .after = {{"rewrite_duckdb_integer_division", "its division of integers is a query's own text"},
              {"target_rewrite", "the statement it writes for ClickHouse is the one that takes the settings"},
              {"check_vertica_locks", "the source's checks see the statement as read"},
              {"hana_source_check", "the source's checks see the statement as read"}},
    .action = Action::Statement,
    .write = DialectSet{DialectType::ClickHouse},
    .relation = Relation::Different,
    .statement = write_settings,
};

TW_PASS_ROW(lift_clickhouse_null_settings){
    .name = "lift_clickhouse_null_settings",
    .stage = Stage::FinalWriteSide,
    .after =
        {{"report_keyword_constructs_the_target_lacks",
          "the settings go on the finished tree, after its checks"},
         {"report_script_transforms_the_target_lacks",
          "the settings go on the finished tree, after its checks"},
         {"write_constant_group_keys",
          "both can change a Select into clickhouse: the settings go on the SELECT the rewrites leave last"},
         {"cast_recursive_values_to_anchor_types",
          "both can change a Select into clickhouse: the settings go on the SELECT the rewrites leave last"}},
    .action = Action::Statement,
    .write = DialectSet{DialectType::ClickHouse},
    .relation = Relation::Different,
    .statement = lift_settings,
};

}  // namespace tarnwick
