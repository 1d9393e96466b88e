// The SingleStore target's node rewrite: time parts through DATE_FORMAT on
// a TIME(6) cast, JSON access, string aggregation and scalar calls with
// SingleStore's names, the casts it has, COUNT_IF as a conditional sum, and
// casts that carry a collation.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "text.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/mysql/family_calls.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using mysql_family::CallRow;
using mysql_family::kAny;
using S = mysql_family::Shape;

// The MySQL-compatible calls with SingleStore's changes: ISNULL and NOW
// stay as written.
constexpr std::array kChanges = std::to_array<CallRow>({
    {"CURTIME", 0, kAny, S::CurrentTime, ""},
    {"DATE_BIN", 2, kAny, S::Rename, "TIME_BUCKET"},
    {"DAYNAME", 1, 1, S::DateFormatWith, "%W"},
    {"GETDATE", 0, kAny, S::Rename, "NOW"},
    {"GET_JSON_OBJECT", 2, 2, S::Rename, "JSON_EXTRACT_STRING"},
    {"HOUR", 1, 1, S::TimePart, "%k"},
    {"ISNULL", 0, kAny, S::Keep, ""},
    {"JSON_EXTRACT", 2, kAny, S::Rename, "JSON_EXTRACT_JSON"},
    {"MICROSECOND", 1, 1, S::TimePart, "%f"},
    {"MINUTE", 1, 1, S::TimePart, "%i"},
    {"MONTHNAME", 1, 1, S::DateFormatWith, "%M"},
    {"NOW", 0, kAny, S::Keep, ""},
    {"REGEXP_LIKE", 2, kAny, S::Rename, "RLIKE"},
    {"SECOND", 1, 1, S::TimePart, "%s"},
    {"TIME_FORMAT", 2, 2, S::TimeFormat, ""},
    {"TRUNCATE", 1, 2, S::NumberTrunc, ""},
    {"WEEKDAY", 1, 1, S::Weekday, ""},
});
constexpr const auto& kCalls = mysql_family::with_changes<mysql_family::kMysqlCompatibleCalls, kChanges>();

using mysql_family::plain_cast;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

const char* time_part_format(Kind kind) {
  switch (kind) {
    case K::Hour:
      return "%k";
    case K::Minute:
      return "%i";
    default:
      return "%s";
  }
}

// CAST(x AS VARCHAR(10) COLLATE c) as CAST(CAST(x AS VARCHAR(10)) AS
// VARCHAR(10) COLLATE c): SingleStore applies a collation only to a value
// that already has the type.
Expression collated_cast(Expression node) {
  ast::Cast& cast = node.get<K::Cast>();
  const auto* custom = std::get_if<ast::DataType::Custom>(&cast.to.value);
  if (!custom) return node;
  const std::size_t at = ascii_upper(custom->name).find(" COLLATE ");
  if (at == std::string::npos) return node;
  std::string_view head = std::string_view(custom->name).substr(0, at);
  while (!head.empty() && is_space(head.front())) head.remove_prefix(1);
  while (!head.empty() && is_space(head.back())) head.remove_suffix(1);
  const std::string prefix(head);
  if (prefix.empty()) return node;
  ast::DataType inner{ast::DataType::Custom{prefix}};
  if (const auto* nested = cast.this_.get_if<K::Cast>(); nested && nested->to == inner) return node;
  cast.this_ = plain_cast(std::move(cast.this_), std::move(inner));
  return node;
}

Expression collation_over_cast(Expression node) {
  ast::CollationExpr& c = node.get<K::Collation>();
  const auto* cast = c.this_.get_if<K::Cast>();
  if (!cast) return node;
  ast::DataType to = cast->to;
  c.this_ = plain_cast(std::move(c.this_), std::move(to));
  return node;
}

// One step of a JSON path: an object key, or an array position.
struct PathKey {
  std::string text;
  bool position = false;
};

// The steps of a JSONPath text ($.a["b c"][0]); none for a path with a
// step SingleStore's key list cannot take (a wildcard, a recursive descent,
// a filter) or that does not read as a path.
std::optional<std::vector<PathKey>> json_path_keys(std::string_view path) {
  if (!path.starts_with('$')) return std::nullopt;
  std::vector<PathKey> keys;
  std::size_t i = 1;
  while (i < path.size()) {
    if (path[i] == '.') {
      const std::size_t start = ++i;
      while (i < path.size() && path[i] != '.' && path[i] != '[') ++i;
      std::string_view name = path.substr(start, i - start);
      if (name.empty() || name == "*") return std::nullopt;
      keys.push_back({std::string(name), false});
      continue;
    }
    if (path[i] != '[') return std::nullopt;
    const std::size_t close = path.find(']', i);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view inside = path.substr(i + 1, close - i - 1);
    if (inside.size() >= 2 && (inside.front() == '"' || inside.front() == '\'') &&
        inside.back() == inside.front()) {
      const std::string_view key = inside.substr(1, inside.size() - 2);
      if (key.find(inside.front()) != std::string_view::npos || key.find('\\') != std::string_view::npos)
        return std::nullopt;
      keys.push_back({std::string(key), false});
    } else {
      if (inside.empty()) return std::nullopt;
      for (char c : inside) {
        if (c < '0' || c > '9') return std::nullopt;
      }
      keys.push_back({std::string(inside), true});
    }
    i = close + 1;
  }
  return keys;
}

// JSON_EXTRACT(doc, path) as JSON_EXTRACT_JSON(doc, key, ...), and the
// scalar extraction (->>) as JSON_EXTRACT_STRING: SingleStore takes the path
// as a list of keys (names as strings, array positions as numbers), not as a
// JSONPath text.
Result<Expression> json_extract_keys(ast::JsonExtractFunc j, std::string_view name) {
  const std::string* text = string_literal_text(j.path);
  std::optional<std::vector<PathKey>> keys;
  if (text) keys = json_path_keys(*text);
  if (!keys || j.returning || j.options) return refuse(std::string(name) + " with this path", "singlestore");
  std::vector<Expression> args;
  args.push_back(std::move(j.this_));
  for (PathKey& key : *keys) {
    args.push_back(key.position ? make_number_literal(std::move(key.text))
                                : make_string_literal(std::move(key.text)));
  }
  return make_named_function(name, std::move(args));
}

Result<Expression> rewrite_aggregate(Expression node) {
  const FoldedName name(node.get<K::AggregateFunction>().name);
  if (name.view() == "COUNT_IF") return mysql_family::aggregate_count_if_as_sum(std::move(node));
  if (name.view() == "HLL")
    return mysql_family::aggregate_as_call(std::move(node), "HLL", "APPROX_COUNT_DISTINCT", "singlestore");
  if (name.view() == "VARIANCE")
    return mysql_family::aggregate_as_call(std::move(node), "VARIANCE", "VAR_SAMP", "singlestore");
  return node;
}

Result<Expression> rewrite(Expression node) {
  switch (node.kind()) {
    case K::SafeCast:
      return Expression::make<K::TryCast>(std::move(node.get<K::SafeCast>()));
    case K::Nvl:
      return Expression::make<K::IfNull>(std::move(node.get<K::Nvl>()));
    case K::CountIf:
      return mysql_family::count_if_as_sum(std::move(node.get<K::CountIf>()));
    case K::Hour:
    case K::Minute:
    case K::Second: {
      const char* format = time_part_format(node.kind());
      // HOUR, MINUTE and SECOND share one payload record.
      return mysql_family::time_part(std::move(static_cast<ast::UnaryFunc*>(node.payload())->this_), format);
    }
    case K::Show: {
      auto& show = node.get<K::Show>();
      if (show.this_ == "KEYS" || show.this_ == "INDEXES") show.this_ = "INDEX";
      return node;
    }
    case K::Cast:
      return collated_cast(std::move(node));
    case K::Collation:
      return collation_over_cast(std::move(node));
    case K::Function:
      return mysql_family::rewrite_call(kCalls, std::move(node), "singlestore");
    case K::AggregateFunction:
      return rewrite_aggregate(std::move(node));
    case K::JsonExtract:
      return json_extract_keys(std::move(node.get<K::JsonExtract>()), "JSON_EXTRACT_JSON");
    case K::JsonExtractScalar:
      return json_extract_keys(std::move(node.get<K::JsonExtractScalar>()), "JSON_EXTRACT_STRING");
    default:
      return node;
  }
}

}  // namespace

TW_PASS_ROW(singlestore_transform){
    .name = "singlestore_transform",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::SingleStore},
    .dialects = DialectSet{DialectType::SingleStore},
    .node = node_only<rewrite>,
    .kinds = {K::SafeCast, K::Nvl, K::CountIf, K::Hour, K::Minute, K::Second, K::Show, K::Cast, K::Collation,
              K::Function, K::AggregateFunction, K::JsonExtract, K::JsonExtractScalar},
};

}  // namespace tarnwick
