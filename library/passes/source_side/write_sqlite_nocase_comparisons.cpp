// SQLite's COLLATE NOCASE on either operand of a comparison makes it ignore
// the case of letters; the other engines have no collation of that name
// (the text copied there fails). The comparison is written between the
// lower-case texts of both operands, without the collation. (NOCASE folds
// only ASCII letters; LOWER folds the others too.)
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using K = Kind;

bool is_nocase(const Expression& e) {
  const auto* c = e.get_if<K::Collation>();
  return c && word_equal(c->collation, "NOCASE");
}

// The operand without its NOCASE collation, in lower case.
Expression lowered(Expression e) {
  if (is_nocase(e)) e = std::move(e.get<K::Collation>().this_);
  ast::UnaryFunc lower;
  lower.this_ = std::move(e);
  return Expression::make<K::Lower>(std::move(lower));
}

template <Kind... Ks>
ast::BinaryOp* operands_of(Expression& node) {
  ast::BinaryOp* op = nullptr;
  ((op = op ? op : node.get_if<Ks>()), ...);
  return op;
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  ast::BinaryOp* op =
      operands_of<K::Eq, K::Neq, K::Lt, K::Lte, K::Gt, K::Gte, K::NullSafeEq, K::NullSafeNeq>(node);
  if (!op || (!is_nocase(op->left) && !is_nocase(op->right))) return node;
  op->left = lowered(std::move(op->left));
  op->right = lowered(std::move(op->right));
  return node;
}

}  // namespace

TW_PASS_ROW(write_sqlite_nocase_comparisons){
    .name = "write_sqlite_nocase_comparisons",
    .stage = Stage::SourceSide,
    .after = {"read_sqlite_is_as_null_safe_equality", "an IS of a NOCASE operand is a comparison by then"},
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite},
    .write = DialectSet::all().without(DialectSet{DialectType::SQLite}),
    .node = node_row,
    .kinds = {K::Eq, K::Neq, K::Lt, K::Lte, K::Gt, K::Gte, K::NullSafeEq, K::NullSafeNeq},
};

}  // namespace tarnwick
