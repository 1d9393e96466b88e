// Arms of the second half for BigQuery's regular expressions and substring
// search: REGEXP_EXTRACT (position, occurrence), REGEXP_EXTRACT_ALL,
// REGEXP_CONTAINS and CONTAINS_SUBSTR. BigQuery returns a pattern's capture
// group when it has one and the whole match otherwise; the targets take the
// group number explicitly.
#include <cstdint>
#include <string>
#include <utility>

#include "expressions/nodes/common/unary_func.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/other_scalar_arms.h"
#include "normalization/scalar_rules.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::other_scalar {

namespace {
using D = DialectType;
using K = Kind;

bool has_capture_group(const Expression& pattern) {
  const std::string* text = plain_string_text(pattern);
  return text && text->find('(') != std::string::npos && text->find(')') != std::string::npos;
}

// The group REGEXP_EXTRACT reads: 0 (the whole match) for a literal pattern
// without a group, since group 1 of such a pattern is empty in DuckDB and an
// error in the Presto family; 1 otherwise.
Expression extract_group(const Expression& pattern) {
  const bool whole_match = plain_string_text(pattern) && !has_capture_group(pattern);
  return make_number_literal(std::int64_t{whole_match ? 0 : 1});
}

// The text from a position on, NULL when nothing is left (BigQuery finds no
// match past the end).
Expression from_position(Expression x, Expression position) {
  return fresh("NULLIF", fresh("SUBSTRING", std::move(x), std::move(position)), make_string_literal(""));
}

Expression lower_of(Expression e) {
  ast::UnaryFunc lower;
  lower.this_ = std::move(e);
  return Expression::make<K::Lower>(std::move(lower));
}

}  // namespace

Result<Expression> regexp_extract_arm(ast::Function f, const NormalizationContext& c) {
  if (!source_row(c).regexp_extract_third_is_position) return rebuilt_call(std::move(f));
  const std::size_t n = f.args.size();
  if (target_row(c).regexp_substr_all_arguments && n >= 2 && n <= 4) {
    // REGEXP_SUBSTR(s, p, position, occurrence, 'c', 1) for a literal pattern
    // with one group; the call's own arguments for one without. Which of the
    // two a pattern that is not a literal asks for is known only when the
    // query runs.
    if (!plain_string_text(f.args[1])) {
      return refuse(rebuilt_call(std::move(f)), c,
                    "BigQuery REGEXP_EXTRACT with a pattern that is not a literal (its capture "
                    "group, where it has one, is returned)");
    }
    if (const int groups = capture_groups(*plain_string_text(f.args[1])).groups; groups > 0) {
      if (groups > 1) {
        return refuse(rebuilt_call(std::move(f)), c,
                      "BigQuery REGEXP_EXTRACT with more than one capture group");
      }
      if (n < 3) f.args.push_back(make_number_literal(std::int64_t{1}));
      if (n < 4) f.args.push_back(make_number_literal(std::int64_t{1}));
      f.args.push_back(make_string_literal("c"));
      f.args.push_back(make_number_literal(std::int64_t{1}));
    }
    return scalar::regexp_substr_call(fresh_call("REGEXP_SUBSTR", std::move(f.args)), c);
  }
  if (target_row(c).regexp_extract_as_substr) return fresh_call("REGEXP_SUBSTR", std::move(f.args));
  if (!target_row(c).regexp_extract_group_argument || n < 2 || n > 4) return rebuilt_call(std::move(f));
  Expression x = std::move(f.args[0]);
  Expression pattern = std::move(f.args[1]);
  Expression group = extract_group(pattern);
  const bool from_start = n == 2 || is_number_literal(f.args[2], "1");
  if (n == 4 && !(from_start && is_number_literal(f.args[3], "1"))) {
    Expression s = from_start ? std::move(x) : from_position(std::move(x), std::move(f.args[2]));
    // The occurrence-th match, NULL past the last one: Trino's ELEMENT_AT
    // gives NULL past the end of the array as DuckDB's ARRAY_EXTRACT does.
    return fresh(c.to(norm::kTrinoFamily) ? "ELEMENT_AT" : "ARRAY_EXTRACT",
                 fresh("REGEXP_EXTRACT_ALL", std::move(s), std::move(pattern), std::move(group)),
                 std::move(f.args[3]));
  }
  if (!from_start) x = from_position(std::move(x), std::move(f.args[2]));
  return fresh("REGEXP_EXTRACT", std::move(x), std::move(pattern), std::move(group));
}

Result<Expression> regexp_extract_all_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() != 2) return rebuilt_call(std::move(f));
  const bool group = has_capture_group(f.args[1]);
  auto number = [](std::int64_t v) { return make_number_literal(v); };
  if (target_row(c).regexp_extract_as_substr && group) {
    f.args.push_back(number(1));
    f.args.push_back(number(1));
    f.args.push_back(make_string_literal("c"));
    f.args.push_back(number(1));
  } else if (target_row(c).regexp_extract_all_group_always) {
    f.args.push_back(number(group ? 1 : 0));
  } else if (c.to(norm::kSparkDatabricks) && !group) {
    f.args.push_back(number(0));
  } else if (c.to(norm::kTrinoPresto) && group) {
    f.args.push_back(number(1));
  }
  return fresh_call("REGEXP_EXTRACT_ALL", std::move(f.args));
}

Result<Expression> regexp_contains_arm(ast::Function f, const NormalizationContext&) {
  if (f.args.size() != 2) return rebuilt_call(std::move(f));
  ast::RegexpFunc r;
  r.this_ = std::move(f.args[0]);
  r.pattern = std::move(f.args[1]);
  return Expression::make<K::RegexpLike>(std::move(r));
}

Result<Expression> contains_substr_arm(ast::Function f, const NormalizationContext&) {
  if (f.args.size() != 2) return rebuilt_call(std::move(f));
  // A search of the one text in the other, both in lower case: each target
  // spells the position by its own call, which finds an empty text at 1.
  ast::StrPosition search;
  search.this_ = lower_of(std::move(f.args[0]));
  search.substr = lower_of(std::move(f.args[1]));
  return make_paren(make_binary<K::Gt>(Expression::make<K::StrPosition>(std::move(search)),
                                       make_number_literal(std::int64_t{0})));
}

}  // namespace tarnwick::other_scalar
