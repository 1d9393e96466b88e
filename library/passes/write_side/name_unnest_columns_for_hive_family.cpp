// A PostgreSQL-like UNNEST of one array in FROM, for the Hive family. There
// the name of a function returning one value names its column too:
// UNNEST(a) AS x yields a column x, UNNEST(a) alone a column unnest. A
// Hive-family generator names its column col, so the names are written out,
// UNNEST(a) AS x(x), before the UNNEST becomes EXPLODE or a LATERAL VIEW.
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

bool single_value_unnest(const Expression& e) {
  const auto* unnest = e.get_if<Kind::Unnest>();
  return unnest && unnest->expressions.empty() && !unnest->with_ordinality && !unnest->alias;
}

// The item's column named after its table's name (or unnest, without one).
void name_column(Expression& item) {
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
    ast::Identifier column = make_identifier(alias->alias.name);
    column.quoted = alias->alias.quoted;
    alias->column_aliases.push_back(std::move(column));
    return;
  }
  if (auto* lateral = item.get_if<Kind::Lateral>()) {
    if (!single_value_unnest(lateral->this_) || lateral->view || lateral->outer || lateral->cross_apply ||
        lateral->ordinality || !lateral->column_aliases.empty())
      return;
    lateral->column_aliases.push_back(lateral->alias ? *lateral->alias : std::string("unnest"));
    if (!lateral->alias) lateral->alias = "unnest";
  }
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  auto* select = node.get_if<Kind::Select>();
  if (select->from) {
    for (Expression& item : select->from->expressions) name_column(item);
  }
  for (ast::Join& join : select->joins) name_column(join.this_);
  return node;
}

}  // namespace

TW_PASS_ROW(name_unnest_columns_for_hive_family){
    .name = "name_unnest_columns_for_hive_family",
    .stage = Stage::WriteSide,
    .after = {{"convert_unnest_position_base",
               "an UNNEST it leaves with its position stays as that row writes it"},
              {"distinct_on_rewrite",
               "both can change a Select, from postgresql to spark; either order names "
               "the same columns"}},
    .before = {"rewrite_unnest_for_hive_family", "it writes the names this row gives the UNNEST"},
    .action = Action::Node,
    .read = DialectSet{DialectType::PostgreSQL, DialectType::CockroachDB, DialectType::Materialize,
                       DialectType::RisingWave},
    .write = kHiveFamily,
    .node = node_row,
    .kinds = {Kind::Select},
    .needs = {Kind::Unnest},
};

}  // namespace tarnwick
