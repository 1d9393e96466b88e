// Writing DuckDB: a whole number literal matched by LIKE or ILIKE, or given
// as the pattern, is the text of its digits where the readers that take it
// convert it (SQLite's like(), MySQL's 2 LIKE s); DuckDB's LIKE takes no
// number and refuses the text.
#include <string>
#include <utility>

#include "expressions/nodes/operators_clauses.h"
#include "text.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

void as_text(Expression& e) {
  const std::string* digits = duckdb_build::number_text(e);
  if (digits && all_digits(*digits)) e = make_string_literal(*digits);
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  ast::LikeOp& like = node.is(Kind::Like) ? node.get<Kind::Like>() : node.get<Kind::ILike>();
  as_text(like.left);
  as_text(like.right);
  return node;
}

}  // namespace

TW_PASS_ROW(write_number_like_operands_as_text_for_duckdb){
    .name = "write_number_like_operands_as_text_for_duckdb",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .write = DialectSet{DialectType::DuckDB},
    .relation = Relation::Different,
    .node = node_row,
    .kinds = {Kind::Like, Kind::ILike},
};

}  // namespace tarnwick
