// Reading MySQL's JSON_OBJECT for PostgreSQL, DuckDB or SQLite: a NULL key
// is the empty key ('{"": 2}'), and a key of any type is its text; the
// targets refuse a NULL key, DuckDB and SQLite a key other than text. A key that is no
// text literal is written as COALESCE(CAST(key AS TEXT), '').
#include <utility>
#include <variant>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/common/cast.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

Expression key_text(Expression key) {
  if (const auto* l = key.get_if<K::Literal>(); l && std::holds_alternative<ast::Literal::String>(l->value))
    return key;
  ast::Cast text;
  text.this_ = std::move(key);
  text.to = ast::DataType{ast::DataType::Text{}};
  return make_named_function(
      "COALESCE", make_expression_list(make_cast_node(std::move(text)), make_empty_string_literal()));
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  auto& o = node.get<K::JsonObject>();
  for (auto& [key, value] : o.pairs) key = key_text(std::move(key));
  return node;
}

}  // namespace

TW_PASS_ROW(read_mysql_json_object_null_keys){
    .name = "read_mysql_json_object_null_keys",
    .stage = Stage::SourceSide,
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL, DialectType::TiDB},
    .write = DialectSet{DialectType::PostgreSQL, DialectType::DuckDB, DialectType::SQLite},
    .node = node_row,
    .kinds = {K::JsonObject},
    .shares_walk = true,
};

}  // namespace tarnwick
