// DuckDB calls that PostgreSQL, MySQL and SQLite do not have: list_append
// as the array append the targets with arrays write (ARRAY_APPEND; the
// others report arrays); arg_max / arg_min (max_by, min_by, and their _null
// and _nulls_last forms), which need the row of the extreme value, and
// time_bucket, whose buckets start at DuckDB's own origin, are reported. So
// is date_add(x, n) of an amount that is no interval for a target whose date
// arithmetic takes no plain number (MySQL's DATE_ADD an INTERVAL only,
// SQLite's date calls a date): DuckDB's moves a date by n days but adds two
// numbers, as the operand's type says. BIT_COUNT of an integer literal or
// cast narrower than a BIGINT counts the bits of its two's complement in
// that width, where MySQL's counts 64: the operand is masked to the width
// (-7 & 4294967295); of a column or any other operand the width is its
// type's, which is not known, and the call is reported. to_base64 (base64)
// writes one line, where MySQL's TO_BASE64 breaks its text every 76
// characters: REPLACE takes the breaks out.
//
// Below strict a reported call goes on as the normalization reads it
// without these rules.
#include <cstdint>
#include <string>
#include <utility>

#include "expressions/nodes/common/binary_func.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/features.h"
#include "normalization/helpers.h"
#include "normalization/scalar_dispatch.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/duckdb/integer_width.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;

// The call as the normalization reads it without the rules of this file.
Result<Expression> by_name(Expression node, const NormalizationContext& c) {
  return normalize_scalar(ScalarRule::ByName, std::move(node), c);
}

// Whether the operand is a bit string of its own width already, or a
// choice of them by the operand's type (the forms PostgreSQL's reading
// gives).
bool bit_string(const Expression& e) {
  const Expression* x = &e;
  if (const auto* by_type = e.get_if<K::Case>(); by_type && by_type->else_) x = &*by_type->else_;
  const auto* cast = x->get_if<K::Cast>();
  return cast && cast->to.is<ast::DataType::Bit>();
}

// An amount that is no INTERVAL as written: a call may build one.
bool plain_amount(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  return !x->is(K::Interval) && !x->is(K::Function);
}

}  // namespace

Result<Expression> list_append_as_array_append(Expression node, const NormalizationContext&) {
  auto& f = node.get<K::Function>();
  if (f.args.size() != 2) return node;
  ast::BinaryFunc append;
  append.this_ = std::move(f.args[0]);
  append.expression = std::move(f.args[1]);
  return Expression::make<K::ArrayAppend>(std::move(append));
}

Result<Expression> extreme_row_reported(Expression node, const NormalizationContext& c) {
  const std::string& name =
      node.is(K::Function) ? node.get<K::Function>().name : node.get<K::AggregateFunction>().name;
  std::string message = ascii_upper(name) + " (the value at the row of an extreme)";
  return refuse(std::move(node), c, std::move(message));
}

Result<Expression> time_bucket_reported(Expression node, const NormalizationContext& c) {
  return refuse(std::move(node), c, "TIME_BUCKET");
}

Result<Expression> date_add_of_a_number_reported(Expression node, const NormalizationContext& c) {
  const auto& f = node.get<K::Function>();
  if (f.args.size() == 2 && plain_amount(f.args[1]) &&
      (generator_features(c.target).interval_values == IntervalValueUse::DateArithmetic ||
       generator_features(c.target).interval_values == IntervalValueUse::Nowhere)) {
    TW_CHECK(refuse(c, "DATE_ADD of an amount that is no interval"));
  }
  return by_name(std::move(node), c);
}

Result<Expression> bit_count_masked_to_width(Expression node, const NormalizationContext& c) {
  auto& f = node.get<K::Function>();
  if (f.args.size() != 1) return node;
  const int width = duckdb_build::integer_width(f.args.front());
  if (width == 0 && !bit_string(f.args.front())) {
    return refuse(std::move(node), c,
                  "BIT_COUNT of an operand whose integer type is not known (DuckDB counts a "
                  "negative value's bits in its type's width)");
  }
  // A number literal without a sign has no bits above its width to drop.
  if (width == 0 || width == 64 || f.args.front().is(K::Literal)) return node;
  const std::uint64_t mask = (std::uint64_t{1} << width) - 1;
  ast::Paren operand;
  operand.this_ = std::move(f.args.front());
  f.args.front() = make_binary<K::BitwiseAnd>(Expression::make<K::Paren>(std::move(operand)),
                                              make_unsigned_number_literal(mask));
  return node;
}

Result<Expression> base64_in_one_line(Expression node, const NormalizationContext& c) {
  auto& f = node.get<K::Function>();
  if (f.args.size() != 1) return node;
  TW_TRY(Expression lines,
         by_name(make_named_function("TO_BASE64", make_expression_list(std::move(f.args.front()))), c));
  return make_named_function(
      "REPLACE", make_expression_list(std::move(lines), make_string_literal("\n"), make_string_literal("")));
}

}  // namespace tarnwick::scalar
