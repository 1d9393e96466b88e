// Writing SQLite from PostgreSQL: COLLATE "C" (or "POSIX") orders and compares
// by code point, which for SQLite's UTF-8 text is its BINARY collation.
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/operators_clauses.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

Result<Expression> binary_collation(Expression node, const StatementContext&) {
  auto& collation = node.get<Kind::Collation>();
  if (collation.collation != "C" && collation.collation != "POSIX") return node;
  collation.collation = "BINARY";
  collation.quoted = false;
  collation.double_quoted = false;
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_c_collation_for_sqlite){
    .name = "rewrite_c_collation_for_sqlite",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .read = DialectSet{DialectType::PostgreSQL},
    .write = DialectSet{DialectType::SQLite},
    .node = binary_collation,
    .kinds = {Kind::Collation},
    .keeps_shape = true,
};

}  // namespace tarnwick
