// Scalar rules for arrays: slices between 0-based exclusive and 1-based
// inclusive bounds, and sorts whose direction is given as booleans, words
// or a second function.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/collections.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "normalization/target_builtins.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::scalar {

using K = Kind;
using A = ArrayCallStyle;
using namespace norm;

namespace {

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
  if (target_row(c).array_slice_as_slice) return renamed_in_place(std::move(node), "SLICE");
  if (writes_array_calls(c, A::CamelCaseArrayCalls)) return renamed_in_place(std::move(node), "arraySlice");
  if (!(writes_array_calls(c, A::ListCalls) && reads_array_calls(c, A::ArrayConstructCalls) && a.size() == 3))
    return node;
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
  if (writes_array_calls(c, A::ListCalls) && reads_array_calls(c, A::ArrayConstructCalls))
    return snowflake_sort_for_duckdb(a);
  if (!writes_array_calls(c, A::SortArrayCalls) && !writes_array_calls(c, A::ListCalls)) return node;
  if (a.size() == 1)
    return call(writes_array_calls(c, A::SortArrayCalls) ? "SORT_ARRAY" : "ARRAY_SORT",
                exprs(std::move(a[0])));
  if (!writes_array_calls(c, A::SortArrayCalls))
    return node;  // DuckDB's ARRAY_SORT reads the same order arguments.
  // SORT_ARRAY takes the direction as a boolean; a direction the rule
  // cannot read would be lost.
  const std::optional<bool> ascending = a.size() == 2 ? ascending_of(a[1]) : std::nullopt;
  if (!ascending) {
    return refuse(std::move(node), c, "ARRAY_SORT with this sort order");
  }
  std::vector<Expression> args = exprs(std::move(a[0]));
  if (!*ascending) args.push_back(make_boolean(false));
  return call("SORT_ARRAY", std::move(args));
}

}  // namespace tarnwick::scalar

namespace tarnwick::scalar {

namespace {

template <Kind Of>
using Rec = typename ast::KindRecord<Of>::type;

constexpr std::array kArrayConcatNames{
    DialectName{DialectSet{D::PostgreSQL, D::Snowflake}, "ARRAY_CAT"},
    DialectName{DialectSet{D::BigQuery, D::Redshift}, "ARRAY_CONCAT"},
    DialectName{kDuckDB, "LIST_CONCAT"},
    DialectName{DialectSet{D::Hive, D::Spark, D::Databricks, D::Trino, D::Presto}, "CONCAT"},
};
constexpr std::array kSingleLengthNames{
    DialectName{kTrinoPresto, "CARDINALITY"},
    DialectName{kHiveFamily, "SIZE"},
    DialectName{kClickHouse, "LENGTH"},
    DialectName{kSnowflake, "ARRAY_SIZE"},
};
constexpr std::array kArrayMaxNames{
    DialectName{kDuckDB, "LIST_MAX"},
    DialectName{kClickHouse, "arrayMax"},
};
constexpr std::array kArrayMinNames{
    DialectName{kDuckDB, "LIST_MIN"},
    DialectName{kClickHouse, "arrayMin"},
};
constexpr std::array kListSortNames{
    DialectName{kDuckDB, "LIST_SORT"},
    DialectName{kTrinoPresto, "ARRAY_SORT"},
};

// An `Array` operand as ARRAY[...], the constructor PostgreSQL reads.
Expression as_array_func(Expression e) {
  auto* a = e.get_if<K::Array>();
  if (!a) return e;
  Rec<K::ArrayFunc> f;
  f.expressions = std::move(a->expressions);
  return Expression::make<K::ArrayFunc>(std::move(f));
}

// ARRAY_LENGTH(copy of a) <> LIST_COUNT(a): the array holds a NULL element.
Result<Expression> holds_null_element(Expression a, const NormalizationContext& c) {
  TW_TRY(Expression length, make_array_length_call(a, c));
  return make_binary<K::Neq>(std::move(length), call("LIST_COUNT", exprs(std::move(a))));
}

// (a, b) -> CASE WHEN a < b THEN 1 WHEN a > b THEN -1 ELSE 0 END: the
// comparator that sorts in descending order.
Expression descending_comparator(bool columns) {
  auto ref = [columns](const char* name) {
    return columns ? make_column(name) : make_identifier_expression(name);
  };
  ast::Case body;
  body.whens.emplace_back(make_binary<K::Lt>(ref("a"), ref("b")), number(1));
  body.whens.emplace_back(make_binary<K::Gt>(ref("a"), ref("b")), number(-1));
  body.else_ = number(0);
  Rec<K::Lambda> l;
  l.parameters.push_back(make_identifier("a"));
  l.parameters.push_back(make_identifier("b"));
  l.body = Expression::make<K::Case>(std::move(body));
  return Expression::make<K::Lambda>(std::move(l));
}

// A descending sort of the first argument: SORT_ARRAY(args..., FALSE) for
// the Hive family, ARRAY_SORT with a comparator for the Trino family.
std::optional<Expression> descending_sort(std::vector<Expression>& a, const NormalizationContext& c) {
  if (c.to(kHiveFamily)) {
    a.push_back(make_identifier_expression("FALSE"));
    return call("SORT_ARRAY", std::move(a));
  }
  if (c.to(kTrinoFamily)) return call("ARRAY_SORT", exprs(std::move(a[0]), descending_comparator(false)));
  return std::nullopt;
}

}  // namespace

Result<Expression> array_concat_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  const std::string_view name = name_for(c.target, kArrayConcatNames, {});
  return name.empty() ? std::move(node) : renamed(std::move(node), name);
}

Result<Expression> array_construct_call(Expression node, const NormalizationContext& c) {
  if (writes_array_calls(c, A::ArrayConstructCalls)) return node;
  Rec<K::Array> a;
  a.expressions = std::move(args_of(node));
  return Expression::make<K::Array>(std::move(a));
}

namespace {

// ARRAY_LENGTH(a, d) read where arrays have dimensions, for a target whose
// arrays have one: only d = 1 has a meaning there. The source gives NULL for
// an empty or NULL array, the target's count 0 (or -1 for NULL), so only a
// positive count is kept.
Result<Expression> first_dimension_length(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  // A target with no length call has no arrays: the call is left to the
  // rewrites of literal arrays, or reported as it stands.
  const std::string_view name = name_for(c.target, kSingleLengthNames, "ARRAY_LENGTH");
  if (list_lacks_builtin(c.target, name)) return node;
  if (!is_number_literal(a[1], "1")) return refuse("ARRAY_LENGTH of a dimension other than 1", c.target);
  Expression length = call(name, exprs(std::move(a[0])));
  TW_TRY(Expression again, c.copy(length));
  Rec<K::Case> positive;
  positive.whens.emplace_back(make_binary<K::Gt>(std::move(length), make_number_literal(std::int64_t{0})),
                              std::move(again));
  return make_paren(Expression::make<K::Case>(std::move(positive)));
}

}  // namespace

Result<Expression> array_length_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (word_equal(node.get<K::Function>().name, "CARDINALITY") && reads_array_calls(c, A::ListCalls) &&
      writes_array_calls(c, A::ListCalls))
    return node;
  if (a.empty()) return rebuilt_upper(std::move(node));
  // PostgreSQL's ARRAY_LENGTH needs a dimension; CARDINALITY counts the
  // elements of a one-dimensional array and gives 0 for an empty one.
  if (writes_array_calls(c, A::CardinalityCalls) && a.size() == 1) return call("CARDINALITY", std::move(a));
  const bool with_dimension = target_row(c).array_length_with_dimension;
  if (a.size() == 2 && source_row(c).array_length_null_when_empty &&
      !target_row(c).array_length_null_when_empty)
    return first_dimension_length(std::move(node), c);
  // The other targets count one array; a further argument is not dropped.
  if (!with_dimension && a.size() != 1) return node;
  const std::string_view name = with_dimension ? std::string_view("ARRAY_LENGTH")
                                               : name_for(c.target, kSingleLengthNames, "ARRAY_LENGTH");
  if (target_lacks_builtin(c, name)) return node;
  if (with_dimension) return call(name, std::move(a));
  return call(name, exprs(std::move(a[0])));
}

Result<Expression> array_max_min_call(Expression node, const NormalizationContext& c) {
  const bool max = word_equal(node.get<K::Function>().name, "ARRAY_MAX");
  return renamed_in_place(std::move(node), max ? name_for(c.target, kArrayMaxNames, "ARRAY_MAX")
                                               : name_for(c.target, kArrayMinNames, "ARRAY_MIN"));
}

Result<Expression> array_prepend_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.size() != 2 || !writes_array_calls(c, A::ListCalls)) return node;
  return call("LIST_PREPEND", exprs(std::move(a[1]), std::move(a[0])));
}

Result<Expression> array_reverse_call(Expression node, const NormalizationContext& c) {
  return writes_array_calls(c, A::CamelCaseArrayCalls) ? renamed_in_place(std::move(node), "arrayReverse")
                                                       : std::move(node);
}

Result<Expression> contains_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2 || !c.to(kHiveFamily)) return node;
  return renamed(std::move(node), "ARRAY_CONTAINS");
}

Result<Expression> has_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  if (c.to(kHiveFamily)) return renamed(std::move(node), "ARRAY_CONTAINS");
  if (c.to(kTrinoPresto)) return renamed(std::move(node), "CONTAINS");
  return node;
}

Result<Expression> list_sort_call(Expression node, const NormalizationContext& c) {
  if (arity(node) == 0) return node;
  return renamed_builtin(std::move(node), name_for(c.target, kListSortNames, "SORT_ARRAY"), c);
}

Result<Expression> try_element_at_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.size() != 2) return node;
  if (c.to(kTrinoFamily)) return renamed(std::move(node), "ELEMENT_AT");
  if (!writes_array_calls(c, A::ListCalls)) return node;
  Rec<K::Subscript> s;
  s.this_ = std::move(a[0]);
  s.index = std::move(a[1]);
  return Expression::make<K::Subscript>(std::move(s));
}

Result<Expression> array_has_any_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.size() != 2) return node;
  if (target_row(c).array_membership_by_operators) {
    return make_binary<K::ArrayOverlaps>(as_array_func(std::move(a[0])), as_array_func(std::move(a[1])));
  }
  if (writes_array_calls(c, A::ListCalls))
    return make_binary<K::ArrayOverlaps>(std::move(a[0]), std::move(a[1]));
  return renamed(std::move(node), "LIST_HAS_ANY");
}

// Snowflake counts two arrays that both hold a NULL element as overlapping.
Result<Expression> arrays_overlap_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.size() != 2 || !reads_array_calls(c, A::ArrayConstructCalls) || !writes_array_calls(c, A::ListCalls))
    return node;
  TW_TRY(Expression left, c.copy(a[0]));
  TW_TRY(Expression right, c.copy(a[1]));
  TW_TRY(Expression left_nulls, holds_null_element(std::move(a[0]), c));
  TW_TRY(Expression right_nulls, holds_null_element(std::move(a[1]), c));
  return make_or(make_paren(make_binary<K::ArrayOverlaps>(std::move(left), std::move(right))),
                 make_paren(make_and(std::move(left_nulls), std::move(right_nulls))));
}

Result<Expression> array_contains_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.size() != 2) return node;
  if (target_row(c).array_membership_by_operators) {
    // value = ANY(array) is NULL, not FALSE, for a NULL value.
    Expression value = std::move(a[1]);
    TW_TRY(Expression tested, c.copy(value));
    Rec<K::Any> any;
    any.this_ = std::move(value);
    any.subquery = as_array_func(std::move(a[0]));
    any.op = ast::QuantifiedOp::Eq;
    Expression found = make_coalesce(exprs(Expression::make<K::Any>(std::move(any)), make_boolean(false)));
    return case_when(make_is_null(std::move(tested)), Expression::unit(K::Null), std::move(found));
  }
  if (writes_array_calls(c, A::ListCalls) && reads_array_calls(c, A::ArrayConstructCalls) &&
      word_equal(node.get<K::Function>().name, "ARRAY_CONTAINS")) {
    // Snowflake passes the value first, and finds a NULL value in an array
    // that holds a NULL element.
    Expression value = std::move(a[0]);
    Expression arr = std::move(a[1]);
    TW_TRY(Expression tested, c.copy(value));
    TW_TRY(Expression arr2, c.copy(arr));
    TW_TRY(Expression nulls, holds_null_element(std::move(arr2), c));
    Rec<K::Nullif> nullif;
    nullif.this_ = std::move(nulls);
    nullif.expression = make_boolean(false);
    return case_when(make_is_null(std::move(tested)), Expression::make<K::Nullif>(std::move(nullif)),
                     call("ARRAY_CONTAINS", exprs(std::move(arr), std::move(value))));
  }
  return renamed(std::move(node), "ARRAY_CONTAINS");
}

Result<Expression> array_reverse_sort_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.empty()) return node;
  if (auto sorted = descending_sort(a, c)) return std::move(*sorted);
  const bool list = word_equal(node.get<K::Function>().name, "LIST_REVERSE_SORT");
  if (list && !writes_array_calls(c, A::ListCalls)) return call("LIST_REVERSE_SORT", std::move(a));
  return call("ARRAY_REVERSE_SORT", std::move(a));
}

Result<Expression> sort_array_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.empty() || a.size() > 2) return node;
  if (a.size() == 1) {
    if (c.to(kHiveFamily)) return node;
    return renamed(std::move(node), writes_array_calls(c, A::ListCalls) ? "LIST_SORT" : "ARRAY_SORT");
  }
  const std::optional<bool> ascending = boolean_value(a[1]);
  if (ascending == std::optional<bool>(false)) {
    if (c.to(kTrinoPresto)) return call("ARRAY_SORT", exprs(std::move(a[0]), descending_comparator(true)));
    if (writes_array_calls(c, A::ListCalls)) return call("ARRAY_REVERSE_SORT", exprs(std::move(a[0])));
    return node;
  }
  if (writes_array_calls(c, A::SortArrayCalls)) return node;
  // Only an ascending sort may lose its direction argument.
  if (!ascending) {
    return refuse(std::move(node), c, "SORT_ARRAY with this sort order");
  }
  return call(writes_array_calls(c, A::ListCalls) ? "LIST_SORT" : "ARRAY_SORT", exprs(std::move(a[0])));
}

// ARRAY_REMOVE(arr, x) as the array-remove node's forms, whose element
// name is claimed apart from the operands' names.
Result<Expression> array_remove_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.size() != 2 || !target_row(c).array_remove_node) return node;
  ast::BinaryFunc removal;
  removal.this_ = std::move(a[0]);
  removal.expression = std::move(a[1]);
  return collection::array_remove_for_target(Expression::make<K::ArrayRemove>(std::move(removal)), c);
}

// Snowflake's ARRAY_INTERSECTION keeps an element of a as often as b holds
// it, NULL elements matching each other: each element of a is kept while
// its count in a up to its place does not pass its count in b.
Result<Expression> array_intersection_call(Expression node, const NormalizationContext& c) {
  auto& args = args_of(node);
  if (args.size() != 2 ||
      !(reads_array_calls(c, A::ArrayConstructCalls) && writes_array_calls(c, A::ListCalls)))
    return node;
  Expression a = std::move(args[0]);
  Expression b = std::move(args[1]);
  collection::GeneratedNames names{&a, &b};
  const std::string pair = names.claim("pair");
  const std::string e = names.claim("e");
  const auto pair_at = [&pair](std::int64_t i) {
    Rec<K::Subscript> s;
    s.this_ = make_column(pair);
    s.index = number(i);
    return Expression::make<K::Subscript>(std::move(s));
  };
  // LENGTH(LIST_FILTER(list, e -> e IS NOT DISTINCT FROM pair[1])).
  const auto count_in = [&](Expression list) {
    Expression same = make_binary<K::NullSafeEq>(make_column(e), pair_at(1));
    return call("LENGTH",
                exprs(call("LIST_FILTER", exprs(std::move(list), collection::lambda({e}, std::move(same))))));
  };
  TW_TRY(Expression a_null, c.copy(a));
  TW_TRY(Expression b_null, c.copy(b));
  TW_TRY(Expression a_length, c.copy(a));
  TW_TRY(Expression a_prefix, c.copy(a));
  Rec<K::ArraySlice> prefix;
  prefix.this_ = std::move(a_prefix);
  prefix.start = number(1);
  prefix.end = pair_at(2);
  Expression kept = make_paren(make_binary<K::Lte>(
      count_in(Expression::make<K::ArraySlice>(std::move(prefix))), count_in(std::move(b))));
  Expression zipped = call(
      "LIST_ZIP", exprs(std::move(a), call("GENERATE_SERIES",
                                           exprs(number(1), call("LENGTH", exprs(std::move(a_length)))))));
  Expression filtered =
      call("LIST_FILTER", exprs(std::move(zipped), collection::lambda({pair}, std::move(kept))));
  Expression elements =
      call("LIST_TRANSFORM", exprs(std::move(filtered), collection::lambda({pair}, pair_at(1))));
  return case_when(make_or(make_is_null(std::move(a_null)), make_is_null(std::move(b_null))),
                   Expression::unit(K::Null), std::move(elements));
}

}  // namespace tarnwick::scalar
