// Statement transpiling: a statement goes through the rows of the pass
// registry that apply to its dialect pair, in their order, and is then
// generated for the write dialect.
//
// The plan of a context (which rows run, each dialect pipeline expanded
// into its rows) is made once per kind of call and kept for the process; a
// call's plan holds its contexts and takes those entries as they are. While
// the statement runs, what is known of its tree (its size measure and the
// kinds it holds, carried out of the parse) saves walks: a budget check is
// a comparison, and a row that looks only at kinds the statement does not
// hold is skipped. A rewrite that ran makes the facts unknown until the
// next budget check measures the tree again, or until a walk of node rows
// whose kinds the tree held none of before the rewrite measures it to see
// whether they came in (a walk that handed no node to a callback changed
// nothing and keeps the facts).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "tree/budget.h"

namespace tarnwick {

// What a plan runs, worked out from its entries once (driver.cpp).
struct PlanSteps;

class StagePlan {
 public:
  // The plan over the registry's rows, or over `rows` (in running order).
  explicit StagePlan(const StatementContext& context);
  // As above, the context taken over rather than copied.
  explicit StagePlan(StatementContext&& context);
  // As above over the caller's `context`, which the plan names as the
  // write dialect's pipeline (`StatementContext::pipeline`) and which the
  // caller then keeps, unchanged, for as long as the plan lives.
  enum class Borrowed : std::uint8_t { kContext };
  StagePlan(StatementContext& context, Borrowed);
  StagePlan(const StatementContext& context, std::span<const PassRow* const> rows);
  // The entries point into the plan's own contexts.
  StagePlan(const StagePlan&) = delete;
  StagePlan& operator=(const StagePlan&) = delete;
  ~StagePlan();

  // The contexts a plan's rows see, by `Entry::context`: the pair's, the
  // read pipeline's and the write pipeline's (a dialect pipeline's rows see
  // their pipeline's dialect). The read pipeline's is made the first time
  // a row of it runs (most statements run none): until then its place is
  // empty, and `read_pipeline()` fills it.
  enum : std::uint8_t { kPairContext = 0, kReadPipelineContext = 1, kWritePipelineContext = 2 };
  using Contexts = std::array<const StatementContext*, 3>;

  struct Entry {
    const PassRow* row;
    // The context the row sees, an index of `Contexts`.
    std::uint8_t context;
    // The frame this row runs inside: "read_dialect_pipeline" or
    // "write_dialect_pipeline"; empty for the rows of the pair.
    std::string_view pipeline;
  };

  // The plan of a registry pair shares the entries and steps kept with its
  // rows for the process; a plan over given rows owns its own.
  std::span<const Entry> entries() const { return entries_; }
  const StatementContext& context() const { return *context_; }
  const Contexts& contexts() const { return contexts_; }
  const StatementContext& context_of(const Entry& entry) const {
    return entry.context == kReadPipelineContext ? read_pipeline() : *contexts_[entry.context];
  }
  // The read pipeline's context, made on the first call. A plan serves one
  // call, on one thread.
  const StatementContext& read_pipeline() const;
  // The steps over `entries()`.
  const PlanSteps& steps() const { return *steps_; }

 private:
  // The registry pair's entries and steps, or where the table keeps none,
  // the plan's own.
  void take_registry_plan();

  // The context a plan holds, where it borrows none.
  std::optional<StatementContext> own_context_;
  // The pair's context. The write pipeline sees it too: both name the
  // write dialect.
  const StatementContext* context_;
  mutable std::optional<StatementContext> read_pipeline_;
  mutable Contexts contexts_;
  std::span<const Entry> entries_;
  std::vector<Entry> own_entries_;
  std::unique_ptr<const PlanSteps> own_steps_;
  const PlanSteps* steps_ = nullptr;
};

// One statement into the write dialect's text; the statement is consumed.
// `facts` describe the statement as it was parsed (or are unknown); they are
// left as the rows leave them.
Result<std::string> transpile_statement(const StagePlan& plan, Expression statement, TreeFacts& facts);
Result<std::string> transpile_statement(const StagePlan& plan, Expression statement, TreeFacts&& facts);
Result<std::string> transpile_statement(const StatementContext& context, Expression statement);

// A check row's function run in `context`. A check that fails only from
// raise on (`least_level` raise) looks under warn, when notes are gathered,
// as under raise, and its `Unsupported` finding becomes a note (its error
// text) instead of a failure; the refusal of a check that runs at every
// level is a failure from raise on and a note below it.
Status run_check(CheckFn check, ErrorLevel least_level, const Expression& statement,
                 const StatementContext& context);
// Adds `note` to the context's notes unless they hold it already.
void add_note(const StatementContext& context, std::string note);
// A refusal kept under ignore or warn: under warn its text is a note.
void note_refusal(const StatementContext& context, const Error& refusal);
// The same for the refusal of one node, which then counts among the
// statement's noted constructs (under ignore too): generation writes it in
// the refusal's words, with no second note.
void note_refusal(const StatementContext& context, const Refusal& refusal);
// Counts the refusal of one node among the statement's noted constructs
// alone, for a check whose refusal the caller makes a note (or, from raise
// on, the statement's failure).
void note_construct(const StatementContext& context, const Refusal& refusal);

// Generation for the write dialect, after the rows: a tree whose `facts`
// show it within the generation limits is not measured again.
Result<std::string> generate_transpiled(const StatementContext& context, const Expression& statement,
                                        const TreeFacts& facts);

// The steps a statement goes through in this context, in order: each row's
// name ("name (pending)" for a row still to come, "name (pending parts: a,
// b)" for a built row that still calls stand-ins), the rows of a dialect
// pipeline as "pipeline.name" after their frame, and "generate" before the
// rows on the text.
std::vector<std::string> planned_stages(const StatementContext& context);

}  // namespace tarnwick
