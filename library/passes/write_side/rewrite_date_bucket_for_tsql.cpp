// DATE_BIN as DATE_BUCKET, FETCH ... WITH TIES as TOP (n) WITH TIES and
// OVERLAPS in the search conditions of every SELECT
// (transforms/tsql/date_bucket.h), DISTINCT ON as a row number
// (distinct_on_rewrite) and, from another dialect, COUNT as COUNT_BIG
// (rewrite_count_as_count_big), for T-SQL and Fabric: one walk in which each
// node is handed to these rewrites in that order, as rows sharing a walk
// would hand it. The rewrites look at SELECTs and calls, which nearly every
// statement holds, for fields and names that few hold: the statement is
// walked only where a read of the tree finds one of those.
#include <utility>

#include "expressions/nodes.h"
#include "passes/driver.h"
#include "passes/rewrites.h"
#include "text.h"
#include "transforms/dialect_groups.h"
#include "transforms/engine.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/tsql/date_bucket.h"
#include "transforms/untouched.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;

// COUNT_BIG keeps the width of another dialect's count.
bool counts_as_count_big(const StatementContext& c) { return !kTsqlFamily.contains(c.read_kind()); }

// Whether a read of the tree finds a node one of the rewrites may change.
bool holds_work(const Expression& statement, bool counts) {
  return walk_tree(statement, [counts](const Expression& e) {
    switch (e.kind()) {
      case K::DateBin:
      case K::Overlaps:
        return WalkStep::Stop;
      case K::Count:
        return counts ? WalkStep::Stop : WalkStep::Continue;
      case K::Function:
        return word_equal(e.get<K::Function>().name, "date_bin") ? WalkStep::Stop : WalkStep::Continue;
      case K::Select: {
        const ast::Select& s = e.get<K::Select>();
        const bool ties = s.fetch && s.fetch->with_ties;
        const bool distinct_on = s.distinct_on && !s.distinct_on->empty();
        return ties || distinct_on ? WalkStep::Stop : WalkStep::Continue;
      }
      default:
        return WalkStep::Continue;
    }
  });
}

Result<Expression> date_bucket_node(Expression node, const StatementContext&) {
  return tsql_date_bin_and_select_callback(std::move(node));
}

class Rewrites final : public NodeCallback {
 public:
  explicit Rewrites(const StatementContext& context)
      : context_(context), counts_(counts_as_count_big(context)) {
    look_only_at(kDateBinAndSelectKinds | KindSet{K::Count});
  }

  Result<Expression> operator()(Expression node) override {
    if (kDateBinAndSelectKinds.has(node.kind())) {
      TW_TRY(node, run(std::move(node), date_bucket_node));
    }
    if (node.is(K::Select)) {
      TW_TRY(node, run(std::move(node), rewrite_distinct_on_node));
    }
    if (counts_ && node.is(K::Count)) {
      TW_TRY(node, run(std::move(node), rewrite_count_as_count_big_node));
    }
    return node;
  }

  bool changed = false;

 private:
  // One rewrite of the node; on the second run of a refused statement a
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
        note_refusal(context_, done.error());
        changed = true;
        return kept;
      }
      node = std::move(*done);
    }
    if (!watch.was_untouched(node)) changed = true;
    return node;
  }

  const StatementContext& context_;
  bool counts_;
};

Result<Expression> statement_row(Expression statement, const StatementContext& context) {
  if (!holds_work(statement, counts_as_count_big(context))) return untouched(std::move(statement));
  Rewrites rewrites(context);
  TW_TRY(statement, transform(std::move(statement), rewrites));
  // Unsupported findings the lenient steps kept fail the row from raise on
  // and are notes below it.
  if (!rewrites.unsupported.empty()) {
    if (!context.lenient()) return std::move(rewrites.unsupported.front());
    for (const Error& error : rewrites.unsupported) note_refusal(context, error);
  }
  if (!rewrites.changed) return untouched(std::move(statement));
  // The root's own rewrites may have marked it untouched: the statement
  // as a whole changed.
  return touched(std::move(statement));
}

}  // namespace

TW_PASS_ROW(rewrite_date_bucket_for_tsql){
    .name = "rewrite_date_bucket_for_tsql",
    .stage = Stage::WriteSide,
    .step = 10,
    .action = Action::Statement,
    .write = kTsqlFamily,
    .statement = statement_row,
    .kinds = kDateBinAndSelectKinds | KindSet{Kind::Count},
};

}  // namespace tarnwick
