// PostgreSQL's x #>> '{a,b,1}' (the text at a path given as a text array)
// and x #> '{a,b,1}' written for SQLite, whose JSON paths are '$."a"."b"[1]'. An element that
// is a whole number is an array index where the value there is an array and
// an object key where it is an object, so it gives two paths (an index from
// the end for a negative number: '[#-1]'); the first path that exists is
// taken (JSON_TYPE is NULL where a path does not), which is the only one
// that can. The text is PostgreSQL's: a string unquoted, true and false as
// words, numbers, arrays and objects as their JSON text, JSON null as NULL:
//   CASE WHEN JSON_TYPE(x, p) IN ('true', 'false') THEN JSON_TYPE(x, p)
//   ELSE CAST(x ->> p AS TEXT) END
// x #> '{a,b,1}' (the JSON value there) is the JSON text at the first path
// that exists, x -> p. A path with quoted or escaped elements, or with more
// than three whole numbers (eight paths), is reported. x ->> 'key' is the
// text at '$."key"' alike (a key holding a quote or a backslash reported;
// a text that reads as a JSON path left as a path, as the rewrites before
// write theirs),
// and x ->> n at '$[n]' ('$[#-n]' for a negative n); x -> 'key' takes
// '$."key"' for its path.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/node_text.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/json_path_text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using D = DialectType;

constexpr DialectSet kTextArrayPaths{D::PostgreSQL, D::CockroachDB, D::Materialize, D::RisingWave,
                                     D::Redshift};
constexpr std::size_t kMostNumbers = 3;

bool whole_number(std::string_view s) {
  if (!s.empty() && s[0] == '-') s.remove_prefix(1);
  return s.size() <= 9 && all_digits(s);
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The elements of '{a,b,1}'; none when the text is no plain array literal.
std::optional<std::vector<std::string>> elements(std::string_view text) {
  text = trimmed(text);
  if (text.size() < 2 || text.front() != '{' || text.back() != '}') return std::nullopt;
  text = text.substr(1, text.size() - 2);
  std::vector<std::string> out;
  if (trimmed(text).empty()) return out;
  for (;;) {
    const std::size_t comma = text.find(',');
    const std::string_view item = trimmed(text.substr(0, comma));
    if (item.empty() || item.find_first_of("\"\\{}") != std::string_view::npos) return std::nullopt;
    out.emplace_back(item);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return out;
}

// Every SQLite path the elements can name, the index reading first.
std::vector<std::string> paths_of(const std::vector<std::string>& items) {
  std::vector<std::string> paths{"$"};
  for (const std::string& item : items) {
    std::vector<std::string> next;
    for (const std::string& p : paths) {
      if (whole_number(item)) next.push_back(p + (item[0] == '-' ? "[#" + item + "]" : "[" + item + "]"));
      next.push_back(p + ".\"" + item + "\"");
    }
    paths = std::move(next);
  }
  return paths;
}

Expression json_type(const Expression& x, const std::string& path) {
  return make_named_function("JSON_TYPE", make_expression_list(Expression(x), make_string_literal(path)));
}

// The text at one path, as PostgreSQL's #>> gives it.
Expression text_at(const Expression& x, const std::string& path) {
  ast::In boolean;
  boolean.this_ = json_type(x, path);
  boolean.expressions = make_expression_list(make_string_literal("true"), make_string_literal("false"));
  ast::JsonExtractFunc arrow;
  arrow.this_ = Expression(x);
  arrow.path = make_string_literal(path);
  arrow.arrow_syntax = true;
  ast::DataType::Text text;
  ast::Cast cast;
  cast.this_ = Expression::make<K::JsonExtractScalar>(std::move(arrow));
  cast.to = ast::DataType{text};
  ast::Case c;
  c.whens.emplace_back(Expression::make<K::In>(std::move(boolean)), json_type(x, path));
  c.else_ = Expression::make<K::Cast>(std::move(cast));
  return Expression::make<K::Case>(std::move(c));
}

// The JSON text at one path, as PostgreSQL's #> gives it.
Expression json_at(const Expression& x, const std::string& path) {
  ast::JsonExtractFunc arrow;
  arrow.this_ = Expression(x);
  arrow.path = make_string_literal(path);
  arrow.arrow_syntax = true;
  return Expression::make<K::JsonExtract>(std::move(arrow));
}

// The value of `x` at the text-array path `path` (#>> with `as_text`, #>
// without), or the report of a path no SQLite paths can stand for.
Result<Expression> at_text_array(const Expression& x, const Expression& path, bool as_text) {
  const std::string* text = string_literal_text(path);
  std::optional<std::vector<std::string>> items;
  if (text) items = elements(*text);
  std::size_t numbers = 0;
  if (items)
    for (const std::string& item : *items) numbers += whole_number(item);
  if (!items || numbers > kMostNumbers) {
    return refuse(std::string(as_text ? "#>>" : "#>") + " with a path other than a text array of plain keys",
                  "sqlite");
  }
  // A NULL element (its reader takes no quoted ones) makes the extraction NULL.
  for (const std::string& item : *items)
    if (word_equal(item, "NULL")) return Expression::unit(K::Null);
  auto value_at = [&](const std::string& p) { return as_text ? text_at(x, p) : json_at(x, p); };
  const std::vector<std::string> paths = paths_of(*items);
  if (paths.size() == 1) return value_at(paths[0]);
  ast::Case c;
  for (const std::string& p : paths) {
    ast::IsNull exists;
    exists.this_ = json_type(x, p);
    exists.not_ = true;
    c.whens.emplace_back(Expression::make<K::IsNull>(std::move(exists)), value_at(p));
  }
  return Expression::make<K::Case>(std::move(c));
}

Result<Expression> write_path(Expression node, const StatementContext&) {
  if (const auto* p = node.get_if<K::JsonExtractPath>()) {
    if (p->paths.size() != 1) return refuse("#> with a path other than a text array of plain keys", "sqlite");
    return at_text_array(p->this_, p->paths.front(), false);
  }
  if (auto* j = node.get_if<K::JsonExtract>()) {
    // x -> 'key': SQLite reads a text label as the path '$.' and the label,
    // so an empty key is a path error and 'a.b' names a nested member; the
    // quoted member names the key itself.
    if (!j->arrow_syntax) return node;
    const std::string* key = string_literal_text(j->path);
    if (!key || reads_as_json_path(*key)) return node;
    if (key->find_first_of("\"\\") != std::string::npos)
      return refuse("-> of a key holding a quote or a backslash", "sqlite");
    j->path = make_string_literal("$.\"" + *key + "\"");
    return node;
  }
  const auto& j = node.get<K::JsonExtractScalar>();
  if (j.hash_arrow_syntax) return at_text_array(j.this_, j.path, true);
  if (!j.arrow_syntax) return node;
  // x ->> 'key' is the text there too, where SQLite's ->> gives the SQL
  // value (a number for a JSON number, 1 for true). SQLite's label takes
  // no escaped quote.
  // A text that reads as a JSON path is left as it is: the rewrites before
  // this one write paths in that form (JSON_VALUE's, for one).
  if (const std::string* key = string_literal_text(j.path)) {
    if (reads_as_json_path(*key)) return node;
    if (key->find_first_of("\"\\") != std::string::npos)
      return refuse("->> of a key holding a quote or a backslash", "sqlite");
    return text_at(j.this_, "$.\"" + *key + "\"");
  }
  // x ->> n: the text at a position of an array, from the end for -n.
  const auto* neg = j.path.get_if<K::Neg>();
  const std::optional<std::int64_t> n = number_literal_value(neg ? neg->this_ : j.path);
  if (!n || *n < 0 || *n > 999999999) return node;
  if (neg && *n == 0) return node;
  return text_at(j.this_, neg ? "$[#-" + std::to_string(*n) + "]" : "$[" + std::to_string(*n) + "]");
}

}  // namespace

TW_PASS_ROW(write_text_array_json_paths_for_sqlite){
    .name = "write_text_array_json_paths_for_sqlite",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .read = kTextArrayPaths,
    .write = DialectSet{DialectType::SQLite},
    .relation = Relation::Different,
    .node = write_path,
    .kinds = {K::JsonExtractScalar, K::JsonExtractPath, K::JsonExtract},
};

}  // namespace tarnwick
