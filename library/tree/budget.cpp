// The tree part of the complexity guard.
#include "tree/budget.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements_operators_clauses.h"
#include "expressions/walk.h"
#include "tree/kind_set.h"
#include "tree/kinds_below.h"

namespace tarnwick {

namespace {
// An And / Or node without comments (the parser's balanced chains).
const ast::BinaryOp* plain_connector(const Expression& e, Kind kind) {
  if (!e.is(kind)) return nullptr;
  const ast::BinaryOp& op = kind == Kind::And ? e.get<Kind::And>() : e.get<Kind::Or>();
  if (!op.left_comments.empty() || !op.operator_comments.empty() || !op.trailing_comments.empty())
    return nullptr;
  return &op;
}
}  // namespace

namespace {
// Follows how deep the data types of one node nest: a STRUCT<a STRUCT<b INT>>
// nests three types deep in a single node, so it counts two levels below the
// node for the depth limit (a flat type adds none).
class TypeNesting final : public DataTypeHook {
 public:
  // With `kinds`, a data type seen adds `DataType` to them.
  explicit TypeNesting(KindSet* kinds) : kinds_(kinds) {}
  void check(const ast::DataType&) override {
    deepest_ = std::max(deepest_, ++open_);
    if (kinds_) kinds_->add(Kind::DataType);
  }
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
  KindSet* kinds_;
  std::uint64_t open_ = 0;
  std::uint64_t deepest_ = 0;
};

// A query's clauses are records of its node, not nodes: ORDER BY and OFFSET
// count as the kinds `OrderBy` and `Offset`, and a select's or set
// operation's WITH, a select's joins, WHERE (or PREWHERE), HAVING and
// QUALIFY as `With`, `Join`, `Where`, `Having` and `Qualify`, so that a
// rewrite of these clauses can be skipped on the kinds of a statement
// without them.
template <class Query>
void add_query_clause_kinds(const Query& q, KindSet& kinds) {
  if (q.order_by) kinds.add(Kind::OrderBy);
  if (q.offset) kinds.add(Kind::Offset);
}

void add_set_operation_kinds(const ast::Union& u, KindSet& kinds) {
  add_query_clause_kinds(u, kinds);
  if (u.with) kinds.add(Kind::With);
}

void add_clause_kinds(const Expression& node, KindSet& kinds) {
  switch (node.kind()) {
    case Kind::Select: {
      const ast::Select& s = node.get<Kind::Select>();
      add_query_clause_kinds(s, kinds);
      if (s.with) kinds.add(Kind::With);
      if (!s.joins.empty()) kinds.add(Kind::Join);
      if (s.where_clause || s.prewhere) kinds.add(Kind::Where);
      if (s.having) kinds.add(Kind::Having);
      if (s.qualify) kinds.add(Kind::Qualify);
      break;
    }
    case Kind::Union:
      add_set_operation_kinds(node.get<Kind::Union>(), kinds);
      break;
    case Kind::Intersect:
      add_set_operation_kinds(node.get<Kind::Intersect>(), kinds);
      break;
    case Kind::Except:
      add_set_operation_kinds(node.get<Kind::Except>(), kinds);
      break;
    case Kind::JoinedTable:
      if (!node.get<Kind::JoinedTable>().joins.empty()) kinds.add(Kind::Join);
      break;
    case Kind::Subquery:
      add_query_clause_kinds(node.get<Kind::Subquery>(), kinds);
      break;
    default:
      break;
  }
}

// The walk of measure_ast keeps one list of pending entries, so a walk costs
// one buffer however many nodes it visits. An entry is either a node or the
// end of a node's children:
//  - a node is its pointer; bit 0 set marks a link of a connector chain,
//    which sits at its parent's depth instead of one below it;
//  - an end mark (bit 1 set) carries, above those bits, the depth that the
//    entries below it were pushed at.
// Nodes and end marks are told apart by bit 1: nodes are 8-byte aligned.
// A node's children are appended straight onto the list and put in
// visiting order there; `level` is the depth of the untagged entries on top.
constexpr std::uintptr_t kChainLink = 1;
constexpr std::uintptr_t kEndMark = 2;

std::uintptr_t entry_bits(const Expression* e) { return reinterpret_cast<std::uintptr_t>(e); }
const Expression* end_mark(std::uint64_t level) {
  return reinterpret_cast<const Expression*>(static_cast<std::uintptr_t>(level << 2) | kEndMark);
}
const Expression* chain_entry(const Expression& e, bool link) {
  return reinterpret_cast<const Expression*>(entry_bits(&e) | (link ? kChainLink : 0));
}

// Measures the pending entries (the roots, last root on top, at depth 0).
// With `kinds`, adds the kind of every node walked (and `DataType` when a
// node holds a data type, `OrderBy` and `Offset` when a query holds these);
// with `below` as well, adds there the kinds of the nodes below the one
// root and the kinds that clauses and data types added.
AstMeasure measure_pending(std::vector<const Expression*>& pending, bool count_nodes,
                           std::uint64_t node_limit, bool count_depth, std::uint64_t depth_limit,
                           KindSet* kinds = nullptr, KindSet* below = nullptr) {
  static_assert(alignof(Expression) >= 4, "tree nodes leave the two low pointer bits free");
  AstMeasure m;
  // With `below`, the kinds that clauses and data types add are gathered
  // apart and go to both sets at the end: a clause of the root counts as
  // below it too.
  KindSet clause_kinds;
  KindSet* const clause_target = below ? &clause_kinds : kinds;
  TypeNesting types(clause_target);
  std::uint64_t level = 0;
  while (!pending.empty()) {
    const std::uintptr_t bits = entry_bits(pending.back());
    pending.pop_back();
    if (bits & kEndMark) {
      level = static_cast<std::uint64_t>(bits >> 2);
      continue;
    }
    const Expression* node = reinterpret_cast<const Expression*>(bits & ~kChainLink);
    const std::uint64_t d = (bits & kChainLink) ? level - 1 : level;
    ++m.nodes;
    m.depth = std::max(m.depth, d);
    if ((count_nodes && m.nodes > node_limit) || (count_depth && m.depth > depth_limit)) return m;
    const Kind k = node->kind();
    if (kinds) {
      if (below && m.nodes > 1) below->add(k);
      kinds->add(k);
      add_clause_kinds(*node, *clause_target);
    }
    if (k == Kind::And || k == Kind::Or) {
      if (const ast::BinaryOp* op = plain_connector(*node, k)) {
        pending.push_back(end_mark(level));
        pending.push_back(chain_entry(op->right, plain_connector(op->right, k) != nullptr));
        pending.push_back(chain_entry(op->left, plain_connector(op->left, k) != nullptr));
        level = d + 1;
        continue;
      }
    }
    pending.push_back(end_mark(level));
    const std::size_t first = pending.size();
    collect_children_with_types(*node, pending, types);
    if (const std::uint64_t extra = types.take_extra_levels()) {
      m.depth = std::max(m.depth, d + extra);
      if (count_depth && m.depth > depth_limit) return m;
    }
    if (pending.size() == first) {
      pending.pop_back();  // a leaf: nothing to close
      continue;
    }
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
    level = d + 1;
  }
  if (kinds && below) {
    *kinds = *kinds | clause_kinds;
    *below = *below | clause_kinds;
  }
  return m;
}

// Room for the pending entries of a typical statement's walk, so that the
// list does not grow.
constexpr std::size_t kPendingReserve = 64;
// A list that grew past this many entries (a very wide or deep tree) is
// given back after its walk rather than kept by the thread.
constexpr std::size_t kPendingKept = 4096;

// The pending list of a walk. Each thread keeps one and reuses it, so a walk
// costs no allocation; a walk is never started inside another (the walk
// calls nothing that measures), so one list per thread is enough.
class PendingList {
 public:
  PendingList() : list_(thread_list()) { list_.reserve(kPendingReserve); }
  ~PendingList() {
    list_.clear();
    if (list_.capacity() > kPendingKept) std::vector<const Expression*>().swap(list_);
  }
  PendingList(const PendingList&) = delete;
  PendingList& operator=(const PendingList&) = delete;
  std::vector<const Expression*>& entries() { return list_; }

 private:
  static std::vector<const Expression*>& thread_list() {
    thread_local std::vector<const Expression*> list;
    return list;
  }
  std::vector<const Expression*>& list_;
};
}  // namespace

AstMeasure measure_ast(const std::vector<const Expression*>& roots, bool count_nodes,
                       std::uint64_t node_limit, bool count_depth, std::uint64_t depth_limit) {
  PendingList list;
  std::vector<const Expression*>& pending = list.entries();
  pending.assign(roots.rbegin(), roots.rend());
  return measure_pending(pending, count_nodes, node_limit, count_depth, depth_limit);
}

Status check_ast_budget(const std::vector<Expression>& statements, const ComplexityGuardOptions& limits,
                        std::vector<TreeFacts>* facts) {
  if (facts) facts->assign(statements.size(), TreeFacts{});
  if (!limits.max_ast_nodes && !limits.max_ast_depth) return {};
  const bool nodes_counted = limits.max_ast_nodes.has_value();
  const bool depth_counted = limits.max_ast_depth.has_value();
  const std::uint64_t node_limit = limits.max_ast_nodes.value_or(0);
  const std::uint64_t depth_limit = limits.max_ast_depth.value_or(0);
  PendingList list;
  std::vector<const Expression*>& pending = list.entries();
  // One statement after the other, as one walk over all of them would go:
  // the node count runs on over the statements, the depth is the deepest.
  AstMeasure total;
  for (std::size_t i = 0; i < statements.size(); ++i) {
    pending.assign(1, &statements[i]);
    KindSet kinds;
    const AstMeasure m = measure_pending(pending, nodes_counted, node_limit - total.nodes, depth_counted,
                                         depth_limit, facts ? &kinds : nullptr);
    total.nodes += m.nodes;
    total.depth = std::max(total.depth, m.depth);
    if (nodes_counted && total.nodes > node_limit) {
      return Error::parse_guard(GuardCode::AstBudgetExceeded, total.nodes, node_limit);
    }
    if (depth_counted && total.depth > depth_limit) {
      return Error::parse_guard(GuardCode::AstDepthExceeded, total.depth, depth_limit);
    }
    if (facts) (*facts)[i] = TreeFacts{true, m, kinds};
  }
  return {};
}

namespace {

Status generation_budget(const Expression& expression, const ComplexityGuardOptions& limits,
                         TreeFacts* facts) {
  const bool nodes = limits.max_ast_nodes.has_value();
  const bool depth = limits.max_ast_depth.has_value();
  PendingList list;
  std::vector<const Expression*>& pending = list.entries();
  pending.push_back(&expression);
  KindSet kinds;
  const AstMeasure m = measure_pending(pending, nodes, limits.max_ast_nodes.value_or(0), depth,
                                       limits.max_ast_depth.value_or(0), facts ? &kinds : nullptr);
  if (nodes && m.nodes > *limits.max_ast_nodes) {
    return Error::generate_guard(GuardCode::AstBudgetExceeded, m.nodes, *limits.max_ast_nodes);
  }
  if (depth && m.depth > *limits.max_ast_depth) {
    return Error::generate_guard(GuardCode::AstDepthExceeded, m.depth, *limits.max_ast_depth);
  }
  if (facts) *facts = TreeFacts{true, m, kinds};
  return {};
}

}  // namespace

KindSet measure_kinds_below_root(const Expression& tree, TreeFacts& facts) {
  PendingList list;
  std::vector<const Expression*>& pending = list.entries();
  pending.push_back(&tree);
  KindSet kinds;
  KindSet below;
  const AstMeasure m = measure_pending(pending, false, 0, false, 0, &kinds, &below);
  facts = TreeFacts{true, m, kinds};
  return below;
}

Status check_generation_ast_budget(const Expression& expression, const ComplexityGuardOptions& limits) {
  if (!limits.max_ast_nodes && !limits.max_ast_depth) return {};
  return generation_budget(expression, limits, nullptr);
}

Status check_generation_ast_budget(const Expression& expression, const ComplexityGuardOptions& limits,
                                   TreeFacts& facts) {
  if (!limits.max_ast_nodes && !limits.max_ast_depth) return {};
  if (facts.known && within_ast_budget(facts.measure, limits)) return {};
  return generation_budget(expression, limits, &facts);
}

}  // namespace tarnwick
