// SQLite's count() with no argument counts the rows, as COUNT(*) does;
// PostgreSQL and MySQL take no aggregate call without arguments.
#include "dialect_set.h"
#include "expressions/nodes/functions_111_250.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> count_rows(Expression node, const StatementContext&) {
  auto& c = node.get<Kind::Count>();
  if (!c.this_ && !c.star && !c.distinct) c.star = true;
  return node;
}

}  // namespace

TW_PASS_ROW(read_sqlite_empty_count){
    .name = "read_sqlite_empty_count",
    .stage = Stage::SourceSide,
    .step = 67,
    .action = Action::Node,
    .read = DialectSet{D::SQLite},
    .write = DialectSet{D::PostgreSQL, D::MySQL},
    .node = count_rows,
    .kinds = {Kind::Count},
    .keeps_shape = true,
};

}  // namespace tarnwick
