// MySQL's bitwise operators give unsigned 64-bit numbers, SQLite's integers
// are signed ones with no wider type: a value at or past 2^63 (~0 is
// 18446744073709551615) has no form there. A chain of the operators whose
// result shows such a value in the text is reported: a NOT of anything but a
// negative literal, a literal past SQLite's largest integer (as an operand
// too: SQLite reads it as a REAL), an OR or XOR
// with a negative operand, a left shift of a literal into the high bit, and
// what keeps them (an OR or XOR of one, an AND of two). A chain over columns
// alone shows nothing; an AND with a value below 2^63, and a right shift by
// a count past 0, clear the high bit (the normalization mends the shifts).
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "normalization/helpers.h"
#include "passes/check_support.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;

constexpr std::uint64_t kHighBit = std::uint64_t{1} << 63;

const Expression& unparen(const Expression& e) {
  const Expression* at = &e;
  while (at->is(K::Paren)) at = &at->get<K::Paren>().this_;
  return *at;
}

bool bitwise(const Expression& e) {
  switch (e.kind()) {
    case K::BitwiseAnd:
    case K::BitwiseOr:
    case K::BitwiseXor:
    case K::BitwiseNot:
    case K::BitwiseLeftShift:
    case K::BitwiseRightShift:
      return true;
    default:
      return false;
  }
}

std::optional<std::uint64_t> whole_literal(const Expression& e) {
  const auto* literal = unparen(e).get_if<K::Literal>();
  if (!literal) return std::nullopt;
  const auto* number = std::get_if<ast::Literal::Number>(&literal->value);
  if (!number || number->_0.empty()) return std::nullopt;
  std::uint64_t v = 0;
  const char* end = number->_0.data() + number->_0.size();
  const auto [ptr, ec] = std::from_chars(number->_0.data(), end, v);
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return v;
}

bool negative_literal(const Expression& e) {
  const auto* neg = unparen(e).get_if<K::Neg>();
  return neg && whole_literal(neg->this_).has_value();
}

// Whether the text shows the value with its high bit set.
bool shows_high_bit(const Expression& node) {
  const Expression& e = unparen(node);
  if (const std::optional<std::uint64_t> v = whole_literal(e)) return *v >= kHighBit;
  if (e.is(K::Neg)) return true;
  switch (e.kind()) {
    case K::BitwiseNot:
      return !negative_literal(e.get<K::BitwiseNot>().this_);
    case K::BitwiseAnd: {
      const auto& b = shared_record<ast::BinaryOp>(e);
      return shows_high_bit(b.left) && shows_high_bit(b.right);
    }
    case K::BitwiseOr:
    case K::BitwiseXor: {
      const auto& b = shared_record<ast::BinaryOp>(e);
      return shows_high_bit(b.left) || shows_high_bit(b.right);
    }
    case K::BitwiseLeftShift: {
      const auto& b = shared_record<ast::BinaryOp>(e);
      const std::optional<std::uint64_t> v = whole_literal(b.left);
      const std::optional<std::uint64_t> n = whole_literal(b.right);
      if (!v || !n || *n >= 64 || *v == 0) return false;
      return (*v >> (63 - *n)) != 0;
    }
    case K::BitwiseRightShift: {
      const auto& b = shared_record<ast::BinaryOp>(e);
      return whole_literal(b.right) == std::optional<std::uint64_t>{0} && shows_high_bit(b.left);
    }
    default:
      return false;
  }
}

Status check_row(const Expression& statement, const StatementContext& c, const TranspileOptions&) {
  // The operands of a chain, which its top answers for.
  std::unordered_set<const Expression*> inner;
  bool found = false;
  auto mark_operands = [&](const Expression& e) {
    auto mark = [&](const Expression& operand) {
      const Expression& at = unparen(operand);
      if (bitwise(at)) inner.insert(&at);
    };
    if (const auto* n = e.get_if<K::BitwiseNot>()) {
      mark(n->this_);
      return;
    }
    const auto& b = shared_record<ast::BinaryOp>(e);
    mark(b.left);
    mark(b.right);
  };
  // A literal past SQLite's largest integer, which SQLite reads as a REAL,
  // under an operator that takes it as it stands (a shift's value is
  // written as its signed bits).
  auto big_operand = [&](const Expression& e) {
    auto big = [](const Expression& operand) {
      const std::optional<std::uint64_t> v = whole_literal(operand);
      return v && *v >= kHighBit;
    };
    if (const auto* n = e.get_if<K::BitwiseNot>()) return big(n->this_);
    const auto& b = shared_record<ast::BinaryOp>(e);
    if (e.is(K::BitwiseLeftShift) || e.is(K::BitwiseRightShift)) return big(b.right);
    return big(b.left) || big(b.right);
  };
  walk_tree(statement, [&](const Expression& node) {
    if (!bitwise(node)) return WalkStep::Continue;
    if (big_operand(node)) {
      found = true;
      return WalkStep::Stop;
    }
    mark_operands(node);
    if (inner.contains(&node)) return WalkStep::Continue;
    if (shows_high_bit(node)) {
      found = true;
      return WalkStep::Stop;
    }
    return WalkStep::Continue;
  });
  if (!found) return {};
  return refuse(
      "a MySQL bitwise result of 2^63 or more (an unsigned 64-bit value past SQLite's largest integer)",
      c.write_kind());
}

}  // namespace

TW_PASS_ROW(check_mysql_unsigned_bitwise_for_sqlite){
    .name = "check_mysql_unsigned_bitwise_for_sqlite",
    .stage = Stage::Portability,
    .action = Action::Check,
    .read = DialectSet{DialectType::MySQL},
    .write = DialectSet{DialectType::SQLite},
    .least_level = ErrorLevel::Raise,
    .check = check_row,
    .kinds = {K::BitwiseAnd, K::BitwiseOr, K::BitwiseXor, K::BitwiseNot, K::BitwiseLeftShift,
              K::BitwiseRightShift},
};

}  // namespace tarnwick
