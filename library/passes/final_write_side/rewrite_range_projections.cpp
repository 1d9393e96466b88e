// Writing DuckDB: when a top-level FROM item is a call of range(...) (or an
// alias of one), every projection item goes through the `range` column fix.
// Nested queries are not looked at.
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements_operators_clauses.h"
#include "passes/context.h"
#include "passes/pending/pending_parts.h"
#include "passes/rewrites.h"
#include "text.h"
#include "transforms/pass_row.h"

namespace tarnwick {

namespace {

using K = Kind;

// The `range` column fix of one projection item (through Alias, Case, Sub,
// Gte and Paren nodes, a Mod whose left operand is a parenthesized Sub of a
// row_number window call and 1 gets the column `range` as its left operand),
// still to come: while it is absent the items stay as they are.
using ItemRule = Expression (*)(Expression);
constexpr ItemRule kRangeProjectionRule = nullptr;

Result<Expression> statement_row(Expression statement, const StatementContext&) {
  return rewrite_range_projections(std::move(statement));
}

constexpr std::string_view kPendingParts[] = {pending::kRangeProjection};

}  // namespace

Expression rewrite_range_projections(Expression statement) {
  auto* select = statement.get_if<K::Select>();
  if (!kRangeProjectionRule || !select || !select->from) return statement;
  auto is_range_call = [](const Expression& e) {
    const auto* f = e.get_if<K::Function>();
    return f && word_equal(f->name, "range");
  };
  for (const Expression& item : select->from->expressions) {
    const auto* alias = item.get_if<K::Alias>();
    if (is_range_call(item) || (alias && is_range_call(alias->this_))) {
      for (Expression& projection : select->expressions) {
        projection = kRangeProjectionRule(std::move(projection));
      }
      break;
    }
  }
  return statement;
}

TW_PASS_ROW(rewrite_range_projections){
    .name = "rewrite_range_projections",
    .stage = Stage::FinalWriteSide,
    .step = 30,
    .action = Action::Statement,
    .write = DialectSet{DialectType::DuckDB},
    .statement = statement_row,
    .kinds = {Kind::Function},
    .keeps_shape = kRangeProjectionRule == nullptr,
    .pending_parts = kPendingParts,
};

}  // namespace tarnwick
