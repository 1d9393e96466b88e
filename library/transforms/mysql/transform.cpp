// The MySQL target's node rewrites of generic calls, casts and multi-part
// interval arithmetic.
#include <utility>

#include "transforms/mysql/function_calls.h"
#include "transforms/pass_row.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

Result<Expression> rewrite(Expression node) {
  switch (node.kind()) {
    case K::Function:
      return rewrite_mysql_function(std::move(node));
    case K::Cast:
      return rewrite_cast_for_mysql(std::move(node.get<K::Cast>()));
    case K::TryCast:
      return rewrite_cast_for_mysql(std::move(node.get<K::TryCast>()));
    case K::SafeCast:
      return rewrite_cast_for_mysql(std::move(node.get<K::SafeCast>()));
    case K::Add:
      return expand_make_interval_arithmetic(std::move(node.get<K::Add>()), false);
    case K::Sub:
      return expand_make_interval_arithmetic(std::move(node.get<K::Sub>()), true);
    default:
      return node;
  }
}

}  // namespace

TW_PASS_ROW(mysql_calls_casts_intervals){
    .name = "mysql_calls_casts_intervals",
    .stage = Stage::DialectNodes,
    .step = 2,  // the dialect's number
    .action = Action::Node,
    .write = DialectSet{DialectType::MySQL},
    .dialects = DialectSet{DialectType::MySQL},
    .node = node_only<rewrite>,
    .kinds = {K::Function, K::Cast, K::TryCast, K::SafeCast, K::Add, K::Sub},
};

}  // namespace tarnwick
