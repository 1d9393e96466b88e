// The TiDB target's node rewrite: casts to the types TiDB's CAST reads
// (MySQL's: SIGNED, CHAR, DECIMAL, ...), COUNT_IF as a conditional sum, and
// calls with TiDB's (MySQL's) names and forms (DATE_TRUNC, which TiDB lacks,
// as MySQL's start of the unit).
#include <array>
#include <utility>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/common/binary_func.h"
#include "transforms/mysql/family_calls.h"
#include "transforms/mysql/function_calls.h"
#include "transforms/pass_row.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using mysql_family::CallRow;
using mysql_family::kAny;
using S = mysql_family::Shape;

// The MySQL-compatible calls, with TiDB's changes.
constexpr std::array kChanges = std::to_array<CallRow>({
    {"DATE_TRUNC", 2, kAny, S::DateTrunc, ""},
    {"TO_CHAR", 2, kAny, S::TokenFormat, "DATE_FORMAT"},
    {"TO_DATE", 2, kAny, S::TokenFormat, "STR_TO_DATE"},
    {"TRUNCATE", 1, 2, S::NumberTrunc, ""},
});
constexpr const auto& kCalls = mysql_family::with_changes<mysql_family::kMysqlCompatibleCalls, kChanges>();

Result<Expression> rewrite(Expression node) {
  switch (node.kind()) {
    case K::Nvl:
      return Expression::make<K::IfNull>(std::move(node.get<K::Nvl>()));
    case K::Cast:
      return rewrite_cast_for_mysql(std::move(node.get<K::Cast>()));
    case K::TryCast:
      return rewrite_cast_for_mysql(std::move(node.get<K::TryCast>()));
    case K::SafeCast:
      return rewrite_cast_for_mysql(std::move(node.get<K::SafeCast>()));
    case K::CountIf:
      return mysql_family::count_if_as_sum(std::move(node.get<K::CountIf>()));
    case K::AggregateFunction:
      return mysql_family::aggregate_count_if_as_sum(std::move(node));
    case K::Function:
      return mysql_family::rewrite_call(kCalls, std::move(node), "tidb");
    default:
      return node;
  }
}

}  // namespace

TW_PASS_ROW(tidb_transform){
    .name = "tidb_transform",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::TiDB},
    .dialects = DialectSet{DialectType::TiDB},
    .node = node_only<rewrite>,
    .kinds = {K::Nvl, K::Cast, K::TryCast, K::SafeCast, K::CountIf, K::AggregateFunction, K::Function},
};

}  // namespace tarnwick
