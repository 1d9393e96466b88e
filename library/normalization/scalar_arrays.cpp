// Scalar rules for arrays: slices between 0-based exclusive and 1-based
// inclusive bounds, and sorts whose direction is given as booleans, words
// or a second function.
#include <utility>

#include "expressions/nodes/queries.h"
#include "normalization/dialect_sets.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "text.h"

namespace tarnwick::scalar {

using K = Kind;
using namespace norm;

namespace {

constexpr DialectSet kSliceTargets{D::Spark, D::Trino, D::Presto, D::Databricks, D::Athena};

// A boolean literal's value; none for any other expression.
std::optional<bool> boolean_value(const Expression& e) {
  if (const auto* b = e.get_if<K::Boolean>()) return b->value_;
  return std::nullopt;
}

// The direction an ARRAY_SORT argument asks for: true ascending, false
// descending, none when it is not a literal the rule can read.
std::optional<bool> ascending_of(const Expression& e) {
  if (auto b = boolean_value(e)) return b;
  if (const std::string* t = plain_string_text(e)) {
    if (word_equal(*t, "ASC")) return true;
    if (word_equal(*t, "DESC")) return false;
  }
  return std::nullopt;
}

// Snowflake's ARRAY_SORT(A, ascending, nulls_first) as DuckDB's LIST_SORT.
Expression snowflake_sort_for_duckdb(std::vector<Expression>& a) {
  Expression arr = std::move(a[0]);
  if (a.size() == 1) return call("LIST_SORT", exprs(std::move(arr)));
  const std::optional<bool> s = boolean_value(a[1]);
  if (a.size() == 2) {
    if (s == std::optional<bool>(true)) return call("LIST_SORT", exprs(std::move(arr)));
    if (s == std::optional<bool>(false))
      return call("LIST_SORT",
                  exprs(std::move(arr), make_string_literal("DESC"), make_string_literal("NULLS FIRST")));
    return call("LIST_SORT", exprs(std::move(arr), std::move(a[1])));
  }
  const std::optional<bool> n = boolean_value(a[2]);
  if (s) {
    if (n == std::optional<bool>(true)) {
      return call("LIST_SORT", exprs(std::move(arr), make_string_literal(*s ? "ASC" : "DESC"),
                                     make_string_literal("NULLS FIRST")));
    }
    return *s ? call("LIST_SORT", exprs(std::move(arr))) : call("ARRAY_REVERSE_SORT", exprs(std::move(arr)));
  }
  if (n == std::optional<bool>(true))
    return call("LIST_SORT", exprs(std::move(arr), std::move(a[1]), make_string_literal("NULLS FIRST")));
  if (n == std::optional<bool>(false)) return call("LIST_SORT", exprs(std::move(arr), std::move(a[1])));
  return call("LIST_SORT", exprs(std::move(arr), std::move(a[1]), std::move(a[2])));
}

}  // namespace

Result<Expression> array_slice_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.size() < 2) return node;
  if (c.to(kSliceTargets)) return renamed_in_place(std::move(node), "SLICE");
  if (c.to(kClickHouse)) return renamed_in_place(std::move(node), "arraySlice");
  if (!(c.to(kDuckDB) && c.from(kSnowflake) && a.size() == 3)) return node;
  // 0-based start and exclusive end to 1-based inclusive bounds; negative
  // bounds count from the end in both.
  TW_TRY(Expression s1, c.copy(a[1]));
  TW_TRY(Expression s2, c.copy(a[1]));
  TW_TRY(Expression e1, c.copy(a[2]));
  TW_TRY(Expression e2, c.copy(a[2]));
  Expression start = case_when(make_binary<K::Gte>(std::move(s1), number(0)),
                               make_binary<K::Add>(std::move(s2), number(1)), std::move(a[1]));
  Expression end = case_when(make_binary<K::Lt>(std::move(e1), number(0)),
                             make_binary<K::Sub>(std::move(e2), number(1)), std::move(a[2]));
  return call("ARRAY_SLICE", exprs(std::move(a[0]), std::move(start), std::move(end)));
}

Result<Expression> array_sort_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.empty()) return node;
  if (c.to(kDuckDB) && c.from(kSnowflake)) return snowflake_sort_for_duckdb(a);
  if (!c.to(kHive) && !c.to(kDuckDB)) return node;
  if (a.size() == 1) return call(c.to(kHive) ? "SORT_ARRAY" : "ARRAY_SORT", exprs(std::move(a[0])));
  if (!c.to(kHive)) return node;  // DuckDB's ARRAY_SORT reads the same order arguments.
  // SORT_ARRAY takes the direction as a boolean; a direction the rule
  // cannot read would be lost.
  const std::optional<bool> ascending = a.size() == 2 ? ascending_of(a[1]) : std::nullopt;
  if (!ascending) {
    return refuse_normalization(std::move(node), c.strict, c.target, "ARRAY_SORT with this sort order");
  }
  std::vector<Expression> args = exprs(std::move(a[0]));
  if (!*ascending) args.push_back(make_boolean(false));
  return call("SORT_ARRAY", std::move(args));
}

}  // namespace tarnwick::scalar
