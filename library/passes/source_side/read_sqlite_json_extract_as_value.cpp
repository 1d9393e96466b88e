// Reading SQLite: json_extract(doc, path) gives the SQL value at the path
// (a string without its quotes, a number as a number), and JSON text only
// for an object or array. The JSON extraction of the other targets gives
// JSON text (a string keeps its quotes), so the call is read as the value
// extraction, which SQLite writes as ->>, MySQL as JSON_UNQUOTE(
// JSON_EXTRACT(...)), PostgreSQL as JSON_EXTRACT_PATH_TEXT and DuckDB as ->>.
#include "dialect_set.h"
#include "expressions/nodes/collections_json_access.h"
#include "transforms/pass_row.h"

namespace tarnwick {

namespace {

Result<Expression> json_extract_as_value(Expression node, const StatementContext&) {
  auto& j = node.get<Kind::JsonExtract>();
  if (j.arrow_syntax || j.hash_arrow_syntax || j.returning || j.options) return node;
  return Expression::make<Kind::JsonExtractScalar>(std::move(j));
}

}  // namespace

TW_PASS_ROW(read_sqlite_json_extract_as_value){
    .name = "read_sqlite_json_extract_as_value",
    .stage = Stage::SourceSide,
    .step = 46,
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite},
    .write = DialectSet{DialectType::SQLite, DialectType::PostgreSQL, DialectType::MySQL,
                        DialectType::DuckDB},
    .node = json_extract_as_value,
    .kinds = {Kind::JsonExtract},
};

}  // namespace tarnwick
