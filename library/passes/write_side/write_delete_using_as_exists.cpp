// A DELETE with USING sources, written for a target whose DELETE takes no
// other table (SQLite's, BigQuery's, Trino's, Spark's): a row goes where the sources hold a
// row that meets the condition with it, as USING joins them:
//   DELETE FROM t AS x USING s, u WHERE s.id = x.id AND u.id = s.id
//     -> DELETE FROM t AS x WHERE EXISTS (SELECT 1 FROM s, u WHERE s.id = x.id AND u.id = s.id)
//   DELETE FROM t USING s JOIN u ON u.a = s.a WHERE s.id = t.id
//     -> DELETE FROM t WHERE EXISTS (SELECT 1 FROM s JOIN u ON u.a = s.a WHERE s.id = t.id)
// A target that reads neither form has the statement reported.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialects/mod.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "generator/core/features.h"
#include "passes/joined_dml.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

using K = Kind;

bool using_not_read(DialectType read, DialectType write) {
  const JoinedDmlForm form = dialect_for_type(write).settings->joined_dml_form;
  (void)read;
  return form == JoinedDmlForm::FromAndExists || form == JoinedDmlForm::Refused ||
         generator_features(write).delete_using_as_exists;
}

Result<Expression> using_as_exists(Expression node, const StatementContext& c) {
  auto& del = node.get<K::Delete>();
  if (del.using_.empty() || !del.tables.empty()) return untouched(std::move(node));
  if (c.write.settings->joined_dml_form == JoinedDmlForm::Refused)
    return refuse("DELETE with USING", std::string(dialect_name(c.write_kind())));
  std::vector<Expression> sources;
  for (ast::TableRef& ref : del.using_) sources.push_back(Expression::make<K::Table>(std::move(ref)));
  del.using_.clear();
  std::optional<Expression> condition;
  if (del.where_clause) condition = std::move(del.where_clause->this_);
  Expression exists = rows_exist(std::move(sources), std::move(condition));
  if (del.tables_from_using) {
    // Joins written after USING join its last source: they go with the
    // sources into the subquery.
    exists.get<K::Exists>().this_.get<K::Select>().joins = std::move(del.joins);
    del.joins.clear();
    del.tables_from_using = false;
  }
  del.where_clause.emplace(ast::Where{std::move(exists)});
  return node;
}

}  // namespace

TW_PASS_ROW(write_delete_using_as_exists){
    .name = "write_delete_using_as_exists",
    .stage = Stage::WriteSide,
    .after = {"write_delete_target_before_from", "the rows of DELETE's other tables stand together"},
    .before = {"write_returning_as_output", "an OUTPUT list is placed by the DELETE's form"},
    .action = Action::Node,
    .relation = Relation::Different,
    .pair = using_not_read,
    .node = using_as_exists,
    .kinds = {K::Delete},
};

}  // namespace tarnwick
