/*
 * Builds expression trees for DECODE, cube root and IFF, and reads plain values out of literals
 * and style codes. Both DECODE builders get their conditions from match_condition and differ in
 * how they judge that a bare = is enough. Trees are moved into place, so an operand needed more
 * than once is copied through the context first, and a failed copy ends the builder early through
 * TW_TRY.
 */
#include "normalization/scalar_builders.h"

#include <array>
#include <string>

#include "expressions/kind_traits.h"
#include "expressions/nodes/common/binary_func.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "tree/build.h"
#include "tree/kind_set.h"

namespace tarnwick {

using K = Kind;

namespace {

constexpr KindSet kPlainValues{K::Literal, K::Boolean, K::Neg};

// Keeps a comparison used as a value grouped: a search of a > b is written x = (a > b).
Expression paren_if_comparison(Expression e) {
  return is_comparison_kind(e.kind()) ? make_paren(std::move(e)) : std::move(e);
}

// operand = search, or also both NULL when `null_safe`.
Result<Expression> match_condition(const Expression& operand, Expression search, bool equality_only,
                                   const NormalizationContext& c) {
  TW_TRY(Expression x, c.copy(operand));
  // Tested before equality_only, because x = NULL is never true, even where the operand is a
  // literal.
  if (search.is(K::Null)) return make_binary<K::Is>(std::move(x), Expression::unit(K::Null));
  if (equality_only) return make_binary<K::Eq>(std::move(x), std::move(search));
  TW_TRY(Expression x2, c.copy(operand));
  // The second copy must be taken before the next statement moves search away.
  TW_TRY(Expression s2, c.copy(search));
  Expression eq = make_binary<K::Eq>(std::move(x), paren_if_comparison(std::move(search)));
  Expression both_null =
      make_and(make_is_null(std::move(x2)), make_is_null(paren_if_comparison(std::move(s2))));
  // For operand x and search s the result is x = s OR (x IS NULL AND s IS NULL).
  return make_or(std::move(eq), make_paren(std::move(both_null)));
}

}  // namespace

Result<Expression> decode_to_case(Expression operand, std::vector<std::tuple<Expression, Expression>> pairs,
                                  std::optional<Expression> fallback, const NormalizationContext& c) {
  ast::Case out;
  // A plain operand settles the question for each pair: in DECODE(1, a, ...) a NULL a must not
  // match 1, so = alone is right.
  const bool plain_operand = kPlainValues.has(operand.kind());
  for (auto& [search, result] : pairs) {
    // The kind is read before search is moved into match_condition.
    const bool plain = plain_operand || kPlainValues.has(search.kind());
    TW_TRY(Expression cond, match_condition(operand, std::move(search), plain, c));
    out.whens.emplace_back(std::move(cond), std::move(result));
  }
  // Without a fallback the CASE has no ELSE and gives NULL when no pair matches.
  out.else_ = std::move(fallback);
  return Expression::make<K::Case>(std::move(out));
}

Result<std::pair<Expression, Expression>> decode_pair_to_when(const Expression& operand, Expression search,
                                                              Expression result,
                                                              const NormalizationContext& c) {
  const bool plain = kPlainValues.has(search.kind());
  TW_TRY(Expression cond, match_condition(operand, std::move(search), plain, c));
  return std::pair<Expression, Expression>(std::move(cond), std::move(result));
}

Result<Expression> cube_root_as_power(Expression x, const NormalizationContext& c) {
  TW_TRY(Expression again, c.copy(x));
  ast::KindRecord<K::Power>::type power;
  power.this_ = make_named_function(
      "ABS", make_expression_list(make_cast(std::move(again), ast::DataType{ast::DataType::Double{}})));
  // 1/3 to the last digit a double holds: a division of literals is a
  // DECIMAL of few digits in some targets (MySQL's 1.0 / 3.0 is 0.33333).
  power.expression = make_number_literal(std::string("0.33333333333333333"));
  // For x = -8 this is -1 * POWER(8, 1/3), about -2; the sign is taken out because the base must
  // not be negative. x is written twice, so it is also evaluated twice.
  return make_binary<K::Mul>(make_named_function("SIGN", make_expression_list(std::move(x))),
                             Expression::make<K::Power>(std::move(power)));
}

Expression iff_else_null(Expression value, Expression condition) {
  // The call takes the condition first, the reverse of this function's parameter order.
  std::vector<Expression> args;
  args.push_back(std::move(condition));
  args.push_back(std::move(value));
  args.push_back(Expression::unit(K::Null));
  return make_named_function("IFF", std::move(args));
}

std::optional<std::uint32_t> literal_as_u32(const Expression& e) {
  const std::string* text = number_text(e);
  if (!text) return std::nullopt;
  std::string_view t = *text;
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  // A lone "+" has no digits and is no number.
  if (t.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char ch : t) {
    if (ch < '0' || ch > '9') return std::nullopt;
    v = v * 10 + static_cast<std::uint64_t>(ch - '0');
    // Checking after each digit keeps v below 2^32 before the next multiplication, so the 64-bit
    // value cannot wrap however long the text is: 4294967295 passes, 4294967296 gives nullopt.
    if (v > 0xFFFFFFFFull) return std::nullopt;
  }
  return static_cast<std::uint32_t>(v);
}

// The returned view points at a string literal and stays valid after the call. Style 103 gives
// dd/MM/yyyy, while a style without a row, such as 100, gives nullopt.
std::optional<std::string_view> tsql_style_date_format(std::uint32_t style) {
  struct Style {
    std::uint32_t code;
    std::string_view format;
  };
  static constexpr std::array<Style, 15> kStyles{{
      {20, "yyyy-MM-dd HH:mm:ss"},
      {21, "yyyy-MM-dd HH:mm:ss.SSSSSS"},
      {101, "MM/dd/yyyy"},
      {102, "yyyy.MM.dd"},
      {103, "dd/MM/yyyy"},
      {104, "dd.MM.yyyy"},
      {105, "dd-MM-yyyy"},
      {108, "HH:mm:ss"},
      {110, "MM-dd-yyyy"},
      {112, "yyyyMMdd"},
      {120, "yyyy-MM-dd HH:mm:ss"},
      {121, "yyyy-MM-dd HH:mm:ss.SSSSSS"},
      {126, "yyyy-MM-dd'T'HH:mm:ss.SSS"},
      {127, "yyyy-MM-dd'T'HH:mm:ss.SSS"},
      {0, {}},
  }};
  for (const Style& s : kStyles) {
    if (s.code == style && !s.format.empty()) return s.format;
  }
  return std::nullopt;
}

}  // namespace tarnwick
