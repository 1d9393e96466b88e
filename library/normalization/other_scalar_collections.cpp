// Arms of the second half for JSON_QUERY, array concatenation, filtering
// and reversal, EDIT_DISTANCE and GENERATE_UUID: the target's function
// names, two-argument folds where a target concatenates two arrays at a
// time, and the target's form of a bounded edit distance.
#include <utility>
#include <vector>

#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/system_functions.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/json_paths.h"
#include "normalization/other_scalar_arms.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::other_scalar {

namespace {
using D = DialectType;
using K = Kind;
using DT = ast::DataType;

// F(a1, F(a2, ... F(an-1, an))).
Expression right_nested(std::string_view name, std::vector<Expression> args) {
  // Takes the last argument without a test, so the caller must pass at least one. A single
  // argument comes back bare, with no call around it.
  Expression acc = std::move(args.back());
  // The loop walks from the last argument but one down to the first. For a, b, c it starts with c,
  // builds F(b, c), then F(a, F(b, c)), so the order of the arguments is kept.
  for (std::size_t i = args.size() - 1; i-- > 0;) acc = fresh(name, std::move(args[i]), std::move(acc));
  return acc;
}

}  // namespace

// PostgreSQL's JSON_EXTRACT_PATH takes the path as text keys, one argument
// each, so a constant JSONPath is split into them; a computed or wildcard
// path has no such form.
Result<Expression> json_query_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() != 2) return rebuilt_call(std::move(f));
  if (target_row(c).json_query_as_arrow) {
    ast::JsonExtractFunc j;
    j.this_ = std::move(f.args[0]);
    j.path = std::move(f.args[1]);
    j.arrow_syntax = true;
    return Expression::make<K::JsonExtract>(std::move(j));
  }
  if (c.to(norm::kPgRedshift)) {
    const std::string* path = plain_string_text(f.args[1]);
    // A wildcard is looked for anywhere in the text, as one star already names many values and not
    // a single key. The refusal comes before any argument is moved, so the call can still be
    // rebuilt whole when refusing does not stop the run.
    if (!path || path->find('*') != std::string::npos) {
      TW_CHECK(refuse(c, "BigQuery JSON_QUERY with a path that is not a constant key path"));
      return rebuilt_call(std::move(f));
    }
    std::vector<Expression> args;
    args.push_back(std::move(f.args[0]));
    // The path text still lives inside the second argument, so that argument must stay unmoved
    // until the keys are read. A path with the keys a and b gives JSON_EXTRACT_PATH(x, 'a', 'b').
    for (std::string& key : parse_json_path_keys(*path)) args.push_back(make_string_literal(std::move(key)));
    return fresh_call("JSON_EXTRACT_PATH", std::move(args));
  }
  if (c.to(norm::kHiveFamily)) return fresh_call("GET_JSON_OBJECT", std::move(f.args));
  return fresh_call("JSON_QUERY", std::move(f.args));
}

Result<Expression> array_concat_arm(ast::Function f, const NormalizationContext& c) {
  const std::size_t n = f.args.size();
  if (writes_array_calls(c, ArrayCallStyle::CardinalityCalls)) {
    // Fewer than two arrays stay in a flat call: right_nested would fail on an empty list and
    // would drop the function name around a single array.
    return n < 2 ? fresh_call("ARRAY_CAT", std::move(f.args)) : right_nested("ARRAY_CAT", std::move(f.args));
  }
  if (writes_array_calls(c, ArrayCallStyle::ArrayConstructCalls)) {
    if (n == 0) return fresh_call("ARRAY_CAT", std::move(f.args));
    // The call is written with two operands here, so a lone array is paired with an empty one, as
    // ARRAY_CAT(x, []), which leaves its elements as they are.
    if (n == 1) {
      ast::ArrayConstructor empty;
      empty.bracket_notation = true;
      return fresh("ARRAY_CAT", std::move(f.args[0]), Expression::make<K::ArrayFunc>(std::move(empty)));
    }
    return right_nested("ARRAY_CAT", std::move(f.args));
  }
  if (writes_array_calls(c, ArrayCallStyle::ListCalls)) return fresh_call("LIST_CONCAT", std::move(f.args));
  if (target_row(c).array_concat_as_concat) return fresh_call("CONCAT", std::move(f.args));
  // Three arrays become ARRAY_CONCAT(a, ARRAY_CONCAT(b, c)). Two or fewer need no nesting and take
  // the flat call below.
  if (target_row(c).array_concat_of_two && n > 2) return right_nested("ARRAY_CONCAT", std::move(f.args));
  return fresh_call("ARRAY_CONCAT", std::move(f.args));
}

Result<Expression> array_filter_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() != 2) return rebuilt_call(std::move(f));
  return fresh_call(target_row(c).array_filter_name, std::move(f.args));
}

Result<Expression> array_reverse_arm(ast::Function f, const NormalizationContext&) {
  if (f.args.size() != 1) return rebuilt_call(std::move(f));
  return fresh_call("ARRAY_REVERSE", std::move(f.args));
}

Result<Expression> edit_distance_arm(ast::Function f, const NormalizationContext& c) {
  std::vector<Expression> args;
  args.reserve(f.args.size());
  for (Expression& a : f.args) {
    // A named argument is replaced by its value and keeps its place, so the cap written as a named
    // third argument is read by position below, just like a plain one.
    if (auto* named = a.get_if<K::NamedArgument>()) {
      args.push_back(std::move(named->value_));
    } else {
      args.push_back(std::move(a));
    }
  }
  if (args.size() < 2) return fresh_call("EDIT_DISTANCE", std::move(args));
  if (args.size() == 2) {
    ast::BinaryFunc l;
    l.this_ = std::move(args[0]);
    l.expression = std::move(args[1]);
    return Expression::make<K::Levenshtein>(std::move(l));
  }
  const std::string_view capped = target_row(c).capped_levenshtein_name;
  if (!capped.empty()) return fresh_call(capped, std::move(args));
  // At most m: the distance capped at m, NULL when either is NULL.
  Expression distance = fresh("LEVENSHTEIN", std::move(args[0]), std::move(args[1]));
  // Both copies are taken before the originals move into LEAST, since the distance and the cap
  // each appear twice in the result: once in the NULL test and once in the comparison.
  TW_TRY(Expression distance_test, c.copy(distance));
  TW_TRY(Expression m_test, c.copy(args[2]));
  ast::Case k;
  // The test is explicit because LEAST skips NULL in some databases and would then return the
  // other operand. With a distance of 5 and a cap of 3 the ELSE branch gives 3; with either one
  // NULL the result is NULL.
  k.whens.emplace_back(make_or(make_is_null(std::move(distance_test)), make_is_null(std::move(m_test))),
                       Expression::make<K::Null>());
  ast::VarArgFunc least;
  least.expressions.push_back(std::move(distance));
  least.expressions.push_back(std::move(args[2]));
  k.else_ = Expression::make<K::Least>(std::move(least));
  return Expression::make<K::Case>(std::move(k));
}

Result<Expression> generate_uuid_arm(ast::Function, const NormalizationContext& c) {
  Expression uuid = Expression::make<K::Uuid>(ast::Uuid{});
  // The source function returns text while the target's may return a UUID value, so the result is
  // cast to the text type the target uses. The first matching test decides, and a target that
  // matches none gets the bare call.
  if (target_row(c).uuid_cast_to_text) return make_cast(std::move(uuid), DT{DT::Text{}});
  if (c.to(norm::kHiveFamily)) return make_cast(std::move(uuid), DT{DT::String{}});
  if (c.to(norm::kTrinoPresto)) return make_cast(std::move(uuid), DT{DT::VarChar{}});
  return uuid;
}

}  // namespace tarnwick::other_scalar
