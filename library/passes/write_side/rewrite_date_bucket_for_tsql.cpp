// DATE_BIN as DATE_BUCKET, FETCH ... WITH TIES as TOP (n) WITH TIES and
// OVERLAPS in the search conditions of every SELECT
// (transforms/tsql/date_bucket.h), DISTINCT ON as a row number
// (distinct_on_rewrite) and, from another dialect, COUNT as COUNT_BIG
// (rewrite_count_as_count_big), for T-SQL and Fabric: one walk in which each
// node is handed to these rewrites in that order, as rows sharing a walk
// would hand it. The rewrites look at SELECTs and calls, which nearly every
// statement holds, for fields and names that few hold: the statement is
// walked only where a read of the tree finds one of those, and the tree's
// known facts spare the read of what they settle.
#include <array>
#include <cstddef>
#include <span>
#include <utility>

#include "expressions/nodes.h"
#include "normalization/features.h"
#include "passes/node_walk.h"
#include "passes/rewrites.h"
#include "text.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/tsql/date_bucket.h"
#include "transforms/untouched.h"
#include "tree/budget.h"
#include "tree/kind_set.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;

// COUNT_BIG keeps the width of another dialect's count.
bool counts_as_count_big(const StatementContext& c) {
  return !normalization_features(c.read_kind()).count_gives_int;
}

// What a read of the tree finds for each rewrite: a node it may change.
struct Work {
  bool dates = false;        // a DATE_BIN, an OVERLAPS or a FETCH ... WITH TIES
  bool distinct_on = false;  // a DISTINCT ON
  bool counts = false;       // a COUNT, where it becomes COUNT_BIG
  bool any() const { return dates || distinct_on || counts; }
};

// What the read must still settle: a rewrite whose work the facts of the
// tree settle is not looked for.
struct Open {
  bool dates = true;
  bool distinct_on = true;
  bool counts = true;
};

// The facts settle a rewrite that the tree holds no kind for (a select's
// FETCH counts as `Fetch`, its DISTINCT ON as `Window`), and a DATE_BIN,
// an OVERLAPS or a COUNT that the tree holds is work: the read is left to
// find a `date_bin` call, a FETCH ... WITH TIES and a DISTINCT ON.
Open settle_by_facts(const KindSet& held, Work& work) {
  Open open;
  work.counts = work.counts && held.has(K::Count);
  open.counts = false;
  work.distinct_on = false;
  open.distinct_on = held.has(K::Window);
  work.dates = held.has(K::DateBin) || held.has(K::Overlaps);
  open.dates = !work.dates && (held.has(K::Function) || held.has(K::Fetch));
  return open;
}

Work work_in(const Expression& statement, bool counts, const TreeFacts* facts) {
  Work work;
  work.counts = counts;
  Open open;
  if (facts && facts->known) {
    open = settle_by_facts(facts->kinds, work);
    if (!open.dates && !open.distinct_on) return work;
  } else {
    work.counts = false;
    open.counts = counts;
  }
  walk_tree(statement, [&](const Expression& e) {
    switch (e.kind()) {
      case K::DateBin:
      case K::Overlaps:
        work.dates = work.dates || open.dates;
        break;
      case K::Count:
        work.counts = work.counts || open.counts;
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
    const bool all = (work.dates || !open.dates) && (work.distinct_on || !open.distinct_on) &&
                     (work.counts || !open.counts);
    return all ? WalkStep::Stop : WalkStep::Continue;
  });
  return work;
}

Result<Expression> date_bucket_node(Expression node, const StatementContext&) {
  return tsql_date_bin_and_select_callback(std::move(node));
}

// COUNT as COUNT_BIG, counting what that adds to the tree: a COUNT(*)'s
// star becomes a node of its own below the call; no other node is added.
Result<Expression> count_big_node(Expression node, const StatementContext& context) {
  const bool star = node.get<K::Count>().star;
  TW_TRY(Expression out, rewrite_count_as_count_big_node(std::move(node), context));
  if (star && out.is(K::AggregateFunction)) ++context.facts_change.nodes;
  return out;
}

// The walk hands each node only to the rewrites the read found work for:
// the others would hand every node back untouched.
Result<Expression> statement_row(Expression statement, const StatementContext& context) {
  context.facts_change.clear();
  const Work work = work_in(statement, counts_as_count_big(context), context.facts);
  if (!work.any()) return untouched(std::move(statement));
  std::array<NodeStep, 3> steps{};
  std::size_t n = 0;
  if (work.dates) steps[n++] = {date_bucket_node, kDateBinAndSelectKinds};
  if (work.distinct_on) steps[n++] = {rewrite_distinct_on_node, KindSet{K::Select}};
  if (work.counts) steps[n++] = {count_big_node, KindSet{K::Count}};
  TW_TRY(Expression out,
         walk_with_node_callbacks(std::move(statement), context, std::span<const NodeStep>(steps.data(), n)));
  if (n == 1 && work.counts) {
    // COUNT_BIG alone: each COUNT became an aggregate call, a COUNT(*) one
    // level deeper with its star, so the facts stay known with that added;
    // the calls it made have no ORDER BY, which T-SQL's transform reads the
    // tree for (tsql/transform.cpp).
    FactsChange& change = context.facts_change;
    change.known = true;
    change.added_count = 0;
    change.add(K::AggregateFunction);
    change.add(K::Star);
    change.depth = change.nodes ? 1 : 0;
    change.aggregate_calls_from_counts = true;
  }
  return out;
}

}  // namespace

TW_PASS_ROW(rewrite_date_bucket_for_tsql){
    .name = "rewrite_date_bucket_for_tsql",
    .stage = Stage::WriteSide,
    .action = Action::Statement,
    .write = kTsqlFamily,
    .statement = statement_row,
    // What the read looks for, as the facts show it: a select's FETCH as
    // `Fetch` and its DISTINCT ON as `Window`.
    .kinds = {Kind::DateBin, Kind::Function, Kind::Overlaps, Kind::Count, Kind::Fetch, Kind::Window},
};

}  // namespace tarnwick
