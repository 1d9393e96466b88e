// Query scopes: one record per query level of a statement (the statement, a
// set-operation branch, a CTE body, a derived table, a subquery inside an
// expression), with the names under which its FROM and JOIN sources are
// visible, the CTEs visible at that level and the scopes nested in it.
//
// A scope owns its child scopes by value and keeps no link to its parent:
// what a child takes from its parent (the visible CTEs, whether it can be
// correlated) is copied when the child is made. The scope builder is in
// scope/build.h; the readers are column resolution, qualification, lineage,
// query analysis, validation and binding.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "expressions/expression.h"

namespace tarnwick {

enum class ScopeKind : std::uint8_t {
  Root = 0,                // a whole statement
  Subquery = 1,            // a query inside an expression (IN, EXISTS, ANY / ALL, a scalar subquery)
  DerivedTable = 2,        // a subquery or aliased query used as a source, or under PIVOT / UNPIVOT
  Cte = 3,                 // the body of one CTE
  SetOperationBranch = 4,  // one operand of a set operation
};

// A node that a scope records, read only and shared: copying a scope or a
// source copies no tree. The scope builder copies the statement once and
// every scope and source of the tree points into that copy, which lives as
// long as any of them; a node built on its own (a CTE's `Cte` node) is kept
// by the values that hold it.
class ScopeNode {
 public:
  ScopeNode() : node_(std::shared_ptr<const Expression>(), &null_node()) {}
  ScopeNode(Expression node)  // NOLINT(google-explicit-constructor)
      : node_(std::make_shared<const Expression>(std::move(node))) {}
  // `node`, which lies inside the tree that `owner` keeps alive.
  ScopeNode(const ScopeNode& owner, const Expression& node) : node_(owner.node_, &node) {}
  // The record `record` of kind K (a `Cte` of a WITH clause), which lies
  // inside the tree that `owner` keeps alive, as a node of that kind: the
  // record is read where it lies, not copied.
  template <Kind K>
  static ScopeNode borrowed(const ScopeNode& owner, const typename ast::KindRecord<K>::type& record) {
    struct Held {
      Held(std::shared_ptr<const Expression> tree, const typename ast::KindRecord<K>::type& r)
          : owner(std::move(tree)), node(BorrowedExpression::of<K>(r)) {}
      std::shared_ptr<const Expression> owner;
      BorrowedExpression node;
    };
    const std::shared_ptr<Held> held = std::make_shared<Held>(owner.node_, record);
    ScopeNode out;
    out.node_ = std::shared_ptr<const Expression>(held, &held->node.get());
    return out;
  }
  // A copy shares the node, never the right to change it.
  ScopeNode(const ScopeNode& o) : node_(o.node_) {}
  ScopeNode(ScopeNode&&) noexcept = default;
  ScopeNode& operator=(const ScopeNode& o) {
    if (this == &o) return *this;
    node_ = o.node_;
    own_ = false;
    return *this;
  }
  ScopeNode& operator=(ScopeNode&&) noexcept = default;

  // The node to change in place: the first call makes this value a copy of
  // its own, so the tree that the other scopes share is left as it is.
  Expression& own() {
    if (!own_) {
      std::shared_ptr<Expression> copy = std::make_shared<Expression>(*node_);
      node_ = copy;
      own_ = true;
    }
    return const_cast<Expression&>(*node_);  // made above as a non-const copy
  }

  const Expression& get() const { return *node_; }
  operator const Expression&() const { return *node_; }  // NOLINT(google-explicit-constructor)
  const Expression& operator*() const { return *node_; }
  const Expression* operator->() const { return node_.get(); }

  Kind kind() const { return node_->kind(); }
  bool is(Kind k) const { return node_->is(k); }
  template <Kind K>
  const typename ast::KindRecord<K>::type* get_if() const {
    return node_->template get_if<K>();
  }
  template <Kind K>
  const typename ast::KindRecord<K>::type& get() const {
    return node_->template get<K>();
  }

  friend bool operator==(const ScopeNode& a, const ScopeNode& b) { return *a.node_ == *b.node_; }
  friend bool operator==(const ScopeNode& a, const Expression& b) { return *a.node_ == b; }

 private:
  static const Expression& null_node();
  std::shared_ptr<const Expression> node_;
  bool own_ = false;
};

enum class SourceKind : std::uint8_t {
  Table = 1,
  Derived = 2,
  Cte = 3,
  Other = 4,  // VALUES, UNNEST, LATERAL, LATERAL VIEW: table-valued sources
};

struct ScopeSource {
  ScopeNode expression;                       // the source node
  std::optional<std::string> alias;           // a table's alias; an Other source's registered name
  std::optional<std::string> generated_name;  // Other sources: "_" + their number in the scope
  bool has_scope = false;                     // a child scope backs the source
  SourceKind kind = SourceKind::Table;

  bool operator==(const ScopeSource&) const = default;
};

// A name-keyed map of sources that keeps the order of first insertion, so
// that every walk over a scope's sources is the same from run to run. A
// later entry under a name already present replaces it in place.
//
// Copies share their entries: a copy is a view of the first `size()`
// entries of a list that only grows at its end, so a child scope that takes
// its parent's CTEs costs no copy of them, and the parent may add more
// after it (the child does not see them). A map that would change an entry
// another view sees, or add to a list another view has added to, first
// takes a list of its own.
class SourceMap {
 public:
  using Entry = std::pair<std::string, ScopeSource>;
  using const_iterator = std::vector<Entry>::const_iterator;

  SourceMap() = default;
  SourceMap(const SourceMap&) = default;
  SourceMap& operator=(const SourceMap&) = default;
  // A moved-from map is empty.
  SourceMap(SourceMap&& o) noexcept : shared_(std::move(o.shared_)), size_(std::exchange(o.size_, 0)) {}
  SourceMap& operator=(SourceMap&& o) noexcept {
    shared_ = std::move(o.shared_);
    size_ = std::exchange(o.size_, 0);
    return *this;
  }

  const ScopeSource* find(std::string_view name) const;
  void insert_or_assign(std::string name, ScopeSource source);
  bool contains(std::string_view name) const { return find(name) != nullptr; }
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }

  const_iterator begin() const { return entries().begin(); }
  const_iterator end() const { return entries().begin() + static_cast<std::ptrdiff_t>(size_); }

  bool operator==(const SourceMap& o) const { return std::equal(begin(), end(), o.begin(), o.end()); }

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  struct Shared {
    std::vector<Entry> entries;
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> index;
  };
  const std::vector<Entry>& entries() const;
  std::optional<std::size_t> position(std::string_view name) const;
  void take_own_list();

  std::shared_ptr<Shared> shared_;
  std::size_t size_ = 0;
};

// A column reference of a scope, as written: the column name and its
// qualifier.
struct ColumnRef {
  std::string name;
  std::optional<std::string> table;

  bool operator==(const ColumnRef&) const = default;
};

struct Scope;

// The fields of a scope; `Scope` adds the operations and copies and
// destroys nested scope trees on fresh stack segments when they run deep.
struct ScopeFields {
  ScopeNode expression;                         // the query node of this level
  std::vector<std::string> alias_column_names;  // (SELECT ...) AS t(a, b): a, b
  std::vector<Scope> subquery_scopes;
  std::vector<Scope> derived_table_scopes;
  std::vector<Scope> cte_scopes;                                // in WITH order
  std::vector<Scope> udtf_scopes;                               // not filled by the builder; not traversed
  std::vector<Scope> further_child_scopes;                      // not filled by the builder; traversed
  std::vector<Scope> union_scopes;                              // left operand, then right operand
  std::optional<std::vector<ColumnRef>> column_refs;            // cache, built on first use
  std::optional<std::vector<ColumnRef>> secondary_column_refs;  // cleared with column_refs
  SourceMap sources;                                            // FROM and JOIN sources by visible name
  SourceMap lateral_sources;       // a LATERAL derived table: the sources before it
  SourceMap cte_sources;           // the CTEs visible here
  bool can_be_correlated = false;  // a Subquery scope and every scope below one
  bool spare_flag = false;         // not set by any operation of this module
  ScopeKind kind = ScopeKind::Root;
};

struct Scope : ScopeFields {
  Scope() = default;
  Scope(const Scope& other);
  Scope(Scope&&) noexcept = default;
  Scope& operator=(const Scope& other);
  Scope& operator=(Scope&&) noexcept = default;
  ~Scope();

  // A child scope of `parent`: the parent's visible CTEs are copied, and it
  // can be correlated when it is a Subquery scope or its parent can be.
  static Scope create(const Scope& parent, ScopeNode node, ScopeKind kind, SourceMap sources = {},
                      SourceMap lateral_sources = {}, std::vector<std::string> alias_column_names = {});

  // Adds or replaces a source; clears the caches.
  void add_source(std::string name, ScopeSource source);
  // Registers a CTE (the `Cte` node) under `name` in both `cte_sources` and
  // `sources`; clears the caches.
  void add_cte_source(const std::string& name, const ScopeNode& cte);
  // Registers a table-valued source under `name`, numbering it after the
  // Other sources already present ("_0" for the first).
  void add_other_source(std::string name, ScopeNode node);
  void clear_caches();

  // The column references of this level qualified by exactly `source`, and
  // those without qualifier, in walk order (the cache is filled on first use).
  std::vector<ColumnRef> source_column_refs(std::string_view source);
  std::vector<ColumnRef> unqualified_column_refs();
};

// The scopes of a scope tree in post-order: for each child list in the order
// cte_scopes, union_scopes, further_child_scopes, subquery_scopes, each
// child's own traversal, then the scope itself (always last). Derived-table
// and table-function scopes are not entered.
std::vector<const Scope*> traverse(const Scope& scope);

// Appends (column name, qualifier if written) for each `Column` reached from
// `node` through the clauses and operators that a scope's own columns sit
// in, in walk order; nested queries are not entered.
void collect_column_qualifiers(const Expression& node, std::vector<ColumnRef>& out);

}  // namespace tarnwick
