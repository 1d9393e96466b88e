// Reading SQLite for MySQL: a SQLite path label names the key of its text,
// so '$.*' is the member "*" and '$.**' the member "**", which MySQL's
// paths read as a wildcard and a descent: such a label is written quoted
// ($."*"). [#-N], the N-th position from the end, is refused: MariaDB's
// [last] and [-N] give NULL for every row after one whose value at the step
// is no array.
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

Result<Expression> labels_for_mysql(Expression node, const StatementContext& c) {
  auto& j = *static_cast<ast::JsonExtractFunc*>(node.payload());
  if (j.hash_arrow_syntax || j.returning || j.options) return untouched(std::move(node));
  const std::string* text = plain_string_text(j.path);
  if (text == nullptr || text->find_first_of("*#") == std::string::npos) return untouched(std::move(node));
  std::optional<std::vector<SqlitePathStep>> steps = sqlite_json_path_steps(*text);
  if (!steps) return untouched(std::move(node));
  std::string path = "$";
  for (const SqlitePathStep& s : *steps) {
    if (s.from_end) {
      return refuse(
          "a JSON path position from the end ([#-N]), which MariaDB's [last] and negative positions "
          "read only until a row's value there is no array",
          c.write_kind());
    } else if (s.position) {
      path += "[";
      path += s.key;
      path += "]";
    } else {
      append_json_path_segment(path, s.key, false);
    }
  }
  j.path = make_string_literal(std::move(path));
  return node;
}

}  // namespace

TW_PASS_ROW(read_sqlite_json_path_labels_for_mysql){
    .name = "read_sqlite_json_path_labels_for_mysql",
    .stage = Stage::SourceSide,
    .after = {"read_sqlite_json_extract_as_value", "both can change a JsonExtract, from sqlite to mysql"},
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite},
    .write = DialectSet{DialectType::MySQL},
    .node = labels_for_mysql,
    .kinds = {Kind::JsonExtract, Kind::JsonExtractScalar},
};

}  // namespace tarnwick
