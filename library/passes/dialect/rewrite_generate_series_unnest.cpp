// A FROM item that unnests a generated series, as a derived table over
// PostgreSQL's GENERATE_SERIES table function under the alias
// "_unnested_generate_series".
#include "expressions/nodes/queries.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/unnest/unnest_rewrites.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

using D = DialectType;

// Whether a FROM item is an UNNEST (aliased or not): only those are
// rewritten.
bool unnest_item(const Expression& item) {
  const auto* alias = item.get_if<Kind::Alias>();
  return (alias ? alias->this_ : item).is(Kind::Unnest);
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  const auto* select = node.get_if<Kind::Select>();
  if (!select) return untouched(std::move(node));
  bool any = false;
  if (select->from)
    for (const Expression& item : select->from->expressions) any = any || unnest_item(item);
  for (const ast::Join& join : select->joins) any = any || unnest_item(join.this_);
  if (!any) return untouched(std::move(node));
  return unnest_generate_series_in_from(std::move(node));
}

// Only a statement that holds an UNNEST has a FROM item to change.
constexpr KindSet kUnnests{Kind::Unnest};

}  // namespace

TW_PASS_ROW(rewrite_generate_series_unnest){
    .name = "rewrite_generate_series_unnest",
    .stage = Stage::DialectPasses,
    .action = Action::Node,
    .dialects = DialectSet{D::PostgreSQL},
    .node = node_row,
    .kinds = {Kind::Select},
    .needs = kUnnests,
};

}  // namespace tarnwick
