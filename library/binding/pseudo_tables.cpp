/*
 * Redirects column qualifiers that name a pseudo-table to a target table. Both entry points seed
 * one worklist loop, which walks the tree without recursion, so nesting depth costs heap rather
 * than call stack. Each pending node carries the index of the name list in force for it, and a
 * SELECT whose sources shadow some names gives its own subtree a shorter list.
 */
#include "binding/pseudo_tables.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/walk.h"
#include "scope/build.h"
#include "text.h"

namespace tarnwick {
namespace {

using Names = std::vector<std::string>;

bool names_contain(const Names& names, std::string_view qualifier) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& n) { return word_equal(n, qualifier); });
}

// The names that stay pseudo-tables inside `select`: those that none of its
// scope's sources is named.
Names names_outside_sources(const Expression& select, const Names& names) {
  const std::vector<std::string> sources = query_source_names(select);
  Names kept;
  for (const auto& name : names) {
    // A source that shares the name wins: columns qualified by it mean that source, not the
    // pseudo-table.
    const bool shadowed = std::any_of(sources.begin(), sources.end(),
                                      [&](const std::string& source) { return word_equal(source, name); });
    if (!shadowed) kept.push_back(name);
  }
  return kept;
}

// One pending node and the name list that applies to it (an index into the
// lists that SELECTs narrowed on the way down).
struct Pending {
  // An index stays valid when the vector of lists grows and reallocates; a pointer or reference
  // would not.
  Expression* node;
  std::size_t names;
};

void rewrite(std::vector<Pending> stack, Names names, const ast::Identifier& target) {
  std::vector<Names> lists{std::move(names)};
  std::vector<Expression*> children;
  while (!stack.empty()) {
    auto [node, list] = stack.back();
    stack.pop_back();
    if (node->is(Kind::Select)) {
      Names kept = names_outside_sources(*node, lists[list]);
      // Filtering only removes names, so equal sizes mean the same list and the current index can
      // be kept. Siblings outside this SELECT still hold their old index.
      if (kept.size() != lists[list].size()) {
        lists.push_back(std::move(kept));
        list = lists.size() - 1;
      }
    }
    // No name is left to rewrite here, and lists never grow on the way down, so the whole subtree
    // is skipped.
    if (lists[list].empty()) continue;
    if (auto* column = node->get_if<Kind::Column>(); column && column->table) {
      if (names_contain(lists[list], column->table->name)) {
        column->table =
            ast::Identifier{target.name, target.quoted, target.trailing_comments, column->table->span};
      }
    }
    children.clear();
    collect_children_mut(*node, children);
    // Pushed in reverse so that the last-in, first-out stack visits the children in slot order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(Pending{*it, list});
  }
}

}  // namespace

void replace_pseudo_table_qualifiers(Expression& node, const std::vector<std::string>& names,
                                     const ast::Identifier& target) {
  rewrite({Pending{&node, 0}}, names, target);
}

// `node` itself is never examined: if it is a SELECT, its own sources shadow nothing at this
// level.
void replace_children_pseudo_table_qualifiers(Expression& node, const std::vector<std::string>& names,
                                              const ast::Identifier& target) {
  std::vector<Expression*> children;
  collect_children_mut(node, children);
  std::vector<Pending> stack;
  for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(Pending{*it, 0});
  rewrite(std::move(stack), names, target);
}

}  // namespace tarnwick
