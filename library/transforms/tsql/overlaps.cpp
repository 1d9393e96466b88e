/*
 * Replaces an OVERLAPS node by plain comparisons. The four bounds are taken from the node's own
 * fields or from two pairs, missing ones are filled in, each period is put in order, and the three
 * conditions are joined with OR. Bounds are copied into the result several times, since each
 * comparison needs its own.
 */
#include "transforms/tsql/overlaps.h"

#include <utility>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "transforms/shared/case_forms.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

// Borrowed pointers into the node being rewritten, which must stay unchanged until the bounds have
// been copied.
struct Bounds {
  const Expression* s1;
  const Expression* e1;
  const Expression* s2;
  const Expression* e2;
};

const ast::Tuple* pair_of(const std::optional<Expression>& e) {
  const auto* t = e ? e->get_if<K::Tuple>() : nullptr;
  return t && t->expressions.size() == 2 ? t : nullptr;
}

// `a`, or `b` where `a` is NULL; a literal is its own value.
Expression either(const Expression& a, const Expression& b) {
  // A literal, or a cast of one, cannot be NULL, so COALESCE would only lengthen the output. The
  // NULL keyword is a node kind of its own and does get the COALESCE.
  if (a.is(K::Literal) || (a.is(K::Cast) && a.get<K::Cast>().this_.is(K::Literal))) return a;
  return make_coalesce({a, b});
}

}  // namespace

Expression overlaps_callback(Expression node) {
  const auto* o = node.get_if<K::Overlaps>();
  if (!o) return node;
  Bounds b{};
  if (o->left_start && o->left_end && o->right_start && o->right_end) {
    b = {&*o->left_start, &*o->left_end, &*o->right_start, &*o->right_end};
  } else if (const ast::Tuple* l = pair_of(o->this_), *r = pair_of(o->expression); l && r) {
    b = {&l->expressions[0], &l->expressions[1], &r->expressions[0], &r->expressions[1]};
  } else {
    return node;
  }
  // A period with one bound NULL is the instant of its other bound, as
  // OVERLAPS reads it; with both NULL every comparison stays unknown.
  const Expression s1 = either(*b.s1, *b.e1), e1 = either(*b.e1, *b.s1);
  const Expression s2 = either(*b.s2, *b.e2), e2 = either(*b.e2, *b.s2);
  const Expression start1 = least_of_two(s1, e1);
  const Expression end1 = greatest_of_two(s1, e1);
  const Expression start2 = least_of_two(s2, e2);
  const Expression end2 = greatest_of_two(s2, e2);
  // For (1, 4) and (3, 5) the last condition holds, as 3 > 1 and 3 < 4. For (1, 3) and (3, 5) it
  // fails at 3 < 3. Equal starts need a test of their own because both other conditions compare
  // starts strictly.
  Expression same_start = make_binary<K::Eq>(start1, start2);
  Expression first_later =
      make_paren(make_and(make_binary<K::Gt>(start1, start2), make_binary<K::Lt>(start1, end2)));
  Expression second_later =
      make_paren(make_and(make_binary<K::Gt>(start2, start1), make_binary<K::Lt>(start2, end1)));
  return make_paren(make_or(make_or(std::move(same_start), std::move(first_later)), std::move(second_later)));
}

}  // namespace tarnwick
