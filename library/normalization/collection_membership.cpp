// Membership, position, removal, reversal, distinct and difference of
// arrays between dialects whose argument order, index base or NULL handling
// differ. For DuckDB reading Snowflake they are built from DuckDB's list
// functions so that Snowflake's NULL rules and its duplicate-aware
// ARRAY_EXCEPT hold; for other targets they are renamed or reordered. An
// array overlap (&&) is the target's overlap call under a guard for its NULL
// rule.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/collections.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "tree/build.h"

namespace tarnwick::collection {

namespace {

using K = Kind;

Expression one() { return make_number_literal(std::int64_t{1}); }

// A new node of the same binary kind without the name it was read under.
Expression renamed_binary(Kind kind, Expression a, Expression b) {
  ast::BinaryFunc f;
  f.this_ = std::move(a);
  f.expression = std::move(b);
  switch (kind) {
    case K::ArrayRemove:
      return Expression::make<K::ArrayRemove>(std::move(f));
    default:
      return Expression::make<K::ArrayExcept>(std::move(f));
  }
}

// CASE WHEN a1 IS NULL OR a2 IS NULL THEN NULL ELSE body END, given copies
// of a1 and a2.
Expression null_guard(Expression a1, Expression a2, Expression body) {
  return case_when(make_or(make_is_null(std::move(a1)), make_is_null(std::move(a2))), null_node(),
                   std::move(body));
}

// Each distinct element of a1 that does not occur in a2, NULL compared as a
// value: LIST_FILTER(LIST_DISTINCT(a1), e -> LENGTH(LIST_FILTER(a2, x -> x
// IS NOT DISTINCT FROM e)) = 0).
Expression set_difference(Expression a1, Expression a2, const std::string& e, const std::string& x) {
  Expression matches = call_of("LIST_FILTER", std::move(a2),
                               lambda({x}, make_binary<K::NullSafeEq>(make_column(x), make_column(e))));
  Expression absent =
      make_binary<K::Eq>(call_of("LENGTH", std::move(matches)), make_number_literal(std::int64_t{0}));
  return call_of("LIST_FILTER", call_of("LIST_DISTINCT", std::move(a1)), lambda({e}, std::move(absent)));
}

// Snowflake's ARRAY_EXCEPT keeps duplicates: the element at position i of
// a1 stays when a1's positions 1 to i hold more equal elements than a2
// does, NULL compared as a value.
Result<Expression> multiset_difference(Expression a1, Expression a2, const std::string& e,
                                       const std::string& pair, const NormalizationContext& c) {
  TW_TRY(Expression a1_for_length, c.copy(a1));
  TW_TRY(Expression a1_for_slice, c.copy(a1));
  Expression zipped = call_of("LIST_ZIP", std::move(a1),
                              call_of("GENERATE_SERIES", one(), call_of("LENGTH", std::move(a1_for_length))));
  auto element_of = [&pair](std::int64_t i) {
    ast::Subscript s;
    s.this_ = make_column(pair);
    s.index = make_number_literal(i);
    return Expression::make<K::Subscript>(std::move(s));
  };
  auto equal_to_element = [&] {
    return lambda({e}, make_binary<K::NullSafeEq>(make_column(e), element_of(1)));
  };
  ast::ArraySlice prefix;
  prefix.this_ = std::move(a1_for_slice);
  prefix.start = one();
  prefix.end = element_of(2);
  Expression in_prefix =
      call_of("LENGTH",
              call_of("LIST_FILTER", Expression::make<K::ArraySlice>(std::move(prefix)), equal_to_element()));
  Expression in_a2 = call_of("LENGTH", call_of("LIST_FILTER", std::move(a2), equal_to_element()));
  Expression keep = lambda({pair}, make_paren(make_binary<K::Gt>(std::move(in_prefix), std::move(in_a2))));
  return call_of("LIST_TRANSFORM", call_of("LIST_FILTER", std::move(zipped), std::move(keep)),
                 lambda({pair}, element_of(1)));
}

// An array written as a list of arrays. && compares the elements of every
// level of a nested array; the targets' overlap calls compare the inner
// arrays whole.
bool nested_array_literal(const Expression& e) {
  const std::vector<Expression>* elements = nullptr;
  if (const auto* a = e.get_if<K::Array>()) elements = &a->expressions;
  if (const auto* f = e.get_if<K::ArrayFunc>()) elements = &f->expressions;
  if (elements == nullptr) return false;
  for (const Expression& x : *elements) {
    if (x.is(K::Array) || x.is(K::ArrayFunc)) return true;
  }
  return false;
}

}  // namespace

Result<Expression> array_reverse_to_clickhouse(Expression node, const NormalizationContext&) {
  return call_of("arrayReverse", std::move(unary_operand(node)));
}

Result<Expression> array_reverse_as_reverse(Expression node, const NormalizationContext&) {
  return call_of("REVERSE", std::move(unary_operand(node)));
}

Result<Expression> array_distinct_to_clickhouse(Expression node, const NormalizationContext&) {
  return call_of("arrayDistinct", std::move(unary_operand(node)));
}

Result<Expression> array_contains_for_target(Expression node, const NormalizationContext& c) {
  auto& b = binary_operands(node);
  if (writes_array_calls(c, ArrayCallStyle::ArrayConstructCalls)) {
    return call_of("ARRAY_CONTAINS", make_cast(std::move(b.expression), custom_type("VARIANT")),
                   std::move(b.this_));
  }
  if (c.to(norm::kTrinoPresto)) return call_of("CONTAINS", std::move(b.this_), std::move(b.expression));
  return node;
}

// Snowflake's ARRAY_CONTAINS(v, arr) finds a NULL v when arr holds a NULL
// (and is NULL otherwise); DuckDB's never matches NULL.
Result<Expression> array_contains_null_aware(Expression node, const NormalizationContext& c) {
  auto& b = binary_operands(node);
  Expression& v = b.this_;
  Expression& a = b.expression;
  TW_TRY(Expression v_tested, c.copy(v));
  TW_TRY(Expression a_length, c.copy(a));
  TW_TRY(Expression a_count, c.copy(a));
  Expression has_null = make_binary<K::Neq>(call_of("ARRAY_LENGTH", std::move(a_length)),
                                            call_of("LIST_COUNT", std::move(a_count)));
  ast::ThisExpressionRecord nullif;
  nullif.this_ = std::move(has_null);
  nullif.expression = make_boolean(false);
  return case_when(make_is_null(std::move(v_tested)), Expression::make<K::Nullif>(std::move(nullif)),
                   call_of("ARRAY_CONTAINS", std::move(a), std::move(v)));
}

// && is NULL for a NULL array, else whether a non-NULL element is shared.
// The call's NULL rule decides what is added: a NULL where an array holds a
// NULL and none is shared becomes false; NULL elements that match each other
// are dropped first. The NULL arrays are tested before the call, whose
// result for them is not relied on. An overlap of arrays of arrays is left
// (and reported).
Result<Expression> array_overlap_for_target(Expression node, const NormalizationContext& c) {
  const ArrayOverlapCall& form = target_row(c).array_overlap_call;
  const bool nulls_match = form.nulls == ArrayOverlapNulls::NullsMatch;
  if (form.name.empty() || (nulls_match && form.drop_nulls.empty())) return node;
  auto& b = node.get<K::ArrayOverlaps>();
  if (nested_array_literal(b.left) || nested_array_literal(b.right)) return node;
  TW_TRY(Expression a1_tested, c.copy(b.left));
  TW_TRY(Expression a2_tested, c.copy(b.right));
  Expression a1 = std::move(b.left);
  Expression a2 = std::move(b.right);
  Expression body;
  switch (form.nulls) {
    case ArrayOverlapNulls::UnknownWhenNullHeld:
      body = make_coalesce(call_of(form.name, std::move(a1), std::move(a2)), make_boolean(false));
      break;
    case ArrayOverlapNulls::NullsMatch:
      body = call_of(form.name, call_of(form.drop_nulls, std::move(a1)),
                     call_of(form.drop_nulls, std::move(a2)));
      break;
  }
  return null_guard(std::move(a1_tested), std::move(a2_tested), std::move(body));
}

Result<Expression> array_position_swap_arguments(Expression node, const NormalizationContext&) {
  auto& b = binary_operands(node);
  std::swap(b.this_, b.expression);
  return node;
}

// Snowflake counts positions from 0, DuckDB from 1.
Result<Expression> array_position_zero_based(Expression node, const NormalizationContext& c) {
  TW_TRY(Expression swapped, array_position_swap_arguments(std::move(node), c));
  return make_binary<K::Sub>(std::move(swapped), one());
}

// The element name wraps the removed value: a value that names a column
// `_u` must keep meaning that column, so the name avoids every name the
// operands use.
Result<Expression> array_remove_for_target(Expression node, const NormalizationContext& c) {
  auto& b = binary_operands(node);
  Expression a = std::move(b.this_);
  Expression v = std::move(b.expression);
  if (!writes_array_calls(c, ArrayCallStyle::ListCalls) &&
      !writes_array_calls(c, ArrayCallStyle::CamelCaseArrayCalls) &&
      !writes_array_calls(c, ArrayCallStyle::GenerateArrayCalls)) {
    return renamed_binary(K::ArrayRemove, std::move(a), std::move(v));
  }
  const std::string u = GeneratedNames{&a, &v}.claim("_u");
  if (writes_array_calls(c, ArrayCallStyle::GenerateArrayCalls)) {
    ast::UnnestFunc unnest;
    unnest.this_ = std::move(a);
    Expression from = make_alias(Expression::make<K::Unnest>(std::move(unnest)), u);
    Expression kept = make_binary<K::Neq>(make_column(u), std::move(v));
    return array_constructor(
        make_expression_list(select_from(make_column(u), std::move(from), std::move(kept))), false);
  }
  Expression keep = lambda({u}, make_binary<K::Neq>(make_identifier_expression(u), std::move(v)));
  if (writes_array_calls(c, ArrayCallStyle::ListCalls))
    return call_of("LIST_FILTER", std::move(a), std::move(keep));
  return call_of("arrayFilter", std::move(keep), std::move(a));
}

// Snowflake's ARRAY_DISTINCT keeps one NULL; DuckDB's LIST_DISTINCT drops
// them all. The lambda holds only its own parameter, so its fixed name
// cannot capture a name of the query.
Result<Expression> array_distinct_keep_null(Expression node, const NormalizationContext& c) {
  Expression a = std::move(unary_operand(node));
  TW_TRY(Expression a_length, c.copy(a));
  TW_TRY(Expression a_count, c.copy(a));
  TW_TRY(Expression a_filtered, c.copy(a));
  Expression has_null = make_binary<K::Neq>(call_of("ARRAY_LENGTH", std::move(a_length)),
                                            call_of("LIST_COUNT", std::move(a_count)));
  Expression non_null = call_of("LIST_FILTER", std::move(a_filtered),
                                lambda({"_u"}, make_not(make_is_null(make_column("_u")))));
  Expression with_one_null =
      call_of("LIST_APPEND", call_of("LIST_DISTINCT", std::move(non_null)), null_node());
  return case_when(std::move(has_null), std::move(with_one_null), call_of("LIST_DISTINCT", std::move(a)));
}

Result<Expression> array_except_for_target(Expression node, const NormalizationContext& c) {
  auto& b = binary_operands(node);
  Expression a1 = std::move(b.this_);
  Expression a2 = std::move(b.expression);
  if (c.to(norm::kTrinoFamily)) return call_of("ARRAY_EXCEPT", std::move(a1), std::move(a2));
  if (!writes_array_calls(c, ArrayCallStyle::ListCalls))
    return renamed_binary(K::ArrayExcept, std::move(a1), std::move(a2));
  // The operands sit inside the lambdas: the parameter names avoid theirs.
  GeneratedNames names{&a1, &a2};
  const std::string e = names.claim("e");
  Expression body;
  TW_TRY(Expression g1, c.copy(a1));
  TW_TRY(Expression g2, c.copy(a2));
  if (reads_array_calls(c, ArrayCallStyle::ArrayConstructCalls)) {
    const std::string pair = names.claim("pair");
    TW_TRY(Expression m, multiset_difference(std::move(a1), std::move(a2), e, pair, c));
    body = std::move(m);
  } else {
    body = set_difference(std::move(a1), std::move(a2), e, names.claim("x"));
  }
  return null_guard(std::move(g1), std::move(g2), std::move(body));
}

}  // namespace tarnwick::collection
