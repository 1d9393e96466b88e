/*
 * Turns a zero-based row number taken modulo n into the column `range` taken modulo n, and
 * compares expression lists. The rewrite takes its expression by value, moves each child out,
 * rewrites it and puts it back. Only a Mod whose left operand passes is_row_index changes; node
 * kinds without a branch come back as they were. all_found_in changes nothing and compares by
 * tree.
 */
#include "transforms/duckdb/range_projection.h"

#include <utility>

#include "expressions/expression.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

// (ROW_NUMBER() OVER (...) - 1)
bool is_row_index(const Expression& e) {
  // The Paren is part of the pattern: % binds tighter than -, so ROW_NUMBER() OVER (...) - 1 % n
  // is another tree and does not match.
  const auto* p = e.get_if<K::Paren>();
  const auto* sub = p ? p->this_.get_if<K::Sub>() : nullptr;
  if (!sub) return false;
  const auto* w = sub->left.get_if<K::WindowFunction>();
  if (!w) return false;
  // ROW_NUMBER as its own node kind or as a call of that name.
  const auto* f = w->this_.get_if<K::Function>();
  if (!w->this_.is(K::RowNumber) && !(f && word_equal(f->name, "row_number"))) return false;
  const auto* lit = sub->right.get_if<K::Literal>();
  const auto* n = lit ? std::get_if<ast::Literal::Number>(&lit->value) : nullptr;
  // The literal is compared as text, so 1 matches while 1.0 does not.
  return n && n->_0 == "1";
}

}  // namespace

Expression replace_row_number_index(Expression e) {
  if (auto* a = e.get_if<K::Alias>()) {
    a->this_ = replace_row_number_index(std::move(a->this_));
  } else if (auto* c = e.get_if<K::Case>()) {
    for (auto& [condition, result] : c->whens) {
      condition = replace_row_number_index(std::move(condition));
      result = replace_row_number_index(std::move(result));
    }
    if (c->else_) c->else_ = replace_row_number_index(std::move(*c->else_));
  } else if (auto* p = e.get_if<K::Paren>()) {
    p->this_ = replace_row_number_index(std::move(p->this_));
  } else if (auto* s = e.get_if<K::Sub>()) {
    s->left = replace_row_number_index(std::move(s->left));
  } else if (auto* g = e.get_if<K::Gte>()) {
    g->left = replace_row_number_index(std::move(g->left));
  } else if (auto* m = e.get_if<K::Mod>(); m && is_row_index(m->left)) {
    // The whole window goes, whatever its OVER holds; the right operand of % stays.
    m->left = make_column("range");
  }
  return e;
}

bool all_found_in(std::span<const Expression> sought, const std::vector<Expression>& list) {
  for (const Expression& e : sought) {
    bool found = false;
    for (const Expression& item : list) {
      const auto* alias = item.get_if<K::Alias>();
      // An alias is looked through on the list side only, so x is found in `x AS y`. With nothing
      // sought the answer is true.
      if (same_tree(alias ? alias->this_ : item, e)) {
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

}  // namespace tarnwick
