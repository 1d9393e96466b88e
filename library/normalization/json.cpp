#include "normalization/json.h"
#include "normalization/action_rows.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/features.h"
#include "normalization/categories.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/json_paths.h"
#include "normalization/normalize.h"
#include "normalization/postgres_json_keys.h"
#include "normalization/route_rules.h"
#include "normalization/routing.h"
#include "normalization/target_builtins.h"
#include "parser/core/features.h"
#include "text.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/json_literal_value.h"
#include "transforms/json_path_text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick {

using K = Kind;
using A = JsonAction;
using namespace norm;

namespace {

// The targets of the arrow and path-call rows (the rules ask the target's row).
constexpr DialectSet kArrowTargets{D::DuckDB, D::SQLite};
constexpr DialectSet kPathFunctionTargets{D::PostgreSQL, D::Redshift};
constexpr DialectSet kPostgresSources{D::PostgreSQL, D::Redshift, D::Materialize};
constexpr DialectSet kQuotedPathTargets{D::MySQL, D::BigQuery};
constexpr DialectSet kScalarTargets{D::PostgreSQL, D::Snowflake, D::DuckDB, D::SQLite, D::Redshift};
// The readers whose ->> takes a JSONPath text when it starts at '$' (the
// PostgreSQL family's takes one key, '$.k' among them).
constexpr DialectSet kJsonPathArrowReaders = kMySqlCompatible | DialectSet{D::SQLite, D::DuckDB};

// The target extracts by JSON_EXTRACT_PATH or JSON_EXTRACT_PATH_TEXT over
// the path's keys.
bool writes_path_calls(const NormalizationContext& c) {
  return writes_json_calls(c, JsonCallStyle::ExtractPathCalls) ||
         writes_json_calls(c, JsonCallStyle::ExtractPathTextCalls);
}

Expression call(std::string_view name, std::vector<Expression> args) {
  return make_function_expression(std::string(name), std::move(args));
}

bool is_call_named(const Expression& e, std::string_view name) {
  const auto* f = e.get_if<K::Function>();
  return f != nullptr && word_equal(f->name, name);
}

// Keys of a JSONPath string literal as string literals; any other path is
// the one key.
std::vector<Expression> string_keys(Expression path) {
  std::vector<Expression> keys;
  if (const std::string* s = plain_string_text(path)) {
    for (auto& k : parse_json_path_keys(*s)) keys.push_back(make_string_literal(std::move(k)));
    return keys;
  }
  keys.push_back(std::move(path));
  return keys;
}

std::vector<Expression> with_doc(Expression doc, std::vector<Expression> keys) {
  std::vector<Expression> args;
  args.reserve(keys.size() + 1);
  args.push_back(std::move(doc));
  for (Expression& k : keys) args.push_back(std::move(k));
  return args;
}

// ClickHouse counts array positions from 1: an integer key n is n + 1.
Expression clickhouse_key(Expression key) {
  if (const std::string* n = number_text(key)) {
    if (auto v = parse_i64(*n); v && *v < INT64_MAX) return make_number_literal(std::int64_t{*v + 1});
  }
  return key;
}

std::vector<Expression> clickhouse_keys(Expression path) {
  std::vector<Expression> keys;
  if (const std::string* s = plain_string_text(path)) {
    for (auto& k : parse_json_path_keys(*s)) {
      if (auto v = parse_i64(k); v && *v < INT64_MAX) {
        keys.push_back(make_number_literal(std::int64_t{*v + 1}));
      } else {
        keys.push_back(make_string_literal(std::move(k)));
      }
    }
    return keys;
  }
  keys.push_back(std::move(path));
  return keys;
}

// A string literal with `text` when it differs from the path's text.
void replace_path_text(Expression& path, std::string text) {
  const std::string* old = plain_string_text(path);
  if (old != nullptr && *old != text) path = make_string_literal(std::move(text));
}

bool path_has_wildcard(const Expression& path) {
  const std::string* s = plain_string_text(path);
  return s != nullptr && s->find("[*]") != std::string::npos;
}

// Whether the path text holds a step that names no key: the [*] and .*
// wildcards or the ** descent, which a key-list call cannot take.
bool path_has_keyless_step(const Expression& path) {
  const std::string* s = plain_string_text(path);
  if (s == nullptr) return false;
  if (s->find("[*]") != std::string::npos || s->find("**") != std::string::npos) return true;
  for (std::size_t at = s->find(".*"); at != std::string::npos; at = s->find(".*", at + 1)) {
    const std::size_t next = at + 2;
    if (next == s->size() || (*s)[next] == '.' || (*s)[next] == '[') return true;
  }
  return false;
}

// A key-list call on `doc`. The path '$' is the whole document and PostgreSQL's
// key-list calls refuse an empty key list: the document as JSON, its text by
// the #>> operator at the empty key path (a JSON string's text unquoted, as
// JSON_EXTRACT_PATH_TEXT gives it); a target with the text call alone has no
// form of it. A step that names no key is reported: read as a key, '*' would
// find another value.
Result<Expression> path_call(std::string_view name, Expression doc, Expression path,
                             const NormalizationContext& c) {
  if (path_has_keyless_step(path)) {
    TW_CHECK(refuse(c, "a JSON path with a wildcard or a ** step"));
  }
  std::vector<Expression> keys = string_keys(std::move(path));
  if (keys.empty() && !writes_json_calls(c, JsonCallStyle::ExtractPathCalls)) {
    TW_CHECK(refuse(c, "the whole JSON document by the path '$'"));
  }
  if (!keys.empty() || !writes_json_calls(c, JsonCallStyle::ExtractPathCalls))
    return call(name, with_doc(std::move(doc), std::move(keys)));
  const auto* cast = doc.get_if<K::Cast>();
  if (!cast || !std::holds_alternative<ast::DataType::Json>(cast->to.value))
    doc = make_cast(std::move(doc), ast::DataType{ast::DataType::Json{}});
  if (name == "JSON_EXTRACT_PATH") return doc;
  ast::JsonExtractFunc j;
  j.this_ = std::move(doc);
  j.path = make_string_literal("{}");
  j.hash_arrow_syntax = true;
  return Expression::make<K::JsonExtractScalar>(std::move(j));
}

Result<Expression> refuse_wildcard(Expression node, const NormalizationContext& c) {
  return refuse(std::move(node), c, "JSON paths with the [*] wildcard are not supported");
}

Expression snowflake_doc_for_get_path(Expression doc) {
  if (auto* f = doc.get_if<K::Function>(); f != nullptr && word_equal(f->name, "json")) {
    return call("PARSE_JSON", std::move(f->args));
  }
  if (is_call_named(doc, "parse_json") || is_call_named(doc, "get_path") || doc.is(K::ParseJson)) return doc;
  return call("PARSE_JSON", {std::move(doc)});
}

Result<Expression> extract_to_path_function(Expression node, const NormalizationContext& c) {
  auto& j = *node.get_if<K::JsonExtract>();
  if (writes_path_calls(c)) {
    const std::string_view name = writes_json_calls(c, JsonCallStyle::ExtractPathCalls)
                                      ? "JSON_EXTRACT_PATH"
                                      : "JSON_EXTRACT_PATH_TEXT";
    return path_call(name, std::move(j.this_), std::move(j.path), c);
  }
  if (const std::string* s = plain_string_text(j.path))
    replace_path_text(j.path, single_quote_bracket_keys(*s));
  return call("GET_JSON_OBJECT", {std::move(j.this_), std::move(j.path)});
}

// JSON_VALUE(doc, path) for a target whose ->> gives typed values: a string
// without its quotes (->>), a number or boolean as its JSON text (->, which
// keeps the number's spelling, 1.50 and not 1.5), and NULL for a JSON null,
// an object or an array, which JSON_VALUE does not return.
Result<Expression> json_value_text_by_type(ast::JsonExtractFunc j, const NormalizationContext& c) {
  TW_TRY(Expression doc_for_type, c.copy(j.this_));
  TW_TRY(Expression path_for_type, c.copy(j.path));
  TW_TRY(Expression doc_for_json, c.copy(j.this_));
  TW_TRY(Expression path_for_json, c.copy(j.path));
  auto arrow = [](Expression doc, Expression path, bool scalar) {
    ast::JsonExtractFunc out;
    out.this_ = std::move(doc);
    out.path = std::move(path);
    out.arrow_syntax = true;
    return scalar ? Expression::make<K::JsonExtractScalar>(std::move(out))
                  : Expression::make<K::JsonExtract>(std::move(out));
  };
  Expression json_text = arrow(std::move(doc_for_json), std::move(path_for_json), false);
  ast::Case by_type;
  by_type.operand = call("JSON_TYPE", {std::move(doc_for_type), std::move(path_for_type)});
  by_type.whens.emplace_back(make_string_literal("text"), arrow(std::move(j.this_), std::move(j.path), true));
  for (std::string_view type : {"integer", "real", "true"}) {
    TW_TRY(Expression text, c.copy(json_text));
    by_type.whens.emplace_back(make_string_literal(std::string(type)), std::move(text));
  }
  by_type.whens.emplace_back(make_string_literal("false"), std::move(json_text));
  return Expression::make<K::Case>(std::move(by_type));
}

// JSON_VALUE's text extraction `value`, NULL where the type call over
// `probe` names an object or an array: JSON_VALUE gives no container.
Expression scalar_only(Expression probe, Expression value, const JsonContainerTypes& types) {
  ast::Case by_type;
  by_type.operand = std::move(probe);
  by_type.whens.emplace_back(make_string_literal(std::string(types.object)), Expression::unit(K::Null));
  by_type.whens.emplace_back(make_string_literal(std::string(types.array)), Expression::unit(K::Null));
  by_type.else_ = std::move(value);
  return Expression::make<K::Case>(std::move(by_type));
}

Result<Expression> query_value_to_target(Expression node, const NormalizationContext& c) {
  auto& j = shared_record<ast::JsonExtractFunc>(node);
  const bool is_query = node.is(K::JsonQuery);
  const JsonContainerTypes& containers = target_row(c).json_value_container_types;
  // The path functions take the path's keys, not a JSON path text. JSON_QUERY
  // gives JSON, which PostgreSQL's JSON_EXTRACT_PATH keeps (Redshift has
  // only the text form).
  if (writes_path_calls(c)) {
    const std::string_view name = is_query && writes_json_calls(c, JsonCallStyle::ExtractPathCalls)
                                      ? "JSON_EXTRACT_PATH"
                                      : "JSON_EXTRACT_PATH_TEXT";
    if (is_query || containers.type_call.empty())
      return path_call(name, std::move(j.this_), std::move(j.path), c);
    TW_TRY(Expression doc, c.copy(j.this_));
    TW_TRY(Expression path, c.copy(j.path));
    TW_TRY(Expression value, path_call("JSON_EXTRACT_PATH", std::move(doc), std::move(path), c));
    TW_TRY(Expression text, path_call(name, std::move(j.this_), std::move(j.path), c));
    return scalar_only(call(containers.type_call, {std::move(value)}), std::move(text), containers);
  }
  if (writes_json_calls(c, JsonCallStyle::VariantCalls)) {
    if (path_has_wildcard(j.path)) return refuse_wildcard(std::move(node), c);
    Expression doc = (j.this_.is(K::ParseJson) || is_call_named(j.this_, "parse_json"))
                         ? std::move(j.this_)
                         : call("PARSE_JSON", {std::move(j.this_)});
    Expression path = std::move(j.path);
    if (const std::string* s = plain_string_text(path); s != nullptr && s->starts_with("$.")) {
      path = make_string_literal(s->substr(2));
    }
    return call("GET_PATH", {std::move(doc), std::move(path)});
  }
  if (target_row(c).json_extract_by_arrows) {
    // JSON_QUERY gives JSON (->); JSON_VALUE gives the scalar as text (->>),
    // so a string comes without its quotes.
    ast::JsonExtractFunc out = std::move(j);
    out.arrow_syntax = true;
    out.hash_arrow_syntax = false;
    out.options.reset();
    if (is_query) return Expression::make<K::JsonExtract>(std::move(out));
    if (target_row(c).scalar_arrow_gives_typed_values && !path_has_wildcard(out.path))
      return json_value_text_by_type(std::move(out), c);
    out.on_scalar_string = false;
    out.wrapper_option.reset();
    out.quotes_option.reset();
    out.on_error.reset();
    // A wildcard path gives several values, which the type call names as a list.
    if (containers.type_call.empty() || path_has_wildcard(out.path))
      return Expression::make<K::JsonExtractScalar>(std::move(out));
    TW_TRY(Expression doc, c.copy(out.this_));
    TW_TRY(Expression path, c.copy(out.path));
    return scalar_only(call(containers.type_call, {std::move(doc), std::move(path)}),
                       Expression::make<K::JsonExtractScalar>(std::move(out)), containers);
  }
  if (c.to(kHiveFamily)) return call("GET_JSON_OBJECT", {std::move(j.this_), std::move(j.path)});
  // Other targets, T-SQL among them, keep the node: it is written as
  // JSON_QUERY or JSON_VALUE with its RETURNING, wrapper, quotes and error
  // clauses, which a plain call would drop. (The T-SQL ISNULL(JSON_QUERY,
  // JSON_VALUE) form would return values that either call gives NULL for.)
  return node;
}

Result<Expression> extract_to_get_path(Expression node, const NormalizationContext& c) {
  auto& j = *node.get_if<K::JsonExtract>();
  if (path_has_wildcard(j.path)) return refuse_wildcard(std::move(node), c);
  Expression path = std::move(j.path);
  if (const std::string* s = plain_string_text(path)) {
    path = make_string_literal(simplify_json_path_text(strip_json_path_root(*s)));
  }
  return call("GET_PATH", {snowflake_doc_for_get_path(std::move(j.this_)), std::move(path)});
}

// What of a JSONPath text a path without root cannot hold, or nothing: the
// bare root (the whole document, which an empty path does not name), a
// wildcard or ** step, and a bracket other than a position or a quoted key
// (last, a range `m to n`, SQLite's #-N).
std::optional<std::string_view> step_without_rootless_form(std::string_view text) {
  if (text.find("**") != std::string_view::npos) return "a JSON path with a wildcard or a ** step";
  JsonPathSteps steps(text);
  JsonPathStep step;
  bool any = false;
  while (steps.next(step)) {
    any = true;
    if (step.kind == JsonPathStep::Kind::Name && step.name == "*")
      return "a JSON path with a wildcard or a ** step";
    if (step.kind != JsonPathStep::Kind::Bracket || step.quoted) continue;
    std::string_view content = step.content;
    content.remove_prefix(std::min(content.find_first_not_of(' '), content.size()));
    content.remove_suffix(content.size() - (content.find_last_not_of(' ') + 1));
    if (content == "*") return "a JSON path with a wildcard or a ** step";
    if (content.empty() || content.find_first_not_of("0123456789") != std::string_view::npos)
      return "a JSON path position counted from the end or a range of positions";
  }
  if (!any) return "the whole JSON document by the path '$'";
  return std::nullopt;
}

// Snowflake's JSON_EXTRACT_PATH_TEXT takes its path without the root:
// '$.k[0]' is 'k[0]' there.
Result<Expression> scalar_extract_path_without_root(Expression node, const NormalizationContext& c) {
  auto* j = node.get_if<K::JsonExtractScalar>();
  if (!j) return node;
  if (const std::string* s = plain_string_text(j->path)) {
    if (auto step = step_without_rootless_form(*s)) return refuse(std::move(node), c, std::string(*step));
    j->path = make_string_literal(simplify_json_path_text(strip_json_path_root(*s)));
  }
  return node;
}

Result<Expression> extract_to_arrow_form(Expression node, const NormalizationContext& c) {
  auto& j = *node.get_if<K::JsonExtract>();
  j.arrow_syntax = true;
  if (const std::string* s = plain_string_text(j.path)) {
    std::string text = target_row(c).arrow_json_paths_simplified ? simplify_json_path_text(*s) : *s;
    replace_path_text(j.path, quote_bracket_keys(text));
  }
  return node;
}

Result<Expression> rewrite_extract_path_text(Expression node, const NormalizationContext& c) {
  auto& j = *node.get_if<K::JsonExtract>();
  if (const std::string* s = plain_string_text(j.path)) {
    replace_path_text(j.path, target_row(c).json_path_keys_double_quoted
                                  ? quote_bracket_keys(*s)
                                  : single_quote_bracket_keys(simplify_json_path_text(*s)));
  }
  return node;
}

// The outer path joined onto the path of an inner JSON_QUERY(doc, p1).
std::optional<std::string> joined_path(std::string_view p1, std::string_view p2) {
  if (p2 == "$") return std::string(p1);
  if (p1 == "$") return std::string(p2);
  if (p2.starts_with("$.")) return std::string(p1) + "." + std::string(p2.substr(2));
  if (p2.starts_with("$[")) return std::string(p1) + "[" + std::string(p2.substr(2));
  return std::nullopt;
}

Result<Expression> extract_to_sql_server(Expression node, const NormalizationContext& c) {
  Expression doc;
  Expression p;
  std::string_view name;
  if (auto* jp = node.get_if<K::JsonExtractPath>()) {
    doc = std::move(jp->this_);
    p = json_path_from_keys(std::move(jp->paths));
    name = "JSON_QUERY";
  } else {
    auto& j = shared_record<ast::JsonExtractFunc>(node);
    const bool scalar = node.is(K::JsonExtractScalar);
    const bool h = scalar && j.hash_arrow_syntax;
    doc = std::move(j.this_);
    p = normalize_json_path_argument(std::move(j.path), h, h);
    if (!scalar && j.arrow_syntax) name = "JSON_QUERY";
    if (scalar && (j.arrow_syntax || j.hash_arrow_syntax)) name = "JSON_VALUE";
  }
  if (name.empty()) {
    if (const std::string* s = plain_string_text(p)) {
      p = normalize_json_path_argument(make_string_literal(quote_bracket_keys(simplify_json_path_text(*s))),
                                       false, false);
    }
    auto doc_copy = c.copy(doc);
    if (!doc_copy.ok()) return doc_copy.error();
    auto p_copy = c.copy(p);
    if (!p_copy.ok()) return p_copy.error();
    Expression query = call("JSON_QUERY", {std::move(*doc_copy), std::move(*p_copy)});
    return call("ISNULL", {std::move(query), call("JSON_VALUE", {std::move(doc), std::move(p)})});
  }
  if (auto* inner = doc.get_if<K::Function>();
      inner != nullptr && word_equal(inner->name, "json_query") && inner->args.size() == 2) {
    const std::string* p1 = plain_string_text(inner->args[1]);
    const std::string* p2 = plain_string_text(p);
    if (p1 != nullptr && p2 != nullptr) {
      if (auto joined = joined_path(*p1, *p2)) {
        return call(name, {std::move(inner->args[0]), make_string_literal(std::move(*joined))});
      }
    }
  }
  return call(name, {std::move(doc), std::move(p)});
}

Result<std::vector<Expression>> copies_of(const std::vector<Expression>& args,
                                          const NormalizationContext& c) {
  std::vector<Expression> out;
  out.reserve(args.size());
  for (const Expression& a : args) {
    TW_TRY(Expression e, c.copy(a));
    out.push_back(std::move(e));
  }
  return out;
}

template <typename... E>
std::vector<Expression> args_of(E&&... e) {
  std::vector<Expression> out;
  out.reserve(sizeof...(e));
  (out.push_back(std::forward<E>(e)), ...);
  return out;
}

// The first character of the JSON text at the path, which names the
// value's kind ('"' a string, 'n' a null, '{' an object, '[' an array) and
// is '' where the path finds nothing. JSONType would say the same of a
// String, but a value of the JSON type refuses it, and that type drops
// the keys whose value is null.
Result<Expression> clickhouse_first_character(const std::vector<Expression>& args,
                                              const NormalizationContext& c) {
  TW_TRY(std::vector<Expression> a, copies_of(args, c));
  return call("substring", args_of(call("JSONExtractRaw", std::move(a)), make_number_literal(std::int64_t{1}),
                                   make_number_literal(std::int64_t{1})));
}

// The JSON text at the path (a string keeps its quotes), NULL where the
// path finds nothing: JSONExtractRaw alone gives '' there.
Result<Expression> clickhouse_raw_or_null(std::vector<Expression> args) {
  return call("nullIf", args_of(call("JSONExtractRaw", std::move(args)), make_string_literal("")));
}

// The text of the value at the path as the source's scalar extraction
// gives it: a string without its quotes, any other value as its JSON text,
// and NULL where the path finds nothing. JSONExtractString gives '' for a
// JSON null and for a missing key, so the value's kind picks the call.
// `nulls` says what the source gives for a JSON null and the containers.
enum class ScalarNulls : std::uint8_t {
  // NULL for a JSON null.
  JsonNullIsNull,
  // The text 'null' for a JSON null (MySQL's unquoting keeps it).
  JsonNullAsText,
  // NULL for a JSON null, an object and an array: scalars only.
  ContainersAreNull,
};

Result<Expression> clickhouse_scalar_by_type(std::vector<Expression> args, ScalarNulls nulls,
                                             const NormalizationContext& c) {
  TW_TRY(Expression first_for_string, clickhouse_first_character(args, c));
  TW_TRY(Expression first_for_null, clickhouse_first_character(args, c));
  TW_TRY(std::vector<Expression> for_string, copies_of(args, c));
  std::vector<Expression> no_text;
  for (std::string_view k : {"", "n", "{", "["}) {
    if (k == "n" && nulls == ScalarNulls::JsonNullAsText) break;
    if (k == "{" && nulls != ScalarNulls::ContainersAreNull) break;
    no_text.push_back(make_string_literal(std::string(k)));
  }
  Expression is_null = no_text.size() == 1
                           ? make_binary(K::Eq, std::move(first_for_null), std::move(no_text.front()))
                           : make_in(std::move(first_for_null), std::move(no_text));
  return call("multiIf", args_of(make_binary(K::Eq, std::move(first_for_string), make_string_literal("\"")),
                                 call("JSONExtractString", std::move(for_string)), std::move(is_null),
                                 Expression::unit(K::Null), call("JSONExtractRaw", std::move(args))));
}

// `as_text`: an extraction of JSON that the source gives as the text of a
// scalar (SQLite's json_extract: a string without its quotes, NULL for a
// JSON null), as its scalar extraction does.
Result<Expression> extract_to_clickhouse(Expression node, const NormalizationContext& c, ScalarNulls nulls,
                                         bool as_text = false) {
  auto& j = shared_record<ast::JsonExtractFunc>(node);
  std::vector<Expression> args = with_doc(std::move(j.this_), clickhouse_keys(std::move(j.path)));
  if (node.is(K::JsonExtract) && !as_text) return clickhouse_raw_or_null(std::move(args));
  return clickhouse_scalar_by_type(std::move(args), nulls, c);
}

Result<Expression> arrow_scalar_to_clickhouse(Expression node, const NormalizationContext& c) {
  auto& j = *node.get_if<K::JsonExtractScalar>();
  std::vector<Expression> keys = json_path_argument_to_keys(std::move(j.path), j.hash_arrow_syntax);
  // PostgreSQL counts array elements from 0, ClickHouse from 1.
  for (Expression& k : keys) k = clickhouse_key(std::move(k));
  return clickhouse_scalar_by_type(with_doc(std::move(j.this_), std::move(keys)), ScalarNulls::JsonNullIsNull,
                                   c);
}

// x #> '{a,b,0}' and its key-argument form, the JSON value at the path, as
// JSONExtractRaw(x, 'a', 'b', 1): a position (all digits, no leading zero;
// PostgreSQL's reading where the value there is an array) counts from 1.
// A signed number or one with leading zeros (a position from the end, or a
// key) and a path known only at run time are refused.
Result<Expression> path_to_clickhouse_raw(Expression node, const NormalizationContext& c) {
  auto* p = node.get_if<K::JsonExtractPath>();
  if (!p) return node;
  std::vector<std::string> elements;
  bool literal = !p->text_array;
  if (literal && p->paths.size() == 1 && plain_string_text(p->paths.front())) {
    std::optional<TextArrayPath> parsed = parse_text_array_path(*plain_string_text(p->paths.front()));
    literal = parsed.has_value();
    if (parsed) elements = std::move(parsed->keys);
  } else {
    for (const Expression& key : p->paths) {
      const std::string* text = plain_string_text(key);
      if (!text) text = number_text(key);
      if (!text) literal = false;
      if (!literal) break;
      elements.push_back(*text);
    }
  }
  if (!literal) {
    return refuse(std::move(node), c, "a JSON path extraction whose path is not a literal text array");
  }
  std::vector<Expression> keys;
  for (std::string& element : elements) {
    std::string_view digits = element;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    const bool number = !digits.empty() && all_digits(digits);
    if (number && (digits.size() != element.size() || (digits.size() > 1 && digits.front() == '0'))) {
      return refuse(
          std::move(node), c,
          "a text-array JSON path element that is a signed number or has leading zeros, a position of an "
          "array or a key of an object");
    }
    if (number) {
      const std::optional<std::int64_t> position = parse_i64(element);
      if (!position || *position == INT64_MAX) {
        return refuse(std::move(node), c, "a text-array JSON path position past the largest BIGINT");
      }
      keys.push_back(make_number_literal(std::int64_t{*position + 1}));
    } else {
      keys.push_back(make_string_literal(std::move(element)));
    }
  }
  return call("JSONExtractRaw", with_doc(std::move(p->this_), std::move(keys)));
}

Result<Expression> scalar_extract_for_target(Expression node, const NormalizationContext& c) {
  auto& j = *node.get_if<K::JsonExtractScalar>();
  if (writes_path_calls(c)) {
    return path_call("JSON_EXTRACT_PATH_TEXT", std::move(j.this_), std::move(j.path), c);
  }
  if (writes_json_calls(c, JsonCallStyle::VariantCalls)) {
    Expression path = std::move(j.path);
    if (const std::string* s = plain_string_text(path))
      path = make_string_literal(std::string(strip_json_path_root(*s)));
    return call("JSON_EXTRACT_PATH_TEXT", {std::move(j.this_), std::move(path)});
  }
  if (target_row(c).json_extract_by_arrows) {
    j.arrow_syntax = true;
    j.hash_arrow_syntax = false;
    j.on_scalar_string = false;
    j.options.reset();
    j.wrapper_option.reset();
    j.quotes_option.reset();
    j.on_error.reset();
  }
  return node;
}

}  // namespace

namespace {

using R = NodeRow;

constexpr DialectSet kAny = DialectSet::all();
constexpr DialectSet except(DialectSet s) { return kAny.without(s); }

const ast::JsonExtractFunc& extraction(Expression& node) { return shared_record<ast::JsonExtractFunc>(node); }

// The tests of the rows: each reads the extraction node of the row's kind.
bool not_arrow(Expression& node, const NormalizationContext&) { return !extraction(node).arrow_syntax; }
bool rooted_path_text(Expression& node, const NormalizationContext&) {
  const std::string* s = plain_string_text(extraction(node).path);
  return s != nullptr && s->starts_with("$");
}
bool written_with_arrow(Expression& node, const NormalizationContext&) {
  const auto& j = extraction(node);
  return j.arrow_syntax || j.hash_arrow_syntax;
}
bool written_without_arrow(Expression& node, const NormalizationContext& c) {
  return !written_with_arrow(node, c);
}
bool rooted_path_text_without_arrow(Expression& node, const NormalizationContext& c) {
  return written_without_arrow(node, c) && rooted_path_text(node, c);
}

// A PostgreSQL path #> / #>> whose text array holds an unquoted NULL
// element: the extraction is NULL whatever the document.
bool text_array_with_null(const Expression& path) {
  const std::string* s = plain_string_text(path);
  if (!s) return false;
  const auto elements = parse_text_array_path(*s);
  return elements && elements->has_null;
}
bool text_array_path_with_null(Expression& node, const NormalizationContext&) {
  if (const auto* p = node.get_if<K::JsonExtractPath>())
    return p->paths.size() == 1 && text_array_with_null(p->paths.front());
  const auto& j = extraction(node);
  return j.hash_arrow_syntax && text_array_with_null(j.path);
}

// A path into a semi-structured value (Snowflake's and Databricks' v:a.b,
// v:a[0].b) is written as GET_PATH(v, 'a.b') where the target has no path
// form of its own. For a target whose list of built-ins lacks GET_PATH and
// that writes no such path itself (Databricks and BigQuery do; BigQuery's
// is a cast of it as a scalar extraction), the path is read as the JSON
// extraction it is, at the JSONPath text $.a.b, which every such target
// writes in its own terms (JSON_EXTRACT, GET_JSON_OBJECT, JSON_QUERY, the
// path calls of its keys, ...).
bool variant_path_without_target_form(Expression& node, const NormalizationContext& c) {
  const auto& j = node.get<K::JSONExtract>();
  return j.variant_extract && j.expressions.empty() && !c.same_pair() &&
         parser_features(c.source).colon_json_path && list_lacks_builtin(c.target, "GET_PATH") &&
         !generator_features(c.target).typed.variant_extract_colon_path;
}

constexpr DialectSet kNullPathElementTargets{D::TSQL, D::Fabric, D::ClickHouse, D::Snowflake};

// MySQL's JSON_EXTRACT gives JSON that MySQL compares and returns as its
// text (a string keeps its quotes). PostgreSQL's path extraction gives
// json, which compares with nothing but json, so the extraction is read as
// that text. Its arrows, and a call with RETURNING or options, say
// otherwise; an extraction a rule built is no JSON_EXTRACT of the source's.
bool mysql_extraction_compared_as_text(Expression& node, const NormalizationContext& c) {
  const auto& j = node.get<K::JsonExtract>();
  return !c.built && !(j.arrow_syntax || j.hash_arrow_syntax || j.returning || j.options);
}

// SQLite's json_extract gives the SQL value at the path (a string without
// its quotes, a number as a number), and JSON text only for an object or
// array, where the other targets' extraction gives JSON text: the call is
// read as the value extraction. Its arrows, and a call with RETURNING or
// options, say otherwise.
bool sqlite_extraction_of_value(Expression& node, const NormalizationContext& c) {
  const auto& j = node.get<K::JsonExtract>();
  return !c.built && !(j.arrow_syntax || j.hash_arrow_syntax || j.returning || j.options);
}

// The path text of a SQLite extraction that a path reading may rewrite;
// none for a call with RETURNING or options, one written with #>, or one a
// rule built (no extraction of the source's).
const std::string* sqlite_extraction_path_text(Expression& node, const NormalizationContext& c) {
  const auto& j = *static_cast<const ast::JsonExtractFunc*>(node.payload());
  if (c.built || j.hash_arrow_syntax || j.returning || j.options) return nullptr;
  return plain_string_text(j.path);
}

// A SQLite path label names the key of its text, so '$.*' is the member
// "*" and '$.**' the member "**", which MySQL's paths read as a wildcard
// and a descent; [#-N] counts from the end.
bool sqlite_path_with_labels_for_mysql(Expression& node, const NormalizationContext& c) {
  const std::string* text = sqlite_extraction_path_text(node, c);
  return text != nullptr && text->find_first_of("*#") != std::string::npos &&
         sqlite_json_path_steps(*text).has_value();
}

// PostgreSQL's operators take one key or position, or a text array of
// them, on a JSON value, where SQLite's take a JSON path text on a text.
bool sqlite_path_for_postgres_keys(Expression& node, const NormalizationContext& c) {
  const auto& j = *static_cast<const ast::JsonExtractFunc*>(node.payload());
  if (c.built || j.hash_arrow_syntax || j.returning || j.options) return false;
  const std::string* text = plain_string_text(j.path);
  return j.arrow_syntax || (text != nullptr && text->starts_with('$'));
}

// DuckDB's paths read .* (quoted or not) as every member, where SQLite's
// label names the key "*".
bool sqlite_path_with_star_label(Expression& node, const NormalizationContext& c) {
  const std::string* text = sqlite_extraction_path_text(node, c);
  if (text == nullptr || text->find('*') == std::string::npos) return false;
  std::optional<std::vector<SqlitePathStep>> steps = sqlite_json_path_steps(*text);
  if (!steps) return false;
  for (const SqlitePathStep& s : *steps) {
    if (!s.position && s.key.find('*') != std::string::npos) return true;
  }
  return false;
}

// MySQL's and DuckDB's `->` and `->>` take a JSONPath ($.a.b[0]), where
// PostgreSQL's take one key or array position, and `#>` and `#>>` a text
// array of them: copied as it stands, doc ->> '$.c' looks up a key named
// "$.c" and gives NULL. A path of one member or position becomes that key
// (doc ->> 'c', doc ->> 0); a longer one the text-array form (doc #>>
// '{a,b}', doc #> '{a,b}'); the whole document ($) the empty text array.
// DuckDB's arrows read a text that does not start at $ as one key, as
// PostgreSQL's do; MySQL's take no other text. A path with other steps is
// reported before (report_json_path_arrows_without_postgres_keys).
bool json_path_arrow_for_postgres(Expression& node, const NormalizationContext& c) {
  const auto& j = *static_cast<const ast::JsonExtractFunc*>(node.payload());
  if (c.built || !j.arrow_syntax || j.hash_arrow_syntax) return false;
  const std::string* text = plain_string_text(j.path);
  return text != nullptr && json_path_as_postgres_keys(*text).has_value();
}

// Rows of one kind are tried in their order; the first that holds gives the
// action.
constexpr std::array kJsonExtractionRowsAsWritten{
    // MySQL's extraction as its text, before any other row of the kind
    // writes the extraction for the target.
    R{.kind = K::JsonExtract,
      .read = kMySQL,
      .write = kPostgres,
      .when = mysql_extraction_compared_as_text,
      .route = rule(A::MysqlExtractionAsText)},
    // MySQL's and DuckDB's arrows at a JSONPath as PostgreSQL's keys,
    // before any other row of these kinds writes the extraction.
    R{.kind = K::JsonExtract,
      .read = kMySQL | kDuckDB,
      .write = kPostgres,
      .when = json_path_arrow_for_postgres,
      .route = rule(A::JsonPathArrowsAsPostgresKeys)},
    R{.kind = K::JsonExtractScalar,
      .read = kMySQL | kDuckDB,
      .write = kPostgres,
      .when = json_path_arrow_for_postgres,
      .route = rule(A::JsonPathArrowsAsPostgresKeys)},
    // SQLite's json_extract as the value extraction, and SQLite's path
    // texts read for the target, before any other row of these kinds
    // writes the extraction.
    R{.kind = K::JsonExtract,
      .read = kSQLite,
      .write = kEngineTargets,
      .when = sqlite_extraction_of_value,
      .route = rule(A::SqliteExtractionAsValue)},
    R{.kind = K::JsonExtract,
      .read = kSQLite,
      .write = kMySQL,
      .when = sqlite_path_with_labels_for_mysql,
      .route = rule(A::SqlitePathLabelsForMysql)},
    R{.kind = K::JsonExtractScalar,
      .read = kSQLite,
      .write = kMySQL,
      .when = sqlite_path_with_labels_for_mysql,
      .route = rule(A::SqlitePathLabelsForMysql)},
    R{.kind = K::JsonExtract,
      .read = kSQLite,
      .write = kPostgres,
      .when = sqlite_path_for_postgres_keys,
      .route = rule(A::SqlitePathAsPostgresKeys)},
    R{.kind = K::JsonExtractScalar,
      .read = kSQLite,
      .write = kPostgres,
      .when = sqlite_path_for_postgres_keys,
      .route = rule(A::SqlitePathAsPostgresKeys)},
    R{.kind = K::JsonExtract,
      .read = kSQLite,
      .write = kDuckDB,
      .when = sqlite_path_with_star_label,
      .route = rule(A::SqliteStarLabelsAsPointer)},
    R{.kind = K::JsonExtractScalar,
      .read = kSQLite,
      .write = kDuckDB,
      .when = sqlite_path_with_star_label,
      .route = rule(A::SqliteStarLabelsAsPointer)},
    // PostgreSQL's keys as the target's JSONPath texts, before any other
    // row of these kinds writes the extraction.
    R{.kind = K::JsonExtract,
      .read = kPostgres,
      .write = kBigQuery,
      .when = postgres_keys_read_as_json_path,
      .route = rule(A::PostgresKeysAsBracketPath)},
    R{.kind = K::JsonExtractScalar,
      .read = kPostgres,
      .write = kBigQuery,
      .when = postgres_keys_read_as_json_path,
      .route = rule(A::PostgresKeysAsBracketPath)},
    R{.kind = K::JsonExtractPath,
      .read = kPostgres,
      .write = kBigQuery,
      .when = postgres_keys_read_as_json_path,
      .route = rule(A::PostgresKeysAsBracketPath)},
    R{.kind = K::JsonExtract,
      .read = kPostgres,
      .write = DialectSet{D::Oracle},
      .when = postgres_keys_read_as_json_path,
      .route = rule(A::PostgresKeysAsQuotedPath)},
    R{.kind = K::JsonExtractScalar,
      .read = kPostgres,
      .write = DialectSet{D::Oracle},
      .when = postgres_keys_read_as_json_path,
      .route = rule(A::PostgresKeysAsQuotedPath)},
    R{.kind = K::JsonExtractPath,
      .read = kPostgres,
      .write = DialectSet{D::Oracle},
      .when = postgres_keys_read_as_json_path,
      .route = rule(A::PostgresKeysAsQuotedPath)},
    R{.kind = K::JsonExtractPath,
      .read = kPgCockroach,
      .when = postgres_run_time_path_without_target_form,
      .route = rule(A::PostgresRunTimePathReported)},
    R{.kind = K::JsonExtractScalar,
      .read = kPgCockroach,
      .when = postgres_run_time_path_without_target_form,
      .route = rule(A::PostgresRunTimePathReported)},
    R{.kind = K::JsonExtract,
      .read = kPgCockroach,
      .write = kPostgresTextArrayTargets,
      .when = postgres_text_array_read_as_json_path,
      .route = rule(A::PostgresTextArrayAsJsonPath)},
    R{.kind = K::JsonExtractScalar,
      .read = kPgCockroach,
      .write = kPostgresTextArrayTargets,
      .when = postgres_text_array_read_as_json_path,
      .route = rule(A::PostgresTextArrayAsJsonPath)},
    R{.kind = K::JsonExtractPath,
      .read = kPgCockroach,
      .write = kPostgresTextArrayTargets,
      .when = postgres_text_array_read_as_json_path,
      .route = rule(A::PostgresTextArrayAsJsonPath)},
    // PostgreSQL's text-array paths as the target's JSON pointers, before
    // any other row of these kinds reads the extraction.
    R{.kind = K::JsonExtractPath,
      .read = kPgCockroach,
      .write = kDuckDB,
      .when = text_array_path_read_as_pointer,
      .route = rule(A::TextArrayPathAsJsonPointer)},
    R{.kind = K::JsonExtract,
      .read = kPgCockroach,
      .write = kDuckDB,
      .when = text_array_path_read_as_pointer,
      .route = rule(A::TextArrayPathAsJsonPointer)},
    R{.kind = K::JsonExtractScalar,
      .read = kPgCockroach,
      .write = kDuckDB,
      .when = text_array_path_read_as_pointer,
      .route = rule(A::TextArrayPathAsJsonPointer)},
    R{.kind = K::JsonExtractPath,
      .read = kPostgresSources,
      .write = kNullPathElementTargets,
      .when = text_array_path_with_null,
      .route = rule(A::TextArrayPathWithNullIsNull)},
    R{.kind = K::JsonExtract,
      .read = kPostgresSources,
      .write = kNullPathElementTargets,
      .when = text_array_path_with_null,
      .route = rule(A::TextArrayPathWithNullIsNull)},
    R{.kind = K::JsonExtractScalar,
      .read = kPostgresSources,
      .write = kNullPathElementTargets,
      .when = text_array_path_with_null,
      .route = rule(A::TextArrayPathWithNullIsNull)},
    R{.kind = K::JSONExtract,
      .write = except(kBigQuery),
      .when = variant_path_without_target_form,
      .route = rule(A::VariantPathAsJsonPath)},
    R{.kind = K::JsonExtractPath, .write = kTsqlFamily, .route = rule(A::ExtractToSqlServerFunctions)},
    R{.kind = K::JsonExtractPath, .write = kClickHouse, .route = rule(A::PathToClickHouseRaw)},
    R{.kind = K::JsonQuery, .route = rule(A::QueryValueToTargetFunction)},
    R{.kind = K::JsonValue, .route = rule(A::QueryValueToTargetFunction)},
    R{.kind = K::JsonExtract, .write = kTsqlFamily, .route = rule(A::ExtractToSqlServerFunctions)},
    // SQLite's json_extract gives a scalar's text, as its ->> does.
    R{.kind = K::JsonExtract,
      .read = kSQLite,
      .write = kClickHouse,
      .when = not_arrow,
      .route = rule(A::ExtractAsTextToClickHouse)},
    R{.kind = K::JsonExtract, .write = kClickHouse, .route = rule(A::ExtractToClickHouseString)},
    R{.kind = K::JsonExtract,
      .write = kArrowTargets,
      .when = not_arrow,
      .route = rule(A::ExtractToArrowForm)},
    R{.kind = K::JsonExtract, .write = kHiveFamily, .route = rule(A::ExtractToPathFunction)},
    R{.kind = K::JsonExtract,
      .read = except(kPostgresSources),
      .write = kPathFunctionTargets,
      .when = rooted_path_text,
      .route = rule(A::ExtractToPathFunction)},
    R{.kind = K::JsonExtract,
      .write = kQuotedPathTargets,
      .when = not_arrow,
      .route = rule(A::RewriteExtractPathText)},
    R{.kind = K::JsonExtract, .write = kSnowflake, .route = rule(A::ExtractToGetPath)},
    R{.kind = K::JsonExtractScalar,
      .read = kJsonPathArrowReaders,
      .write = kSnowflake,
      .when = rooted_path_text,
      .route = rule(A::ScalarExtractPathWithoutRoot)},
    R{.kind = K::JsonExtractScalar,
      .write = kSnowflake,
      .when = rooted_path_text_without_arrow,
      .route = rule(A::ScalarExtractPathWithoutRoot)},
    R{.kind = K::JsonExtractScalar, .write = kTsqlFamily, .route = rule(A::ExtractToSqlServerFunctions)},
    R{.kind = K::JsonExtractScalar,
      .read = kPostgres,
      .write = kClickHouse,
      .when = written_with_arrow,
      .route = rule(A::ArrowScalarToClickHouseExtract)},
    // MySQL's ->> unquotes a JSON null to the text 'null'; BigQuery's
    // JSON_EXTRACT_SCALAR gives no object or array.
    R{.kind = K::JsonExtractScalar,
      .read = kMySQL,
      .write = kClickHouse,
      .route = rule(A::ScalarExtractToClickHouseNullAsText)},
    R{.kind = K::JsonExtractScalar,
      .read = kBigQuery,
      .write = kClickHouse,
      .route = rule(A::ScalarExtractToClickHouseScalarsOnly)},
    R{.kind = K::JsonExtractScalar, .write = kClickHouse, .route = rule(A::ExtractToClickHouseString)},
    R{.kind = K::JsonExtractScalar,
      .write = kHiveFamily,
      .when = written_with_arrow,
      .route = rule(A::ScalarExtractToGetJsonObject)},
    R{.kind = K::JsonExtractScalar,
      .write = kScalarTargets,
      .when = written_without_arrow,
      .route = rule(A::ScalarExtractForTarget)},
    R{.kind = K::JsonExtractScalar, .write = kHiveFamily, .route = rule(A::ScalarExtractToGetJsonObject)},
};

}  // namespace

std::span<const NodeRow> json_extraction_rows() { return kJsonExtractionRowsAsWritten; }

namespace {

using Routine = ActionRoutine;

// The extraction actions; a node of another kind comes back unchanged.
Result<Expression> extract_to_path_function_of(Expression node, const NormalizationContext& c) {
  return node.is(K::JsonExtract) ? extract_to_path_function(std::move(node), c) : node;
}
Result<Expression> scalar_extract_to_get_json_object(Expression node, const NormalizationContext&) {
  if (auto* j = node.get_if<K::JsonExtractScalar>()) {
    return call("GET_JSON_OBJECT", {std::move(j->this_), std::move(j->path)});
  }
  return node;
}
Result<Expression> query_value_to_target_function(Expression node, const NormalizationContext& c) {
  return node.is(K::JsonQuery) || node.is(K::JsonValue) ? query_value_to_target(std::move(node), c) : node;
}
Result<Expression> extract_to_get_path_of(Expression node, const NormalizationContext& c) {
  return node.is(K::JsonExtract) ? extract_to_get_path(std::move(node), c) : node;
}
Result<Expression> extract_to_arrow_form_of(Expression node, const NormalizationContext& c) {
  return node.is(K::JsonExtract) ? extract_to_arrow_form(std::move(node), c) : node;
}
Result<Expression> extract_to_sql_server_functions(Expression node, const NormalizationContext& c) {
  return node.is(K::JsonExtract) || node.is(K::JsonExtractScalar) || node.is(K::JsonExtractPath)
             ? extract_to_sql_server(std::move(node), c)
             : node;
}
Result<Expression> extract_as_text_to_clickhouse(Expression node, const NormalizationContext& c) {
  return node.is(K::JsonExtract)
             ? extract_to_clickhouse(std::move(node), c, ScalarNulls::JsonNullIsNull, true)
             : node;
}
template <ScalarNulls nulls>
Result<Expression> extract_to_clickhouse_of(Expression node, const NormalizationContext& c) {
  return node.is(K::JsonExtract) || node.is(K::JsonExtractScalar)
             ? extract_to_clickhouse(std::move(node), c, nulls)
             : node;
}
Result<Expression> arrow_scalar_to_clickhouse_extract(Expression node, const NormalizationContext& c) {
  return node.is(K::JsonExtractScalar) ? arrow_scalar_to_clickhouse(std::move(node), c) : node;
}
Result<Expression> scalar_extract_for_target_of(Expression node, const NormalizationContext& c) {
  return node.is(K::JsonExtractScalar) ? scalar_extract_for_target(std::move(node), c) : node;
}
Result<Expression> rewrite_extract_path_text_of(Expression node, const NormalizationContext& c) {
  return node.is(K::JsonExtract) ? rewrite_extract_path_text(std::move(node), c) : node;
}
Result<Expression> null_extraction(Expression, const NormalizationContext&) {
  return Expression::unit(K::Null);
}
// The call, cast and constructor actions (json_functions).
template <JsonAction a>
Result<Expression> json_function(Expression node, const NormalizationContext& c) {
  return normalize_json_function(a, std::move(node), c);
}

// The document actions (json_documents).
template <JsonAction a>
Result<Expression> json_document(Expression node, const NormalizationContext& c) {
  return normalize_json_document(a, std::move(node), c);
}

// The variant path as the JSON extraction at its JSONPath text ('a.b' is
// '$.a.b', '[0].b' is '$[0].b'); the new path text and the extraction are
// then normalized as any of the source's.
Result<Expression> variant_path_as_json_path(Expression node, const NormalizationContext& c) {
  auto& j = node.get<K::JSONExtract>();
  ast::JsonExtractFunc e;
  e.this_ = std::move(j.this_);
  const std::string* text = string_literal_text(j.expression);
  const bool rebuilt = text != nullptr && !text->starts_with('$');
  e.path = bigquery_json_path(std::move(j.expression));
  if (rebuilt) {
    TW_TRY(e.path, normalize_node(std::move(e.path), c));
  }
  return normalize_node(Expression::make<K::JsonExtract>(std::move(e)), c);
}

// The extraction as the pair's other rows of its kind write it, cast to
// TEXT, and the cast normalized as any of the source's.
Result<Expression> mysql_extraction_as_text(Expression node, const NormalizationContext& c) {
  const Route next = route_node_after(node, c, rule(A::MysqlExtractionAsText));
  if (next.category != Category::None) {
    TW_TRY(node, run_route(next, std::move(node), c));
  }
  ast::Cast text;
  text.this_ = std::move(node);
  text.to = ast::DataType(ast::DataType::Text{});
  return normalize_node(Expression::make<K::Cast>(std::move(text)), c);
}

// The node as the pair's rows after `taken` of its kind write it.
Result<Expression> by_rows_after(Expression node, const NormalizationContext& c, Route taken) {
  const Route next = route_node_after(node, c, taken);
  if (next.category == Category::None) return node;
  return run_route(next, std::move(node), c);
}

// SQLite's extraction as the value extraction, which SQLite writes as ->>,
// MySQL as JSON_UNQUOTE(JSON_EXTRACT(...)), PostgreSQL as
// JSON_EXTRACT_PATH_TEXT and DuckDB as ->>, normalized as the source's
// own construct (the path readings of the pair read it). The other targets' value extraction is a text, where
// SQLite's number is a number: when the document and the path are both literals, the value at the path is
// known, and a number is cast to BIGINT (written without fraction or exponent) or DOUBLE, as SQLite gives it.
// Any other operand keeps the text: one column of those targets holds one type.
Result<Expression> sqlite_extraction_as_value(Expression node, const NormalizationContext& c) {
  auto& j = node.get<K::JsonExtract>();
  std::optional<JsonValueKind> kind;
  if (!c.same_pair()) {
    const std::string* doc = plain_string_text(j.this_);
    const std::string* path = plain_string_text(j.path);
    if (doc && path) kind = json_value_kind_at(*doc, *path);
  }
  TW_TRY(Expression value, normalize_node_as_read(Expression::make<K::JsonExtractScalar>(std::move(j)), c));
  if (kind == JsonValueKind::Integer) {
    return normalize_node_as_read(make_cast(std::move(value), ast::DataType{ast::DataType::BigInt{}}), c);
  }
  if (kind == JsonValueKind::Real) {
    return normalize_node_as_read(make_cast(std::move(value), ast::DataType{ast::DataType::Double{}}), c);
  }
  return value;
}

// A SQLite path with a label MySQL's paths read otherwise, written quoted
// ($."*"). [#-N], the N-th position from the end, is refused: MariaDB's
// [last] and [-N] give NULL for every row after one whose value at the step
// is no array.
Result<Expression> sqlite_path_labels_for_mysql(Expression node, const NormalizationContext& c) {
  constexpr Route kTaken = rule(A::SqlitePathLabelsForMysql);
  auto& j = *static_cast<ast::JsonExtractFunc*>(node.payload());
  const std::optional<std::vector<SqlitePathStep>> steps = sqlite_json_path_steps(*plain_string_text(j.path));
  std::string path = "$";
  for (const SqlitePathStep& s : *steps) {
    if (s.from_end) {
      TW_TRY(node, refuse(std::move(node), c,
                          "a JSON path position from the end ([#-N]), which MariaDB's [last] and negative "
                          "positions read only until a row's value there is no array"));
      return by_rows_after(std::move(node), c, kTaken);
    }
    if (s.position) {
      path += "[";
      path += s.key;
      path += "]";
    } else {
      append_json_path_segment(path, s.key, false);
    }
  }
  j.path = make_string_literal(std::move(path));
  return by_rows_after(std::move(node), c, kTaken);
}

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
  if (const auto* cast = doc.get_if<K::Cast>();
      cast != nullptr && std::holds_alternative<ast::DataType::Json>(cast->to.value)) {
    return doc;
  }
  return make_cast(std::move(doc), ast::DataType{ast::DataType::Json{}});
}

// SQLite's documents are texts and its paths JSON path texts, where
// PostgreSQL's operators take one key or array position (-> and ->>) or a
// text array of them (#> and #>>) on a JSON value; copied as it stands,
// doc ->> '$.c' looks up a key named "$.c". The document is cast to JSON; a
// path of one member or position becomes that key (doc ->> 'c', doc ->> 0),
// a longer one the text-array form (doc #>> '{a,b}'), and the whole
// document ($) the empty text array. A label runs to the next '.' or '['
// and names the key of that text, a quoted label ends at the next '"', [N]
// is a position and [#-N] the N-th from the end, which PostgreSQL reads as
// the position -N. A text that does not start at $ is one key, as
// PostgreSQL reads it. [*], [#] and a label of digits in a longer path
// (PostgreSQL's text array would read it as a position in an array) are
// refused.
Result<Expression> sqlite_path_as_postgres_keys(Expression node, const NormalizationContext& c) {
  constexpr Route kTaken = rule(A::SqlitePathAsPostgresKeys);
  auto& j = *static_cast<ast::JsonExtractFunc*>(node.payload());
  const std::string* text = plain_string_text(j.path);
  if (text == nullptr || !text->starts_with('$')) {
    // One key or position, or a path known at run time (which the operator
    // reads as one key too).
    j.this_ = as_json(std::move(j.this_));
    return by_rows_after(std::move(node), c, kTaken);
  }
  std::optional<std::vector<SqlitePathStep>> steps = postgres_steps(*text);
  if (!steps) {
    TW_TRY(node, refuse(std::move(node), c,
                        "JSON paths with steps other than members, positions and positions from the end"));
    return by_rows_after(std::move(node), c, kTaken);
  }
  j.this_ = as_json(std::move(j.this_));
  std::vector<PostgresJsonKey> keys;
  keys.reserve(steps->size());
  for (SqlitePathStep& step : *steps) keys.push_back({std::move(step.key), step.position});
  return by_rows_after(extraction_at_postgres_keys(std::move(node), std::move(keys)), c, kTaken);
}

// The arrow's JSONPath as PostgreSQL's keys, normalized as the source's
// own extraction.
Result<Expression> json_path_arrows_as_postgres_keys(Expression node, const NormalizationContext& c) {
  const auto& j = *static_cast<const ast::JsonExtractFunc*>(node.payload());
  std::optional<std::vector<PostgresJsonKey>> keys = json_path_as_postgres_keys(*plain_string_text(j.path));
  return normalize_node_as_read(extraction_at_postgres_keys(std::move(node), std::move(*keys)), c);
}

// A SQLite path with a label that holds '*', as the JSON pointer of its
// keys ('/*', '/a/*', ~ and / escaped), which DuckDB's extractions take and
// which names the key as written. A position in such a path is refused: a
// pointer's step of digits is also a key of an object, which SQLite's
// position is not.
Result<Expression> sqlite_star_labels_as_pointer(Expression node, const NormalizationContext& c) {
  constexpr Route kTaken = rule(A::SqliteStarLabelsAsPointer);
  auto& j = *static_cast<ast::JsonExtractFunc*>(node.payload());
  const std::optional<std::vector<SqlitePathStep>> steps = sqlite_json_path_steps(*plain_string_text(j.path));
  std::string pointer;
  for (const SqlitePathStep& s : *steps) {
    if (s.position) {
      TW_TRY(node, refuse(std::move(node), c, "a JSON path position in a path with a member named '*'"));
      return by_rows_after(std::move(node), c, kTaken);
    }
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
  return by_rows_after(std::move(node), c, kTaken);
}

// One row per action, in the order of `JsonAction` (checked below): its name
// as the planned rules and messages spell it, and its routine.
constexpr auto kActions = std::to_array<ActionRow<JsonAction>>({
    {A::StripConstructorReturning, "json.strip_constructor_returning",
     json_function<A::StripConstructorReturning>},
    {A::KeyValueArgsToJsonObject, "json.key_value_args_to_json_object",
     json_function<A::KeyValueArgsToJsonObject>},
    {A::AggregateToJsonArrayAgg, "json.aggregate_to_json_array_agg",
     json_function<A::AggregateToJsonArrayAgg>},
    {A::ExtractToPathFunction, "json.extract_to_path_function", extract_to_path_function_of},
    {A::ScalarExtractToGetJsonObject, "json.scalar_extract_to_get_json_object",
     scalar_extract_to_get_json_object},
    {A::QueryValueToTargetFunction, "json.query_value_to_target_function", query_value_to_target_function},
    {A::CastJsonTextToParse, "json.cast_json_text_to_parse", json_function<A::CastJsonTextToParse>},
    {A::CastJsonToVariant, "json.cast_json_to_variant", json_function<A::CastJsonToVariant>},
    {A::TryCastJsonToTryParse, "json.try_cast_json_to_try_parse", json_function<A::TryCastJsonToTryParse>},
    {A::JsonToJsonParse, "json.json_to_json_parse", json_function<A::JsonToJsonParse>},
    {A::JsonValidToIsJson, "json.json_valid_to_is_json", json_function<A::JsonValidToIsJson>},
    {A::IsJsonToJsonValid, "json.is_json_to_json_valid", json_function<A::IsJsonToJsonValid>},
    {A::CastJsonToToJson, "json.cast_json_to_to_json", json_function<A::CastJsonToToJson>},
    {A::CastToFromJson, "json.cast_to_from_json", json_function<A::CastToFromJson>},
    {A::ToJsonForTarget, "json.to_json_for_target", json_function<A::ToJsonForTarget>},
    {A::ExtractToGetPath, "json.extract_to_get_path", extract_to_get_path_of},
    {A::ObjectAggToGroupObject, "json.object_agg_to_group_object", json_function<A::ObjectAggToGroupObject>},
    {A::JsonbExistsToJsonExists, "json.jsonb_exists_to_json_exists",
     json_function<A::JsonbExistsToJsonExists>},
    {A::ExtractToArrowForm, "json.extract_to_arrow_form", extract_to_arrow_form_of},
    {A::ExtractToSqlServerFunctions, "json.extract_to_sql_server_functions", extract_to_sql_server_functions},
    {A::ExtractToClickHouseString, "json.extract_to_click_house_string",
     extract_to_clickhouse_of<ScalarNulls::JsonNullIsNull>},
    {A::ArrowScalarToClickHouseExtract, "json.arrow_scalar_to_click_house_extract",
     arrow_scalar_to_clickhouse_extract},
    {A::PathToClickHouseRaw, "json.path_to_click_house_raw", path_to_clickhouse_raw},
    {A::ScalarExtractForTarget, "json.scalar_extract_for_target", scalar_extract_for_target_of},
    {A::RewriteExtractPathText, "json.rewrite_extract_path_text", rewrite_extract_path_text_of},
    {A::JsonKeysForTarget, "json.json_keys_for_target", json_function<A::JsonKeysForTarget>},
    {A::UnwrapParseJson, "json.unwrap_parse_json", json_function<A::UnwrapParseJson>},
    {A::TextArrayPathWithNullIsNull, "json.text_array_path_with_null_is_null", null_extraction},
    {A::ArrayLengthForMysql, "json.array_length_for_mysql", json_document<A::ArrayLengthForMysql>},
    {A::ArrayLengthForPostgres, "json.array_length_for_postgres", json_document<A::ArrayLengthForPostgres>},
    {A::MergePatchAsPatch, "json.merge_patch_as_patch", json_document<A::MergePatchAsPatch>},
    {A::MergePatchNullForNull, "json.merge_patch_null_for_null", json_document<A::MergePatchNullForNull>},
    {A::LengthByType, "json.length_by_type", json_document<A::LengthByType>},
    {A::QuoteAsToJson, "json.quote_as_to_json", json_document<A::QuoteAsToJson>},
    {A::RemoveAsDeleteAtPath, "json.remove_as_delete_at_path", json_document<A::RemoveAsDeleteAtPath>},
    {A::TypeNamesFromTypeof, "json.type_names_from_typeof", json_document<A::TypeNamesFromTypeof>},
    {A::TypeNamesOfSqlite, "json.type_names_of_sqlite", json_document<A::TypeNamesOfSqlite>},
    {A::TypeNamesOfDuckdbForMysql, "json.type_names_of_duckdb_for_mysql",
     json_document<A::TypeNamesOfDuckdbForMysql>},
    {A::TypeNamesOfDuckdbForSqlite, "json.type_names_of_duckdb_for_sqlite",
     json_document<A::TypeNamesOfDuckdbForSqlite>},
    {A::KeysOfObjectsOnly, "json.keys_of_objects_only", json_function<A::KeysOfObjectsOnly>},
    {A::TextArrayPathAsJsonPointer, "json.text_array_path_as_json_pointer", text_array_path_as_json_pointer},
    {A::RemoveByMergePatch, "json.remove_by_merge_patch", json_document<A::RemoveByMergePatch>},
    {A::MergePatchOfLiteralPatches, "json.merge_patch_of_literal_patches",
     json_document<A::MergePatchOfLiteralPatches>},
    {A::KeysOfObjectsByEach, "json.keys_of_objects_by_each", json_function<A::KeysOfObjectsByEach>},
    {A::MergePatchNullDocumentFolded, "json.merge_patch_null_document_folded",
     json_document<A::MergePatchNullDocumentFolded>},
    {A::ObjectAggNodeAsObjectAgg, "json.object_agg_node_as_object_agg",
     json_function<A::ObjectAggNodeAsObjectAgg>},
    {A::ObjectAggNodeAsGroupObject, "json.object_agg_node_as_group_object",
     json_function<A::ObjectAggNodeAsGroupObject>},
    {A::ObjectAggNodeReported, "json.object_agg_node_reported", json_function<A::ObjectAggNodeReported>},
    {A::EqualsAsJsonbEquality, "json.equals_as_jsonb_equality", json_document<A::EqualsAsJsonbEquality>},
    {A::MergePreserveAsJsonbConcat, "json.merge_preserve_as_jsonb_concat",
     json_document<A::MergePreserveAsJsonbConcat>},
    {A::DepthByJsonMembers, "json.depth_by_json_members", json_document<A::DepthByJsonMembers>},
    {A::DepthByEachWalk, "json.depth_by_each_walk", json_document<A::DepthByEachWalk>},
    {A::ContainsScalarsByArrayWalk, "json.contains_scalars_by_array_walk",
     json_document<A::ContainsScalarsByArrayWalk>},
    {A::ContainsScalarsByEachWalk, "json.contains_scalars_by_each_walk",
     json_document<A::ContainsScalarsByEachWalk>},
    {A::ContainsScalarsByTypedEachWalk, "json.contains_scalars_by_typed_each_walk",
     json_document<A::ContainsScalarsByTypedEachWalk>},
    {A::OverlapsScalarsByEachWalk, "json.overlaps_scalars_by_each_walk",
     json_document<A::OverlapsScalarsByEachWalk>},
    {A::OverlapsScalarsByTypedEachWalk, "json.overlaps_scalars_by_typed_each_walk",
     json_document<A::OverlapsScalarsByTypedEachWalk>},
    {A::PatchAsMergePatchOfLiteral, "json.patch_as_merge_patch_of_literal",
     json_document<A::PatchAsMergePatchOfLiteral>},
    {A::ScalarExtractPathWithoutRoot, "json.scalar_extract_path_without_root",
     scalar_extract_path_without_root},
    {A::VariantPathAsJsonPath, "json.variant_path_as_json_path", variant_path_as_json_path,
     KindSet{K::JSONExtract}},
    {A::MysqlExtractionAsText, "json.mysql_extraction_as_text", mysql_extraction_as_text,
     KindSet{K::JsonExtract}},
    {A::SqliteExtractionAsValue, "json.sqlite_extraction_as_value", sqlite_extraction_as_value,
     KindSet{K::JsonExtract}},
    {A::SqlitePathLabelsForMysql, "json.sqlite_path_labels_for_mysql", sqlite_path_labels_for_mysql,
     KindSet{K::JsonExtract, K::JsonExtractScalar}},
    {A::SqlitePathAsPostgresKeys, "json.sqlite_path_as_postgres_keys", sqlite_path_as_postgres_keys,
     KindSet{K::JsonExtract, K::JsonExtractScalar}},
    {A::SqliteStarLabelsAsPointer, "json.sqlite_star_labels_as_pointer", sqlite_star_labels_as_pointer,
     KindSet{K::JsonExtract, K::JsonExtractScalar}},
    {A::ScalarExtractToClickHouseNullAsText, "json.scalar_extract_to_click_house_null_as_text",
     extract_to_clickhouse_of<ScalarNulls::JsonNullAsText>, KindSet{K::JsonExtractScalar}},
    {A::ScalarExtractToClickHouseScalarsOnly, "json.scalar_extract_to_click_house_scalars_only",
     extract_to_clickhouse_of<ScalarNulls::ContainersAreNull>, KindSet{K::JsonExtractScalar}},
    {A::ExtractAsTextToClickHouse, "json.extract_as_text_to_click_house", extract_as_text_to_clickhouse,
     KindSet{K::JsonExtract}},
    {A::PostgresKeysAsBracketPath, "json.postgres_keys_as_bracket_path", postgres_keys_as_bracket_path,
     KindSet{K::JsonExtract, K::JsonExtractScalar, K::JsonExtractPath}},
    {A::PostgresKeysAsQuotedPath, "json.postgres_keys_as_quoted_path", postgres_keys_as_quoted_path,
     KindSet{K::JsonExtract, K::JsonExtractScalar, K::JsonExtractPath}},
    {A::PostgresTextArrayAsJsonPath, "json.postgres_text_array_as_json_path",
     postgres_text_array_as_json_path,
     KindSet{K::JsonExtract, K::JsonExtractScalar, K::JsonExtractPath, K::Function}},
    {A::PostgresRunTimePathReported, "json.postgres_run_time_path_reported", postgres_run_time_path_reported,
     KindSet{K::JsonExtractScalar, K::JsonExtractPath}},
    {A::JsonPathArrowsAsPostgresKeys, "json.json_path_arrows_as_postgres_keys",
     json_path_arrows_as_postgres_keys, KindSet{K::JsonExtract, K::JsonExtractScalar}},
});

static_assert(actions_in_order(kActions));

}  // namespace

Result<Expression> normalize_json(JsonAction action, Expression node, const NormalizationContext& c) {
  return run_action(kActions, action, std::move(node), c);
}

std::string_view json_action_name(JsonAction action) { return action_name(kActions, action); }

}  // namespace tarnwick
