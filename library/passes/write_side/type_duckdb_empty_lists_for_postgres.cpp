// Reading DuckDB's empty list [] for PostgreSQL, which cannot type an empty
// ARRAY[] by itself: it is written CAST(ARRAY[] AS TEXT[]), the type
// PostgreSQL gives a literal of unknown type. A cast around the list still
// gives it the type the query asks for.
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/collections_json_access.h"
#include "expressions/nodes/data_type.h"
#include "normalization/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

Result<Expression> typed_empty_list(Expression node, const StatementContext&) {
  if (!node.get<Kind::ArrayFunc>().expressions.empty()) return node;
  ast::DataType text{ast::DataType::Text{}};
  return make_cast(std::move(node), ast::DataType{ast::DataType::Array{std::move(text), std::nullopt}});
}

}  // namespace

TW_PASS_ROW(type_duckdb_empty_lists_for_postgres){
    .name = "type_duckdb_empty_lists_for_postgres",
    .stage = Stage::WriteSide,
    .after = {"write_make_interval_for_duckdb",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::DuckDB},
    .write = DialectSet{DialectType::PostgreSQL},
    .node = typed_empty_list,
    .kinds = {Kind::ArrayFunc},
};

}  // namespace tarnwick
