// Writing MySQL, TiDB or SQLite from PostgreSQL: GENERATE_SERIES in the select
// list of a query without FROM returns one row per value there
// (SELECT GENERATE_SERIES(0, 4)); the same rows come from the series in
// FROM (SELECT generate_series FROM GENERATE_SERIES(0, 4) AS
// _tarnwick_series_rows(generate_series)), which the series rewrite then
// writes for the target. Only a query whose other outputs are plain values
// moves: no aggregate, window or second series beside it, no clause that
// reads rows.
#include <optional>
#include <string>
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/date_series/date_arrays.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

constexpr std::string_view kSourceName = "_tarnwick_series_rows";
// The output name of an unnamed series, as the source names it.
constexpr std::string_view kUnnamedOutput = "generate_series";

Result<Expression> series_projection(Expression node, const StatementContext&) {
  auto& select = node.get<Kind::Select>();
  if (select.from || !select.joins.empty() || select.where_clause || select.group_by || select.having ||
      select.qualify || select.distinct)
    return node;
  const std::optional<std::size_t> at = lone_series_output(select.expressions);
  if (!at) return node;
  Expression& item = select.expressions[*at];
  if (!is_number_or_clock_series(unaliased_output(item))) return node;
  ast::Identifier name = make_identifier(std::string(kUnnamedOutput));
  Expression series;
  if (auto* a = item.get_if<Kind::Alias>()) {
    name = a->alias;
    series = std::move(a->this_);
  } else {
    series = std::move(item);
  }
  item = Expression::make<Kind::Column>(ast::Column{});
  item.get<Kind::Column>().name = name;
  ast::Alias source;
  source.this_ = std::move(series);
  source.alias = make_identifier(std::string(kSourceName));
  source.column_aliases.push_back(std::move(name));
  source.alias_explicit_as = true;
  select.from.emplace();
  select.from->expressions.push_back(Expression::make<Kind::Alias>(std::move(source)));
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_series_projections_as_sources){
    .name = "rewrite_series_projections_as_sources",
    .stage = Stage::WriteSide,
    .after = {"rewrite_percentiles_for_sqlite",
              "both can change a Select, from postgresql, materialize, risingwave or cockroachdb to sqlite"},
    .before = {"rewrite_number_series_sources", "the series it moves into FROM are written out there"},
    .action = Action::Node,
    .read = DialectSet{DialectType::PostgreSQL, DialectType::CockroachDB, DialectType::Materialize,
                       DialectType::RisingWave},
    .write = DialectSet{DialectType::MySQL, DialectType::TiDB, DialectType::SQLite},
    .node = series_projection,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
