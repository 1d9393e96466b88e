// Vertica has no NULLS FIRST / NULLS LAST inside a SELECT DISTINCT, a set
// operation or an ordered subquery: the query becomes a derived table and an
// outer SELECT over its named outputs carries the ordering and the row
// limits, where the null order is written as a leading sort key.
#include <string>
#include <unordered_set>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/walk.h"
#include "generator/queries/queries.h"
#include "text.h"
#include "tree/build.h"
#include "tree/row_limits.h"

namespace tarnwick {

namespace {

using Names = std::unordered_set<std::string>;

// Wraps a query in an outer SELECT so that its sort keys and row limits act on named outputs. The
// rewrite reads the output names from the leftmost SELECT, checks that they differ, claims an
// unused table name, then moves the WITH, ordering and limits outward and turns the sort keys into
// columns of the derived table. Names must be read before the moves, which take the tree apart. A
// shape that does not fit ends in an error, never in a half-rewritten query.
void add_name(Names& names, const ast::Identifier& id) { names.insert(ascii_lower(id.name)); }

// The identifier, alias and table names used anywhere in a tree, lower-cased.
void collect_used_names(const Expression& root, Names& names) {
  // An explicit stack replaces recursion, so a deeply nested query cannot exhaust the call stack.
  // The visiting order does not matter, as the names land in a set.
  std::vector<const Expression*> pending{&root};
  while (!pending.empty()) {
    const Expression* e = pending.back();
    pending.pop_back();
    if (const auto* id = e->get_if<Kind::Identifier>()) {
      add_name(names, *id);
    } else if (const auto* c = e->get_if<Kind::Column>()) {
      add_name(names, c->name);
      if (c->table) add_name(names, *c->table);
    } else if (const auto* t = e->get_if<Kind::Table>()) {
      add_name(names, t->name);
      if (t->alias) add_name(names, *t->alias);
    } else if (const auto* a = e->get_if<Kind::Alias>()) {
      add_name(names, a->alias);
      for (const auto& id : a->column_aliases) add_name(names, id);
    } else if (const auto* s = e->get_if<Kind::Subquery>()) {
      if (s->alias) add_name(names, *s->alias);
    }
    collect_children(*e, pending);
  }
}

// The base name, or the base with "_1", "_2", ... when it is taken.
std::string claim_free_name(Names& names, std::string_view base) {
  // If "_vertica_ordered" is taken, "_vertica_ordered_1" is tried next, and so on. The result is
  // recorded in the set, so a second call with the same base gives a different name.
  std::string name(base);
  for (std::size_t n = 1; names.count(ascii_lower(name)) != 0; ++n)
    name = std::string(base) + "_" + std::to_string(n);
  names.insert(ascii_lower(name));
  return name;
}

bool is_set_operation(const Expression& e) {
  return e.is(Kind::Union) || e.is(Kind::Intersect) || e.is(Kind::Except);
}

// The cast checks nothing: call it only after is_set_operation has returned true. Intersect and
// Except payloads are handled through the Union record too.
ast::Union& set_operation_mut(Expression& e) { return *static_cast<ast::Union*>(e.payload()); }

// The first SELECT: through left operands, subqueries and parentheses.
const Rec<Kind::Select>* first_select(const Expression& q) {
  // For (SELECT a UNION SELECT b) EXCEPT SELECT c this ends at SELECT a, whose list names the
  // outputs of the whole query. The returned pointer refers into q and owns nothing.
  const Expression* e = &q;
  for (;;) {
    if (const auto* s = e->get_if<Kind::Select>()) return s;
    if (is_set_operation(*e)) {
      e = &set_operation_record(*e).left;
    } else if (const auto* sub = e->get_if<Kind::Subquery>()) {
      e = &sub->this_;
    } else if (const auto* p = e->get_if<Kind::Paren>()) {
      e = &p->this_;
    } else {
      return nullptr;
    }
  }
}

ast::Identifier plain_identifier(std::string name) {
  ast::Identifier id;
  id.name = std::move(name);
  return id;
}

// The name is copied whole, then loses its trailing comments and span: the same output can appear
// both in the outer list and in a sort key, where its comments would be repeated.
Expression qualified_column(const ast::Identifier& name, const std::string& table) {
  Rec<Kind::Column> column;
  column.name = name;
  column.name.trailing_comments.clear();
  column.name.span.reset();
  column.table = plain_identifier(table);
  return Expression::make<Kind::Column>(std::move(column));
}

// Which output a sort key names: an ordinal, an unqualified output name, or
// an expression equal to a projection.
std::optional<std::size_t> resolve_sort_key(const Expression& key, const std::vector<ast::Identifier>& names,
                                            const std::vector<Expression>& projections) {
  // Ordinals count from 1, so ORDER BY 2 gives index 1. The lower bound is tested before the
  // subtraction, so 0 never becomes an index.
  if (auto n = unsigned_integer_literal_value(key); n && *n >= 1 && *n <= names.size()) {
    return static_cast<std::size_t>(*n - 1);
  }
  // Output names are tried before expressions: in SELECT a AS b, b AS a ORDER BY a, the key means
  // the second output, index 1, although the first one projects column a.
  if (const auto* c = key.get_if<Kind::Column>(); c && !c->table) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (word_equal(c->name.name, names[i].name)) return i;
    }
  }
  for (std::size_t i = 0; i < projections.size(); ++i) {
    const auto* alias = projections[i].get_if<Kind::Alias>();
    // An aliased projection is compared without its alias, so ORDER BY lower(x) finds lower(x) AS
    // y.
    if (same_tree(key, alias ? alias->this_ : projections[i])) return i;
  }
  return std::nullopt;
}

}  // namespace

// SELECT DISTINCT a FROM t ORDER BY 1 becomes SELECT _vertica_ordered.a over the derived table,
// ordered by _vertica_ordered.a. The query is taken by value, so an error return after some
// clauses have moved leaves no damaged tree with the caller.
Result<Expression> rewrite_vertica_ordered_query(Expression q) {
  const Rec<Kind::Select>* inner = first_select(q);
  if (!inner) return vertica_ordered_distinct_error();

  // The outputs, each with its name; the names must differ ignoring case.
  std::vector<ast::Identifier> names;
  std::vector<Expression> projections;
  for (const Expression& p : inner->expressions) {
    if (const auto* c = p.get_if<Kind::Column>()) {
      names.push_back(c->name);
    } else if (const auto* a = p.get_if<Kind::Alias>(); a && a->column_aliases.empty()) {
      names.push_back(a->alias);
    } else {
      // An output without a single name, such as a + 1 with no alias, cannot be referred to from
      // outside.
      return vertica_ordered_distinct_error();
    }
    projections.push_back(p);
  }
  Names seen;
  for (const auto& n : names) {
    // SELECT t.a, u.A is refused here, because the outer reference to the name would be ambiguous.
    if (!seen.insert(ascii_lower(n.name)).second) return vertica_ordered_distinct_error();
  }

  Names used;
  collect_used_names(q, used);
  const std::string table = claim_free_name(used, "_vertica_ordered");

  Rec<Kind::Select> outer;
  if (auto* s = q.get_if<Kind::Select>()) {
    // These parts have no place in a derived table or in the outer SELECT built here, so the query
    // is refused before anything moves.
    if (s->into || !s->locks.empty() || s->vertica) return vertica_ordered_distinct_error();
    outer.with = std::move(s->with);
    outer.order_by = std::move(s->order_by);
    outer.limit = std::move(s->limit);
    outer.offset = std::move(s->offset);
    outer.fetch = std::move(s->fetch);
    outer.top = std::move(s->top);
    // A moved-from optional still counts as set, so each clause is reset; otherwise the inner
    // SELECT would keep an emptied clause.
    s->with.reset();
    s->order_by.reset();
    s->limit.reset();
    s->offset.reset();
    s->fetch.reset();
    s->top.reset();
  } else if (is_set_operation(q)) {
    ast::Union& u = set_operation_mut(q);
    // With BY NAME matching, the outputs need not be the list of the first SELECT, on which the
    // names above rely.
    if (u.by_name || u.corresponding || u.side || u.kind) return vertica_ordered_distinct_error();
    outer.with = std::move(u.with);
    outer.order_by = std::move(u.order_by);
    u.with.reset();
    u.order_by.reset();
    if (u.limit) {
      // A set operation keeps its limit in one field, while a SELECT has separate limit and fetch
      // fields, hence the split.
      LimitAndFetch parts = limit_and_fetch_parts(std::move(u.limit));
      u.limit.reset();
      outer.limit = std::move(parts.limit);
      outer.fetch = std::move(parts.fetch);
    }
    if (u.offset) {
      outer.offset.emplace();
      outer.offset->this_ = std::move(*u.offset);
      u.offset.reset();
    }
  } else if (auto* sub = q.get_if<Kind::Subquery>()) {
    if (sub->order_by) outer.order_by = std::move(*sub->order_by);
    outer.limit = std::move(sub->limit);
    outer.offset = std::move(sub->offset);
    // The inner query lives inside q, so it is moved out to a local first; assigning it straight
    // to q would overwrite its own owner.
    Expression query = std::move(sub->this_);
    q = std::move(query);
  } else {
    return vertica_ordered_distinct_error();
  }

  if (outer.order_by) {
    for (auto& item : outer.order_by->expressions) {
      // Only the key expression is replaced; the other fields of the item stay. A key that matches
      // no output is refused, since columns of the inner tables are not visible outside.
      const auto index = resolve_sort_key(item.this_, names, projections);
      if (!index) return vertica_ordered_distinct_error();
      item.this_ = qualified_column(names[*index], table);
    }
  }
  // The outer list repeats the inner order, so the result keeps its columns in place.
  for (const auto& n : names) outer.expressions.push_back(qualified_column(n, table));
  Rec<Kind::Subquery> derived;
  derived.this_ = std::move(q);
  derived.alias = plain_identifier(table);
  derived.alias_explicit_as = true;
  derived.modifiers_inside = true;
  outer.from.emplace();
  outer.from->expressions.push_back(Expression::make<Kind::Subquery>(std::move(derived)));
  return Expression::make<Kind::Select>(std::move(outer));
}

}  // namespace tarnwick
