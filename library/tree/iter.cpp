/*
 * Drives the three walks from explicit worklists of node pointers: `next()` takes one node, adds
 * its children and returns it, so a walk advances only as far as its caller asks. The depth-first
 * and scope walks use their containers as stacks and push children in reverse, while the level
 * walk appends them in order. The scope walk also consults a table of field paths, indexed by kind
 * at compile time, to choose which children to gather before it drops those that open another
 * scope. The free functions at the end serve walks that keep their own worklists.
 */
#include "tree/iter.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/walk.h"

namespace tarnwick {
namespace {

// What a scope walk gathers of a node, by the field-name paths of its child
// slots (list indexes left out): `kNone` for nodes returned but not entered,
// a list of field paths for nodes entered partly, in that order. Kinds
// without an entry are entered completely.
struct ScopeRow {
  Kind kind;
  // Unused places stay empty, and the first empty one ends the list. `Select` is the longest row
  // with 10 of the 12.
  std::array<std::string_view, 12> paths;
};

constexpr std::string_view kNone = "-";

// clang-format off
constexpr ScopeRow kScopeRows[] = {
    {Kind::Literal, {kNone}}, {Kind::Identifier, {kNone}}, {Kind::Column, {kNone}},
    {Kind::Table, {kNone}}, {Kind::Subquery, {kNone}}, {Kind::Exists, {kNone}},
    {Kind::And, {"left", "right"}}, {Kind::Or, {"left", "right"}}, {Kind::Add, {"left", "right"}},
    {Kind::Sub, {"left", "right"}}, {Kind::Mul, {"left", "right"}}, {Kind::Div, {"left", "right"}},
    {Kind::Mod, {"left", "right"}}, {Kind::Eq, {"left", "right"}}, {Kind::Neq, {"left", "right"}},
    {Kind::Lt, {"left", "right"}}, {Kind::Lte, {"left", "right"}}, {Kind::Gt, {"left", "right"}},
    {Kind::Gte, {"left", "right"}}, {Kind::BitwiseAnd, {"left", "right"}},
    {Kind::BitwiseOr, {"left", "right"}}, {Kind::BitwiseXor, {"left", "right"}},
    {Kind::Concat, {"left", "right"}},
    {Kind::Like, {"left", "right", "escape"}}, {Kind::ILike, {"left", "right", "escape"}},
    {Kind::Cast, {"this"}}, {Kind::Not, {"this"}}, {Kind::Neg, {"this"}}, {Kind::BitwiseNot, {"this"}},
    {Kind::IsNull, {"this"}}, {Kind::Ordered, {"this"}}, {Kind::Paren, {"this"}}, {Kind::Alias, {"this"}},
    {Kind::Extract, {"this"}},
    {Kind::Prepare, {"statement"}},
    {Kind::Between, {"this", "low", "high"}},
    {Kind::NullIf, {"this", "expression"}},
    {Kind::In, {"this", "expressions"}},
    {Kind::Function, {"args"}}, {Kind::AggregateFunction, {"args"}},
    {Kind::Coalesce, {"expressions"}},
    {Kind::Case, {"operand", "whens", "else_"}},
    {Kind::TryCatch, {"try_body", "catch_body"}},
    {Kind::WindowFunction, {"this", "over.partition_by", "over.order_by.this"}},
    {Kind::Select, {"expressions", "from.expressions", "joins.this|on|match_condition", "where_clause.this",
                    "group_by.expressions", "having.this", "qualify.this", "order_by.expressions.this",
                    "limit.this", "offset.this"}},
};
// clang-format on

constexpr auto kScopeIndex = [] {
  // Turns the rows into a direct lookup by kind; -1 marks a kind without a row, since 0 is a valid
  // row number.
  std::array<std::int16_t, kKindCount> index{};
  for (auto& i : index) i = -1;
  for (std::size_t r = 0; r < std::size(kScopeRows); ++r) {
    index[static_cast<std::size_t>(kScopeRows[r].kind)] = static_cast<std::int16_t>(r);
  }
  return index;
}();

// Joins the names with dots and drops the indexes, so the `this` of any join gives `joins.this`,
// whatever its place in the list.
std::string field_path(const Path& path) {
  std::string key;
  for (const auto& seg : path) {
    if (seg.is_index()) continue;
    if (!key.empty()) key += '.';
    key += seg.name;
  }
  return key;
}

// Whether a field path matches a pattern whose last segment may list
// alternatives ("joins.this|on").
bool matches(std::string_view path, std::string_view pattern) {
  // For `joins.this|on|match_condition` the head is `joins.` and the alternatives are the rest.
  // The path `joins.on` shares the head, and its remainder `on` equals the second alternative.
  const auto dot = pattern.rfind('.');
  const std::string_view head =
      dot == std::string_view::npos ? std::string_view{} : pattern.substr(0, dot + 1);
  std::string_view alts = dot == std::string_view::npos ? pattern : pattern.substr(dot + 1);
  // Passing this check also proves that the path is at least as long as the head, which the next
  // `substr` needs in order not to throw.
  if (path.substr(0, head.size()) != head) return false;
  const std::string_view last = path.substr(head.size());
  while (!alts.empty()) {
    const auto bar = alts.find('|');
    if (alts.substr(0, bar) == last) return true;
    if (bar == std::string_view::npos) break;
    alts.remove_prefix(bar + 1);
  }
  return false;
}

class PathCollector final : public ChildVisitor {
 public:
  std::vector<std::pair<std::string, const Expression*>> children;
  void visit(const Path& path, const Expression& child) override {
    children.emplace_back(field_path(path), &child);
  }
};

// Tells which gathered children the scope walk leaves out altogether. A subquery without an alias
// is no boundary: it is returned, but its row in the table keeps it from being entered.
bool is_scope_boundary(const Expression& e) {
  switch (e.kind()) {
    case Kind::Select:
    case Kind::Union:
    case Kind::Intersect:
    case Kind::Except:
    case Kind::Cte:
      return true;
    case Kind::Subquery:
      return e.get<Kind::Subquery>().alias.has_value();
    default:
      return false;
  }
}

}  // namespace

const Expression* DfsIter::next() {
  if (stack_.empty()) return nullptr;
  const Expression* node = stack_.back();
  stack_.pop_back();
  // Children are appended above this mark, and only that part is reversed. The first child then
  // lies on top and is taken next, while older entries keep their order.
  const std::size_t mark = stack_.size();
  collect_children(*node, stack_);
  std::reverse(stack_.begin() + static_cast<std::ptrdiff_t>(mark), stack_.end());
  return node;
}

const Expression* BfsIter::next() {
  if (queue_.empty()) return nullptr;
  const Expression* node = queue_.front();
  queue_.pop_front();
  queue_children(*node, queue_);
  return node;
}

const Expression* ScopeWalk::next() {
  if (queue_.empty()) return nullptr;
  // Taken from the back, so the deque serves as a stack here despite its name.
  const Expression* node = queue_.back();
  queue_.pop_back();
  std::vector<const Expression*> gathered;
  const auto row = kScopeIndex[static_cast<std::size_t>(node->kind())];
  if (row < 0) {
    collect_children(*node, gathered);
  } else if (kScopeRows[row].paths[0] != kNone) {
    PathCollector all;
    Path path;
    // Collects all child slots once, then picks from them per pattern. The pattern loop is the
    // outer one, so children come out in the order of the row's patterns and not in slot order.
    walk_child_paths(*node, path, all);
    for (const auto& pattern : kScopeRows[row].paths) {
      if (pattern.empty()) break;
      for (const auto& [p, child] : all.children) {
        if (matches(p, pattern)) gathered.push_back(child);
      }
    }
  }
  // Counts down without letting the unsigned index pass zero, and pushes the last child first so
  // that the first is returned next. Only children are tested for a boundary: a walk started at a
  // `Select` does enter it.
  for (std::size_t i = gathered.size(); i-- > 0;) {
    if (!is_scope_boundary(*gathered[i])) queue_.push_back(gathered[i]);
  }
  return node;
}

void push_children_with_depth(const Expression& node, std::size_t depth,
                              std::vector<std::pair<const Expression*, std::size_t>>& out) {
  std::vector<const Expression*> children;
  collect_children(node, children);
  for (const auto* c : children) out.emplace_back(c, depth + 1);
}

void mark_children_under_ctes(const Expression& node, std::vector<bool>& out) {
  class Flagger final : public ChildVisitor {
   public:
    explicit Flagger(std::vector<bool>& o) : out_(o) {}
    void visit(const Path& path, const Expression&) override {
      // Looks at the whole path, so the flag is set wherever `ctes` stands in it. One flag is
      // pushed per child, which lets a caller pair the flags with children gathered in the same
      // order.
      out_.push_back(std::any_of(path.begin(), path.end(),
                                 [](const PathSegment& s) { return !s.is_index() && s.name == "ctes"; }));
    }

   private:
    std::vector<bool>& out_;
  } flagger(out);
  Path path;
  walk_child_paths(node, path, flagger);
}

void queue_children(const Expression& node, std::deque<const Expression*>& queue) {
  std::vector<const Expression*> children;
  collect_children(node, children);
  queue.insert(queue.end(), children.begin(), children.end());
}

}  // namespace tarnwick
