// Reading SQLite, whose LIKE ignores the case of ASCII letters, for another
// dialect: LIKE becomes ILIKE, which the targets without ILIKE write as
// LOWER(a) LIKE LOWER(b). The call form like(X, Y[, E]) is the same test
// (Y LIKE X, the pattern first) and becomes the same ILIKE. Drill's reader
// does not take the ILIKE its writer gives, so Drill keeps LIKE.
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/core_functions.h"
#include "expressions/nodes/statements_operators_clauses.h"
#include "normalization/features.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

Result<Expression> case_insensitive(Expression node, const StatementContext& c) {
  if (auto* f = node.get_if<Kind::Function>()) {
    if (f->quoted || !f->qualified_name.empty() || f->args.size() < 2 || f->args.size() > 3 ||
        !word_equal(f->name, "LIKE"))
      return node;
    const bool swapped = normalization_features(c.read_kind()).like_call_pattern_first;
    ast::LikeOp op;
    op.left = std::move(f->args[swapped ? 1 : 0]);
    op.right = std::move(f->args[swapped ? 0 : 1]);
    if (f->args.size() > 2) op.escape = std::move(f->args[2]);
    return make_ilike_node(std::move(op));
  }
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
    .kinds = {Kind::Like, Kind::Function},
};

}  // namespace tarnwick
