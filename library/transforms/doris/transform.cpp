// The Doris target's node rewrite: the casts Doris has, COUNT_IF as a
// conditional sum, REGEXP for regular-expression tests, day amounts of
// DATE_ADD as intervals, and calls with Doris's names.
#include <array>
#include <utility>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/common/binary_func.h"
#include "expressions/nodes/common/interval_unit.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/doris/day_interval.h"
#include "transforms/mysql/family_calls.h"
#include "transforms/pass_row.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using mysql_family::CallRow;
using mysql_family::kAny;
using S = mysql_family::Shape;

// The MySQL-compatible calls with day amounts as intervals, and Doris's
// changes.
constexpr std::array kChanges = std::to_array<CallRow>({
    {"ADD_MONTHS", 2, 2, S::Rename, "MONTHS_ADD"},
    {"ARRAY_AGG", 1, kAny, S::Rename, "COLLECT_LIST"},
    {"CURRENT_TIMESTAMP", 0, kAny, S::CurrentTimestamp, ""},
    {"TO_CHAR", 2, kAny, S::TokenFormat, "DATE_FORMAT"},
});
// Built at compile time from the shared MySQL-compatible rows and the two sets laid over them. A
// name that Doris alone treats differently belongs in kChanges, not in the shared table.
constexpr const auto& kCalls =
    mysql_family::with_changes<mysql_family::kMysqlCompatibleCalls, kDayAmountCalls, kChanges>();

// The operands go out as REGEXP(subject, pattern), with the flags as a third argument only when
// they were written.
Expression regexp_call(ast::RegexpFunc r) {
  std::vector<Expression> args;
  args.push_back(std::move(r.this_));
  args.push_back(std::move(r.pattern));
  if (r.flags) args.push_back(std::move(*r.flags));
  return make_named_function("REGEXP", std::move(args));
}

// These two can arrive as generic aggregate nodes known only by name, so they are matched on the
// name here; a typed CountIf takes its own case in `rewrite`. Other aggregates pass through
// unchanged.
Result<Expression> rewrite_aggregate(Expression node) {
  const FoldedName name(node.get<K::AggregateFunction>().name);
  if (name.view() == "COUNT_IF") return mysql_family::aggregate_count_if_as_sum(std::move(node));
  if (name.view() == "HLL_COUNT_DISTINCT")
    return mysql_family::aggregate_as_call(std::move(node), "HLL_COUNT_DISTINCT", "APPROX_COUNT_DISTINCT",
                                           "doris");
  return node;
}

// The cases match the kinds listed in the pass row at the end, so a new case needs its kind added
// there too. Each branch moves the payload out of `node`, which must not be read afterwards.
Result<Expression> rewrite(Expression node) {
  switch (node.kind()) {
    // Both kinds carry the same record, so only the kind changes and the two operands stay in
    // order: NVL(a, b) becomes IFNULL(a, b).
    case K::Nvl:
      return Expression::make<K::IfNull>(std::move(node.get<K::Nvl>()));
    // The cast kinds share one record as well, so the operand and the target type carry over as
    // they are.
    case K::TryCast:
      return Expression::make<K::Cast>(std::move(node.get<K::TryCast>()));
    case K::SafeCast:
      return Expression::make<K::Cast>(std::move(node.get<K::SafeCast>()));
    case K::CountIf:
      return mysql_family::count_if_as_sum(std::move(node.get<K::CountIf>()));
    case K::RegexpLike:
      return regexp_call(std::move(node.get<K::RegexpLike>()));
    case K::AggregateFunction:
      return rewrite_aggregate(std::move(node));
    case K::Function:
      return mysql_family::rewrite_call(kCalls, std::move(node), "doris");
    default:
      return node;
  }
}

}  // namespace

// Stands outside the unnamed namespace because the header declares it for other rewrites to link
// against. An amount of 7 gives INTERVAL 7 DAY.
Expression make_day_interval(Expression amount) {
  return mysql_family::make_unit_interval(std::move(amount), ast::IntervalUnit::Day);
}

// Both dialect sets name Doris alone, so the casts and renames above don't reach the other
// MySQL-like targets.
TW_PASS_ROW(doris_transform){
    .name = "doris_transform",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::Doris},
    .dialects = DialectSet{DialectType::Doris},
    .node = node_only<rewrite>,
    .kinds = {K::Nvl, K::TryCast, K::SafeCast, K::CountIf, K::RegexpLike, K::AggregateFunction, K::Function},
};

}  // namespace tarnwick
