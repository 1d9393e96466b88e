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
// Follows how deep the data types of one node nest: a STRUCT<a STRUCT<b INT>>
// nests three types deep in a single node, so it counts two levels below the
// node for the depth limit (a flat type adds none).
class TypeNesting final : public DataTypeHook {
 public:
  void check(const ast::DataType&) override { deepest_ = std::max(deepest_, ++open_); }
  void leave(const ast::DataType&) override { --open_; }
  // The levels below the node that its deepest type adds, and a fresh start
  // for the next node.
  std::uint64_t take_extra_levels() {
    const std::uint64_t extra = deepest_ > 1 ? deepest_ - 1 : 0;
    deepest_ = 0;
    open_ = 0;
    return extra;
  }

 private:
  std::uint64_t open_ = 0;
  std::uint64_t deepest_ = 0;
};

// The walk of measure_ast over a work stack already seeded with its roots
// (last root on top, at depth 0). Pending nodes and their depths are kept in
// two parallel lists; a node's children are appended straight onto the node
// list and put in visiting order there, so a walk costs two buffers however
// many nodes it visits.
AstMeasure measure_pending(std::vector<const Expression*>& nodes, std::vector<std::uint64_t>& depths,
                           bool count_nodes, std::uint64_t node_limit, bool count_depth,
                           std::uint64_t depth_limit) {
  AstMeasure m;
  TypeNesting types;
  while (!nodes.empty()) {
    const Expression* node = nodes.back();
    const std::uint64_t d = depths.back();
    nodes.pop_back();
    depths.pop_back();
    ++m.nodes;
    m.depth = std::max(m.depth, d);
    if ((count_nodes && m.nodes > node_limit) || (count_depth && m.depth > depth_limit)) return m;
    const Kind k = node->kind();
    if (k == Kind::And || k == Kind::Or) {
      if (const ast::BinaryOp* op = plain_connector(*node, k)) {
        nodes.push_back(&op->right);
        depths.push_back(plain_connector(op->right, k) ? d : d + 1);
        nodes.push_back(&op->left);
        depths.push_back(plain_connector(op->left, k) ? d : d + 1);
        continue;
      }
    }
    const std::size_t first = nodes.size();
    collect_children_with_types(*node, nodes, types);
    if (const std::uint64_t extra = types.take_extra_levels()) {
      m.depth = std::max(m.depth, d + extra);
      if (count_depth && m.depth > depth_limit) return m;
    }
    std::reverse(nodes.begin() + static_cast<std::ptrdiff_t>(first), nodes.end());
    depths.resize(nodes.size(), d + 1);
  }
  return m;
}

// Room for the pending nodes of a typical statement's walk, so that the work
// lists are allocated once and do not grow.
constexpr std::size_t kPendingReserve = 64;
}  // namespace

AstMeasure measure_ast(const std::vector<const Expression*>& roots, bool count_nodes, std::uint64_t node_limit,
                       bool count_depth, std::uint64_t depth_limit) {
  std::vector<const Expression*> nodes;
  std::vector<std::uint64_t> depths;
  nodes.reserve(std::max(kPendingReserve, roots.size()));
  depths.reserve(std::max(kPendingReserve, roots.size()));
  nodes.assign(roots.rbegin(), roots.rend());
  depths.assign(roots.size(), 0);
  return measure_pending(nodes, depths, count_nodes, node_limit, count_depth, depth_limit);
}

Status check_ast_budget(const std::vector<Expression>& statements, const ComplexityGuardOptions& limits) {
  if (!limits.max_ast_nodes && !limits.max_ast_depth) return {};
  std::vector<const Expression*> nodes;
  std::vector<std::uint64_t> depths;
  nodes.reserve(std::max(kPendingReserve, statements.size()));
  depths.reserve(std::max(kPendingReserve, statements.size()));
  for (auto it = statements.rbegin(); it != statements.rend(); ++it) nodes.push_back(&*it);
  depths.assign(statements.size(), 0);
  const bool nodes_counted = limits.max_ast_nodes.has_value();
  const bool depth_counted = limits.max_ast_depth.has_value();
  const AstMeasure m = measure_pending(nodes, depths, nodes_counted, limits.max_ast_nodes.value_or(0), depth_counted,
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
