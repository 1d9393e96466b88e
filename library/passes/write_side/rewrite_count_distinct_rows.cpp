// COUNT(DISTINCT a, b) and COUNT(DISTINCT (a, b)) for the targets that
// count distinct values of one expression only (SQLite) or read a
// parenthesized list as several arguments (MySQL): the values become one
// JSON array, which is equal for two rows exactly when their values are.
// The several-argument form skips a row with a NULL value:
// COUNT(DISTINCT CASE WHEN a IS NOT NULL AND b IS NOT NULL THEN
// JSON_ARRAY(a, b) END); a row value, read where a parenthesized list is
// one value, counts it: COUNT(DISTINCT JSON_ARRAY(a, b)).
#include <utility>
#include <vector>

#include "dialects/mod.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/features.h"
#include "transforms/pass_row.h"
#include "transforms/shared/case_forms.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

Expression known(Expression e) {
  ast::IsNull test;
  test.this_ = std::move(e);
  test.not_ = true;
  return Expression::make<Kind::IsNull>(std::move(test));
}

Result<Expression> node_row(Expression node, const StatementContext& context) {
  auto* count = node.get_if<Kind::Count>();
  if (!count || !count->distinct || !count->this_) return node;
  auto* tuple = count->this_->get_if<Kind::Tuple>();
  if (!tuple || tuple->expressions.size() < 2) return node;
  const bool row_value = !context.read.settings->multi_argument_count_distinct;
  const bool target_many = context.write.settings->multi_argument_count_distinct &&
                           !generator_features(context.write_kind()).count_distinct_many_refused;
  // A row value where the target reads the list as arguments, or several
  // arguments where it has no such form.
  if (row_value ? !context.write.settings->multi_argument_count_distinct : target_many) return node;
  std::vector<Expression> values = std::move(tuple->expressions);
  std::optional<Expression> all_known;
  if (!row_value) {
    for (const Expression& v : values)
      all_known = all_known ? make_and(std::move(*all_known), known(v)) : known(v);
  }
  Expression array = make_named_function("JSON_ARRAY", std::move(values));
  count->this_ = all_known ? make_case_when(std::move(*all_known), std::move(array)) : std::move(array);
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_count_distinct_rows){
    .name = "rewrite_count_distinct_rows",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .write = DialectSet{DialectType::SQLite, DialectType::MySQL},
    .node = node_row,
    .kinds = {Kind::Count},
};

}  // namespace tarnwick
