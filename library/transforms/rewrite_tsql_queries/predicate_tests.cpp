/*
 * Sorts expression nodes into predicates and values, tells whether a predicate can come out NULL,
 * and builds the CASE that turns one into a value without losing that NULL. The tests read the
 * tree and change nothing. The builder takes its three parts by value and assembles them into a
 * new node.
 */
#include "transforms/rewrite_tsql_queries/predicate_tests.h"

#include <utility>

#include "expressions/nodes.h"
#include "stack.h"
#include "text.h"
#include "transforms/boolean_predicates/boolean_predicates.h"

namespace tarnwick {
namespace {

const Expression& without_parens(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<Kind::Paren>()) x = &p->this_;
  return *x;
}

bool is_row_value(const Expression& e) {
  const Expression& x = without_parens(e);
  if (const auto* t = x.get_if<Kind::Tuple>()) return t->expressions.size() >= 2;
  if (const auto* f = x.get_if<Kind::Function>()) return word_equal(f->name, "row") && f->args.size() >= 2;
  return false;
}

bool is_query(const Expression& e) {
  const Expression& x = without_parens(e);
  return x.is(Kind::Select) || x.is(Kind::Subquery);
}

}  // namespace

bool is_predicate(const Expression& e) {
  const Expression& x = without_parens(e);
  return x.is(Kind::And) || x.is(Kind::Or) || x.is(Kind::Not) || is_predicate_kind(x);
}

bool may_be_unknown(const Expression& e) {
  const Expression* x = &e;
  for (;;) {
    switch (x->kind()) {
      case Kind::Paren:
        x = &x->get<Kind::Paren>().this_;
        break;
      case Kind::Not:
        // NOT of an unknown is unknown and NOT of a known value is known, so the operand alone
        // decides.
        x = &x->get<Kind::Not>().this_;
        break;
      case Kind::And:
      case Kind::Or: {
        const auto& op = *static_cast<const ast::BinaryOp*>(x->payload());
        // AND / OR chains lean left: the left side recurses, the right loops.
        if (stack::grow_stack([&] { return may_be_unknown(op.left); })) return true;
        x = &op.right;
        break;
      }
      case Kind::Boolean:
      case Kind::IsNull:
      case Kind::IsTrue:
      case Kind::IsFalse:
      case Kind::Exists:
      case Kind::NullSafeEq:
      case Kind::NullSafeNeq:
      case Kind::EqualNull:
        return false;
      // Any kind not listed counts as possibly unknown, which is the careful answer: `a = 1` is
      // NULL when a is.
      default:
        return true;
    }
  }
}

bool is_row_value_subquery_comparison(const Expression& e) {
  if (e.is(Kind::Eq) || e.is(Kind::Neq)) {
    const auto& op = *static_cast<const ast::BinaryOp*>(e.payload());
    return (is_row_value(op.left) && is_query(op.right)) || (is_row_value(op.right) && is_query(op.left));
  }
  if (const auto* in = e.get_if<Kind::In>()) {
    const Expression* query = nullptr;
    if (in->query && is_query(*in->query)) {
      query = &*in->query;
    } else if (in->expressions.size() == 1 && is_query(in->expressions.front())) {
      query = &in->expressions.front();
    }
    return query && is_row_value(in->this_);
  }
  return false;
}

Expression build_null_preserving_case(Expression c, Expression a, Expression b) {
  // With c UNKNOWN, NOT c is UNKNOWN too, so neither WHEN fires and ELSE gives NULL; a plain ELSE
  // b would answer b there. The copy is taken first because c itself is moved into the first WHEN.
  Expression copy = c;
  // NOT binds tighter than AND and OR: without the parentheses, `NOT a = 1 AND b = 2` would negate
  // just the first test.
  if (c.is(Kind::And) || c.is(Kind::Or))
    copy = Expression::make<Kind::Paren>(ast::Paren{std::move(copy), {}});
  ast::UnaryOp negated;
  negated.this_ = std::move(copy);
  ast::Case out;
  out.whens.emplace_back(std::move(c), std::move(a));
  out.whens.emplace_back(Expression::make<Kind::Not>(std::move(negated)), std::move(b));
  out.else_ = Expression::unit(Kind::Null);
  return Expression::make<Kind::Case>(std::move(out));
}

}  // namespace tarnwick
