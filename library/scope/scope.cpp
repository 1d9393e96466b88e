/*
 * Keeps the scope tree of a statement cheap to copy and able to nest deeply. Source maps share one
 * growing list and take a private one only when a change would disturb another view. Scopes copy
 * and destroy their children on a grown stack, while the two tree walks use explicit stacks.
 * Column references are collected from the scope's node on first request and kept until a source
 * is added or the caches are cleared.
 */
#include "scope/scope.h"

#include <algorithm>

#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "stack.h"

namespace tarnwick {

// A map that never held an entry has no list; the static empty vector gives begin() and end() a
// common vector to point into.
const std::vector<SourceMap::Entry>& SourceMap::entries() const {
  static const std::vector<Entry> none;
  return shared_ ? shared_->entries : none;
}

// Within the view: an entry past `size_` belongs to another view.
std::optional<std::size_t> SourceMap::position(std::string_view name) const {
  if (!shared_) return std::nullopt;
  const auto it = shared_->index.find(name);
  // The index covers the whole shared list: a view of size 2 over three entries finds the third
  // name at position 2 and must report it as absent.
  if (it == shared_->index.end() || it->second >= size_) return std::nullopt;
  return it->second;
}

// Copies only the entries this view sees and indexes them afresh. Positions are unchanged, and the
// other views keep the old list because only this map's pointer is replaced.
void SourceMap::take_own_list() {
  auto own = std::make_shared<Shared>();
  own->entries.assign(begin(), end());
  own->index.reserve(size_);
  for (std::size_t i = 0; i < size_; ++i) own->index.emplace(own->entries[i].first, i);
  shared_ = std::move(own);
}

// The pointer leads into the shared list, so an insertion through any map that shares the list may
// move the entry; use it before then.
const ScopeSource* SourceMap::find(std::string_view name) const {
  const std::optional<std::size_t> at = position(name);
  return at ? &shared_->entries[*at].second : nullptr;
}

// Suppose a parent holds a and b, a child copies the map, and the parent adds c. The shared list
// now has three entries, but the child's size is still 2. If the child then adds d, 2 differs from
// 3, so it first takes its own list of a and b.
void SourceMap::insert_or_assign(std::string name, ScopeSource source) {
  if (const std::optional<std::size_t> at = position(name)) {
    // Replacing changes an entry that other views may show, so any sharing at all forces a private
    // list. `at` stays valid because the copy keeps the order.
    if (shared_.use_count() > 1) take_own_list();
    shared_->entries[*at].second = std::move(source);
    return;
  }
  // Appending to a shared list is fine while this view reaches its end: the other views stop at
  // their own size and do not see the new entry.
  if (!shared_) {
    shared_ = std::make_shared<Shared>();
  } else if (size_ != shared_->entries.size()) {
    take_own_list();
  }
  // The index copies `name` before the next line moves it away, and `size_` is the position the
  // new entry will get.
  shared_->index.emplace(name, size_);
  shared_->entries.emplace_back(std::move(name), std::move(source));
  ++size_;
}

// The fields are copied on a grown stack (a scope holds its child scopes),
// so the base starts empty and is assigned.
Scope::Scope(const Scope& other) : ScopeFields() {  // NOLINT(bugprone-copy-constructor-init)
  stack::grow_stack([&] { static_cast<ScopeFields&>(*this) = other; });
}

// Copying the child lists comes back through the copy operations of Scope for each nested scope,
// so the stack is looked after at every level.
Scope& Scope::operator=(const Scope& other) {
  if (this != &other) stack::grow_stack([&] { static_cast<ScopeFields&>(*this) = other; });
  return *this;
}

// The child lists are emptied here, inside the grown stack, because members are otherwise
// destroyed after the body has ended, back on the ordinary stack. Each child's destructor does the
// same for its own children.
Scope::~Scope() {
  stack::grow_stack([this] {
    for (auto* list : {&subquery_scopes, &derived_table_scopes, &cte_scopes, &udtf_scopes,
                       &further_child_scopes, &union_scopes}) {
      list->clear();
    }
  });
}

// A default ScopeNode points at this object without owning it, so it can be read before a real
// node is assigned. Being static, the object keeps its address.
const Expression& ScopeNode::null_node() {
  static const Expression null;
  return null;
}

// Returns the child without attaching it to `parent`; the caller puts it in the right child list.
Scope Scope::create(const Scope& parent, ScopeNode node, ScopeKind kind, SourceMap sources,
                    SourceMap lateral_sources, std::vector<std::string> alias_column_names) {
  Scope scope;
  scope.expression = std::move(node);
  scope.alias_column_names = std::move(alias_column_names);
  scope.sources = std::move(sources);
  scope.lateral_sources = std::move(lateral_sources);
  // This is a view of the CTEs known so far; those the parent registers later stay invisible to
  // the child.
  scope.cte_sources = parent.cte_sources;
  // The flag passes down: a derived table inside a subquery gets it too, though its own kind is
  // not Subquery.
  scope.can_be_correlated = kind == ScopeKind::Subquery || parent.can_be_correlated;
  scope.kind = kind;
  return scope;
}

void Scope::add_source(std::string name, ScopeSource source) {
  sources.insert_or_assign(std::move(name), std::move(source));
  clear_caches();
}

// A later source of the same name added through add_source replaces the entry in `sources` only;
// the CTE remains in `cte_sources` for child scopes to take.
void Scope::add_cte_source(const std::string& name, const ScopeNode& cte) {
  ScopeSource source{cte, std::nullopt, std::nullopt, true, SourceKind::Cte};
  cte_sources.insert_or_assign(name, source);
  sources.insert_or_assign(name, std::move(source));
  clear_caches();
}

void Scope::add_other_source(std::string name, ScopeNode node) {
  // Counted before the new source goes in, and only over Other sources: two tables and one VALUES
  // source make the next name "_1".
  const auto others = std::count_if(sources.begin(), sources.end(), [](const SourceMap::Entry& e) {
    return e.second.kind == SourceKind::Other;
  });
  std::string generated = "_";
  generated += std::to_string(others);
  ScopeSource source{std::move(node), name, std::move(generated), false, SourceKind::Other};
  add_source(std::move(name), std::move(source));
}

// The lists are made absent, not empty, since an empty list is a valid cached result and would not
// be collected again. Assigning `expression` directly does not come through here, so the caller
// must clear the caches itself.
void Scope::clear_caches() {
  column_refs.reset();
  secondary_column_refs.reset();
}

// The comparison is exact, case included, and a column written twice is returned twice. The
// results are copies, so they outlast a cleared cache.
std::vector<ColumnRef> Scope::source_column_refs(std::string_view source) {
  if (!column_refs) collect_column_qualifiers(expression, column_refs.emplace());
  std::vector<ColumnRef> out;
  for (const auto& ref : *column_refs) {
    if (ref.table && *ref.table == source) out.push_back(ref);
  }
  return out;
}

std::vector<ColumnRef> Scope::unqualified_column_refs() {
  if (!column_refs) collect_column_qualifiers(expression, column_refs.emplace());
  std::vector<ColumnRef> out;
  for (const auto& ref : *column_refs) {
    if (!ref.table) out.push_back(ref);
  }
  return out;
}

// A root with one CTE and one subquery gives the CTE, the subquery, then the root. The pointers
// lead into the tree and hold only while its scopes stay in place.
std::vector<const Scope*> traverse(const Scope& scope) {
  // Post-order on an explicit stack: a scope is emitted once all its
  // traversed children have been.
  std::vector<const Scope*> out;
  struct Frame {
    const Scope* scope;
    std::size_t list = 0;   // which child list is being walked
    std::size_t child = 0;  // the next child in it
  };
  std::vector<Frame> stack{{&scope}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    const Scope& s = *top.scope;
    const std::vector<Scope>* lists[] = {&s.cte_scopes, &s.union_scopes, &s.further_child_scopes,
                                         &s.subquery_scopes};
    // Passes over finished and empty lists in one go, restarting the child count for each new
    // list.
    while (top.list < std::size(lists) && top.child >= lists[top.list]->size()) {
      ++top.list;
      top.child = 0;
    }
    if (top.list == std::size(lists)) {
      out.push_back(&s);
      stack.pop_back();
      continue;
    }
    // The child index must advance before the push, which may move the frames and leave `top`
    // dangling.
    const Scope* next = &(*lists[top.list])[top.child++];
    stack.push_back(Frame{next});
  }
  return out;
}

void collect_column_qualifiers(const Expression& node, std::vector<ColumnRef>& out) {
  // Pre-order on an explicit stack; each node pushes the children it
  // follows in reverse, so the first is visited next.
  std::vector<const Expression*> stack{&node};
  // Kept outside the loop and cleared for each node, so its storage is reused.
  std::vector<const Expression*> children;
  while (!stack.empty()) {
    const Expression& e = *stack.back();
    stack.pop_back();
    children.clear();
    auto add = [&children](const Expression& c) { children.push_back(&c); };
    auto add_opt = [&children](const auto& c) {
      if (c) children.push_back(&*c);
    };
    auto add_binary = [&](const auto& op) {
      add(op.left);
      add(op.right);
    };
    switch (e.kind()) {
      case Kind::Column: {
        const auto& col = e.get<Kind::Column>();
        out.push_back(
            ColumnRef{col.name.name, col.table ? std::optional<std::string>(col.table->name) : std::nullopt});
        break;
      }
      case Kind::Select: {
        const auto& s = e.get<Kind::Select>();
        // This order fixes the order of the results: ORDER BY columns come before GROUP BY
        // columns, and of a join only the conditions are followed.
        for (const auto& item : s.expressions) add(item);
        for (const auto& join : s.joins) {
          add_opt(join.on);
          add_opt(join.match_condition);
        }
        if (s.where_clause) add(s.where_clause->this_);
        if (s.having) add(s.having->this_);
        if (s.order_by) {
          for (const auto& item : s.order_by->expressions) add(item.this_);
        }
        if (s.group_by) {
          for (const auto& item : s.group_by->expressions) add(item);
        }
        break;
      }
      case Kind::Alias:
        add(e.get<Kind::Alias>().this_);
        break;
      case Kind::Cast:
        add(e.get<Kind::Cast>().this_);
        break;
      case Kind::Not:
        add(e.get<Kind::Not>().this_);
        break;
      case Kind::Neg:
        add(e.get<Kind::Neg>().this_);
        break;
      case Kind::BitwiseNot:
        add(e.get<Kind::BitwiseNot>().this_);
        break;
      case Kind::IsNull:
        add(e.get<Kind::IsNull>().this_);
        break;
      case Kind::Ordered:
        add(e.get<Kind::Ordered>().this_);
        break;
      case Kind::Extract:
        add(e.get<Kind::Extract>().this_);
        break;
      case Kind::Paren:
        add(e.get<Kind::Paren>().this_);
        break;
      case Kind::Prepare:
        add(e.get<Kind::Prepare>().statement);
        break;
      case Kind::And:
        add_binary(e.get<Kind::And>());
        break;
      case Kind::Or:
        add_binary(e.get<Kind::Or>());
        break;
      case Kind::Add:
        add_binary(e.get<Kind::Add>());
        break;
      case Kind::Sub:
        add_binary(e.get<Kind::Sub>());
        break;
      case Kind::Mul:
        add_binary(e.get<Kind::Mul>());
        break;
      case Kind::Div:
        add_binary(e.get<Kind::Div>());
        break;
      case Kind::Mod:
        add_binary(e.get<Kind::Mod>());
        break;
      case Kind::Eq:
        add_binary(e.get<Kind::Eq>());
        break;
      case Kind::Neq:
        add_binary(e.get<Kind::Neq>());
        break;
      case Kind::Lt:
        add_binary(e.get<Kind::Lt>());
        break;
      case Kind::Lte:
        add_binary(e.get<Kind::Lte>());
        break;
      case Kind::Gt:
        add_binary(e.get<Kind::Gt>());
        break;
      case Kind::Gte:
        add_binary(e.get<Kind::Gte>());
        break;
      case Kind::BitwiseAnd:
        add_binary(e.get<Kind::BitwiseAnd>());
        break;
      case Kind::BitwiseOr:
        add_binary(e.get<Kind::BitwiseOr>());
        break;
      case Kind::BitwiseXor:
        add_binary(e.get<Kind::BitwiseXor>());
        break;
      case Kind::Concat:
        add_binary(e.get<Kind::Concat>());
        break;
      case Kind::Like:
      case Kind::ILike: {
        // The record is fetched under the node's actual kind; both kinds then share the same three
        // operands.
        const auto& like = e.is(Kind::Like) ? e.get<Kind::Like>() : e.get<Kind::ILike>();
        add(like.left);
        add(like.right);
        add_opt(like.escape);
        break;
      }
      case Kind::Case: {
        const auto& c = e.get<Kind::Case>();
        add_opt(c.operand);
        for (const auto& [condition, result] : c.whens) {
          add(condition);
          add(result);
        }
        add_opt(c.else_);
        break;
      }
      case Kind::In: {
        const auto& in = e.get<Kind::In>();
        add(in.this_);
        for (const auto& v : in.expressions) add(v);
        break;
      }
      case Kind::Between: {
        const auto& b = e.get<Kind::Between>();
        add(b.this_);
        add(b.low);
        add(b.high);
        break;
      }
      case Kind::Function:
        for (const auto& a : e.get<Kind::Function>().args) add(a);
        break;
      case Kind::AggregateFunction:
        for (const auto& a : e.get<Kind::AggregateFunction>().args) add(a);
        break;
      case Kind::WindowFunction: {
        const auto& w = e.get<Kind::WindowFunction>();
        add(w.this_);
        for (const auto& p : w.over.partition_by) add(p);
        for (const auto& o : w.over.order_by) add(o.this_);
        break;
      }
      // A kind without a case ends its branch here, so columns below it are not listed. A new
      // operator whose operands belong to this level needs a case above.
      default:
        break;
    }
    // For a + b, b is pushed first and a last, so a and everything below it is finished before b.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
}

}  // namespace tarnwick
