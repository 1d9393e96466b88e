/*
 * Turns a quantified LIKE or ILIKE into a chain of plain matches in two walks over a statement.
 * The first walk replaces each match by an OR chain (ANY) or an AND chain (ALL), and the operators
 * above it decide on parentheses by looking at the operand already expanded. An ALL chain travels
 * in parentheses carrying a marker comment, which is the only state the walks share. An operator
 * that needs those parentheses clears the marker, and the second walk removes the pairs that still
 * have it.
 */
#include "transforms/duckdb/like_quantifier.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"

#include <string>
#include <utility>

#include "transforms/engine.h"
#include "tree/build.h"
#include "tree/kind_set.h"

namespace tarnwick {

namespace {

using K = Kind;

// Exactly one comment, equal to the marker: parentheses that carry another comment as well don't
// match.
bool only_marker(const std::vector<std::string>& comments) {
  return comments.size() == 1 && comments.front() == kLikeAllMarker;
}

Expression paren(Expression e, std::vector<std::string> comments = {}) {
  ast::Paren p;
  p.this_ = std::move(e);
  p.trailing_comments = std::move(comments);
  return Expression::make<K::Paren>(std::move(p));
}

}  // namespace

std::vector<Expression> like_quantifier_patterns(const Expression& right) {
  const Expression* x = &right;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  if (const auto* t = x->get_if<K::Tuple>()) return t->expressions;
  // A lone pattern becomes a list of one, without its parentheses: ANY (('x%')) gives just 'x%'.
  return {*x};
}

Expression expand_like_quantifier(Kind kind, const ast::LikeOp& match, std::vector<Expression> patterns,
                                  bool all, bool marked) {
  std::optional<Expression> chain;
  const std::size_t count = patterns.size();
  for (Expression& pattern : patterns) {
    ast::LikeOp one;
    // The left operand and the escape are copied for each pattern, since every match in the chain
    // owns its operands.
    one.left = match.left;
    one.right = std::move(pattern);
    if (match.escape) one.escape = *match.escape;
    Expression test = kind == K::ILike ? make_ilike_node(std::move(one)) : make_like_node(std::move(one));
    if (!chain) {
      chain = std::move(test);
    } else {
      // The chain grows to the left: three patterns under ALL give (m1 AND m2) AND m3.
      chain =
          all ? make_and(std::move(*chain), std::move(test)) : make_or(std::move(*chain), std::move(test));
    }
  }
  // A single pattern leaves one plain match, which needs no parentheses, so the marker starts at
  // two.
  if (marked && count >= 2) return paren(std::move(*chain), {std::string(kLikeAllMarker)});
  return std::move(*chain);
}

// Under an operator that binds tighter than AND, an expanded chain keeps (or
// takes) its parentheses: `a NOT LIKE ANY (p, q)` is NOT of the whole chain.
void keep_marked_paren(Expression& side) {
  if (auto* p = side.get_if<K::Paren>(); p && only_marker(p->trailing_comments)) {
    // Without the marker the parentheses look like ordinary ones, and the clean-up walk leaves
    // them in place.
    p->trailing_comments.clear();
  } else if (side.is(K::Or) || side.is(K::And)) {
    side = paren(std::move(side));
  }
}

template <Kind B>
bool keep_marked_operands(Expression& node) {
  auto* op = node.get_if<B>();
  if (op == nullptr) return false;
  keep_marked_paren(op->left);
  keep_marked_paren(op->right);
  return true;
}

Expression expand_like_quantifier_callback(Expression node) {
  if (auto* op = node.get_if<K::Not>()) {
    keep_marked_paren(op->this_);
    return node;
  }
  if (keep_marked_operands<K::Eq>(node) || keep_marked_operands<K::Neq>(node) ||
      keep_marked_operands<K::Is>(node) || keep_marked_operands<K::NullSafeEq>(node))
    return node;
  if (auto* op = node.get_if<K::And>()) {
    // An OR is wrapped because AND binds tighter: b AND (m1 OR m2). A marked ALL chain is left
    // alone here, so the clean-up opens it and b AND (m1 AND m2) becomes b AND m1 AND m2.
    for (Expression* side : {&op->left, &op->right}) {
      if (side->is(K::Or)) *side = paren(std::move(*side));
    }
    return node;
  }
  if (auto* op = node.get_if<K::Or>()) {
    for (Expression* side : {&op->left, &op->right}) {
      if (auto* p = side->get_if<K::Paren>(); p && only_marker(p->trailing_comments))
        p->trailing_comments.clear();
    }
    return node;
  }
  const Kind kind = node.kind();
  if (kind != K::Like && kind != K::ILike) return node;
  const ast::LikeOp& match = kind == K::Like ? node.get<K::Like>() : node.get<K::ILike>();
  // The comparison is exact, so a quantifier spelled in another case leaves the node as it came.
  if (!match.quantifier || (*match.quantifier != "ANY" && *match.quantifier != "ALL")) return node;
  std::vector<Expression> patterns = like_quantifier_patterns(match.right);
  // The expansion dereferences its chain at the end and so needs at least one pattern.
  if (patterns.empty()) return node;
  const bool all = *match.quantifier == "ALL";
  return expand_like_quantifier(kind, match, std::move(patterns), all, all);
}

Expression like_all_marker_callback(Expression node) {
  if (auto* p = node.get_if<K::Paren>(); p && only_marker(p->trailing_comments)) {
    return Expression(std::move(p->this_));
  }
  return node;
}

namespace {

// A walk of `F` over the nodes of the kinds it changes (it hands every other
// node back as it came; `kinds` outlives it).
template <Expression (*F)(Expression)>
class OnlyKinds final : public NodeCallback {
 public:
  explicit OnlyKinds(const KindSet& kinds) { look_only_at(kinds); }
  Result<Expression> operator()(Expression node) override { return F(std::move(node)); }
};

}  // namespace

Result<Expression> expand_like_quantifiers(Expression statement) {
  // This set has to name the kinds the expansion callback handles; a rule for a kind not listed
  // here would not run.
  static constexpr KindSet kExpanded{K::And, K::Or,         K::Not,  K::Eq,   K::Neq,
                                     K::Is,  K::NullSafeEq, K::Like, K::ILike};
  static constexpr KindSet kMarkers{K::Paren};
  OnlyKinds<expand_like_quantifier_callback> expand(kExpanded);
  TW_TRY(statement, transform(std::move(statement), expand));
  // The clean-up waits for the whole first walk, since a marker may be cleared only when the
  // operator above is reached.
  OnlyKinds<like_all_marker_callback> unmark(kMarkers);
  return transform(std::move(statement), unmark);
}

}  // namespace tarnwick
