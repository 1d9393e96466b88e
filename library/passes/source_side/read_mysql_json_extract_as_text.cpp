// Reading MySQL for PostgreSQL: JSON_EXTRACT gives JSON that MySQL compares
// and returns as its text (a string keeps its quotes). PostgreSQL's path
// extraction gives json, which compares with nothing but json, so the
// extraction is cast to TEXT to give the same text.
#include "dialect_set.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/pass_row.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

Result<Expression> json_extract_as_text(Expression node, const StatementContext&) {
  const auto& j = node.get<Kind::JsonExtract>();
  if (j.arrow_syntax || j.hash_arrow_syntax || j.returning || j.options) return untouched(std::move(node));
  ast::Cast text;
  text.this_ = std::move(node);
  text.to = ast::DataType(ast::DataType::Text{});
  return Expression::make<Kind::Cast>(std::move(text));
}

}  // namespace

TW_PASS_ROW(read_mysql_json_extract_as_text){
    .name = "read_mysql_json_extract_as_text",
    .stage = Stage::SourceSide,
    .after = {"report_mysql_number_json_paths", "both can change a JsonExtract, from mysql to postgresql"},
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL},
    .write = DialectSet{DialectType::PostgreSQL},
    .node = json_extract_as_text,
    .kinds = {Kind::JsonExtract},
    .shares_walk = true,
};

}  // namespace tarnwick
