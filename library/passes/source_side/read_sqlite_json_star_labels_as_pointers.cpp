// Reading SQLite for DuckDB: a SQLite path label names the key of its text,
// so '$.*' is the member "*", where DuckDB's paths read .* (quoted or not)
// as every member. A path with such a label is written as the JSON pointer
// of its keys ('/*', '/a/*', ~ and / escaped), which DuckDB's extractions
// take and which names the key as written. A position in such a path is
// refused: a pointer's step of digits is also a key of an object, which
// SQLite's position is not.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/json_functions.h"
#include "normalization/helpers.h"
#include "passes/check_support.h"
#include "transforms/json_path_text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

Result<Expression> star_labels_as_pointer(Expression node, const StatementContext& c) {
  auto& j = *static_cast<ast::JsonExtractFunc*>(node.payload());
  if (j.hash_arrow_syntax || j.returning || j.options) return untouched(std::move(node));
  const std::string* text = plain_string_text(j.path);
  if (text == nullptr || text->find('*') == std::string::npos) return untouched(std::move(node));
  std::optional<std::vector<SqlitePathStep>> steps = sqlite_json_path_steps(*text);
  if (!steps) return untouched(std::move(node));
  bool star = false;
  for (const SqlitePathStep& s : *steps) star = star || (!s.position && s.key.find('*') != std::string::npos);
  if (!star) return untouched(std::move(node));
  std::string pointer;
  for (const SqlitePathStep& s : *steps) {
    if (s.position) return refuse("a JSON path position in a path with a member named '*'", c.write_kind());
    pointer.push_back('/');
    for (char ch : s.key) {
      if (ch == '~') {
        pointer += "~0";
      } else if (ch == '/') {
        pointer += "~1";
      } else {
        pointer.push_back(ch);
      }
    }
  }
  j.path = make_string_literal(std::move(pointer));
  return node;
}

}  // namespace

TW_PASS_ROW(read_sqlite_json_star_labels_as_pointers){
    .name = "read_sqlite_json_star_labels_as_pointers",
    .stage = Stage::SourceSide,
    .after = {"read_sqlite_json_extract_as_value", "both can change a JsonExtract, from sqlite to duckdb"},
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite},
    .write = DialectSet{DialectType::DuckDB},
    .node = star_labels_as_pointer,
    .kinds = {Kind::JsonExtract, Kind::JsonExtractScalar},
};

}  // namespace tarnwick
