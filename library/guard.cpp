// The tree part of the complexity guard.
#include "guard.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

namespace {
// Markers in the work list of measure_pending: popping `kDeeper` enters the
// level of the nodes pushed under it, popping `kShallower` leaves it again.
// Only their addresses are used.
const Expression kDeeper;
const Expression kShallower;

// Pushes `e`, visited one level below the node that pushes it or at that
// node's own level.
void push_pending(std::vector<const Expression*>& work, const Expression* e, bool deeper) {
  if (!deeper) {
    work.push_back(e);
    return;
  }
  work.push_back(&kShallower);
  work.push_back(e);
  work.push_back(&kDeeper);
}

// The walk of measure_ast over a work list already seeded with its roots
// (last root on top, at depth 0). The depth of the pending nodes is kept by
// level markers in the same list, and a node's children are appended straight
// onto it and put in visiting order there, so a walk costs one buffer however
// many nodes it visits.
AstMeasure measure_pending(std::vector<const Expression*>& work, bool count_nodes, std::uint64_t node_limit,
                           bool count_depth, std::uint64_t depth_limit) {
  AstMeasure m;
  std::uint64_t d = 0;
  while (!work.empty()) {
    const Expression* node = work.back();
    work.pop_back();
    if (node == &kDeeper) {
      ++d;
      continue;
    }
    if (node == &kShallower) {
      --d;
      continue;
    }
    ++m.nodes;
    m.depth = std::max(m.depth, d);
    if ((count_nodes && m.nodes > node_limit) || (count_depth && m.depth > depth_limit)) return m;
    const Kind k = node->kind();
    if (k == Kind::And || k == Kind::Or) {
      if (const ast::BinaryOp* op = plain_connector(*node, k)) {
        push_pending(work, &op->right, plain_connector(op->right, k) == nullptr);
        push_pending(work, &op->left, plain_connector(op->left, k) == nullptr);
        continue;
      }
    }
    const std::size_t first = work.size();
    work.push_back(&kShallower);
    collect_children(*node, work);
    if (work.size() == first + 1) {
      work.pop_back();  // a leaf
      continue;
    }
    std::reverse(work.begin() + static_cast<std::ptrdiff_t>(first + 1), work.end());
    work.push_back(&kDeeper);
  }
  return m;
}

// Room for the pending nodes and level markers of a typical statement's
// walk, so that the work list is allocated once and does not grow.
constexpr std::size_t kPendingReserve = 128;
}  // namespace

AstMeasure measure_ast(const std::vector<const Expression*>& roots, bool count_nodes, std::uint64_t node_limit,
                       bool count_depth, std::uint64_t depth_limit) {
  std::vector<const Expression*> work;
  work.reserve(std::max(kPendingReserve, roots.size()));
  work.assign(roots.rbegin(), roots.rend());
  return measure_pending(work, count_nodes, node_limit, count_depth, depth_limit);
}

Status check_ast_budget(const std::vector<Expression>& statements, const ComplexityGuardOptions& limits) {
  if (!limits.max_ast_nodes && !limits.max_ast_depth) return {};
  std::vector<const Expression*> work;
  work.reserve(std::max(kPendingReserve, statements.size()));
  for (auto it = statements.rbegin(); it != statements.rend(); ++it) work.push_back(&*it);
  const bool nodes_counted = limits.max_ast_nodes.has_value();
  const bool depth_counted = limits.max_ast_depth.has_value();
  const AstMeasure m = measure_pending(work, nodes_counted, limits.max_ast_nodes.value_or(0), depth_counted,
                                       limits.max_ast_depth.value_or(0));
  if (nodes_counted && m.nodes > *limits.max_ast_nodes) {
    return Error::parse_guard(GuardCode::AstBudgetExceeded, m.nodes, *limits.max_ast_nodes);
  }
  if (depth_counted && m.depth > *limits.max_ast_depth) {
    return Error::parse_guard(GuardCode::AstDepthExceeded, m.depth, *limits.max_ast_depth);
  }
  return {};
}

Status check_generation_ast_budget(const Expression& expression, const ComplexityGuardOptions& limits) {
  if (!limits.max_ast_nodes && !limits.max_ast_depth) return {};
  const bool nodes = limits.max_ast_nodes.has_value();
  const bool depth = limits.max_ast_depth.has_value();
  const AstMeasure m = measure_ast({&expression}, nodes, limits.max_ast_nodes.value_or(0), depth,
                                   limits.max_ast_depth.value_or(0));
  if (nodes && m.nodes > *limits.max_ast_nodes) {
    return Error::generate_guard(GuardCode::AstBudgetExceeded, m.nodes, *limits.max_ast_nodes);
  }
  if (depth && m.depth > *limits.max_ast_depth) {
    return Error::generate_guard(GuardCode::AstDepthExceeded, m.depth, *limits.max_ast_depth);
  }
  return {};
}

Status check_input_size(std::string_view sql, const ComplexityGuardOptions& limits) {
  if (limits.max_input_bytes && sql.size() > *limits.max_input_bytes) {
    return Error::parse_guard(GuardCode::InputTooLarge, sql.size(), *limits.max_input_bytes);
  }
  return {};
}

}  // namespace tarnwick
