// Reading SQLite, whose LIKE ignores the case of ASCII letters, for another
// dialect: LIKE becomes ILIKE, which the targets without ILIKE write as
// LOWER(a) LIKE LOWER(b). Drill's reader does not take the ILIKE its writer
// gives, so Drill keeps LIKE.
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/statements_operators_clauses.h"
#include "transforms/pass_row.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

Result<Expression> case_insensitive(Expression node, const StatementContext&) {
  return make_ilike_node(std::move(node.get<Kind::Like>()));
}

}  // namespace

TW_PASS_ROW(rewrite_sqlite_like_as_ilike){
    .name = "rewrite_sqlite_like_as_ilike",
    .stage = Stage::SourceSide,
    .step = 75,
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite},
    .write = DialectSet::all().without(DialectSet{DialectType::SQLite, DialectType::Drill}),
    .node = case_insensitive,
    .kinds = {Kind::Like},
};

}  // namespace tarnwick
