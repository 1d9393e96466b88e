// An UPDATE that reads other tables in a FROM list, written for a target
// whose UPDATE takes no other table (the row's `joined_dml_form` says so):
//   UPDATE t SET b = s.b FROM s WHERE t.a = s.a      (PostgreSQL, T-SQL, ...)
//     -> Oracle: reported, as MySQL's UPDATE t JOIN s ON ... is there
// The FROM list is the join spelled another way; written as it is, it is a
// syntax error there. MySQL's joins, and T-SQL's FROM that names the target
// itself, are the joined form's row to report; this one takes what is left.
#include <string>
#include <utility>

#include "dialects/mod.h"
#include "expressions/nodes/dml.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

using K = Kind;

// A target whose UPDATE names its table by a FROM source (T-SQL's family,
// Fabric among them) reads the FROM list, whatever it does with joins.
bool other_tables_refused(DialectType, DialectType write) {
  const auto& target = *dialect_for_type(write).settings;
  return target.joined_dml_form == JoinedDmlForm::Refused && !target.update_target_alias_in_from;
}

Result<Expression> report(Expression node, const StatementContext& c) {
  const auto& update = node.get<K::Update>();
  if (!update.from_clause && update.from_joins.empty()) return untouched(std::move(node));
  return refuse("UPDATE over a join", std::string(dialect_name(c.write_kind())));
}

}  // namespace

TW_PASS_ROW(report_update_from_sources){
    .name = "report_update_from_sources",
    .stage = Stage::WriteSide,
    .after = {"rewrite_joined_dml_as_from_lists", "the joined forms are rewritten or reported first"},
    .action = Action::Node,
    .relation = Relation::Different,
    .pair = other_tables_refused,
    .node = report,
    .kinds = {K::Update},
    .keeps_shape = true,
};

}  // namespace tarnwick
