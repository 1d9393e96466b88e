// CREATE TABLE and ALTER TABLE for Snowflake: column types get Snowflake's
// names, and the WITH properties of an external table become Snowflake's
// bare LOCATION=, FILE_FORMAT= and key=value properties. Column defaults and
// computed columns are expressions of the walk, rewritten like any other.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/snowflake/data_types.h"
#include "transforms/snowflake/written_for_snowflake.h"

namespace tarnwick {

namespace {

using K = Kind;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Values are kept as the reader stored them: a string as '...' with its
// quotes doubled. Snowflake reads a backslash in a string as an escape, so a
// string holding one cannot be written back as it stands.
bool writes_back_as_stored(std::string_view text) { return text.find('\\') == std::string_view::npos; }

std::string uppercase_boolean_text(std::string_view text) {
  if (word_equal(text, "true")) return "TRUE";
  if (word_equal(text, "false")) return "FALSE";
  return std::string(text);
}

// The words of a file-format list: runs without white space, a quoted string
// being one word (never split, cut or upper-cased).
std::vector<std::string_view> format_words(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && is_space(s[i])) ++i;
    if (i == s.size()) break;
    const std::size_t start = i;
    while (i < s.size() && !is_space(s[i])) {
      if (s[i] == '\'') {
        ++i;
        while (i < s.size()) {
          if (s[i] != '\'') {
            ++i;
          } else if (i + 1 < s.size() && s[i + 1] == '\'') {
            i += 2;
          } else {
            break;
          }
        }
      }
      if (i < s.size()) ++i;
    }
    words.push_back(s.substr(start, i - start));
  }
  return words;
}

std::string key_value(std::string_view key, std::string_view value) {
  std::string out(key);
  out += '=';
  out += value.front() == '\'' ? std::string(value) : uppercase_boolean_text(value);
  return out;
}

std::string file_format_list(std::string_view value) {
  const std::vector<std::string_view> words = format_words(value.substr(1, value.size() - 2));
  std::string joined;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (!joined.empty()) joined += ' ';
    const std::string_view w = words[i];
    const std::size_t eq = w.front() == '\'' ? std::string_view::npos : w.find('=');
    if (i + 2 < words.size() && words[i + 1] == "=") {
      joined += key_value(w, words[i + 2]);
      i += 2;
    } else if (eq != std::string_view::npos && eq + 1 < w.size()) {
      joined += key_value(w.substr(0, eq), w.substr(eq + 1));
    } else {
      joined += w;
    }
  }
  return "FILE_FORMAT=(" + joined + ")";
}

std::string format_external_table_property(std::string_view key, std::string_view value) {
  const std::string lower = ascii_lower(key);
  if (lower == "file_format") {
    if (value.size() >= 2 && value.front() == '(') return file_format_list(value);
    return "FILE_FORMAT=" + std::string(value);
  }
  if (lower == "location") return "LOCATION=" + std::string(value);
  return std::string(key) + "=" + std::string(value);
}

void map_column(ast::ColumnDef& column) {
  column.data_type = snowflake::snowflake_map_data_type(std::move(column.data_type));
}

Result<Expression> snowflake_table_ddl(Expression node) {
  if (auto* alter = node.get_if<K::AlterTable>()) {
    for (ast::AlterTableAction& action : alter->actions) {
      if (auto* add = std::get_if<ast::AlterTableAction::AddColumn>(&action.value)) map_column(add->column);
    }
    return node;
  }
  auto& table = *node.get_if<K::CreateTable>();
  for (ast::ColumnDef& column : table.columns) map_column(column);
  if (table.table_modifier != "EXTERNAL") return node;
  for (const auto& [key, value] : table.with_properties) {
    if (!writes_back_as_stored(value)) return node;
  }
  for (auto& [key, value] : table.with_properties) {
    ast::Raw raw;
    raw.sql = format_external_table_property(key, value);
    table.properties.push_back(Expression::make<K::Raw>(std::move(raw)));
  }
  table.with_properties.clear();
  return node;
}

}  // namespace

TW_PASS_ROW(snowflake_table_ddl){
    .name = "snowflake_table_ddl",
    .stage = Stage::DialectNodes,
    .after = {"snowflake_flatten",
              "the per-node rows of snowflake share one walk on kinds of their own; the trace names them in "
              "this order"},
    .action = Action::Node,
    .dialects = DialectSet{DialectType::Snowflake},
    .node = snowflake::when_written<snowflake_table_ddl>,
    .kinds = {K::CreateTable, K::AlterTable},
};

}  // namespace tarnwick
