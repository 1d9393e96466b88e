// Scalar rules for series and maps: a RANGE that excludes its stop written
// for targets whose series include it, and MAP from alternating keys and
// values or from two arrays.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/scalar_helpers.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::scalar {

using K = Kind;
using namespace norm;

namespace {

template <Kind Of>
using Rec = typename ast::KindRecord<Of>::type;

Expression empty_array() { return call("ARRAY", {}); }

Expression array_of(std::vector<Expression> elements) {
  Rec<K::Array> a;
  a.expressions = std::move(elements);
  return Expression::make<K::Array>(std::move(a));
}

// K1, V1, K2, V2, ... from two array constructors of the same length.
std::optional<std::vector<Expression>> zipped_pairs(const Expression& keys_array,
                                                    const Expression& values_array) {
  const auto keys = array_elements_of(keys_array);
  const auto values = array_elements_of(values_array);
  if (!keys || !values || keys->size() != values->size()) return std::nullopt;
  std::vector<Expression> pairs;
  pairs.reserve(keys->size() * 2);
  for (std::size_t i = 0; i < keys->size(); ++i) {
    pairs.push_back(Expression((*keys)[i]));
    pairs.push_back(Expression((*values)[i]));
  }
  return pairs;
}

// The last value RANGE(a, b, step) reaches (step not 0), or that the range
// is empty. The value lies between a and b, so no step overflows.
struct LastValue {
  bool empty = false;
  std::int64_t last = 0;
};
LastValue last_value(std::int64_t a, std::int64_t b, std::int64_t step) {
  if (step > 0 ? a >= b : a <= b) return {true, 0};
  // Distance and count in unsigned arithmetic: |b - a| fits 64 unsigned bits.
  const std::uint64_t distance = step > 0 ? static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a)
                                          : static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b);
  const std::uint64_t magnitude =
      step > 0 ? static_cast<std::uint64_t>(step) : 0 - static_cast<std::uint64_t>(step);
  const std::uint64_t offset = (distance - 1) / magnitude * magnitude;
  // a + offset (or a - offset) lies between a and b, so it fits.
  const std::uint64_t ua = static_cast<std::uint64_t>(a);
  return {false, static_cast<std::int64_t>(step > 0 ? ua + offset : ua - offset)};
}

// stop - 1 for an ascending range and stop + 1 for a descending one, as a
// parenthesized expression; the sign of a step known only at run time is
// tested in a CASE.
Result<Expression> inclusive_stop(Expression stop, const std::optional<Expression>& step,
                                  const NormalizationContext& c) {
  std::optional<std::int64_t> s = step ? literal_as_i64(*step) : std::optional<std::int64_t>(1);
  if (s) {
    return make_paren(*s > 0 ? make_binary<K::Sub>(std::move(stop), number(1))
                             : make_binary<K::Add>(std::move(stop), number(1)));
  }
  TW_TRY(Expression step_test, c.copy(*step));
  TW_TRY(Expression stop2, c.copy(stop));
  return case_when(make_binary<K::Lt>(std::move(step_test), number(0)),
                   make_binary<K::Add>(std::move(stop2), number(1)),
                   make_binary<K::Sub>(std::move(stop), number(1)));
}

}  // namespace

Result<Expression> range_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  // RANGE(n) counts from zero; SQLite's series takes the start written out.
  if (a.size() == 1 && writes_array_calls(c, ArrayCallStyle::SeriesWithStart)) a.insert(a.begin(), number(0));
  if (a.size() < 2 || writes_array_calls(c, ArrayCallStyle::ListCalls)) return node;
  if (a.size() > 3) a.resize(3);
  const bool spark = c.to(kSparkDatabricks);
  if (writes_array_calls(c, ArrayCallStyle::ArrayConstructCalls))
    return call("ARRAY_GENERATE_RANGE", std::move(a));
  if (!spark && !writes_array_calls(c, ArrayCallStyle::SeriesWithStart)) return node;
  Expression start = std::move(a[0]);
  Expression stop = std::move(a[1]);
  std::optional<Expression> step;
  if (a.size() == 3) step = std::move(a[2]);
  const std::optional<std::int64_t> sa = literal_as_i64(start);
  const std::optional<std::int64_t> sb = literal_as_i64(stop);
  const std::optional<std::int64_t> sc = step ? literal_as_i64(*step) : std::optional<std::int64_t>(1);
  if (sc == std::optional<std::int64_t>(0)) {
    // A zero step gives an empty list; the targets fail on it.
    if (spark) return empty_array();
    return node;
  }
  if (sa && sb && sc) {
    const LastValue last = last_value(*sa, *sb, *sc);
    if (spark) {
      if (last.empty) return empty_array();
      std::vector<Expression> args = exprs(std::move(start), number(last.last));
      if (step) args.push_back(std::move(*step));
      return call("SEQUENCE", std::move(args));
    }
    // The series runs from the start to its last value (down, for a
    // negative step); SQLite reads it as a recursive CTE in FROM.
    if (last.empty) return call("GENERATE_SERIES", exprs(number(1), number(0)));
    std::vector<Expression> args = exprs(std::move(start), number(last.last));
    if (step) args.push_back(std::move(*step));
    return call("GENERATE_SERIES", std::move(args));
  }
  if (!spark) {
    if (!sc || *sc < 0) {
      return refuse(std::move(node), c, "RANGE with a descending or non-literal step");
    }
    TW_TRY(Expression last, inclusive_stop(std::move(stop), step, c));
    std::vector<Expression> args = exprs(std::move(start), std::move(last));
    if (step) args.push_back(std::move(*step));
    return call("GENERATE_SERIES", std::move(args));
  }
  // Spark: SEQUENCE fails on a step whose sign disagrees with the bounds
  // and counts down by itself, so an empty range is tested first.
  TW_TRY(Expression start2, c.copy(start));
  TW_TRY(Expression last, inclusive_stop(std::move(stop), step, c));
  TW_TRY(Expression last2, c.copy(last));
  Expression empty_test;
  if (sc) {
    empty_test = *sc > 0 ? make_binary<K::Lt>(std::move(last2), std::move(start2))
                         : make_binary<K::Gt>(std::move(last2), std::move(start2));
  } else {
    // Unknown sign: empty when the inclusive stop lies behind the start in
    // the step's direction, i.e. (last - start) * step < 0.
    TW_TRY(Expression step2, c.copy(*step));
    empty_test = make_binary<K::Lt>(
        make_binary<K::Mul>(make_paren(make_binary<K::Sub>(std::move(last2), std::move(start2))),
                            std::move(step2)),
        number(0));
  }
  std::vector<Expression> args = exprs(std::move(start), std::move(last));
  if (step) args.push_back(std::move(*step));
  Rec<K::IfFunc> iff;
  iff.condition = std::move(empty_test);
  iff.true_value = empty_array();
  iff.false_value = call("SEQUENCE", std::move(args));
  return Expression::make<K::IfFunc>(std::move(iff));
}

Result<Expression> map_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  const std::size_t n = a.size();
  if (n == 0) {
    if (c.from(kHiveFamily) && c.to(kTrinoFamily)) return call("MAP", exprs(array_of({}), array_of({})));
    return node;
  }
  if (n == 2 && c.from(kTrinoFamily)) {
    if (c.to(kSparkDatabricks)) return call("MAP_FROM_ARRAYS", std::move(a));
    if (!writes_array_calls(c, ArrayCallStyle::ArrayConstructCalls) &&
        !writes_array_calls(c, ArrayCallStyle::SortArrayCalls))
      return node;
    std::optional<std::vector<Expression>> pairs = zipped_pairs(a[0], a[1]);
    if (!pairs) {
      // Both targets pair alternating keys and values: two arrays whose
      // elements are not known here would become one entry, or fail.
      return refuse(std::move(node), c, "MAP of two arrays of unknown pairs");
    }
    return call(writes_array_calls(c, ArrayCallStyle::ArrayConstructCalls) ? "OBJECT_CONSTRUCT" : "MAP",
                std::move(*pairs));
  }
  if (n % 2 != 0 || !source_row(c).map_of_alternating_arguments) return node;
  if (writes_array_calls(c, ArrayCallStyle::ArrayConstructCalls))
    return call("OBJECT_CONSTRUCT", std::move(a));
  if (target_row(c).map_of_key_and_value_arrays) {
    std::vector<Expression> keys;
    std::vector<Expression> values;
    for (std::size_t i = 0; i < n; ++i) (i % 2 == 0 ? keys : values).push_back(std::move(a[i]));
    return call("MAP", exprs(array_of(std::move(keys)), array_of(std::move(values))));
  }
  return call(writes_array_calls(c, ArrayCallStyle::CamelCaseArrayCalls) ? "map" : "MAP", std::move(a));
}

}  // namespace tarnwick::scalar

namespace tarnwick::scalar {

namespace {

// x -> COALESCE(CAST(x AS TEXT), ''), its parameter named apart from every
// name the other arguments use, so that none of them is captured.
Expression element_as_text_lambda(const Expression& arr, const Expression& sep) {
  UsedNames used;
  collect_used_names(used, arr);
  collect_used_names(used, sep);
  const std::string x = claim_unique_name(used, "x");
  Rec<K::Lambda> l;
  l.parameters.push_back(make_identifier(x));
  l.body = make_coalesce(exprs(make_cast(make_identifier_expression(x), ast::DataType{ast::DataType::Text{}}),
                               make_string_literal("")));
  return Expression::make<K::Lambda>(std::move(l));
}

}  // namespace

Result<Expression> fold_call(Expression node, const NormalizationContext& c) {
  if (arity(node) < 3) return node;
  if (word_equal(node.get<K::Function>().name, "AGGREGATE")) {
    return target_row(c).aggregate_as_reduce ? renamed(std::move(node), "REDUCE") : std::move(node);
  }
  return renamed(std::move(node), c.to(kSparkDatabricks) ? "AGGREGATE" : "REDUCE");
}

Result<Expression> filter_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  return renamed(std::move(node), target_row(c).array_filter_name);
}

Result<Expression> list_filter_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  return renamed(std::move(node),
                 writes_array_calls(c, ArrayCallStyle::ListCalls) ? "LIST_FILTER" : "FILTER");
}

Result<Expression> list_transform_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  return renamed(std::move(node),
                 writes_array_calls(c, ArrayCallStyle::ListCalls) ? "LIST_TRANSFORM" : "TRANSFORM");
}

Result<Expression> array_join_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.size() < 2 || !writes_array_calls(c, ArrayCallStyle::SortArrayCalls)) return node;
  return call("CONCAT_WS", exprs(std::move(a[1]), std::move(a[0])));
}

Result<Expression> arrayjoin_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1 || !writes_array_calls(c, ArrayCallStyle::CardinalityCalls)) return node;
  return renamed(std::move(node), "UNNEST");
}

Result<Expression> array_to_string_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.size() < 2) return node;
  if (writes_array_calls(c, ArrayCallStyle::ListCalls)) {
    if (a.size() != 2 || !reads_array_calls(c, ArrayCallStyle::ArrayConstructCalls)) return node;
    // Snowflake writes NULL elements as empty texts, and gives NULL for a
    // NULL separator.
    Expression as_text = element_as_text_lambda(a[0], a[1]);
    Expression sep = std::move(a[1]);
    TW_TRY(Expression tested, c.copy(sep));
    Expression texts = call("LIST_TRANSFORM", exprs(std::move(a[0]), std::move(as_text)));
    return case_when(make_is_null(std::move(tested)), Expression::unit(K::Null),
                     call("ARRAY_TO_STRING", exprs(std::move(texts), std::move(sep))));
  }
  if (c.to(kTrinoPresto)) return renamed(std::move(node), "ARRAY_JOIN");
  if (c.to(kTsqlFamily)) {
    // STRING_AGG joins rows, not the elements of an array.
    return refuse(std::move(node), c, "ARRAY_TO_STRING");
  }
  return node;
}

Result<Expression> map_from_arrays_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.size() != 2) return node;
  if (writes_array_calls(c, ArrayCallStyle::ArrayConstructCalls)) {
    // OBJECT_CONSTRUCT takes alternating keys and values, not two arrays.
    std::optional<std::vector<Expression>> pairs = zipped_pairs(a[0], a[1]);
    if (!pairs) {
      return refuse(std::move(node), c, "MAP_FROM_ARRAYS of non-literal arrays");
    }
    return call("OBJECT_CONSTRUCT", std::move(*pairs));
  }
  return renamed(std::move(node), c.to(kSparkDatabricks) ? "MAP_FROM_ARRAYS" : "MAP");
}

}  // namespace tarnwick::scalar
