/*
 * Rewrites a tree of AND and OR nodes into conjunctive or disjunctive form by repeated
 * distribution. The entry point first tests whether the form is broken and whether the estimated
 * growth fits the budget. It then hands over to a loop that distributes, tests again and estimates
 * anew on the grown tree. The tests, the estimate and the distribution all look through
 * parentheses and treat anything that is not AND or OR, such as NOT (a OR b), as one plain
 * operand.
 */
#include "optimizer/normal_form.h"

#include <limits>
#include <utility>

#include "expressions/nodes/common/binary_op.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "stack.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

constexpr std::size_t kMaxListedClauses = std::size_t{1} << 16;

const Expression& through_parens(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<Kind::Paren>()) x = &p->this_;
  return *x;
}

const ast::BinaryOp* connector_of(const Expression& e, Kind kind) {
  const Expression& x = through_parens(e);
  if (!x.is(kind)) return nullptr;
  return static_cast<const ast::BinaryOp*>(x.payload());
}

bool is_connector(const Expression& e) {
  const Expression& x = through_parens(e);
  return x.is(Kind::And) || x.is(Kind::Or);
}

bool breaks_form(const Expression& e, bool dnf) {
  return dnf ? breaks_disjunctive_form(e) : breaks_conjunctive_form(e);
}

// Estimates growth: operands in the finished form less operands now, the latter being one more
// than the connectors. For a OR (b AND c) towards conjunctive form, the 2 connectors give -3 and
// the clauses (a OR b) and (a OR c) give lengths 2 and 2, so the cost is 1. The sum stops once it
// passes the budget, so a cost above the budget is not the full total.
std::int64_t cost_of(const Expression& e, bool dnf, std::int64_t max_cost) {
  std::int64_t cost = -(count_connectors(e) + 1);
  for (std::int64_t length : clause_lengths(e, dnf, max_cost, 0)) {
    cost += length;
    if (cost > max_cost) break;
  }
  return cost;
}

// One distribution pass: `Split` is the connector that is multiplied out
// (OR towards conjunctive form), `Over` the one distributed over.
template <Kind Split, Kind Over>
Expression distribute(const Expression& e) {
  // One pass may not finish. (a AND b) OR (c AND d) becomes ((a AND b) OR c) AND ((a AND b) OR d),
  // which still has ANDs below ORs; the next pass splits both halves into (a OR c) AND (b OR c)
  // and (a OR d) AND (b OR d).
  return stack::grow_stack([&]() -> Expression {
    const Expression& x = through_parens(e);
    if (const ast::BinaryOp* over = connector_of(x, Over)) {
      return make_binary<Over>(distribute<Split, Over>(over->left), distribute<Split, Over>(over->right));
    }
    if (const ast::BinaryOp* split = connector_of(x, Split)) {
      Expression a = distribute<Split, Over>(split->left);
      Expression b = distribute<Split, Over>(split->right);
      // The right side is tried first, and only one side is split per pass. Here `a` appears in
      // both halves, so it is copied rather than moved, and `bo` points into `b`, which must stay
      // intact until both halves are built.
      if (const ast::BinaryOp* bo = connector_of(b, Over)) {
        return make_binary<Over>(make_binary<Split>(a, bo->left), make_binary<Split>(a, bo->right));
      }
      if (const ast::BinaryOp* ao = connector_of(a, Over)) {
        return make_binary<Over>(make_binary<Split>(ao->left, b), make_binary<Split>(ao->right, b));
      }
      return make_binary<Split>(std::move(a), std::move(b));
    }
    // A plain operand is copied without the parentheses around it.
    return x;
  });
}

}  // namespace

// Follows only the unbroken run of ANDs from `e` down and asks whether an OR hangs directly below
// it. An `e` that is itself an OR counts as well, since callers pass the operands of an AND.
bool and_chain_has_or(const Expression& e) {
  return stack::grow_stack([&]() -> bool {
    if (const ast::BinaryOp* a = connector_of(e, Kind::And))
      return and_chain_has_or(a->left) || and_chain_has_or(a->right);
    return through_parens(e).is(Kind::Or);
  });
}

bool or_chain_has_and(const Expression& e) {
  return stack::grow_stack([&]() -> bool {
    if (const ast::BinaryOp* o = connector_of(e, Kind::Or))
      return or_chain_has_and(o->left) || or_chain_has_and(o->right);
    return through_parens(e).is(Kind::And);
  });
}

bool breaks_conjunctive_form(const Expression& e) {
  return stack::grow_stack([&]() -> bool {
    if (const ast::BinaryOp* o = connector_of(e, Kind::Or)) {
      // The chain tests find an AND directly under this run of ORs; the recursive calls then check
      // each side as a tree of its own.
      return or_chain_has_and(o->left) || or_chain_has_and(o->right) || breaks_conjunctive_form(o->left) ||
             breaks_conjunctive_form(o->right);
    }
    if (const ast::BinaryOp* a = connector_of(e, Kind::And))
      return breaks_conjunctive_form(a->left) || breaks_conjunctive_form(a->right);
    return false;
  });
}

bool breaks_disjunctive_form(const Expression& e) {
  return stack::grow_stack([&]() -> bool {
    if (const ast::BinaryOp* a = connector_of(e, Kind::And)) {
      return and_chain_has_or(a->left) || and_chain_has_or(a->right) || breaks_disjunctive_form(a->left) ||
             breaks_disjunctive_form(a->right);
    }
    if (const ast::BinaryOp* o = connector_of(e, Kind::Or))
      return breaks_disjunctive_form(o->left) || breaks_disjunctive_form(o->right);
    return false;
  });
}

std::int64_t count_connectors(const Expression& e) {
  std::int64_t count = 0;
  std::vector<const Expression*> stack{&e};
  while (!stack.empty()) {
    const Expression& x = through_parens(*stack.back());
    stack.pop_back();
    if (x.is(Kind::And) || x.is(Kind::Or)) {
      ++count;
      const auto& op = *static_cast<const ast::BinaryOp*>(x.payload());
      stack.push_back(&op.left);
      stack.push_back(&op.right);
    }
  }
  return count;
}

// Gives the operand count of each clause the finished form would have, without building it. The
// connector to be multiplied out pairs every left clause with every right one and adds their
// lengths: {1} with {1, 1} gives {2, 2}. The other connector just joins the two lists.
std::vector<std::int64_t> clause_lengths(const Expression& e, bool dnf, std::int64_t max_cost,
                                         std::int64_t depth) {
  return stack::grow_stack([&]() -> std::vector<std::int64_t> {
    // Below this depth the walk stops and lets one large entry stand for the subtree.
    if (depth > max_cost) return {depth};
    const Expression& x = through_parens(e);
    if (!x.is(Kind::And) && !x.is(Kind::Or)) return {1};
    const auto& op = *static_cast<const ast::BinaryOp*>(x.payload());
    std::vector<std::int64_t> left = clause_lengths(op.left, dnf, max_cost, depth + 1);
    std::vector<std::int64_t> right = clause_lengths(op.right, dnf, max_cost, depth + 1);
    const bool multiplied = dnf ? x.is(Kind::And) : x.is(Kind::Or);
    std::vector<std::int64_t> out;
    if (multiplied) {
      // A product too large to list is past any budget: one entry that
      // takes the cost over it stands for it.
      if (left.size() * right.size() > kMaxListedClauses) return {std::numeric_limits<std::int32_t>::max()};
      out.reserve(left.size() * right.size());
      for (std::int64_t a : left) {
        for (std::int64_t b : right) out.push_back(a + b);
      }
    } else {
      out = std::move(left);
      out.insert(out.end(), right.begin(), right.end());
    }
    return out;
  });
}

Expression distribute_or_over_and(const Expression& e) { return distribute<Kind::Or, Kind::And>(e); }
Expression distribute_and_over_or(const Expression& e) { return distribute<Kind::And, Kind::Or>(e); }

NormalFormResult normalize_boolean_form_step(const Expression& e, bool dnf, std::int64_t max_cost) {
  Expression current = e;
  for (;;) {
    if (!breaks_form(current, dnf)) return {std::move(current), std::nullopt};
    const std::int64_t cost = cost_of(current, dnf, max_cost);
    // A cost equal to the budget is still accepted.
    if (cost > max_cost) return {std::nullopt, FormCostExceeded{cost, max_cost}};
    current = dnf ? distribute_and_over_or(current) : distribute_or_over_and(current);
    if (!breaks_form(current, dnf)) return {std::move(current), std::nullopt};
  }
}

NormalFormResult normalize_boolean_form(Expression e, bool dnf, std::int64_t max_cost) {
  // Only the root is tested for being a connector, so a statement such as a SELECT comes back
  // unchanged even if its conditions are not in form.
  if (!is_connector(e) || !breaks_form(e, dnf)) return {std::move(e), std::nullopt};
  // Too costly from the outset is not a failure: the tree returns with `failure` empty. The
  // failure is set only by the step below, when the tree outgrows the budget between passes.
  if (cost_of(e, dnf, max_cost) > max_cost) return {std::move(e), std::nullopt};
  NormalFormResult result = normalize_boolean_form_step(e, dnf, max_cost);
  // The step works on its own copy, so `e` still holds the given tree here. This also keeps `tree`
  // set on every path, which the driver relies on.
  if (!result.tree) result.tree = std::move(e);
  return result;
}

}  // namespace tarnwick
