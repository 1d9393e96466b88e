// MySQL's BIT_AND, BIT_OR and BIT_XOR give an unsigned 64-bit number:
// 18446744073709551615 where the signed aggregates of PostgreSQL and DuckDB
// give -1, and for no row (or only NULLs) 0, or every bit set for BIT_AND,
// where theirs give NULL. The aggregate is read modulo 2^64 in a type wide
// enough for 2^64 (PostgreSQL's NUMERIC, DuckDB's HUGEINT), its NULL the
// value MySQL gives for no row:
//   COALESCE((CAST(BIT_OR(x) AS NUMERIC) + 2^64) % 2^64, 0)
// Under OVER the window call is wrapped whole. MySQL reads the operand as a
// 64-bit integer, a decimal rounded half away from zero: the operand is
// rounded so by the rewrites of MySQL's number operands for each target.
#include <cstdint>
#include <string>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/node_text.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/common/var_arg_func.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/build.h"
#include "tree/kind_set.h"

namespace tarnwick {

namespace {

using K = Kind;
using DT = ast::DataType;

constexpr char kTwoTo64[] = "18446744073709551616";
constexpr char kAllBits[] = "18446744073709551615";

// The type, wide enough for 2^64, that a target reads the aggregate in.
DT wide_type(DialectType dialect) {
  return normalization_features(dialect).unsigned_64_in_hugeint ? DT{DT::Int128{}} : DT{DT::Decimal{}};
}

bool is_bitwise_aggregate(const Expression& e) {
  return KindSet{K::BitwiseAndAgg, K::BitwiseOrAgg, K::BitwiseXorAgg}.has(e.kind());
}

Expression unsigned_of(Expression aggregate, bool every_bit_when_empty, DialectType target) {
  Expression shifted = make_paren(make_binary<K::Add>(make_cast(std::move(aggregate), wide_type(target)),
                                                      make_number_literal(std::string(kTwoTo64))));
  Expression wrapped = make_binary<K::Mod>(std::move(shifted), make_number_literal(std::string(kTwoTo64)));
  Expression empty = every_bit_when_empty ? make_number_literal(std::string(kAllBits))
                                          : make_number_literal(std::int64_t{0});
  return make_coalesce(make_expression_list(std::move(wrapped), std::move(empty)));
}

// The aggregate inside a form made by unsigned_of, or null.
Expression* guarded_aggregate(Expression& e) {
  auto* c = e.get_if<K::Coalesce>();
  if (!c || c->expressions.size() != 2) return nullptr;
  auto* mod = c->expressions[0].get_if<K::Mod>();
  if (!mod) return nullptr;
  auto* paren = mod->left.get_if<K::Paren>();
  if (!paren) return nullptr;
  auto* add = paren->this_.get_if<K::Add>();
  if (!add) return nullptr;
  auto* cast = add->left.get_if<K::Cast>();
  if (!cast || !is_bitwise_aggregate(cast->this_)) return nullptr;
  return &cast->this_;
}

Result<Expression> node_row(Expression node, const StatementContext& c) {
  if (auto* w = node.get_if<K::WindowFunction>()) {
    Expression* aggregate = guarded_aggregate(w->this_);
    if (!aggregate) return untouched(std::move(node));
    const bool every_bit = aggregate->is(K::BitwiseAndAgg);
    Expression inner = std::move(*aggregate);
    w->this_ = std::move(inner);
    return unsigned_of(std::move(node), every_bit, c.write_kind());
  }
  const bool every_bit = node.is(K::BitwiseAndAgg);
  return unsigned_of(std::move(node), every_bit, c.write_kind());
}

}  // namespace

TW_PASS_ROW(write_mysql_bitwise_aggregates_unsigned){
    .name = "write_mysql_bitwise_aggregates_unsigned",
    .stage = Stage::WriteSide,
    .before = {"report_unbounded_text_comparisons",
               "both can change a WindowFunction, from mysql or tidb to postgresql or duckdb"},
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL, DialectType::TiDB},
    .write = DialectSet{DialectType::PostgreSQL, DialectType::DuckDB},
    .node = node_row,
    .kinds = {Kind::BitwiseAndAgg, Kind::BitwiseOrAgg, Kind::BitwiseXorAgg, Kind::WindowFunction},
    // A window call has work only over a bitwise aggregate.
    .needs = {Kind::BitwiseAndAgg, Kind::BitwiseOrAgg, Kind::BitwiseXorAgg},
};

}  // namespace tarnwick
