// JSON document calls between dialect families, each written in the
// target's own terms where that form gives the source's values:
//   - an array's length (SQLite's and DuckDB's json_array_length: 0 for a
//     value that is no array) for MySQL, whose JSON_LENGTH counts the
//     members of an object and takes a scalar for one, and for PostgreSQL,
//     whose JSON_ARRAY_LENGTH refuses anything but an array;
//   - merge patches: MySQL's JSON_MERGE_PATCH for SQLite, whose json_patch
//     merges two documents by the same rules, and MySQL's and SQLite's for
//     DuckDB with the NULL the sources give for a NULL operand;
//   - MySQL's JSON_LENGTH for PostgreSQL and DuckDB, by the value's type;
//   - JSON_QUOTE of a text for PostgreSQL, as the text of its to_json;
//   - JSON_REMOVE at literal paths for PostgreSQL, as #- of each path's
//     keys;
//   - MySQL's JSON_TYPE names for PostgreSQL, read from json_typeof and,
//     for a number, from how it is written.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/categories.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/json.h"
#include "normalization/routing.h"
#include "transforms/json_path_text.h"
#include "tree/build.h"

namespace tarnwick {

using K = Kind;
using DT = ast::DataType;

namespace {

template <Kind Of>
using Rec = typename ast::KindRecord<Of>::type;

Expression when_then_else(Expression when, Expression then, std::optional<Expression> otherwise) {
  ast::Case c;
  c.whens.emplace_back(std::move(when), std::move(then));
  if (otherwise) c.else_ = std::move(*otherwise);
  return Expression::make<K::Case>(std::move(c));
}

// Whether a path text is one MySQL and PostgreSQL read as the source does:
// rooted, with no wildcard, no '#' (SQLite's count from the end) and no
// 'last' (a key holding the word is declined too).
bool plain_rooted_path(std::string_view path) {
  return path.starts_with('$') && path.find_first_of("*#") == std::string_view::npos &&
         path.find("last") == std::string_view::npos;
}

// CASE WHEN TYPE(v) = 'array' THEN LENGTH(v) WHEN v IS NOT NULL THEN 0 END,
// with the target's type call, array name and length call.
Result<Expression> array_length_case(Expression value, std::string_view type_call, std::string_view array,
                                     std::string_view length_call, const NormalizationContext& c) {
  TW_TRY(Expression typed, c.copy(value));
  TW_TRY(Expression counted, c.copy(value));
  ast::Case length;
  length.whens.emplace_back(
      make_binary<K::Eq>(make_named_function(type_call, make_expression_list(std::move(typed))),
                         make_string_literal(std::string(array))),
      make_named_function(length_call, make_expression_list(std::move(counted))));
  length.whens.emplace_back(make_not(make_is_null(std::move(value))), make_number_literal(std::int64_t{0}));
  return Expression::make<K::Case>(std::move(length));
}

// json_array_length(v) for MySQL: the length of an array, 0 for any other
// value, NULL for NULL (and where a path finds nothing).
Result<Expression> array_length_for_mysql(Expression node, const NormalizationContext& c) {
  if (auto* u = node.get_if<K::JsonArrayLength>())
    return array_length_case(std::move(u->this_), "JSON_TYPE", "ARRAY", "JSON_LENGTH", c);
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() != 2) return node;
  const std::string* path = plain_string_text(f->args[1]);
  if (!path || !plain_rooted_path(*path)) return node;
  return array_length_case(
      make_named_function("JSON_EXTRACT", make_expression_list(std::move(f->args[0]), std::move(f->args[1]))),
      "JSON_TYPE", "ARRAY", "JSON_LENGTH", c);
}

// SQLite's json_array_length(doc, path) for PostgreSQL: the value is found
// first, v = CAST(doc AS JSON) -> path, in the target's extraction (the
// extraction's own rule), then
//   CASE WHEN JSON_TYPEOF(v) = 'array' THEN JSON_ARRAY_LENGTH(v)
//        WHEN NOT v IS NULL THEN 0 END
Result<Expression> array_length_at_path_for_postgres(Expression node, const NormalizationContext& c) {
  auto& f = node.get<K::Function>();
  if (f.quoted || !f.qualified_name.empty() || f.args.size() != 2) return node;
  ast::JsonExtractFunc at;
  at.this_ = make_cast(std::move(f.args[0]), DT{DT::Json{}});
  at.path = std::move(f.args[1]);
  at.arrow_syntax = true;
  Expression extract = Expression::make<K::JsonExtract>(std::move(at));
  const Route extraction = route(extract, c);
  TW_TRY(const Expression value, run_route(extraction, std::move(extract), c));
  TW_TRY(Expression typed, c.copy(value));
  TW_TRY(Expression counted, c.copy(value));
  TW_TRY(Expression tested, c.copy(value));
  ast::UnaryOp present;
  present.this_ = make_binary<K::Is>(std::move(tested), Expression::make<K::Null>());
  ast::Case length;
  length.whens.emplace_back(
      make_binary<K::Eq>(make_named_function("JSON_TYPEOF", make_expression_list(std::move(typed))),
                         make_string_literal("array")),
      make_named_function("JSON_ARRAY_LENGTH", make_expression_list(std::move(counted))));
  length.whens.emplace_back(Expression::make<K::Not>(std::move(present)),
                            make_number_literal(std::int64_t{0}));
  return Expression::make<K::Case>(std::move(length));
}

// json_array_length(doc) for PostgreSQL, whose JSON_ARRAY_LENGTH stops the
// query at anything but an array: the same CASE over v = CAST(doc AS JSON);
// the call with a path as above.
Result<Expression> array_length_for_postgres(Expression node, const NormalizationContext& c) {
  if (node.is(K::Function)) return array_length_at_path_for_postgres(std::move(node), c);
  auto* u = node.get_if<K::JsonArrayLength>();
  if (!u) return node;
  return array_length_case(make_cast(std::move(u->this_), DT{DT::Json{}}), "JSON_TYPEOF", "array",
                           "JSON_ARRAY_LENGTH", c);
}

// JSON_MERGE_PATCH(a, b, c) as json_patch(json_patch(a, b), c).
Result<Expression> merge_patch_as_patch(Expression node, const NormalizationContext&) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() < 2) return node;
  std::vector<Expression> args = std::move(f->args);
  Expression merged = std::move(args[0]);
  for (std::size_t i = 1; i < args.size(); ++i)
    merged = make_named_function("JSON_PATCH", make_expression_list(std::move(merged), std::move(args[i])));
  return merged;
}

// A merge patch for DuckDB, whose JSON_MERGE_PATCH reads a NULL operand as
// the JSON null (a NULL document takes the patch, a NULL patch in the middle
// starts again from null) where the sources give NULL, and takes no number:
//   CASE WHEN a IS NULL OR b IS NULL THEN NULL
//        ELSE JSON_MERGE_PATCH(CAST(a AS JSON), CAST(b AS JSON)) END
// (a literal needs no test, a literal text no cast).
Result<Expression> merge_patch_null_for_null(Expression node, const NormalizationContext& c) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() < 2) return node;
  std::optional<Expression> any_null;
  for (Expression& a : f->args) {
    if (plain_string_text(a)) continue;
    if (!number_text(a)) {
      TW_TRY(Expression tested, c.copy(a));
      Expression test = make_is_null(std::move(tested));
      any_null = any_null ? make_binary<K::Or>(std::move(*any_null), std::move(test)) : std::move(test);
    }
    a = make_cast(std::move(a), DT{DT::Json{}});
  }
  Expression merged = make_named_function("JSON_MERGE_PATCH", std::move(f->args));
  if (!any_null) return merged;
  return when_then_else(std::move(*any_null), Expression::unit(K::Null), std::move(merged));
}

// MySQL's JSON_LENGTH(j): the elements of an array, the members of an
// object, 1 for a scalar (the JSON null too), NULL for NULL:
//   CASE WHEN TYPE(v) = 'array' THEN JSON_ARRAY_LENGTH(v)
//        WHEN TYPE(v) = 'object' THEN <members of v>
//        WHEN v IS NOT NULL THEN 1 END
// with the target's type call and names, v = j as JSON (a value of another
// type through its text, as MySQL reads it). PostgreSQL counts the members
// as the values its JSON path '$.*' finds, DuckDB as its keys.
Result<Expression> length_by_type(Expression node, const NormalizationContext& c) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() != 1) return node;
  const JsonContainerTypes& types = target_row(c).json_value_container_types;
  if (types.type_call.empty()) return node;
  const bool path_members = writes_json_calls(c, JsonCallStyle::ExtractPathCalls);
  Expression j = std::move(f->args[0]);
  if (path_members && !plain_string_text(j)) j = make_cast(std::move(j), DT{DT::Text{}});
  Expression value = make_cast(std::move(j), DT{DT::Json{}});
  auto copy = [&]() { return c.copy(value); };
  TW_TRY(Expression typed_array, copy());
  TW_TRY(Expression typed_object, copy());
  TW_TRY(Expression elements, copy());
  TW_TRY(Expression members, copy());
  Expression member_count =
      path_members
          ? make_named_function("JSONB_ARRAY_LENGTH",
                                make_expression_list(make_named_function(
                                    "JSONB_PATH_QUERY_ARRAY",
                                    make_expression_list(make_cast(std::move(members), DT{DT::JsonB{}}),
                                                         make_string_literal("$.*")))))
          : make_named_function("LEN", make_expression_list(make_named_function(
                                           "JSON_KEYS", make_expression_list(std::move(members)))));
  ast::Case length;
  length.whens.emplace_back(
      make_binary<K::Eq>(make_named_function(types.type_call, make_expression_list(std::move(typed_array))),
                         make_string_literal(std::string(types.array))),
      make_named_function("JSON_ARRAY_LENGTH", make_expression_list(std::move(elements))));
  length.whens.emplace_back(
      make_binary<K::Eq>(make_named_function(types.type_call, make_expression_list(std::move(typed_object))),
                         make_string_literal(std::string(types.object))),
      std::move(member_count));
  length.whens.emplace_back(make_not(make_is_null(std::move(value))), make_number_literal(std::int64_t{1}));
  return Expression::make<K::Case>(std::move(length));
}

// JSON_QUOTE(s) as CAST(TO_JSON(CAST(s AS TEXT)) AS TEXT): a text quoted
// and escaped as a JSON string, NULL for NULL. (SQLite's quotes a NULL as
// the text null and a number as its JSON number: its rows hand over a
// literal text only.)
Result<Expression> quote_as_to_json(Expression node, const NormalizationContext&) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() != 1) return node;
  Expression text = make_cast(std::move(f->args[0]), DT{DT::Text{}});
  return make_cast(make_named_function("TO_JSON", make_expression_list(std::move(text))), DT{DT::Text{}});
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
// ARRAY[keys of p2]: each path removed from what the one before left. (A
// member step that meets an array stops the PostgreSQL query, where MySQL
// leaves the document as it is.)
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
  named.operand = make_named_function("JSON_TYPEOF", make_expression_list(std::move(value)));
  constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"object", "OBJECT"},   {"array", "ARRAY"}, {"string", "STRING"},
      {"boolean", "BOOLEAN"}, {"null", "NULL"},
  };
  for (const auto& [pg, mysql] : kNames)
    named.whens.emplace_back(make_string_literal(std::string(pg)), make_string_literal(std::string(mysql)));
  named.whens.emplace_back(make_string_literal("number"), std::move(number));
  return Expression::make<K::Case>(std::move(named));
}

}  // namespace

Result<Expression> normalize_json_document(JsonAction action, Expression node,
                                           const NormalizationContext& c) {
  switch (action) {
    case JsonAction::ArrayLengthForMysql:
      return array_length_for_mysql(std::move(node), c);
    case JsonAction::ArrayLengthForPostgres:
      return array_length_for_postgres(std::move(node), c);
    case JsonAction::MergePatchAsPatch:
      return merge_patch_as_patch(std::move(node), c);
    case JsonAction::MergePatchNullForNull:
      return merge_patch_null_for_null(std::move(node), c);
    case JsonAction::LengthByType:
      return length_by_type(std::move(node), c);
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
