/*
 * Answers yes-or-no questions about trees by walking them until the first match. The setting
 * question visits nested queries too and looks at each SELECT's own settings, while the two
 * containment questions share any_below and differ in what they match and where they refuse to
 * descend.
 */
#include "tree/subtree_queries.h"
#include "tree/visit.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <variant>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/walk.h"
#include "text.h"
#include "tree/iter.h"

namespace tarnwick {
namespace {

const std::string* setting_name(const Expression& left) {
  if (const auto* v = left.get_if<Kind::Var>()) return &v->this_;
  if (const auto* id = left.get_if<Kind::Identifier>()) return &id->name;
  // A qualified column such as t.x is no setting name, so only a bare column counts.
  if (const auto* c = left.get_if<Kind::Column>()) return c->table ? nullptr : &c->name.name;
  return nullptr;
}

// A number literal of an optional sign and decimal digits whose value is 1,
// or TRUE.
bool enables(const Expression& right) {
  if (const auto* b = right.get_if<Kind::Boolean>()) return b->value_;
  const auto* lit = right.get_if<Kind::Literal>();
  if (!lit) return false;
  const auto* number = std::get_if<ast::Literal::Number>(&lit->value);
  if (!number) return false;
  std::string_view text = number->_0;
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  __int128 value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    // Once the value is 2 it stays there, since the next step gives at least 20 and is cut back
    // again. So "10" ends at 2 and is refused, while "01" ends at 1 and is accepted.
    if (value > 1) value = 2;  // only "is it exactly one" matters; no overflow
  }
  return !negative && value == 1;
}

// Whether some node under `roots` answers `pred`, not entering the nodes
// that answer `skip`.
template <class Pred, class Skip>
bool any_below(const std::vector<const Expression*>& roots, Pred pred, Skip skip) {
  return walk_trees(roots, [&](const Expression& e) {
    // The match is tested before the skip, so a node that answers both is still found; a skipped
    // node is itself looked at, only its children are not.
    if (pred(e)) return WalkStep::Stop;
    return skip(e) ? WalkStep::SkipChildren : WalkStep::Continue;
  });
}

}  // namespace

bool query_enables_setting(const Expression& tree, std::string_view setting) {
  DfsIter walk(tree);
  while (const Expression* e = walk.next()) {
    const auto* select = e->get_if<Kind::Select>();
    if (!select || !select->settings) continue;
    for (const auto& entry : *select->settings) {
      const auto* eq = entry.get_if<Kind::Eq>();
      if (!eq) continue;
      const std::string* name = setting_name(eq->left);
      // One enabling entry is enough: another entry that sets the same name to 0 does not cancel
      // it.
      if (name && word_equal(*name, setting) && enables(eq->right)) return true;
    }
  }
  return false;
}

bool contains_qualified_star(const std::vector<const Expression*>& expressions) {
  // Queries are the skipped nodes here, so a star inside (SELECT t.* FROM t) does not count, even
  // when that subquery is itself one of the expressions.
  return any_below(
      expressions,
      [](const Expression& e) {
        const auto* star = e.get_if<Kind::Star>();
        return star && star->table.has_value();
      },
      is_query_or_subquery);
}

bool contains_query(const std::vector<const Expression*>& expressions) {
  // Nothing needs skipping, because the walk already stops at the outermost query it meets.
  return any_below(expressions, is_query_or_subquery, [](const Expression&) { return false; });
}

}  // namespace tarnwick
