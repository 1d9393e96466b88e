// Reading SQLite for PostgreSQL: SQLite's X'00FF' is a blob of two bytes,
// where PostgreSQL's x'00FF' is a bit string of sixteen bits (whose text,
// HEX and comparisons are those of the bits). The literal is written as the
// bytea of its bytes, CAST('\x00FF' AS BYTEA); the tokenizer keeps only
// hexadecimal digits in it.
#include <string>
#include <utility>
#include <variant>

#include "dialect_set.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using DT = ast::DataType;

Result<Expression> read_blob(Expression node, const StatementContext&) {
  const auto* hex = std::get_if<ast::Literal::HexString>(&node.get<Kind::Literal>().value);
  if (!hex) return node;
  return duckdb_build::cast(make_string_literal("\\x" + hex->_0), DT{DT::VarBinary{}});
}

}  // namespace

TW_PASS_ROW(read_sqlite_blob_literals_for_postgres){
    .name = "read_sqlite_blob_literals_for_postgres",
    .stage = Stage::SourceSide,
    .after = {"read_mysql_json_object_null_keys",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite},
    .write = DialectSet{DialectType::PostgreSQL},
    .node = read_blob,
    .kinds = {Kind::Literal},
};

}  // namespace tarnwick
