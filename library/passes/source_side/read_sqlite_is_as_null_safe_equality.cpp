// SQLite's a IS b (and a IS NOT b) compares any two values with NULL equal
// to NULL; the other engines read IS only before NULL, TRUE or FALSE (the
// parser makes those their own nodes), so a IS 'v' copied there is a syntax
// error. It is the null-safe equality, which each target spells its way
// (IS NOT DISTINCT FROM, <=>); IS NOT stays its negation.
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

Result<Expression> node_row(Expression node, const StatementContext&) {
  auto& is = node.get<K::Is>();
  if (is.right.is(K::Null) || is.right.is(K::Boolean)) return node;
  return make_binary<K::NullSafeEq>(std::move(is.left), std::move(is.right));
}

}  // namespace

TW_PASS_ROW(read_sqlite_is_as_null_safe_equality){
    .name = "read_sqlite_is_as_null_safe_equality",
    .stage = Stage::SourceSide,
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite},
    .write = DialectSet::all().without(DialectSet{DialectType::SQLite}),
    .node = node_row,
    .kinds = {K::Is},
};

}  // namespace tarnwick
