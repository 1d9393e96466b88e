// A DELETE whose table has an alias or other sources in USING, written for
// a target that names the table it deletes from before a FROM list (T-SQL's
// and MySQL's joined form):
//   DELETE FROM t AS x WHERE x.a = 1
//     -> DELETE x FROM t AS x WHERE x.a = 1
//   DELETE FROM t AS x USING s WHERE s.id = x.id
//     -> DELETE x FROM t AS x, s WHERE s.id = x.id
//   DELETE FROM t USING s WHERE s.id = t.id
//     -> DELETE t FROM t, s WHERE s.id = t.id
//   DELETE FROM t USING s JOIN u ON u.a = s.a WHERE s.id = t.id
//     -> DELETE t FROM t, s JOIN u ON u.a = s.a WHERE s.id = t.id
// The rows are those the source deletes: the USING sources join the table
// as they did. A statement with ORDER BY or LIMIT keeps its form (the
// joined form takes neither); USING is reported where the target's DELETE
// takes no other table.
#include <string>
#include <utility>
#include <vector>

#include "dialects/mod.h"
#include "expressions/nodes/dml.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/budget.h"

namespace tarnwick {

namespace {

using K = Kind;

bool target_named_before_from(DialectType read, DialectType write) {
  return settings_field_gained(read, write, &DialectSettings::delete_target_before_from);
}

// The name DELETE gives its table by: the alias, else the table's own name.
ast::TableRef target_name(const ast::Delete& del) {
  ast::TableRef name;
  if (del.alias) {
    name.name = *del.alias;
    return name;
  }
  name.name = del.table.name;
  name.schema = del.table.schema;
  name.catalog = del.table.catalog;
  return name;
}

Result<Expression> name_before_from(Expression node, const StatementContext& c) {
  auto& del = node.get<K::Delete>();
  // Joins that follow the USING list join its last source; the target's own
  // joins have no place in the joined form.
  const bool joins_after_using = del.tables_from_using && !del.using_.empty();
  if (!del.tables.empty() || (!del.joins.empty() && !joins_after_using) ||
      (!del.alias && del.using_.empty()) || del.order_by || del.limit)
    return untouched(std::move(node));
  if (!del.using_.empty() && c.write.settings->joined_dml_form == JoinedDmlForm::Refused)
    return refuse("DELETE with USING", std::string(dialect_name(c.write_kind())));
  del.tables.push_back(target_name(del));
  // The USING sources come first, then the joins of the last of them.
  std::vector<ast::Join> joins;
  joins.reserve(del.using_.size() + del.joins.size());
  for (ast::TableRef& source : del.using_) {
    ast::Join join;
    join.kind = ast::JoinKind::Implicit;
    join.this_ = Expression::make<K::Table>(std::move(source));
    joins.push_back(std::move(join));
  }
  for (ast::Join& j : del.joins) joins.push_back(std::move(j));
  del.joins = std::move(joins);
  del.using_.clear();
  del.tables_from_using = false;
  return node;
}

}  // namespace

TW_PASS_ROW(write_delete_target_before_from){
    .name = "write_delete_target_before_from",
    .stage = Stage::WriteSide,
    .after = {"write_dml_limit_as_row_query", "both can change a Delete, from any dialect to any dialect"},
    .before = {"write_returning_as_output",
               "an OUTPUT list is placed by the DELETE's form, its FROM list among them"},
    .action = Action::Node,
    .pair = target_named_before_from,
    .node = name_before_from,
    .kinds = {K::Delete},
    // A DELETE of one table without an alias is left as it is.
    .forms = kAliasedDataChangeTargetForm | kJoinedDataChangeForm,
    // It reads and changes only the DELETE it is handed, and the rows it
    // may follow in a walk make no DELETE.
    .shares_walk = true,
};

}  // namespace tarnwick
