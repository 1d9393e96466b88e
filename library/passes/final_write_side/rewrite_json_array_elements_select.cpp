// SELECT json_array_elements(x) [AS name] alone becomes SELECT value [AS
// name] FROM OPENJSON(x) for T-SQL and Fabric (PostgreSQL-family sources),
// after the grouping-set and TRIM rewrites.
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "passes/rewrites.h"
#include "text.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

// The rewrite fills in the FROM clause and leaves the other clauses alone, so one present clause
// is enough to refuse the statement. A clause missing from this list does not stop the rewrite: a
// field added to ast::Select has to be tested here too.
bool only_projection(const ast::Select& s) {
  // Every clause but the select list is absent or empty.
  return s.expressions.size() == 1 && !s.vertica && !s.from && s.joins.empty() && s.lateral_views.empty() &&
         !s.prewhere && !s.where_clause && !s.group_by && !s.having && !s.qualify && !s.order_by &&
         !s.distribute_by && !s.cluster_by && !s.sort_by && !s.limit && !s.offset && !s.limit_by &&
         !s.fetch && !s.distinct && !s.distinct_on && !s.top && !s.with && !s.sample && !s.settings &&
         !s.format && !s.windows && !s.hint && !s.connect && !s.into && s.locks.empty() &&
         s.for_xml.empty() && s.for_json.empty() && !s.result_serialization && !s.query_collation &&
         s.query_hints.empty() && !s.exclude;
}

// The json, jsonb and _text spellings are treated alike; which one matched has no effect on the
// result.
bool json_array_elements_name(std::string_view name) {
  return word_equal(name, "json_array_elements") || word_equal(name, "jsonb_array_elements") ||
         word_equal(name, "json_array_elements_text") || word_equal(name, "jsonb_array_elements_text");
}

Result<Expression> statement_row(Expression statement, const StatementContext&) {
  return rewrite_json_array_elements_select(std::move(statement));
}

}  // namespace

// Looks at the root node only, so a matching SELECT inside a subquery or a set operation stays as
// it is. The checks all come before the first edit, and a statement that fails one is returned
// unchanged.
Expression rewrite_json_array_elements_select(Expression statement) {
  auto* select = statement.get_if<K::Select>();
  if (!select || !only_projection(*select)) return statement;
  Expression& projection = select->expressions.front();
  const Expression* inner = &projection;
  while (const auto* a = inner->get_if<K::Alias>()) inner = &a->this_;
  const auto* call = inner->get_if<K::Function>();
  if (!call || !json_array_elements_name(call->name) || call->args.size() != 1) return statement;

  ast::OpenJSON open_json;
  // Copied before the projection is replaced: `call` points into that projection and dangles once
  // it is overwritten.
  open_json.this_ = call->args.front();
  // The element column keeps the name the user gave the output column.
  Expression value = make_column("value");
  // Only the outermost alias survives: for a call under alias a under alias b, the output is value
  // AS b. Without an alias the output column is named value.
  if (auto* alias = projection.get_if<K::Alias>()) {
    alias->this_ = std::move(value);
  } else {
    projection = std::move(value);
  }
  ast::ExpressionsRecord from;
  from.expressions.push_back(Expression::make<K::OpenJSON>(std::move(open_json)));
  // Overwrites nothing, as only_projection let through only a SELECT without FROM.
  select->from = std::move(from);
  return statement;
}

TW_PASS_ROW(rewrite_json_array_elements_select){
    .name = "rewrite_json_array_elements_select",
    .stage = Stage::FinalWriteSide,
    .action = Action::Statement,
    .read = kPostgresFamily,
    .write = kTsqlFamily,
    .statement = statement_row,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
