// ROWNUM bounds of a plain query as LIMIT, for targets that have no ROWNUM.
// ROWNUM numbers the rows the WHERE lets through before grouping, DISTINCT,
// ORDER BY and window functions see them, so `ROWNUM <= n` (`< n`,
// `ROWNUM = 1`, and the same written the other way round) in a top-level
// conjunct of the WHERE becomes LIMIT only on a SELECT with none of those;
// any ROWNUM left over is reported.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "expressions/node_text.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/walk.h"
#include "passes/check_support.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/aggregate_kinds.h"
#include "tree/build.h"
#include "tree/visit.h"

namespace tarnwick {

using D = DialectType;

namespace {

using K = Kind;

bool is_rownum(const Expression& e) {
  const auto* p = e.get_if<K::Pseudocolumn>();
  return p && p->kind == ast::PseudocolumnKind::Rownum;
}

// The number of rows a conjunct lets through when it bounds ROWNUM by an
// integer literal; none for any other condition.
std::optional<std::int64_t> rownum_bound(const Expression& condition) {
  const auto* op = [&]() -> const ast::BinaryOp* {
    switch (condition.kind()) {
      case K::Lt:
        return &condition.get<K::Lt>();
      case K::Lte:
        return &condition.get<K::Lte>();
      case K::Gt:
        return &condition.get<K::Gt>();
      case K::Gte:
        return &condition.get<K::Gte>();
      case K::Eq:
        return &condition.get<K::Eq>();
      default:
        return nullptr;
    }
  }();
  if (!op) return std::nullopt;
  // ROWNUM on the left, or the bound on the left with the comparison turned.
  Kind kind = condition.kind();
  const Expression* bound = &op->right;
  if (!is_rownum(op->left)) {
    if (!is_rownum(op->right)) return std::nullopt;
    bound = &op->left;
    if (kind == K::Gt)
      kind = K::Lt;
    else if (kind == K::Gte)
      kind = K::Lte;
    else if (kind != K::Eq)
      return std::nullopt;
  }
  const std::optional<std::int64_t> n = number_literal_value(*bound);
  if (!n) return std::nullopt;
  switch (kind) {
    case K::Lte:
      return std::max<std::int64_t>(*n, 0);
    case K::Lt:
      return std::max<std::int64_t>(*n - 1, 0);
    case K::Eq:
      // ROWNUM = 1 keeps the first row; ROWNUM = 2 never holds, since the
      // row that would be second is numbered 1 when it is tested.
      if (*n == 1) return 1;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

void split_conjuncts(Expression e, std::vector<Expression>& out) {
  std::vector<Expression> pending;
  pending.push_back(std::move(e));
  while (!pending.empty()) {
    Expression next = std::move(pending.back());
    pending.pop_back();
    if (auto* a = next.get_if<K::And>()) {
      pending.push_back(std::move(a->right));
      pending.push_back(std::move(a->left));
      continue;
    }
    out.push_back(std::move(next));
  }
}

// Whether the row count of the SELECT depends on more than its WHERE: rows
// folded by grouping, aggregates or DISTINCT, reordered by ORDER BY,
// numbered by windows, or already limited.
bool shapes_rows_after_where(const ast::Select& s) {
  if (s.group_by || s.having || s.qualify || s.order_by || s.distinct || s.distinct_on || s.limit ||
      s.offset || s.fetch || s.top || s.connect || s.windows)
    return true;
  bool found = false;
  for (const Expression& item : s.expressions) {
    walk_tree(item, [&](const Expression& node) {
      if (node.is(K::Select) || node.is(K::Subquery)) return WalkStep::SkipChildren;
      if (is_aggregate_kind(node) || node.is(K::AggregateFunction) || node.is(K::WindowFunction)) {
        found = true;
        return WalkStep::Stop;
      }
      return WalkStep::Continue;
    });
    if (found) return true;
  }
  return false;
}

void rownum_as_limit(ast::Select& s) {
  if (!s.where_clause || shapes_rows_after_where(s)) return;
  std::vector<Expression> conjuncts;
  split_conjuncts(std::move(s.where_clause->this_), conjuncts);
  std::optional<std::int64_t> limit;
  for (std::size_t i = 0; i < conjuncts.size(); ++i) {
    if (std::optional<std::int64_t> n = rownum_bound(conjuncts[i])) {
      limit = n;
      conjuncts.erase(conjuncts.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  if (conjuncts.empty()) {
    s.where_clause.reset();
  } else {
    Expression rest = std::move(conjuncts.front());
    for (std::size_t i = 1; i < conjuncts.size(); ++i)
      rest = make_and(std::move(rest), std::move(conjuncts[i]));
    s.where_clause->this_ = std::move(rest);
  }
  if (!limit) return;
  ast::Limit l;
  l.this_ = make_number_literal(*limit);
  s.limit = std::move(l);
}

Result<Expression> rewrite_rownum(Expression statement, const StatementContext& context) {
  std::vector<Expression*> stack{&statement};
  std::vector<Expression*> children;
  while (!stack.empty()) {
    Expression* node = stack.back();
    stack.pop_back();
    if (auto* s = node->get_if<K::Select>()) rownum_as_limit(*s);
    children.clear();
    collect_children_mut(*node, children);
    stack.insert(stack.end(), children.begin(), children.end());
  }
  bool left_over = false;
  walk_tree(statement, [&](const Expression& node) {
    left_over = is_rownum(node);
    return left_over ? WalkStep::Stop : WalkStep::Continue;
  });
  if (left_over) return refuse("ROWNUM outside a row limit of a plain query", context.write_kind());
  return statement;
}

}  // namespace

TW_PASS_ROW(rewrite_rownum_as_limit){
    .name = "rewrite_rownum_as_limit",
    .stage = Stage::WriteSide,
    .after = {"rewrite_date_arithmetic_of_operand_type_for_sqlite",
              "it stands before the character codes and the date arithmetic, out of the walk they share"},
    .action = Action::Statement,
    .write = DialectSet{D::PostgreSQL, D::MySQL, D::SQLite, D::DuckDB},
    .statement = rewrite_rownum,
    .kinds = {Kind::Pseudocolumn},
};

}  // namespace tarnwick
