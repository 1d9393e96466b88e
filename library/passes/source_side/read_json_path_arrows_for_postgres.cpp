// Reading MySQL and DuckDB for PostgreSQL: their `->` and `->>` take a JSONPath
// (`$.a.b[0]`), PostgreSQL's take one key or array position, and `#>` and
// `#>>` a text array of them. Copied as it stands, doc ->> '$.c' looks up a
// key named "$.c" and gives NULL. A path of one member or position becomes
// that key (doc ->> 'c', doc ->> 0); a longer one the text-array form
// (doc #>> '{a,b}', doc #> '{a,b}'); the whole document ($) the empty
// text array. Paths
// PostgreSQL's operators cannot follow (wildcards, `last`, ranges) are
// refused.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/json_functions.h"
#include "normalization/helpers.h"
#include "normalization/postgres_json_keys.h"
#include "passes/check_support.h"
#include "text.h"
#include "transforms/json_path_text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

struct PathStep {
  std::string key;
  bool index = false;
};

// The members and positions of a MySQL JSONPath, or none when the path
// holds a step PostgreSQL's operators cannot follow.
std::optional<std::vector<PathStep>> mysql_path_steps(std::string_view path) {
  std::size_t i = 0;
  auto skip_spaces = [&] {
    while (i < path.size() && (path[i] == ' ' || path[i] == '\t')) ++i;
  };
  skip_spaces();
  if (i >= path.size() || path[i] != '$') return std::nullopt;
  ++i;
  std::vector<PathStep> steps;
  for (skip_spaces(); i < path.size(); skip_spaces()) {
    if (path[i] == '.') {
      ++i;
      skip_spaces();
      if (i >= path.size()) return std::nullopt;
      PathStep step;
      if (path[i] == '"') {
        bool closed = false;
        for (++i; i < path.size(); ++i) {
          if (path[i] == '\\' && i + 1 < path.size()) {
            step.key.push_back(path[++i]);
          } else if (path[i] == '"') {
            closed = true;
            ++i;
            break;
          } else {
            step.key.push_back(path[i]);
          }
        }
        if (!closed) return std::nullopt;
      } else {
        while (i < path.size() && path[i] != '.' && path[i] != '[' && path[i] != ' ') {
          if (path[i] == '*' || path[i] == '"') return std::nullopt;
          step.key.push_back(path[i++]);
        }
        if (step.key.empty()) return std::nullopt;
      }
      steps.push_back(std::move(step));
    } else if (path[i] == '[') {
      ++i;
      skip_spaces();
      PathStep step{{}, true};
      while (i < path.size() && is_ascii_digit(path[i])) step.key.push_back(path[i++]);
      skip_spaces();
      if (step.key.empty() || i >= path.size() || path[i] != ']') return std::nullopt;
      ++i;
      steps.push_back(std::move(step));
    } else {
      return std::nullopt;
    }
  }
  return steps;
}

Result<Expression> arrow_path(Expression node, const StatementContext& c) {
  auto& j = *static_cast<ast::JsonExtractFunc*>(node.payload());
  if (!j.arrow_syntax || j.hash_arrow_syntax) return untouched(std::move(node));
  const std::string* text = plain_string_text(j.path);
  // DuckDB's arrows read a text that does not start at $ as one key, as
  // PostgreSQL's do; MySQL's take no other text.
  if (text == nullptr) return untouched(std::move(node));
  const std::size_t first = text->find_first_not_of(" \t");
  if (first != std::string::npos && (*text)[first] != '$') return untouched(std::move(node));
  std::optional<std::vector<PathStep>> steps = mysql_path_steps(*text);
  if (!steps) return refuse("JSON paths with steps other than members and positions", c.write_kind());
  std::vector<PostgresJsonKey> keys;
  keys.reserve(steps->size());
  for (PathStep& step : *steps) keys.push_back({std::move(step.key), step.index});
  return extraction_at_postgres_keys(std::move(node), std::move(keys));
}

}  // namespace

TW_PASS_ROW(read_json_path_arrows_for_postgres){
    .name = "read_json_path_arrows_for_postgres",
    .stage = Stage::SourceSide,
    .after = {"report_mysql_number_json_paths", "both can change a JsonExtract, from mysql to postgresql"},
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL, DialectType::DuckDB},
    .write = DialectSet{DialectType::PostgreSQL},
    .node = arrow_path,
    .kinds = {Kind::JsonExtract, Kind::JsonExtractScalar},
    .shares_walk = true,
};

}  // namespace tarnwick
