// DATE_BIN as DATE_BUCKET, FETCH ... WITH TIES as TOP (n) WITH TIES and
// OVERLAPS in the search conditions of every SELECT
// (transforms/tsql/date_bucket.h), DISTINCT ON as a row number
// (distinct_on_rewrite), for T-SQL and Fabric: one walk in which each
// node is handed to these rewrites in that order, as rows sharing a walk
// would hand it. The rewrites look at SELECTs and calls, which nearly every
// statement holds, for fields and names that few hold: the statement is
// walked only where a read of the tree finds one of those, and the tree's
// known facts spare the read of what they settle.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "expressions/nodes.h"
#include "normalization/features.h"
#include "passes/driver.h"
#include "passes/node_walk.h"
#include "passes/rewrites.h"
#include "text.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "transforms/tsql/date_bucket.h"
#include "transforms/untouched.h"
#include "tree/budget.h"
#include "tree/kind_set.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;

// What a read of the tree finds for each rewrite: a node it may change.
struct Work {
  bool dates = false;        // a DATE_BIN, an OVERLAPS or a FETCH ... WITH TIES
  bool distinct_on = false;  // a DISTINCT ON
  bool any() const { return dates || distinct_on; }
};

// What the read must still settle: a rewrite whose work the facts of the
// tree settle is not looked for.
struct Open {
  bool dates = true;
  bool distinct_on = true;
};

// The class of the name of a `date_bin` call (`TreeFacts::call_names`).
constexpr std::uint64_t kDateBinCall = call_name_class("date_bin");

// The facts settle a rewrite that the tree holds no kind for (a select's
// FETCH counts as `Fetch`, its DISTINCT ON as `Window`, a call of a name
// of another class than `date_bin`'s does not count), and a DATE_BIN, or
// an OVERLAPS that the tree holds is work: the read is left to find a
// `date_bin` call, a FETCH ... WITH TIES and a DISTINCT ON.
Open settle_by_facts(const TreeFacts& facts, Work& work) {
  const KindSet& held = facts.kinds;
  Open open;
  work.distinct_on = false;
  open.distinct_on = held.has(K::Window);
  work.dates = held.has(K::DateBin) || held.has(K::Overlaps);
  const bool date_bin_call = held.has(K::Function) && (facts.call_names & kDateBinCall) != 0;
  open.dates = !work.dates && (date_bin_call || held.has(K::Fetch));
  return open;
}

Work work_in(const Expression& statement, const TreeFacts* facts) {
  Work work;
  Open open;
  if (facts && facts->known) {
    open = settle_by_facts(*facts, work);
    if (!open.dates && !open.distinct_on) return work;
  }
  walk_tree(statement, [&](const Expression& e) {
    switch (e.kind()) {
      case K::DateBin:
      case K::Overlaps:
        work.dates = work.dates || open.dates;
        break;
      case K::Function:
        work.dates = work.dates || (open.dates && word_equal(e.get<K::Function>().name, "date_bin"));
        break;
      case K::Select: {
        const ast::Select& s = e.get<K::Select>();
        work.dates = work.dates || (open.dates && s.fetch && s.fetch->with_ties);
        work.distinct_on = work.distinct_on || (open.distinct_on && s.distinct_on && !s.distinct_on->empty());
        break;
      }
      default:
        break;
    }
    const bool all = (work.dates || !open.dates) && (work.distinct_on || !open.distinct_on);
    return all ? WalkStep::Stop : WalkStep::Continue;
  });
  return work;
}

Result<Expression> date_bucket_node(Expression node, const StatementContext&) {
  return tsql_date_bin_and_select_callback(std::move(node));
}

// Counts are written COUNT_BIG where the source's COUNT is wider than
// T-SQL's (GeneratorFeatures::count_big_counts), and COUNT_BIG takes one
// expression: a COUNT(DISTINCT a, b) has no T-SQL form. Known facts settle
// a tree without a count or a list. On the second run of a refused
// statement the refusal is a note, the count is written as read and the
// other rewrites go on; the answer is whether a note was made.
Result<bool> refuse_several_distinct_counts(const Expression& statement, const StatementContext& context) {
  if (normalization_features(context.read_kind()).count_gives_int) return false;
  const TreeFacts* facts = context.facts;
  if (facts && facts->known && !(facts->kinds.has(K::Count) && facts->kinds.has(K::Tuple))) return false;
  bool several = false;
  walk_tree(statement, [&](const Expression& e) {
    const ast::CountFunc* count = e.get_if<K::Count>();
    const ast::Tuple* tuple =
        count && count->distinct && count->this_ ? count->this_->get_if<K::Tuple>() : nullptr;
    several = tuple && tuple->expressions.size() > 1;
    return several ? WalkStep::Stop : WalkStep::Continue;
  });
  if (!several) return false;
  Error refusal =
      refuse("COUNT(DISTINCT) of several expressions", std::string(dialect_name(context.write_kind())));
  if (!context.keep_refused) return refusal;
  note_refusal(context, refusal);
  return true;
}

// The walk hands each node only to the rewrites the read found work for:
// the others would hand every node back untouched.
Result<Expression> statement_row(Expression statement, const StatementContext& context) {
  context.facts_change.clear();
  TW_TRY(const bool noted, refuse_several_distinct_counts(statement, context));
  const Work work = work_in(statement, context.facts);
  if (!work.any()) return noted ? touched(std::move(statement)) : untouched(std::move(statement));
  std::array<NodeStep, 2> steps{};
  std::size_t n = 0;
  if (work.dates) steps[n++] = {date_bucket_node, kDateBinAndSelectKinds};
  if (work.distinct_on) steps[n++] = {rewrite_distinct_on_node, KindSet{K::Select}};
  TW_TRY(Expression out,
         walk_with_node_callbacks(std::move(statement), context, std::span<const NodeStep>(steps.data(), n)));
  return noted ? touched(std::move(out)) : out;
}

}  // namespace

TW_PASS_ROW(rewrite_date_bucket_for_tsql){
    .name = "rewrite_date_bucket_for_tsql",
    .stage = Stage::WriteSide,
    .action = Action::Statement,
    .write = kTsqlFamily,
    .statement = statement_row,
    // What the reads look for, as the facts show it: a select's FETCH as
    // `Fetch` and its DISTINCT ON as `Window`; a count of several.
    .kinds = {Kind::DateBin, Kind::Function, Kind::Overlaps, Kind::Fetch, Kind::Window, Kind::Count},
};

}  // namespace tarnwick
