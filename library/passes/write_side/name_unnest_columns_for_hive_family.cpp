// An UNNEST of one array in FROM, for the Hive family, from a source that
// names its one column (`unnest_column_name`): PostgreSQL names it by the
// table's alias, UNNEST(a) AS x yielding a column x (UNNEST(a) alone a
// column unnest), DuckDB unnest whatever the table is named, UNNEST(a) AS x
// yielding x.unnest. A Hive-family generator names its column col, so the
// name is written out, UNNEST(a) AS x(x) or UNNEST(a) AS x(unnest), before
// the UNNEST becomes EXPLODE or a LATERAL VIEW.
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/features.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

bool single_value_unnest(const Expression& e) {
  const auto* unnest = e.get_if<Kind::Unnest>();
  return unnest && unnest->expressions.empty() && !unnest->with_ordinality && !unnest->alias;
}

// The item's column named as the source names it.
void name_column(Expression& item, UnnestColumnName naming) {
  const bool by_alias = naming == UnnestColumnName::TableAlias;
  if (single_value_unnest(item)) {
    ast::Alias alias;
    alias.this_ = std::move(item);
    alias.alias = make_identifier("unnest");
    alias.column_aliases.push_back(make_identifier("unnest"));
    item = Expression::make<Kind::Alias>(std::move(alias));
    return;
  }
  if (auto* alias = item.get_if<Kind::Alias>()) {
    if (!single_value_unnest(alias->this_) || !alias->column_aliases.empty() || alias->alias.name.empty())
      return;
    ast::Identifier column = make_identifier(by_alias ? alias->alias.name : std::string("unnest"));
    if (by_alias) column.quoted = alias->alias.quoted;
    alias->column_aliases.push_back(std::move(column));
    return;
  }
  if (auto* lateral = item.get_if<Kind::Lateral>()) {
    if (!single_value_unnest(lateral->this_) || lateral->view || lateral->outer || lateral->cross_apply ||
        lateral->ordinality || !lateral->column_aliases.empty())
      return;
    lateral->column_aliases.push_back(by_alias && lateral->alias ? *lateral->alias : std::string("unnest"));
    if (!lateral->alias) lateral->alias = "unnest";
  }
}

Result<Expression> node_row(Expression node, const StatementContext& context) {
  const UnnestColumnName naming = normalization_features(context.read_kind()).unnest_column_name;
  auto* select = node.get_if<Kind::Select>();
  if (select->from) {
    for (Expression& item : select->from->expressions) name_column(item, naming);
  }
  for (ast::Join& join : select->joins) name_column(join.this_, naming);
  return node;
}

// The reader names the column of its UNNEST.
bool reader_names_unnest_column(DialectType read, DialectType) {
  return normalization_features(read).unnest_column_name != UnnestColumnName::Unstated;
}

}  // namespace

TW_PASS_ROW(name_unnest_columns_for_hive_family){
    .name = "name_unnest_columns_for_hive_family",
    .stage = Stage::WriteSide,
    .after = {{"convert_unnest_position_base",
               "an UNNEST it leaves with its position stays as that row writes it"},
              {"distinct_on_rewrite",
               "both can change a Select, from postgresql or duckdb to spark; either order names "
               "the same columns"},
              {"rewrite_snowflake_flatten_as_unnest",
               "an UNNEST that row writes is one this row would name; it runs only where the reader "
               "names the column of its UNNEST, as Snowflake's does not"}},
    .before = {"rewrite_unnest_for_hive_family", "it writes the names this row gives the UNNEST"},
    .action = Action::Node,
    .write = kHiveFamily,
    .pair = reader_names_unnest_column,
    .node = node_row,
    .kinds = {Kind::Select},
    .needs = {Kind::Unnest},
};

}  // namespace tarnwick
