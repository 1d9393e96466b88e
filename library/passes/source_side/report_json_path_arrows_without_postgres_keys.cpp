// Reading MySQL and DuckDB for PostgreSQL: their `->` and `->>` take a
// JSONPath, which the normalization reads as PostgreSQL's keys and text
// arrays. A path PostgreSQL's operators cannot follow (a wildcard, `last`,
// a range) has no such form and is reported.
#include <string>

#include "dialect_set.h"
#include "expressions/nodes/json_functions.h"
#include "normalization/helpers.h"
#include "normalization/postgres_json_keys.h"
#include "passes/check_support.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

Result<Expression> report_path(Expression node, const StatementContext& c) {
  const auto& j = *static_cast<const ast::JsonExtractFunc*>(node.payload());
  if (!j.arrow_syntax || j.hash_arrow_syntax) return untouched(std::move(node));
  const std::string* text = plain_string_text(j.path);
  // DuckDB's arrows read a text that does not start at $ as one key, as
  // PostgreSQL's do; MySQL's take no other text.
  if (text == nullptr) return untouched(std::move(node));
  const std::size_t first = text->find_first_not_of(" \t");
  if (first != std::string::npos && (*text)[first] != '$') return untouched(std::move(node));
  if (json_path_as_postgres_keys(*text)) return untouched(std::move(node));
  return refuse("JSON paths with steps other than members and positions", c.write_kind());
}

}  // namespace

TW_PASS_ROW(report_json_path_arrows_without_postgres_keys){
    .name = "report_json_path_arrows_without_postgres_keys",
    .stage = Stage::SourceSide,
    .after = {"report_mysql_number_json_paths", "both can change a JsonExtract, from mysql to postgresql"},
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL, DialectType::DuckDB},
    .write = DialectSet{DialectType::PostgreSQL},
    .node = report_path,
    .kinds = {Kind::JsonExtract, Kind::JsonExtractScalar},
    .shares_walk = true,
    .keeps_shape = true,
};

}  // namespace tarnwick
