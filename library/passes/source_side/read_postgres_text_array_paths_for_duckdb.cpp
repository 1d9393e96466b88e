// Reading PostgreSQL for DuckDB: `#>` and `#>>` take a text array of keys
// and positions ('{a,b,1}'), which DuckDB's arrows would read as one key. A
// literal array becomes a JSON pointer ('/a/b/1'), whose steps are what
// PostgreSQL's elements are: a number written plainly is a position in an
// array and a key in an object, as the value there is. A number PostgreSQL
// reads in another spelling (-1 from the end, +1, 01) is a position only
// for an array: json_type chooses, once, between the array step and the key
// ('$[#-1]' from the end). The empty array '{}' is the whole document. A
// path known only at run time, or with more than one such number, is
// reported.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "error.h"
#include "expressions/nodes/collections_json_access.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/encoding_json_path_maps.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/dialect_groups.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/json_path_text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

namespace db = duckdb_build;

// How PostgreSQL reads an element where the value is an array: an optional
// sign and digits are a position (of an array; of an object they are a key).
struct Element {
  bool plain = true;                  // a JSON pointer step means the same (digits, no leading zero)
  std::optional<std::int64_t> value;  // the position, when a 32-bit integer
};

// A pointer step reads only digits without a leading zero as a position.
Element element_of(std::string_view key) {
  Element e;
  std::string_view digits = key;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  if (!all_digits(digits)) return e;
  e.plain = digits.size() == key.size() && (digits.size() == 1 || digits.front() != '0');
  std::int64_t n = 0;
  for (char c : digits) {
    n = n * 10 + (c - '0');
    if (n > 2147483648LL) return e;
  }
  if (key.front() == '-') n = -n;
  if (n <= 2147483647LL) e.value = n;
  return e;
}

// One JSON pointer step: '~' and '/' escaped.
void append_step(std::string& pointer, std::string_view key) {
  pointer.push_back('/');
  for (char c : key) {
    if (c == '~') {
      pointer += "~0";
    } else if (c == '/') {
      pointer += "~1";
    } else {
      pointer.push_back(c);
    }
  }
}

std::string pointer_of(const std::vector<std::string>& keys, std::size_t from, std::size_t to) {
  std::string pointer;
  for (std::size_t i = from; i < to; ++i) append_step(pointer, keys[i]);
  return pointer;
}

// The path text of a pointer: the whole document is '$'.
Expression path_literal(std::string pointer) {
  return make_string_literal(pointer.empty() ? "$" : std::move(pointer));
}

Expression extract(Expression doc, std::string pointer, bool text) {
  return db::call(text ? "json_extract_string" : "json_extract", std::move(doc),
                  path_literal(std::move(pointer)));
}

Expression arrow(Expression doc, std::string pointer, bool text) {
  ast::JsonExtractFunc j;
  j.this_ = std::move(doc);
  j.path = path_literal(std::move(pointer));
  j.arrow_syntax = true;
  return text ? Expression::make<Kind::JsonExtractScalar>(std::move(j))
              : Expression::make<Kind::JsonExtract>(std::move(j));
}

Error reported(std::string feature, const StatementContext& c) {
  return Error::unsupported(std::move(feature), std::string(dialect_name(c.write_kind())));
}

// The extraction of `doc` at the text-array `keys`: its text with `text`
// (#>>), else its JSON value (#>).
Result<Expression> extraction(Expression doc, const std::vector<std::string>& keys, bool text,
                              const StatementContext& c) {
  std::optional<std::size_t> at;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (element_of(keys[i]).plain) continue;
    if (at) {
      return reported(
          "a text-array JSON path with more than one signed number or number with leading zeros, each a "
          "position of an array or a key of an object",
          c);
    }
    at = i;
  }
  if (!at) return arrow(std::move(doc), pointer_of(keys, 0, keys.size()), text);
  const std::string parent = pointer_of(keys, 0, *at);
  const std::string rest = pointer_of(keys, *at + 1, keys.size());
  const std::optional<std::int64_t> n = element_of(keys[*at]).value;
  std::optional<Expression> in_array;
  if (n && *n >= 0) {
    in_array = extract(Expression(doc), parent + "/" + std::to_string(*n) + rest, text);
  } else if (n) {
    Expression element = db::call("json_extract", extract(Expression(doc), parent, false),
                                  make_string_literal("$[#" + std::to_string(*n) + "]"));
    in_array = rest.empty()
                   ? (text ? db::call("json_extract_string", std::move(element), make_string_literal("$"))
                           : std::move(element))
                   : extract(std::move(element), rest, text);
  } else {
    // A position no array has: NULL, as PostgreSQL gives for it.
    in_array = db::cast(Expression::unit(Kind::Null),
                        text ? ast::DataType{ast::DataType::Text{}} : ast::DataType{ast::DataType::Json{}});
  }
  std::vector<std::tuple<Expression, Expression>> whens;
  whens.emplace_back(make_binary<Kind::Eq>(db::call("json_type", extract(Expression(doc), parent, false)),
                                           make_string_literal("ARRAY")),
                     std::move(*in_array));
  return db::searched_case(std::move(whens), extract(std::move(doc), pointer_of(keys, 0, keys.size()), text));
}

// The keys of a literal text array; '{}' has none (the whole document),
// where '{""}' is the one empty key.
std::optional<TextArrayPath> literal_keys(const Expression& path) {
  const std::string* text = db::string_text(path);
  if (!text) return std::nullopt;
  return parse_text_array_path(*text);
}

// A NULL element makes PostgreSQL's extraction NULL.
Expression null_extraction(bool text) {
  return db::cast(Expression::unit(Kind::Null),
                  text ? ast::DataType{ast::DataType::Text{}} : ast::DataType{ast::DataType::Json{}});
}

constexpr std::string_view kRunTimePath = "a JSON path extraction whose path is not a literal text array";

Result<Expression> node_row(Expression node, const StatementContext& c) {
  if (auto* p = node.get_if<Kind::JsonExtractPath>()) {
    if (p->paths.size() != 1) return node;
    const std::optional<TextArrayPath> keys = literal_keys(p->paths.front());
    if (!keys) return reported(std::string(kRunTimePath), c);
    if (keys->has_null) return null_extraction(false);
    return extraction(std::move(p->this_), keys->keys, false, c);
  }
  auto& j = *static_cast<ast::JsonExtractFunc*>(node.payload());
  if (!j.hash_arrow_syntax) return node;
  const std::optional<TextArrayPath> keys = literal_keys(j.path);
  if (!keys) {
    if (!db::string_text(j.path)) return reported(std::string(kRunTimePath), c);
    return node;
  }
  const bool text = node.is(Kind::JsonExtractScalar);
  if (keys->has_null) return null_extraction(text);
  return extraction(std::move(j.this_), keys->keys, text, c);
}

}  // namespace

TW_PASS_ROW(read_postgres_text_array_paths_for_duckdb){
    .name = "read_postgres_text_array_paths_for_duckdb",
    .stage = Stage::SourceSide,
    .after = {"report_postgres_run_time_json_paths",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = kPostgresFamily,
    .write = DialectSet{DialectType::DuckDB},
    .node = node_row,
    .kinds = {Kind::JsonExtract, Kind::JsonExtractScalar, Kind::JsonExtractPath},
};

}  // namespace tarnwick
