// The RETURNING list of an INSERT, UPDATE or DELETE, written for a target
// that returns the rows a statement changed by an OUTPUT list over its
// INSERTED and DELETED rows (T-SQL's):
//   INSERT INTO t (a) VALUES (1) RETURNING id
//     -> INSERT INTO t (a) OUTPUT INSERTED.id VALUES (1)
//   UPDATE t SET a = 1 WHERE b = 2 RETURNING *
//     -> UPDATE t SET a = 1 OUTPUT INSERTED.* WHERE b = 2
//   DELETE FROM t WHERE t.a = 1 RETURNING t.a AS gone
//     -> DELETE FROM t OUTPUT DELETED.a AS gone WHERE t.a = 1
// RETURNING gives an UPDATE's rows as changed (INSERTED's) and a DELETE's as
// they were (DELETED's). Only a list of the target's columns and stars,
// each aliased or not, over a statement that reads no other table, is
// written so: a column of no named table may belong to another source, and
// OUTPUT takes no query. Any other list stays, for the target-support check
// to report.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "dialects/mod.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/budget.h"

namespace tarnwick {

namespace {

using K = Kind;

bool rows_by_output(DialectType read, DialectType write) {
  return settings_field_gained(read, write, &DialectSettings::dml_rows_by_output);
}

// The names the statement's target is known by: its table's name and alias.
struct TargetNames {
  std::string_view table;
  std::string_view alias;
  bool names(const ast::Identifier& qualifier) const {
    return word_equal(qualifier.name, alias.empty() ? table : alias);
  }
};

// The column or star of `item` (aliased or not) where it is one of the
// target's; none otherwise.
template <class E>
auto* target_column_or_star(E& item, const TargetNames& target) {
  E* value = &item;
  if (auto* alias = item.template get_if<K::Alias>()) value = &alias->this_;
  using Value = std::remove_reference_t<decltype(*value)>;
  Value* none = nullptr;
  if (const auto* column = value->template get_if<K::Column>()) {
    if (column->table && !target.names(*column->table)) return none;
    return value;
  }
  if (const auto* star = value->template get_if<K::Star>()) {
    if (star->except || star->replace || star->rename) return none;
    if (star->table && !target.names(*star->table)) return none;
    return value;
  }
  return none;
}

// The list as OUTPUT over `row` (INSERTED or DELETED), its columns and stars
// qualified by it; false, with the list as it was, where an item is no
// column or star of the target.
bool as_output(std::vector<Expression>& returning, std::optional<ast::OutputClause>& output,
               const TargetNames& target, std::string_view row) {
  if (output) return false;
  for (const Expression& item : returning) {
    if (!target_column_or_star(item, target)) return false;
  }
  for (Expression& item : returning) {
    Expression* value = target_column_or_star(item, target);
    ast::Identifier qualifier;
    qualifier.name = std::string(row);
    if (auto* column = value->get_if<K::Column>()) {
      column->table = std::move(qualifier);
    } else {
      value->get<K::Star>().table = std::move(qualifier);
    }
  }
  ast::OutputClause out;
  out.columns = std::move(returning);
  output = std::move(out);
  returning.clear();
  return true;
}

std::string_view alias_of(const std::optional<ast::Identifier>& alias) {
  return alias ? std::string_view(alias->name) : std::string_view();
}

Result<Expression> returning_as_output(Expression node, const StatementContext&) {
  bool done = false;
  if (auto* insert = node.get_if<K::Insert>()) {
    const TargetNames target{insert->table.name.name,
                             insert->alias ? alias_of(insert->alias) : alias_of(insert->table.alias)};
    done = !insert->returning.empty() && !insert->on_conflict &&
           as_output(insert->returning, insert->output, target, "INSERTED");
  } else if (auto* update = node.get_if<K::Update>()) {
    const TargetNames target{update->table.name.name, alias_of(update->table.alias)};
    done = !update->returning.empty() && !update->from_clause && update->from_joins.empty() &&
           update->extra_tables.empty() && update->table_joins.empty() &&
           as_output(update->returning, update->output, target, "INSERTED");
  } else if (auto* del = node.get_if<K::Delete>()) {
    const TargetNames target{del->table.name.name,
                             del->alias ? alias_of(del->alias) : alias_of(del->table.alias)};
    // T-SQL names an aliased target as DELETE x FROM t AS x, a form of its
    // own: such a target is left alone.
    done = !del->returning.empty() && target.alias.empty() && del->using_.empty() && del->tables.empty() &&
           del->joins.empty() && as_output(del->returning, del->output, target, "DELETED");
  }
  if (!done) return untouched(std::move(node));
  return node;
}

}  // namespace

TW_PASS_ROW(write_returning_as_output){
    .name = "write_returning_as_output",
    .stage = Stage::WriteSide,
    .after = {{"write_default_values_row_for_mysql", "both can change an Insert, from any dialect to mysql"},
              {"write_update_target_alias_in_from",
               "an UPDATE target's alias is settled first: an aliased target reads its FROM"}},
    .action = Action::Node,
    .pair = rows_by_output,
    .node = returning_as_output,
    .kinds = {K::Insert, K::Update, K::Delete},
    .forms = kReturningForm,
    // It reads only the statement it is handed as the rows before it left
    // that statement, and they make no INSERT, UPDATE or DELETE.
    .shares_walk = true,
};

}  // namespace tarnwick
