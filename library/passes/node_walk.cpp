#include "passes/node_walk.h"

#include <utility>

#include "passes/driver.h"
#include "transforms/engine.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

KindSet kinds_of(std::span<const NodeStep> steps) {
  KindSet kinds;
  for (const NodeStep& step : steps) kinds = kinds | step.kinds;
  return kinds;
}

// Hands each node to the steps whose kinds it has, in order, each seeing
// the node as the steps before it left it.
class Steps final : public NodeCallback {
 public:
  Steps(const StatementContext& context, std::span<const NodeStep> steps)
      : context_(context), steps_(steps), kinds_(kinds_of(steps)) {
    look_only_at(kinds_);
  }

  Result<Expression> operator()(Expression node) override {
    for (const NodeStep& step : steps_) {
      if (!step.kinds.has(node.kind())) continue;
      TW_TRY(node, run(std::move(node), step.node));
    }
    return node;
  }

  bool changed = false;

 private:
  // One step on the node; on the second run of a refused statement a
  // refusal keeps the node as it came and becomes a note.
  Result<Expression> run(Expression node, NodeFn rewrite) {
    const UntouchedWatch watch(node);
    if (!context_.keep_refused) {
      TW_TRY(node, rewrite(std::move(node), context_));
    } else {
      Expression kept = node;
      Result<Expression> done = rewrite(std::move(node), context_);
      if (!done.ok()) {
        if (done.error().kind != ErrorKind::Unsupported) return std::move(done).error();
        note_refusal(context_, Refusal{std::move(done).error(), kept});
        changed = true;
        return kept;
      }
      node = std::move(*done);
    }
    if (!watch.was_untouched(node)) changed = true;
    return node;
  }

  const StatementContext& context_;
  std::span<const NodeStep> steps_;
  // The kinds of all the steps, which the engine reads.
  KindSet kinds_;
};

}  // namespace

Result<Expression> walk_with_node_callbacks(Expression statement, const StatementContext& context,
                                            std::span<const NodeStep> steps) {
  Steps walk(context, steps);
  TW_TRY(statement, transform(std::move(statement), walk));
  // Unsupported findings the lenient steps kept fail the row from raise on
  // and are notes below it.
  if (!walk.unsupported.empty()) {
    if (!context.lenient()) return std::move(walk.unsupported.front());
    for (const Error& error : walk.unsupported) note_refusal(context, error);
  }
  if (!walk.changed) return untouched(std::move(statement));
  // A step may have marked the root untouched after a node below it
  // changed: the statement as a whole changed.
  return touched(std::move(statement));
}

Result<Expression> walk_with_node_callback(Expression statement, const StatementContext& context, NodeFn node,
                                           const KindSet& kinds) {
  const NodeStep step{node, kinds};
  return walk_with_node_callbacks(std::move(statement), context, std::span<const NodeStep>(&step, 1));
}

}  // namespace tarnwick
