#include "diff/diff.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>

#include "ast_json/json_value.h"
#include "ast_json/writer.h"
#include "expressions/nodes/common/this_expressions_record.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/walk.h"
#include "generator/core/generator.h"
#include "optimizer/strip_spans.h"
#include "text.h"
#include "tree/node_queries.h"

namespace tarnwick {
namespace {

constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);

// ---------------------------------------------------------------- child rows

// Which children the difference looks at, per kind: the named fields, in
// this order (a list field gives all its elements). A kind without a row
// gives all its children; `Select` has its own walk (clause records become
// nodes of their own).
struct ChildRow {
  Kind kind;
  bool leaf;
  std::array<std::string_view, 3> fields;
};

constexpr std::array<std::string_view, 3> kLeftRight = {"left", "right", {}};
constexpr std::array<std::string_view, 3> kThis = {"this", {}, {}};
constexpr std::array<std::string_view, 3> kExpressions = {"expressions", {}, {}};
constexpr std::array<std::string_view, 3> kArgs = {"args", {}, {}};

constexpr ChildRow kChildRows[] = {
    {Kind::Literal, true, {}},
    {Kind::Boolean, true, {}},
    {Kind::Null, true, {}},
    {Kind::Column, true, {}},
    {Kind::Table, true, {}},
    {Kind::Star, true, {}},
    {Kind::DataType, true, {}},
    {Kind::CurrentDate, true, {}},
    {Kind::CurrentTime, true, {}},
    {Kind::CurrentTimestamp, true, {}},
    {Kind::Union, false, kLeftRight},
    {Kind::Intersect, false, kLeftRight},
    {Kind::Except, false, kLeftRight},
    {Kind::And, false, kLeftRight},
    {Kind::Or, false, kLeftRight},
    {Kind::Add, false, kLeftRight},
    {Kind::Sub, false, kLeftRight},
    {Kind::Mul, false, kLeftRight},
    {Kind::Div, false, kLeftRight},
    {Kind::Mod, false, kLeftRight},
    {Kind::Eq, false, kLeftRight},
    {Kind::Neq, false, kLeftRight},
    {Kind::Lt, false, kLeftRight},
    {Kind::Lte, false, kLeftRight},
    {Kind::Gt, false, kLeftRight},
    {Kind::Gte, false, kLeftRight},
    {Kind::Like, false, kLeftRight},
    {Kind::ILike, false, kLeftRight},
    {Kind::BitwiseAnd, false, kLeftRight},
    {Kind::BitwiseOr, false, kLeftRight},
    {Kind::BitwiseXor, false, kLeftRight},
    {Kind::Concat, false, kLeftRight},
    {Kind::Cast, false, kThis},
    {Kind::Not, false, kThis},
    {Kind::Neg, false, kThis},
    {Kind::BitwiseNot, false, kThis},
    {Kind::IsNull, false, kThis},
    {Kind::Exists, false, kThis},
    {Kind::Ordered, false, kThis},
    {Kind::Paren, false, kThis},
    {Kind::Subquery, false, kThis},
    {Kind::Alias, false, kThis},
    {Kind::Cte, false, kThis},
    {Kind::Lambda, false, {"body", {}, {}}},
    {Kind::WindowFunction, false, kThis},  // the window specification is not looked at
    {Kind::Case, false, {"operand", "whens", "else_"}},
    {Kind::In, false, {"this", "expressions", "query"}},
    {Kind::Between, false, {"this", "low", "high"}},
    {Kind::Function, false, kArgs},
    {Kind::AggregateFunction, false, kArgs},
    {Kind::Array, false, kExpressions},
    {Kind::Tuple, false, kExpressions},
    {Kind::Coalesce, false, kExpressions},
    {Kind::Anonymous, false, kExpressions},
    {Kind::Join, false, {"this", "on", {}}},
};

// The row of a kind, or null.
const ChildRow* child_row(Kind kind) {
  static const auto rows = [] {
    std::array<const ChildRow*, kKindCount> by_kind{};
    for (const ChildRow& row : kChildRows) by_kind[static_cast<std::size_t>(row.kind)] = &row;
    return by_kind;
  }();
  return rows[static_cast<std::size_t>(kind)];
}

// Kinds whose pairs are updated when their texts differ.
bool text_compared(Kind kind) {
  switch (kind) {
    case Kind::Literal:
    case Kind::Boolean:
    case Kind::Column:
    case Kind::Table:
    case Kind::Alias:
    case Kind::WindowFunction:
    case Kind::DataType:
    case Kind::Lambda:
      return true;
    default:
      return false;
  }
}

// Collects the children of the named fields of a row, field by field.
class FieldChildren final : public ChildVisitor {
 public:
  explicit FieldChildren(const ChildRow& row) : row_(row) {}
  void visit(const Path& path, const Expression& child) override {
    if (path.empty() || path.front().is_index()) return;
    for (std::size_t rank = 0; rank < row_.fields.size(); ++rank) {
      if (!row_.fields[rank].empty() && row_.fields[rank] == path.front().name) {
        found_.emplace_back(rank, &child);
        return;
      }
    }
  }
  void take(std::vector<const Expression*>& out) {
    std::stable_sort(found_.begin(), found_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : found_) out.push_back(entry.second);
  }

 private:
  const ChildRow& row_;
  std::vector<std::pair<std::size_t, const Expression*>> found_;
};

// ---------------------------------------------------------------- the trees

// One side: every node in pre-order with its children. The tree owns a copy
// of its input, so the own-field key can lift children out for a moment.
struct DiffTree {
  Expression root;
  std::deque<Expression> made;  // the Cte, Join and Ordered nodes made from records
  std::vector<Expression*> nodes;
  std::vector<bool> is_made;
  std::vector<std::vector<std::uint32_t>> children;
  std::vector<std::uint32_t> end;            // one past the last index of each subtree
  std::vector<std::uint32_t> leaves_before;  // leaves with a smaller index (n + 1 entries)
  // A made Cte node holds its record without the record's query, which
  // stays in the record (and is the node's child): copying every CTE with
  // its query would copy nested WITH clauses once per level.
  std::unordered_map<const Expression*, ast::Cte*> cte_records;
  // The whole node each made Cte stands for: its record read in place, query
  // included, so that an edit's CTE shares its nodes with the tree.
  std::unordered_map<const Expression*, std::unique_ptr<BorrowedExpression>> cte_wholes;

  // The whole node a made Cte stands for; null for other nodes.
  const Expression* whole_cte(std::uint32_t i) const {
    auto it = cte_wholes.find(nodes[i]);
    return it == cte_wholes.end() ? nullptr : &it->second->get();
  }

  bool leaf(std::uint32_t i) const { return children[i].empty(); }
  std::uint32_t leaf_count(std::uint32_t i) const { return leaves_before[end[i]] - leaves_before[i]; }
};

// Mutable access to a child of a node the tree owns.
Expression* owned(const Expression* child) { return const_cast<Expression*>(child); }

// The children of a `Select`: its CTEs, select list, FROM items, joins,
// WHERE, GROUP BY, HAVING, ORDER BY items, LIMIT and OFFSET; CTEs, joins and
// ORDER BY items as nodes made from their records.
void select_children(const ast::Select& select, DiffTree& tree,
                     std::vector<std::pair<Expression*, bool>>& out) {
  auto made = [&](Expression node) {
    tree.made.push_back(std::move(node));
    out.emplace_back(&tree.made.back(), true);
  };
  auto slot = [&](const Expression& e) { out.emplace_back(owned(&e), false); };
  if (select.with) {
    for (const ast::Cte& record : select.with->ctes) {
      ast::Cte& cte = const_cast<ast::Cte&>(record);  // the tree owns its copy of the input
      Expression query = std::exchange(cte.this_, Expression());
      made(Expression::make<Kind::Cte>(cte));
      cte.this_ = std::move(query);
      tree.cte_records.emplace(&tree.made.back(), &cte);
      tree.cte_wholes.emplace(&tree.made.back(), std::unique_ptr<BorrowedExpression>(new BorrowedExpression(
                                                     BorrowedExpression::of<Kind::Cte>(cte))));
    }
  }
  for (const Expression& e : select.expressions) slot(e);
  if (select.from) {
    for (const Expression& e : select.from->expressions) slot(e);
  }
  for (const ast::Join& join : select.joins) made(Expression::make<Kind::Join>(join));
  if (select.where_clause) slot(select.where_clause->this_);
  if (select.group_by) {
    for (const Expression& e : select.group_by->expressions) slot(e);
  }
  if (select.having) slot(select.having->this_);
  if (select.order_by) {
    for (const ast::Ordered& item : select.order_by->expressions) made(Expression::make<Kind::Ordered>(item));
  }
  if (select.limit) slot(select.limit->this_);
  if (select.offset) slot(select.offset->this_);
}

// The children of any node, in the order the difference visits them.
void diff_children(const Expression& node, DiffTree& tree, std::vector<std::pair<Expression*, bool>>& out) {
  if (auto cte = tree.cte_records.find(&node); cte != tree.cte_records.end()) {
    // A CTE's one child is its query.
    if (!cte->second->this_.is(Kind::Identifier)) out.emplace_back(&cte->second->this_, false);
    return;
  }
  if (node.is(Kind::Select)) {
    select_children(node.get<Kind::Select>(), tree, out);
  } else if (const ChildRow* row = child_row(node.kind())) {
    if (row->leaf) return;
    FieldChildren fields(*row);
    Path path;
    walk_child_paths(node, path, fields);
    std::vector<const Expression*> found;
    fields.take(found);
    for (const Expression* child : found) out.emplace_back(owned(child), false);
  } else {
    std::vector<const Expression*> found;
    collect_children(node, found);
    for (const Expression* child : found) out.emplace_back(owned(child), false);
  }
  // Identifiers and what lies below them are never part of the tree.
  std::erase_if(out, [](const auto& child) { return child.first->is(Kind::Identifier); });
}

void build_diff_tree(const Expression& input, DiffTree& tree) {
  tree.root = input;
  struct Pending {
    Expression* node;
    bool made;
    std::uint32_t parent;
  };
  std::vector<Pending> pending;
  if (!tree.root.is(Kind::Identifier)) pending.push_back({&tree.root, false, kNone});
  std::vector<std::pair<Expression*, bool>> kids;
  while (!pending.empty()) {
    const Pending next = pending.back();
    pending.pop_back();
    const auto index = static_cast<std::uint32_t>(tree.nodes.size());
    tree.nodes.push_back(next.node);
    tree.is_made.push_back(next.made);
    tree.children.emplace_back();
    if (next.parent != kNone) tree.children[next.parent].push_back(index);
    kids.clear();
    diff_children(*next.node, tree, kids);
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) pending.push_back({it->first, it->second, index});
  }
  const std::size_t n = tree.nodes.size();
  tree.end.assign(n, 0);
  for (std::size_t i = n; i-- > 0;) {
    tree.end[i] =
        tree.children[i].empty() ? static_cast<std::uint32_t>(i + 1) : tree.end[tree.children[i].back()];
  }
  tree.leaves_before.assign(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i)
    tree.leaves_before[i + 1] = tree.leaves_before[i] + (tree.leaf(i) ? 1 : 0);
}

// ---------------------------------------------------------------- texts

// A text with its character bigrams (each as two code points in one number),
// sorted and counted, so that the overlap of two texts is one merge over
// their distinct bigrams (a long repetitive text has few of them).
struct Profile {
  std::string text;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> bigrams;  // distinct bigram, its count
  std::size_t count = 0;                                         // bigrams with multiplicity
};

// Texts with more bigrams than this are counted through a hash map.
constexpr std::size_t kSortedBigramLimit = 256;

Profile make_profile(std::string text) {
  Profile profile{std::move(text), {}, 0};
  std::string_view view = profile.text;
  std::vector<std::uint64_t> all;
  std::uint64_t previous = 0;
  bool have_previous = false;
  for (std::size_t i = 0; i < view.size();) {
    const Utf8Char c = decode_utf8_char(view, i);
    // A malformed byte counts as one character of its own value.
    const std::uint64_t code = c.length == 0 ? static_cast<unsigned char>(view[i]) : c.code_point;
    i += c.length == 0 ? 1 : c.length;
    if (have_previous) all.push_back((previous << 32) | code);
    previous = code;
    have_previous = true;
  }
  profile.count = all.size();
  if (all.size() > kSortedBigramLimit) {
    // A long text (an inner node high in the tree) repeats its bigrams:
    // count them first and sort only the distinct ones.
    std::unordered_map<std::uint64_t, std::uint32_t> counts;
    for (std::uint64_t bigram : all) ++counts[bigram];
    profile.bigrams.assign(counts.begin(), counts.end());
    std::sort(profile.bigrams.begin(), profile.bigrams.end());
    return profile;
  }
  std::sort(all.begin(), all.end());
  for (std::uint64_t bigram : all) {
    if (profile.bigrams.empty() || profile.bigrams.back().first != bigram)
      profile.bigrams.emplace_back(bigram, 0);
    ++profile.bigrams.back().second;
  }
  return profile;
}

double similarity(const Profile& a, const Profile& b) {
  if (a.text.size() < 2 || b.text.size() < 2) return a.text == b.text ? 1.0 : 0.0;
  const std::size_t total = a.count + b.count;
  if (total == 0) return 1.0;
  std::size_t overlap = 0;
  auto x = a.bigrams.begin();
  auto y = b.bigrams.begin();
  while (x != a.bigrams.end() && y != b.bigrams.end()) {
    if (x->first < y->first) {
      ++x;
    } else if (y->first < x->first) {
      ++y;
    } else {
      overlap += std::min(x->second, y->second);
      ++x;
      ++y;
    }
  }
  return 2.0 * static_cast<double>(overlap) / static_cast<double>(total);
}

// Writes node texts over one settings record: the default one, with only
// the target dialect set. Each text gets a fresh generator, so no state of
// one generation reaches the next.
class TextWriter {
 public:
  explicit TextWriter(std::optional<DialectType> dialect) : settings_(settings_for(dialect)) {}

  // The node's SQL text; empty when it cannot be written.
  std::string text(const Expression& node) const {
    Generator generator(settings_);
    Result<std::string> written = generate_statement(generator, node);
    return written.ok() ? std::move(*written) : std::string();
  }

 private:
  static std::shared_ptr<const DialectSettings> settings_for(std::optional<DialectType> dialect) {
    auto settings = std::make_shared<DialectSettings>();
    settings->target_dialect = dialect;
    return settings;
  }
  std::shared_ptr<const DialectSettings> settings_;
};

// The texts of one side, each written once when first asked for.
class SideTexts {
 public:
  SideTexts(const DiffTree& tree, TextWriter& writer)
      : tree_(tree), writer_(writer), profiles_(tree.nodes.size()) {}
  const Profile& profile(std::uint32_t i) {
    if (!profiles_[i]) {
      const Expression* whole = tree_.whole_cte(i);
      profiles_[i] = std::make_unique<Profile>(make_profile(writer_.text(whole ? *whole : *tree_.nodes[i])));
    }
    return *profiles_[i];
  }

 private:
  const DiffTree& tree_;
  TextWriter& writer_;
  std::vector<std::unique_ptr<Profile>> profiles_;
};

// ---------------------------------------------------------------- kinds

// Two nodes are of the same kind when their keys are equal: the node kind,
// and for a join its join kind, for an anonymous call its name text.
struct KindKey {
  Kind kind;
  std::uint32_t detail;
  auto operator<=>(const KindKey&) const = default;
};

class KindKeys {
 public:
  KindKey key(const Expression& node) {
    if (node.is(Kind::Join)) return {node.kind(), static_cast<std::uint32_t>(node.get<Kind::Join>().kind)};
    if (node.is(Kind::Anonymous)) {
      std::string name = names_.text(node.get<Kind::Anonymous>().this_);
      auto [it, added] = ids_.try_emplace(std::move(name), static_cast<std::uint32_t>(ids_.size()));
      return {node.kind(), it->second};
    }
    return {node.kind(), 0};
  }

 private:
  TextWriter names_{std::nullopt};  // names are compared in the default spelling
  std::unordered_map<std::string, std::uint32_t> ids_;
};

// ---------------------------------------------------------------- own fields

// The key of what a node holds besides the children the difference looks
// at: its plain data with those children lifted out, without source
// positions, and with absent, empty and lifted-out values dropped, so that a
// clause that is present on one side only counts as a child change and not
// as one of the node's own.
class OwnFields {
 public:
  OwnFields() {
    ast::Identifier marker;
    marker.name = "\x01";
    placeholder_ = Expression::make<Kind::Identifier>(std::move(marker));
    Result<ast_json::JsonValue> json = ast_json::serialize_expression(placeholder_);
    if (json.ok()) {
      placeholder_json_ = std::move(*json);
      strip_span_members(placeholder_json_);
    }
  }

  std::string key(const DiffTree& tree, std::uint32_t i) {
    Expression& node = *tree.nodes[i];
    std::vector<std::pair<Expression*, Expression>> lifted;
    for (std::uint32_t child : tree.children[i]) {
      if (tree.is_made[child]) continue;
      Expression* slot = tree.nodes[child];
      lifted.emplace_back(slot, std::exchange(*slot, placeholder_));
    }
    // A made Cte is keyed with its query in place (lifted out above, or an
    // identifier, which is no child).
    ast::Cte* cte_record = nullptr;
    if (auto found = tree.cte_records.find(&node); found != tree.cte_records.end()) {
      cte_record = found->second;
      std::swap(node.get<Kind::Cte>().this_, cte_record->this_);
    }
    // The records a Select's made nodes come from are theirs, not its own.
    std::vector<ast::Cte> ctes;
    std::vector<ast::Join> joins;
    std::vector<ast::Ordered> order;
    auto* select = node.get_if<Kind::Select>();
    if (select) {
      if (select->with) std::swap(ctes, select->with->ctes);
      std::swap(joins, select->joins);
      if (select->order_by) std::swap(order, select->order_by->expressions);
    }
    Result<ast_json::JsonValue> json = ast_json::serialize_expression(node);
    if (select) {
      if (select->with) std::swap(ctes, select->with->ctes);
      std::swap(joins, select->joins);
      if (select->order_by) std::swap(order, select->order_by->expressions);
    }
    if (cte_record) std::swap(node.get<Kind::Cte>().this_, cte_record->this_);
    for (auto it = lifted.rbegin(); it != lifted.rend(); ++it) *it->first = std::move(it->second);
    if (!json.ok()) return std::string();
    strip_span_members(*json);
    prune(*json);
    return json->dump();
  }

 private:
  static bool is_false(const ast_json::JsonValue& v) {
    const bool* flag = std::get_if<bool>(&v.storage());
    return flag && !*flag;
  }

  // Null, an empty list, and a record left with nothing but false flags (a
  // WITH clause without its CTEs, a GROUP BY without its keys).
  static bool droppable(const ast_json::JsonValue& v) {
    if (v.is_null()) return true;
    if (const auto* object = v.as_object()) {
      return std::all_of(object->begin(), object->end(),
                         [](const auto& member) { return is_false(member.second); });
    }
    if (const auto* array = v.as_array()) return array->empty();
    return false;
  }

  // Marks lifted-out children, then drops what is droppable from the
  // innermost containers outwards (an explicit stack: any depth).
  void prune(ast_json::JsonValue& root) {
    std::vector<ast_json::JsonValue*> order;
    std::vector<ast_json::JsonValue*> pending{&root};
    while (!pending.empty()) {
      ast_json::JsonValue* v = pending.back();
      pending.pop_back();
      if (*v == placeholder_json_) {
        *v = ast_json::JsonValue();
        continue;
      }
      if (auto* object = v->as_object_mut()) {
        // A NULL of the tree is an object whose one member is null: keep it
        // apart from an absent value.
        if (object->size() == 1 && object->front().first == "null" && object->front().second.is_null()) {
          object->front().second = ast_json::JsonValue(std::string("NULL"));
          continue;
        }
        order.push_back(v);
        for (auto& member : *object) pending.push_back(&member.second);
      } else if (auto* array = v->as_array_mut()) {
        order.push_back(v);
        for (auto& element : *array) pending.push_back(&element);
      }
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      if (auto* object = (*it)->as_object_mut()) {
        std::erase_if(*object, [](const auto& member) { return droppable(member.second); });
      } else if (auto* array = (*it)->as_array_mut()) {
        std::erase_if(*array, droppable);
      }
    }
  }

  Expression placeholder_;
  ast_json::JsonValue placeholder_json_;
};

// ---------------------------------------------------------------- matching

struct Candidate {
  double score;
  std::uint32_t sequence;
  std::uint32_t source;
  std::uint32_t target;
};

// The order the queue yields: greater score first, then the later push.
void sort_candidates(std::vector<Candidate>& candidates) {
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.score != b.score) return a.score > b.score;
    return a.sequence > b.sequence;
  });
}

struct Matching {
  std::vector<std::uint32_t> to_target;
  std::vector<std::uint32_t> to_source;

  Matching(std::size_t sources, std::size_t targets) : to_target(sources, kNone), to_source(targets, kNone) {}
  bool has_source(std::uint32_t s) const { return to_target[s] != kNone; }
  bool has_target(std::uint32_t t) const { return to_source[t] != kNone; }
  void accept(const std::vector<Candidate>& candidates) {
    for (const Candidate& c : candidates) {
      if (has_source(c.source) || has_target(c.target)) continue;
      to_target[c.source] = c.target;
      to_source[c.target] = c.source;
    }
  }
};

// The least share of leaves that pairs two inner nodes of which one has
// fewer than five leaves, when their texts are also alike.
constexpr double kWeakShare = 0.4;

// For the inner nodes of a tree grouped by kind key: each node's nearest
// ancestor of its own key.
class SameKindAncestors {
 public:
  SameKindAncestors(const DiffTree& tree, const std::map<KindKey, std::vector<std::uint32_t>>& descending)
      : parent_(tree.nodes.size(), kNone) {
    std::vector<std::uint32_t> open;
    for (const auto& [key, members] : descending) {
      std::vector<std::uint32_t>& ascending = ascending_[key];
      ascending.assign(members.rbegin(), members.rend());
      open.clear();
      for (std::uint32_t t : ascending) {
        while (!open.empty() && tree.end[open.back()] <= t) open.pop_back();
        if (!open.empty()) parent_[t] = open.back();
        open.push_back(t);
      }
    }
  }

  // The nearest proper ancestor of the same key, or none.
  std::uint32_t parent(std::uint32_t t) const { return parent_[t]; }
  // The nodes of a key in ascending index order.
  const std::vector<std::uint32_t>& members(KindKey key) const { return ascending_.at(key); }

 private:
  std::vector<std::uint32_t> parent_;
  std::map<KindKey, std::vector<std::uint32_t>> ascending_;
};

// Jumps up the chains of SameKindAncestors: each node's depth on its chain
// and its ancestors 1, 2, 4 ... steps up, to find in logarithmic time the
// highest ancestor that still has at most so many leaves, or the ancestor
// at a given depth.
class ChainJumps {
 public:
  ChainJumps(const DiffTree& tree, const SameKindAncestors& ancestors)
      : tree_(tree), depth_(tree.nodes.size(), 0) {
    const auto n = static_cast<std::uint32_t>(tree.nodes.size());
    std::uint32_t deepest = 0;
    std::vector<std::uint32_t> first(n, kNone);
    for (std::uint32_t t = 0; t < n; ++t) {
      const std::uint32_t parent = ancestors.parent(t);
      first[t] = parent;
      if (parent != kNone) depth_[t] = depth_[parent] + 1;  // an ancestor comes first in pre-order
      deepest = std::max(deepest, depth_[t]);
    }
    up_.push_back(std::move(first));
    while ((std::uint64_t{1} << up_.size()) <= deepest) {
      const std::vector<std::uint32_t>& last = up_.back();
      std::vector<std::uint32_t> next(n, kNone);
      for (std::uint32_t t = 0; t < n; ++t) next[t] = last[t] == kNone ? kNone : last[last[t]];
      up_.push_back(std::move(next));
    }
  }

  std::uint32_t parent(std::uint32_t t) const { return up_[0][t]; }
  std::uint32_t depth(std::uint32_t t) const { return depth_[t]; }

  // The highest of t and its ancestors with at most `leaves` leaves (t has
  // at most that many): leaf counts only grow up a chain.
  std::uint32_t highest_within(std::uint32_t t, std::uint32_t leaves) const {
    for (std::size_t level = up_.size(); level-- > 0;) {
      const std::uint32_t above = up_[level][t];
      if (above != kNone && tree_.leaf_count(above) <= leaves) t = above;
    }
    return t;
  }

  // The ancestor of t (or t) at depth `depth` of its chain.
  std::uint32_t at_depth(std::uint32_t t, std::uint32_t depth) const {
    std::uint32_t steps = depth_[t] - depth;
    for (std::size_t level = 0; steps > 0; ++level, steps >>= 1) {
      if (steps & 1) t = up_[level][t];
    }
    return t;
  }

 private:
  const DiffTree& tree_;
  std::vector<std::uint32_t> depth_;
  std::vector<std::vector<std::uint32_t>> up_;
};

// How many of the matched leaves of a source subtree have their images in a
// target subtree: a persistent segment tree over the target indexes, one
// version after each source node in pre-order, so that a count is the
// difference of two versions over one range.
class ImageCounts {
 public:
  ImageCounts(const DiffTree& src, const std::vector<std::uint32_t>& to_target, std::uint32_t targets)
      : size_(std::max<std::uint32_t>(targets, 1)), versions_(src.nodes.size() + 1, 0) {
    nodes_.push_back({0, 0, 0});  // the empty tree
    std::uint32_t root = 0;
    for (std::uint32_t i = 0; i < src.nodes.size(); ++i) {
      versions_[i] = root;
      if (src.leaf(i) && to_target[i] != kNone) root = insert(root, 0, size_, to_target[i]);
    }
    versions_.back() = root;
  }

  // Images of the matched leaves of source subtree s inside target subtree t.
  std::uint32_t count(const DiffTree& src, std::uint32_t s, const DiffTree& tgt, std::uint32_t t) const {
    return query(versions_[src.end[s]], 0, size_, t, tgt.end[t]) -
           query(versions_[s], 0, size_, t, tgt.end[t]);
  }

 private:
  struct Node {
    std::uint32_t left;
    std::uint32_t right;
    std::uint32_t count;
  };

  std::uint32_t insert(std::uint32_t node, std::uint32_t low, std::uint32_t high, std::uint32_t at) {
    Node copy = nodes_[node];
    ++copy.count;
    if (high - low > 1) {
      const std::uint32_t mid = low + (high - low) / 2;
      if (at < mid) {
        copy.left = insert(copy.left, low, mid, at);
      } else {
        copy.right = insert(copy.right, mid, high, at);
      }
    }
    nodes_.push_back(copy);
    return static_cast<std::uint32_t>(nodes_.size() - 1);
  }

  std::uint32_t query(std::uint32_t node, std::uint32_t low, std::uint32_t high, std::uint32_t from,
                      std::uint32_t to) const {
    if (node == 0 || to <= low || high <= from) return 0;
    if (from <= low && high <= to) return nodes_[node].count;
    const std::uint32_t mid = low + (high - low) / 2;
    return query(nodes_[node].left, low, mid, from, to) + query(nodes_[node].right, mid, high, from, to);
  }

  std::uint32_t size_;
  std::vector<std::uint32_t> versions_;
  std::vector<Node> nodes_;
};

class Differ {
 public:
  Differ(const Expression& source, const Expression& target, const DiffOptions& options)
      : options_(options), writer_(options.dialect) {
    build_diff_tree(source, src_);
    build_diff_tree(target, tgt_);
    src_texts_ = std::make_unique<SideTexts>(src_, writer_);
    tgt_texts_ = std::make_unique<SideTexts>(tgt_, writer_);
    src_keys_.reserve(src_.nodes.size());
    for (const Expression* node : src_.nodes) src_keys_.push_back(keys_.key(*node));
    tgt_keys_.reserve(tgt_.nodes.size());
    for (const Expression* node : tgt_.nodes) tgt_keys_.push_back(keys_.key(*node));
  }

  std::vector<DiffEdit> run(bool delta_only) {
    std::vector<DiffEdit> out;
    for (const DiffEditView& edit : views(delta_only)) {
      out.push_back(
          {edit.kind, edit.source ? *edit.source : Expression(), edit.target ? *edit.target : Expression()});
    }
    return out;
  }

  // The edits naming the nodes this difference holds (a made CTE as its
  // record read in place).
  std::vector<DiffEditView> views(bool delta_only) {
    Matching matching(src_.nodes.size(), tgt_.nodes.size());
    match_leaves(matching);
    match_inner(matching);
    const std::vector<bool> moved = moved_nodes(matching);
    return edits(matching, moved, delta_only);
  }

 private:
  // Target nodes grouped by kind key, each group in the given index order.
  std::map<KindKey, std::vector<std::uint32_t>> target_groups(bool leaves, bool descending) const {
    std::map<KindKey, std::vector<std::uint32_t>> groups;
    const auto n = static_cast<std::uint32_t>(tgt_.nodes.size());
    for (std::uint32_t k = 0; k < n; ++k) {
      const std::uint32_t t = descending ? n - 1 - k : k;
      if (tgt_.leaf(t) == leaves) groups[tgt_keys_[t]].push_back(t);
    }
    return groups;
  }

  // Leaves of one side grouped by kind key and text, each class with its
  // members in ascending index order: leaves of one class score alike
  // against every other leaf.
  struct LeafClass {
    std::uint32_t first;
    std::vector<std::uint32_t> members;
  };

  static std::vector<LeafClass> leaf_classes(const DiffTree& tree, const std::vector<KindKey>& keys,
                                             SideTexts& texts) {
    std::map<std::pair<KindKey, std::string_view>, std::uint32_t> index;
    std::vector<LeafClass> classes;
    for (std::uint32_t i = 0; i < tree.nodes.size(); ++i) {
      if (!tree.leaf(i)) continue;
      const auto [it, added] =
          index.try_emplace({keys[i], texts.profile(i).text}, static_cast<std::uint32_t>(classes.size()));
      if (added) classes.push_back({i, {}});
      classes[it->second].members.push_back(i);
    }
    return classes;
  }

  struct Scored {
    double score;
    std::uint32_t source_class;
    std::uint32_t target_class;
  };

  // The key under which two leaf classes of one kind score exactly 1: texts
  // shorter than two bytes only against the same text, longer ones when
  // their bigrams (distinct and counted, so the list is canonical) are the
  // same, which is also what gives two texts without bigrams 1.
  static std::string perfect_score_key(KindKey kind, const Profile& profile) {
    std::string key;
    const auto put = [&key](std::uint64_t value, std::size_t bytes) {
      for (std::size_t b = 0; b < bytes; ++b) key.push_back(static_cast<char>((value >> (8 * b)) & 0xff));
    };
    put(static_cast<std::uint64_t>(kind.kind), 4);
    put(kind.detail, 4);
    if (profile.text.size() < 2) {
      key.push_back('t');
      key += profile.text;
      return key;
    }
    key.push_back('b');
    for (const auto& [bigram, count] : profile.bigrams) {
      put(bigram, 8);
      put(count, 4);
    }
    return key;
  }

  // Every source leaf against every target leaf of its kind, accepted by
  // greatest score and, among equal scores, later candidate first (source
  // index, then target index, descending). Pairs are scored once per pair of
  // classes, so repeated leaves (a + a + ... + a) cost no pair each. The
  // pairs that score 1 are found first through their keys and accepted
  // before any other; only classes with a leaf still free after them are
  // then scored pair by pair, so two equal long lists are matched without
  // scoring every leaf against every other.
  void match_leaves(Matching& matching) {
    const std::vector<LeafClass> sources = leaf_classes(src_, src_keys_, *src_texts_);
    std::vector<LeafClass> targets = leaf_classes(tgt_, tgt_keys_, *tgt_texts_);
    std::map<KindKey, std::vector<std::uint32_t>> targets_by_kind;
    for (std::uint32_t c = 0; c < targets.size(); ++c)
      targets_by_kind[tgt_keys_[targets[c].first]].push_back(c);
    std::vector<Scored> scored;
    if (1.0 >= options_.match_threshold) {
      std::unordered_map<std::string, std::vector<std::uint32_t>>
          perfect;  // key -> target classes, ascending
      for (std::uint32_t tc = 0; tc < targets.size(); ++tc) {
        const std::uint32_t first = targets[tc].first;
        perfect[perfect_score_key(tgt_keys_[first], tgt_texts_->profile(first))].push_back(tc);
      }
      for (std::uint32_t sc = 0; sc < sources.size(); ++sc) {
        const std::uint32_t first = sources[sc].first;
        const auto found = perfect.find(perfect_score_key(src_keys_[first], src_texts_->profile(first)));
        if (found == perfect.end()) continue;
        for (std::uint32_t tc : found->second) scored.push_back({1.0, sc, tc});
      }
      accept_scored(scored, sources, targets, matching);
    }
    scored.clear();
    for (std::uint32_t sc = 0; sc < sources.size(); ++sc) {
      const auto group = targets_by_kind.find(src_keys_[sources[sc].first]);
      if (group == targets_by_kind.end()) continue;
      const std::vector<std::uint32_t>& members = sources[sc].members;
      if (std::all_of(members.begin(), members.end(),
                      [&](std::uint32_t s) { return matching.has_source(s); }))
        continue;
      const Profile& a = src_texts_->profile(sources[sc].first);
      for (std::uint32_t tc : group->second) {
        if (targets[tc].members.empty()) continue;
        const double score = similarity(a, tgt_texts_->profile(targets[tc].first));
        if (score >= options_.match_threshold && score < 1.0) scored.push_back({score, sc, tc});
      }
    }
    accept_scored(scored, sources, targets, matching);
  }

  // Accepts scored class pairs run by run of equal score, greatest first.
  // Within one score, each free source leaf in descending order takes the
  // greatest free target of the classes it reaches at that score; the free
  // leaves of a target class are always its first ones, since a leaf is
  // only ever taken as the greatest free one of its class.
  static void accept_scored(std::vector<Scored>& scored, const std::vector<LeafClass>& sources,
                            std::vector<LeafClass>& targets, Matching& matching) {
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& x, const Scored& y) {
      if (x.score != y.score) return x.score > y.score;
      return x.source_class < y.source_class;
    });
    std::vector<std::pair<std::uint32_t, std::size_t>> order;  // a source leaf, the start of its run
    for (std::size_t begin = 0; begin < scored.size();) {
      std::size_t end = begin;
      while (end < scored.size() && scored[end].score == scored[begin].score) ++end;
      order.clear();
      for (std::size_t run = begin; run < end; ++run) {
        if (run > begin && scored[run].source_class == scored[run - 1].source_class) continue;
        for (std::uint32_t s : sources[scored[run].source_class].members) {
          if (!matching.has_source(s)) order.emplace_back(s, run);
        }
      }
      std::sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
      for (const auto& [s, run] : order) {
        LeafClass* best = nullptr;
        for (std::size_t k = run; k < end && scored[k].source_class == scored[run].source_class; ++k) {
          LeafClass& c = targets[scored[k].target_class];
          if (!c.members.empty() && (!best || c.members.back() > best->members.back())) best = &c;
        }
        if (!best) continue;
        matching.to_target[s] = best->members.back();
        matching.to_source[best->members.back()] = s;
        best->members.pop_back();
      }
      begin = end;
    }
  }

  // Inner nodes are paired by the share of their leaves that went into
  // each other's subtrees, greatest share first and, among equal shares,
  // smaller source index, then smaller target index first. A share of 1
  // (every leaf of the source went into a target that has no other leaf)
  // is the greatest there is; the targets that give it to a source all have
  // exactly the images of its leaves, so they are the one unary path of
  // that leaf range, found through its key: equal subtrees (a nested WITH
  // diffed with itself) are paired without scoring every node against
  // every other of its kind. The sources left are then scored against the
  // free targets of their kind.
  void match_inner(Matching& matching) {
    match_whole_subtrees(matching);
    auto groups = target_groups(false, true);
    // A target none of whose leaves is an image of the source's has a
    // share of 0, which no pair reaches while the least share asked for is
    // above 0: then only the targets of the kind above the images are
    // looked at, not every target of the kind (a long chain of one
    // operator would pair every node with every other).
    const double least = std::min(kWeakShare, options_.match_threshold);
    const bool above_images_only = least > 0;
    const SameKindAncestors ancestors(tgt_, groups);
    // Where those targets lie on one chain of ancestors (the images of a
    // long sum all lie under its one chain of additions), the source's
    // candidates are taken from that chain one by one, best first, only
    // while the source is still free: see ChainCandidates.
    const std::vector<std::uint32_t> bottoms =
        above_images_only ? chain_bottoms(matching) : std::vector<std::uint32_t>(src_.nodes.size(), kMixed);
    std::vector<std::uint32_t> seen(tgt_.nodes.size(), kNone);
    std::vector<std::uint32_t> reached;
    std::vector<Candidate> candidates;
    std::vector<std::uint32_t> chained;
    std::vector<std::uint32_t> mapped;
    for (std::uint32_t k = static_cast<std::uint32_t>(src_.nodes.size()); k-- > 0;) {
      const std::uint32_t s = k;
      if (src_.leaf(s) || matching.has_source(s)) continue;
      const auto group = groups.find(src_keys_[s]);
      if (group == groups.end()) continue;
      if (bottoms[s] == kNone) continue;  // no image under a target of its kind: no candidate
      if (bottoms[s] != kMixed) {
        chained.push_back(s);
        continue;
      }
      // Where the matched leaves of s went, sorted, to count them per target subtree.
      mapped.clear();
      for (std::uint32_t i = s; i < src_.end[s]; ++i) {
        if (src_.leaf(i) && matching.has_source(i)) mapped.push_back(matching.to_target[i]);
      }
      std::sort(mapped.begin(), mapped.end());
      // The targets of the kind above any image, each once, found while
      // that takes fewer steps than the group has members (else the whole
      // group is looked at, as when it is not asked for), then put in the
      // group's order (descending index).
      bool above_images = above_images_only;
      if (above_images) {
        const std::vector<std::uint32_t>& members = ancestors.members(src_keys_[s]);
        const std::size_t limit = group->second.size();
        std::size_t steps = 0;
        reached.clear();
        for (std::uint32_t image : mapped) {
          const auto after = std::lower_bound(members.begin(), members.end(), image);
          if (after == members.begin()) continue;
          // Every ancestor of the image in the group lies at or above the
          // last member before it in pre-order, on its chain of ancestors.
          std::uint32_t t = *(after - 1);
          while (above_images && t != kNone && (tgt_.end[t] <= image || seen[t] != s)) {
            if (tgt_.end[t] > image) {
              seen[t] = s;
              reached.push_back(t);
            }
            t = ancestors.parent(t);
            above_images = ++steps <= limit;
          }
          if (!above_images) break;
        }
        if (above_images) std::sort(reached.begin(), reached.end(), std::greater<>());
      }
      for (std::uint32_t t : above_images ? reached : group->second) {
        if (matching.has_target(t)) continue;
        const auto c = std::lower_bound(mapped.begin(), mapped.end(), tgt_.end[t]) -
                       std::lower_bound(mapped.begin(), mapped.end(), t);
        const std::optional<double> score = pair_score(s, t, static_cast<std::uint32_t>(c));
        if (score) candidates.push_back({*score, static_cast<std::uint32_t>(candidates.size()), s, t});
      }
    }
    sort_candidates(candidates);
    if (chained.empty()) {
      matching.accept(candidates);
      return;
    }
    accept_with_chains(matching, candidates, chained, bottoms, ancestors, least);
  }

  // The share of leaves of a pair: the images of the source's leaves inside
  // the target, over the larger of their leaf counts.
  static double share(std::uint32_t images, std::uint32_t leaves_s, std::uint32_t leaves_t) {
    return static_cast<double>(images) / static_cast<double>(std::max(leaves_s, leaves_t));
  }

  // The score of an inner pair whose target holds `images` images of the
  // source's leaves, when the pair is a candidate: a share of 0.8 or more,
  // or a share of at least the weak one whose texts are also alike.
  std::optional<double> pair_score(std::uint32_t s, std::uint32_t t, std::uint32_t images) {
    const std::uint32_t leaves_s = src_.leaf_count(s);
    const std::uint32_t leaves_t = tgt_.leaf_count(t);
    if (std::max(leaves_s, leaves_t) == 0) return std::nullopt;
    const double ratio = share(images, leaves_s, leaves_t);
    const double weak = std::min(leaves_s, leaves_t) < 5 ? kWeakShare : options_.match_threshold;
    bool push = ratio >= 0.8;
    if (!push && ratio >= weak) {
      push = similarity(src_texts_->profile(s), tgt_texts_->profile(t)) >= options_.inner_text_threshold;
    }
    if (!push) return std::nullopt;
    return ratio;
  }

  // Marks of chain_bottoms: the targets of a source's kind above its images
  // do not lie on one chain, or were not found in a few steps.
  static constexpr std::uint32_t kMixed = kNone - 1;
  // The steps up from an image to the nearest target of a kind.
  static constexpr std::uint32_t kKindSteps = 16;
  // The most nodes of a child of another kind whose leaves are looked at.
  static constexpr std::uint32_t kSmallTerm = 16;

  // For each inner source: the deepest target of its kind key above an
  // image of one of its leaves, when the targets of its kind above its
  // images all lie on one chain of ancestors (they are then that target
  // and its ancestors of the kind); kNone when there is no such target,
  // kMixed when they do not lie on one chain, or a child of another kind
  // is not small. Built from the children up, in linear time.
  std::vector<std::uint32_t> chain_bottoms(const Matching& matching) const {
    const auto n = static_cast<std::uint32_t>(src_.nodes.size());
    std::vector<std::uint32_t> parent(tgt_.nodes.size(), kNone);
    for (std::uint32_t t = 0; t < tgt_.nodes.size(); ++t) {
      for (std::uint32_t child : tgt_.children[t]) parent[child] = t;
    }
    std::vector<std::uint32_t> images(n, 0);
    std::vector<std::uint32_t> bottom(n, kNone);
    const auto merge = [this](std::uint32_t a, std::uint32_t b) {
      if (a == kNone) return b;
      if (b == kNone) return a;
      if (a == kMixed || b == kMixed) return kMixed;
      if (a <= b && b < tgt_.end[a]) return b;
      if (b <= a && a < tgt_.end[b]) return a;
      return kMixed;
    };
    for (std::uint32_t s = n; s-- > 0;) {
      if (src_.leaf(s)) {
        images[s] = matching.has_source(s) ? 1 : 0;
        continue;
      }
      const KindKey key = src_keys_[s];
      // The nearest target of the kind above the image of a leaf.
      const auto entry_of = [&](std::uint32_t leaf) {
        std::uint32_t t = parent[matching.to_target[leaf]];
        std::uint32_t steps = 0;
        while (t != kNone && tgt_keys_[t] != key && ++steps <= kKindSteps) t = parent[t];
        return steps > kKindSteps ? kMixed : t;
      };
      std::uint32_t b = kNone;
      for (std::uint32_t child : src_.children[s]) {
        images[s] += images[child];
        if (images[child] == 0) continue;
        if (src_.leaf(child)) {
          b = merge(b, entry_of(child));
        } else if (src_keys_[child] == key) {
          b = merge(b, bottom[child]);
        } else if (src_.end[child] - child <= kSmallTerm) {
          // A small term of another kind (a product, a call, parentheses
          // in a sum): its leaves one by one.
          for (std::uint32_t i = child; i < src_.end[child]; ++i) {
            if (src_.leaf(i) && matching.has_source(i)) b = merge(b, entry_of(i));
          }
        } else {
          b = kMixed;
        }
      }
      bottom[s] = b;
    }
    return bottom;
  }

  // The candidates of one source whose targets lie on one chain, in the
  // order the matching takes them (greater score, then smaller target
  // index), each found when the one before it is taken. Below the highest
  // target with at most as many leaves as the source, the share is the
  // images over the source's leaves, so it falls going down: the targets
  // there come one by one. Above it the share is at most the source's
  // images over the target's leaves, which falls going up: a target there
  // is looked at only while that bound reaches the best share in hand.
  struct ChainCandidates {
    std::uint32_t source;
    std::uint32_t bottom;
    std::uint32_t images;
    std::uint32_t down_depth;  // the depth on the chain of the next target below
    bool down_open;
    std::optional<std::pair<double, std::uint32_t>> down;  // the best below, found
    std::uint32_t up;                                      // the next target above to look at
    std::vector<std::pair<double, std::uint32_t>> above;   // looked at above: a heap, best on top
  };

  // Greater score first, then smaller target index.
  static bool better(const std::pair<double, std::uint32_t>& a, const std::pair<double, std::uint32_t>& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  }

  // The next candidate of a chain source with a free target, or none.
  std::optional<std::pair<double, std::uint32_t>> chain_head(ChainCandidates& g, const Matching& matching,
                                                             const ChainJumps& jumps,
                                                             const ImageCounts& counts, double least) {
    const std::uint32_t s = g.source;
    const std::uint32_t leaves_s = src_.leaf_count(s);
    while (!g.down && g.down_open && g.down_depth <= jumps.depth(g.bottom)) {
      const std::uint32_t t = jumps.at_depth(g.bottom, g.down_depth++);
      const std::uint32_t c = counts.count(src_, s, tgt_, t);
      if (share(c, leaves_s, tgt_.leaf_count(t)) < least) {
        g.down_open = false;  // and less below
        break;
      }
      if (matching.has_target(t)) continue;
      if (const std::optional<double> score = pair_score(s, t, c)) g.down = std::make_pair(*score, t);
    }
    const auto heap_order = [](const auto& a, const auto& b) { return better(b, a); };
    while (g.up != kNone) {
      const double bound = share(g.images, leaves_s, tgt_.leaf_count(g.up));
      if (bound < least) {
        g.up = kNone;
        break;
      }
      double best = -1.0;
      if (g.down) best = g.down->first;
      if (!g.above.empty()) best = std::max(best, g.above.front().first);
      if (bound < best) break;
      const std::uint32_t t = g.up;
      g.up = jumps.parent(t);
      if (matching.has_target(t)) continue;
      if (const std::optional<double> score = pair_score(s, t, counts.count(src_, s, tgt_, t))) {
        g.above.emplace_back(*score, t);
        std::push_heap(g.above.begin(), g.above.end(), heap_order);
      }
    }
    std::optional<std::pair<double, std::uint32_t>> head = g.down;
    if (!g.above.empty() && (!head || better(g.above.front(), *head))) head = g.above.front();
    return head;
  }

  // Drops the head chain_head gave.
  static void drop_chain_head(ChainCandidates& g, std::uint32_t t) {
    if (g.down && g.down->second == t) {
      g.down.reset();
      return;
    }
    const auto heap_order = [](const auto& a, const auto& b) { return better(b, a); };
    std::pop_heap(g.above.begin(), g.above.end(), heap_order);
    g.above.pop_back();
  }

  // The greedy acceptance of Matching::accept over the listed candidates
  // and those of the chain sources together: each time the best candidate
  // left (greater score, then smaller source, then smaller target index),
  // taken when both its nodes are free. A chain source offers one candidate
  // at a time, with a target that was free when it was found.
  void accept_with_chains(Matching& matching, const std::vector<Candidate>& listed,
                          const std::vector<std::uint32_t>& chained,
                          const std::vector<std::uint32_t>& bottoms, const SameKindAncestors& ancestors,
                          double least) {
    const ChainJumps jumps(tgt_, ancestors);
    const ImageCounts counts(src_, matching.to_target, static_cast<std::uint32_t>(tgt_.nodes.size()));
    std::vector<ChainCandidates> chains;
    chains.reserve(chained.size());
    for (std::uint32_t s : chained) {
      const std::uint32_t bottom = bottoms[s];
      const std::uint32_t leaves_s = src_.leaf_count(s);
      ChainCandidates g{s, bottom, counts.count(src_, s, tgt_, 0), 0, false, std::nullopt, bottom, {}};
      if (tgt_.leaf_count(bottom) <= leaves_s) {
        const std::uint32_t top = jumps.highest_within(bottom, leaves_s);
        g.down_depth = jumps.depth(top);
        g.down_open = true;
        g.up = jumps.parent(top);
      }
      chains.push_back(std::move(g));
    }
    struct Head {
      double score;
      std::uint32_t source;
      std::uint32_t target;
      std::uint32_t from;  // the chain, or kNone for the listed candidates
    };
    const auto later = [](const Head& a, const Head& b) {
      if (a.score != b.score) return a.score < b.score;
      if (a.source != b.source) return a.source > b.source;
      return a.target > b.target;
    };
    std::vector<Head> heads;
    std::size_t next_listed = 0;
    const auto push_listed = [&] {
      if (next_listed == listed.size()) return;
      const Candidate& c = listed[next_listed++];
      heads.push_back({c.score, c.source, c.target, kNone});
      std::push_heap(heads.begin(), heads.end(), later);
    };
    const auto push_chain = [&](std::uint32_t i) {
      if (const auto head = chain_head(chains[i], matching, jumps, counts, least)) {
        heads.push_back({head->first, chains[i].source, head->second, i});
        std::push_heap(heads.begin(), heads.end(), later);
      }
    };
    push_listed();
    for (std::uint32_t i = 0; i < chains.size(); ++i) push_chain(i);
    while (!heads.empty()) {
      std::pop_heap(heads.begin(), heads.end(), later);
      const Head h = heads.back();
      heads.pop_back();
      const bool free = !matching.has_source(h.source) && !matching.has_target(h.target);
      if (free) {
        matching.to_target[h.source] = h.target;
        matching.to_source[h.target] = h.source;
      }
      if (h.from == kNone) {
        push_listed();
      } else if (!free) {
        drop_chain_head(chains[h.from], h.target);
        push_chain(h.from);
      }
    }
  }

  // The pairs of share 1, in source order, each source taking the first
  // free target of its kind on its path.
  void match_whole_subtrees(Matching& matching) {
    const auto n = static_cast<std::uint32_t>(src_.nodes.size());
    // The least and greatest target of the matched leaves below each
    // source node, and how many they are.
    std::vector<std::uint32_t> low(n, kNone);
    std::vector<std::uint32_t> high(n, 0);
    std::vector<std::uint32_t> count(n, 0);
    for (std::uint32_t k = n; k-- > 0;) {
      if (src_.leaf(k)) {
        if (matching.has_source(k)) {
          low[k] = high[k] = matching.to_target[k];
          count[k] = 1;
        }
        continue;
      }
      for (std::uint32_t child : src_.children[k]) {
        if (count[child] == 0) continue;
        low[k] = std::min(low[k], low[child]);
        high[k] = std::max(high[k], high[child]);
        count[k] += count[child];
      }
    }
    // The target nodes with the same leaves (the rank of the first, their
    // number) lie on one unary path, at consecutive indexes.
    const auto range_key = [](std::uint32_t first, std::uint32_t leaves) {
      return (static_cast<std::uint64_t>(first) << 32) | leaves;
    };
    std::unordered_map<std::uint64_t, std::pair<std::uint32_t, std::uint32_t>> paths;
    for (std::uint32_t t = 0; t < tgt_.nodes.size(); ++t) {
      const auto [it, added] = paths.try_emplace(range_key(tgt_.leaves_before[t], tgt_.leaf_count(t)), t, t);
      if (!added) it->second.second = t;
    }
    // The inner targets of each kind in index order, each with the next
    // free one at or after it (followed with path halving).
    struct Group {
      std::vector<std::uint32_t> members;
      std::vector<std::uint32_t> next_free;
      std::size_t free_from(std::size_t i) {
        while (next_free[i] != i) {
          next_free[i] = next_free[next_free[i]];
          i = next_free[i];
        }
        return i;
      }
    };
    std::map<KindKey, Group> groups;
    for (auto& [key, members] : target_groups(false, false)) {
      Group& group = groups[key];
      group.next_free.resize(members.size() + 1);
      for (std::size_t i = 0; i < group.next_free.size(); ++i)
        group.next_free[i] = static_cast<std::uint32_t>(i);
      group.members = std::move(members);
    }
    for (std::uint32_t s = 0; s < n; ++s) {
      if (src_.leaf(s) || matching.has_source(s)) continue;
      const std::uint32_t leaves = src_.leaf_count(s);
      if (count[s] != leaves) continue;
      // The images are a run of consecutive target leaves.
      if (tgt_.leaves_before[high[s] + 1] - tgt_.leaves_before[low[s]] != leaves) continue;
      const auto path = paths.find(range_key(tgt_.leaves_before[low[s]], leaves));
      if (path == paths.end()) continue;
      const auto found = groups.find(src_keys_[s]);
      if (found == groups.end()) continue;
      Group& group = found->second;
      const auto first = std::lower_bound(group.members.begin(), group.members.end(), path->second.first);
      const auto last = std::upper_bound(first, group.members.end(), path->second.second);
      const std::size_t i = group.free_from(static_cast<std::size_t>(first - group.members.begin()));
      if (i >= static_cast<std::size_t>(last - group.members.begin())) continue;
      const std::uint32_t t = group.members[i];
      matching.to_target[s] = t;
      matching.to_source[t] = s;
      group.next_free[i] = static_cast<std::uint32_t>(i + 1);
    }
  }

  // Matched children that leave the longest common order of their parents.
  std::vector<bool> moved_nodes(const Matching& matching) const {
    std::vector<bool> moved(src_.nodes.size(), false);
    std::vector<std::uint32_t> a;
    std::vector<std::uint32_t> b;
    std::vector<bool> kept(tgt_.nodes.size(), false);
    std::vector<std::uint32_t> table;
    for (std::uint32_t s = 0; s < src_.nodes.size(); ++s) {
      const std::uint32_t t = matching.to_target[s];
      if (t == kNone || src_.leaf(s) || tgt_.leaf(t)) continue;
      a.clear();
      b.clear();
      for (std::uint32_t c : src_.children[s]) {
        if (matching.has_source(c)) a.push_back(matching.to_target[c]);
      }
      for (std::uint32_t c : tgt_.children[t]) {
        if (matching.has_target(c)) b.push_back(c);
      }
      if (a == b) continue;
      common_order(a, b, table, kept);
      for (std::uint32_t c : src_.children[s]) {
        if (matching.has_source(c) && !kept[matching.to_target[c]]) moved[c] = true;
      }
      for (std::uint32_t x : b) kept[x] = false;
    }
    return moved;
  }

  // Marks in `kept` the elements of one longest common subsequence of a and
  // b, walking the usual table back from its end: a diagonal step on equal
  // elements, else up only when that keeps strictly more.
  static void common_order(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                           std::vector<std::uint32_t>& table, std::vector<bool>& kept) {
    const std::size_t rows = a.size() + 1;
    const std::size_t cols = b.size() + 1;
    if (rows * cols > kLargestOrderTable) {
      common_order_of_long_lists(a, b, kept);
      return;
    }
    table.assign(rows * cols, 0);
    auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return table[i * cols + j]; };
    for (std::size_t i = 1; i < rows; ++i) {
      for (std::size_t j = 1; j < cols; ++j) {
        at(i, j) = a[i - 1] == b[j - 1] ? at(i - 1, j - 1) + 1 : std::max(at(i - 1, j), at(i, j - 1));
      }
    }
    std::size_t i = a.size();
    std::size_t j = b.size();
    while (i > 0 && j > 0) {
      if (a[i - 1] == b[j - 1]) {
        kept[b[j - 1]] = true;
        --i;
        --j;
      } else if (at(i - 1, j) > at(i, j - 1)) {
        --i;
      } else {
        --j;
      }
    }
  }

  // Above this many cells the table would cost too much memory (a select
  // list of thousands of items, reordered).
  static constexpr std::size_t kLargestOrderTable = std::size_t{1} << 22;

  // One longest common subsequence of two lists whose elements are each
  // distinct: the longest increasing run of the positions in b of a's
  // elements, found by patience sorting in n log n time and linear memory.
  static void common_order_of_long_lists(const std::vector<std::uint32_t>& a,
                                         const std::vector<std::uint32_t>& b, std::vector<bool>& kept) {
    std::unordered_map<std::uint32_t, std::uint32_t> position;
    position.reserve(b.size());
    for (std::uint32_t j = 0; j < b.size(); ++j) position.emplace(b[j], j);
    std::vector<std::uint32_t> positions;
    for (std::uint32_t x : a) {
      const auto found = position.find(x);
      if (found != position.end()) positions.push_back(found->second);
    }
    std::vector<std::uint32_t> tails;  // index into `positions` of the least tail of each run length
    std::vector<std::uint32_t> before(positions.size(), kNone);
    for (std::uint32_t k = 0; k < positions.size(); ++k) {
      const auto slot =
          std::lower_bound(tails.begin(), tails.end(), positions[k],
                           [&](std::uint32_t tail, std::uint32_t p) { return positions[tail] < p; });
      if (slot != tails.begin()) before[k] = *(slot - 1);
      if (slot == tails.end()) {
        tails.push_back(k);
      } else {
        *slot = k;
      }
    }
    for (std::uint32_t k = tails.empty() ? kNone : tails.back(); k != kNone; k = before[k])
      kept[b[positions[k]]] = true;
  }

  // The update tests of a matched pair beyond its own fields.
  bool updated(std::uint32_t s, std::uint32_t t) {
    const Expression& a = *src_.nodes[s];
    const Expression& b = *tgt_.nodes[t];
    if (text_compared(a.kind())) return src_texts_->profile(s).text != tgt_texts_->profile(t).text;
    if (const ast::Union* x = set_operation_of(a)) {
      const ast::Union* y = set_operation_of(b);
      if (x->all != y->all || x->distinct != y->distinct) return true;
    } else if (a.is(Kind::Ordered)) {
      const ast::Ordered& x = a.get<Kind::Ordered>();
      const ast::Ordered& y = b.get<Kind::Ordered>();
      if (x.desc != y.desc || x.nulls_first != y.nulls_first) return true;
    }
    // Fields the tree leaves out (a cast's type, DISTINCT, a window, a
    // FILTER, QUALIFY ...) still make the two nodes differ.
    return own_.key(src_, s) != own_.key(tgt_, t);
  }

  const Expression* value(const DiffTree& tree, std::uint32_t i) {
    const Expression* whole = tree.whole_cte(i);
    return whole ? whole : tree.nodes[i];
  }

  std::vector<DiffEditView> edits(const Matching& matching, const std::vector<bool>& moved, bool delta_only) {
    std::vector<DiffEditView> out;
    for (std::uint32_t s = 0; s < src_.nodes.size(); ++s) {
      if (!matching.has_source(s)) out.push_back({DiffEditKind::Remove, value(src_, s), nullptr});
    }
    for (std::uint32_t t = 0; t < tgt_.nodes.size(); ++t) {
      if (!matching.has_target(t)) out.push_back({DiffEditKind::Insert, nullptr, value(tgt_, t)});
    }
    for (std::uint32_t s = 0; s < src_.nodes.size(); ++s) {
      const std::uint32_t t = matching.to_target[s];
      if (t == kNone) continue;
      DiffEditKind kind = DiffEditKind::Keep;
      if (updated(s, t)) {
        kind = DiffEditKind::Update;
      } else if (moved[s]) {
        kind = DiffEditKind::Move;
      } else if (delta_only) {
        continue;
      }
      out.push_back({kind, value(src_, s), value(tgt_, t)});
    }
    return out;
  }

  const DiffOptions& options_;
  TextWriter writer_;
  DiffTree src_;
  DiffTree tgt_;
  std::unique_ptr<SideTexts> src_texts_;
  std::unique_ptr<SideTexts> tgt_texts_;
  KindKeys keys_;
  std::vector<KindKey> src_keys_;
  std::vector<KindKey> tgt_keys_;
  OwnFields own_;
};

}  // namespace

std::string_view diff_edit_kind_text(DiffEditKind kind) {
  switch (kind) {
    case DiffEditKind::Insert:
      return "insert";
    case DiffEditKind::Remove:
      return "remove";
    case DiffEditKind::Move:
      return "move";
    case DiffEditKind::Update:
      return "update";
    case DiffEditKind::Keep:
      break;
  }
  return "keep";
}

std::vector<DiffEdit> diff_with_options(const Expression& source, const Expression& target, bool delta_only,
                                        const DiffOptions& options) {
  Differ differ(source, target, options);
  return differ.run(delta_only);
}

void view_diff_edits(const Expression& source, const Expression& target, bool delta_only,
                     const DiffOptions& options,
                     const std::function<void(const std::vector<DiffEditView>&)>& visit) {
  Differ differ(source, target, options);
  visit(differ.views(delta_only));
}

double text_similarity(std::string_view a, std::string_view b) {
  return similarity(make_profile(std::string(a)), make_profile(std::string(b)));
}

}  // namespace tarnwick
