// The tree part of the complexity guard.
#include "guard.h"

#include <algorithm>
#include <utility>

#include "expressions/expression.h"
#include "expressions/nodes.h"
#include "expressions/walk.h"

namespace tarnwick {

namespace {
// An And / Or node without comments (the parser's balanced chains).
const ast::BinaryOp* plain_connector(const Expression& e, Kind kind) {
  if (!e.is(kind)) return nullptr;
  const ast::BinaryOp& op = kind == Kind::And ? e.get<Kind::And>() : e.get<Kind::Or>();
  if (!op.left_comments.empty() || !op.operator_comments.empty() || !op.trailing_comments.empty()) return nullptr;
  return &op;
}
}  // namespace

AstMeasure measure_ast(const std::vector<const Expression*>& roots, bool count_nodes, std::uint64_t node_limit,
                       bool count_depth, std::uint64_t depth_limit) {
  AstMeasure m;
  std::vector<std::pair<const Expression*, std::uint64_t>> stack;
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.emplace_back(*it, 0);
  std::vector<const Expression*> children;
  while (!stack.empty()) {
    auto [node, d] = stack.back();
    stack.pop_back();
    ++m.nodes;
    m.depth = std::max(m.depth, d);
    if ((count_nodes && m.nodes > node_limit) || (count_depth && m.depth > depth_limit)) return m;
    const Kind k = node->kind();
    if (k == Kind::And || k == Kind::Or) {
      if (const ast::BinaryOp* op = plain_connector(*node, k)) {
        stack.emplace_back(&op->right, plain_connector(op->right, k) ? d : d + 1);
        stack.emplace_back(&op->left, plain_connector(op->left, k) ? d : d + 1);
        continue;
      }
    }
    children.clear();
    collect_children(*node, children);
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back(*it, d + 1);
  }
  return m;
}

Status check_ast_budget(const std::vector<Expression>& statements, const ComplexityGuardOptions& limits) {
  if (!limits.max_ast_nodes && !limits.max_ast_depth) return {};
  std::vector<const Expression*> roots;
  roots.reserve(statements.size());
  for (const Expression& e : statements) roots.push_back(&e);
  const bool nodes = limits.max_ast_nodes.has_value();
  const bool depth = limits.max_ast_depth.has_value();
  const AstMeasure m = measure_ast(roots, nodes, limits.max_ast_nodes.value_or(0), depth,
                                   limits.max_ast_depth.value_or(0));
  if (nodes && m.nodes > *limits.max_ast_nodes) {
    return Error::parse_guard(GuardCode::AstBudgetExceeded, m.nodes, *limits.max_ast_nodes);
  }
  if (depth && m.depth > *limits.max_ast_depth) {
    return Error::parse_guard(GuardCode::AstDepthExceeded, m.depth, *limits.max_ast_depth);
  }
  return {};
}

}  // namespace tarnwick
