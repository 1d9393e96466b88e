// Reading PostgreSQL for BigQuery and Oracle: PostgreSQL's `->` and `->>`
// take one key or array position and `#>` and `#>>` a text array of them,
// while BigQuery's JSON_EXTRACT and JSON_EXTRACT_SCALAR and Oracle's
// JSON_QUERY and JSON_VALUE take a JSONPath that starts at `$` (a path
// without it is rejected). The keys become that path ($.a, $[0]; a key that
// is not a plain name quoted as the target's path quotes it: $['a b'] for
// BigQuery, $."a b" for Oracle), and a chain of extractions one path:
// data -> 'a' ->> 'zip' reads JSON_EXTRACT_SCALAR(data, '$.a.zip').
// Positions counted from the end and keys the quoted form cannot hold are
// refused.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/json_functions.h"
#include "normalization/helpers.h"
#include "normalization/json_paths.h"
#include "passes/check_support.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// How a target's JSONPath names a key that is not a plain name.
struct KeyQuoting {
  std::string_view open;
  std::string_view close;
  // Characters such a key may not hold (the path has no escape for them).
  std::string_view refused;
  std::string_view refusal;
};

constexpr KeyQuoting kBracketKeys{"['", "']", "'\\", "JSON keys that BigQuery's JSONPath cannot name"};
constexpr KeyQuoting kDoubleQuotedKeys{".\"", "\"", "\"\\", "JSON keys that Oracle's JSONPath cannot name"};

// Appends one key (or, with `index`, one position) to a JSONPath; false
// when the target's path cannot name the key.
bool append_step(std::string& path, std::string_view key, bool index, const KeyQuoting& q) {
  if (index) {
    if (!all_digits(key)) return false;
    path.push_back('[');
    path.append(key);
    path.push_back(']');
    return true;
  }
  bool plain = !key.empty() && !(key.front() >= '0' && key.front() <= '9');
  for (char c : key) plain = plain && is_name_char(c);
  if (plain) {
    path.push_back('.');
    path.append(key);
    return true;
  }
  if (key.find_first_of(q.refused) != std::string_view::npos) return false;
  path.append(q.open);
  path.append(key);
  path.append(q.close);
  return true;
}

bool append_text_array(std::string& path, const Expression& keys, const KeyQuoting& q) {
  const std::string* text = plain_string_text(keys);
  if (text == nullptr) return false;
  // '{}' is the whole document, no key; a NULL element gives NULL, which
  // no JSONPath stands for.
  std::optional<TextArrayPath> steps = parse_text_array_path(*text);
  if (!steps || steps->has_null) return false;
  for (const std::string& key : steps->keys) {
    if (!append_step(path, key, all_digits(key), q)) return false;
  }
  return true;
}

// The JSONPath steps of a PostgreSQL extraction's key argument appended to
// `path`; false when they cannot be written.
bool append_key_argument(std::string& path, const Expression& key, bool text_array, const KeyQuoting& q) {
  if (text_array) return append_text_array(path, key, q);
  if (const std::string* number = number_text(key)) return append_step(path, *number, true, q);
  if (const std::string* name = plain_string_text(key)) return append_step(path, *name, false, q);
  return false;
}

// An extraction this pass made: the JSONPath form, no arrow marks.
bool is_converted_extract(const Expression& e) {
  const auto* j = e.get_if<Kind::JsonExtract>();
  if (j == nullptr || j->arrow_syntax || j->hash_arrow_syntax || j->options) return false;
  const std::string* text = plain_string_text(j->path);
  return text != nullptr && text->starts_with('$');
}

Error refusal(const Expression& key, const StatementContext& c, const KeyQuoting& q) {
  if (std::optional<std::int64_t> n = literal_as_i64(key); n && *n < 0) {
    return refuse("JSON array positions counted from the end", c.write_kind());
  }
  if (plain_string_text(key) == nullptr && number_text(key) == nullptr) {
    return refuse("JSON keys that are not literals", c.write_kind());
  }
  return refuse(std::string(q.refusal), c.write_kind());
}

// The path a chain of extractions has reached: that of the inner
// extraction when `doc` is one made here, else the root.
std::string path_before(const Expression& doc) {
  return is_converted_extract(doc) ? *plain_string_text(doc.get<Kind::JsonExtract>().path) : "$";
}

// The inner extraction's document in place of the inner extraction.
void drop_inner_extract(Expression& doc) {
  if (!is_converted_extract(doc)) return;
  Expression inner_doc = std::move(doc.get<Kind::JsonExtract>().this_);
  doc = std::move(inner_doc);
}

Result<Expression> arrows_as_path(Expression node, const StatementContext& c, const KeyQuoting& q) {
  if (auto* p = node.get_if<Kind::JsonExtractPath>()) {
    if (p->paths.size() != 1) return refuse("JSON paths of several text arrays", c.write_kind());
    std::string path = path_before(p->this_);
    if (!append_text_array(path, p->paths.front(), q)) return refusal(p->paths.front(), c, q);
    ast::JsonExtractFunc extract;
    extract.this_ = std::move(p->this_);
    drop_inner_extract(extract.this_);
    extract.path = make_string_literal(std::move(path));
    return Expression::make<Kind::JsonExtract>(std::move(extract));
  }
  auto& j = *static_cast<ast::JsonExtractFunc*>(node.payload());
  if (!j.arrow_syntax && !j.hash_arrow_syntax) return node;
  std::string path = path_before(j.this_);
  if (!append_key_argument(path, j.path, j.hash_arrow_syntax, q)) return refusal(j.path, c, q);
  drop_inner_extract(j.this_);
  j.path = make_string_literal(std::move(path));
  j.arrow_syntax = false;
  j.hash_arrow_syntax = false;
  return node;
}

Result<Expression> arrows_as_bracket_path(Expression node, const StatementContext& c) {
  return arrows_as_path(std::move(node), c, kBracketKeys);
}

Result<Expression> arrows_as_quoted_path(Expression node, const StatementContext& c) {
  return arrows_as_path(std::move(node), c, kDoubleQuotedKeys);
}

}  // namespace

TW_PASS_ROW(read_postgres_json_arrows_as_paths){
    .name = "read_postgres_json_arrows_as_paths",
    .stage = Stage::SourceSide,
    .action = Action::Node,
    .read = DialectSet{DialectType::PostgreSQL},
    .write = DialectSet{DialectType::BigQuery},
    .node = arrows_as_bracket_path,
    .kinds = {Kind::JsonExtract, Kind::JsonExtractScalar, Kind::JsonExtractPath},
};

TW_PASS_ROW(read_postgres_json_arrows_as_oracle_paths){
    .name = "read_postgres_json_arrows_as_oracle_paths",
    .stage = Stage::SourceSide,
    .action = Action::Node,
    .read = DialectSet{DialectType::PostgreSQL},
    .write = DialectSet{DialectType::Oracle},
    .node = arrows_as_quoted_path,
    .kinds = {Kind::JsonExtract, Kind::JsonExtractScalar, Kind::JsonExtractPath},
};

}  // namespace tarnwick
