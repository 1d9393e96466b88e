// Writing PostgreSQL's doc #> '{a,b}' for TiDB, SingleStore, StarRocks and
// Doris: none of them has JSON_EXTRACT_PATH, which the extraction would be
// written as. A text array of keys is the JSONPath extraction $.a.b, which
// each target then writes in its own form (JSON_EXTRACT, SingleStore's key
// arguments, StarRocks' arrow). An element that is a number is a position
// of an array or a key of an object, as the value there is, which one
// JSONPath cannot say; such a path, several text arrays and a path known
// only at run time are reported.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/json_functions.h"
#include "normalization/helpers.h"
#include "passes/check_support.h"
#include "transforms/json_path_text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

bool is_number_key(const std::string& key) {
  std::size_t start = !key.empty() && key.front() == '-' ? 1 : 0;
  if (start == key.size()) return false;
  for (std::size_t i = start; i < key.size(); ++i) {
    if (key[i] < '0' || key[i] > '9') return false;
  }
  return true;
}

Result<Expression> text_array_as_json_path(Expression node, const StatementContext& c) {
  auto& p = node.get<Kind::JsonExtractPath>();
  const std::string* text = p.paths.size() == 1 ? plain_string_text(p.paths.front()) : nullptr;
  std::optional<TextArrayPath> keys;
  if (text) keys = parse_text_array_path(*text);
  if (!keys) return refuse("a JSON path extraction whose path is not a literal text array", c.write_kind());
  // A NULL element makes the extraction NULL.
  if (keys->has_null) return Expression::unit(Kind::Null);
  std::string path = "$";
  for (const std::string& key : keys->keys) {
    if (is_number_key(key)) {
      return refuse("a text-array JSON path with a number, a position of an array or a key of an object",
                    c.write_kind());
    }
    append_json_path_segment(path, key, false);
  }
  ast::JsonExtractFunc extract;
  extract.this_ = std::move(p.this_);
  extract.path = make_string_literal(std::move(path));
  return Expression::make<Kind::JsonExtract>(std::move(extract));
}

}  // namespace

TW_PASS_ROW(write_text_array_paths_for_mysql_family){
    .name = "write_text_array_paths_for_mysql_family",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .write = DialectSet{DialectType::TiDB, DialectType::SingleStore, DialectType::StarRocks,
                        DialectType::Doris},
    .relation = Relation::Different,
    .node = text_array_as_json_path,
    .kinds = {Kind::JsonExtractPath},
};

}  // namespace tarnwick
