// Reading T-SQL's table hints (WITH (NOLOCK), ROWLOCK, ...) for a target
// outside its family: normalization drops them, as they steer locking and
// the plan only and the rows stay the same. Under warn the drop is noted;
// no level refuses it.
#include <string>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/dml.h"
#include "passes/driver.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

using K = Kind;
bool holds_table_hint(const Expression& node) {
  if (const auto* update = node.get_if<K::Update>()) {
    bool found = !update->table.hints.empty();
    for (const ast::TableRef& t : update->extra_tables) found = found || !t.hints.empty();
    return found;
  }
  const auto* table = node.get_if<K::Table>();
  return table && !table->hints.empty();
}

Result<Expression> node_row(Expression node, const StatementContext& context) {
  if (context.gathers_notes() && holds_table_hint(node)) {
    add_note(context, "table hint dropped for " + std::string(dialect_name(context.write_kind())) +
                          ": it steers locking and the plan only");
  }
  return untouched(std::move(node));
}

}  // namespace

TW_PASS_ROW(note_tsql_table_hints_dropped){
    .name = "note_tsql_table_hints_dropped",
    .stage = Stage::SourceSide,
    .before = {"rewrite_isnull_json_value",
               "it only notes; the first of the stage's rows reads the tree as parsed"},
    .action = Action::Node,
    .read = kTsqlFamily,
    .write = DialectSet::all().without(kTsqlFamily),
    .node = node_row,
    .kinds = {K::Table, K::Update},
};

}  // namespace tarnwick
