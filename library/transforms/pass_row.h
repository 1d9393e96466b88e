// One row of the pass registry: a step of statement transpiling declared as
// data, in the file of the pass it describes.
//
// A row says where the step stands in the fixed order (its stage, and inside
// the stage the rows it runs after or before, each with the reason), when it
// runs (the read and write dialect sets, how they combine, the relation of
// the pair, a trait of the pair read from the dialects' rows, the least
// unsupported level), and what it does: a read-only check, a statement
// pass, a node callback that the transform engine runs, or a frame the
// driver expands (a dialect pipeline). A row whose rule has not landed yet
// is `pending`: it keeps its place and its conditions, the driver skips it,
// and the plan of a statement shows it as "(pending)".
//
// A file declares its row with TW_PASS_ROW at namespace `tarnwick` scope;
// the build collects every such row of the library into the registry
// (passes/gen_registry.py), so a new pass is one file holding the pass and
// its row, and no shared file changes. The collector orders the rows of each
// stage by their `after` and `before` (ties by name) and fails the build on a
// name no row has, a row of another stage, a cycle, or two rows that can
// both run on one statement left unordered.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "dialect_set.h"
#include "dialect_type.h"
#include "dialects/dialect_settings.h"
#include "error.h"
#include "expressions/expression.h"
#include "tree/kind_set.h"

namespace tarnwick {

// The dialect pair and options of one statement (transforms/statement_context.h).
struct StatementContext;
// The options of a transpile call (dialects/transpile_options.h).
struct TranspileOptions;

// Where a row stands, in running order. A dialect pipeline (the read
// dialect's before the source-side passes, the write dialect's after the
// write-side passes) runs the rows of the last two stages whose `dialects`
// hold the pipeline's dialect.
enum class Stage : std::uint8_t {
  Portability,     // checks and preparations of the pair, before any rewrite of a dialect's own
  ReadPipeline,    // the frame of the read dialect's pipeline
  SourceSide,      // passes chosen by the read dialect
  Normalization,   // the cross-dialect normalization
  WriteSide,       // passes chosen by the write dialect
  WritePipeline,   // the frame of the write dialect's pipeline
  FinalWriteSide,  // the last passes of the write dialect
  TargetSupport,   // the checks on the finished tree
  Text,            // on the generated text
  DialectPasses,   // a dialect pipeline's pass list
  DialectNodes,    // a dialect pipeline's per-node transform
};

// How the read and write dialect of a pair must relate.
enum class Relation : std::uint8_t { Any, Same, Different };
// Whether the read dialect must be in `read` and the write dialect in
// `write` (Both), or one of the two is enough (Either).
enum class Match : std::uint8_t { Both, Either };

enum class Action : std::uint8_t {
  Check,      // reads the statement; gives nothing or an error
  Statement,  // takes the statement, gives the rewritten one
  Node,       // a node callback run bottom-up by the transform engine
  Pipeline,   // the frame of a dialect pipeline (ReadPipeline, WritePipeline)
  Text,       // rewrites the generated text
};

// A check judges the statement under `options`: the context's, except for a
// check that fails only from raise on run under warn to gather notes, which
// sees them at raise (passes/driver.h, `run_check`). It reads the unsupported
// level and the message limit from `options` alone, not from the context.
using CheckFn = Status (*)(const Expression& statement, const StatementContext& context,
                           const TranspileOptions& options);
using StatementFn = Result<Expression> (*)(Expression statement, const StatementContext& context);
using NodeFn = Result<Expression> (*)(Expression node, const StatementContext& context);
using TextFn = std::string (*)(std::string text);
// A row whose pairs are a trait of the two dialects rather than a list of
// them: whether it runs for read dialect R and write dialect W, read from
// fields of their rows.
using PairFn = bool (*)(DialectType read, DialectType write);
// What the last measure found of a statement tree (tree/budget.h).
struct TreeFacts;
using NeedsOtherwiseFn = bool (*)(const Expression& statement, const TreeFacts& facts);

// What a statement row can have work on for one pair: a statement whose
// kinds hold one of `kinds`, a literal of one of `literal_forms` (the bits
// of `TreeFacts::literal_forms`) or one of the forms in fields `forms` (the
// bits of `TreeFacts::forms`); any statement at all where `any`.
struct PairWork {
  bool any = false;
  KindSet kinds;
  std::uint32_t literal_forms = 0;
  std::uint32_t forms = 0;
};
using PairWorkFn = PairWork (*)(DialectType read, DialectType write);

// A constraint on a row's place in its stage: the row (by name, of the same
// stage) that it must run after or before, and why.
struct RowOrder {
  std::string_view row;
  std::string_view why;
};

// The constraints of one side of a row: none, one (`{"row", "why"}`) or a
// few (`{{"row", "why"}, {"other", "why"}}`).
class RowOrders {
 public:
  static constexpr std::size_t kMost = 4;

  constexpr RowOrders() = default;
  constexpr RowOrders(std::string_view row, std::string_view why) : items_{RowOrder{row, why}}, count_(1) {}
  constexpr RowOrders(std::initializer_list<RowOrder> orders) {
    if (orders.size() > kMost) throw "a row names at most kMost rows on one side";
    for (const RowOrder& order : orders) items_[count_++] = order;
  }

  constexpr const RowOrder* begin() const { return items_.data(); }
  constexpr const RowOrder* end() const { return items_.data() + count_; }
  constexpr std::size_t size() const { return count_; }
  constexpr bool empty() const { return count_ == 0; }

 private:
  std::array<RowOrder, kMost> items_{};
  std::size_t count_ = 0;
};

struct PassRow {
  std::string_view name;
  Stage stage;
  // Its place inside the stage: the rows it runs after and before, each
  // written as `{"other_row", "the reason"}` (the collector reads them from
  // the source). Two rows that can both run on one statement are ordered.
  RowOrders after = {};
  RowOrders before = {};
  Action action;
  bool pending = false;

  // When it runs, for a pair of read dialect R and write dialect W.
  DialectSet read = DialectSet::all();
  DialectSet write = DialectSet::all();
  Match match = Match::Both;
  Relation relation = Relation::Any;
  ErrorLevel least_level = ErrorLevel::Ignore;
  bool pretty_only = false;
  // With the sets, when the pair's trait is the rule: the row runs only
  // where this says so too (asked as the pair's plan is made, which is
  // kept for the process).
  PairFn pair = nullptr;
  // Rows of a dialect pipeline: the dialects whose pipeline holds the row.
  DialectSet dialects = {};

  // What it does: the function of its action.
  CheckFn check = nullptr;
  StatementFn statement = nullptr;
  NodeFn node = nullptr;
  TextFn text = nullptr;
  // The kinds the row looks at (none listed: any kind). A node callback is
  // called only on nodes of these kinds, and a row is skipped without a walk
  // when the statement holds none of them.
  KindSet kinds = {};
  // A node row's: the kinds a statement must hold for the row to have work,
  // where they are not the kinds its callback is handed (none listed:
  // `kinds` tell): a row handed every SELECT that rewrites only those naming
  // a derived table needs `Subquery`; a row that rewrites every node of some
  // kinds it is handed and others only in a rarer form needs the former and
  // the kinds the facts give the rarer forms. The driver skips the row on a
  // statement without one of them, deciding on the tree as it is now
  // (measured again where a rewrite before left it unknown), so the row's
  // own function never looks. (A check row names what it needs in `kinds`;
  // a statement row names its kinds there and may narrow them here, without
  // a test of its own: on known facts it runs only where the statement holds
  // one of each.)
  KindSet needs = {};
  // A node row that needs kinds may add its own test of a statement whose
  // known facts hold none of them: whether it has work all the same, in a
  // form that lies in a field of a node and that no kind names (read from
  // the facts and the root's own fields, or by a read of the tree that stops
  // at the first node with work, far cheaper than the walk it spares).
  // Without one, `needs` alone decide.
  NeedsOtherwiseFn needs_otherwise = nullptr;
  // Where the pair decides which statements a row can have work on: what
  // that is (`PairWork`), asked once as the pair's plan is made. A statement
  // row that looks at every kind is then skipped on known facts that show
  // none of it, as a row whose `kinds` the statement lacks; a node row that
  // needs kinds needs the pair's kinds in place of its `needs` (its forms
  // are not asked), and a pair whose work is none has no step for it.
  PairWorkFn pair_work = nullptr;
  // A node row handed calls (`Function`) that changes only calls of some
  // names: the classes of those names (`call_name_classes`, tree/budget.h),
  // or 0 for a row that may change a call of any name. On known facts that
  // count no call of these classes, a walk whose rows all name their calls
  // is taken only where the statement holds one of the walk's other kinds.
  std::uint64_t calls = 0;
  // The forms in fields a row needs, one of them at least, where its kinds
  // hold them only seldom (`TreeFacts::forms`, tree/budget.h; none listed:
  // the kinds tell): on known facts that count none of them the driver
  // skips the row (a walk, where each of its rows names forms). A row that
  // names them finds nothing to do on a tree without them.
  std::uint32_t forms = 0;
  // A node row that may share one walk with the node rows before it in its
  // stage (the default is a walk of its own over the whole tree as the rows
  // before it left it). The shared walk offers each node to every row of the
  // walk whose kinds match, in row order, so a row that shares must need
  // only the node it is handed and what lies below it, as every row of the
  // walk left it: it reads nothing above or beside the node, nothing below
  // it that a later row of the walk changes, and the rows before it make no
  // node of its kinds under the node they hand back (they move or copy
  // nodes the walk has seen). A test of the registry runs each shared walk
  // of every pair both ways over the corpus and compares.
  bool shares_walk = false;
  // A rewrite that changes no node count, depth or kind of the tree (it only
  // edits fields of the nodes it sees): what is known of the tree stays
  // good after it, so no walk measures it again (a test of the registry
  // measures the corpus before and after). Its edits bring in no form the
  // facts count in fields (a NOT IN, a `name = value` item, a lateral or
  // named derived table), no literal form and no call name.
  bool keeps_shape = false;
  // Pieces of a built row whose rules are still to come (each passes, or
  // keeps its node, until it lands); the plan names them.
  std::span<const std::string_view> pending_parts = {};
};

// A node callback that needs only the node (the dialect transforms).
template <Result<Expression> (*F)(Expression)>
Result<Expression> node_only(Expression node, const StatementContext&) {
  return F(std::move(node));
}

}  // namespace tarnwick

// Declares the row `id` of the registry; used at namespace `tarnwick` scope
// as `TW_PASS_ROW(id){.name = ..., ...};`.
#define TW_PASS_ROW(id)                           \
  extern const ::tarnwick::PassRow kPassRow_##id; \
  constinit const ::tarnwick::PassRow kPassRow_##id =
