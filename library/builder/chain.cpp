/*
 * Runs builder edits one after another on a tree that is moved along, and keeps a copy of each
 * edit so that older versions can be replayed.
 */
#include "builder/chain.h"

#include <utility>

namespace tarnwick {

void fill_plan_base(BuilderPlan& plan, Expression tree) { plan.base = BuilderInput::Expr{std::move(tree)}; }

void fill_binary_left(BuilderPlan& plan, Expression tree) {
  std::get<BuilderInput::Binary>(plan.base.value).left = boxed(BuilderInput::Expr{std::move(tree)});
}

Result<Expression> BuilderChain::run(const Dialect& dialect, BuilderEdit edit, Expression tree) {
  edit.fill(edit.plan, std::move(tree));
  return run_builder_plan(dialect, std::move(edit.plan));
}

Result<std::shared_ptr<BuilderChain>> BuilderChain::start(std::shared_ptr<const Expression> start,
                                                          const Dialect& dialect, BuilderEdit edit) {
  auto chain = std::make_shared<BuilderChain>();
  chain->start_ = std::move(start);
  chain->edits_.push_back(Kept{dialect, edit});
  // The edit works on a copy, as replays need the starting tree unchanged.
  TW_TRY(Expression tree, run(dialect, std::move(edit), Expression(*chain->start_)));
  chain->tip_kind_ = tree.kind();
  chain->tip_.emplace(std::move(tree));
  return chain;
}

Status BuilderChain::extend(const Dialect& dialect, BuilderEdit edit) {
  // Copied first because running the edit consumes it.
  Kept kept{dialect, edit};
  Expression tree = std::move(*tip_);
  // A moved-from optional still holds a value; without the reset, a failed edit would leave a
  // hollow tree passing as the tip.
  tip_.reset();
  TW_TRY(Expression edited, run(dialect, std::move(edit), std::move(tree)));
  edits_.push_back(std::move(kept));
  tip_kind_ = edited.kind();
  tip_.emplace(std::move(edited));
  return {};
}

Result<Expression> BuilderChain::take(std::size_t version) {
  if (at_tip(version)) {
    Expression tree = std::move(*tip_);
    tip_.reset();
    return tree;
  }
  Expression tree(*start_);
  // Version 2 replays edits 0 and 1, each as a copy, under the dialect it was made with.
  for (std::size_t i = 0; i < version; ++i) {
    TW_TRY(Expression edited, run(edits_[i].dialect, edits_[i].edit, std::move(tree)));
    tree = std::move(edited);
  }
  return tree;
}

}  // namespace tarnwick
