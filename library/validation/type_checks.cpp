/*
 * Walks a statement's nodes in pre-order and reports operands whose value-type class does not fit
 * their place. Each node is looked at twice: first for the predicates its clauses hold, then for
 * its own operator, set operation, assignment or call. Classes are read through one cache that
 * lives for a single run, and findings go to one shared list. An unknown class passes every test
 * made here, so these tests speak up only when the classes involved are known.
 */
#include "validation/type_checks.h"
#include "scope/features.h"

#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/walk.h"

namespace tarnwick {
namespace {

using C = ValueTypeClass;
using K = Kind;

std::string name_of(C c) { return std::string(class_name(c)); }

class TypeChecker {
 public:
  TypeChecker(const TypeCheckContext& context, Diagnostics& out) : context_(context), out_(out) {}

  void check_node(const Expression& node);

 private:
  // Takes both codes and leaves the choice to the context's strict flag, so call sites need not
  // look at strictness.
  void report(std::string message, std::string_view error_code, std::string_view warning_code) {
    add_diagnostic(out_, std::move(message), by_strict(context_.strict, error_code, warning_code));
  }

  // Numbers pass only where the dialect treats them as truth values: WHERE 1 is accepted or
  // reported depending on that feature, while WHERE 'x' is reported under every dialect.
  bool accepts_boolean(C c) const {
    return c == C::Unknown || c == C::Boolean ||
           (analysis_features(context_.dialect).numbers_are_truth_values && is_numeric_class(c));
  }

  // The label starts the message, as in "WHERE expects a boolean predicate, found string".
  void predicate(std::string_view label, const Expression& e) {
    const C c = value_type_class(e, context_.classes);
    if (accepts_boolean(c)) return;
    report(std::string(label) + " expects a boolean predicate, found " + name_of(c), "E211", "W215");
  }

  // A join may carry neither condition, one or both; each is tested separately, so a single join
  // can give two findings.
  void join_predicates(const std::vector<ast::Join>& joins) {
    for (const ast::Join& join : joins) {
      if (join.on) predicate("JOIN ON", *join.on);
      if (join.match_condition) predicate("JOIN MATCH_CONDITION", *join.match_condition);
    }
  }

  void predicate_contexts(const Expression& node);
  void own_check(const Expression& node);

  // Held by reference, so the context must outlive the checker.
  const TypeCheckContext& context_;
  Diagnostics& out_;
};

// Judges only the class of the whole predicate. In WHERE a = 1 AND 'x' the AND is itself boolean
// and passes here; the string operand is reported later, when the walk reaches the AND node.
void TypeChecker::predicate_contexts(const Expression& node) {
  switch (node.kind()) {
    case K::Select: {
      const auto& s = node.get<K::Select>();
      if (s.prewhere) predicate("PREWHERE", *s.prewhere);
      if (s.where_clause) predicate("WHERE", s.where_clause->this_);
      if (s.having) predicate("HAVING", s.having->this_);
      if (s.qualify) predicate("QUALIFY", s.qualify->this_);
      join_predicates(s.joins);
      break;
    }
    case K::Update: {
      const auto& u = node.get<K::Update>();
      if (u.where_clause) predicate("WHERE", u.where_clause->this_);
      // An UPDATE keeps two separate join lists, and both can hold ON conditions.
      join_predicates(u.table_joins);
      join_predicates(u.from_joins);
      break;
    }
    case K::Delete: {
      const auto& d = node.get<K::Delete>();
      if (d.where_clause) predicate("WHERE", d.where_clause->this_);
      break;
    }
    case K::Where:
      predicate("WHERE", node.get<K::Where>().this_);
      break;
    case K::Having:
      predicate("HAVING", node.get<K::Having>().this_);
      break;
    case K::Qualify:
      predicate("QUALIFY", node.get<K::Qualify>().this_);
      break;
    // The two conditions are independent, and their labels tell them apart in the messages.
    case K::OnConflict: {
      const auto& c = node.get<K::OnConflict>();
      if (c.index_predicate) predicate("ON CONFLICT", *c.index_predicate);
      if (c.where_) predicate("ON CONFLICT WHERE", *c.where_);
      break;
    }
    case K::Merge:
      if (const auto& on = node.get<K::Merge>().on) predicate("MERGE ON", *on);
      break;
    case K::When:
      if (const auto& condition = node.get<K::When>().condition) predicate("WHEN", *condition);
      break;
    default:
      break;
  }
}

// Two classes may be compared: equal, either unknown, both temporal or both
// numeric.
bool comparable(C a, C b) {
  // Date against timestamp and integer against numeric pass; integer against string does not.
  return a == b || a == C::Unknown || b == C::Unknown || (is_temporal_class(a) && is_temporal_class(b)) ||
         (is_numeric_class(a) && is_numeric_class(b));
}

// The order of the tests carries the rules. Two numeric operands suit every operator, and past
// that point multiplication, division and modulo accept nothing more. So date * 2 is refused,
// while date + 7 goes on and is accepted as a temporal operand moved by a number.
bool arithmetic_accepted(K kind, C l, C r) {
  if (l == C::Unknown || r == C::Unknown) return true;
  if (is_numeric_class(l) && is_numeric_class(r)) return true;
  if (kind == K::Mul || kind == K::Div || kind == K::Mod) return false;
  if ((is_temporal_class(l) && is_numeric_class(r)) || (is_numeric_class(l) && is_temporal_class(r)))
    return true;
  // A date, time or timestamp moves by an interval; intervals add up.
  if ((is_temporal_class(l) && r == C::Interval) || (l == C::Interval && is_temporal_class(r))) return true;
  // Two temporal operands may only be subtracted: date - date passes, date + date does not.
  return kind == K::Sub && is_temporal_class(l) && is_temporal_class(r);
}

void TypeChecker::own_check(const Expression& node) {
  const K kind = node.kind();
  switch (kind) {
    case K::And:
    case K::Or: {
      // The cast relies on every kind in this case group storing a BinaryOp payload. A kind with
      // another record must not be added to the group.
      const auto& op = *static_cast<const ast::BinaryOp*>(node.payload());
      const C l = value_type_class(op.left, context_.classes);
      const C r = value_type_class(op.right, context_.classes);
      // The operands are tested one by one, so a single AND can report both sides.
      if (!accepts_boolean(l))
        report("Logical left operand expects boolean, found " + name_of(l), "E211", "W215");
      if (!accepts_boolean(r))
        report("Logical right operand expects boolean, found " + name_of(r), "E211", "W215");
      break;
    }
    case K::Not: {
      const C c = value_type_class(node.get<K::Not>().this_, context_.classes);
      if (!accepts_boolean(c)) report("NOT expects boolean, found " + name_of(c), "E211", "W215");
      break;
    }
    case K::Eq:
    case K::Neq:
    case K::Lt:
    case K::Lte:
    case K::Gt:
    case K::Gte: {
      const auto& op = *static_cast<const ast::BinaryOp*>(node.payload());
      const C l = value_type_class(op.left, context_.classes);
      const C r = value_type_class(op.right, context_.classes);
      if (!comparable(l, r))
        report("Incompatible comparison between " + name_of(l) + " and " + name_of(r), "E217", "W210");
      break;
    }
    case K::In: {
      const auto& in = node.get<K::In>();
      // With a subquery there is no item list to compare, and the query's output column is not
      // examined here.
      if (in.query) break;
      const C t = value_type_class(in.this_, context_.classes);
      for (const Expression& item : in.expressions) {
        const C c = value_type_class(item, context_.classes);
        if (comparable(c, t)) continue;
        report("IN item type " + name_of(c) + " is incompatible with " + name_of(t), "E217", "W210");
        // Stops at the first misfit, so a long list gives one finding: for an integer operand, IN
        // (1, 'a', 'b') reports only the string 'a'.
        break;
      }
      break;
    }
    case K::Between: {
      const auto& b = node.get<K::Between>();
      const C t = value_type_class(b.this_, context_.classes);
      const C low = value_type_class(b.low, context_.classes);
      const C high = value_type_class(b.high, context_.classes);
      // Both bounds share one finding that names both classes. An integer BETWEEN 1 AND 'z'
      // reports integer and string, although only the upper bound is at fault.
      if (!comparable(low, t) || !comparable(high, t)) {
        report("BETWEEN bounds are incompatible with " + name_of(t) + " (found " + name_of(low) + " and " +
                   name_of(high) + ")",
               "E217", "W210");
      }
      break;
    }
    case K::Like:
    case K::ILike: {
      // LIKE nodes carry their own record type, so they cannot join the BinaryOp groups.
      const auto& op = *static_cast<const ast::LikeOp*>(node.payload());
      const C l = value_type_class(op.left, context_.classes);
      const C r = value_type_class(op.right, context_.classes);
      // One unknown operand silences the test even if the other is known not to be a string.
      if (l == C::Unknown || r == C::Unknown || (l == C::String && r == C::String)) break;
      report("LIKE/ILIKE expects string operands, found " + name_of(l) + " and " + name_of(r), "E217",
             "W210");
      break;
    }
    case K::Add:
    case K::Sub:
    case K::Mul:
    case K::Div:
    case K::Mod: {
      const auto& op = *static_cast<const ast::BinaryOp*>(node.payload());
      const C l = value_type_class(op.left, context_.classes);
      const C r = value_type_class(op.right, context_.classes);
      // The kind is passed along because the same two classes can be right for subtraction and
      // wrong for multiplication.
      if (!arithmetic_accepted(kind, l, r)) {
        report("Arithmetic operation expects numeric-compatible operands, found " + name_of(l) + " and " +
                   name_of(r),
               "E212", "W211");
      }
      break;
    }
    case K::Union:
      check_set_operation_shapes(node, node.get<K::Union>(), "UNION", context_, out_);
      break;
    case K::Intersect:
      check_set_operation_shapes(node, node.get<K::Intersect>(), "INTERSECT", context_, out_);
      break;
    case K::Except:
      check_set_operation_shapes(node, node.get<K::Except>(), "EXCEPT", context_, out_);
      break;
    case K::Insert:
      check_insert_assignments(node.get<K::Insert>(), context_, out_);
      break;
    case K::Update:
      // Covers only the assignments; the WHERE and join conditions of the same UPDATE were handled
      // by the predicate pass.
      check_update_assignments(node.get<K::Update>(), context_, out_);
      break;
    default:
      // Every kind without a case above arrives here, columns and literals included, not just
      // calls. Giving a kind its own case takes it out of the function-call check unless that case
      // calls it too.
      check_function_call(node, context_, out_);
      break;
  }
}

void TypeChecker::check_node(const Expression& node) {
  // Runs first, so a node's clause findings come before its operator findings.
  predicate_contexts(node);
  own_check(node);
}

}  // namespace

Diagnostics check_expression_types(const Expression& statement, const TypeCheckContext& context) {
  Diagnostics out;
  FormClassCache classes(context.dialect);
  // The caller's context is copied so that the cache pointer can be set to this run's local cache,
  // replacing whatever the caller had there. The cache and the copy are declared before the
  // checker that refers to them.
  TypeCheckContext with_cache = context;
  with_cache.classes = &classes;
  TypeChecker checker(with_cache, out);
  // An explicit stack instead of recursion, so a deeply nested statement does not use up the call
  // stack here.
  std::vector<const Expression*> stack{&statement};
  std::vector<const Expression*> children;
  while (!stack.empty()) {
    const Expression* node = stack.back();
    stack.pop_back();
    children.clear();
    collect_children(*node, children);
    // Pushed in reverse because the last one pushed is popped first: children a, b, c go on as c,
    // b, a, and a is visited next with its whole subtree before b.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    checker.check_node(*node);
  }
  return out;
}

}  // namespace tarnwick
