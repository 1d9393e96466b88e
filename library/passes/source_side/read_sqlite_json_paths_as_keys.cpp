// Reading SQLite for PostgreSQL: SQLite's JSON documents are texts, and its
// extractions (->, ->> and json_extract, read before this row as the value
// extraction) take a JSON path text, where PostgreSQL's operators take one
// key or array position (-> and ->>) or a text array of them (#> and #>>)
// on a JSON value. Copied as it stands, doc ->> '$.c' looks up a key named
// "$.c". The document is cast to JSON; a path of one member or position
// becomes that key (doc ->> 'c', doc ->> 0), a longer one the text-array
// form (doc #>> '{a,b}'), and the whole document ($) the empty text array.
//
// SQLite's path grammar is its own: a label runs to the next '.' or '[' and
// names the key of that text ('$.*' is the member "*", not a wildcard), a
// quoted label ends at the next '"', [N] is a position and [#-N] the N-th
// from the end, which PostgreSQL reads as the position -N. A text that does
// not start at $ is one key, as PostgreSQL reads it. [*], [#] and a label
// of digits in a longer path (PostgreSQL's text array would read it as a
// position in an array) are refused.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/common/cast.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/json_functions.h"
#include "normalization/helpers.h"
#include "passes/check_support.h"
#include "passes/postgres_json_keys.h"
#include "text.h"
#include "transforms/json_path_text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

bool all_digits_text(std::string_view s) {
  if (s.empty()) return false;
  for (char ch : s) {
    if (!is_ascii_digit(ch)) return false;
  }
  return true;
}

// The keys of a SQLite path for PostgreSQL's operators (a position from the
// end as a negative one), with whether each is a position; none when a step
// has no form there.
std::optional<std::vector<SqlitePathStep>> postgres_steps(std::string_view path) {
  std::optional<std::vector<SqlitePathStep>> steps = sqlite_json_path_steps(path);
  if (!steps) return std::nullopt;
  for (SqlitePathStep& s : *steps) {
    if (s.from_end) s.key.insert(s.key.begin(), '-');
    if (!s.position && steps->size() > 1 && all_digits_text(s.key)) return std::nullopt;
  }
  return steps;
}

Expression as_json(Expression doc) {
  if (const auto* cast = doc.get_if<Kind::Cast>();
      cast != nullptr && std::holds_alternative<ast::DataType::Json>(cast->to.value)) {
    return doc;
  }
  return make_cast(std::move(doc), ast::DataType{ast::DataType::Json{}});
}

Result<Expression> path_as_keys(Expression node, const StatementContext& c) {
  auto& j = *static_cast<ast::JsonExtractFunc*>(node.payload());
  if (j.hash_arrow_syntax || j.returning || j.options) return untouched(std::move(node));
  const std::string* text = plain_string_text(j.path);
  if (text == nullptr || !text->starts_with('$')) {
    // One key or position, or a path known at run time (which the operator
    // reads as one key too).
    if (!j.arrow_syntax) return untouched(std::move(node));
    j.this_ = as_json(std::move(j.this_));
    return node;
  }
  std::optional<std::vector<SqlitePathStep>> steps = postgres_steps(*text);
  if (!steps) {
    return refuse("JSON paths with steps other than members, positions and positions from the end",
                  c.write_kind());
  }
  j.this_ = as_json(std::move(j.this_));
  std::vector<PostgresJsonKey> keys;
  keys.reserve(steps->size());
  for (SqlitePathStep& step : *steps) keys.push_back({std::move(step.key), step.position});
  return extraction_at_postgres_keys(std::move(node), std::move(keys));
}

}  // namespace

TW_PASS_ROW(read_sqlite_json_paths_as_keys){
    .name = "read_sqlite_json_paths_as_keys",
    .stage = Stage::SourceSide,
    .after = {"read_sqlite_json_extract_as_value",
              "reads the value extraction that row makes of json_extract"},
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite},
    .write = DialectSet{DialectType::PostgreSQL},
    .node = path_as_keys,
    .kinds = {Kind::JsonExtract, Kind::JsonExtractScalar},
};

}  // namespace tarnwick
