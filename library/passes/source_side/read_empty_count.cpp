// count() with no argument counts the rows in SQLite, ClickHouse and DuckDB,
// as COUNT(*) does; the other targets take no aggregate call without
// arguments (PostgreSQL, MySQL, Snowflake ... refuse it).
#include "dialect_set.h"
#include "expressions/nodes/aggregate_functions.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

using D = DialectType;

// The dialects whose count() is a row count.
constexpr DialectSet kEmptyCountCountsRows{D::SQLite, D::ClickHouse, D::DuckDB};

Result<Expression> count_rows(Expression node, const StatementContext&) {
  auto& c = node.get<Kind::Count>();
  if (c.this_ || c.star || c.distinct) return untouched(std::move(node));
  c.star = true;
  return node;
}

}  // namespace

TW_PASS_ROW(read_empty_count){
    .name = "read_empty_count",
    .stage = Stage::SourceSide,
    .action = Action::Node,
    .read = kEmptyCountCountsRows,
    .write = DialectSet::all().without(kEmptyCountCountsRows),
    .node = count_rows,
    .kinds = {Kind::Count},
    // The facts name a count with nothing to count as `Star`: a statement
    // whose counts all have an argument or a star is not walked.
    // The count it rewrites leaves the Star the facts named it by: the row
    // changes the kinds.
    .needs = {Kind::Star},
};

}  // namespace tarnwick
