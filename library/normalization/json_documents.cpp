// JSON document calls between dialect families, each written in the
// target's own terms where that form gives the source's values:
//   - an array's length (SQLite's and DuckDB's json_array_length: 0 for a
//     value that is no array) for MySQL, whose JSON_LENGTH counts the
//     members of an object and takes a scalar for one, and for PostgreSQL,
//     whose JSON_ARRAY_LENGTH refuses anything but an array;
//   - merge patches: MySQL's JSON_MERGE_PATCH for SQLite, whose json_patch
//     merges two documents by the same rules, and MySQL's and SQLite's for
//     DuckDB with the NULL the sources give for a NULL operand;
//   - MySQL's JSON_MERGE_PATCH of literal patches for PostgreSQL, each
//     member of a patch applied to the document by jsonb's operators;
//   - MySQL's JSON_LENGTH for PostgreSQL and DuckDB, by the value's type;
//   - JSON_QUOTE of a text for PostgreSQL, as the text of its to_json;
//   - JSON_REMOVE at literal paths for PostgreSQL, as #- of each path's
//     keys where each step meets its kind of value, and for DuckDB by a
//     merge patch;
//   - MySQL's JSON_TYPE names for PostgreSQL, read from json_typeof and,
//     for a number, from how it is written;
//   - MySQL's JSON_EQUALS for PostgreSQL, as the equality of two jsonb;
//   - MySQL's JSON_MERGE_PRESERVE for PostgreSQL, as jsonb's || where one
//     of the first two documents is a literal that is no object;
//   - MySQL's JSON_DEPTH, as a walk over the document's values in a
//     recursive CTE (json's elements and members for PostgreSQL, JSON_EACH
//     for SQLite and DuckDB);
//   - SQLite's json_patch of a literal patch for MySQL's JSON_MERGE_PATCH;
//   - MySQL's JSON_CONTAINS (at a literal path too) and JSON_OVERLAPS of a
//     literal scalar candidate (or an array of them), as a walk through the
//     target's arrays.
#include <cctype>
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
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "json_string.h"
#include "normalization/aggregate_actions.h"
#include "normalization/builders.h"
#include "normalization/categories.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/json.h"
#include "normalization/routing.h"
#include "text.h"
#include "transforms/json_path_text.h"
#include "transforms/refusal.h"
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
  // The extraction is built here, no extraction of the source's.
  NormalizationContext built = c;
  built.built = true;
  const Route extraction = route(extract, built);
  TW_TRY(const Expression value, run_route(extraction, std::move(extract), built));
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

// The first operands of MySQL's merge patch while the document is the NULL
// literal, folded into one: a NULL document patched by an object stays NULL,
// patched by any other value becomes that value (MariaDB's reading), and a
// patch whose kind the text does not show is tested,
//   CASE WHEN <type call>(p) = <object> THEN NULL ELSE p END.
// Gives false where the folded document is all that is left.
Result<bool> fold_null_documents(std::vector<Expression>& args, std::string_view type_call,
                                 std::string_view object, const NormalizationContext& c) {
  while (args.size() > 1 && args[0].is(K::Null)) {
    Expression patch = std::move(args[1]);
    args.erase(args.begin() + 1);
    if (patch.is(K::Null)) continue;
    if (const std::string* text = plain_string_text(patch)) {
      const std::size_t first = text->find_first_not_of(" \t\r\n");
      if (first == std::string::npos || (*text)[first] != '{') args[0] = std::move(patch);
      continue;
    }
    TW_TRY(Expression typed, c.copy(patch));
    args[0] = when_then_else(
        make_binary<K::Eq>(make_named_function(type_call, make_expression_list(std::move(typed))),
                           make_string_literal(std::string(object))),
        Expression::unit(K::Null), std::move(patch));
  }
  return args.size() > 1;
}

// JSON_MERGE_PATCH(a, b, c) as json_patch(json_patch(a, b), c), a NULL
// document first folded (fold_null_documents).
Result<Expression> merge_patch_as_patch(Expression node, const NormalizationContext& c) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() < 2) return node;
  std::vector<Expression> args = std::move(f->args);
  TW_TRY(const bool patches_left, fold_null_documents(args, "JSON_TYPE", "object", c));
  if (!patches_left) {
    if (args[0].is(K::Null)) return std::move(args[0]);
    return make_named_function("JSON", make_expression_list(std::move(args[0])));
  }
  Expression merged = std::move(args[0]);
  for (std::size_t i = 1; i < args.size(); ++i)
    merged = make_named_function("JSON_PATCH", make_expression_list(std::move(merged), std::move(args[i])));
  return merged;
}

// A merge patch for DuckDB, whose JSON_MERGE_PATCH reads a NULL operand as
// the JSON null (a NULL document takes the patch, a NULL patch in the middle
// starts again from null) where the sources give NULL, and takes no number:
//   CASE WHEN a IS NULL OR b IS NULL THEN NULL
//        ELSE JSON_MERGE_PATCH(<a as an object>, CAST(b AS JSON)) END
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
  // DuckDB keeps a patch's null members where the document is no object
  // (the patch of [1] by {"a": null} is {"a": null}): a document that may
  // be none is read as {} first, which an object patch is merged into as
  // the RFC reads it and a patch of another value replaces.
  std::vector<Expression> args = std::move(f->args);
  Expression merged = std::move(args[0]);
  bool object = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (!object) {
      TW_TRY(Expression typed, c.copy(merged));
      merged = when_then_else(
          make_binary<K::Eq>(make_named_function("JSON_TYPE", make_expression_list(std::move(typed))),
                             make_string_literal("OBJECT")),
          std::move(merged), make_cast(make_string_literal("{}"), DT{DT::Json{}}));
    }
    const Expression* patch = &args[i];
    if (const auto* cast = patch->get_if<K::Cast>()) patch = &cast->this_;
    const std::string* text = plain_string_text(*patch);
    const std::size_t first = text ? text->find_first_not_of(" \t\r\n") : std::string::npos;
    object = first != std::string::npos && (*text)[first] == '{';
    merged =
        make_named_function("JSON_MERGE_PATCH", make_expression_list(std::move(merged), std::move(args[i])));
  }
  if (!any_null) return merged;
  return when_then_else(std::move(*any_null), Expression::unit(K::Null), std::move(merged));
}

// MySQL's merge patch for DuckDB: a NULL document first folded
// (fold_null_documents), then the form of merge_patch_null_for_null.
Result<Expression> merge_patch_null_document_folded(Expression node, const NormalizationContext& c) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() < 2) return node;
  TW_TRY(const bool patches_left, fold_null_documents(f->args, "JSON_TYPE", "OBJECT", c));
  if (patches_left) return merge_patch_null_for_null(std::move(node), c);
  if (f->args[0].is(K::Null)) return std::move(f->args[0]);
  return make_cast(std::move(f->args[0]), DT{DT::Json{}});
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

// One step of a removal path: a member's name or an array's index.
struct RemovalStep {
  std::string key;
  bool index = false;
};

// The steps of a literal removal path ('$.a[0]' -> member a, index 0);
// none for a path with a step read otherwise (a wildcard, a count from the
// end, an escape in a quoted name, the root alone).
std::optional<std::vector<RemovalStep>> removal_steps(std::string_view path) {
  if (!plain_rooted_path(path)) return std::nullopt;
  JsonPathSteps steps(path);
  std::vector<RemovalStep> out;
  JsonPathStep step;
  while (steps.next(step)) {
    if (!step.closed) return std::nullopt;
    if (step.kind == JsonPathStep::Kind::Bracket) {
      // An index of up to nine digits (within every engine's range of an
      // index); a quoted key in brackets is declined.
      const std::string& k = step.content;
      if (step.quoted || k.empty() || k.size() > 9 || k.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
      out.push_back({k, true});
      continue;
    }
    if (!step.dotted && step.kind == JsonPathStep::Kind::Name) return std::nullopt;
    const std::string_view name = step.name;
    if (name.empty() || name.find('\\') != std::string_view::npos) return std::nullopt;
    out.push_back({std::string(name), false});
  }
  if (out.empty()) return std::nullopt;
  return out;
}

// The steps of each literal path after the document; none when a path is
// no literal or is read otherwise.
std::optional<std::vector<std::vector<RemovalStep>>> removal_paths(std::vector<Expression>& args) {
  std::vector<std::vector<RemovalStep>> paths;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string* text = plain_string_text(args[i]);
    if (!text) return std::nullopt;
    std::optional<std::vector<RemovalStep>> steps = removal_steps(*text);
    if (!steps) return std::nullopt;
    paths.push_back(std::move(*steps));
  }
  return paths;
}

// JSON_REMOVE(doc, p1, p2) for PostgreSQL: each path removed from what the
// one before left, d = CAST(doc AS JSONB), as
//   CASE WHEN JSONB_TYPEOF(d) = 'object' AND
//             JSONB_TYPEOF(JSONB_EXTRACT_PATH(d, 'a')) = 'array'
//        THEN d #- ARRAY['a', '0'] ELSE d END
// for '$.a[0]': #- stops the query where a member step meets an array or a
// scalar, and takes an index step for a member of an object, where the
// sources leave the document as it is; the test keeps each step to its
// kind of value.
Result<Expression> remove_as_delete_at_path(Expression node, const NormalizationContext& c) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() < 2) return node;
  std::optional<std::vector<std::vector<RemovalStep>>> paths = removal_paths(f->args);
  if (!paths) return node;
  Expression doc = make_cast(std::move(f->args[0]), DT{DT::JsonB{}});
  for (const std::vector<RemovalStep>& steps : *paths) {
    std::optional<Expression> kinds;
    for (std::size_t j = 0; j < steps.size(); ++j) {
      TW_TRY(Expression level, c.copy(doc));
      if (j > 0) {
        std::vector<Expression> keys;
        keys.push_back(std::move(level));
        for (std::size_t k = 0; k < j; ++k) keys.push_back(make_string_literal(steps[k].key));
        level = make_named_function("JSONB_EXTRACT_PATH", std::move(keys));
      }
      Expression test =
          make_binary<K::Eq>(make_named_function("JSONB_TYPEOF", make_expression_list(std::move(level))),
                             make_string_literal(steps[j].index ? "array" : "object"));
      kinds = kinds ? make_and(std::move(*kinds), std::move(test)) : std::move(test);
    }
    Rec<K::ArrayFunc> array;
    for (const RemovalStep& s : steps) array.expressions.push_back(make_string_literal(s.key));
    TW_TRY(Expression kept, c.copy(doc));
    Expression removed =
        make_binary<K::JSONBDeleteAtPath>(std::move(doc), Expression::make<K::ArrayFunc>(std::move(array)));
    doc = when_then_else(std::move(*kinds), std::move(removed), std::move(kept));
  }
  return doc;
}

// A key as a JSON string: quoted, with its quotes, backslashes and control
// characters escaped.
std::string json_string_text(std::string_view key) {
  std::string out;
  append_json_string(out, key);
  return out;
}

// JSON_REMOVE(doc, p1, p2) for DuckDB, which has no call that removes at a
// path: each path removed from what the one before left, d = CAST(doc AS
// JSON), p the path's members before its last step:
//   a member k:  CASE WHEN JSON_TYPE(d, '$.p') = 'OBJECT'
//                THEN JSON_MERGE_PATCH(d, '{"p": {"k": null}}') ELSE d END
//   an index i:  CASE WHEN JSON_TYPE(d, '$.p') = 'ARRAY'
//                THEN JSON_MERGE_PATCH(d, JSON_OBJECT('p', a)) ELSE d END
// where a, the array without its element i, is CAST(LIST_CONCAT(
// LIST_SLICE(l, 1, i), LIST_SLICE(l, i + 2, JSON_ARRAY_LENGTH(d, '$.p')))
// AS JSON) of l = CAST(JSON_EXTRACT(d, '$.p') AS JSON[]) (a itself at the
// root). A merge patch's null removes the member and leaves every other
// value as it is; a patch's array replaces the one it meets. A path whose
// index is not its last step is declined.
Result<Expression> remove_by_merge_patch(Expression node, const NormalizationContext& c) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() < 2) return node;
  std::optional<std::vector<std::vector<RemovalStep>>> paths = removal_paths(f->args);
  if (!paths) return node;
  for (const std::vector<RemovalStep>& steps : *paths) {
    for (std::size_t j = 0; j + 1 < steps.size(); ++j)
      if (steps[j].index)
        return tarnwick::refuse(std::move(node), c, "JSON_REMOVE at an index before the path's last step");
  }
  Expression doc = make_cast(std::move(f->args[0]), DT{DT::Json{}});
  for (const std::vector<RemovalStep>& steps : *paths) {
    const RemovalStep& last = steps.back();
    std::string parent = "$";
    for (std::size_t j = 0; j + 1 < steps.size(); ++j) append_json_path_segment(parent, steps[j].key, false);
    auto at_parent = [&](std::string_view name) -> Result<Expression> {
      TW_TRY(Expression d, c.copy(doc));
      return make_named_function(name, make_expression_list(std::move(d), make_string_literal(parent)));
    };
    TW_TRY(Expression typed, at_parent("JSON_TYPE"));
    Expression test =
        make_binary<K::Eq>(std::move(typed), make_string_literal(last.index ? "ARRAY" : "OBJECT"));
    TW_TRY(Expression kept, c.copy(doc));
    Expression removed;
    if (!last.index) {
      // {"p1": {"p2": {"k": null}}}: the opening of each level, then the
      // closing braces.
      std::string patch;
      for (const RemovalStep& s : steps) {
        patch += '{';
        patch += json_string_text(s.key);
        patch += ": ";
      }
      patch += "null";
      patch.append(steps.size(), '}');
      removed = make_named_function("JSON_MERGE_PATCH",
                                    make_expression_list(std::move(doc), make_string_literal(patch)));
    } else {
      const std::int64_t i = parse_i64(last.key).value_or(0);
      TW_TRY(Expression found, at_parent("JSON_EXTRACT"));
      TW_TRY(Expression length, at_parent("JSON_ARRAY_LENGTH"));
      Expression list = make_cast(std::move(found), DT{DT::Array{DT{DT::Json{}}, std::nullopt}});
      TW_TRY(Expression list_2, c.copy(list));
      Expression before = make_named_function(
          "LIST_SLICE", make_expression_list(std::move(list), make_number_literal(std::int64_t{1}),
                                             make_number_literal(i)));
      Expression after = make_named_function(
          "LIST_SLICE",
          make_expression_list(std::move(list_2), make_number_literal(i + 2), std::move(length)));
      Expression array = make_cast(
          make_named_function("LIST_CONCAT", make_expression_list(std::move(before), std::move(after))),
          DT{DT::Json{}});
      if (steps.size() == 1) {
        removed = std::move(array);
      } else {
        for (std::size_t j = steps.size() - 1; j-- > 0;)
          array = make_named_function(
              "JSON_OBJECT", make_expression_list(make_string_literal(steps[j].key), std::move(array)));
        removed =
            make_named_function("JSON_MERGE_PATCH", make_expression_list(std::move(doc), std::move(array)));
      }
    }
    doc = when_then_else(std::move(test), std::move(removed), std::move(kept));
  }
  return doc;
}

// A literal merge patch as read: an object's members in their order (a
// member's value a patch itself), or any other JSON value as its text.
struct LiteralPatch {
  bool object = false;
  bool array = false;
  bool null = false;
  std::string text;
  std::vector<std::string> keys;
  std::vector<LiteralPatch> members;
  std::vector<LiteralPatch> elements;
};

// The reader of a literal patch: JSON as RFC 8259 writes it, within a depth
// of nesting. None for a text that is no JSON, for a key with an escape (it
// would be written back as read) and for an object that names a key twice.
class PatchReader {
 public:
  explicit PatchReader(std::string_view text) : text_(text) {}

  std::optional<LiteralPatch> read() {
    LiteralPatch out;
    if (!value(out, 0)) return std::nullopt;
    blanks();
    if (pos_ != text_.size()) return std::nullopt;
    return out;
  }

 private:
  static constexpr int kMaxDepth = 32;

  void blanks() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
      ++pos_;
  }
  bool at(char ch) const { return pos_ < text_.size() && text_[pos_] == ch; }

  // A string; `plain` is cleared when it holds an escape.
  bool string(bool& plain) {
    if (!at('"')) return false;
    ++pos_;
    plain = true;
    while (pos_ < text_.size()) {
      const auto ch = static_cast<unsigned char>(text_[pos_]);
      if (ch == '"') {
        ++pos_;
        return true;
      }
      if (ch < 0x20) return false;
      if (ch == '\\') {
        plain = false;
        if (++pos_ >= text_.size()) return false;
        const char e = text_[pos_];
        if (e == 'u') {
          for (int i = 1; i <= 4; ++i)
            if (pos_ + i >= text_.size() || !std::isxdigit(static_cast<unsigned char>(text_[pos_ + i])))
              return false;
          // jsonb holds no NUL character.
          if (text_.substr(pos_ + 1, 4) == "0000") return false;
          pos_ += 4;
        } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
          return false;
        }
      }
      ++pos_;
    }
    return false;
  }

  bool number() {
    if (at('-')) ++pos_;
    if (at('0')) {
      ++pos_;
    } else {
      if (pos_ >= text_.size() || !is_ascii_digit(text_[pos_])) return false;
      while (pos_ < text_.size() && is_ascii_digit(text_[pos_])) ++pos_;
    }
    if (at('.')) {
      ++pos_;
      if (pos_ >= text_.size() || !is_ascii_digit(text_[pos_])) return false;
      while (pos_ < text_.size() && is_ascii_digit(text_[pos_])) ++pos_;
    }
    if (at('e') || at('E')) {
      ++pos_;
      if (at('+') || at('-')) ++pos_;
      if (pos_ >= text_.size() || !is_ascii_digit(text_[pos_])) return false;
      while (pos_ < text_.size() && is_ascii_digit(text_[pos_])) ++pos_;
    }
    return true;
  }

  bool word(std::string_view w) {
    if (text_.substr(pos_, w.size()) != w) return false;
    pos_ += w.size();
    return true;
  }

  bool value(LiteralPatch& out, int depth) {
    if (depth > kMaxDepth) return false;
    blanks();
    const std::size_t start = pos_;
    bool plain = true;
    if (at('{')) {
      out.object = true;
      ++pos_;
      blanks();
      if (at('}')) {
        ++pos_;
      } else {
        while (true) {
          blanks();
          const std::size_t key_start = pos_;
          if (!string(plain) || !plain) return false;
          std::string key(text_.substr(key_start + 1, pos_ - key_start - 2));
          for (const std::string& k : out.keys)
            if (k == key) return false;
          blanks();
          if (!at(':')) return false;
          ++pos_;
          LiteralPatch member;
          if (!value(member, depth + 1)) return false;
          out.keys.push_back(std::move(key));
          out.members.push_back(std::move(member));
          blanks();
          if (at(',')) {
            ++pos_;
            continue;
          }
          if (!at('}')) return false;
          ++pos_;
          break;
        }
      }
    } else if (at('[')) {
      out.array = true;
      ++pos_;
      blanks();
      if (at(']')) {
        ++pos_;
      } else {
        while (true) {
          LiteralPatch element;
          if (!value(element, depth + 1)) return false;
          out.elements.push_back(element);
          blanks();
          if (at(',')) {
            ++pos_;
            continue;
          }
          if (!at(']')) return false;
          ++pos_;
          break;
        }
      }
    } else if (at('"')) {
      if (!string(plain)) return false;
    } else if (word("null")) {
      out.null = true;
    } else if (!word("true") && !word("false") && !number()) {
      return false;
    }
    out.text = std::string(text_.substr(start, pos_ - start));
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

Expression jsonb_text(std::string text) {
  return make_cast(make_string_literal(std::move(text)), DT{DT::JsonB{}});
}

// A merge patch (RFC 7396) of a literal object p over x, in PostgreSQL's
// jsonb terms: the target t is x where x is an object and {} where it is
// another value (at the top, NULL for NULL, as the sources give),
//   CASE WHEN JSONB_TYPEOF(x) = 'object' THEN x WHEN x IS NOT NULL THEN '{}' END
// then each member of p set to null is removed (t #- ARRAY['k']), the
// members of other values are set by t || '{"k": v, ...}', and those that
// are objects are patched in turn over t's value under the key, by
// t || JSONB_BUILD_OBJECT('k', <patch over JSONB_EXTRACT_PATH(t, 'k')>).
Result<Expression> patched_object(Expression x, const LiteralPatch& p, bool top,
                                  const NormalizationContext& c) {
  TW_TRY(Expression typed, c.copy(x));
  TW_TRY(Expression kept, c.copy(x));
  ast::Case base;
  base.whens.emplace_back(
      make_binary<K::Eq>(make_named_function("JSONB_TYPEOF", make_expression_list(std::move(typed))),
                         make_string_literal("object")),
      std::move(kept));
  if (top)
    base.whens.emplace_back(make_not(make_is_null(std::move(x))), jsonb_text("{}"));
  else
    base.else_ = jsonb_text("{}");
  Expression t = Expression::make<K::Case>(std::move(base));
  std::string values;
  std::vector<Expression> objects;
  for (std::size_t i = 0; i < p.keys.size(); ++i) {
    const std::string& key = p.keys[i];
    const LiteralPatch& member = p.members[i];
    if (member.object) {
      TW_TRY(Expression copied, c.copy(t));
      Expression under = make_named_function(
          "JSONB_EXTRACT_PATH", make_expression_list(std::move(copied), make_string_literal(key)));
      TW_TRY(Expression patched, patched_object(std::move(under), member, false, c));
      objects.push_back(make_string_literal(key));
      objects.push_back(std::move(patched));
    } else if (member.null) {
      Rec<K::ArrayFunc> path;
      path.expressions.push_back(make_string_literal(key));
      t = make_binary<K::JSONBDeleteAtPath>(std::move(t), Expression::make<K::ArrayFunc>(std::move(path)));
    } else {
      values += values.empty() ? "{" : ", ";
      values += json_string_text(key);
      values += ": ";
      values += member.text;
    }
  }
  if (!values.empty()) {
    values += '}';
    t = make_dpipe(std::move(t), jsonb_text(std::move(values)));
  }
  if (!objects.empty())
    t = make_dpipe(std::move(t), make_named_function("JSONB_BUILD_OBJECT", std::move(objects)));
  return t;
}

// MySQL's JSON_MERGE_PATCH(doc, p1, p2) for PostgreSQL, whose jsonb ||
// merges the top level only: each literal patch is applied to what the one
// before gave, in the terms of `patched_object`; a patch that is no object
// is the result (over a NULL too), a NULL patch gives NULL. A patch known
// only at run time, or one that is no JSON, is declined.
Result<Expression> merge_patch_of_literal_patches(Expression node, const NormalizationContext& c) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() < 2) return node;
  std::vector<std::optional<LiteralPatch>> patches;
  for (std::size_t i = 1; i < f->args.size(); ++i) {
    if (f->args[i].is(K::Null)) {
      patches.emplace_back();
      continue;
    }
    const std::string* text = plain_string_text(f->args[i]);
    std::optional<LiteralPatch> read = text ? PatchReader(*text).read() : std::nullopt;
    if (!read)
      return tarnwick::refuse(std::move(node), c, "JSON_MERGE_PATCH of a patch that is no literal JSON text");
    patches.push_back(std::move(read));
  }
  if (const std::string* doc = plain_string_text(f->args[0]); doc && !PatchReader(*doc).read())
    return tarnwick::refuse(std::move(node), c, "JSON_MERGE_PATCH of a document that is no JSON");
  Expression merged = make_cast(std::move(f->args[0]), DT{DT::JsonB{}});
  for (const std::optional<LiteralPatch>& p : patches) {
    if (!p) {
      merged = make_cast(Expression::unit(K::Null), DT{DT::JsonB{}});
    } else if (!p->object) {
      merged = jsonb_text(p->text);
    } else {
      TW_TRY(merged, patched_object(std::move(merged), *p, true, c));
    }
  }
  return merged;
}

// Whether MariaDB's JSON_MERGE_PATCH applies a literal object patch as the
// RFC reads it: it loses a nested merge where the same level of the patch
// removes a member too (by the order of the document's keys), so a level
// holding both an object and a null is refused, at any depth.
bool merge_patch_levels_apart(const LiteralPatch& p) {
  bool objects = false;
  bool nulls = false;
  for (const LiteralPatch& m : p.members) {
    if (m.object && !merge_patch_levels_apart(m)) return false;
    objects = objects || m.object;
    nulls = nulls || m.null;
  }
  return !(objects && nulls);
}

// SQLite's json_patch(doc, patch) for MySQL, as JSON_MERGE_PATCH(doc,
// patch) of a literal patch; a patch that is no object replaces the
// document, where MariaDB also gives it for a NULL document:
//   CASE WHEN doc IS NOT NULL THEN JSON_MERGE_PATCH(doc, patch) END
// A NULL patch gives NULL. A patch known only at run time, or one whose
// level both merges an object and removes a member, is declined.
Result<Expression> patch_as_merge_patch_of_literal(Expression node, const NormalizationContext& c) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() != 2) return node;
  if (f->args[1].is(K::Null)) return Expression::unit(K::Null);
  const std::string* text = plain_string_text(f->args[1]);
  const std::optional<LiteralPatch> patch = text ? PatchReader(*text).read() : std::nullopt;
  if (!patch)
    return tarnwick::refuse(std::move(node), c, "JSON_PATCH of a patch that is no literal JSON text");
  if (!merge_patch_levels_apart(*patch))
    return tarnwick::refuse(std::move(node), c,
                            "JSON_PATCH of a patch that merges an object and removes a member at one level");
  const bool object = patch->object;
  Expression doc = std::move(f->args[0]);
  if (object || doc.is(K::Null)) {
    if (doc.is(K::Null)) return doc;
    return make_named_function("JSON_MERGE_PATCH",
                               make_expression_list(std::move(doc), std::move(f->args[1])));
  }
  TW_TRY(Expression tested, c.copy(doc));
  return when_then_else(
      make_not(make_is_null(std::move(tested))),
      make_named_function("JSON_MERGE_PATCH", make_expression_list(std::move(doc), std::move(f->args[1]))),
      std::nullopt);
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

// SQLite's json_type(j[, path]), the kind of the value as null, true,
// false, integer, real, text, array or object (NULL where the path finds
// nothing), from the target's JSON_TYPE of the value at the path, which
// names the kinds in capitals and after its own types (MySQL's STRING,
// INTEGER, DOUBLE, DECIMAL; DuckDB's VARCHAR, BIGINT, UBIGINT, DOUBLE) and
// a truth BOOLEAN, told apart by its text:
//   CASE JSON_TYPE(v) WHEN 'OBJECT' THEN 'object' ... WHEN 'BOOLEAN' THEN
//     CASE WHEN CAST(v AS TEXT) = 'true' THEN 'true' ELSE 'false' END END
// with v = JSON_EXTRACT(j, path), or j alone. A path that is no literal, or
// that counts from the end ('$[#-1]'), the targets do not read alike.
Result<Expression> json_type_names_of_sqlite(Expression node, const NormalizationContext& c) {
  std::optional<Expression> value;
  if (auto* t = node.get_if<K::JsonType>()) {
    value = std::move(t->this_);
  } else if (auto* f = node.get_if<K::Function>(); f != nullptr && f->args.size() == 2) {
    const std::string* path = plain_string_text(f->args[1]);
    if (path == nullptr || path->find('#') != std::string::npos)
      return tarnwick::refuse(std::move(node), c,
                              "SQLite's JSON_TYPE at a path that is no literal or counts from the end");
    value = make_named_function("JSON_EXTRACT",
                                make_expression_list(std::move(f->args[0]), std::move(f->args[1])));
  } else {
    return node;
  }
  TW_TRY(Expression text, c.copy(*value));
  ast::Case names;
  names.operand = make_named_function("JSON_TYPE", make_expression_list(std::move(*value)));
  constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"OBJECT", "object"},   {"ARRAY", "array"},    {"STRING", "text"},     {"VARCHAR", "text"},
      {"INTEGER", "integer"}, {"BIGINT", "integer"}, {"UBIGINT", "integer"}, {"DOUBLE", "real"},
      {"DECIMAL", "real"},    {"NULL", "null"},
  };
  for (const auto& [target, sqlite] : kNames)
    names.whens.emplace_back(make_string_literal(std::string(target)),
                             make_string_literal(std::string(sqlite)));
  ast::Case truth;
  truth.whens.emplace_back(
      make_binary<K::Eq>(make_cast(std::move(text), DT{DT::Text{}}), make_string_literal("true")),
      make_string_literal("true"));
  truth.else_ = make_string_literal("false");
  names.whens.emplace_back(make_string_literal("BOOLEAN"), Expression::make<K::Case>(std::move(truth)));
  return Expression::make<K::Case>(std::move(names));
}

// DuckDB's json_type(j[, path]) names the value after DuckDB's types:
// VARCHAR, BIGINT for an integer written with a minus sign and UBIGINT for
// another, DOUBLE for a number with a fraction or an exponent, BOOLEAN,
// NULL, ARRAY, OBJECT (NULL where the path finds nothing). MySQL's JSON_TYPE
// of the value at the path says STRING for a text and INTEGER for an
// integer written with an exponent; SQLite's json_type names the kinds in
// lower case and a truth by its value. The integer's name is read from the
// value: its text for MySQL, its sign for SQLite (which reads -0 as 0).
//   MySQL:  CASE JSON_TYPE(v) WHEN 'STRING' THEN 'VARCHAR' WHEN 'INTEGER' THEN
//             CASE WHEN LOWER(CAST(v AS CHAR)) LIKE '%e%' THEN 'DOUBLE'
//             WHEN CAST(v AS CHAR) LIKE '-%' THEN 'BIGINT' ELSE 'UBIGINT' END ... END
//   SQLite: CASE JSON_TYPE(j, path) WHEN 'text' THEN 'VARCHAR' WHEN 'integer' THEN
//             CASE WHEN JSON_EXTRACT(j, path) < 0 THEN 'BIGINT' ELSE 'UBIGINT' END ... END
// with v = JSON_EXTRACT(j, path), or j alone. A path that is no literal
// text of the '$' form is refused: the targets read no other.
Result<Expression> json_type_names_of_duckdb(Expression node, bool sqlite, const NormalizationContext& c) {
  std::vector<Expression> args;
  if (auto* t = node.get_if<K::JsonType>()) {
    args.push_back(std::move(t->this_));
  } else if (auto* f = node.get_if<K::Function>(); f != nullptr && f->args.size() == 2) {
    const std::string* path = plain_string_text(f->args[1]);
    if (path == nullptr || path->empty() || path->front() != '$')
      return tarnwick::refuse(std::move(node), c, "DuckDB's JSON_TYPE at a path that is no literal '$' path");
    args = std::move(f->args);
  } else {
    return node;
  }
  auto copied = [&c](const std::vector<Expression>& from) -> Result<std::vector<Expression>> {
    std::vector<Expression> out;
    for (const Expression& x : from) {
      TW_TRY(Expression y, c.copy(x));
      out.push_back(std::move(y));
    }
    return out;
  };
  auto value_of = [](std::vector<Expression> at) {
    if (at.size() == 1) return std::move(at.front());
    return make_named_function("JSON_EXTRACT", std::move(at));
  };
  auto text = [](std::string_view t) { return make_string_literal(std::string(t)); };
  ast::Case names;
  ast::Case integer;
  if (sqlite) {
    TW_TRY(std::vector<Expression> at, copied(args));
    // The value itself, the whole document read at '$' (a text is no number).
    if (at.size() == 1) at.push_back(text("$"));
    integer.whens.emplace_back(
        make_binary<K::Lt>(value_of(std::move(at)), make_number_literal(std::int64_t{0})), text("BIGINT"));
    integer.else_ = text("UBIGINT");
    names.operand = make_named_function("JSON_TYPE", std::move(args));
    constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"object", "OBJECT"}, {"array", "ARRAY"},   {"text", "VARCHAR"}, {"real", "DOUBLE"},
        {"true", "BOOLEAN"},  {"false", "BOOLEAN"}, {"null", "NULL"},
    };
    for (const auto& [target, duckdb] : kNames) names.whens.emplace_back(text(target), text(duckdb));
  } else {
    TW_TRY(std::vector<Expression> first, copied(args));
    TW_TRY(std::vector<Expression> second, copied(args));
    integer.whens.emplace_back(
        make_binary<K::Like>(make_named_function("LOWER", make_expression_list(make_cast(
                                                              value_of(std::move(first)), DT{DT::Text{}}))),
                             text("%e%")),
        text("DOUBLE"));
    integer.whens.emplace_back(
        make_binary<K::Like>(make_cast(value_of(std::move(second)), DT{DT::Text{}}), text("-%")),
        text("BIGINT"));
    integer.else_ = text("UBIGINT");
    names.operand = make_named_function("JSON_TYPE", make_expression_list(value_of(std::move(args))));
    constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"OBJECT", "OBJECT"},  {"ARRAY", "ARRAY"},     {"STRING", "VARCHAR"}, {"DOUBLE", "DOUBLE"},
        {"DECIMAL", "DOUBLE"}, {"BOOLEAN", "BOOLEAN"}, {"NULL", "NULL"},
    };
    for (const auto& [target, duckdb] : kNames) names.whens.emplace_back(text(target), text(duckdb));
  }
  names.whens.emplace_back(text(sqlite ? "integer" : "INTEGER"),
                           Expression::make<K::Case>(std::move(integer)));
  return Expression::make<K::Case>(std::move(names));
}

// MySQL's JSON_EQUALS(a, b) for PostgreSQL:
//   CAST(CAST(a AS TEXT) AS JSONB) = CAST(CAST(b AS TEXT) AS JSONB)
// jsonb compares as MySQL does: an object's members whatever their order
// (the last of a duplicated key kept), an array's elements in order,
// numbers by value (1 = 1.0), NULL for a NULL operand. A value of another
// type is read through its text, as MySQL reads it. jsonb keeps one member
// of a key written twice where MySQL compares both, and refuses a text that
// is no JSON where MySQL gives NULL: a literal text of either kind (or with
// an escaped key, which the reader does not take) is declined.
Result<Expression> equals_as_jsonb_equality(Expression node, const NormalizationContext& c) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() != 2) return node;
  for (const Expression& arg : f->args)
    if (const std::string* text = plain_string_text(arg); text && !PatchReader(*text).read())
      return tarnwick::refuse(std::move(node), c,
                              "JSON_EQUALS of a text that is no JSON or names a key twice");
  auto as_jsonb = [](Expression j) {
    if (!plain_string_text(j)) j = make_cast(std::move(j), DT{DT::Text{}});
    return make_cast(std::move(j), DT{DT::JsonB{}});
  };
  return make_binary<K::Eq>(as_jsonb(std::move(f->args[0])), as_jsonb(std::move(f->args[1])));
}

// Whether a literal operand of a merge is a JSON value that is no object:
// a plain number, NULL, or a text read as an array or a scalar.
bool literal_non_object(const Expression& arg) {
  if (arg.is(K::Null)) return true;
  if (const std::string* digits = number_text(arg))
    return !digits->empty() && digits->find_first_not_of("0123456789.") == std::string::npos;
  const std::string* text = plain_string_text(arg);
  if (!text) return false;
  const std::optional<LiteralPatch> read = PatchReader(*text).read();
  return read && !read->object;
}

// MySQL's JSON_MERGE_PRESERVE(a, b, ...) (and its older name JSON_MERGE)
// for PostgreSQL: CAST(a AS JSONB) || CAST(b AS JSONB) || ..., each operand
// read through its text. Where a or b is no object the first merge is an
// array, and every later one appends to it: jsonb's || then wraps a scalar
// or an object as one element and concatenates arrays as MySQL does, NULL
// for a NULL operand. Two objects merge otherwise (MySQL gathers the values
// of a shared key into an array, || keeps the last), so a call whose first
// two documents are not known that way is declined.
Result<Expression> merge_preserve_as_jsonb_concat(Expression node, const NormalizationContext& c) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() < 2) return node;
  std::string name = f->name;
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (!literal_non_object(f->args[0]) && !literal_non_object(f->args[1]))
    return tarnwick::refuse(std::move(node), c, name + " of two documents that may both be objects");
  for (const Expression& arg : f->args)
    if (const std::string* text = plain_string_text(arg); text && !PatchReader(*text).read())
      return tarnwick::refuse(std::move(node), c, name + " of a text that is no JSON or names a key twice");
  auto as_jsonb = [](Expression j) {
    if (!plain_string_text(j)) j = make_cast(std::move(j), DT{DT::Text{}});
    return make_cast(std::move(j), DT{DT::JsonB{}});
  };
  Expression merged = as_jsonb(std::move(f->args[0]));
  for (std::size_t i = 1; i < f->args.size(); ++i)
    merged = make_dpipe(std::move(merged), as_jsonb(std::move(f->args[i])));
  return merged;
}

// The names of a walk over a document's values: a CTE and its columns,
// none of them a name the document's expression reads, so that a column of
// the row the call is evaluated for is never read as the walk's.
struct WalkNames {
  std::string table;
  std::string value;
  std::string type;
  std::string depth;
  std::string atom;
  std::string element;
  Expression column(const std::string& name) const { return make_column_reference(name, table); }
};

WalkNames walk_names(const Expression& doc) {
  UsedNames used;
  collect_used_names(used, doc);
  WalkNames n;
  n.table = claim_unique_name(used, "_walk");
  n.value = claim_unique_name(used, "_value");
  n.type = claim_unique_name(used, "_type");
  n.depth = claim_unique_name(used, "_depth");
  n.atom = claim_unique_name(used, "_atom");
  n.element = claim_unique_name(used, "_element");
  return n;
}

// The parts of a walk: the root's row `seed` (kept where `seeded` holds),
// each next row `step` over the walk's rows and `children` (a table call
// of the row's children, none for a step in the select list) while `go`
// holds, and the value `result` read over all the rows.
struct Walk {
  WalkNames names;
  std::vector<Expression> seed;
  Expression seeded;
  std::vector<Expression> step;
  std::optional<Expression> children;
  std::optional<Expression> go;
  Expression result;
};

// (WITH RECURSIVE walk(columns) AS (SELECT seed WHERE seeded UNION ALL
//  SELECT step FROM walk[, children] [WHERE go]) SELECT result FROM walk)
Expression walk_value(Walk w, std::vector<std::string> columns) {
  ast::Select anchor;
  anchor.expressions = std::move(w.seed);
  anchor.where_clause.emplace();
  anchor.where_clause->this_ = std::move(w.seeded);
  ast::Select next;
  next.expressions = std::move(w.step);
  next.from.emplace();
  next.from->expressions.push_back(table_named(w.names.table));
  if (w.children) next.from->expressions.push_back(std::move(*w.children));
  if (w.go) {
    next.where_clause.emplace();
    next.where_clause->this_ = std::move(*w.go);
  }
  return recursive_cte_value(w.names.table, columns, Expression::make<K::Select>(std::move(anchor)),
                             Expression::make<K::Select>(std::move(next)), std::move(w.result), std::nullopt);
}

// MariaDB's deepest document: one nested 32 levels gives NULL.
constexpr std::int64_t kDepthLimit = 32;

// CASE WHEN MAX(depth) < 32 THEN MAX(depth) END: NULL for no row (a NULL
// document) and for a document past MariaDB's nesting limit.
Expression fresh_aggregate_max(Expression x) {
  return aggregate::fresh_aggregate("MAX", make_expression_list(std::move(x)));
}

Expression depth_within_limit(const WalkNames& n) {
  return when_then_else(
      make_binary<K::Lt>(fresh_aggregate_max(n.column(n.depth)), make_number_literal(kDepthLimit)),
      fresh_aggregate_max(n.column(n.depth)), std::nullopt);
}

Expression depth_below_limit(const WalkNames& n) {
  return make_binary<K::Lt>(n.column(n.depth), make_number_literal(kDepthLimit));
}

// A literal document that jsonb would read otherwise than MariaDB (no JSON,
// a key written twice) or that the reader does not take.
bool literal_not_read_alike(const Expression& doc) {
  const std::string* text = plain_string_text(doc);
  return text && !PatchReader(*text).read();
}

Expression text_as_jsonb(Expression j) {
  if (!plain_string_text(j)) j = make_cast(std::move(j), DT{DT::Text{}});
  return make_cast(std::move(j), DT{DT::JsonB{}});
}

// MySQL's JSON_DEPTH(j) for PostgreSQL: 1 for a scalar or an empty
// container, one more than its deepest member otherwise, NULL for NULL and
// past the nesting limit. A walk over the values, a level a row, on json
// (which keeps a key written twice, as MariaDB counts it; jsonb keeps one):
// each row's value x = COALESCE(_walk._element, _walk._value) gives its
// children by two set-returning calls in one select list, which PostgreSQL
// runs side by side (the shorter padded with NULL), one of them empty:
//   (WITH RECURSIVE _walk(_element, _value, _depth) AS (
//      SELECT v, CAST(NULL AS JSON), 1 WHERE v IS NOT NULL
//    UNION ALL SELECT JSON_ARRAY_ELEMENTS(CASE WHEN JSON_TYPEOF(x) = 'array'
//        THEN x ELSE CAST('[]' AS JSON) END),
//      (JSON_EACH(CASE WHEN JSON_TYPEOF(x) = 'object' THEN x
//        ELSE CAST('{}' AS JSON) END)).value, _walk._depth + 1
//      FROM _walk WHERE _walk._depth < 32)
//    SELECT CASE WHEN MAX(_depth) < 32 THEN MAX(_depth) END FROM _walk)
// with v = CAST(CAST(j AS TEXT) AS JSON). A JSON null member is the json
// null, no SQL NULL, so x is never lost.
Result<Expression> depth_by_json_members(Expression node, const NormalizationContext& c) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() != 1) return node;
  if (literal_not_read_alike(f->args[0]))
    return tarnwick::refuse(std::move(node), c, "JSON_DEPTH of a text that is no JSON or names a key twice");
  const WalkNames n = walk_names(f->args[0]);
  Expression j = std::move(f->args[0]);
  if (!plain_string_text(j)) j = make_cast(std::move(j), DT{DT::Text{}});
  Expression v = make_cast(std::move(j), DT{DT::Json{}});
  TW_TRY(Expression tested, c.copy(v));
  auto x = [&]() { return make_coalesce(n.column(n.element), n.column(n.value)); };
  auto when_kind = [&](std::string_view kind, std::string_view empty) {
    return when_then_else(make_binary<K::Eq>(make_named_function("JSON_TYPEOF", make_expression_list(x())),
                                             make_string_literal(std::string(kind))),
                          x(), make_cast(make_string_literal(std::string(empty)), DT{DT::Json{}}));
  };
  ast::DotAccess member;
  member.this_ =
      make_paren(make_named_function("JSON_EACH", make_expression_list(when_kind("object", "{}"))));
  member.field = make_identifier("value");
  Walk w{n,
         make_expression_list(std::move(v), make_cast(Expression::unit(K::Null), DT{DT::Json{}}),
                              make_number_literal(std::int64_t{1})),
         make_not(make_is_null(std::move(tested))),
         make_expression_list(
             make_named_function("JSON_ARRAY_ELEMENTS", make_expression_list(when_kind("array", "[]"))),
             Expression::make<K::Dot>(std::move(member)),
             make_binary<K::Add>(n.column(n.depth), make_number_literal(std::int64_t{1}))),
         std::nullopt,
         depth_below_limit(n),
         depth_within_limit(n)};
  return walk_value(std::move(w), {n.element, n.value, n.depth});
}

// JSON_DEPTH(j) for SQLite and DuckDB: the same walk over JSON_EACH of each
// container, whose rows name their values' types (lowered: SQLite writes
// them in small letters, DuckDB in capitals):
//   (WITH RECURSIVE _walk(_value, _type, _depth) AS (
//      SELECT v, LOWER(JSON_TYPE(v)), 1 WHERE v IS NOT NULL
//    UNION ALL SELECT _element.value, LOWER(_element.type), _walk._depth + 1
//      FROM _walk, JSON_EACH(CASE WHEN _walk._type IN ('array', 'object')
//                            THEN _walk._value ELSE '[]' END) AS _element
//      WHERE _walk._depth < 32) SELECT <as above> FROM _walk)
// with v = CASE WHEN JSON_VALID(CAST(j AS TEXT)) THEN CAST(j AS TEXT) END:
// a text that is no JSON gives NULL, as in MariaDB. A scalar's children are
// those of '[]', so no call reads a member's text as a document.
Result<Expression> depth_by_each_walk(Expression node, const NormalizationContext& c) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() != 1) return node;
  const WalkNames n = walk_names(f->args[0]);
  Expression text = make_cast(std::move(f->args[0]), DT{DT::Text{}});
  TW_TRY(Expression checked, c.copy(text));
  Expression v = when_then_else(make_named_function("JSON_VALID", make_expression_list(std::move(checked))),
                                std::move(text), std::nullopt);
  TW_TRY(Expression typed, c.copy(v));
  TW_TRY(Expression tested, c.copy(v));
  Expression containers = make_in(
      n.column(n.type), make_expression_list(make_string_literal("array"), make_string_literal("object")));
  Expression each =
      make_alias(make_named_function(
                     "JSON_EACH", make_expression_list(when_then_else(
                                      std::move(containers), n.column(n.value), make_string_literal("[]")))),
                 n.element);
  Walk w{n,
         make_expression_list(
             std::move(v),
             make_lower_call(make_named_function("JSON_TYPE", make_expression_list(std::move(typed)))),
             make_number_literal(std::int64_t{1})),
         make_not(make_is_null(std::move(tested))),
         make_expression_list(make_qualified_column(n.element, "value"),
                              make_lower_call(make_qualified_column(n.element, "type")),
                              make_binary<K::Add>(n.column(n.depth), make_number_literal(std::int64_t{1}))),
         std::move(each),
         depth_below_limit(n),
         depth_within_limit(n)};
  return walk_value(std::move(w), {n.value, n.type, n.depth});
}

// The candidate of MySQL's JSON_CONTAINS(target, candidate) and
// JSON_OVERLAPS(target, candidate) where it is a literal scalar, or an
// array of them (with no escape in a string).
struct ScalarCandidates {
  bool array = false;
  std::vector<LiteralPatch> scalars;
};

bool plain_scalar(const LiteralPatch& p) {
  return !p.object && !p.array && p.text.find('\\') == std::string::npos;
}

std::optional<ScalarCandidates> scalar_candidates(const Expression& candidate) {
  if (const std::string* digits = number_text(candidate)) {
    if (digits->empty() || digits->find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
    std::optional<LiteralPatch> read = PatchReader(*digits).read();
    if (!read) return std::nullopt;
    return ScalarCandidates{false, {std::move(*read)}};
  }
  const std::string* text = plain_string_text(candidate);
  std::optional<LiteralPatch> read = text ? PatchReader(*text).read() : std::nullopt;
  if (!read) return std::nullopt;
  if (!read->array) {
    if (!plain_scalar(*read)) return std::nullopt;
    return ScalarCandidates{false, {std::move(*read)}};
  }
  for (const LiteralPatch& e : read->elements)
    if (!plain_scalar(e)) return std::nullopt;
  return ScalarCandidates{true, std::move(read->elements)};
}

// How a target walks a document's arrays and tells a scalar:
//   Jsonb      (PostgreSQL) v = CAST(CAST(j AS TEXT) AS JSONB); an array's
//              elements by JSONB_ARRAY_ELEMENTS in the select list; a
//              scalar by jsonb's =, which compares numbers by value (1.50 =
//              1.5 = 15e-1) and strings by their characters, as MariaDB;
//   Each       (SQLite) v = CASE WHEN JSON_VALID(CAST(j AS TEXT)) THEN
//              CAST(j AS TEXT) END; the elements by JSON_EACH, whose rows
//              give a scalar's type and SQL value (its atom);
//   TypedEach  (DuckDB) the same v and JSON_EACH, whose rows give each value
//              as JSON and its type in capitals (UBIGINT, BIGINT or DOUBLE
//              for a number); a scalar read by JSON_EXTRACT_STRING, a
//              number compared as a DOUBLE.
enum class ArrayWalk : std::uint8_t { Jsonb, Each, TypedEach };

// What a walk is for: MySQL's JSON_CONTAINS (every candidate met in the
// target or, at any depth, in its arrays; an array of candidates only in
// an array) or JSON_OVERLAPS (any candidate met in the target or among the
// elements of an array target).
enum class ScalarTest : std::uint8_t { Contains, Overlaps };

struct ArrayWalkForm {
  ArrayWalk walk;
  std::string_view type_call;
  std::string_view array;
};

ArrayWalkForm array_walk_form(ArrayWalk walk) {
  switch (walk) {
    case ArrayWalk::Jsonb:
      return {walk, "JSONB_TYPEOF", "array"};
    case ArrayWalk::Each:
      return {walk, "JSON_TYPE", "array"};
    case ArrayWalk::TypedEach:
      return {walk, "JSON_TYPE", "ARRAY"};
  }
  return {walk, "JSON_TYPE", "array"};
}

// Whether the walk's row is the literal scalar.
Expression row_is_scalar(const WalkNames& n, ArrayWalk walk, const LiteralPatch& scalar) {
  const char first = scalar.text.empty() ? ' ' : scalar.text[0];
  const std::string chars = first == '"' ? scalar.text.substr(1, scalar.text.size() - 2) : scalar.text;
  auto type_is = [&](std::string_view name) {
    return make_binary<K::Eq>(n.column(n.type), make_string_literal(std::string(name)));
  };
  if (walk == ArrayWalk::Jsonb) return make_binary<K::Eq>(n.column(n.value), jsonb_text(scalar.text));
  if (walk == ArrayWalk::Each) {
    if (first == '"')
      return make_and(type_is("text"), make_binary<K::Eq>(n.column(n.atom), make_string_literal(chars)));
    if (first == 't' || first == 'f' || first == 'n') return type_is(scalar.text);
    return make_and(make_in(n.column(n.type), make_expression_list(make_string_literal("integer"),
                                                                   make_string_literal("real"))),
                    make_binary<K::Eq>(n.column(n.atom), make_number_literal(scalar.text)));
  }
  Expression text = make_named_function("JSON_EXTRACT_STRING",
                                        make_expression_list(n.column(n.value), make_string_literal("$")));
  if (first == '"')
    return make_and(type_is("VARCHAR"), make_binary<K::Eq>(std::move(text), make_string_literal(chars)));
  if (first == 't' || first == 'f')
    return make_and(type_is("BOOLEAN"), make_binary<K::Eq>(std::move(text), make_string_literal(chars)));
  if (first == 'n') return type_is("NULL");
  return make_and(make_in(n.column(n.type),
                          make_expression_list(make_string_literal("UBIGINT"), make_string_literal("BIGINT"),
                                               make_string_literal("DOUBLE"))),
                  make_binary<K::Eq>(make_cast(std::move(text), DT{DT::Double{}}),
                                     make_cast(make_number_literal(scalar.text), DT{DT::Double{}})));
}

Expression met_flag(Expression test) {
  return fresh_aggregate_max(when_then_else(std::move(test), make_number_literal(std::int64_t{1}),
                                            make_number_literal(std::int64_t{0})));
}

// The walk's value: for JSON_CONTAINS, MAX(CASE WHEN <row is c> THEN 1
// ELSE 0 END) for each candidate c, multiplied (1 where the walk meets
// every one); for JSON_OVERLAPS, one MAX of the candidates' tests joined by
// OR. NULL for no row.
Expression candidates_met(const WalkNames& n, ArrayWalk walk, ScalarTest test,
                          const ScalarCandidates& candidates) {
  std::optional<Expression> out;
  for (const LiteralPatch& scalar : candidates.scalars) {
    Expression is = row_is_scalar(n, walk, scalar);
    if (test == ScalarTest::Contains) {
      Expression met = met_flag(std::move(is));
      out = out ? make_binary<K::Mul>(std::move(*out), std::move(met)) : std::move(met);
    } else {
      out = out ? make_or(std::move(*out), std::move(is)) : std::move(is);
    }
  }
  if (test == ScalarTest::Overlaps) return met_flag(std::move(*out));
  return std::move(*out);
}

// MySQL's JSON_CONTAINS(target, candidate) and JSON_OVERLAPS(target,
// candidate) of a literal candidate that is a scalar or an array of them,
// as 1, 0 or NULL: a walk over the target's values through its arrays
// (for JSON_OVERLAPS, the target and an array target's elements alone),
//   (WITH RECURSIVE _walk(_value[, _type, _atom], _depth) AS (
//      SELECT v[, type, atom], 1 WHERE v IS NOT NULL
//    UNION ALL SELECT <each element of _walk._value where it is an array,
//      of '[]' where it is not>, _walk._depth + 1 FROM _walk[, JSON_EACH(...)]
//      [WHERE _walk._depth < 2])
//    SELECT <candidates_met> FROM _walk)
// in the target's terms (ArrayWalk). JSON_CONTAINS of an array candidate
// holds in an array alone, and that of an empty one in any array:
//   CASE WHEN <type>(v) = 'array' THEN <walk or 1> WHEN v IS NOT NULL THEN 0 END
// JSON_OVERLAPS gives 0 for a target that is no JSON (and no NULL):
//   CASE WHEN j IS NOT NULL THEN COALESCE(<walk>, 0) END
// which SQLite's and DuckDB's JSON_VALID give; jsonb's cast of a column
// refuses such a text, so JSON_OVERLAPS stays reported for PostgreSQL.
// (PostgreSQL's @> reads a nested array and a scalar in an object's array
// otherwise, DuckDB's JSON_CONTAINS an object's members and nested arrays.)
Result<Expression> scalars_by_array_walk(Expression node, ArrayWalk walk, ScalarTest test,
                                         const NormalizationContext& c) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() != 2) return node;
  const std::string_view name = test == ScalarTest::Contains ? "JSON_CONTAINS" : "JSON_OVERLAPS";
  if (f->args[1].is(K::Null) || f->args[0].is(K::Null)) return Expression::unit(K::Null);
  // JSON_OVERLAPS reads its operands alike: a literal first one is the
  // candidate.
  if (test == ScalarTest::Overlaps && !scalar_candidates(f->args[1]) && scalar_candidates(f->args[0]))
    std::swap(f->args[0], f->args[1]);
  const std::optional<ScalarCandidates> candidates = scalar_candidates(f->args[1]);
  if (!candidates) {
    if (walk != ArrayWalk::TypedEach) return node;
    return tarnwick::refuse(std::move(node), c,
                            concat(name, " of a candidate other than a literal scalar or an array of them"));
  }
  if (const std::string* doc = plain_string_text(f->args[0]); doc && !PatchReader(*doc).read()) {
    // A text that is no JSON and holds no container (which the reader may
    // refuse for a key written twice) overlaps nothing in MariaDB.
    if (test == ScalarTest::Overlaps && doc->find_first_of("[{") == std::string::npos)
      return make_number_literal(std::int64_t{0});
    return tarnwick::refuse(std::move(node), c,
                            concat(name, " of a text that is no JSON or names a key twice"));
  }
  const ArrayWalkForm form = array_walk_form(walk);
  const WalkNames n = walk_names(f->args[0]);
  TW_TRY(Expression given, c.copy(f->args[0]));
  Expression v;
  if (walk == ArrayWalk::Jsonb) {
    v = text_as_jsonb(std::move(f->args[0]));
  } else {
    Expression text = make_cast(std::move(f->args[0]), DT{DT::Text{}});
    TW_TRY(Expression checked, c.copy(text));
    v = when_then_else(make_named_function("JSON_VALID", make_expression_list(std::move(checked))),
                       std::move(text), std::nullopt);
  }
  std::vector<Expression> seed;
  std::vector<Expression> step;
  std::vector<std::string> columns{n.value};
  std::optional<Expression> children;
  TW_TRY(Expression seeded, c.copy(v));
  seed.push_back(std::move(seeded));
  TW_TRY(Expression tested, c.copy(v));
  Expression value_is_array =
      walk == ArrayWalk::Jsonb
          ? make_binary<K::Eq>(make_named_function(form.type_call, make_expression_list(n.column(n.value))),
                               make_string_literal(std::string(form.array)))
          : make_binary<K::Eq>(n.column(n.type), make_string_literal(std::string(form.array)));
  if (walk == ArrayWalk::Jsonb) {
    step.push_back(make_named_function(
        "JSONB_ARRAY_ELEMENTS", make_expression_list(when_then_else(std::move(value_is_array),
                                                                    n.column(n.value), jsonb_text("[]")))));
  } else {
    TW_TRY(Expression typed, c.copy(v));
    seed.push_back(make_named_function(form.type_call, make_expression_list(std::move(typed))));
    columns.push_back(n.type);
    step.push_back(make_qualified_column(n.element, "value"));
    step.push_back(make_qualified_column(n.element, "type"));
    if (walk == ArrayWalk::Each) {
      TW_TRY(Expression atom, c.copy(v));
      seed.push_back(make_named_function("JSON_EXTRACT",
                                         make_expression_list(std::move(atom), make_string_literal("$"))));
      columns.push_back(n.atom);
      step.push_back(make_qualified_column(n.element, "atom"));
    }
    children = make_alias(make_named_function("JSON_EACH", make_expression_list(when_then_else(
                                                               std::move(value_is_array), n.column(n.value),
                                                               make_string_literal("[]")))),
                          n.element);
  }
  seed.push_back(make_number_literal(std::int64_t{1}));
  step.push_back(make_binary<K::Add>(n.column(n.depth), make_number_literal(std::int64_t{1})));
  columns.push_back(n.depth);
  std::optional<Expression> go;
  if (test == ScalarTest::Overlaps)
    go = make_binary<K::Lt>(n.column(n.depth), make_number_literal(std::int64_t{2}));
  Expression met =
      candidates->scalars.empty()
          ? make_number_literal(std::int64_t{test == ScalarTest::Contains ? 1 : 0})
          : walk_value(Walk{n, std::move(seed), make_not(make_is_null(std::move(tested))), std::move(step),
                            std::move(children), std::move(go), candidates_met(n, walk, test, *candidates)},
                       std::move(columns));
  if (test == ScalarTest::Overlaps) {
    if (!candidates->scalars.empty())
      met = make_coalesce(std::move(met), make_number_literal(std::int64_t{0}));
    return when_then_else(make_not(make_is_null(std::move(given))), std::move(met), std::nullopt);
  }
  if (!candidates->array) return met;
  TW_TRY(Expression root_typed, c.copy(v));
  ast::Case only;
  only.whens.emplace_back(
      make_binary<K::Eq>(make_named_function(form.type_call, make_expression_list(std::move(root_typed))),
                         make_string_literal(std::string(form.array))),
      std::move(met));
  only.whens.emplace_back(make_not(make_is_null(std::move(v))), make_number_literal(std::int64_t{0}));
  return Expression::make<K::Case>(std::move(only));
}

// MySQL's JSON_CONTAINS(target, candidate, path) of a literal path (no
// wildcard) and a literal candidate: the walk of scalars_by_array_walk over
// the value at the path, found by the target's own extraction (the arrow's
// JSON, a string with its quotes), and 0 where the path finds nothing, as
// in MariaDB; NULL for a target that is NULL or no JSON:
//   CASE WHEN <target is JSON> THEN COALESCE(<walk over target -> path>, 0) END
// where the target is JSON for PostgreSQL when it is no NULL (the cast
// refuses anything else) and by JSON_VALID elsewhere, the extraction made
// of NULL for a text that is no JSON.
Result<Expression> contains_at_path(Expression node, ArrayWalk walk, const NormalizationContext& c) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() != 3) return node;
  auto refuse = [&](std::string_view why) -> Result<Expression> {
    if (walk != ArrayWalk::TypedEach) return std::move(node);
    return tarnwick::refuse(std::move(node), c, concat("JSON_CONTAINS ", why));
  };
  for (const Expression& arg : f->args)
    if (arg.is(K::Null)) return Expression::unit(K::Null);
  const std::string* path = plain_string_text(f->args[2]);
  if (!path || !plain_rooted_path(*path)) return refuse("at a path other than a literal one of no wildcard");
  if (!scalar_candidates(f->args[1]))
    return refuse("of a candidate other than a literal scalar or an array of them");
  if (literal_not_read_alike(f->args[0]))
    return tarnwick::refuse(std::move(node), c,
                            "JSON_CONTAINS of a text that is no JSON or names a key twice");
  Expression doc = std::move(f->args[0]);
  if (!plain_string_text(doc)) doc = make_cast(std::move(doc), DT{DT::Text{}});
  TW_TRY(Expression tested, c.copy(doc));
  Expression is_json;
  ast::JsonExtractFunc at;
  if (walk == ArrayWalk::Jsonb) {
    is_json = make_not(make_is_null(std::move(tested)));
    at.this_ = make_cast(std::move(doc), DT{DT::Json{}});
  } else {
    TW_TRY(Expression checked, c.copy(doc));
    is_json = make_named_function("JSON_VALID", make_expression_list(std::move(tested)));
    at.this_ = when_then_else(make_named_function("JSON_VALID", make_expression_list(std::move(checked))),
                              std::move(doc), std::nullopt);
  }
  // The root path is the target itself (PostgreSQL's extraction of no key
  // is no call).
  Expression value = std::move(at.this_);
  if (*path != "$") {
    at.this_ = std::move(value);
    at.path = std::move(f->args[2]);
    at.arrow_syntax = true;
    Expression extract = Expression::make<K::JsonExtract>(std::move(at));
    // The extraction is built here, no extraction of the source's.
    NormalizationContext built = c;
    built.built = true;
    const Route extraction = route(extract, built);
    TW_TRY(value, run_route(extraction, std::move(extract), built));
  }
  Expression at_path =
      make_named_function("JSON_CONTAINS", make_expression_list(std::move(value), std::move(f->args[1])));
  TW_TRY(Expression met, scalars_by_array_walk(std::move(at_path), walk, ScalarTest::Contains, c));
  return when_then_else(std::move(is_json),
                        make_coalesce(std::move(met), make_number_literal(std::int64_t{0})), std::nullopt);
}

// JSON_CONTAINS of two operands or three.
Result<Expression> contains_by_array_walk(Expression node, ArrayWalk walk, const NormalizationContext& c) {
  const auto* f = node.get_if<K::Function>();
  if (f && f->args.size() == 3) return contains_at_path(std::move(node), walk, c);
  return scalars_by_array_walk(std::move(node), walk, ScalarTest::Contains, c);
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
    case JsonAction::RemoveByMergePatch:
      return remove_by_merge_patch(std::move(node), c);
    case JsonAction::MergePatchOfLiteralPatches:
      return merge_patch_of_literal_patches(std::move(node), c);
    case JsonAction::MergePatchNullDocumentFolded:
      return merge_patch_null_document_folded(std::move(node), c);
    case JsonAction::TypeNamesFromTypeof:
      return json_type_names_from_typeof(std::move(node), c);
    case JsonAction::TypeNamesOfSqlite:
      return json_type_names_of_sqlite(std::move(node), c);
    case JsonAction::TypeNamesOfDuckdbForMysql:
      return json_type_names_of_duckdb(std::move(node), false, c);
    case JsonAction::TypeNamesOfDuckdbForSqlite:
      return json_type_names_of_duckdb(std::move(node), true, c);
    case JsonAction::EqualsAsJsonbEquality:
      return equals_as_jsonb_equality(std::move(node), c);
    case JsonAction::MergePreserveAsJsonbConcat:
      return merge_preserve_as_jsonb_concat(std::move(node), c);
    case JsonAction::DepthByJsonMembers:
      return depth_by_json_members(std::move(node), c);
    case JsonAction::DepthByEachWalk:
      return depth_by_each_walk(std::move(node), c);
    case JsonAction::ContainsScalarsByArrayWalk:
      return contains_by_array_walk(std::move(node), ArrayWalk::Jsonb, c);
    case JsonAction::ContainsScalarsByEachWalk:
      return contains_by_array_walk(std::move(node), ArrayWalk::Each, c);
    case JsonAction::ContainsScalarsByTypedEachWalk:
      return contains_by_array_walk(std::move(node), ArrayWalk::TypedEach, c);
    case JsonAction::OverlapsScalarsByEachWalk:
      return scalars_by_array_walk(std::move(node), ArrayWalk::Each, ScalarTest::Overlaps, c);
    case JsonAction::OverlapsScalarsByTypedEachWalk:
      return scalars_by_array_walk(std::move(node), ArrayWalk::TypedEach, ScalarTest::Overlaps, c);
    case JsonAction::PatchAsMergePatchOfLiteral:
      return patch_as_merge_patch_of_literal(std::move(node), c);
    default:
      return node;
  }
}

}  // namespace tarnwick
