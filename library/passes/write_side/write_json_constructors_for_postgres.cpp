// JSON_ARRAY(...) and JSON_OBJECT(...) read in MySQL, SQLite or DuckDB keep
// their NULL values; PostgreSQL's SQL/JSON constructors drop NULL array
// elements by default and exist only from version 16. They are written as
// JSON_BUILD_ARRAY and JSON_BUILD_OBJECT, which keep NULLs and run on every
// version (JSON_ARRAY() with no argument is '[]', JSON_OBJECT() is '{}').
// A constructor with its own NULL, RETURNING or key clauses keeps its form.
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/json_functions.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using D = DialectType;

Result<Expression> node_row(Expression node, const StatementContext&) {
  if (auto* a = node.get_if<K::JSONArray>()) {
    if (a->null_handling || a->return_type || a->strict) return node;
    return make_named_function("JSON_BUILD_ARRAY", std::move(a->expressions));
  }
  auto& o = node.get<K::JsonObject>();
  if (o.null_handling || o.with_unique_keys || o.returning_type || o.format_json || o.encoding) return node;
  std::vector<Expression> args;
  args.reserve(o.pairs.size() * 2);
  for (auto& [key, value] : o.pairs) {
    args.push_back(std::move(key));
    args.push_back(std::move(value));
  }
  return make_named_function("JSON_BUILD_OBJECT", std::move(args));
}

}  // namespace

TW_PASS_ROW(write_json_constructors_for_postgres){
    .name = "write_json_constructors_for_postgres",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .read = DialectSet{D::MySQL, D::TiDB, D::SQLite, D::DuckDB},
    .write = DialectSet{D::PostgreSQL},
    .node = node_row,
    .kinds = {Kind::JSONArray, Kind::JsonObject},
    .shares_walk = true,
};

}  // namespace tarnwick
