// Reading PostgreSQL for DuckDB: `#>>` takes a text array of keys and
// positions ('{a,b,1}'), which DuckDB's `->>` would read as one key. A literal array becomes the JSONPath
// DuckDB reads ($.a.b[1]): a whole number is an array position, a plain name a member, another key a quoted
// member; the empty array is the whole document. An array of other elements (empty ones, quotes, braces,
// spaces) keeps its form.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "expressions/nodes.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::optional<std::string> json_path_of(std::string_view array) {
  if (array.size() < 2 || array.front() != '{' || array.back() != '}') return std::nullopt;
  array = array.substr(1, array.size() - 2);
  std::string path = "$";
  if (array.empty()) return path;  // the whole document
  while (true) {
    const std::size_t comma = array.find(',');
    std::string_view key = array.substr(0, comma);
    // An element in double quotes ("x", "a b") without quotes inside.
    const bool quoted = key.size() >= 2 && key.front() == '"' && key.back() == '"';
    if (quoted) key = key.substr(1, key.size() - 2);
    if (key.empty() || key.find_first_of(quoted ? "\"\\" : "\"\\{} ") != std::string_view::npos)
      return std::nullopt;
    bool digits = true;
    bool name = true;
    for (char c : key) {
      digits = digits && c >= '0' && c <= '9';
      name = name && is_name_char(c);
    }
    if (digits) {
      path += '[';
      path += key;
      path += ']';
    } else if (name && !(key.front() >= '0' && key.front() <= '9')) {
      path += '.';
      path += key;
    } else {
      path += ".\"";
      path += key;
      path += '"';
    }
    if (comma == std::string_view::npos) break;
    array.remove_prefix(comma + 1);
  }
  return path;
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  auto& j = *static_cast<ast::JsonExtractFunc*>(node.payload());
  if (!j.hash_arrow_syntax) return node;
  const auto* literal = j.path.get_if<Kind::Literal>();
  const auto* text = literal ? std::get_if<ast::Literal::String>(&literal->value) : nullptr;
  if (!text) return node;
  std::optional<std::string> path = json_path_of(text->_0);
  if (!path) return node;
  j.path = make_string_literal(std::move(*path));
  j.hash_arrow_syntax = false;
  j.arrow_syntax = true;
  return node;
}

}  // namespace

TW_PASS_ROW(read_postgres_text_array_paths_for_duckdb){
    .name = "read_postgres_text_array_paths_for_duckdb",
    .stage = Stage::SourceSide,
    .step = 96,
    .action = Action::Node,
    .read = kPostgresFamily,
    .write = DialectSet{DialectType::DuckDB},
    .node = node_row,
    .kinds = {Kind::JsonExtract, Kind::JsonExtractScalar},
};

}  // namespace tarnwick
