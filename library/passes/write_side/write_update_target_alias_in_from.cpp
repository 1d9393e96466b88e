// An UPDATE whose target has an alias, written for a target whose UPDATE
// names its table by the alias a FROM source gives it (T-SQL's), the table
// moved to the head of the FROM list:
//   UPDATE t AS x SET c = s.c FROM s WHERE x.id = s.id
//     -> UPDATE x SET c = s.c FROM t AS x, s WHERE x.id = s.id
//   UPDATE t AS x SET c = 1 WHERE x.id = 2
//     -> UPDATE x SET c = 1 FROM t AS x WHERE x.id = 2
// The rows are those the source changes: the FROM sources join the target
// as they did. An UPDATE over the joins of MySQL's form is left to the row
// that writes those joins.
#include <utility>

#include "dialects/mod.h"
#include "expressions/nodes/dml.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/budget.h"

namespace tarnwick {

namespace {

using K = Kind;

bool aliases_named_in_from(DialectType read, DialectType write) {
  return settings_field_gained(read, write, &DialectSettings::update_target_alias_in_from);
}

Result<Expression> alias_in_from(Expression node, const StatementContext&) {
  auto& update = node.get<K::Update>();
  if (!update.table.alias || !update.table_joins.empty() || !update.extra_tables.empty())
    return untouched(std::move(node));
  ast::TableRef target;
  target.name = *update.table.alias;
  ast::TableRef source = std::move(update.table);
  update.table = std::move(target);
  if (!update.from_clause) update.from_clause.emplace();
  auto& sources = update.from_clause->expressions;
  sources.insert(sources.begin(), Expression::make<K::Table>(std::move(source)));
  return node;
}

}  // namespace

TW_PASS_ROW(write_update_target_alias_in_from){
    .name = "write_update_target_alias_in_from",
    .stage = Stage::WriteSide,
    .after = {{"rewrite_extreme_rows_for_mysql",
               "it follows the statement rows of the stage, MySQL's joins made a FROM list among them"},
              {"write_dml_limit_as_row_query", "both can change an Update, from any dialect to any dialect"}},
    .action = Action::Node,
    .pair = aliases_named_in_from,
    .node = alias_in_from,
    .kinds = {K::Update},
    // An UPDATE whose table has no alias is left as it is.
    .forms = kAliasedDataChangeTargetForm,
};

}  // namespace tarnwick
