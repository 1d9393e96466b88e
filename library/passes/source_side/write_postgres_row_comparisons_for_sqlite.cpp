// PostgreSQL's ROW(a, b) compared with another row (=, <>, <, <=, >, >=)
// is SQLite's row value (a, b), which has no ROW keyword. A ROW anywhere
// else (a list of rows after IN, a row selected as a value) has no SQLite
// form and is left to be reported.
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using K = Kind;

bool is_row_call(const Expression& e) {
  const auto* f = e.get_if<K::Function>();
  return f && !f->quoted && f->qualified_name.empty() && word_equal(f->name, "ROW") && !f->args.empty();
}

bool is_row(const Expression& e) { return e.is(K::Tuple) || is_row_call(e); }

// The row value of a ROW call; any other operand unchanged.
Expression row_value(Expression e) {
  if (!is_row_call(e)) return e;
  ast::Tuple t;
  t.expressions = std::move(e.get<K::Function>().args);
  return Expression::make<K::Tuple>(std::move(t));
}

template <Kind Op>
Result<Expression> compare(Expression node) {
  auto& op = node.get<Op>();
  if (!is_row(op.left) || !is_row(op.right)) return node;
  op.left = row_value(std::move(op.left));
  op.right = row_value(std::move(op.right));
  return node;
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  switch (node.kind()) {
    case K::Eq:
      return compare<K::Eq>(std::move(node));
    case K::Neq:
      return compare<K::Neq>(std::move(node));
    case K::Lt:
      return compare<K::Lt>(std::move(node));
    case K::Lte:
      return compare<K::Lte>(std::move(node));
    case K::Gt:
      return compare<K::Gt>(std::move(node));
    case K::Gte:
      return compare<K::Gte>(std::move(node));
    default:
      return node;
  }
}

}  // namespace

TW_PASS_ROW(write_postgres_row_comparisons_for_sqlite){
    .name = "write_postgres_row_comparisons_for_sqlite",
    .stage = Stage::SourceSide,
    .after = {"read_sqlite_text_positions", "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = kPostgresFamily,
    .write = DialectSet{DialectType::SQLite},
    .node = node_row,
    .kinds = {K::Eq, K::Neq, K::Lt, K::Lte, K::Gt, K::Gte},
};

}  // namespace tarnwick
