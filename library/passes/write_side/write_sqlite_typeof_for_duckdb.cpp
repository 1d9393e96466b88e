// SQLite's typeof(x) names the storage class of the value: 'null',
// 'integer', 'real', 'text' or 'blob'; DuckDB's TYPEOF names the column's
// type ('VARCHAR', 'DECIMAL(10,2)') and is never 'null'. The DuckDB text
// maps the type names onto the storage classes: the integer types and
// BOOLEAN (SQLite keeps booleans as integers) are 'integer', DOUBLE, FLOAT
// and DECIMAL are 'real', BLOB is 'blob', and every other type, dates and
// times included (SQLite keeps them as text), is 'text'. A whole DECIMAL
// value, which SQLite's NUMERIC affinity stores as an integer, is 'real'.
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/collections_json_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using namespace duckdb_build;

std::vector<Expression> type_names(std::initializer_list<const char*> names) {
  std::vector<Expression> out;
  out.reserve(names.size());
  for (const char* name : names) out.push_back(make_string_literal(name));
  return out;
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  Expression x = std::move(node.get<Kind::Typeof>().this_);
  Expression type = call("TYPEOF", x);
  std::vector<std::tuple<Expression, Expression>> whens;
  whens.emplace_back(is_null(std::move(x)), make_string_literal("null"));
  whens.emplace_back(
      make_in(type, type_names({"TINYINT", "SMALLINT", "INTEGER", "BIGINT", "HUGEINT", "UTINYINT",
                                "USMALLINT", "UINTEGER", "UBIGINT", "UHUGEINT", "BOOLEAN"})),
      make_string_literal("integer"));
  ast::LikeOp decimal;
  decimal.left = type;
  decimal.right = make_string_literal("DECIMAL%");
  whens.emplace_back(
      make_or(make_in(type, type_names({"FLOAT", "DOUBLE"})), make_like_node(std::move(decimal))),
      make_string_literal("real"));
  whens.emplace_back(make_binary<Kind::Eq>(std::move(type), make_string_literal("BLOB")),
                     make_string_literal("blob"));
  return searched_case(std::move(whens), make_string_literal("text"));
}

}  // namespace

TW_PASS_ROW(write_sqlite_typeof_for_duckdb){
    .name = "write_sqlite_typeof_for_duckdb",
    .stage = Stage::WriteSide,
    .after = {"write_double_percentiles_for_duckdb",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite},
    .write = DialectSet{DialectType::DuckDB},
    .node = node_row,
    .kinds = {Kind::Typeof},
};

}  // namespace tarnwick
