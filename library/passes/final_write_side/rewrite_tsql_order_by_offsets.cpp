// ORDER BY and OFFSET for T-SQL and Fabric: an OFFSET without ORDER BY is
// dropped or given ORDER BY (SELECT NULL), an ordered SELECT without a row
// limit gets OFFSET 0 ROWS (the outermost SELECT excepted), and nested set
// operations without LIMIT or OFFSET lose their ORDER BY while the
// outermost one keeps it.
#include <optional>

#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "passes/rewrites.h"
#include "transforms/dialect_groups.h"
#include "transforms/engine.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/tsql/order_offset.h"
#include "transforms/untouched.h"
#include "tree/budget.h"
#include "tree/kind_set.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;
using Callback = Expression (*)(Expression, bool&);

constexpr KindSet kSetOperations{K::Union, K::Intersect, K::Except};
constexpr KindSet kOffsetHolders = kSetOperations | KindSet{K::Select, K::Subquery};

// One walk of `callback` over the nodes of `kinds` but the record `passed`
// (it hands every other node back as it came; `kinds` outlives it);
// `saw_set_operation` tells whether the walk handed it one, `changed`
// whether the callback edited a node.
class OnlyKinds final : public NodeCallback {
 public:
  OnlyKinds(Callback callback, const KindSet& kinds, const void* passed = nullptr)
      : callback_(callback), passed_(passed) {
    look_only_at(kinds);
  }
  Result<Expression> operator()(Expression node) override {
    if (kSetOperations.has(node.kind())) saw_set_operation = true;
    if (passed_ && node.payload() == passed_) return node;
    return callback_(std::move(node), changed);
  }
  bool saw_set_operation = false;
  bool changed = false;

 private:
  Callback callback_;
  const void* passed_;
};

// The set operation at the top of a statement, through parentheses and
// unaliased subqueries.
ast::Union* top_set_operation(Expression& statement) {
  Expression* x = &statement;
  for (;;) {
    if (auto* p = x->get_if<K::Paren>()) {
      x = &p->this_;
    } else if (auto* s = x->get_if<K::Subquery>(); s && !s->alias) {
      x = &s->this_;
    } else {
      break;
    }
  }
  if (auto* u = x->get_if<K::Union>()) return u;
  if (auto* u = x->get_if<K::Intersect>()) return u;
  return x->get_if<K::Except>();
}

Result<Expression> statement_row(Expression statement, const StatementContext& context) {
  return rewrite_tsql_order_by_offsets(std::move(statement), context.facts);
}

// Whether `e` is a node the walks below may change: a set operation, or a
// SELECT or subquery (the plain outermost SELECT passed over) whose OFFSET
// or ORDER BY the first walk edits.
bool is_work(const Expression& e, const void* passed) {
  if (kSetOperations.has(e.kind())) return true;
  if (const auto* s = e.get_if<K::Select>()) return e.payload() != passed && select_needs_offset_order(*s);
  if (const auto* s = e.get_if<K::Subquery>()) return s->offset && !s->order_by;
  return false;
}

// Whether a read of the tree finds such a node. Known `facts` without a set
// operation, and without a SELECT or subquery below the root, leave the
// root alone to read.
bool holds_work(const Expression& statement, const void* passed, const TreeFacts* facts) {
  if (facts && facts->known && !facts->kinds.intersects(kSetOperations) &&
      !facts->kinds_below.has(K::Select) && !facts->kinds_below.has(K::Subquery)) {
    return is_work(statement, passed);
  }
  return walk_tree(statement, [passed](const Expression& e) {
    return is_work(e, passed) ? WalkStep::Stop : WalkStep::Continue;
  });
}

}  // namespace

Result<Expression> rewrite_tsql_order_by_offsets(Expression statement, const TreeFacts* facts) {
  // The outermost SELECT keeps an ORDER BY without a row limit as it is.
  const void* plain_top_select = nullptr;
  if (const auto* s = statement.get_if<K::Select>(); s && orders_without_row_limit(*s)) {
    plain_top_select = statement.payload();
  }
  if (!holds_work(statement, plain_top_select, facts)) return untouched(std::move(statement));
  // The first walk makes no set operation: without one in the tree the
  // second has nothing to change.
  OnlyKinds offsets(offset_order_callback, kOffsetHolders, plain_top_select);
  TW_TRY(statement, transform(std::move(statement), offsets));
  if (!offsets.saw_set_operation)
    return offsets.changed ? std::move(statement) : untouched(std::move(statement));
  std::optional<ast::OrderBy> kept;
  if (ast::Union* top = top_set_operation(statement)) {
    kept = std::move(top->order_by);
    top->order_by.reset();
  }
  OnlyKinds nested(nested_set_order_callback, kSetOperations);
  TW_TRY(statement, transform(std::move(statement), nested));
  if (kept) {
    if (ast::Union* top = top_set_operation(statement)) top->order_by = std::move(kept);
  }
  if (!offsets.changed && !nested.changed) return untouched(std::move(statement));
  return statement;
}

TW_PASS_ROW(rewrite_tsql_order_by_offsets){
    .name = "rewrite_tsql_order_by_offsets",
    .stage = Stage::FinalWriteSide,
    .action = Action::Statement,
    .write = kTsqlFamily,
    .statement = statement_row,
    // Without an ORDER BY or OFFSET anywhere there is nothing to change.
    .kinds = {Kind::OrderBy, Kind::Offset},
};

}  // namespace tarnwick
