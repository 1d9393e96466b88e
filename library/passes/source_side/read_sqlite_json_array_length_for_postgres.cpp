// Reading SQLite's json_array_length(doc, path) for PostgreSQL: SQLite
// takes a JSON text and a path, and gives 0 for a value that is not an
// array (NULL where the path finds nothing); PostgreSQL's takes one json
// value and stops the query at anything but an array. The value is found
// first, v = CAST(doc AS JSON) -> path, then
//
//   CASE WHEN JSON_TYPEOF(v) = 'array' THEN JSON_ARRAY_LENGTH(v)
//        WHEN v IS NOT NULL THEN 0 END
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/collections_json_access.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "text.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using DT = ast::DataType;

Expression call_of(std::string_view name, Expression arg) {
  std::vector<Expression> args;
  args.push_back(std::move(arg));
  return make_named_function(name, std::move(args));
}

Result<Expression> array_length(Expression node, const StatementContext&) {
  auto& f = node.get<Kind::Function>();
  if (f.quoted || !f.qualified_name.empty() || f.args.size() != 2 || !word_equal(f.name, "json_array_length"))
    return node;
  ast::JsonExtractFunc at;
  at.this_ = duckdb_build::cast(std::move(f.args[0]), DT{DT::Json{}});
  at.path = std::move(f.args[1]);
  at.arrow_syntax = true;
  const Expression value = Expression::make<Kind::JsonExtract>(std::move(at));
  ast::UnaryOp present;
  present.this_ = make_binary<Kind::Is>(value, Expression::make<Kind::Null>());
  ast::Case length;
  length.whens.emplace_back(
      make_binary<Kind::Eq>(call_of("JSON_TYPEOF", value), make_string_literal("array")),
      call_of("JSON_ARRAY_LENGTH", value));
  length.whens.emplace_back(Expression::make<Kind::Not>(std::move(present)),
                            make_number_literal(std::int64_t{0}));
  return Expression::make<Kind::Case>(std::move(length));
}

}  // namespace

TW_PASS_ROW(read_sqlite_json_array_length_for_postgres){
    .name = "read_sqlite_json_array_length_for_postgres",
    .stage = Stage::SourceSide,
    .after = {"write_oracle_regexp_like_as_regexp_for_mysql",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite},
    .write = DialectSet{DialectType::PostgreSQL},
    .node = array_length,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
