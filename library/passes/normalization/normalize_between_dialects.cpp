// The cross-dialect normalization of the statement, strict exactly when the
// unsupported level is at least raise, or under warn with a place for notes:
// there a construct it declines fails the first run of the statement, and
// the run that keeps refused constructs (entries/transpile.cpp) normalizes
// leniently with the refusal as its note, so warn is never silent where
// raise refuses. The nodes its rewrites copy count against the call's
// AST-node budget.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "error.h"
#include "guard.h"
#include "normalization/normalize.h"
#include "passes/driver.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/budget.h"

namespace tarnwick {

namespace {

// Without a node limit the copies are still counted, against the default
// limit: a rewrite that repeats an operand would otherwise grow a deep input
// exponentially, past any memory.
Result<Expression> normalize_row(Expression statement, const StatementContext& c) {
  const std::optional<std::uint64_t> budget = c.options.limits.max_ast_nodes
                                                  ? c.options.limits.max_ast_nodes
                                                  : ComplexityGuardOptions{}.max_ast_nodes;
  const bool noted = c.gathers_notes();
  if (noted && c.keep_refused) {
    // The strict run on a copy names what the lenient run passes as it was.
    Result<Expression> strict = normalize_between_dialects(Expression(statement), c.read_kind(),
                                                           c.write_kind(), true, budget, nullptr);
    if (!strict.ok() && strict.error().kind == ErrorKind::Unsupported) note_refusal(c, strict.error());
  }
  const bool strict = c.at_least_raise() || (noted && !c.keep_refused);
  // Known facts of the tree spare the read of a tree that holds nothing
  // the pair changes.
  const TreeFacts* held = c.facts && c.facts->known ? c.facts : nullptr;
  bool edited = true;
  bool same_nodes = false;
  // The kept run notes every construct a rule declined, not the first
  // alone. A lenient run that notes nothing (under ignore) keeps those about
  // one node for their words: the comment written at each says what the
  // note under warn says.
  std::vector<Refusal> refusals;
  const bool kept = noted && c.keep_refused;
  const bool worded = !strict && !kept && c.noted_constructs;
  // The driver hands the row a change that says nothing; the rewrites may
  // say there what they brought in, so the tree need not be measured again.
  TW_CHECK(normalize_in_place(statement, c.read_kind(), c.write_kind(), strict, budget, &edited, c.trace,
                              held, &same_nodes, kept ? &refusals : nullptr, &c.facts_change,
                              worded ? &refusals : nullptr));
  for (const Refusal& refusal : refusals) note_refusal(c, refusal);
  if (!edited) return untouched(std::move(statement));
  // Only flags changed (where an ORDER BY element sorts its NULLs): the
  // facts of the tree still hold.
  if (same_nodes) c.facts_change.known = true;
  return statement;
}

}  // namespace

TW_PASS_ROW(normalize_between_dialects){
    .name = "normalize_between_dialects",
    .stage = Stage::Normalization,
    .action = Action::Statement,
    .statement = normalize_row,
    // The facts spare the pass on a statement that holds nothing the pair
    // changes.
    .pair_work = normalization_work_of_pair,
};

}  // namespace tarnwick
