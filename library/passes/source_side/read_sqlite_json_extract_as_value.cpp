// Reading SQLite: json_extract(doc, path) gives the SQL value at the path
// (a string without its quotes, a number as a number), and JSON text only
// for an object or array. The JSON extraction of the other targets gives
// JSON text (a string keeps its quotes), so the call is read as the value
// extraction, which SQLite writes as ->>, MySQL as JSON_UNQUOTE(
// JSON_EXTRACT(...)), PostgreSQL as JSON_EXTRACT_PATH_TEXT and DuckDB as ->>.
//
// The other targets' value extraction is a text, where SQLite's number is a
// number. When the document and the path are both literals, the value at
// the path is known: a number is cast to BIGINT (written without fraction or
// exponent) or DOUBLE, as SQLite gives it. Any other operand keeps the text:
// one column of those targets holds one type.
#include <optional>
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/json_functions.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/json_literal_value.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using DT = ast::DataType;

Result<Expression> json_extract_as_value(Expression node, const StatementContext& c) {
  auto& j = node.get<Kind::JsonExtract>();
  if (j.arrow_syntax || j.hash_arrow_syntax || j.returning || j.options) return node;
  std::optional<JsonValueKind> kind;
  if (c.read_kind() != c.write_kind()) {
    const std::string* doc = duckdb_build::string_text(j.this_);
    const std::string* path = duckdb_build::string_text(j.path);
    if (doc && path) kind = json_value_kind_at(*doc, *path);
  }
  Expression value = Expression::make<Kind::JsonExtractScalar>(std::move(j));
  if (kind == JsonValueKind::Integer) return duckdb_build::cast(std::move(value), DT{DT::BigInt{}});
  if (kind == JsonValueKind::Real) return duckdb_build::cast(std::move(value), DT{DT::Double{}});
  return value;
}

}  // namespace

TW_PASS_ROW(read_sqlite_json_extract_as_value){
    .name = "read_sqlite_json_extract_as_value",
    .stage = Stage::SourceSide,
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite},
    .write = DialectSet{DialectType::SQLite, DialectType::PostgreSQL, DialectType::MySQL,
                        DialectType::DuckDB},
    .node = json_extract_as_value,
    .kinds = {Kind::JsonExtract},
};

}  // namespace tarnwick
