// The tree budget of the complexity guard: the measure of statement trees
// against the node and depth limits of `ComplexityGuardOptions`.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <string_view>
#include <type_traits>
#include <vector>

#include "error.h"
#include "guard.h"
#include "tree/kind_set.h"
#include "tree/predicate_kinds.h"

namespace tarnwick {

class Expression;

// Nodes and greatest depth of a set of trees (roots at depth 0).
struct AstMeasure {
  std::uint64_t nodes = 0;
  std::uint64_t depth = 0;
};
// What the last measuring walk found of one statement tree: its measure,
// the kinds its nodes have (with `DataType` when it holds a data type, and
// the kinds a query's clauses stand for: `OrderBy`, `Offset`, `With`,
// `Join`, `Where`, `Having`, `Qualify`, `IndexTableHint` for a select's
// execution modifiers and a STRAIGHT_JOIN, `Apply` for a CROSS or OUTER
// APPLY join, `WithFill` for an ORDER BY key WITH FILL, `Window` for a
// select's DISTINCT ON or named windows, `Filter` for an aggregate's FILTER clause, `Ordered` for
// the keys of a call's own ORDER BY, `ByteString` for a byte-string literal, `Star` for a count
// with nothing to count, `kAggregatedTruthKind` for an aggregate of one
// value whose argument is a truth value (`kTruthArgumentAggregates` of one
// of `kAggregatedTruthKinds`), `kMisplacedTruthKind` for a truth value
// where a target without boolean values must convert it), and of those the kinds below
// the root, as `measure_kinds_below_root` (tree/kinds_below.h) gives them: the
// root's own kind is there only where a node below the root has it too or
// a clause stands for it. Good while `known` and the tree is
// unchanged; a rewrite that may have changed the tree clears `known`, and
// the next budget check measures again. Every walk that leaves the facts
// known fills all three. A rewrite that knows what it added may keep them
// known instead, with the kinds it may have brought in added (with
// `kAggregatedTruthKind` where it brought in an aggregate of
// `kTruthArgumentAggregates` or a node of `kAggregatedTruthRoots` where
// one's argument stands, `kMisplacedTruthKind` as said there, and the forms
// of `forms_brought_by` and `forms_in_place_of` added to `forms`) and the
// measure raised by at most what it added: then the kinds may name one the
// tree no longer holds and the measure may exceed the tree's, never the
// reverse, and every reader asks no more (a kind not named is not in the
// tree; a measure within the limits is the tree's within them).
struct TreeFacts {
  bool known = false;
  AstMeasure measure;
  KindSet kinds;
  KindSet kinds_below;
  // The forms of literal the tree may hold, a bit per alternative of the
  // literal record (bit i: alternative i): every form unless the walk that
  // made the facts known counted them.
  std::uint32_t literal_forms = ~std::uint32_t{0};
  // The forms held in fields of a node that no kind names, a bit each (as
  // `kNegatedInForm` below), that the tree may hold: every form unless the
  // walk that made the facts known counted them.
  std::uint32_t forms = ~std::uint32_t{0};
  // The classes of the names of the calls (`Function` nodes) the tree may
  // hold, a bit per class as `call_name_class` gives it: every class unless
  // the walk that made the facts known counted them.
  std::uint64_t call_names = ~std::uint64_t{0};
};

// Forms that lie in the fields of one node's record, which the facts count
// apart from the kinds (`TreeFacts::forms`), a bit each, in this order: an
// IN test that is NOT IN; a select item that is a comparison by `=` (the
// `name = value` items of T-SQL); a lateral source or named derived table:
// a derived table marked LATERAL or named without names for its columns, or
// a select's join of a LATERAL kind; a derived table without a name: a
// subquery (in parentheses of its own or not) that is an item of a select's
// FROM or the source of one of its joins, counted at the select; a join of
// a FULL, SEMI or ANTI kind (NATURAL FULL, LEFT or RIGHT SEMI and ANTI among
// them), of a select or a parenthesized join; a set operation (UNION,
// INTERSECT, EXCEPT) written with DISTINCT; an UPDATE or DELETE with an
// ORDER BY or a LIMIT; an UPDATE or DELETE that names tables besides the
// one it changes (joins, a list of tables, a FROM or a USING) or an UPDATE
// whose set column has a qualifier; an UPDATE of two assignments or more;
// an INSERT with an empty row of values; an UPDATE or DELETE whose table
// has an alias; an INSERT, UPDATE or DELETE with a RETURNING list; a CAST
// to an unsigned integer type of 8 to 64 bits.
inline constexpr std::uint32_t kNegatedInForm = std::uint32_t{1} << 0;
inline constexpr std::uint32_t kEqualsItemForm = std::uint32_t{1} << 1;
inline constexpr std::uint32_t kLateralOrNamedDerivedForm = std::uint32_t{1} << 2;
inline constexpr std::uint32_t kUnnamedDerivedTableForm = std::uint32_t{1} << 3;
inline constexpr std::uint32_t kFullSemiOrAntiJoinForm = std::uint32_t{1} << 4;
inline constexpr std::uint32_t kDistinctSetOperationForm = std::uint32_t{1} << 5;
inline constexpr std::uint32_t kLimitedDataChangeForm = std::uint32_t{1} << 6;
inline constexpr std::uint32_t kJoinedDataChangeForm = std::uint32_t{1} << 7;
inline constexpr std::uint32_t kSeveralAssignmentsForm = std::uint32_t{1} << 8;
inline constexpr std::uint32_t kEmptyValuesRowForm = std::uint32_t{1} << 9;
inline constexpr std::uint32_t kAliasedDataChangeTargetForm = std::uint32_t{1} << 10;
inline constexpr std::uint32_t kReturningForm = std::uint32_t{1} << 11;
inline constexpr std::uint32_t kUnsignedCastForm = std::uint32_t{1} << 12;
// The forms a rewrite may bring in with a node of `kind` beside those its
// own subtree holds when measured: the forms that the record of the node's
// parent holds in the node's place (a comparison by `=` may be a select
// item; a subquery, in parentheses or not, a FROM list or a join may hold a
// derived table without a name, which the select above counts; a data type
// may be a cast's).
inline constexpr std::uint32_t forms_in_place_of(Kind kind) {
  switch (kind) {
    case Kind::Eq:
      return kEqualsItemForm;
    case Kind::DataType:
      return kUnsignedCastForm;
    case Kind::Subquery:
    case Kind::Paren:
    case Kind::From:
    case Kind::Join:
      return kUnnamedDerivedTableForm;
    default:
      return 0;
  }
}
// The forms a rewrite that says it brought in nodes of `kind` (and no more)
// may have brought in.
inline constexpr std::uint32_t forms_brought_by(Kind kind) {
  switch (kind) {
    case Kind::In:
      return kNegatedInForm;
    case Kind::Eq:
      return kEqualsItemForm;
    case Kind::Select:
      return kEqualsItemForm | kLateralOrNamedDerivedForm | kUnnamedDerivedTableForm |
             kFullSemiOrAntiJoinForm;
    case Kind::Subquery:
      return kLateralOrNamedDerivedForm | kUnnamedDerivedTableForm;
    case Kind::Join:
      return kLateralOrNamedDerivedForm | kUnnamedDerivedTableForm | kFullSemiOrAntiJoinForm;
    case Kind::JoinedTable:
      return kFullSemiOrAntiJoinForm;
    case Kind::Paren:
    case Kind::From:
      return kUnnamedDerivedTableForm;
    case Kind::Union:
    case Kind::Intersect:
    case Kind::Except:
      return kDistinctSetOperationForm;
    case Kind::Update:
      return kLimitedDataChangeForm | kJoinedDataChangeForm | kSeveralAssignmentsForm |
             kAliasedDataChangeTargetForm | kReturningForm;
    case Kind::Delete:
      return kLimitedDataChangeForm | kJoinedDataChangeForm | kAliasedDataChangeTargetForm | kReturningForm;
    case Kind::Insert:
      return kEmptyValuesRowForm | kReturningForm;
    case Kind::Cast:
    case Kind::DataType:
      return kUnsignedCastForm;
    default:
      return 0;
  }
}

// The class of the call names that start with ST_ (the spatial calls, of
// any length) or hold a byte past ASCII (whose full upper case may be any
// name, ST_ ones among them). Other names may share it.
inline constexpr std::uint64_t kSpatialOrWideCallClass = std::uint64_t{1} << 63;

// The class of a call's name in `TreeFacts::call_names`: its length and
// first letter, in either case (names equal as words share a class), or
// `kSpatialOrWideCallClass`.
constexpr std::uint64_t call_name_class(std::string_view name) {
  unsigned bytes = 0;
  for (const char c : name) bytes |= static_cast<unsigned char>(c);
  if ((bytes & 0x80U) || (name.size() > 3 && (static_cast<unsigned char>(name[0]) | 0x20U) == 's' &&
                          (static_cast<unsigned char>(name[1]) | 0x20U) == 't' && name[2] == '_'))
    return kSpatialOrWideCallClass;
  const unsigned first = name.empty() ? 0U : (static_cast<unsigned char>(name[0]) | 0x20U);
  return std::uint64_t{1} << ((name.size() * 5U + first) & 63U);
}

// The classes of a list of call names, as `call_name_class` gives each.
template <class Names>
constexpr std::uint64_t call_name_classes(const Names& names) {
  std::uint64_t out = 0;
  for (std::string_view name : names) out |= call_name_class(name);
  return out;
}
constexpr std::uint64_t call_name_classes(std::initializer_list<std::string_view> names) {
  return call_name_classes<std::initializer_list<std::string_view>>(names);
}

// The kinds of a truth value where an aggregate reads its argument: the
// comparisons, tests, connectives and TRUE or FALSE (in parentheses or
// not). SUM, AVG, MIN or MAX of one counts in the facts as
// `kAggregatedTruthKind`: the kind of TO_BOOLEAN, the truth read as a value
// that it means (a tree holding a TO_BOOLEAN call only runs the rows this
// kind asks for as well).
inline constexpr KindSet kAggregatedTruthKinds{
    Kind::And,     Kind::Or,        Kind::Not,    Kind::Eq,      Kind::Neq,        Kind::Lt,
    Kind::Lte,     Kind::Gt,        Kind::Gte,    Kind::Like,    Kind::ILike,      Kind::In,
    Kind::Between, Kind::IsNull,    Kind::IsTrue, Kind::IsFalse, Kind::Is,         Kind::Exists,
    Kind::Glob,    Kind::SimilarTo, Kind::Any,    Kind::All,     Kind::RegexpLike, Kind::Boolean};
inline constexpr KindSet kTruthArgumentAggregates{Kind::Sum, Kind::Avg, Kind::Min, Kind::Max};
inline constexpr Kind kAggregatedTruthKind = Kind::ToBoolean;

// The kinds of a node that a rewrite hands back into a tree of known facts
// that bring `kAggregatedTruthKind` beside the kinds of its own subtree: a
// truth value (or parentheses) may now stand as an aggregate's argument.
inline constexpr KindSet kAggregatedTruthRoots = kAggregatedTruthKinds | KindSet{Kind::Paren};

// The kinds whose record may hold a call's own ORDER BY keys (an
// aggregate's `SUM(x ORDER BY y)`), which the facts count as `Ordered`
// where a node holds any.
const KindSet& call_order_kinds();

// The kinds whose value is a truth value: the predicates, AND, OR and NOT.
inline constexpr KindSet kTruthValuedKinds = kPredicateKinds | KindSet{Kind::And, Kind::Or, Kind::Not};
// The kind the facts name where a truth value stands in a place that a
// target without a boolean value type must convert: a node of
// `kTruthValuedKinds` (in parentheses or not) in a value place of
// `tree/truth_places.h` (an operand of a node of `kValueOperandKinds`
// among them) or at the root of the tree, or a node of any other kind in a
// condition place there. A boolean literal is named by
// its own kind wherever it stands. A rewrite that hands back a node in
// place of a truth value adds this kind with what it brings in, as the
// node may stand where a condition is read. It is the kind of BOOLAND, a
// call of two truth values, apart from `kAggregatedTruthKind` so that each
// skip stays as narrow as its own fact; a tree holding a BOOLAND call only
// runs the rows this kind asks for as well.
inline constexpr Kind kMisplacedTruthKind = Kind::Booland;

// Whether a measure is within the tree limits of `limits` (an absent limit
// holds any measure).
inline bool within_ast_budget(const AstMeasure& m, const ComplexityGuardOptions& limits) {
  return (!limits.max_ast_nodes || m.nodes <= *limits.max_ast_nodes) &&
         (!limits.max_ast_depth || m.depth <= *limits.max_ast_depth);
}

// Depth-first with an explicit work stack; stops as soon as a counted limit
// is passed. A chain of one connector (And or Or) without comments adds one
// level of depth only where the chain ends.
AstMeasure measure_ast(const std::vector<const Expression*>& roots, bool count_nodes,
                       std::uint64_t node_limit, bool count_depth, std::uint64_t depth_limit);
// The tree budget of one parse (node budget first, then depth); failures
// are parse errors at position 0. With `facts`, one entry per statement
// receives what the walk found of it (left unknown when no tree limit is
// set, since then nothing is walked).
Status check_ast_budget(const std::vector<Expression>& statements, const ComplexityGuardOptions& limits,
                        std::vector<TreeFacts>* facts = nullptr);

// The facts of a text's statements, one for each, for a caller that keeps
// them for one call: a text of one or two statements keeps them in place,
// with no list on the heap.
class StatementFacts {
 public:
  StatementFacts() = default;
  StatementFacts(const StatementFacts&) = delete;
  StatementFacts& operator=(const StatementFacts&) = delete;

  // `count` unknown facts in place of those held.
  void reset(std::size_t count) {
    count_ = count;
    if (count > kInPlace) {
      more_.assign(count, TreeFacts{});
      data_ = more_.data();
      return;
    }
    for (std::size_t i = 0; i < count; ++i) ::new (room_.data() + i * sizeof(TreeFacts)) TreeFacts{};
    data_ = std::launder(reinterpret_cast<TreeFacts*>(room_.data()));
  }
  std::size_t size() const { return count_; }
  TreeFacts* data() { return data_; }
  TreeFacts& operator[](std::size_t i) { return data_[i]; }
  const TreeFacts& operator[](std::size_t i) const { return data_[i]; }

 private:
  static constexpr std::size_t kInPlace = 2;
  // Facts in place are left as they are when replaced or at the end.
  static_assert(std::is_trivially_destructible_v<TreeFacts>);
  alignas(TreeFacts) std::array<std::byte, kInPlace * sizeof(TreeFacts)> room_;
  std::vector<TreeFacts> more_;
  TreeFacts* data_ = nullptr;
  std::size_t count_ = 0;
};

// The same, the facts of each statement left in `facts`.
Status check_ast_budget(const std::vector<Expression>& statements, const ComplexityGuardOptions& limits,
                        StatementFacts& facts);
// The tree budget of one tree about to be written (node budget first, then
// depth); failures are generation errors carrying the guard message.
Status check_generation_ast_budget(const Expression& expression, const ComplexityGuardOptions& limits);
// The same, knowing `facts` of the tree: known facts within the limits make
// the check a comparison; otherwise the tree is measured (the same walk,
// errors and counts as above) and a complete walk leaves its facts known.
Status check_generation_ast_budget(const Expression& expression, const ComplexityGuardOptions& limits,
                                   TreeFacts& facts);

}  // namespace tarnwick
