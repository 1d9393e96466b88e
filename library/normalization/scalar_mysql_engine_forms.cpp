// MySQL built-ins that PostgreSQL, SQLite and DuckDB lack by name, written
// in calls and operators those targets have where they give MySQL's
// values: JSON_UNQUOTE of a JSON_EXTRACT, FIND_IN_SET, and SPACE for
// SQLite. The
// call rows (call_routes) say for which pairs; a call outside the shapes a
// rule takes is left for the target's report.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "expressions/nodes/collections_json_access.h"
#include "expressions/nodes/core_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/more_functions.h"
#include "expressions/nodes/properties.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;
using DT = ast::DataType;

Expression as_text(Expression e) {
  if (plain_string_text(e) != nullptr) return e;
  return make_cast(std::move(e), DT{DT::Text{}});
}

// The unquoted text where the JSON text is a string's (it starts with its
// quote), the JSON text otherwise; NULL where there is none.
Result<Expression> string_unquoted(Expression unquoted, Expression json_text, const NormalizationContext& c) {
  TW_TRY(Expression tested, c.copy(json_text));
  Expression a_string = make_binary<K::Like>(std::move(tested), make_string_literal("\"%"));
  return case_when(std::move(a_string), std::move(unquoted), std::move(json_text));
}

}  // namespace

// JSON_UNQUOTE(JSON_EXTRACT(doc, path)): a string's text without its
// quotes, any other value's JSON text as the extract gives it (a number in
// its spelling, 1.50; a JSON null as 'null'), and NULL where the path finds
// nothing. The target's unquoted extract is taken for a string alone: for
// a number it gives the value (1.5), for a JSON null NULL.
Result<Expression> unquote_of_extract(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1 || !args_of(node)[0].is(K::JsonExtract)) return node;
  auto& extract = args_of(node)[0].get<K::JsonExtract>();
  ast::JsonExtractFunc unquoted;
  TW_TRY(unquoted.this_, c.copy(extract.this_));
  TW_TRY(unquoted.path, c.copy(extract.path));
  unquoted.arrow_syntax = true;
  return string_unquoted(Expression::make<K::JsonExtractScalar>(std::move(unquoted)),
                         make_cast(std::move(args_of(node)[0]), DT{DT::Text{}}), c);
}

// The same where the extract is already the target's JSON_EXTRACT_PATH of
// the keys read as text (PostgreSQL): JSON_EXTRACT_PATH_TEXT of those keys
// gives a string's text.
Result<Expression> unquote_of_path_extract(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1 || !args_of(node)[0].is(K::Cast)) return node;
  const Expression& extract = args_of(node)[0].get<K::Cast>().this_;
  const auto* path_call = extract.get_if<K::Function>();
  if (path_call == nullptr || !word_equal(path_call->name, "JSON_EXTRACT_PATH")) return node;
  TW_TRY(Expression unquoted, c.copy(extract));
  unquoted.get<K::Function>().name = "JSON_EXTRACT_PATH_TEXT";
  return string_unquoted(std::move(unquoted), std::move(args_of(node)[0]), c);
}

// FIND_IN_SET(s, list): the place of s among the comma-separated items of
// list, from 1; 0 where it is not one of them, where list is '' or where s
// holds a comma; NULL where either is NULL. The place is the count of
// commas up to the first ',s,' in ',list,'.
Result<Expression> find_in_set_by_commas(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  auto& a = args_of(node);
  Expression item = as_text(std::move(a[0]));
  Expression list = as_text(std::move(a[1]));
  TW_TRY(Expression item_known, c.copy(item));
  TW_TRY(Expression list_known, c.copy(list));
  TW_TRY(Expression item_comma, c.copy(item));
  TW_TRY(Expression list_empty, c.copy(list));
  Expression unknown = make_or(make_is_null(std::move(item_known)), make_is_null(std::move(list_known)));
  Expression no_items = make_or(
      make_binary<K::Eq>(std::move(list_empty), make_string_literal("")),
      make_binary<K::Gt>(make_str_position(std::move(item_comma), make_string_literal(",")), number(0)));
  Expression items =
      make_dpipe(make_dpipe(make_string_literal(","), std::move(list)), make_string_literal(","));
  Expression wanted =
      make_dpipe(make_dpipe(make_string_literal(","), std::move(item)), make_string_literal(","));
  TW_TRY(Expression items_prefix, c.copy(items));
  Expression place = make_str_position(std::move(items), std::move(wanted));
  TW_TRY(Expression place_again, c.copy(place));
  Expression prefix = call("SUBSTR", exprs(std::move(items_prefix), number(1), std::move(place)));
  Expression commas_dropped = call(
      "LENGTH",
      exprs(call("REPLACE", exprs(std::move(prefix), make_string_literal(","), make_string_literal("")))));
  ast::Case out;
  out.whens.emplace_back(std::move(unknown), Expression::make<K::Null>());
  out.whens.emplace_back(std::move(no_items), number(0));
  out.else_ = make_binary<K::Sub>(std::move(place_again), std::move(commas_dropped));
  return Expression::make<K::Case>(std::move(out));
}

// SPACE(n) for a target with no call that repeats a text: PRINTF pads ''
// to a width of n, and SUBSTR keeps n characters of it, none for n below
// 1 (a negative width pads on the right), NULL for NULL. A count with a
// fraction is rounded, as MySQL reads it.
Result<Expression> spaces_by_padding(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  Expression count = std::move(args_of(node)[0]);
  if (integer_division_operand_kind(count) != NumericKind::Integer)
    count = make_cast(call("ROUND", exprs(std::move(count))), DT{DT::BigInt{}});
  TW_TRY(Expression width, c.copy(count));
  Expression padded =
      call("PRINTF", exprs(make_string_literal("%*s"), std::move(width), make_string_literal("")));
  return call("SUBSTR", exprs(std::move(padded), number(1), std::move(count)));
}

}  // namespace tarnwick::scalar
