// The runner of the plan.
#include "passes/driver.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialect_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "generator/core/generator.h"
#include "generator/core/noted_generation.h"
#include "passes/registry.h"
#include "passes/rewrites.h"
#include "passes/slot_check.h"
#include "stack.h"
#include "transforms/change_trace.h"
#include "transforms/engine.h"
#include "transforms/refusal.h"
#include "transforms/untouched.h"
#include "tree/budget.h"
#include "tree/kind_set.h"
#include "tree/kinds_below.h"
#include "tree/node_queries.h"

namespace tarnwick {

// A row's kinds as the test against the kinds a statement holds asks for
// them: a few kinds listed, a bit test each, or the whole set.
struct RowKinds {
  static constexpr std::uint8_t kMany = 0xff;
  const KindSet* set = nullptr;
  std::array<Kind, 4> few = {};
  std::uint8_t count = kMany;  // the kinds listed in `few`, or kMany

  // No kind listed.
  bool none() const { return count == 0; }
  bool met_in(const KindSet& held) const {
    if (count == kMany) return set->intersects(held);
    for (std::uint8_t i = 0; i < count; ++i) {
      if (held.has(few[i])) return true;
    }
    return false;
  }
};

constexpr std::size_t kKindWords = KindSet::kWords;

// A test of the kinds a statement holds against a set of kinds, by the
// words of the set that hold kinds (a load and a mask each), so that a set
// of a few kinds costs a few instructions.
struct KindTest {
  std::array<std::uint8_t, kKindWords> index = {};
  std::array<std::uint64_t, kKindWords> bits = {};
  std::uint8_t count = 0;  // the words in `index` and `bits`
};

// One step of a plan: an entry run on its own (a pipeline's frame, a check,
// a statement rewrite), or one walk shared by consecutive built node rows
// (`walk_rows[rows_begin, rows_end)`). What a step asks of its rows that
// does not depend on the statement is worked out with the plan, once.
struct PlanStep {
  // What every statement that reaches the step reads comes first, so that
  // it lies in one cache line; the tests of kinds, larger, follow.
  std::uint32_t entry;  // the step's first entry
  std::uint32_t rows_begin = 0;
  std::uint32_t rows_end = 0;  // equal to `rows_begin` for an entry on its own
  // The test on known facts: the step has work only where the statement
  // holds one of `kinds` (unless `tests_kinds` is false: a pipeline's frame,
  // a row that looks at every kind, a walk that shows a row records under
  // its kinds) and, for a walk of a row or a statement row that needs
  // kinds, one of those.
  bool tests_kinds = false;
  // An entry on its own: its row looks at every kind. A walk: one of its
  // rows does, so the walk hands over every node.
  bool every_kind = false;
  // A walk whose rows are handed only nodes of the tree (no record shown
  // under a kind of its own): where the tree holds its kinds at the root
  // only, the root's call is the whole walk.
  bool tree_nodes_only = false;
  // A walk of one row, or a statement row, that needs kinds of the statement.
  bool needs = false;
  // A dialect pipeline's frame, whose one task is the budget check: on
  // known facts within the limits it has no work.
  bool frame = false;
  // That row's own test of a statement whose known facts lack its needs
  // (`PassRow::needs_otherwise`): the step is then decided by it, not by
  // the facts alone.
  NeedsOtherwiseFn needs_otherwise = nullptr;
  KindTest kinds_test = {};
  KindTest needs_test = {};
  // A walk whose rows handed calls all name the calls they change
  // (`PassRow::calls`): the classes of those names. Its test on known facts
  // then asks `uncalled_test`, its kinds but `Function`, and takes a call as
  // work only where the facts count one of these classes.
  std::uint64_t calls = 0;
  KindTest uncalled_test = {};
  // The forms in fields one of which the statement must hold for the step
  // to have work (`PassRow::forms`), or 0 where the kinds decide.
  std::uint32_t forms = 0;
  // A statement row's work for the pair (`PassRow::pair_work`): beside a
  // kind of `kinds_test`, a literal of one of `literal_forms` or one of the
  // forms in fields `work_forms`.
  std::uint32_t literal_forms = 0;
  std::uint32_t work_forms = 0;
  // A walk that tests kinds without call names, of rows some of which name
  // the forms they need and some not (`forms` is then 0): the kinds of the
  // rows that name none, whose test stands for `kinds_test` on known facts,
  // and the rows that name forms, each with the test of its kinds and its
  // forms. Such a row gives the walk work only where the facts count one of
  // its forms.
  struct FormedRow {
    KindTest kinds = {};
    std::uint32_t forms = 0;
  };
  static constexpr std::size_t kFormedRows = 4;
  std::uint8_t formed_count = 0;
  KindTest unformed_test = {};
  std::array<FormedRow, kFormedRows> formed = {};
  KindSet kinds = {};  // a walk: the kinds its rows look at
  bool walk() const { return rows_end != rows_begin; }
};

// A row of a shared walk.
struct WalkRow {
  std::uint32_t entry;
  RowKinds kinds;
  bool every_kind;  // the row looks at every kind
  // The walk shows the row records under its kinds that are not in the facts.
  bool wrapped;
  RowKinds needs;  // the kinds the row needs in the statement, if any
};

// For a plan of at most 64 steps, the steps that may have work on known
// facts as bits (bit i: step i), by kind: a step has work where the
// statement holds one of the kinds it tests (or it tests none) and one of
// the kinds it needs (or it needs none), as `has_work` asks. The steps with
// work on a statement's facts are then a few word operations per kind the
// facts hold, not a test per step.
struct StepMasks {
  struct ByKind {
    std::uint64_t tested = 0;  // the steps whose kinds test the kind meets
    std::uint64_t needed = 0;  // the steps whose needs test the kind meets
  };
  bool made = false;
  std::vector<ByKind> by_kind;  // one entry per kind
  // The steps with a test of their own (`PlanStep::needs_otherwise`): they
  // may have work where the kinds they need are missing.
  std::uint64_t otherwise = 0;
  std::uint64_t untested = 0;   // the steps that test no kinds
  std::uint64_t frames = 0;     // the dialect pipelines' frames (`PlanStep::frame`)
  std::uint64_t need_none = 0;  // the steps that need no kinds
  // The kinds some step tests or needs, word by word (a word of no such kind
  // is zero): the entries of the others are empty, so the kinds a statement
  // holds are read only where they meet these, a word at a time.
  std::array<std::uint64_t, kKindWords> tested_words = {};
  // The steps that take a call as work only by its name (`PlanStep::calls`),
  // with the classes of those names: such a step is tested by the kinds
  // above without `Function`, and by these where the facts hold a call.
  struct ByCalls {
    std::uint64_t step = 0;
    std::uint64_t calls = 0;
  };
  std::vector<ByCalls> by_calls;
  // The steps that need forms in fields (`PlanStep::forms`), with those
  // forms: a step is left out where the facts count none of its forms. The
  // steps that need the same forms share an entry; `formed` is every step
  // that needs forms, left out at once where the facts count none at all.
  struct ByForms {
    std::uint64_t step = 0;
    std::uint32_t forms = 0;
  };
  std::vector<ByForms> by_forms;
  std::uint64_t formed = 0;
  // The steps that take a literal of some forms, or some forms in fields,
  // as work beside their kinds (`PlanStep::literal_forms`,
  // `PlanStep::work_forms`), with those forms.
  std::vector<ByForms> by_literals;
  std::vector<ByForms> by_work_forms;
  // The rows of walks that name the forms they need beside rows that do not
  // (`PlanStep::formed`): each gives its walk work where the facts count one
  // of its forms and hold one of its kinds.
  struct ByFormedRow {
    std::uint64_t step = 0;
    std::uint32_t forms = 0;
    KindTest kinds = {};
  };
  std::vector<ByFormedRow> by_formed_rows;
  // What the lists above ask of the facts, as one test each: the classes of
  // call names of `by_calls`, the literal forms of `by_literals` and the
  // forms in fields of `by_work_forms` and `by_formed_rows`. Facts that meet
  // none of a list's skip its loop.
  std::uint64_t call_classes = 0;
  std::uint32_t literal_forms = 0;
  std::uint32_t work_forms = 0;
};

struct PlanSteps {
  std::vector<PlanStep> steps;
  StepMasks masks;
  std::vector<WalkRow> walk_rows;
  // The built rows on the generated text, in order.
  std::vector<std::uint32_t> text_entries;
  // The needs of node rows as their pairs narrow them (`PassRow::pair_work`),
  // which the walk rows point to.
  std::vector<std::unique_ptr<const KindSet>> pair_needs;
};

namespace {

bool dialect_row(const PassRow& row) {
  return row.stage == Stage::DialectPasses || row.stage == Stage::DialectNodes;
}

bool built_node_row(const PassRow& row) { return row.action == Action::Node && !row.pending; }

// The test of `set`.
KindTest kind_test(const KindSet& set) {
  KindTest out;
  for (std::size_t i = 0; i < kKindWords; ++i) {
    const std::uint64_t bits = set.word(i);
    if (!bits) continue;
    out.index[out.count] = static_cast<std::uint8_t>(i);
    out.bits[out.count++] = bits;
  }
  return out;
}

// Whether `held` has a kind of the set whose test is `test`.
inline bool meets(const KindTest& test, const KindSet& held) {
  for (std::uint8_t i = 0; i < test.count; ++i) {
    if (held.word(test.index[i]) & test.bits[i]) return true;
  }
  return false;
}

// Whether `step` can have work on a statement whose facts are known: what
// its rows would ask of known facts, asked once for the step.
inline bool has_work(const PlanStep& step, const TreeFacts& facts) {
  if (step.forms && !(facts.forms & step.forms)) return false;
  const KindSet& held = facts.kinds;
  if (step.needs && !step.needs_otherwise && !meets(step.needs_test, held)) return false;
  if (!step.tests_kinds) return true;
  if (!step.calls) {
    if (!step.formed_count) {
      return meets(step.kinds_test, held) || (facts.forms & step.work_forms) ||
             (held.has(Kind::Literal) && (facts.literal_forms & step.literal_forms));
    }
    for (std::uint8_t i = 0; i < step.formed_count; ++i) {
      if ((facts.forms & step.formed[i].forms) && meets(step.formed[i].kinds, held)) return true;
    }
    return meets(step.unformed_test, held);
  }
  return meets(step.uncalled_test, held) || (held.has(Kind::Function) && (facts.call_names & step.calls));
}

// Adds to `tested` and `needed` the steps of the kinds of word `w` in `bits`.
inline void take_kinds(const StepMasks& masks, std::size_t w, std::uint64_t bits, std::uint64_t& tested,
                       std::uint64_t& needed) {
  for (; bits; bits &= bits - 1) {
    const StepMasks::ByKind& k = masks.by_kind[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))];
    tested |= k.tested;
    needed |= k.needed;
  }
}

// The steps of `masks` with work on known `facts`; `needs_met` is set to the
// steps whose needs the facts' kinds meet (or that need none). A word of
// kinds costs a load and a mask (the words are taken in a row, without a
// loop), and only the kinds that some step tests cost more.
std::uint64_t steps_with_work(const StepMasks& masks, const TreeFacts& facts, std::uint64_t& needs_met) {
  const KindSet& held = facts.kinds;
  std::uint64_t tested = masks.untested;
  std::uint64_t needed = masks.need_none;
  [&]<std::size_t... W>(std::index_sequence<W...>) {
    (
        [&] {
          if (const std::uint64_t bits = held.word(W) & masks.tested_words[W]) [[unlikely]]
            take_kinds(masks, W, bits, tested, needed);
        }(),
        ...);
  }
  (std::make_index_sequence<kKindWords>{});
  if ((facts.literal_forms & masks.literal_forms) && held.has(Kind::Literal)) {
    for (const StepMasks::ByForms& l : masks.by_literals) {
      if (facts.literal_forms & l.forms) tested |= l.step;
    }
  }
  if ((facts.call_names & masks.call_classes) && held.has(Kind::Function)) {
    for (const StepMasks::ByCalls& c : masks.by_calls) {
      if (facts.call_names & c.calls) tested |= c.step;
    }
  }
  if (!facts.forms) {
    // No form in fields: no step that needs one has work, and none takes one
    // as work.
    tested &= ~masks.formed;
  } else {
    if (facts.forms & masks.work_forms) {
      for (const StepMasks::ByFormedRow& f : masks.by_formed_rows) {
        if ((facts.forms & f.forms) && meets(f.kinds, held)) tested |= f.step;
      }
      for (const StepMasks::ByForms& f : masks.by_work_forms) {
        if (facts.forms & f.forms) tested |= f.step;
      }
    }
    for (const StepMasks::ByForms& f : masks.by_forms) {
      if (!(facts.forms & f.forms)) tested &= ~f.step;
    }
  }
  needs_met = needed;
  return tested & (needed | masks.otherwise);
}

// The masks of `steps`, where they are few enough for one word.
StepMasks step_masks(const std::vector<PlanStep>& steps) {
  StepMasks out;
  if (steps.size() > 64) return out;
  out.made = true;
  out.by_kind.resize(kKindCount);
  auto add = [&](const KindTest& test, std::uint64_t bit, std::uint64_t StepMasks::ByKind::*field) {
    for (std::uint8_t i = 0; i < test.count; ++i) {
      for (std::uint64_t bits = test.bits[i]; bits; bits &= bits - 1) {
        const std::size_t kind =
            std::size_t{test.index[i]} * 64 + static_cast<std::size_t>(std::countr_zero(bits));
        out.by_kind[kind].*field |= bit;
        out.tested_words[test.index[i]] |= std::uint64_t{1} << (kind % 64);
      }
    }
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const PlanStep& step = steps[i];
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (step.tests_kinds && step.calls) {
      add(step.uncalled_test, bit, &StepMasks::ByKind::tested);
      out.by_calls.push_back(StepMasks::ByCalls{bit, step.calls});
      out.call_classes |= step.calls;
    } else if (step.tests_kinds && step.formed_count) {
      add(step.unformed_test, bit, &StepMasks::ByKind::tested);
      for (std::uint8_t f = 0; f < step.formed_count; ++f) {
        out.by_formed_rows.push_back(StepMasks::ByFormedRow{bit, step.formed[f].forms, step.formed[f].kinds});
        out.work_forms |= step.formed[f].forms;
      }
    } else if (step.tests_kinds) {
      add(step.kinds_test, bit, &StepMasks::ByKind::tested);
      if (step.literal_forms) out.by_literals.push_back(StepMasks::ByForms{bit, step.literal_forms});
      if (step.work_forms) out.by_work_forms.push_back(StepMasks::ByForms{bit, step.work_forms});
      out.literal_forms |= step.literal_forms;
      out.work_forms |= step.work_forms;
    } else {
      out.untested |= bit;
    }
    if (step.frame) out.frames |= bit;
    if (step.forms) {
      out.formed |= bit;
      auto same = std::find_if(out.by_forms.begin(), out.by_forms.end(),
                               [&](const StepMasks::ByForms& f) { return f.forms == step.forms; });
      if (same != out.by_forms.end()) {
        same->step |= bit;
      } else {
        out.by_forms.push_back(StepMasks::ByForms{bit, step.forms});
      }
    }
    if (step.needs) {
      add(step.needs_test, bit, &StepMasks::ByKind::needed);
      if (step.needs_otherwise) out.otherwise |= bit;
    } else {
      out.need_none |= bit;
    }
  }
  return out;
}

// Measures the tree as it is now, leaving its facts known (the kinds below
// its root among them).
void measure_again(const Expression& statement, TreeFacts& facts) {
  measure_kinds_below_root(statement, facts);
}

// Makes what is known of the tree unknown after a rewrite that may change
// its shape.
void forget(TreeFacts& facts) { facts.known = false; }

// Known facts after a rewrite that says what it did to them: the kinds it
// may have brought in are added (below the root too) and the measure is
// raised by what it may have added. The kinds may then name one the tree
// no longer holds and the measure may exceed the tree's, never the
// reverse, which is all their readers ask: a kind not there is not in the
// tree, and a measure within the limits is the tree's within them.
void take_change(TreeFacts& facts, const FactsChange& change) {
  if (!facts.known) return;
  for (std::uint8_t i = 0; i < change.added_count; ++i) {
    facts.kinds.add(change.added[i]);
    facts.kinds_below.add(change.added[i]);
    // Counted forms are those of every node brought in, in its place.
    if (change.forms_counted) continue;
    facts.forms |= forms_brought_by(change.added[i]);
    // A literal brought in may be of any form.
    if (change.added[i] == Kind::Literal) facts.literal_forms = ~std::uint32_t{0};
    // So may a call be of any name.
    if (change.added[i] == Kind::Function) facts.call_names = ~std::uint64_t{0};
  }
  if (change.forms_counted) {
    facts.literal_forms |= change.literal_forms;
    facts.forms |= change.forms;
    facts.call_names |= change.call_names;
  }
  facts.measure.nodes += change.nodes;
  facts.measure.depth += change.depth;
}

// Runs one row's rewrite of `x`, which it consumes. On the second run of a
// refused statement a refusal keeps `x` as it was and becomes a note; any
// other failure stands. `x` and the rewrite's argument are references, so
// the node is moved once, into the row's function.
template <typename Rewrite>
Result<Expression> rewrite_keeping_refusals(Expression&& x, const StatementContext& context,
                                            Rewrite&& rewrite) {
  if (!context.keep_refused) return rewrite(std::move(x));
  Expression kept = x;
  Result<Expression> done = rewrite(std::move(x));
  if (done.ok() || done.error().kind != ErrorKind::Unsupported) return done;
  note_refusal(context, Refusal{std::move(done).error(), kept});
  return kept;
}

// Whether a node row looking at `kinds` can find anything in `statement`.
// After a rewrite that may change the shape, the facts are unknown but keep
// the kinds the tree held before it: a row whose kinds were there runs
// without asking again (a rewrite seldom removes a kind). A row whose kinds
// were not there is decided on the tree as it is now, measured again (one
// walk that counts, cheaper than a rewrite's walk); the rows after it are
// decided on those facts until the next rewrite that may change the shape.
// (A check or statement row looks at little more than the top of the tree:
// on unknown facts it runs.) `every_kind` says that the row looks at every
// kind; `wrapped`, that its walk shows it records under its kinds that are
// not in the facts.
inline bool may_find(const RowKinds& kinds, bool every_kind, bool wrapped, const Expression& statement,
                     TreeFacts& facts) {
  if (every_kind || wrapped) return true;
  if (facts.known) return kinds.met_in(facts.kinds);
  if (kinds.met_in(facts.kinds)) return true;
  measure_again(statement, facts);
  return !facts.known || kinds.met_in(facts.kinds);
}

// Whether the statement holds one of the kinds a row needs (every statement
// does for a row that names none). Known facts decide. After a rewrite that
// may change the shape, a kind the tree held before is taken as still there
// (a rewrite seldom removes a kind), and a kind it did not hold is looked
// for in the tree as it is now, measured again: the rows after it are then
// decided on facts until the next such rewrite.
inline bool holds_needed(const RowKinds& needs, const Expression& statement, TreeFacts& facts) {
  if (needs.none() || needs.met_in(facts.kinds)) return true;
  if (facts.known) return false;
  measure_again(statement, facts);
  return !facts.known || needs.met_in(facts.kinds);
}

// The callback of one walk shared by consecutive node rows. Each row's
// callback sees the nodes of its kinds, in row order. The rows of a
// dialect's per-node transform leave alone the nodes that record a source
// dialect and schema-qualified calls, and one of them at most handles a
// node: a replacement is not transformed again.
// With `Traced`, each row's node is also compared with a copy of it taken
// before the row, so that the rows that changed a node are known exactly.
template <bool Traced>
class RowsCallback final : public NodeCallback {
 public:
  RowsCallback(std::span<const StagePlan::Entry> entries, const StagePlan::Contexts& contexts,
               std::span<const WalkRow> rows, const PlanStep& step, bool dialect_transform, bool measures)
      : entries_(entries),
        contexts_(contexts),
        rows_(rows),
        dialect_transform_(dialect_transform),
        measures_(measures) {
    // A node of no row's kinds passes every row untouched: the engine need
    // not hand it over. A row that looks at every kind sees every node.
    if (!step.every_kind) look_only_at(step.kinds);
  }

  Result<Expression> operator()(Expression node) override {
    if (dialect_transform_) {
      if (node_source_dialect(node)) return node;
      if (const auto* f = node.get_if<Kind::Function>(); f && !f->qualified_name.empty()) return node;
    }
    const Kind handed = node.kind();
    bool reshaped = false;
    // What the one row that may change the shape said it brought in, when
    // it said (`FactsChange`): then the node it handed back is not measured.
    FactsChange said;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const StagePlan::Entry& entry = entries_[rows_[i].entry];
      const PassRow& row = *entry.row;
      if (!rows_[i].every_kind && !row.kinds.has(node.kind())) continue;
      const UntouchedWatch watch(node);
      const StatementContext& context = *contexts_[entry.context];
      Expression before;
      if constexpr (Traced) before = node;
      Result<Expression> done = rewrite_keeping_refusals(
          std::move(node), context, [&](Expression&& x) { return row.node(std::move(x), context); });
      if (!done.ok()) return std::move(done).pass_error();
      node = std::move(done).value();
      if (!watch.was_untouched(node)) {
        const std::uint64_t bit = i < 64 ? std::uint64_t{1} << i : ~std::uint64_t{0};
        changed_rows |= bit;
        if (!row.keeps_shape) {
          said = reshaped ? FactsChange{} : context.facts_change;
          reshaped = true;
        }
        if constexpr (Traced) {
          if (!(node == before)) differed_rows |= bit;
        }
      }
      if (context.facts_change.known) context.facts_change.clear();
      if (dialect_transform_) break;
    }
    if (reshaped && measures_ && !gave_up_) note_reshaped(node, handed, said);
    return node;
  }

  // What the nodes handed back by rows that may change the shape bring into
  // the tree: the facts of each such node's subtree as a whole. Added to
  // facts that were known before the walk, they keep them true in the sense
  // `take_change` keeps them: every kind the tree now holds is named, and the
  // measure is no less than the tree's (each node handed back adds at most
  // its own nodes, and lengthens a path by at most its own depth and the
  // level of a connector chain it may break).
  void add_reshaped_to(TreeFacts& facts) const {
    if (added_kinds_) {
      facts.kinds = facts.kinds | *added_kinds_;
      facts.kinds_below = facts.kinds_below | *added_kinds_;
    }
    facts.literal_forms |= added_literal_forms_;
    facts.forms |= added_forms_;
    facts.call_names |= added_call_names_;
    facts.measure.nodes += added_.nodes;
    facts.measure.depth += added_.depth;
  }

  // Whether the nodes handed back that were measured came to more nodes
  // than the tree had before the walk (nested rewrites, each measured
  // whole): the tree is then better measured again, once, and the measuring
  // stopped there.
  bool gave_up() const { return gave_up_; }
  std::uint64_t measure_limit = ~std::uint64_t{0};

  // Whether the row at `i` may have changed a node: a row that was handed
  // none, or handed back each node it was handed untouched, left the tree
  // as it was.
  bool changed(std::size_t i) const { return (changed_rows >> (i < 64 ? i : 63)) & 1; }
  std::uint64_t changed_rows = 0;
  // Traced: whether the row at `i` handed back a node that differs from the
  // one it was handed.
  bool differed(std::size_t i) const { return (differed_rows >> (i < 64 ? i : 63)) & 1; }
  std::uint64_t differed_rows = 0;

 private:
  void note_reshaped(const Expression& node, Kind handed, const FactsChange& said) {
    if (!added_kinds_) added_kinds_.emplace();
    if (said.known) {
      // The row said what it brought in over the node it was handed, whose
      // subtree the facts counted already: that stands for a measure.
      for (std::uint8_t i = 0; i < said.added_count; ++i) {
        added_kinds_->add(said.added[i]);
        if (said.added[i] == Kind::Literal) added_literal_forms_ = ~std::uint32_t{0};
        if (said.added[i] == Kind::Function) added_call_names_ = ~std::uint64_t{0};
        added_forms_ |= forms_brought_by(said.added[i]);
      }
      added_.nodes += said.nodes;
      added_.depth += said.depth;
    } else {
      TreeFacts below;
      measure_kinds_below_root(node, below);
      *added_kinds_ = *added_kinds_ | below.kinds;
      added_literal_forms_ |= below.literal_forms;
      added_forms_ |= below.forms;
      added_call_names_ |= below.call_names;
      added_.nodes += below.measure.nodes;
      added_.depth += below.measure.depth;
    }
    // A node given back for a truth value may stand where a condition is
    // read (its root is taken as a value by the measure).
    if (kTruthValuedKinds.has(handed)) added_kinds_->add(kMisplacedTruthKind);
    // A truth value handed back may be an aggregate's argument.
    if (kAggregatedTruthRoots.has(node.kind())) added_kinds_->add(kAggregatedTruthKind);
    // What the node's parent holds in its place may be a form too.
    added_forms_ |= forms_in_place_of(node.kind());
    added_.depth += 1;
    gave_up_ = added_.nodes > measure_limit;
  }

  // Made by the first node handed back that may change the shape: most
  // walks change nothing, and a walk need not clear a set for them.
  std::optional<KindSet> added_kinds_;
  std::uint32_t added_literal_forms_ = 0;
  std::uint32_t added_forms_ = 0;
  std::uint64_t added_call_names_ = 0;
  AstMeasure added_;
  bool gave_up_ = false;
  std::span<const StagePlan::Entry> entries_;
  const StagePlan::Contexts& contexts_;
  std::span<const WalkRow> rows_;
  bool dialect_transform_;
  // Whether the nodes handed back by rows that may change the shape are
  // measured (`add_reshaped_to`): where the facts were known before the walk.
  bool measures_;
};

// The name a row is traced by: "pipeline.name" for a dialect pipeline's row.
std::string entry_name(const StagePlan::Entry& entry) {
  std::string name;
  if (!entry.pipeline.empty()) {
    name += entry.pipeline;
    name += '.';
  }
  name += entry.row->name;
  return name;
}

// Runs the node rows of the walk `step` (built, one walk mode) in one walk
// over `statement`, which is left as they leave it (after a failure, it is
// not to be read). `Traced`: the rows that changed a node are added to
// `trace`.
template <bool Traced>
Status run_node_rows(std::span<const StagePlan::Entry> entries, const StagePlan::Contexts& contexts,
                     const PlanSteps& plan, const PlanStep& step, Expression& statement, TreeFacts& facts,
                     bool& forgot, [[maybe_unused]] ChangeTrace* trace) {
  const std::span<const WalkRow> rows(plan.walk_rows.data() + step.rows_begin,
                                      step.rows_end - step.rows_begin);
  const PassRow& first = *entries[step.entry].row;
  // Known facts have decided already (`has_work`). Otherwise each row is
  // asked, as a walk per row would ask it: a row whose kinds the tree did
  // not hold measures a tree whose facts are unknown, so the rows after the
  // walk are decided on facts again.
  if (!facts.known) {
    bool may = false;
    for (const WalkRow& r : rows) {
      may = may_find(r.kinds, r.every_kind, r.wrapped, statement, facts) || may;
    }
    if (!may) return {};
  }
  RowsCallback<Traced> callback(entries, contexts, rows, step, first.stage == Stage::DialectNodes,
                                facts.known);
  callback.measure_limit = facts.measure.nodes;
  // A walk whose kinds the root has may find them at the root only: the
  // kinds below the root, known with the facts, tell (asked by the words of
  // the walk's kinds alone).
  const bool root_only = step.tree_nodes_only && facts.known && step.kinds.has(statement.kind()) &&
                         !meets(step.kinds_test, facts.kinds_below);
  auto walk = [&]() -> Status {
    if (root_only) {
      // Nothing below the root is of the walk's kinds, so the walk would
      // hand the callback the root alone: it is handed that without a walk.
      return stack::grow_stack([&]() -> Status { return callback.apply(statement); });
    }
    Result<Expression> walked = transform(std::move(statement), callback);
    if (!walked.ok()) return std::move(walked).error();
    statement = std::move(*walked);
    return {};
  };
  Status result = walk();
  // Once a row that may change the shape changed a node, known facts take
  // in what the nodes it handed back hold, so they stay known; unknown
  // facts stay unknown. A walk per row would then have measured the tree
  // again before a later row whose kinds the tree did not hold before the
  // walk (the walk leaves `facts.kinds` as they were): the shared walk
  // measures it once after the walk in that case, so the rows after it are
  // decided on facts.
  // A walk in which no row changed a node (the common case) has nothing to
  // add to the facts.
  bool changed = false;
  bool measure = false;
  for (std::size_t i = 0; callback.changed_rows && i < rows.size(); ++i) {
    const PassRow& row = *entries[rows[i].entry].row;
    if (changed && !rows[i].every_kind && !rows[i].wrapped && !rows[i].kinds.met_in(facts.kinds)) {
      measure = true;
    }
    if (callback.changed(i) && !row.keeps_shape) changed = true;
  }
  if (changed) {
    if (facts.known && !callback.gave_up()) {
      callback.add_reshaped_to(facts);
      measure = false;
    } else {
      forget(facts);
    }
    forgot = true;
  }
  if (!result.ok()) return result;
  if constexpr (Traced) {
    for (std::size_t i = 0; i < rows.size(); ++i)
      trace->row(entry_name(entries[rows[i].entry]), callback.differed(i));
  }
  if (changed && measure) measure_again(statement, facts);
  // Unsupported findings the lenient steps kept are failures of the stage
  // from raise on, and notes below it (the child stays as the run left it).
  if (!callback.unsupported.empty()) {
    const StatementContext& context = *contexts[entries[rows.front().entry].context];
    if (!context.lenient()) return std::move(callback.unsupported.front());
    for (const Error& error : callback.unsupported) note_refusal(context, error);
  }
  return {};
}

// The end of the group of node rows that starts at `i`: the following built
// node rows of the same stage and walk that may share it (a dialect's
// per-node rows always share one walk). A row that needs kinds of the
// statement walks alone, so that the walk is skipped without them.
std::size_t node_group_end(std::span<const StagePlan::Entry> entries, std::size_t i) {
  const PassRow& first = *entries[i].row;
  std::size_t j = i + 1;
  if (!first.needs.empty()) return j;
  for (; j < entries.size(); ++j) {
    const PassRow& row = *entries[j].row;
    if (row.pending && row.action == Action::Node) continue;
    if (!built_node_row(row) || row.stage != first.stage || entries[j].pipeline != entries[i].pipeline ||
        !row.needs.empty()) {
      break;
    }
    const bool same_transform = first.stage == Stage::DialectNodes && row.stage == Stage::DialectNodes;
    if (!same_transform && !row.shares_walk) break;
  }
  return j;
}

// `kinds` without `Function`.
KindSet without_calls(const KindSet& kinds) {
  KindSet out;
  for (std::size_t k = 0; k < kKindCount; ++k) {
    const Kind kind = static_cast<Kind>(k);
    if (kind != Kind::Function && kinds.has(kind)) out.add(kind);
  }
  return out;
}

RowKinds row_kinds(const KindSet& kinds) {
  RowKinds out{.set = &kinds};
  std::uint8_t n = 0;
  for (std::size_t k = 0; k < kKindCount; ++k) {
    if (!kinds.has(static_cast<Kind>(k))) continue;
    if (n == out.few.size()) return out;
    out.few[n++] = static_cast<Kind>(k);
  }
  out.count = n;
  return out;
}

// Splits the rows of the walk `step` over `entries[begin, end)` into those
// that name the forms they need and those that do not (`PlanStep::formed`),
// where the first are few enough.
void set_formed_rows(std::span<const StagePlan::Entry> entries, std::size_t begin, std::size_t end,
                     PlanStep& step) {
  KindSet unformed;
  PlanStep::FormedRow formed[PlanStep::kFormedRows];
  std::uint8_t count = 0;
  for (std::size_t j = begin; j < end; ++j) {
    const PassRow& member = *entries[j].row;
    if (member.pending) continue;
    if (!member.forms) {
      unformed = unformed | member.kinds;
      continue;
    }
    if (count == PlanStep::kFormedRows) return;
    formed[count++] = PlanStep::FormedRow{kind_test(member.kinds), member.forms};
  }
  step.formed_count = count;
  step.unformed_test = kind_test(unformed);
  for (std::uint8_t f = 0; f < count; ++f) step.formed[f] = formed[f];
}

// The steps of `entries`, in order, for the pair `read` to `write`: pending
// rows and rows on the text have none.
PlanSteps make_steps(std::span<const StagePlan::Entry> entries, DialectType read, DialectType write) {
  PlanSteps out;
  std::size_t i = 0;
  while (i < entries.size()) {
    const PassRow& row = *entries[i].row;
    if (row.pending || row.action == Action::Text) {
      if (!row.pending) out.text_entries.push_back(static_cast<std::uint32_t>(i));
      ++i;
      continue;
    }
    // A node row that needs kinds walks alone; the pair may narrow them.
    const KindSet* pair_needs = nullptr;
    if (row.action == Action::Node && row.pair_work && !row.needs.empty()) {
      const PairWork work = row.pair_work(read, write);
      if (!work.any) {
        // No statement has work for the row.
        if (work.kinds.empty()) {
          ++i;
          continue;
        }
        out.pair_needs.push_back(std::make_unique<const KindSet>(work.kinds));
        pair_needs = out.pair_needs.back().get();
      }
    }
    PlanStep step{.entry = static_cast<std::uint32_t>(i)};
    if (row.action != Action::Node) {
      step.every_kind = row.kinds.empty();
      step.tests_kinds = !step.every_kind && row.action != Action::Pipeline;
      step.kinds_test = kind_test(row.kinds);
      // A statement row that looks at every kind may say what it has work
      // on for the pair: tested as its kinds would be.
      if (row.action == Action::Statement && row.pair_work && step.every_kind) {
        const PairWork work = row.pair_work(read, write);
        if (!work.any) {
          step.every_kind = false;
          step.tests_kinds = true;
          step.kinds_test = kind_test(work.kinds);
          step.literal_forms = work.literal_forms;
          step.work_forms = work.forms;
        }
      }
      // A statement row that needs kinds besides its own is skipped on known
      // facts without one of them, as a node row is; on unknown facts it
      // runs and its function looks.
      step.needs = row.action == Action::Statement && !row.needs.empty();
      step.needs_test = kind_test(row.needs);
      step.forms = row.action == Action::Pipeline ? 0 : row.forms;
      step.frame = row.action == Action::Pipeline;
      out.steps.push_back(step);
      ++i;
      continue;
    }
    const std::size_t end = node_group_end(entries, i);
    step.rows_begin = static_cast<std::uint32_t>(out.walk_rows.size());
    step.tree_nodes_only = true;
    bool always = false;
    KindSet needs;
    // Whether every row handed calls names the calls it changes, and their
    // classes.
    bool calls_named = true;
    std::uint64_t calls = 0;
    // Whether every row of the walk names the forms it needs, and those forms.
    bool forms_named = true;
    std::uint32_t forms = 0;
    for (std::size_t j = i; j < end; ++j) {
      const PassRow& member = *entries[j].row;
      if (member.pending) continue;
      const KindSet& member_needs = pair_needs && j == i ? *pair_needs : member.needs;
      forms_named = forms_named && member.forms != 0;
      forms |= member.forms;
      const bool every_kind = member.kinds.empty();
      const bool wrapped = member.kinds.intersects(kWrappedRecordKinds);
      out.walk_rows.push_back(WalkRow{static_cast<std::uint32_t>(j), row_kinds(member.kinds), every_kind,
                                      wrapped, row_kinds(member_needs)});
      step.every_kind = step.every_kind || every_kind;
      step.tree_nodes_only = step.tree_nodes_only && !every_kind && !wrapped;
      always = always || every_kind || wrapped;
      step.kinds = step.kinds | member.kinds;
      step.needs = step.needs || !member_needs.empty();
      if (!member_needs.empty()) step.needs_otherwise = member.needs_otherwise;
      needs = needs | member_needs;
      if (member.kinds.has(Kind::Function)) {
        calls_named = calls_named && member.calls != 0;
        calls |= member.calls;
      }
    }
    step.rows_end = static_cast<std::uint32_t>(out.walk_rows.size());
    step.forms = forms_named ? forms : 0;
    step.tests_kinds = !always;
    step.kinds_test = kind_test(step.kinds);
    step.needs_test = kind_test(needs);
    if (step.tests_kinds && step.kinds.has(Kind::Function) && calls_named) {
      step.calls = calls;
      step.uncalled_test = kind_test(without_calls(step.kinds));
    }
    if (step.tests_kinds && !step.calls && !forms_named && forms) set_formed_rows(entries, i, end, step);
    out.steps.push_back(step);
    i = end;
  }
  out.masks = step_masks(out.steps);
  return out;
}

std::string planned_name(const StagePlan::Entry& entry) {
  const PassRow& row = *entry.row;
  std::string name = entry_name(entry);
  if (row.pending) {
    name += " (pending)";
  } else if (!row.pending_parts.empty()) {
    name += " (pending parts: ";
    for (std::size_t i = 0; i < row.pending_parts.size(); ++i) {
      if (i) name += ", ";
      name += row.pending_parts[i];
    }
    name += ')';
  }
  return name;
}

}  // namespace

void add_note(const StatementContext& context, std::string note) {
  std::vector<std::string>& notes = *context.notes;
  if (std::find(notes.begin(), notes.end(), note) == notes.end()) notes.push_back(std::move(note));
}

void note_refusal(const StatementContext& context, const Error& refusal) {
  if (context.gathers_notes()) add_note(context, refusal.to_string());
}

namespace {

// The refusals about one node the statement's run kept, for generation;
// none where there are none (the common run).
const std::vector<Refusal>* kept_refusals(const StatementContext& context) {
  return context.noted_constructs && !context.noted_constructs->empty() ? context.noted_constructs : nullptr;
}

}  // namespace

void note_construct(const StatementContext& context, const Refusal& refusal) {
  if (context.noted_constructs && refusal.construct) context.noted_constructs->push_back(refusal);
}

void note_refusal(const StatementContext& context, const Refusal& refusal) {
  if (context.gathers_notes()) add_note(context, refusal.error.to_string());
  note_construct(context, refusal);
}

Status refuse(const StatementContext& context, Error refusal) {
  if (!context.lenient()) return refusal;
  note_refusal(context, refusal);
  return {};
}

Status run_check(CheckFn check, ErrorLevel least_level, const Expression& statement,
                 const StatementContext& context) {
  if (least_level != ErrorLevel::Raise || !context.gathers_notes()) {
    Status found = check(statement, context, context.options);
    // A check that refuses at every level only notes under ignore and warn.
    if (found.ok() || !context.lenient() || found.error().kind != ErrorKind::Unsupported) return found;
    note_refusal(context, found.error());
    return {};
  }
  // The check looks as it does under raise; what it finds is a note. Only
  // the options it judges under change, so the context is not copied.
  TranspileOptions raised = context.options;
  raised.unsupported_level = ErrorLevel::Raise;
  Status found = check(statement, context, raised);
  if (found.ok() || found.error().kind != ErrorKind::Unsupported) return found;
  add_note(context, found.error().to_string());
  return {};
}

namespace {

// The registry rows of the plan of one pair, in running order, with the
// context each sees (the pair's, the read or the write pipeline's) and its
// frame: the plan's entries. Which rows apply depends only on the pair, the
// unsupported level, whether notes are gathered and pretty printing, so the
// entries of each plan are made once and a call of the same kind takes them
// instead of asking every row of the registry again.
struct PlanKey {
  DialectType read;
  DialectType write;
  ErrorLevel level;
  bool notes;
  bool pretty;
  bool operator==(const PlanKey&) const = default;
};

PlanKey plan_key(const StatementContext& context) {
  return PlanKey{context.read_kind(), context.write_kind(), context.options.unsupported_level,
                 context.gathers_notes(), context.options.pretty};
}

// The entries of a plan and its steps over them.
struct CachedPlan {
  std::vector<StagePlan::Entry> rows;
  PlanSteps steps;
};

// The write pipeline's context is the pair's: both name the write dialect.
std::vector<StagePlan::Entry> plan_rows(const StatementContext& context,
                                        const StatementContext& read_pipeline) {
  std::vector<StagePlan::Entry> out;
  out.reserve(pair_rows().size());
  for (const PassRow* row : pair_rows()) {
    if (!row_applies(*row, context)) continue;
    out.push_back(StagePlan::Entry{row, StagePlan::kPairContext, {}});
    if (row->action != Action::Pipeline) continue;
    const bool read = row->stage == Stage::ReadPipeline;
    const StatementContext& inner = read ? read_pipeline : context;
    // A pipeline's rows keep their own conditions: a per-node transform
    // that writes its dialect's spellings names that dialect as `write`,
    // so the read pipeline of another target passes it over.
    for (const PassRow* member : pipeline_rows(inner.pipeline)) {
      if (!row_applies(*member, inner)) continue;
      out.push_back(StagePlan::Entry{
          member, read ? StagePlan::kReadPipelineContext : StagePlan::kWritePipelineContext, row->name});
    }
  }
  return out;
}

// The read pipeline's context: the pair's, naming the read dialect as the
// pipeline's.
StatementContext read_pipeline_of(const StatementContext& context) {
  StatementContext out = context;
  out.pipeline = context.read_kind();
  return out;
}

CachedPlan make_plan(const StatementContext& context) {
  CachedPlan plan{plan_rows(context, read_pipeline_of(context)), {}};
  plan.steps = make_steps(plan.rows, context.read_kind(), context.write_kind());
  return plan;
}

// A plan made for `slot`, published there unless another thread's came
// first (the loser's copy is dropped). Out of line: the common call finds
// its plan made and needs none of this.
[[gnu::noinline]] const CachedPlan* publish_plan(std::atomic<const CachedPlan*>& slot,
                                                 const StatementContext& context) {
  auto fresh = std::make_unique<CachedPlan>(make_plan(context));
  const CachedPlan* expected = nullptr;
  if (slot.compare_exchange_strong(expected, fresh.get(), std::memory_order_acq_rel)) return fresh.release();
  return expected;
}

// The rows of each plan and its steps, made the first time a call of its kind asks and
// kept for the process: a table of write-once slots, one per pair, level,
// notes and pretty printing, shared by every thread. Two threads that make
// the same plan at once both build it; the first to publish wins and the
// other's copy is dropped, so a slot never changes once set. Null for a
// call whose level the table keeps no slot for.
const CachedPlan* cached_plan(const StatementContext& context) {
  constexpr std::size_t kLevels = 4;
  constexpr std::size_t kSlots = kDialectCount * kDialectCount * kLevels * 4;
  static std::atomic<const CachedPlan*> plans[kSlots];
  const PlanKey key = plan_key(context);
  const std::size_t level = static_cast<std::size_t>(key.level);
  if (level >= kLevels) [[unlikely]]
    return nullptr;
  const std::size_t slot =
      ((static_cast<std::size_t>(key.read) * kDialectCount + static_cast<std::size_t>(key.write)) * kLevels +
       level) *
          4 +
      (key.notes ? 2 : 0) + (key.pretty ? 1 : 0);
  if (const CachedPlan* made = plans[slot].load(std::memory_order_acquire)) [[likely]]
    return made;
  return publish_plan(plans[slot], context);
}

}  // namespace

StagePlan::StagePlan(const StatementContext& context) : StagePlan(StatementContext(context)) {}

StagePlan::StagePlan(StatementContext&& context)
    : own_context_(std::move(context)), context_(&*own_context_), contexts_{context_, nullptr, context_} {
  own_context_->pipeline = own_context_->write_kind();
  take_registry_plan();
}

StagePlan::StagePlan(StatementContext& context, Borrowed)
    : context_(&context), contexts_{&context, nullptr, &context} {
  context.pipeline = context.write_kind();
  take_registry_plan();
}

void StagePlan::take_registry_plan() {
  if (const CachedPlan* plan = cached_plan(*context_)) [[likely]] {
    entries_ = plan->rows;
    steps_ = &plan->steps;
    return;
  }
  // Not a level the table has a slot for: made afresh for the call.
  CachedPlan own = make_plan(*context_);
  own_entries_ = std::move(own.rows);
  entries_ = own_entries_;
  own_steps_ = std::make_unique<const PlanSteps>(std::move(own.steps));
  steps_ = own_steps_.get();
}

StagePlan::StagePlan(const StatementContext& context, std::span<const PassRow* const> rows)
    : own_context_(context), context_(&*own_context_), contexts_{context_, nullptr, context_} {
  own_context_->pipeline = context.write_kind();
  for (const PassRow* row : rows) {
    if (dialect_row(*row) || !row_applies(*row, *context_)) continue;
    own_entries_.push_back(Entry{row, kPairContext, {}});
    if (row->action != Action::Pipeline) continue;
    const bool read = row->stage == Stage::ReadPipeline;
    const StatementContext& inner = read ? read_pipeline() : *context_;
    for (const PassRow* member : rows) {
      if (dialect_row(*member) && row_in_pipeline(*member, inner.pipeline) && row_applies(*member, inner)) {
        own_entries_.push_back(Entry{member, read ? kReadPipelineContext : kWritePipelineContext, row->name});
      }
    }
  }
  entries_ = own_entries_;
  own_steps_ =
      std::make_unique<const PlanSteps>(make_steps(entries_, context.read_kind(), context.write_kind()));
  steps_ = own_steps_.get();
}

StagePlan::~StagePlan() = default;

const StatementContext& StagePlan::read_pipeline() const {
  if (!read_pipeline_) {
    // Made in its place: the pair's context, naming the read dialect as the
    // pipeline's (as `read_pipeline_of` gives it).
    read_pipeline_.emplace(*context_);
    read_pipeline_->pipeline = context_->read_kind();
    contexts_[kReadPipelineContext] = &*read_pipeline_;
  }
  return *read_pipeline_;
}

namespace {

// Runs the steps of `entries` in order over `statement`, which is left as
// they leave it (after a failure, it is not to be read); `limits` are the
// budget of the dialect pipelines' frames. A context whose place in
// `contexts` is empty is made by `owner` when a row that sees it runs.
Status run_entries(std::span<const StagePlan::Entry> entries, const StagePlan::Contexts& contexts,
                   const StagePlan* owner, const PlanSteps& plan, Expression& statement, TreeFacts& facts,
                   const ComplexityGuardOptions& limits) {
  ChangeTrace* const trace = contexts[StagePlan::kPairContext]->trace;
  // On known facts the steps with work come from the masks, worked out once
  // for the facts: they stay good until a rewrite makes the facts unknown
  // (the facts are measured again only after that).
  // `ahead` holds the steps with work from the current one on, each taken
  // out as it is reached.
  const std::size_t count = plan.steps.size();
  const bool masks_made = plan.masks.made;
  bool masked = false;
  std::uint64_t ahead = 0;
  std::uint64_t needs_met = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (facts.known && masks_made) {
      if (!masked) {
        std::uint64_t with_work = steps_with_work(plan.masks, facts, needs_met);
        // A pipeline's frame checks the budget alone, which facts within the
        // limits pass (as below).
        if ((!limits.max_ast_nodes && !limits.max_ast_depth) || within_ast_budget(facts.measure, limits)) {
          with_work &= ~plan.masks.frames;
        }
        ahead = with_work & (~std::uint64_t{0} << i);
        masked = true;
      }
      if (!ahead) break;
      i = static_cast<std::size_t>(std::countr_zero(ahead));
      ahead &= ahead - 1;
    } else if (facts.known && !has_work(plan.steps[i], facts)) {
      // On known facts, a step that can have no work costs this test alone.
      continue;
    }
    const PlanStep& step = plan.steps[i];
    const StagePlan::Entry& entry = entries[step.entry];
    const PassRow& row = *entry.row;
    const StatementContext* seen = contexts[entry.context];
    if (!seen) [[unlikely]]
      seen = &owner->read_pipeline();
    const StatementContext& context = *seen;
#ifndef NDEBUG
    // Builds with assertions on check that no stage leaves a slot empty.
    const std::size_t empty_before = empty_nested_slots(statement).count;
    auto check_slots = [&]() -> Result<void> {
      const EmptySlots after = empty_nested_slots(statement);
      if (after.count <= empty_before) return {};
      return Error::internal("the stage " + std::string(row.name) + " left an empty slot: " + after.first);
    };
#endif
    if (step.walk()) {
      // A row that needs kinds walks alone: without them the walk is not
      // taken. Facts that asking made known decide the walk's kinds too.
      if (!facts.known) {
        if (step.needs && !holds_needed(plan.walk_rows[step.rows_begin].needs, statement, facts) &&
            !(step.needs_otherwise && step.needs_otherwise(statement, facts))) {
          continue;
        }
        if (facts.known && !has_work(step, facts)) continue;
      } else if (step.needs_otherwise &&
                 !(masks_made ? (needs_met >> i) & 1 : meets(step.needs_test, facts.kinds)) &&
                 !step.needs_otherwise(statement, facts)) {
        // Known facts lack the row's needs, and its own test finds no work.
        continue;
      }
      bool forgot = false;
      Status walked =
          trace ? run_node_rows<true>(entries, contexts, plan, step, statement, facts, forgot, trace)
                : run_node_rows<false>(entries, contexts, plan, step, statement, facts, forgot, nullptr);
      if (forgot) masked = false;
      TW_CHECK(walked);
#ifndef NDEBUG
      TW_CHECK(check_slots());
#endif
      continue;
    }
    switch (row.action) {
      case Action::Pipeline:
        // A dialect's pipeline starts with the generation budget check. A
        // tree whose facts are unknown is measured to the end first, so the
        // kinds below its root come with its facts and the check is a
        // comparison (a tree past a limit is measured again for the error).
        // Without limits, or on known facts within them, there is nothing
        // to check.
        if (!limits.max_ast_nodes && !limits.max_ast_depth) break;
        if (!facts.known) measure_again(statement, facts);
        if (facts.known && within_ast_budget(facts.measure, limits)) break;
        TW_CHECK(check_generation_ast_budget(statement, limits, facts));
        break;
      // A check or a statement rewrite that reached here runs: known facts
      // hold its kinds, and after a rewrite that may change the shape it
      // looks at little more than the top of the tree.
      case Action::Check: {
        // A check may spare a walk that the statement's known facts answer.
        context.facts = facts.known ? &facts : nullptr;
        Status checked = run_check(row.check, row.least_level, statement, context);
        context.facts = nullptr;
        TW_CHECK(std::move(checked));
        break;
      }
      case Action::Statement: {
        const UntouchedWatch watch(statement);
        const Expression before = trace ? statement : Expression();
        context.facts = &facts;
        context.facts_change.clear();
        Result<Expression> done =
            rewrite_keeping_refusals(std::move(statement), context,
                                     [&](Expression&& x) { return row.statement(std::move(x), context); });
        context.facts = nullptr;
        if (!done.ok()) return std::move(done).pass_error();
        statement = std::move(done).value();
        const bool kept = watch.was_untouched(statement);
        if (!row.keeps_shape && !kept) {
          if (context.facts_change.known) {
            take_change(facts, context.facts_change);
          } else {
            forget(facts);
          }
          masked = false;
        }
        // What the row said is for this change alone.
        context.facts_change.clear();
        if (trace) trace->row(entry_name(entry), !kept && !(statement == before));
        break;
      }
      case Action::Node:
      case Action::Text:
        break;
    }
#ifndef NDEBUG
    TW_CHECK(check_slots());
#endif
  }
  return {};
}

}  // namespace

Result<std::string> transpile_statement(const StagePlan& plan, Expression statement, TreeFacts& facts) {
  const StatementContext& context = plan.context();
  TW_CHECK(run_entries(plan.entries(), plan.contexts(), &plan, plan.steps(), statement, facts,
                       context.options.limits));
  // The common call, with the call's settings and no notes, goes straight
  // to generation, and without rows on the text its result is the call's.
  const bool settled = context.generation && !context.gathers_notes();
  if (plan.steps().text_entries.empty()) {
    return settled
               ? generate_sql_under(*context.generation, statement, facts, nullptr, kept_refusals(context))
               : generate_transpiled(context, statement, facts);
  }
  TW_TRY(std::string text,
         settled ? generate_sql_under(*context.generation, statement, facts, nullptr, kept_refusals(context))
                 : generate_transpiled(context, statement, facts));
  for (const std::uint32_t i : plan.steps().text_entries) {
    const StagePlan::Entry& entry = plan.entries()[i];
    if (!context.trace) {
      text = entry.row->text(std::move(text));
      continue;
    }
    std::string before = text;
    text = entry.row->text(std::move(text));
    context.trace->row(entry_name(entry), text != before);
  }
  return text;
}

Result<std::string> transpile_statement(const StagePlan& plan, Expression statement, TreeFacts&& facts) {
  return transpile_statement(plan, std::move(statement), facts);
}

Result<Expression> run_dialect_transform(const Dialect& dialect, Expression statement,
                                         const TranspileOptions& options) {
  StatementContext context{dialect, dialect, options};
  context.pipeline = dialect.dialect_type;
  std::vector<StagePlan::Entry> entries;
  for (const PassRow* row : pipeline_rows(dialect.dialect_type)) {
    entries.push_back(StagePlan::Entry{row, StagePlan::kPairContext, "dialect_pipeline"});
  }
  const PlanSteps steps = make_steps(entries, dialect.dialect_type, dialect.dialect_type);
  TreeFacts facts;
  TW_CHECK(check_generation_ast_budget(statement, options.limits, facts));
  const StagePlan::Contexts contexts{&context, &context, &context};
  TW_CHECK(run_entries(entries, contexts, nullptr, steps, statement, facts, options.limits));
  return statement;
}

namespace {

// Generation under the call's settings with its messages made notes. The
// text is handed back as generation gives it, not moved through a second
// result; messages are seldom, so their list is all the rest costs.
Result<std::string> generate_noting_under(const StatementContext& context, const Expression& statement,
                                          const TreeFacts& facts) {
  std::vector<std::string> messages;
  Result<std::string> text =
      generate_sql_under(*context.generation, statement, facts, &messages, kept_refusals(context));
  for (std::string& message : messages) add_note(context, std::move(message));
  return text;
}

}  // namespace

Result<std::string> generate_transpiled(const StatementContext& context, const Expression& statement,
                                        const TreeFacts& facts) {
  if (context.generation) {
    // The call's settings, with the facts standing in for the budget walk
    // as below.
    if (!context.gathers_notes()) {
      return generate_sql_under(*context.generation, statement, facts, nullptr, kept_refusals(context));
    }
    return generate_noting_under(context, statement, facts);
  }
  // The generator's own budget check is the one this would repeat: it is
  // left out for a tree known to be within the limits (nothing else of the
  // generator reads these two limits).
  TranspileOptions options = context.options;
  if (facts.known && within_ast_budget(facts.measure, context.options.limits)) {
    options.limits.max_ast_nodes.reset();
    options.limits.max_ast_depth.reset();
  }
  if (!context.gathers_notes()) {
    const std::vector<Refusal>* kept = kept_refusals(context);
    if (!kept) return generate_sql_with_options(context.write, statement, context.read_kind(), options);
    // The messages go nowhere without notes; the comments take the words of
    // the refusals kept.
    std::vector<std::string> unheard;
    return generate_sql_noting(context.write, statement, context.read_kind(), options, unheard, kept);
  }
  std::vector<std::string> messages;
  Result<std::string> text = generate_sql_noting(context.write, statement, context.read_kind(), options,
                                                 messages, context.noted_constructs);
  for (std::string& message : messages) add_note(context, std::move(message));
  return text;
}

Result<std::string> transpile_statement(const StatementContext& context, Expression statement) {
  return transpile_statement(StagePlan(context), std::move(statement), TreeFacts{});
}

std::vector<std::string> planned_stages(const StatementContext& context) {
  const StagePlan plan(context);
  // The rows on the text run after generation, wherever their stage
  // places them (`transpile_statement`); the others in the plan's order.
  auto on_text = [](const StagePlan::Entry& entry) {
    return entry.row->action == Action::Text || entry.row->stage == Stage::Text;
  };
  std::vector<std::string> names;
  for (const StagePlan::Entry& entry : plan.entries()) {
    if (!on_text(entry)) names.push_back(planned_name(entry));
  }
  names.emplace_back("generate");
  for (const StagePlan::Entry& entry : plan.entries()) {
    if (on_text(entry)) names.push_back(planned_name(entry));
  }
  return names;
}

}  // namespace tarnwick
