// JSON document calls between dialect families, each written in the
// target's own terms where that form gives the source's values:
//   - an array's length (SQLite's and DuckDB's json_array_length: 0 for a
//     value that is no array) for MySQL, whose JSON_LENGTH counts the
//     members of an object and takes a scalar for one, and for PostgreSQL,
//     whose JSON_ARRAY_LENGTH refuses anything but an array;
//   - MySQL's JSON_MERGE_PATCH for SQLite, whose json_patch merges two
//     documents by the same rules;
//   - JSON_QUOTE of a text for PostgreSQL, as the text of its to_json;
//   - JSON_REMOVE at literal paths for PostgreSQL, as #- of each path's
//     keys;
//   - MySQL's JSON_TYPE names for PostgreSQL, read from json_typeof and,
//     for a number, from how it is written.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/collections_json_access.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "normalization/json.h"
#include "text.h"
#include "transforms/json_path_text.h"
#include "tree/build.h"

namespace tarnwick {

using K = Kind;
using DT = ast::DataType;

namespace {

template <Kind Of>
using Rec = typename ast::KindRecord<Of>::type;

std::vector<Expression> args_list(Expression a) {
  std::vector<Expression> v;
  v.push_back(std::move(a));
  return v;
}
std::vector<Expression> args_list(Expression a, Expression b) {
  std::vector<Expression> v;
  v.push_back(std::move(a));
  v.push_back(std::move(b));
  return v;
}

Expression call_of(std::string_view name, std::vector<Expression> args) {
  return make_named_function(name, std::move(args));
}

Expression when_then_else(Expression when, Expression then, std::optional<Expression> otherwise) {
  ast::Case c;
  c.whens.emplace_back(std::move(when), std::move(then));
  if (otherwise) c.else_ = std::move(*otherwise);
  return Expression::make<K::Case>(std::move(c));
}

// Whether a path text is one MySQL reads as the source does: rooted, with
// no wildcard, no '#' (SQLite's count from the end) and no 'last'.
bool plain_rooted_path(std::string_view path) {
  return path.starts_with('$') && path.find_first_of("*#") == std::string_view::npos &&
         path.find("last") == std::string_view::npos;
}

// json_array_length(v) for MySQL: the length of an array, 0 for any other
// value, NULL for NULL (and where a path finds nothing).
Result<Expression> array_length_for_mysql(Expression node, const NormalizationContext& c) {
  Expression value;
  if (auto* u = node.get_if<K::JsonArrayLength>()) {
    value = std::move(u->this_);
  } else if (auto* f = node.get_if<K::Function>(); f && f->args.size() == 2) {
    const std::string* path = plain_string_text(f->args[1]);
    if (!path || !plain_rooted_path(*path)) return node;
    value = call_of("JSON_EXTRACT", args_list(std::move(f->args[0]), std::move(f->args[1])));
  } else {
    return node;
  }
  TW_TRY(Expression typed, c.copy(value));
  TW_TRY(Expression counted, c.copy(value));
  ast::Case length;
  length.whens.emplace_back(
      make_binary<K::Eq>(call_of("JSON_TYPE", args_list(std::move(typed))), make_string_literal("ARRAY")),
      call_of("JSON_LENGTH", args_list(std::move(counted))));
  length.whens.emplace_back(make_not(make_is_null(std::move(value))), make_number_literal(std::int64_t{0}));
  return Expression::make<K::Case>(std::move(length));
}

// json_array_length(doc) for PostgreSQL, whose JSON_ARRAY_LENGTH stops the
// query at anything but an array:
//   CASE WHEN JSON_TYPEOF(v) = 'array' THEN JSON_ARRAY_LENGTH(v)
//        WHEN v IS NOT NULL THEN 0 END,   v = CAST(doc AS JSON)
// (the form with a path is the source side's, read_sqlite_json_array_length_for_postgres).
Result<Expression> array_length_for_postgres(Expression node, const NormalizationContext& c) {
  auto* u = node.get_if<K::JsonArrayLength>();
  if (!u) return node;
  Expression value = make_cast(std::move(u->this_), DT{DT::Json{}});
  TW_TRY(Expression typed, c.copy(value));
  TW_TRY(Expression counted, c.copy(value));
  ast::Case length;
  length.whens.emplace_back(
      make_binary<K::Eq>(call_of("JSON_TYPEOF", args_list(std::move(typed))), make_string_literal("array")),
      call_of("JSON_ARRAY_LENGTH", args_list(std::move(counted))));
  length.whens.emplace_back(make_not(make_is_null(std::move(value))), make_number_literal(std::int64_t{0}));
  return Expression::make<K::Case>(std::move(length));
}

// JSON_MERGE_PATCH(a, b, c) as json_patch(json_patch(a, b), c).
Result<Expression> merge_patch_as_patch(Expression node, const NormalizationContext&) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() < 2) return node;
  std::vector<Expression> args = std::move(f->args);
  Expression merged = std::move(args[0]);
  for (std::size_t i = 1; i < args.size(); ++i)
    merged = call_of("JSON_PATCH", args_list(std::move(merged), std::move(args[i])));
  return merged;
}

// JSON_QUOTE(s) as CAST(TO_JSON(CAST(s AS TEXT)) AS TEXT): a text quoted
// and escaped as a JSON string, NULL for NULL. (SQLite's quotes a NULL as
// the text null and a number as its JSON number: its rows hand over a
// literal text only.)
Result<Expression> quote_as_to_json(Expression node, const NormalizationContext&) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() != 1) return node;
  Expression text = make_cast(std::move(f->args[0]), DT{DT::Text{}});
  return make_cast(call_of("TO_JSON", args_list(std::move(text))), DT{DT::Text{}});
}

// The keys of a literal path as PostgreSQL's #- reads them ('$.a[0]' ->
// a, 0); none for a path with a step it would read otherwise (a wildcard,
// a count from the end, an escape in a quoted name, the root alone).
std::optional<std::vector<std::string>> removal_keys(std::string_view path) {
  if (!plain_rooted_path(path)) return std::nullopt;
  JsonPathSteps steps(path);
  std::vector<std::string> keys;
  JsonPathStep step;
  while (steps.next(step)) {
    if (!step.closed) return std::nullopt;
    if (step.kind == JsonPathStep::Kind::Bracket) {
      // An index of digits; a quoted key in brackets is read as a member,
      // which #- would take for an index where it is all digits.
      const std::string& k = step.content;
      if (step.quoted || k.empty() || k.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
      keys.push_back(k);
      continue;
    }
    if (!step.dotted && step.kind == JsonPathStep::Kind::Name) return std::nullopt;
    const std::string_view name = step.name;
    if (name.empty() || name.find('\\') != std::string_view::npos) return std::nullopt;
    // A member named by digits is an index to #- when it meets an array.
    if (name.find_first_not_of("0123456789") == std::string_view::npos) return std::nullopt;
    keys.emplace_back(name);
  }
  if (keys.empty()) return std::nullopt;
  return keys;
}

// JSON_REMOVE(doc, p1, p2) as CAST(doc AS JSONB) #- ARRAY[keys of p1] #-
// ARRAY[keys of p2]: each path removed from what the one before left.
Result<Expression> remove_as_delete_at_path(Expression node, const NormalizationContext&) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() < 2) return node;
  std::vector<std::vector<std::string>> paths;
  for (std::size_t i = 1; i < f->args.size(); ++i) {
    const std::string* text = plain_string_text(f->args[i]);
    if (!text) return node;
    std::optional<std::vector<std::string>> keys = removal_keys(*text);
    if (!keys) return node;
    paths.push_back(std::move(*keys));
  }
  Expression doc = make_cast(std::move(f->args[0]), DT{DT::JsonB{}});
  for (std::vector<std::string>& keys : paths) {
    Rec<K::ArrayFunc> array;
    for (std::string& k : keys) array.expressions.push_back(make_string_literal(std::move(k)));
    doc = make_binary<K::JSONBDeleteAtPath>(std::move(doc), Expression::make<K::ArrayFunc>(std::move(array)));
  }
  return doc;
}

// MySQL's JSON_TYPE(j) for PostgreSQL:
//   CASE JSON_TYPEOF(v) WHEN 'object' THEN 'OBJECT' ... WHEN 'number' THEN
//     CASE WHEN CAST(v AS TEXT) LIKE '%.%' THEN 'DOUBLE' ELSE 'INTEGER' END END
// where v = CAST(CAST(j AS TEXT) AS JSON), which keeps a number as written:
// MySQL names a number with a decimal point DOUBLE and any other INTEGER.
Result<Expression> json_type_names_from_typeof(Expression node, const NormalizationContext& c) {
  auto* t = node.get_if<K::JsonType>();
  if (!t) return node;
  Expression j = std::move(t->this_);
  if (!plain_string_text(j)) j = make_cast(std::move(j), DT{DT::Text{}});
  Expression value = make_cast(std::move(j), DT{DT::Json{}});
  TW_TRY(Expression written, c.copy(value));
  Expression number = when_then_else(
      make_binary<K::Like>(make_cast(std::move(written), DT{DT::Text{}}), make_string_literal("%.%")),
      make_string_literal("DOUBLE"), make_string_literal("INTEGER"));
  ast::Case named;
  named.operand = call_of("JSON_TYPEOF", args_list(std::move(value)));
  constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"object", "OBJECT"}, {"array", "ARRAY"}, {"string", "STRING"}, {"boolean", "BOOLEAN"}, {"null", "NULL"},
  };
  for (const auto& [pg, mysql] : kNames)
    named.whens.emplace_back(make_string_literal(std::string(pg)), make_string_literal(std::string(mysql)));
  named.whens.emplace_back(make_string_literal("number"), std::move(number));
  return Expression::make<K::Case>(std::move(named));
}

}  // namespace

Result<Expression> normalize_json_document(JsonAction action, Expression node, const NormalizationContext& c) {
  switch (action) {
    case JsonAction::ArrayLengthForMysql:
      return array_length_for_mysql(std::move(node), c);
    case JsonAction::ArrayLengthForPostgres:
      return array_length_for_postgres(std::move(node), c);
    case JsonAction::MergePatchAsPatch:
      return merge_patch_as_patch(std::move(node), c);
    case JsonAction::QuoteAsToJson:
      return quote_as_to_json(std::move(node), c);
    case JsonAction::RemoveAsDeleteAtPath:
      return remove_as_delete_at_path(std::move(node), c);
    case JsonAction::TypeNamesFromTypeof:
      return json_type_names_from_typeof(std::move(node), c);
    default:
      return node;
  }
}

}  // namespace tarnwick
