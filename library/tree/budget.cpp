// The tree part of the complexity guard.
#include "tree/budget.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/expression.h"
#include "expressions/kind_ops.h"
#include "expressions/measure.h"
#include "expressions/nodes.h"
#include "expressions/walk.h"
#include "expressions/with_record.h"
#include "stack.h"
#include "tree/childless_kinds.h"
#include "tree/kind_set.h"
#include "tree/kinds_below.h"
#include "tree/node_queries.h"
#include "tree/predicate_kinds.h"
#include "tree/truth_places.h"

namespace tarnwick {

namespace {
// An And / Or node without comments (the parser's balanced chains).
const ast::BinaryOp* plain_connector(const Expression& e, Kind kind) {
  if (!e.is(kind)) return nullptr;
  const ast::BinaryOp& op = kind == Kind::And ? e.get<Kind::And>() : e.get<Kind::Or>();
  if (!op.left_comments.empty() || !op.operator_comments.empty() || !op.trailing_comments.empty())
    return nullptr;
  return &op;
}
}  // namespace

namespace {
// Follows how deep the data types of one node nest: a STRUCT<a STRUCT<b INT>>
// nests three types deep in a single node, so it counts two levels below the
// node for the depth limit (a flat type adds none).
class TypeNesting final : public DataTypeHook {
 public:
  // With `kinds`, a data type seen adds `DataType` to them.
  explicit TypeNesting(KindSet* kinds) : kinds_(kinds) {}
  void check(const ast::DataType&) override {
    deepest_ = std::max(deepest_, ++open_);
    if (kinds_) kinds_->add(Kind::DataType);
  }
  void leave(const ast::DataType&) override { --open_; }
  // The levels below the node that its deepest type adds, and a fresh start
  // for the next node.
  std::uint64_t take_extra_levels() {
    const std::uint64_t extra = deepest_ > 1 ? deepest_ - 1 : 0;
    deepest_ = 0;
    open_ = 0;
    return extra;
  }

 private:
  KindSet* kinds_;
  std::uint64_t open_ = 0;
  std::uint64_t deepest_ = 0;
};

// A query's clauses are records of its node, not nodes: ORDER BY and OFFSET
// count as the kinds `OrderBy` and `Offset`, and a select's or set
// operation's WITH, a select's joins, WHERE (or PREWHERE), HAVING and
// QUALIFY as `With`, `Join`, `Where`, `Having` and `Qualify`, so that a
// rewrite of these clauses can be skipped on the kinds of a statement
// without them. A select's execution modifiers (HIGH_PRIORITY, SQL_* ...)
// and a STRAIGHT_JOIN of a select or joined table are hints to the planner
// as an index hint is: they count as `IndexTableHint`, and so do a table's
// SQLite hints (INDEXED BY, NOT INDEXED), which are identifiers. A few forms
// that few targets write, held in fields rather than nodes, count as a kind
// of their own: a CROSS or OUTER APPLY among the joins of a select, joined
// table, UPDATE or DELETE as `Apply`, an ORDER BY key WITH FILL as
// `WithFill`, a byte-string literal as `ByteString`, a hexadecimal or
// bit-string literal as `HexStringExpr`, an aggregate's FILTER clause as
// `Filter`, the keys of its ORDER BY within the call as `Ordered`, a
// count with nothing to count as `Star` and a SUM, AVG, MIN or MAX of a
// truth value as `kAggregatedTruthKind`. A
// select's FETCH
// counts as `Fetch`, its DISTINCT ON as `Window` (the row number over
// its keys that it means) and its named windows (WINDOW w AS ...) as
// `Window` too, and the WITH of an INSERT, UPDATE, DELETE or
// PIVOT as `With`, as a query's does.
template <class Query>
void add_query_clause_kinds(const Query& q, KindSet& kinds) {
  if (q.order_by) {
    kinds.add(Kind::OrderBy);
    for (const ast::Ordered& key : q.order_by->expressions) {
      if (key.with_fill) kinds.add(Kind::WithFill);
    }
  }
  if (q.offset) kinds.add(Kind::Offset);
}

// An UPDATE's or DELETE's ORDER BY (MySQL's, which picks the rows a LIMIT
// takes) counts as `OrderBy`, as a query's does; either with a LIMIT gives
// `kLimitedDataChangeForm`.
template <class Statement>
void add_data_change_order_kind(const Statement& s, KindSet& kinds, std::uint32_t& forms) {
  if (s.order_by) kinds.add(Kind::OrderBy);
  if (s.order_by || s.limit) forms |= kLimitedDataChangeForm;
}

// The forms of an UPDATE's shape: other tables named (`kJoinedDataChangeForm`,
// a qualified set column too), two assignments or more, an alias for its
// table and a RETURNING list.
std::uint32_t update_shape_forms(const ast::Update& u) {
  std::uint32_t out = u.set.size() > 1 ? kSeveralAssignmentsForm : 0;
  if (u.table.alias) out |= kAliasedDataChangeTargetForm;
  if (!u.returning.empty()) out |= kReturningForm;
  if (!u.table_joins.empty() || !u.extra_tables.empty() || u.from_clause || !u.from_joins.empty())
    return out | kJoinedDataChangeForm;
  for (const auto& assignment : u.set) {
    if (std::get<0>(assignment).size() > 1) return out | kJoinedDataChangeForm;
  }
  return out;
}

// The forms of a DELETE's shape: tables named besides the one it changes,
// an alias for that table (its own or the table's) and a RETURNING list.
std::uint32_t delete_shape_forms(const ast::Delete& d) {
  std::uint32_t out = !d.tables.empty() || !d.joins.empty() || !d.using_.empty() ? kJoinedDataChangeForm : 0;
  if (d.alias || d.table.alias) out |= kAliasedDataChangeTargetForm;
  if (!d.returning.empty()) out |= kReturningForm;
  return out;
}

// The forms of an INSERT's shape: an empty row of values and a RETURNING
// list.
std::uint32_t insert_shape_forms(const ast::Insert& i) {
  std::uint32_t out = i.returning.empty() ? 0 : kReturningForm;
  for (const std::vector<Expression>& row : i.values) {
    if (row.empty()) return out | kEmptyValuesRowForm;
  }
  return out;
}

// MySQL's INSERT IGNORE and REPLACE INTO count as `OnConflict`, the conflict
// clause they mean (an ON DUPLICATE KEY UPDATE is such a node already).
void add_conflict_kind(const ast::Insert& i, KindSet& kinds) {
  if (i.ignore || i.is_replace) kinds.add(Kind::OnConflict);
}

// The record of any set operation (the three share it); one written with
// DISTINCT gives `kDistinctSetOperationForm`.
void add_set_operation_kinds(const ast::Union& u, KindSet& kinds, std::uint32_t& forms) {
  add_query_clause_kinds(u, kinds);
  if (u.with) kinds.add(Kind::With);
  if (u.distinct) forms |= kDistinctSetOperationForm;
}

void add_apply_kind(const std::vector<ast::Join>& joins, KindSet& kinds) {
  if (holds_apply_join(joins)) kinds.add(Kind::Apply);
}

// Whether a call's record holds a FILTER (WHERE ...) condition of its own:
// an optional `filter` expression (an aggregate's; a lambda that filters
// an array is no such clause).
template <class Record>
constexpr bool has_filter_clause() {
  if constexpr (std::is_void_v<Record>) {
    return false;
  } else if constexpr (requires(Record & r) { r.filter; }) {
    return std::is_same_v<std::remove_cvref_t<decltype(std::declval<Record&>().filter)>,
                          std::optional<Expression>>;
  } else {
    return false;
  }
}

// The kinds whose record may hold a FILTER clause.
// (A list of flags, then a loop: a fold over every kind passes some
// compilers' nesting limit.)
constexpr KindSet kFilterClauseKinds = [] {
  constexpr auto flags = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<bool, kKindCount>{
        has_filter_clause<typename ast::KindRecord<static_cast<Kind>(I)>::type>()...};
  }
  (std::make_index_sequence<kKindCount>{});
  KindSet out;
  for (std::size_t i = 0; i < kKindCount; ++i) {
    if (flags[i]) out.add(static_cast<Kind>(i));
  }
  return out;
}();

// Whether a call's record holds an ORDER BY list of its own (an
// aggregate's `SUM(x ORDER BY y)`), as a list of keys.
template <class Record>
constexpr bool has_call_order_list() {
  if constexpr (std::is_void_v<Record>) {
    return false;
  } else if constexpr (requires(Record & r) { r.order_by; }) {
    return std::is_same_v<std::remove_cvref_t<decltype(std::declval<Record&>().order_by)>,
                          std::vector<ast::Ordered>>;
  } else {
    return false;
  }
}

// The kinds whose record may hold such a list.
constexpr KindSet kCallOrderKinds = [] {
  constexpr auto flags = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<bool, kKindCount>{
        has_call_order_list<typename ast::KindRecord<static_cast<Kind>(I)>::type>()...};
  }
  (std::make_index_sequence<kKindCount>{});
  KindSet out;
  for (std::size_t i = 0; i < kKindCount; ++i) {
    if (flags[i]) out.add(static_cast<Kind>(i));
  }
  return out;
}();

// Whether a node of `kCallOrderKinds` holds keys in its ORDER BY list.
bool holds_call_order(const Expression& node) {
  return with_record(node, [](const auto& record) {
    if constexpr (has_call_order_list<std::remove_cvref_t<decltype(record)>>()) {
      return !record.order_by.empty();
    } else {
      return false;
    }
  });
}

// Whether a node of `kFilterClauseKinds` holds its FILTER clause.
bool holds_filter_clause(const Expression& node) {
  return with_record(node, [](const auto& record) {
    if constexpr (has_filter_clause<std::remove_cvref_t<decltype(record)>>()) {
      return record.filter.has_value();
    } else {
      return false;
    }
  });
}

static_assert(std::is_same_v<ast::KindRecord<Kind::Sum>::type, ast::AggFunc> &&
              std::is_same_v<ast::KindRecord<Kind::Avg>::type, ast::AggFunc> &&
              std::is_same_v<ast::KindRecord<Kind::Min>::type, ast::AggFunc> &&
              std::is_same_v<ast::KindRecord<Kind::Max>::type, ast::AggFunc>);

// Where truth values stand (`kMisplacedTruthKind`): each node that holds
// values or conditions reads its own, through the parentheses around them.
// `kTruthValuedKinds` a byte a kind: one load a test.
constexpr std::array<bool, kKindCount> kTruthValued = [] {
  std::array<bool, kKindCount> out{};
  for (std::size_t i = 0; i < kKindCount; ++i) out[i] = kTruthValuedKinds.has(static_cast<Kind>(i));
  return out;
}();

bool truth_valued(const Expression& e) {
  const Expression* x = &e;
  while (x->is(Kind::Paren)) x = &x->get<Kind::Paren>().this_;
  return kTruthValued[static_cast<std::size_t>(x->kind())];
}
// Whether a node holds a truth value in one of its value places or a
// value that is none in one of its condition places (`truth_places.h`).
bool misplaces_truth(const Expression& node) {
  return for_each_truth_place(node, [](const Expression& e, TruthPlace place) {
    return place == TruthPlace::Condition ? !truth_valued(e) : truth_valued(e);
  });
}

// The kinds whose places alone `add_clause_kinds` reads.
constexpr KindSet kOnlyTruthPlaceKinds{
    Kind::And,   Kind::Or,   Kind::Not,     Kind::Case,     Kind::IfFunc,
    Kind::Alias, Kind::Cast, Kind::TryCast, Kind::SafeCast, Kind::WindowFunction};
static_assert((kNamedTruthPlaceKinds | kOnlyTruthPlaceKinds) == kNamedTruthPlaceKinds &&
              !kOnlyTruthPlaceKinds.intersects(kFilterClauseKinds | kCallOrderKinds));

// The forms of each join kind, by the kind's value: a LATERAL kind, or a
// FULL, SEMI or ANTI one (a load in place of a test per kind).
constexpr std::array<std::uint8_t, 256> kJoinKindForms = [] {
  using J = ast::JoinKind;
  std::array<std::uint8_t, 256> out{};
  for (const J kind : {J::Lateral, J::LeftLateral})
    out[static_cast<std::size_t>(kind)] = kLateralOrNamedDerivedForm;
  for (const J kind :
       {J::Full, J::NaturalFull, J::Semi, J::Anti, J::LeftSemi, J::LeftAnti, J::RightSemi, J::RightAnti}) {
    out[static_cast<std::size_t>(kind)] = kFullSemiOrAntiJoinForm;
  }
  return out;
}();
static_assert((kLateralOrNamedDerivedForm | kFullSemiOrAntiJoinForm) <= 0xff);

std::uint32_t join_kind_form(const ast::Join& join) {
  return kJoinKindForms[static_cast<std::size_t>(join.kind)];
}

std::uint32_t join_kind_forms(const std::vector<ast::Join>& joins) {
  std::uint32_t out = 0;
  for (const ast::Join& join : joins) out |= join_kind_form(join);
  return out;
}

// The forms of a select's sources: a derived table without a name among its
// FROM items or its joins' sources, and the forms of its joins' kinds (one
// pass over the joins for both).
std::uint32_t source_forms(const ast::Select& s) {
  std::uint32_t out = 0;
  if (s.from) {
    for (const Expression& item : s.from->expressions) {
      if (unnamed_derived_table(item)) out = kUnnamedDerivedTableForm;
    }
  }
  for (const ast::Join& join : s.joins) {
    out |= join_kind_form(join);
    if (unnamed_derived_table(join.this_)) out |= kUnnamedDerivedTableForm;
  }
  return out;
}

// Whether a select item is a comparison by `=` (`kEqualsItemForm`).
std::uint32_t equals_item_form(const ast::Select& s) {
  for (const Expression& item : s.expressions) {
    if (item.is(Kind::Eq)) return kEqualsItemForm;
  }
  return 0;
}

// Whether a cast is to an unsigned integer type of 8 to 64 bits
// (`kUnsignedCastForm`).
std::uint32_t unsigned_cast_form(const ast::Cast& cast) {
  using T = ast::DataType;
  const auto& to = cast.to.value;
  const bool is_unsigned = std::holds_alternative<T::UInt8>(to) || std::holds_alternative<T::UInt16>(to) ||
                           std::holds_alternative<T::UInt32>(to) || std::holds_alternative<T::UInt64>(to);
  return is_unsigned ? kUnsignedCastForm : 0;
}

// The kinds besides those of `add_clause_kinds`' own list whose records hold
// forms of `TreeFacts::forms`.
constexpr KindSet kFormKinds{Kind::In, Kind::Join};

// `forms` receives the forms of `TreeFacts::forms` that the node's own
// record holds.
void add_clause_kinds(const Expression& node, KindSet& kinds, std::uint32_t& forms) {
  if (kNamedTruthPlaceKinds.has(node.kind()) && misplaces_truth(node)) kinds.add(kMisplacedTruthKind);
  switch (node.kind()) {
    case Kind::Cast:
      forms |= unsigned_cast_form(node.get<Kind::Cast>());
      return;
    case Kind::And:
    case Kind::Or:
    case Kind::Not:
    case Kind::Case:
    case Kind::IfFunc:
    case Kind::Alias:
    case Kind::TryCast:
    case Kind::SafeCast:
    case Kind::WindowFunction:
      // None of these holds a FILTER or an ORDER BY of its own.
      return;
    case Kind::Select: {
      const ast::Select& s = node.get<Kind::Select>();
      add_query_clause_kinds(s, kinds);
      if (s.with) kinds.add(Kind::With);
      if (s.fetch) kinds.add(Kind::Fetch);
      if (s.distinct_on || (s.windows && !s.windows->empty())) {
        kinds.add(Kind::Window);
      }
      forms |= equals_item_form(s) | source_forms(s);
      if (!s.joins.empty()) {
        kinds.add(Kind::Join);
        if (holds_straight_join(s.joins)) kinds.add(Kind::IndexTableHint);
        add_apply_kind(s.joins, kinds);
      }
      if (!s.operation_modifiers.empty()) kinds.add(Kind::IndexTableHint);
      if (s.where_clause || s.prewhere) kinds.add(Kind::Where);
      if (s.having) kinds.add(Kind::Having);
      if (s.qualify) kinds.add(Kind::Qualify);
      break;
    }
    case Kind::Union:
      add_set_operation_kinds(node.get<Kind::Union>(), kinds, forms);
      break;
    case Kind::Intersect:
      add_set_operation_kinds(node.get<Kind::Intersect>(), kinds, forms);
      break;
    case Kind::Except:
      add_set_operation_kinds(node.get<Kind::Except>(), kinds, forms);
      break;
    case Kind::JoinedTable: {
      const std::vector<ast::Join>& joins = node.get<Kind::JoinedTable>().joins;
      if (!joins.empty()) kinds.add(Kind::Join);
      forms |= join_kind_forms(joins) & kFullSemiOrAntiJoinForm;
      if (holds_straight_join(joins)) kinds.add(Kind::IndexTableHint);
      add_apply_kind(joins, kinds);
      break;
    }
    case Kind::Subquery: {
      const ast::Subquery& sub = node.get<Kind::Subquery>();
      add_query_clause_kinds(sub, kinds);
      if (sub.lateral || (sub.alias && sub.column_aliases.empty())) forms |= kLateralOrNamedDerivedForm;
      break;
    }
    case Kind::In:
      if (node.get<Kind::In>().not_) forms |= kNegatedInForm;
      break;
    case Kind::Join:
      forms |= join_kind_form(node.get<Kind::Join>());
      break;
    case Kind::Update: {
      const ast::Update& u = node.get<Kind::Update>();
      if (u.with) kinds.add(Kind::With);
      add_apply_kind(u.table_joins, kinds);
      add_apply_kind(u.from_joins, kinds);
      add_data_change_order_kind(u, kinds, forms);
      forms |= update_shape_forms(u);
      break;
    }
    case Kind::Delete: {
      const ast::Delete& d = node.get<Kind::Delete>();
      if (d.with) kinds.add(Kind::With);
      add_apply_kind(d.joins, kinds);
      add_data_change_order_kind(d, kinds, forms);
      forms |= delete_shape_forms(d);
      // Its alias (DELETE FROM t x) counts as `TableAlias`.
      if (d.alias) kinds.add(Kind::TableAlias);
      break;
    }
    case Kind::Insert: {
      const ast::Insert& i = node.get<Kind::Insert>();
      if (i.with) kinds.add(Kind::With);
      add_conflict_kind(i, kinds);
      forms |= insert_shape_forms(i);
      break;
    }
    case Kind::Pivot:
      if (node.get<Kind::Pivot>().with) kinds.add(Kind::With);
      break;
    case Kind::Literal: {
      const auto& value = node.get<Kind::Literal>().value;
      if (std::holds_alternative<ast::Literal::ByteString>(value)) kinds.add(Kind::ByteString);
      if (std::holds_alternative<ast::Literal::HexString>(value) ||
          std::holds_alternative<ast::Literal::QuotedHexString>(value) ||
          std::holds_alternative<ast::Literal::BitString>(value)) {
        kinds.add(Kind::HexStringExpr);
      }
      break;
    }
    case Kind::Count: {
      // A count with nothing to count (count(), a row count where SQLite,
      // DuckDB and ClickHouse read it) counts as `Star`, the COUNT(*) it
      // means.
      const auto& count = node.get<Kind::Count>();
      if (!count.this_ && !count.star) kinds.add(Kind::Star);
      break;
    }
    case Kind::Sum:
    case Kind::Avg:
    case Kind::Min:
    case Kind::Max: {
      // An aggregate of a truth value counts as `kAggregatedTruthKind` (the four
      // share their record).
      const Expression* argument = &static_cast<const ast::AggFunc*>(node.payload())->this_;
      while (const auto* paren = argument->get_if<Kind::Paren>()) argument = &paren->this_;
      if (kAggregatedTruthKinds.has(argument->kind())) kinds.add(kAggregatedTruthKind);
      break;
    }
    case Kind::Table: {
      const std::vector<Expression>& hints = node.get<Kind::Table>().hints;
      if (!hints.empty() && holds_sqlite_index_hint(hints)) kinds.add(Kind::IndexTableHint);
      break;
    }
    default:
      break;
  }
  // An aggregate's FILTER (WHERE ...) counts as `Filter`, the kind of the
  // node that holds the clause around a call of its own.
  if (kFilterClauseKinds.has(node.kind()) && holds_filter_clause(node)) kinds.add(Kind::Filter);
  // The keys of a call's own ORDER BY count as `Ordered`.
  if (kCallOrderKinds.has(node.kind()) && holds_call_order(node)) kinds.add(Kind::Ordered);
}

// The kinds whose nodes `add_clause_kinds` may add kinds for: the walk
// asks it of these alone (keep with the cases there).
constexpr KindSet kClauseKinds =
    KindSet{Kind::Select,   Kind::Union,  Kind::Intersect, Kind::Except, Kind::JoinedTable,
            Kind::Subquery, Kind::Update, Kind::Delete,    Kind::Insert, Kind::Pivot,
            Kind::Literal,  Kind::Table,  Kind::Count} |
    kFormKinds | kNamedTruthPlaceKinds | kTruthArgumentAggregates | kFilterClauseKinds | kCallOrderKinds;

// The walk of a measure with the kinds of the nodes: depth first, in slot
// order, one call a node. A node's children are gathered onto the end of
// one list that each thread keeps (each call reads its own stretch of the
// list and gives it back before returning), so a walk costs no allocation
// and the data types of a node are measured before its children, as the
// limits are checked in the order of the walk. A link of a connector chain
// stays at its parent's depth. `below` receives the kind of every node but
// the root, and the kinds that clauses and data types add (the root's own
// clauses included).
class KindsWalk {
 public:
  KindsWalk(std::vector<const Expression*>& children, std::uint64_t node_limit, std::uint64_t depth_limit,
            KindSet* below)
      : children_(children),
        node_limit_(node_limit),
        depth_limit_(depth_limit),
        below_(below),
        types_(below) {}

  // Measures the tree of `root` (at depth 0) on the measure so far; false
  // once a limit is passed, the measure then being where the walk stopped.
  // A truth value at the root may stand anywhere the tree is put: it is
  // taken as a value.
  bool walk(const Expression& root) {
    if (truth_valued(root)) below_->add(kMisplacedTruthKind);
    return stack::grow_stack([&] { return node(root, 0, 0); });
  }
  const AstMeasure& measure() const { return m_; }
  // The forms of the literals met, as `TreeFacts::literal_forms`.
  std::uint32_t literal_forms() const { return literal_forms_; }
  // The forms of fields met, as `TreeFacts::forms`.
  std::uint32_t forms() const { return forms_; }
  // The classes of the call names met, as `TreeFacts::call_names`.
  std::uint64_t call_names() const { return call_names_; }

 private:
  // The walk checks that the stack has room every this many levels of
  // calls, not at every node: the frames of so many levels are far below
  // the room that check leaves.
  static constexpr std::uint32_t kLevelsPerStackCheck = 32;

  // `level` counts the calls the walk is deep in, for the stack checks (a
  // connector chain's links share their depth, not their level).
  bool node(const Expression& e, std::uint64_t d, std::uint32_t level) {
    ++m_.nodes;
    if (d > m_.depth) m_.depth = d;
    if (m_.nodes > node_limit_ || m_.depth > depth_limit_) return false;
    const Kind k = e.kind();
    if (m_.nodes > 1) below_->add(k);
    if (k == Kind::Function) call_names_ |= call_name_class(e.get<Kind::Function>().name);
    if (kClauseKinds.has(k)) {
      add_clause_kinds(e, *below_, forms_);
      if (k == Kind::Literal) literal_forms_ |= std::uint32_t{1} << e.get<Kind::Literal>().value.index();
    }
    if (kChildlessKinds.has(k)) return true;
    if (k == Kind::And || k == Kind::Or) {
      if (const ast::BinaryOp* op = plain_connector(e, k)) {
        return child(op->left, plain_connector(op->left, k) ? d : d + 1, level + 1) &&
               child(op->right, plain_connector(op->right, k) ? d : d + 1, level + 1);
      }
    }
    const std::size_t first = children_.size();
    // The kind's collector is called from its row directly (as
    // collect_children_with_types does, without the call in between).
    if (const void* payload = e.payload()) {
      detail::kKindOps[static_cast<std::size_t>(k)]->collect(payload, children_, &types_);
    }
    if (kValueOperandKinds.has(k)) note_truth_operands(first);
    if (const std::uint64_t extra = types_.take_extra_levels()) {
      if (d + extra > m_.depth) m_.depth = d + extra;
      if (m_.depth > depth_limit_) return false;
    }
    // The list may move as the children add their own: read it by index.
    bool within = true;
    for (std::size_t i = first; within && i < children_.size(); ++i) {
      const Expression& c = *children_[i];
      within = is_leaf(c.kind()) ? leaf(c.kind(), d + 1) : child(c, d + 1, level + 1);
    }
    children_.resize(first);
    return within;
  }

  // A truth value among the children gathered from `first` on, all values.
  void note_truth_operands(std::size_t first) {
    for (std::size_t i = first; i < children_.size(); ++i) {
      if (truth_valued(*children_[i])) {
        below_->add(kMisplacedTruthKind);
        return;
      }
    }
  }

  // A child that has no children and adds no kinds for clauses of its own
  // (about half the nodes of a statement) is counted in its parent's loop,
  // without a call of its own: as `node` counts it.
  static bool is_leaf(Kind k) { return kChildlessKinds.has(k) && !kClauseKinds.has(k); }
  bool leaf(Kind k, std::uint64_t d) {
    ++m_.nodes;
    if (d > m_.depth) m_.depth = d;
    if (m_.nodes > node_limit_ || m_.depth > depth_limit_) return false;
    below_->add(k);
    return true;
  }

  bool child(const Expression& e, std::uint64_t d, std::uint32_t level) {
    if (level % kLevelsPerStackCheck != 0) return node(e, d, level);
    return stack::grow_stack([&] { return node(e, d, level); });
  }

  std::vector<const Expression*>& children_;
  const std::uint64_t node_limit_;
  const std::uint64_t depth_limit_;
  KindSet* const below_;
  TypeNesting types_;
  AstMeasure m_;
  std::uint32_t literal_forms_ = 0;
  std::uint32_t forms_ = 0;
  std::uint64_t call_names_ = 0;
};

// The walk of a measure alone (no kinds): the same order and checks as
// `KindsWalk`, each kind's row walking the children of its record where
// they lie (expressions/measure.h).
using detail::MeasureState;

// Per kind, what the walk does with its nodes.
const std::uint8_t* measure_forms() {
  static const std::array<std::uint8_t, kKindCount> table = [] {
    std::array<std::uint8_t, kKindCount> out{};
    for (std::size_t i = 0; i < kKindCount; ++i) {
      const Kind k = static_cast<Kind>(i);
      out[i] = kChildlessKinds.has(k)            ? MeasureState::kLeaf
               : k == Kind::And || k == Kind::Or ? MeasureState::kConnector
                                                 : MeasureState::kInner;
    }
    return out;
  }();
  return table.data();
}

bool measure_rest_here(MeasureState& s, const Expression& e, std::uint64_t d, std::uint32_t level) {
  const Kind k = e.kind();
  const std::uint8_t form = s.forms[static_cast<std::size_t>(k)];
  if (form == MeasureState::kLeaf) return true;
  if (form == MeasureState::kConnector) {
    if (const ast::BinaryOp* op = plain_connector(e, k)) {
      return s.child(op->left, plain_connector(op->left, k) ? d : d + 1, level + 1) &&
             s.child(op->right, plain_connector(op->right, k) ? d : d + 1, level + 1);
    }
  }
  return s.children(e, d, level);
}

bool measure_rest(MeasureState& s, const Expression& e, std::uint64_t d, std::uint32_t level) {
  if (level % MeasureState::kLevelsPerStackCheck != 0) return measure_rest_here(s, e, d, level);
  return stack::grow_stack([&] { return measure_rest_here(s, e, d, level); });
}

// A measure state for the limits given (as counted: `limit_of`).
MeasureState measure_state(std::uint64_t node_limit, std::uint64_t depth_limit) {
  MeasureState s;
  s.node_limit = node_limit;
  s.depth_limit = depth_limit;
  s.forms = measure_forms();
  s.rest = &measure_rest;
  return s;
}

// Measures the tree of `root` (at depth 0) on the measure of `s`; false once
// a limit is passed.
[[gnu::always_inline]] inline bool measure_tree(MeasureState& s, const Expression& root) {
  return s.count(0) && measure_rest(s, root, 0, 0);
}

AstMeasure measure_of(const MeasureState& s) { return AstMeasure{s.nodes, s.depth}; }

// A counted limit, or none.
std::uint64_t limit_of(bool counted, std::uint64_t limit) {
  return counted ? limit : std::numeric_limits<std::uint64_t>::max();
}

// Room for the children of a typical statement's walk, so that the list
// does not grow.
constexpr std::size_t kChildrenReserve = 64;
// A list that grew past this many entries (a very wide or deep tree) is
// given back after its walk rather than kept by the thread.
constexpr std::size_t kChildrenKept = 4096;

// The list of children of a walk. Each thread keeps one and reuses it, so a
// walk costs no allocation; a walk is never started inside another (the walk
// calls nothing that measures), so one list per thread is enough.
class ChildList {
 public:
  ChildList() : list_(thread_list()) { list_.reserve(kChildrenReserve); }
  ~ChildList() {
    list_.clear();
    if (list_.capacity() > kChildrenKept) std::vector<const Expression*>().swap(list_);
  }
  ChildList(const ChildList&) = delete;
  ChildList& operator=(const ChildList&) = delete;
  std::vector<const Expression*>& entries() { return list_; }

 private:
  static std::vector<const Expression*>& thread_list() {
    thread_local std::vector<const Expression*> list;
    return list;
  }
  std::vector<const Expression*>& list_;
};

// Measures `tree` to the end, with the kinds of its nodes: `facts` receives
// the measure, the kinds and the kinds below the root.
void measure_with_kinds(const Expression& tree, TreeFacts& facts) {
  ChildList list;
  facts.kinds_below = KindSet{};
  KindsWalk walk(list.entries(), limit_of(false, 0), limit_of(false, 0), &facts.kinds_below);
  walk.walk(tree);
  facts.known = true;
  facts.measure = walk.measure();
  facts.literal_forms = walk.literal_forms();
  facts.forms = walk.forms();
  facts.call_names = walk.call_names();
  facts.kinds = facts.kinds_below;
  facts.kinds.add(tree.kind());
}
}  // namespace

AstMeasure measure_ast(const std::vector<const Expression*>& roots, bool count_nodes,
                       std::uint64_t node_limit, bool count_depth, std::uint64_t depth_limit) {
  detail::MeasureState s =
      measure_state(limit_of(count_nodes, node_limit), limit_of(count_depth, depth_limit));
  for (const Expression* root : roots) {
    if (!measure_tree(s, *root)) break;
  }
  return measure_of(s);
}

namespace {

// The budget walk of a parse's statements; with `facts`, the unknown facts
// of as many statements, each filled in as its statement is walked.
[[gnu::always_inline]] inline Status parse_budget(const std::vector<Expression>& statements,
                                                  const ComplexityGuardOptions& limits, TreeFacts* facts) {
  if (!limits.max_ast_nodes && !limits.max_ast_depth) return {};
  const bool nodes_counted = limits.max_ast_nodes.has_value();
  const bool depth_counted = limits.max_ast_depth.has_value();
  const std::uint64_t node_limit = limits.max_ast_nodes.value_or(0);
  const std::uint64_t depth_limit = limits.max_ast_depth.value_or(0);
  // One statement after the other, as one walk over all of them would go:
  // the node count runs on over the statements, the depth is the deepest.
  AstMeasure total;
  for (std::size_t i = 0; i < statements.size(); ++i) {
    const std::uint64_t nodes_left = limit_of(nodes_counted, node_limit - total.nodes);
    AstMeasure m;
    if (facts) {
      TreeFacts& f = facts[i];
      ChildList list;
      KindsWalk walk(list.entries(), nodes_left, limit_of(depth_counted, depth_limit), &f.kinds_below);
      walk.walk(statements[i]);
      m = walk.measure();
      f.measure = m;
      f.literal_forms = walk.literal_forms();
      f.forms = walk.forms();
      f.call_names = walk.call_names();
      f.kinds = f.kinds_below;
      f.kinds.add(statements[i].kind());
    } else {
      detail::MeasureState s = measure_state(nodes_left, limit_of(depth_counted, depth_limit));
      measure_tree(s, statements[i]);
      m = measure_of(s);
    }
    total.nodes += m.nodes;
    total.depth = std::max(total.depth, m.depth);
    if (nodes_counted && total.nodes > node_limit) {
      return Error::parse_guard(GuardCode::AstBudgetExceeded, total.nodes, node_limit);
    }
    if (depth_counted && total.depth > depth_limit) {
      return Error::parse_guard(GuardCode::AstDepthExceeded, total.depth, depth_limit);
    }
    if (facts) facts[i].known = true;
  }
  return {};
}

}  // namespace

Status check_ast_budget(const std::vector<Expression>& statements, const ComplexityGuardOptions& limits,
                        std::vector<TreeFacts>* facts) {
  if (facts) facts->assign(statements.size(), TreeFacts{});
  return parse_budget(statements, limits, facts ? facts->data() : nullptr);
}

Status check_ast_budget(const std::vector<Expression>& statements, const ComplexityGuardOptions& limits,
                        StatementFacts& facts) {
  facts.reset(statements.size());
  return parse_budget(statements, limits, facts.data());
}

namespace {

Status generation_budget(const Expression& expression, const ComplexityGuardOptions& limits,
                         TreeFacts* facts) {
  const bool nodes = limits.max_ast_nodes.has_value();
  const bool depth = limits.max_ast_depth.has_value();
  const std::uint64_t node_limit = limit_of(nodes, limits.max_ast_nodes.value_or(0));
  const std::uint64_t depth_limit = limit_of(depth, limits.max_ast_depth.value_or(0));
  // Facts measured again here are measured whole; the kinds are kept apart
  // until the measure is known to be within the limits.
  TreeFacts measured;
  AstMeasure m;
  if (facts) {
    ChildList list;
    KindsWalk walk(list.entries(), node_limit, depth_limit, &measured.kinds_below);
    walk.walk(expression);
    m = walk.measure();
    measured.literal_forms = walk.literal_forms();
    measured.forms = walk.forms();
    measured.call_names = walk.call_names();
  } else {
    detail::MeasureState s = measure_state(node_limit, depth_limit);
    measure_tree(s, expression);
    m = measure_of(s);
  }
  if (nodes && m.nodes > *limits.max_ast_nodes) {
    return Error::generate_guard(GuardCode::AstBudgetExceeded, m.nodes, *limits.max_ast_nodes);
  }
  if (depth && m.depth > *limits.max_ast_depth) {
    return Error::generate_guard(GuardCode::AstDepthExceeded, m.depth, *limits.max_ast_depth);
  }
  if (facts) {
    measured.known = true;
    measured.measure = m;
    measured.kinds = measured.kinds_below;
    measured.kinds.add(expression.kind());
    *facts = measured;
  }
  return {};
}

}  // namespace

const KindSet& call_order_kinds() { return kCallOrderKinds; }

KindSet measure_kinds_below_root(const Expression& tree, TreeFacts& facts) {
  measure_with_kinds(tree, facts);
  return facts.kinds_below;
}

Status check_generation_ast_budget(const Expression& expression, const ComplexityGuardOptions& limits) {
  if (!limits.max_ast_nodes && !limits.max_ast_depth) return {};
  return generation_budget(expression, limits, nullptr);
}

Status check_generation_ast_budget(const Expression& expression, const ComplexityGuardOptions& limits,
                                   TreeFacts& facts) {
  if (!limits.max_ast_nodes && !limits.max_ast_depth) return {};
  if (facts.known && within_ast_budget(facts.measure, limits)) return {};
  return generation_budget(expression, limits, &facts);
}

}  // namespace tarnwick
