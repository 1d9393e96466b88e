/*
 * Lists the sources of a SELECT that can supply columns, and builds and recognises the column and
 * star items that lineage passes around.
 */
#include "lineage/sources.h"

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"

namespace tarnwick {
namespace {

using JK = ast::JoinKind;

// These joins only decide which rows stay; the joined side adds no columns, so a star or a bare
// name must not reach it.
bool filters_only(JK kind) {
  switch (kind) {
    case JK::Semi:
    case JK::Anti:
    case JK::LeftSemi:
    case JK::LeftAnti:
    case JK::RightSemi:
    case JK::RightAnti:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::vector<FromSourceInfo> select_source_entries(const ast::Select& select) {
  std::vector<FromSourceInfo> out;
  auto add = [&out](const Expression& item) {
    if (auto info = describe_from_source(item)) out.push_back(std::move(*info));
  };
  if (select.from) {
    for (const Expression& item : select.from->expressions) add(item);
  }
  for (const auto& join : select.joins) {
    if (!filters_only(join.kind)) add(join.this_);
  }
  // The view is a bare record, so it is copied into a temporary node for describe_from_source.
  for (const auto& view : select.lateral_views) add(Expression::make<Kind::LateralView>(view));
  return out;
}

Expression make_lineage_column(const std::string& column, const ast::Identifier* table) {
  ast::Column record;
  record.name.name = column;
  if (table) record.table = *table;
  return Expression::make<Kind::Column>(std::move(record));
}

// A star comes in two shapes, a Star node or a column named `*`, either possibly under
// annotations.
bool is_star_projection(const Expression& raw) {
  const Expression* item = &raw;
  while (const auto* a = item->get_if<Kind::Annotated>()) item = &a->this_;
  if (item->is(Kind::Star)) return true;
  const auto* column = item->get_if<Kind::Column>();
  return column && column->name.name == "*";
}

}  // namespace tarnwick
