/*
 * Checks that the delimiter and the count are literals, then picks a form by the count: one field,
 * the first n fields, or the first n fields of the reversed text turned back again. Whatever fits
 * none of these goes out through the local refuse helper, which adds the target's name.
 */
#include "transforms/shared/substring_index.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "expressions/node_text.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/statements.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

Expression call(std::string_view name, std::vector<Expression> args) {
  return make_named_function(name, std::move(args));
}

// A whole-number literal, with its sign when written as a negation.
std::optional<std::int64_t> signed_count(const Expression& e) {
  // A negation counts only over a positive value: -(2) gives -2, while -0 gives nothing and ends
  // in a refusal.
  if (const auto* neg = e.get_if<K::Neg>()) {
    std::optional<std::int64_t> v = number_literal_value(neg->this_);
    if (v && *v > 0) return -*v;
    return std::nullopt;
  }
  return number_literal_value(e);
}

Expression paren(Expression e) {
  ast::KindRecord<K::Paren>::type p;
  p.this_ = std::move(e);
  return Expression::make<K::Paren>(std::move(p));
}

// (STRING_TO_ARRAY(s, d))[1:n] joined again by d: the first n fields.
Expression first_fields(Expression s, const Expression& delimiter, std::int64_t n) {
  // With 'a.b.c', '.' and 2 the array is {a,b,c}, the slice 1:2 keeps {a,b}, and joining gives
  // 'a.b'. The delimiter is copied because both calls need it.
  ast::ArraySlice slice;
  slice.this_ = paren(call("STRING_TO_ARRAY", make_expression_list(std::move(s), Expression(delimiter))));
  slice.start = make_number_literal(std::int64_t{1});
  slice.end = make_number_literal(n);
  return call("ARRAY_TO_STRING",
              make_expression_list(Expression::make<K::ArraySlice>(std::move(slice)), Expression(delimiter)));
}

}  // namespace

// An empty delimiter gives '' in MySQL and the whole text in SPLIT_PART; a
// count of 0 gives '' and is not worth a form of its own.
Result<Expression> substring_index_as_fields(std::vector<Expression> args, std::string_view target) {
  auto refuse = [&](std::string what) { return tarnwick::refuse(std::move(what), std::string(target)); };
  // The three arguments are indexed without a size check, so the caller must pass all of them.
  const std::string* delimiter = string_literal_text(args[1]);
  const std::optional<std::int64_t> count = signed_count(args[2]);
  if (!delimiter || delimiter->empty())
    return refuse("SUBSTRING_INDEX with a delimiter that is not a non-empty literal");
  if (!count || *count == 0) return refuse("SUBSTRING_INDEX with a count that is not a non-zero literal");
  if (*count == 1 || *count == -1) return call("SPLIT_PART", std::move(args));
  if (*count > 1) return first_fields(std::move(args[0]), args[1], *count);
  // Reversing the text also reverses each delimiter in it, so only a single character is still
  // found; INT64_MIN is excluded because negating it overflows.
  if (delimiter->size() != 1 || *count == INT64_MIN)
    return refuse("SUBSTRING_INDEX counting fields from the end by a delimiter of several characters");
  // For 'a.b.c' and -2: reversed 'c.b.a', first two fields 'c.b', reversed again 'b.c'.
  Expression reversed = call("REVERSE", make_expression_list(std::move(args[0])));
  return call("REVERSE", make_expression_list(first_fields(std::move(reversed), args[1], -*count)));
}

}  // namespace tarnwick
