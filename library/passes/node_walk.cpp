#include "passes/node_walk.h"

#include <utility>

#include "passes/driver.h"
#include "transforms/engine.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

class OneRow final : public NodeCallback {
 public:
  OneRow(const StatementContext& context, NodeFn node, const KindSet& kinds)
      : context_(context), node_(node) {
    look_only_at(kinds);
  }

  Result<Expression> operator()(Expression node) override {
    const UntouchedWatch watch(node);
    if (!context_.keep_refused) {
      TW_TRY(node, node_(std::move(node), context_));
    } else {
      Expression kept = node;
      Result<Expression> done = node_(std::move(node), context_);
      if (done.ok()) {
        node = std::move(*done);
      } else if (done.error().kind == ErrorKind::Unsupported) {
        note_refusal(context_, done.error());
        node = std::move(kept);
        changed = true;
        return node;
      } else {
        return std::move(done).error();
      }
    }
    if (!watch.was_untouched(node)) changed = true;
    return node;
  }

  bool changed = false;

 private:
  const StatementContext& context_;
  NodeFn node_;
};

}  // namespace

Result<Expression> walk_with_node_callback(Expression statement, const StatementContext& context, NodeFn node,
                                           const KindSet& kinds) {
  OneRow row(context, node, kinds);
  TW_TRY(statement, transform(std::move(statement), row));
  if (!row.unsupported.empty()) {
    if (!context.lenient()) return std::move(row.unsupported.front());
    for (const Error& error : row.unsupported) note_refusal(context, error);
  }
  if (!row.changed) return untouched(std::move(statement));
  // The callback may have marked the root untouched after a node below it
  // changed: the statement as a whole changed.
  return touched(std::move(statement));
}

}  // namespace tarnwick
