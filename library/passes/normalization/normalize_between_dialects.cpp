// The cross-dialect normalization of the statement, strict exactly when the
// unsupported level is at least raise. The nodes its rewrites copy count
// against the call's AST-node budget.
#include <cstdint>
#include <optional>

#include "guard.h"
#include "normalization/normalize.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

// Without a node limit the copies are still counted, against the default
// limit: a rewrite that repeats an operand would otherwise grow a deep input
// exponentially, past any memory.
Result<Expression> normalize_row(Expression statement, const StatementContext& c) {
  const std::optional<std::uint64_t> budget = c.options.limits.max_ast_nodes
                                                  ? c.options.limits.max_ast_nodes
                                                  : ComplexityGuardOptions{}.max_ast_nodes;
  bool edited = true;
  TW_TRY(Expression out, normalize_between_dialects(std::move(statement), c.read_kind(), c.write_kind(),
                                                    c.at_least_raise(), budget, &edited));
  if (!edited) return untouched(std::move(out));
  return out;
}

}  // namespace

TW_PASS_ROW(normalize_between_dialects){
    .name = "normalize_between_dialects",
    .stage = Stage::Normalization,
    .action = Action::Statement,
    .statement = normalize_row,
};

}  // namespace tarnwick
