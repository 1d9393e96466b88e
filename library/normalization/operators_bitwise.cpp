// MySQL's bitwise operators for targets whose integers are signed: MySQL
// computes |, &, ^, ~, << and >> on unsigned 64-bit numbers (~0 is
// 18446744073709551615, -1 & 5 is 5, 1 << 63 is 9223372036854775808, a shift
// by 64 or more, or by a negative count, is 0, and >> fills with zeros).
//
// Each node is rewritten after its operands (the walk is bottom-up), so an
// operand may already be a form written here; the forms keep two kinds of
// value apart:
//   - a plain value: a number known to lie in [0, 2^63), which every
//     target's signed operator reads as MySQL does (a whole literal, an AND
//     with such a value, an OR or XOR of two, a shift the text bounds);
//   - any other value, written in the target's wider form at the top of the
//     chain, where MySQL's value may have its high bit set.
//
// PostgreSQL (bits_by_numeric): the operators work on BIGINT, whose 64 bits
// are MySQL's; where the high bit may be set the value is read as unsigned
// by NUMERIC arithmetic, (CAST(r AS DECIMAL) + 2^64) % 2^64, which an
// operand of the chain unwraps back to r. A logical right shift, and a shift
// whose count only the run shows, go through BIT(64), whose shifts fill with
// zeros and give 0 past the width.
//
// SQLite (shifts_for_sqlite): only the shifts, see there.
//
// DuckDB (bits_by_hugeint): the operators work on HUGEINT, whose low 64 bits
// are MySQL's; where the high bit may be set they are kept by a mask,
// x & 18446744073709551615. A shift takes its operand masked, so a left
// shift of a value below 2^64 by at most 63 places stays within HUGEINT.
#include <charconv>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "expressions/nodes/common/binary_func.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "normalization/helpers.h"
#include "normalization/operators_internal.h"
#include "tree/build.h"

namespace tarnwick {

using K = Kind;
using A = OperatorAction;
using DT = ast::DataType;
using namespace norm;

namespace {

constexpr std::string_view kMask = "18446744073709551615";     // 2^64 - 1
constexpr std::string_view kModulus = "18446744073709551616";  // 2^64

Expression& unparen(Expression& e) {
  Expression* at = &e;
  while (at->is(K::Paren)) at = &at->get<K::Paren>().this_;
  return *at;
}
const Expression& unparen(const Expression& e) {
  const Expression* at = &e;
  while (at->is(K::Paren)) at = &at->get<K::Paren>().this_;
  return *at;
}

Expression paren(Expression e) {
  switch (e.kind()) {
    case K::Literal:
    case K::Column:
    case K::Paren:
    case K::Null:
    case K::Cast:
    case K::Function:
    case K::Neg:
      return e;
    default:
      return make_paren(std::move(e));
  }
}

// A whole number literal, unsigned: its value when it fits 64 bits.
std::optional<std::uint64_t> whole_literal(const Expression& e) {
  const std::string* text = number_text(unparen(e));
  if (!text || text->empty()) return std::nullopt;
  std::uint64_t v = 0;
  const char* end = text->data() + text->size();
  const auto [ptr, ec] = std::from_chars(text->data(), end, v);
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return v;
}

// A shift count the text shows: a whole literal or the negation of one;
// 64 stands for any count past the width or below zero (MySQL reads a
// negative count as a huge unsigned one).
std::optional<std::uint64_t> literal_count(const Expression& e) {
  const Expression& at = unparen(e);
  if (const auto* neg = at.get_if<K::Neg>()) {
    if (whole_literal(neg->this_)) return 64;
    return std::nullopt;
  }
  const std::optional<std::uint64_t> v = whole_literal(at);
  if (!v) return std::nullopt;
  return *v > 64 ? 64 : *v;
}

constexpr std::uint64_t kHighBit = std::uint64_t{1} << 63;

// Whether a node of the kinds of this rule (or a literal) is a plain value.
bool plain(const Expression& e, bool (*wide)(const Expression&)) {
  const Expression& at = unparen(e);
  if (const std::optional<std::uint64_t> v = whole_literal(at)) return *v < kHighBit;
  if (wide(at)) return false;
  switch (at.kind()) {
    case K::BitwiseAnd:
    case K::BitwiseOr:
    case K::BitwiseXor:
    case K::BitwiseLeftShift:
    case K::BitwiseRightShift:
      return true;
    default:
      return false;
  }
}

// Whether a literal shifted left by `count` places stays below 2^63.
bool stays_below_high_bit(const Expression& value, std::uint64_t count) {
  const std::optional<std::uint64_t> v = whole_literal(value);
  return v && count < 63 && *v < (std::uint64_t{1} << (63 - count));
}

// Whether a literal shifted left by `count` places stays below 2^31, which
// every target's narrowest integer of a literal holds as it is written.
bool stays_narrow(const Expression& value, std::uint64_t count) {
  const std::optional<std::uint64_t> v = whole_literal(value);
  return v && count < 31 && *v < (std::uint64_t{1} << (31 - count));
}

Expression& left_of(Expression& node) { return shared_record<ast::BinaryOp>(node).left; }
Expression& right_of(Expression& node) { return shared_record<ast::BinaryOp>(node).right; }

Expression shift(Kind kind, Expression value, Expression count) {
  return make_binary(kind, paren(std::move(value)), paren(std::move(count)));
}

// CASE WHEN n < 0 [OR n > 64] THEN 64 ELSE n END: a count the run shows,
// with every count past the width or below zero as 64 (a NULL count stays
// NULL).
Result<Expression> bounded_count(Expression n, bool above_too, const NormalizationContext& c) {
  TW_TRY(Expression tested, c.copy(n));
  Expression test = make_binary<K::Lt>(paren(std::move(tested)), make_number_literal(std::int64_t{0}));
  if (above_too) {
    TW_TRY(Expression again, c.copy(n));
    test = make_or(std::move(test),
                   make_binary<K::Gt>(paren(std::move(again)), make_number_literal(std::int64_t{64})));
  }
  ast::Case bounded;
  bounded.whens.emplace_back(std::move(test), make_number_literal(std::int64_t{64}));
  bounded.else_ = std::move(n);
  return Expression::make<K::Case>(std::move(bounded));
}

// The value 0 of MySQL's shift past the width, NULL for a NULL operand.
Expression shifted_out(Expression value) {
  return make_binary<K::BitwiseAnd>(paren(std::move(value)), make_number_literal(std::int64_t{0}));
}

// ---------------------------------------------------------------- PostgreSQL

// (CAST(r AS DECIMAL) + 2^64) % 2^64: the bits of r read as unsigned.
Expression unsigned_numeric(Expression r) {
  Expression sum = make_binary<K::Add>(make_cast(std::move(r), DT{DT::Decimal{}}),
                                       make_number_literal(std::string(kModulus)));
  return make_binary<K::Mod>(make_paren(std::move(sum)), make_number_literal(std::string(kModulus)));
}

// The r of a value unsigned_numeric wrote; nullptr otherwise.
Expression* numeric_bits(Expression& e) {
  Expression& at = unparen(e);
  auto* mod = at.get_if<K::Mod>();
  if (!mod || !is_number_literal(mod->right, kModulus)) return nullptr;
  auto* sum = unparen(mod->left).get_if<K::Add>();
  if (!sum || !is_number_literal(sum->right, kModulus)) return nullptr;
  auto* cast = sum->left.get_if<K::Cast>();
  if (!cast || !cast->to.is<DT::Decimal>()) return nullptr;
  return &cast->this_;
}
bool numeric_wide(const Expression& e) { return numeric_bits(const_cast<Expression&>(e)) != nullptr; }

// An operand as 64 signed bits: a wide value unwrapped, a literal past the
// largest BIGINT as the negative number of the same bits.
Expression signed_bits(Expression e) {
  if (Expression* r = numeric_bits(e)) return paren(std::move(*r));
  if (const std::optional<std::uint64_t> v = whole_literal(e); v && *v >= kHighBit) {
    ast::UnaryOp neg;
    neg.this_ = make_number_literal(std::to_string(std::uint64_t{0} - *v));
    return make_paren(Expression::make<K::Neg>(std::move(neg)));
  }
  return paren(std::move(e));
}

Expression as_bigint(Expression e) {
  if (const auto* cast = unparen(e).get_if<K::Cast>(); cast && cast->to.is<DT::BigInt>()) return e;
  return make_cast(std::move(e), DT{DT::BigInt{}});
}

// CAST(CAST(v AS BIT(64)) <op> n AS BIGINT)
Expression bit_string_shift(Kind kind, Expression v, Expression n) {
  Expression bits = make_cast(std::move(v), DT{DT::Bit{64}});
  return make_cast(shift(kind, std::move(bits), std::move(n)), DT{DT::BigInt{}});
}

Result<Expression> bits_by_numeric(Expression node, const NormalizationContext& c) {
  if (auto* op = node.get_if<K::BitwiseNot>()) {
    op->this_ = signed_bits(std::move(op->this_));
    return unsigned_numeric(std::move(node));
  }
  const Kind kind = node.kind();
  if (kind == K::BitwiseLeftShift || kind == K::BitwiseRightShift) {
    Expression& value = left_of(node);
    const bool value_plain = plain(value, numeric_wide);
    const std::optional<std::uint64_t> count = literal_count(right_of(node));
    if (count && *count >= 64) return shifted_out(signed_bits(std::move(value)));
    if (kind == K::BitwiseLeftShift && count && stays_narrow(value, *count)) return node;
    const bool plain_literal_shift =
        kind == K::BitwiseLeftShift && count && stays_below_high_bit(value, *count);
    Expression bits = as_bigint(signed_bits(std::move(value)));
    if (!count) {
      TW_TRY(Expression n, bounded_count(std::move(right_of(node)), false, c));
      return unsigned_numeric(bit_string_shift(kind, std::move(bits), std::move(n)));
    }
    Expression n = std::move(right_of(node));
    if (kind == K::BitwiseLeftShift) {
      Expression shifted = shift(kind, std::move(bits), std::move(n));
      return plain_literal_shift ? std::move(shifted) : unsigned_numeric(std::move(shifted));
    }
    if (*count == 0) return value_plain ? std::move(bits) : unsigned_numeric(std::move(bits));
    if (value_plain) return shift(kind, std::move(bits), std::move(n));
    return bit_string_shift(kind, std::move(bits), std::move(n));
  }
  Expression& l = left_of(node);
  Expression& r = right_of(node);
  const bool l_plain = plain(l, numeric_wide);
  const bool r_plain = plain(r, numeric_wide);
  const bool result_plain = kind == K::BitwiseAnd ? (l_plain || r_plain) : (l_plain && r_plain);
  l = signed_bits(std::move(l));
  r = signed_bits(std::move(r));
  return result_plain ? std::move(node) : unsigned_numeric(std::move(node));
}

// ---------------------------------------------------------------- DuckDB

Expression masked(Expression e) {
  return make_binary<K::BitwiseAnd>(paren(std::move(e)), make_number_literal(std::string(kMask)));
}
bool hugeint_wide(const Expression& e) {
  const auto* a = unparen(e).get_if<K::BitwiseAnd>();
  return a && is_number_literal(a->right, kMask);
}

// A shift's operand as HUGEINT within [0, 2^64).
Expression unsigned_hugeint(Expression e) {
  if (hugeint_wide(e)) return paren(std::move(e));
  const bool known = plain(e, hugeint_wide);
  Expression wide = make_cast(std::move(e), DT{DT::Int128{}});
  return known ? std::move(wide) : make_paren(masked(std::move(wide)));
}

Result<Expression> bits_by_hugeint(Expression node, const NormalizationContext& c) {
  if (node.is(K::BitwiseNot)) return masked(std::move(node));
  const Kind kind = node.kind();
  if (kind == K::BitwiseLeftShift || kind == K::BitwiseRightShift) {
    Expression& value = left_of(node);
    const std::optional<std::uint64_t> count = literal_count(right_of(node));
    if (count && *count >= 64) return shifted_out(std::move(value));
    if (kind == K::BitwiseLeftShift && count && stays_narrow(value, *count)) return node;
    if (kind == K::BitwiseLeftShift && count && stays_below_high_bit(value, *count))
      return shift(kind, make_cast(std::move(value), DT{DT::BigInt{}}), std::move(right_of(node)));
    Expression v = unsigned_hugeint(std::move(value));
    Expression n = std::move(right_of(node));
    if (kind == K::BitwiseRightShift) {
      if (count) return shift(kind, std::move(v), std::move(n));
      TW_TRY(Expression bounded, bounded_count(std::move(n), true, c));
      return shift(kind, std::move(v), std::move(bounded));
    }
    if (count) return masked(shift(kind, std::move(v), std::move(n)));
    // (v & (mask >> n)) << n: the bits that stay within 64, shifted.
    TW_TRY(Expression bounded, bounded_count(std::move(n), true, c));
    TW_TRY(Expression again, c.copy(bounded));
    Expression kept = make_binary<K::BitwiseAnd>(
        std::move(v),
        make_paren(shift(K::BitwiseRightShift, make_number_literal(std::string(kMask)), std::move(again))));
    return shift(kind, make_paren(std::move(kept)), std::move(bounded));
  }
  const bool l_plain = plain(left_of(node), hugeint_wide) || hugeint_wide(left_of(node));
  const bool r_plain = plain(right_of(node), hugeint_wide) || hugeint_wide(right_of(node));
  const bool result_plain = kind == K::BitwiseAnd ? (l_plain || r_plain) : (l_plain && r_plain);
  return result_plain ? std::move(node) : masked(std::move(node));
}

// ---------------------------------------------------------------- SQLite

// SQLite's integers are signed 64-bit numbers with no wider type, so a value
// at or past 2^63 has no form there; its shifts are mended: a count past the
// width or below zero gives 0 (SQLite shifts the other way by a negative
// count), and >> fills with zeros, (x >> n) & (2^(64 - n) - 1), a count the
// run shows through ~(-1 << (64 - n)).
// Whether SQLite's value is known to lie in [0, 2^63): a literal, an AND
// with such a value, an OR or XOR of two (a shift written here is an AND).
bool below_high_bit(const Expression& e) {
  const Expression& at = unparen(e);
  if (const std::optional<std::uint64_t> v = whole_literal(at)) return *v < kHighBit;
  if (!at.is(K::BitwiseAnd) && !at.is(K::BitwiseOr) && !at.is(K::BitwiseXor)) return false;
  const auto& b = shared_record<ast::BinaryOp>(at);
  if (at.is(K::BitwiseAnd)) return below_high_bit(b.left) || below_high_bit(b.right);
  return below_high_bit(b.left) && below_high_bit(b.right);
}

Result<Expression> shifts_for_sqlite(Expression node, const NormalizationContext& c) {
  const Kind kind = node.kind();
  Expression& value = left_of(node);
  value = signed_bits(std::move(value));
  const std::optional<std::uint64_t> count = literal_count(right_of(node));
  if (count && *count >= 64) return shifted_out(std::move(value));
  if (kind == K::BitwiseLeftShift) {
    if (count) return node;
    TW_TRY(Expression bounded, bounded_count(std::move(right_of(node)), false, c));
    return shift(kind, std::move(value), std::move(bounded));
  }
  if (count) {
    if (*count == 0 || below_high_bit(value)) return node;
    const std::uint64_t kept = (std::uint64_t{1} << (64 - *count)) - 1;
    return make_binary<K::BitwiseAnd>(make_paren(shift(kind, std::move(value), std::move(right_of(node)))),
                                      make_number_literal(std::to_string(kept)));
  }
  TW_TRY(Expression bounded, bounded_count(std::move(right_of(node)), false, c));
  TW_TRY(Expression again, c.copy(bounded));
  ast::UnaryOp negated;
  negated.this_ = make_number_literal(std::int64_t{1});
  Expression width_left = make_binary<K::Sub>(make_number_literal(std::int64_t{64}), paren(std::move(again)));
  ast::UnaryOp kept;
  kept.this_ = make_paren(shift(K::BitwiseLeftShift, Expression::make<K::Neg>(std::move(negated)),
                                make_paren(std::move(width_left))));
  return make_binary<K::BitwiseAnd>(make_paren(shift(kind, std::move(value), std::move(bounded))),
                                    Expression::make<K::BitwiseNot>(std::move(kept)));
}

// ---------------------------------------------------------------- PostgreSQL's shifts

// A whole literal or its negation, as a signed 64-bit value.
std::optional<std::int64_t> signed_literal(const Expression& e) {
  const Expression& at = unparen(e);
  const auto* neg = at.get_if<K::Neg>();
  const std::optional<std::uint64_t> v = whole_literal(neg ? neg->this_ : at);
  if (!v) return std::nullopt;
  if (neg) {
    if (*v > kHighBit) return std::nullopt;
    return static_cast<std::int64_t>(std::uint64_t{0} - *v);
  }
  if (*v >= kHighBit) return std::nullopt;
  return static_cast<std::int64_t>(*v);
}

Expression signed_number(std::int64_t v) {
  if (v >= 0) return make_number_literal(v);
  ast::UnaryOp neg;
  neg.this_ = make_number_literal(std::to_string(std::uint64_t{0} - static_cast<std::uint64_t>(v)));
  return make_paren(Expression::make<K::Neg>(std::move(neg)));
}

}  // namespace

// Whether a shift has a literal value and count, whose value the source's
// rule below gives (PostgreSQL's, SQLite's).
bool literal_shift(Expression& node, const NormalizationContext&) {
  const auto& b = shared_record<ast::BinaryOp>(node);
  const std::optional<std::int64_t> count = signed_literal(b.right);
  return signed_literal(b.left) && count && *count >= INT32_MIN && *count <= INT32_MAX;
}

// PostgreSQL's shift of literals: a literal within 32 bits is an INTEGER,
// whose shift takes the count modulo 32 and wraps in 32 bits (1 << 40 is
// 256, 1 << 31 is -2147483648), a wider one a BIGINT (modulo 64); >> keeps
// the sign. The value is written as the literal it gives.
Result<Expression> postgres_shift_value(Expression node) {
  const auto& b = shared_record<ast::BinaryOp>(node);
  const std::int64_t v = *signed_literal(b.left);
  const std::int64_t n = *signed_literal(b.right);
  const bool left = node.is(K::BitwiseLeftShift);
  if (v >= INT32_MIN && v <= INT32_MAX) {
    const auto narrow = static_cast<std::int32_t>(v);
    const unsigned places = static_cast<unsigned>(n) & 31u;
    const std::int32_t r =
        left ? static_cast<std::int32_t>(static_cast<std::uint32_t>(narrow) << places) : narrow >> places;
    return signed_number(r);
  }
  const unsigned places = static_cast<unsigned>(n) & 63u;
  const std::int64_t r =
      left ? static_cast<std::int64_t>(static_cast<std::uint64_t>(v) << places) : v >> places;
  return signed_number(r);
}

// SQLite's shift of literals, on 64 bits: a count of 64 or more gives 0
// (-1 for >> of a negative value), a negative count shifts the other way.
Result<Expression> sqlite_shift_value(Expression node) {
  const auto& b = shared_record<ast::BinaryOp>(node);
  const std::int64_t v = *signed_literal(b.left);
  std::int64_t n = *signed_literal(b.right);
  bool left = node.is(K::BitwiseLeftShift);
  if (n < 0) {
    left = !left;
    n = n <= -64 ? 64 : -n;
  }
  if (n >= 64) return signed_number(left || v >= 0 ? 0 : -1);
  const auto places = static_cast<unsigned>(n);
  return signed_number(left ? static_cast<std::int64_t>(static_cast<std::uint64_t>(v) << places)
                            : v >> places);
}

// A signed source's >> for MySQL, whose >> fills with zeros: the source's
// shift keeps the sign, floor(x / 2^n), written exactly in MySQL's signed
// integers as (x - CAST(x & (2^n - 1) AS SIGNED)) DIV 2^n (the low bits
// taken off first, so that the division is exact). A count the text does
// not show, or of 63, is left as it stands.
Result<Expression> arithmetic_shift_for_mysql(Expression node, const NormalizationContext& c) {
  auto& b = shared_record<ast::BinaryOp>(node);
  const std::optional<std::uint64_t> count = whole_literal(b.right);
  if (!count || *count == 0 || *count > 62 || whole_literal(b.left)) return node;
  TW_TRY(Expression again, c.copy(b.left));
  const std::uint64_t divisor = std::uint64_t{1} << *count;
  Expression low = make_cast(
      make_binary<K::BitwiseAnd>(paren(std::move(again)), make_number_literal(std::to_string(divisor - 1))),
      DT{DT::BigInt{}});
  ast::BinaryFunc quotient;
  quotient.this_ = make_paren(make_binary<K::Sub>(paren(std::move(b.left)), std::move(low)));
  quotient.expression = make_number_literal(std::to_string(divisor));
  return make_paren(Expression::make<K::IntDiv>(std::move(quotient)));
}

Result<Expression> normalize_unsigned_bitwise(OperatorAction action, Expression node,
                                              const NormalizationContext& c) {
  if (action == A::BitwiseUnsignedByNumeric) return bits_by_numeric(std::move(node), c);
  if (action == A::BitwiseUnsignedShiftsForSqlite) return shifts_for_sqlite(std::move(node), c);
  if (action == A::PostgresLiteralShiftValue) return postgres_shift_value(std::move(node));
  if (action == A::SqliteLiteralShiftValue) return sqlite_shift_value(std::move(node));
  if (action == A::ArithmeticShiftForMySql) return arithmetic_shift_for_mysql(std::move(node), c);
  return bits_by_hugeint(std::move(node), c);
}

}  // namespace tarnwick
