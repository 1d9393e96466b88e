// A chain of builder edits over one starting tree, so that a long chain of
// builder calls (each on the result of the one before) costs each call its
// own work, not a copy of everything built so far.
//
// A chain holds its starting tree (shared, never changed), the edits made
// since, each kept as a copy, and the tree after the last edit while no
// value has taken it (the tip). A value of the chain is a version: the
// starting tree after its first n edits. An edit on the tip's version
// changes the tip in place; any other version is built again from the
// starting tree and the kept edits when it is taken, so every version keeps
// the tree it had when it was made, whatever is built from it later.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "builder/plan.h"
#include "dialects/mod.h"
#include "error.h"

namespace tarnwick {

// One builder call as a plan whose tree is missing: `fill` puts the tree in
// its place (the plan's base, or an operand of it) before the plan runs.
struct BuilderEdit {
  BuilderPlan plan;
  void (*fill)(BuilderPlan& plan, Expression tree) = nullptr;
};

// Puts the tree in as the plan's base (a call that adds a step).
void fill_plan_base(BuilderPlan& plan, Expression tree);
// Puts the tree in as the left operand of the plan's binary base input.
void fill_binary_left(BuilderPlan& plan, Expression tree);
// Puts the tree in as the operand that `Slot` names in the plan's base input
// of kind `K` (a call that wraps its receiver: a NOT, an alias, a cast, an
// ordering, BETWEEN and IN).
template <class K, InputBox<BuilderInput> K::*Slot>
void fill_operand(BuilderPlan& plan, Expression tree) {
  std::get<K>(plan.base.value).*Slot = boxed(BuilderInput::Expr{std::move(tree)});
}

class BuilderChain {
 public:
  // A chain that starts from `start` (kept as it is) with `edit` made on a
  // copy of it; the chain's first edited version is 1.
  static Result<std::shared_ptr<BuilderChain>> start(std::shared_ptr<const Expression> start,
                                                     const Dialect& dialect, BuilderEdit edit);

  // The number of edits: the version of the chain's newest tree.
  std::size_t newest() const { return edits_.size(); }
  // Whether `version` holds the tip, so that an edit on it changes the tip.
  bool at_tip(std::size_t version) const { return version == edits_.size() && tip_.has_value(); }
  // The kind of the tree after the last edit.
  Kind tip_kind() const { return tip_kind_; }

  // Makes `edit` on the tip (`at_tip(newest())` must hold): the new version
  // is `newest()`. A failed edit leaves the versions as they were (the tip
  // is then built again when it is taken).
  Status extend(const Dialect& dialect, BuilderEdit edit);

  // The tree of `version` (at most `newest()`), for a value that keeps it:
  // the tip itself when `version` holds it, else a tree built again.
  Result<Expression> take(std::size_t version);

 private:
  struct Kept {
    Dialect dialect;
    BuilderEdit edit;
  };

  static Result<Expression> run(const Dialect& dialect, BuilderEdit edit, Expression tree);

  std::shared_ptr<const Expression> start_;
  std::vector<Kept> edits_;
  std::optional<Expression> tip_;
  Kind tip_kind_ = Kind::Null;
};

}  // namespace tarnwick
