// x LIKE ANY (...) / LIKE ALL (...) expanded into OR / AND chains of plain
// matches; an OR operand of an AND gets explicit parentheses, and the marked
// parentheses of an ALL expansion are resolved in a second run
// (transforms/duckdb/like_quantifier.h). A statement the runs would hand
// back as it came is left untouched without them.
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/statements.h"
#include "transforms/duckdb/like_quantifier.h"
#include "transforms/pass_row.h"
#include "transforms/untouched.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using D = DialectType;
using K = Kind;

bool quantified(const ast::LikeOp& match) {
  return match.quantifier && (*match.quantifier == "ANY" || *match.quantifier == "ALL");
}

// Whether the runs may change a node of `statement`: a match with ANY or
// ALL, an OR right below an AND (it is parenthesized) or parentheses
// carrying the marker alone. The first run makes an OR below an AND or a
// marker only where it expands a match.
bool may_expand(const Expression& statement) {
  return walk_tree(statement, [](const Expression& e) {
    bool found = false;
    switch (e.kind()) {
      case K::Like:
        found = quantified(e.get<K::Like>());
        break;
      case K::ILike:
        found = quantified(e.get<K::ILike>());
        break;
      case K::And: {
        const auto& op = e.get<K::And>();
        found = op.left.is(K::Or) || op.right.is(K::Or);
        break;
      }
      case K::Paren: {
        const std::vector<std::string>& comments = e.get<K::Paren>().trailing_comments;
        found = comments.size() == 1 && comments.front() == kLikeAllMarker;
        break;
      }
      default:
        break;
    }
    return found ? WalkStep::Stop : WalkStep::Continue;
  });
}

Result<Expression> statement_row(Expression statement, const StatementContext&) {
  if (!may_expand(statement)) return untouched(std::move(statement));
  return expand_like_quantifiers(std::move(statement));
}

}  // namespace

TW_PASS_ROW(rewrite_duckdb_operator_grouping){
    .name = "rewrite_duckdb_operator_grouping",
    .stage = Stage::DialectPasses,
    .action = Action::Statement,
    .dialects = DialectSet{D::DuckDB},
    .statement = statement_row,
    .kinds = {Kind::Like, Kind::ILike},
};

}  // namespace tarnwick
