/*
 * Builds CASE expressions and gives conditions the form of a predicate for engines that accept
 * nothing else there. One function tells, without changing the tree, whether a condition already
 * has that form, and another rewrites it until it does. The general CASE builder sends its
 * condition through that rewrite; the lesser and greater forms skip it, because their test is
 * already a comparison.
 */
#include "transforms/shared/case_forms.h"

#include <array>
#include <cstddef>
#include <utility>

#include "expressions/kind_traits.h"
#include "expressions/walk.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

Expression one_zero_test(const char* right) {
  ast::Paren paren;
  paren.this_ = make_binary<K::Eq>(make_number_literal("1"), make_number_literal(right));
  return Expression::make<K::Paren>(std::move(paren));
}

Expression case_of(Expression condition, Expression result, Expression otherwise) {
  ast::Case c;
  c.whens.emplace_back(std::move(condition), std::move(result));
  c.else_ = std::move(otherwise);
  return Expression::make<K::Case>(std::move(c));
}

}  // namespace

bool is_boolean_predicate(const Expression& e) {
  // Most conditions are one comparison or test: no list of parts to read.
  const Kind kind = e.kind();
  if (is_predicate_kind(kind) && kind != K::Boolean && kind != K::And && kind != K::Or && kind != K::Not &&
      kind != K::Paren) {
    return true;
  }
  // Only the entries below `count` are read: the rest need no value.
  std::array<const Expression*, 16> work;
  work[0] = &e;
  std::size_t count = 1;
  while (count > 0) {
    const Expression& x = *work[--count];
    const Expression* next[2] = {nullptr, nullptr};
    if (x.is(Kind::Boolean)) return false;
    if (const auto* op = x.get_if<Kind::And>()) {
      next[0] = &op->left;
      next[1] = &op->right;
    } else if (const auto* op = x.get_if<Kind::Or>()) {
      next[0] = &op->left;
      next[1] = &op->right;
    } else if (const auto* n = x.get_if<Kind::Not>()) {
      next[0] = &n->this_;
    } else if (const auto* p = x.get_if<Kind::Paren>()) {
      next[0] = &p->this_;
    } else if (!is_predicate_kind(x.kind())) {
      return false;
    }
    for (const Expression* child : next) {
      if (!child) continue;
      // A full array answers false, so false can also mean that the condition was too nested to
      // tell. A left-leaning chain of simple tests keeps at most two entries waiting, while
      // nesting to the right adds one per level.
      if (count == work.size()) return false;
      work[count++] = child;
    }
  }
  return true;
}

// Rewrites the leaves of the logic in place: `TRUE AND x` becomes `(1 = 1) AND x <> 0`. The
// stacked pointers stay valid because a node is replaced only after it is popped, when no part of
// it is on the stack.
Expression to_boolean_predicate(Expression condition) {
  // AND / OR chains may be deep: rewrite them on an explicit stack.
  std::vector<Expression*> work{&condition};
  while (!work.empty()) {
    Expression& e = *work.back();
    work.pop_back();
    if (const auto* b = e.get_if<K::Boolean>()) {
      e = one_zero_test(b->value_ ? "1" : "0");
    } else if (auto* op = e.get_if<K::And>()) {
      work.push_back(&op->left);
      work.push_back(&op->right);
    } else if (auto* op = e.get_if<K::Or>()) {
      work.push_back(&op->left);
      work.push_back(&op->right);
    } else if (auto* n = e.get_if<K::Not>()) {
      work.push_back(&n->this_);
    } else if (auto* p = e.get_if<K::Paren>()) {
      work.push_back(&p->this_);
    } else if (!is_predicate_kind(e.kind())) {
      e = make_binary<K::Neq>(std::move(e), make_number_literal("0"));
    }
  }
  return condition;
}

Expression make_case_when(Expression condition, Expression value) {
  // With no ELSE, the CASE is NULL when the condition is false or unknown.
  ast::Case c;
  c.whens.emplace_back(to_boolean_predicate(std::move(condition)), std::move(value));
  return Expression::make<K::Case>(std::move(c));
}

Expression make_number_literal_one() { return make_number_literal("1"); }

Expression least_of_two(const Expression& a, const Expression& b) { return lesser_of_as_case(a, b); }
Expression greatest_of_two(const Expression& a, const Expression& b) { return greater_of_as_case(a, b); }

// The test copies a and b before they are moved into the branches. Equal values give a. A NULL on
// either side makes the test UNKNOWN, so b comes back: (NULL, 5) gives 5 and (5, NULL) gives NULL.
Expression lesser_of_as_case(Expression a, Expression b) {
  Expression test = make_binary<K::Lte>(a, b);
  return case_of(std::move(test), std::move(a), std::move(b));
}

Expression greater_of_as_case(Expression a, Expression b) {
  // The copies must come before the moves here too: (3, 7) tests 3 >= 7, which is false, and gives
  // 7.
  Expression test = make_binary<K::Gte>(a, b);
  return case_of(std::move(test), std::move(a), std::move(b));
}

// Returns bare column names in the order met, without table qualifiers and with duplicates kept:
// `t.a + a` gives a twice.
std::vector<std::string> collect_columns(const Expression& tree) {
  std::vector<std::string> names;
  std::vector<const Expression*> stack{&tree};
  std::vector<const Expression*> children;
  while (!stack.empty()) {
    const Expression* node = stack.back();
    stack.pop_back();
    if (const auto* c = node->get_if<K::Column>()) names.push_back(c->name.name);
    children.clear();
    collect_children(*node, children);
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  return names;
}

// Any FROM the select had is replaced, and a copy of item becomes its only source.
ast::Select set_single_item_clause(ast::Select select, const Expression& item) {
  ast::ExpressionsRecord from;
  from.expressions.push_back(item);
  select.from = std::move(from);
  return select;
}

}  // namespace tarnwick
