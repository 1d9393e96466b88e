// SQLite has no BIT_AND, BIT_OR or BIT_XOR. Over 64-bit integers each is
// written bit by bit, every bit k (mask m = 2^k) one aggregate:
//
//   BIT_OR(x)  = MAX(x & 1) | MAX(x & 2) | ... | MIN(x & (1 << 63))
//   BIT_AND(x) = MIN(x & 1) | MIN(x & 2) | ... | MAX(x & (1 << 63))
//   BIT_XOR(x) = SUM(x & 1) % 2 | (SUM((x >> 1) & 1) % 2) << 1 | ...
//
// (x & m is 0 or m; the sign bit's m is the least integer, so its MIN and
// MAX change places). Over no value every aggregate is NULL, and so is the
// whole, as the sources' aggregates are. A FILTER goes to each aggregate and
// an OVER clause to each of them; DISTINCT changes nothing for BIT_AND and
// BIT_OR. What stays as written, and is reported as SQLite's missing
// function: a source whose aggregates are unsigned (MySQL: -1 is
// 18446744073709551615, no value gives 0 or every bit), BIT_XOR(DISTINCT x),
// an ordered or limited call, and an operand that holds an aggregate, a
// window or a query (each bit would repeat it).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/features.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/aggregate_kinds.h"
#include "tree/build.h"
#include "tree/subtree_queries.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using namespace duckdb_build;
using K = Kind;

constexpr int kBits = 64;

// An operand each bit's aggregate may repeat: no aggregate, window or query
// inside it.
bool repeatable(const Expression& x) {
  const bool stopped = walk_tree(x, [](const Expression& e) {
    if (is_aggregate_kind(e) || e.is(K::WindowFunction) || is_query_or_subquery(e)) return WalkStep::Stop;
    return WalkStep::Continue;
  });
  return !stopped;
}

Expression bare(Expression x) {
  if (x.is(K::Column) || x.is(K::Literal) || x.is(K::Paren)) return x;
  return paren(std::move(x));
}

// 2^k, the sign bit as (1 << 63).
Expression mask(int k) {
  if (k == kBits - 1) return paren(make_binary<K::BitwiseLeftShift>(number(1), number(kBits - 1)));
  return make_number_literal(std::to_string(std::uint64_t{1} << k));
}

struct Bits {
  Kind kind;  // BitwiseAndAgg, BitwiseOrAgg or BitwiseXorAgg
  Expression x;
  std::optional<Expression> filter;

  Expression aggregate(const char* name, Expression operand) const {
    return make_aggregate_function_node(name, make_expression_list(std::move(operand)), false, filter);
  }

  Expression bit(int k) const {
    if (kind == K::BitwiseXorAgg) {
      // SUM((x >> k) & 1) % 2, moved back to bit k.
      Expression shifted =
          k == 0 ? Expression(x) : paren(make_binary<K::BitwiseRightShift>(Expression(x), number(k)));
      Expression ones = aggregate("SUM", make_binary<K::BitwiseAnd>(std::move(shifted), number(1)));
      Expression parity = make_binary<K::Mod>(std::move(ones), number(2));
      if (k == 0) return parity;
      return paren(make_binary<K::BitwiseLeftShift>(paren(std::move(parity)), number(k)));
    }
    const bool sign = k == kBits - 1;
    const bool every = kind == K::BitwiseAndAgg;
    const char* name = every != sign ? "MIN" : "MAX";
    return aggregate(name, make_binary<K::BitwiseAnd>(Expression(x), mask(k)));
  }

  Expression written() const {
    Expression all = bit(0);
    for (int k = 1; k < kBits; ++k) all = make_binary<K::BitwiseOr>(std::move(all), bit(k));
    return paren(std::move(all));
  }
};

// The call's record where this row writes it, else null.
ast::AggFunc* writable(Expression& e) {
  ast::AggFunc* a = nullptr;
  switch (e.kind()) {
    case K::BitwiseAndAgg:
      a = &e.get<K::BitwiseAndAgg>();
      break;
    case K::BitwiseOrAgg:
      a = &e.get<K::BitwiseOrAgg>();
      break;
    case K::BitwiseXorAgg:
      a = &e.get<K::BitwiseXorAgg>();
      break;
    default:
      return nullptr;
  }
  if (!a->order_by.empty() || a->limit || a->having_max || a->ignore_nulls) return nullptr;
  if (a->distinct && e.is(K::BitwiseXorAgg)) return nullptr;
  if (!repeatable(a->this_)) return nullptr;
  return a;
}

// Each aggregate of a written form under the window `over`. The form's
// aggregates stand under parentheses and the operators of `Bits` only (its
// operand holds none).
void put_under_window(Expression& e, const ast::Over& over) {
  if (auto* p = e.get_if<K::Paren>()) return put_under_window(p->this_, over);
  auto binary = [&](auto* op) {
    if (!op) return false;
    put_under_window(op->left, over);
    put_under_window(op->right, over);
    return true;
  };
  if (binary(e.get_if<K::BitwiseOr>()) || binary(e.get_if<K::BitwiseLeftShift>()) ||
      binary(e.get_if<K::Mod>()))
    return;
  if (!e.is(K::AggregateFunction)) return;
  ast::WindowFunction w;
  w.this_ = std::move(e);
  w.over = over;
  e = Expression::make<K::WindowFunction>(std::move(w));
}

// A window over a form this row wrote (the engine hands the call first): a
// parenthesised OR of the bits.
bool over_written_form(const ast::WindowFunction& w) {
  const auto* p = w.this_.get_if<K::Paren>();
  return p && p->this_.is(K::BitwiseOr) && !w.keep;
}

Result<Expression> node_row(Expression node, const StatementContext& c) {
  if (normalization_features(c.read_kind()).bitwise_aggregates_unsigned) return untouched(std::move(node));
  if (auto* w = node.get_if<K::WindowFunction>()) {
    if (!over_written_form(*w)) return untouched(std::move(node));
    Expression form = std::move(w->this_);
    put_under_window(form, w->over);
    return form;
  }
  ast::AggFunc* a = writable(node);
  if (!a) return untouched(std::move(node));
  const Bits bits{node.kind(), bare(std::move(a->this_)), std::move(a->filter)};
  return bits.written();
}

}  // namespace

TW_PASS_ROW(write_bitwise_aggregates_for_sqlite){
    .name = "write_bitwise_aggregates_for_sqlite",
    .stage = Stage::WriteSide,
    .before = {"write_statistical_aggregates_for_sqlite",
               "that row refuses a window over a written form, where this one puts the window on each bit"},
    .action = Action::Node,
    .write = DialectSet{DialectType::SQLite},
    .relation = Relation::Different,
    .node = node_row,
    .kinds = {Kind::BitwiseAndAgg, Kind::BitwiseOrAgg, Kind::BitwiseXorAgg, Kind::WindowFunction},
    // A window call has work only over a bitwise aggregate.
    .needs = {Kind::BitwiseAndAgg, Kind::BitwiseOrAgg, Kind::BitwiseXorAgg},
};

}  // namespace tarnwick
