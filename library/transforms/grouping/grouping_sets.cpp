/*
 * Expands GROUP BY elements into explicit lists of grouping sets and, separately, tidies grouping
 * constructs while keeping them as constructs. The expansion starts at group_by_sets, which asks
 * grouping_element_sets for the sets of one element at a time and multiplies them together; that
 * function dispatches to the expand_ functions, and expand_grouping_sets calls back into it for
 * nested constructs. The tidying starts at grouping_elements_callback, below which
 * normalize_grouping_element and flatten_grouping_sets call each other on nested lists. Expansion
 * copies expressions out of its input, while tidying takes them by value and moves them.
 */
#include "transforms/grouping/grouping_sets.h"

#include <algorithm>
#include <string>
#include <utility>

#include "expressions/expression.h"
#include "expressions/nodes.h"
#include "stack.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

enum class Construct { None, Cube, Rollup, GroupingSets };

// items points into the expression the view was made from, so the view must not outlive that
// expression; it is null when kind is None.
struct ConstructView {
  Construct kind = Construct::None;
  const std::vector<Expression>* items = nullptr;
};

// The construct an element is, by node kind or by call name; `quoted_too`
// says whether a call with a quoted name counts.
ConstructView construct_of(const Expression& e, bool quoted_too) {
  if (const auto* c = e.get_if<K::Cube>()) return {Construct::Cube, &c->expressions};
  if (const auto* c = e.get_if<K::Rollup>()) return {Construct::Rollup, &c->expressions};
  if (const auto* c = e.get_if<K::GroupingSets>()) return {Construct::GroupingSets, &c->expressions};
  if (const auto* f = e.get_if<K::Function>(); f && (quoted_too || !f->quoted)) {
    if (word_equal(f->name, "cube")) return {Construct::Cube, &f->args};
    if (word_equal(f->name, "rollup")) return {Construct::Rollup, &f->args};
    if (word_equal(f->name, "GROUPING SETS")) return {Construct::GroupingSets, &f->args};
  }
  return {};
}

Error beyond_limit(DialectType dialect) {
  return refuse("GROUP BY DISTINCT expansion beyond " + std::to_string(kMaxGroupingSets) + " grouping sets",
                std::string(dialect_name(dialect)));
}

const Expression& without_parens(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  return *x;
}

bool contains(const std::vector<Expression>& list, const Expression& e) {
  for (const Expression& x : list) {
    if (same_tree(x, e)) return true;
  }
  return false;
}

bool same_set(const GroupingSet& a, const GroupingSet& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!same_tree(a[i], b[i])) return false;
  }
  return true;
}

}  // namespace

// A call with a quoted name does not count here, although grouping_element_sets expands one.
bool is_grouping_construct(const Expression& e) { return construct_of(e, false).kind != Construct::None; }

bool groups_by_construct(const Expression& e) {
  const auto* s = e.get_if<K::Select>();
  return s && s->group_by &&
         std::any_of(s->group_by->expressions.begin(), s->group_by->expressions.end(), is_grouping_construct);
}

Expression grouping_sets_call(GroupingSetList sets) {
  std::vector<Expression> tuples;
  tuples.reserve(sets.size());
  for (GroupingSet& set : sets) {
    ast::Tuple t;
    t.expressions = std::move(set);
    tuples.push_back(Expression::make<K::Tuple>(std::move(t)));
  }
  return make_function_expression("GROUPING SETS", std::move(tuples));
}

// Opens one tuple level: ((a, b)) gives a and b, while (a, (b, c)) gives a and the tuple (b, c).
GroupingSet grouping_items(const Expression& element) {
  const Expression& x = without_parens(element);
  if (const auto* t = x.get_if<K::Tuple>()) return t->expressions;
  return GroupingSet{x};
}

GroupingSet grouping_set_of(std::span<const Expression* const> elements) {
  GroupingSet set;
  for (const Expression* e : elements) {
    GroupingSet items = grouping_items(*e);
    for (Expression& item : items) set.push_back(std::move(item));
  }
  return set;
}

Result<GroupingSetList> expand_cube(std::span<const Expression> elements, DialectType dialect) {
  const std::size_t n = elements.size();
  // n is tested first because shifting a 64-bit value by 64 or more is undefined. 4096 is 2^12, so
  // twelve elements pass and thirteen are refused before any set is built.
  if (n >= 64 || (std::size_t{1} << n) > kMaxGroupingSets) return beyond_limit(dialect);
  GroupingSetList sets;
  sets.reserve(std::size_t{1} << n);
  std::vector<const Expression*> chosen;
  // m runs from 2^n - 1 down to 0 and its highest bit stands for the first element, which puts the
  // full set first and the empty set last. For (a, b), m = 3, 2, 1, 0 gives {a, b}, {a}, {b}, {};
  // no elements give one empty set.
  for (std::size_t m = (std::size_t{1} << n); m-- > 0;) {
    chosen.clear();
    for (std::size_t i = 0; i < n; ++i) {
      if (m & (std::size_t{1} << (n - 1 - i))) chosen.push_back(&elements[i]);
    }
    sets.push_back(grouping_set_of(chosen));
  }
  return sets;
}

// Takes prefixes from the longest to the empty one: (a, b) gives {a, b}, {a}, {}. The limit is not
// checked here, as n elements give just n + 1 sets; expand_grouping_sets and group_by_sets apply
// it when they combine the result.
GroupingSetList expand_rollup(std::span<const Expression> elements) {
  GroupingSetList sets;
  std::vector<const Expression*> prefix;
  for (const Expression& e : elements) prefix.push_back(&e);
  for (std::size_t k = elements.size() + 1; k-- > 0;) {
    sets.push_back(grouping_set_of(std::span<const Expression* const>(prefix.data(), k)));
  }
  return sets;
}

Result<GroupingSetList> expand_grouping_sets(std::span<const Expression> elements, DialectType dialect) {
  GroupingSetList sets;
  for (const Expression& e : elements) {
    TW_TRY(std::optional<GroupingSetList> inner, grouping_element_sets(e, dialect));
    if (inner) {
      for (GroupingSet& s : *inner) sets.push_back(std::move(s));
    } else {
      sets.push_back(grouping_items(e));
    }
    // Checked after each element so that a long list stops early; exactly 4096 sets still pass.
    if (sets.size() > kMaxGroupingSets) return beyond_limit(dialect);
  }
  return sets;
}

Result<std::optional<GroupingSetList>> grouping_element_sets(const Expression& element, DialectType dialect) {
  const ConstructView c = construct_of(element, true);
  switch (c.kind) {
    case Construct::Cube: {
      TW_TRY(GroupingSetList sets, expand_cube(*c.items, dialect));
      return std::optional<GroupingSetList>(std::move(sets));
    }
    case Construct::Rollup:
      return std::optional<GroupingSetList>(expand_rollup(*c.items));
    case Construct::GroupingSets: {
      TW_TRY(GroupingSetList sets, expand_grouping_sets(*c.items, dialect));
      return std::optional<GroupingSetList>(std::move(sets));
    }
    case Construct::None:
      break;
  }
  // The empty optional marks a plain element, which differs from a construct that expands to an
  // empty list, such as GROUPING SETS without items.
  return std::optional<GroupingSetList>();
}

// Opens tuples and parentheses at any depth and keeps the first of equal items, so (a, (b, a))
// adds a and b. The stack is grown before each recursion because the depth follows the nesting of
// the input.
void push_unique_grouping_item(Expression e, std::vector<Expression>& items) {
  if (auto* t = e.get_if<K::Tuple>()) {
    for (Expression& x : t->expressions)
      stack::grow_stack([&] { push_unique_grouping_item(std::move(x), items); });
    return;
  }
  if (auto* p = e.get_if<K::Paren>()) {
    stack::grow_stack([&] { push_unique_grouping_item(std::move(p->this_), items); });
    return;
  }
  if (!contains(items, e)) items.push_back(std::move(e));
}

Expression dedupe_grouping_tuple(Expression e) {
  auto* t = e.get_if<K::Tuple>();
  if (!t) return e;
  std::vector<Expression> items;
  for (Expression& x : t->expressions) push_unique_grouping_item(std::move(x), items);
  ast::Tuple out;
  out.expressions = std::move(items);
  return Expression::make<K::Tuple>(std::move(out));
}

std::vector<Expression> flatten_grouping_sets(std::vector<Expression> elements) {
  std::vector<Expression> out;
  for (Expression& e : elements) {
    if (auto* g = e.get_if<K::GroupingSets>()) {
      // The nested list is flattened first and then spliced in where it stood, which keeps the
      // order: a, GROUPING SETS ((b, b), c) becomes a, (b), c.
      for (Expression& x :
           stack::grow_stack([&] { return flatten_grouping_sets(std::move(g->expressions)); }))
        out.push_back(std::move(x));
    } else if (auto* f = e.get_if<K::Function>(); f && !f->quoted && word_equal(f->name, "GROUPING SETS")) {
      for (Expression& x : stack::grow_stack([&] { return flatten_grouping_sets(std::move(f->args)); }))
        out.push_back(std::move(x));
    } else {
      out.push_back(dedupe_grouping_tuple(normalize_grouping_element(std::move(e))));
    }
  }
  return out;
}

Expression normalize_grouping_element(Expression element) {
  auto dedupe_all = [](std::vector<Expression>& list) {
    for (Expression& x : list) x = dedupe_grouping_tuple(std::move(x));
  };
  if (auto* c = element.get_if<K::Cube>()) {
    dedupe_all(c->expressions);
  } else if (auto* r = element.get_if<K::Rollup>()) {
    dedupe_all(r->expressions);
  } else if (auto* g = element.get_if<K::GroupingSets>()) {
    g->expressions = flatten_grouping_sets(std::move(g->expressions));
  } else if (auto* f = element.get_if<K::Function>(); f && !f->quoted) {
    if (word_equal(f->name, "cube") || word_equal(f->name, "rollup")) {
      dedupe_all(f->args);
    } else if (word_equal(f->name, "GROUPING SETS")) {
      f->args = flatten_grouping_sets(std::move(f->args));
    }
  }
  return element;
}

Expression grouping_elements_callback(Expression node) {
  if (auto* s = node.get_if<K::Select>(); s && s->group_by) {
    for (Expression& e : s->group_by->expressions) e = normalize_grouping_element(std::move(e));
  }
  return node;
}

Result<std::optional<GroupingSetList>> group_by_sets(std::span<const Expression> elements,
                                                     DialectType dialect, bool drop_repeats) {
  // One empty set is the neutral start of the product; starting with no sets would leave the
  // product empty whatever follows.
  GroupingSetList product(1);
  bool grouping_seen = false;
  for (const Expression& element : elements) {
    TW_TRY(std::optional<GroupingSetList> sets, grouping_element_sets(element, dialect));
    if (sets) {
      grouping_seen = true;
    } else {
      sets.emplace();
      sets->push_back(GroupingSet{element});
    }
    // Dividing instead of multiplying avoids overflow, and the empty case avoids a division by
    // zero. With 1024 sets so far and 5 new ones, 4096 / 5 = 819 is below 1024, so the 5120 sets
    // are refused before they are built.
    if (sets->empty() ? false : product.size() > kMaxGroupingSets / sets->size())
      return beyond_limit(dialect);
    GroupingSetList next;
    next.reserve(product.size() * sets->size());
    for (const GroupingSet& p : product) {
      for (const GroupingSet& add : *sets) {
        GroupingSet combined = p;
        for (const Expression& e : add) {
          if (!contains(combined, e)) combined.push_back(e);
        }
        next.push_back(std::move(combined));
      }
    }
    product = std::move(next);
  }
  if (!grouping_seen) return std::optional<GroupingSetList>();
  if (!drop_repeats) return std::optional<GroupingSetList>(std::move(product));
  // Keeps the first of equal sets, in order. ROLLUP(a), ROLLUP(a, b) multiplies to {a, b}, {a},
  // {a}, {a, b}, {a}, {} and leaves {a, b}, {a}, {}.
  GroupingSetList kept;
  for (GroupingSet& set : product) {
    bool seen = false;
    for (const GroupingSet& k : kept) {
      if (same_set(k, set)) {
        seen = true;
        break;
      }
    }
    if (!seen) kept.push_back(std::move(set));
  }
  return std::optional<GroupingSetList>(std::move(kept));
}

Result<Expression> group_by_distinct_callback(DialectType write, Expression node) {
  auto* s = node.get_if<K::Select>();
  // GROUP BY DISTINCT is stored as all = false; with all unset or true the query is left alone.
  if (!s || !s->group_by || s->group_by->all != false || s->group_by->expressions.empty()) return node;
  TW_TRY(std::optional<GroupingSetList> kept, group_by_sets(s->group_by->expressions, write, true));
  if (!kept) return node;
  // The sets hold copies, so clearing the list does not touch them. Resetting all drops the
  // DISTINCT, whose work is already done in the list.
  s->group_by->expressions.clear();
  s->group_by->expressions.push_back(grouping_sets_call(std::move(*kept)));
  s->group_by->all.reset();
  return node;
}

}  // namespace tarnwick
