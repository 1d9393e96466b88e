#include "optimizer/subquery_merge.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "expressions/nodes.h"
#include "expressions/walk.h"
#include "stack.h"
#include "text.h"
#include "tree/aggregate_kinds.h"
#include "tree/build.h"
#include "tree/iter.h"

namespace tarnwick {

namespace {

// A name key: quoted names as written, others with ASCII letters upper-cased.
std::string name_key(const ast::Identifier& id) { return id.quoted ? "\"" + id.name : ascii_upper(id.name); }

bool is_query_node(const Expression& e) {
  return e.is(Kind::Select) || e.is(Kind::Union) || e.is(Kind::Intersect) || e.is(Kind::Except) ||
         e.is(Kind::Subquery) || e.is(Kind::Exists);
}

// The node kinds an inner column may be computed with: values that are
// the same each time they are computed.
bool repeatable_kind(const Expression& e) {
  switch (e.kind()) {
    case Kind::Column:
    case Kind::Literal:
    case Kind::Boolean:
    case Kind::Null:
    case Kind::Paren:
    case Kind::Add:
    case Kind::Sub:
    case Kind::Mul:
    case Kind::Div:
    case Kind::Mod:
    case Kind::Eq:
    case Kind::Neq:
    case Kind::Lt:
    case Kind::Lte:
    case Kind::Gt:
    case Kind::Gte:
    case Kind::And:
    case Kind::Or:
    case Kind::Not:
    case Kind::Neg:
    case Kind::Concat:
    case Kind::Case:
    case Kind::Cast:
    case Kind::IsNull:
    case Kind::Between:
    case Kind::In:
    case Kind::Like:
    case Kind::ILike:
      return true;
    default:
      return false;
  }
}

bool only_repeatable(const Expression& e) {
  DfsIter walk(e);
  while (const Expression* node = walk.next()) {
    if (!repeatable_kind(*node)) return false;
    if (const auto* c = node->get_if<Kind::Column>(); c && c->name.name == "*") return false;
  }
  return true;
}

// What the inner SELECT computes under each output name; none when some
// projection cannot be merged.
std::optional<std::map<std::string, Expression>> projection_map(const ast::Select& inner) {
  std::map<std::string, Expression> map;
  for (const Expression& item : inner.expressions) {
    if (const auto* c = item.get_if<Kind::Column>()) {
      if (c->name.name == "*") return std::nullopt;
      if (!map.emplace(name_key(c->name), item).second) return std::nullopt;
      continue;
    }
    const auto* a = item.get_if<Kind::Alias>();
    if (!a || !a->column_aliases.empty() || !only_repeatable(a->this_)) return std::nullopt;
    if (!map.emplace(name_key(a->alias), a->this_).second) return std::nullopt;
  }
  return map;
}

// An inner SELECT whose rows the merge can reproduce.
bool is_mergeable_select(const ast::Select& s) {
  return s.from && !s.from->expressions.empty() && !s.vertica && s.lateral_views.empty() && !s.prewhere &&
         !s.group_by && !s.having && !s.qualify && !s.distribute_by && !s.cluster_by && !s.sort_by &&
         !s.limit && !s.offset && !s.limit_by && !s.fetch && !s.distinct && !s.distinct_on && !s.top &&
         !s.with && !s.sample && !s.settings && !s.format && !s.windows && !s.hint && !s.connect && !s.into &&
         s.locks.empty() && s.for_xml.empty() && s.for_json.empty() && !s.result_serialization &&
         s.query_hints.empty() && !s.exclude && !s.option && s.operation_modifiers.empty() && !s.kind &&
         !s.source_dialect;
}

bool plain_subquery(const ast::Subquery& s) {
  return !s.lateral && s.column_aliases.empty() && !s.order_by && !s.limit && !s.offset && !s.distribute_by &&
         !s.sort_by && !s.cluster_by && !s.modifiers_inside;
}

std::set<std::string> source_names(const ast::Select& s) {
  std::set<std::string> names;
  const auto add = [&](const Expression& e) {
    if (const auto* t = e.get_if<Kind::Table>()) {
      names.insert(ascii_upper(t->name.name));
      if (t->alias) names.insert(ascii_upper(t->alias->name));
    } else if (const auto* sub = e.get_if<Kind::Subquery>()) {
      if (sub->alias) names.insert(ascii_upper(sub->alias->name));
    } else {
      names.insert("");  // a source whose name cannot be told
    }
  };
  if (s.from) {
    for (const Expression& e : s.from->expressions) add(e);
  }
  for (const ast::Join& j : s.joins) add(j.this_);
  return names;
}

struct Merge {
  std::string alias_key;  // upper-cased alias, empty without one
  const std::map<std::string, Expression>& map;
  // Whether an unqualified column names the merged source: only when it is
  // the SELECT's only source. Beside other sources an unqualified column
  // could be any source's, so it refuses the merge.
  bool bare_is_merged = true;

  bool names_merged(const ast::Column& c) const {
    return !c.table || (!alias_key.empty() && ascii_upper(c.table->name) == alias_key);
  }

  // Whether every column of the outer parts names an output, no qualifier
  // names an inner source, and no nested query or star is there.
  bool covers(const Expression& e, const std::set<std::string>& inner_sources,
              const std::set<std::string>& output_aliases = {}) const {
    DfsIter walk(e);
    while (const Expression* node = walk.next()) {
      if (node == &e && node->is(Kind::Select)) continue;
      if (is_query_node(*node) || node->is(Kind::Star) || node->is(Kind::Identifier)) return false;
      const auto* c = node->get_if<Kind::Column>();
      if (!c) continue;
      if (c->name.name == "*") return false;
      // An unqualified name may be an output alias of the outer SELECT
      // (ORDER BY b): it must not be replaced.
      if (!c->table && output_aliases.count(name_key(c->name))) return false;
      if (!c->table && !bare_is_merged) return false;
      if (names_merged(*c)) {
        if (!map.count(name_key(c->name))) return false;
      } else if (inner_sources.count(ascii_upper(c->table->name)) || inner_sources.count("")) {
        return false;
      }
    }
    return true;
  }

  void substitute(Expression& e, bool projection) const {
    stack::grow_stack([&] {
      if (const auto* c = e.get_if<Kind::Column>()) {
        if (!names_merged(*c)) return;
        auto it = map.find(name_key(c->name));
        if (it == map.end()) return;
        if (projection) {
          const Expression& value = it->second;
          const auto* vc = value.get_if<Kind::Column>();
          if (vc && name_key(vc->name) == name_key(c->name)) {
            e = value;
          } else {
            ast::Identifier name = c->name;
            name.span.reset();
            name.trailing_comments.clear();
            ast::Alias alias;
            alias.this_ = value;
            alias.alias = std::move(name);
            e = Expression::make<Kind::Alias>(std::move(alias));
          }
        } else {
          e = it->second;
        }
        return;
      }
      std::vector<Expression*> children;
      collect_children_mut(e, children);
      for (Expression* child : children) substitute(*child, false);
    });
  }
};

Expression and_conditions(std::optional<Expression> outer, Expression inner) {
  if (!outer) return inner;
  return make_and(std::move(inner), std::move(*outer));
}

// Dissolves the only source of `outer` when it is a mergeable derived table.
void merge_single_source(ast::Select& outer) {
  if (!outer.from || outer.from->expressions.size() != 1 || !outer.joins.empty()) return;
  for (const Expression& item : outer.expressions) {
    if (item.is(Kind::Star)) return;
  }
  auto* sub = outer.from->expressions.front().get_if<Kind::Subquery>();
  if (!sub || !plain_subquery(*sub)) return;
  auto* inner = sub->this_.get_if<Kind::Select>();
  if (!inner || !is_mergeable_select(*inner)) return;
  const std::optional<std::map<std::string, Expression>> map = projection_map(*inner);
  if (!map) return;
  Merge merge{sub->alias ? ascii_upper(sub->alias->name) : std::string(), *map};
  const std::set<std::string> inner_sources = source_names(*inner);
  // Check the outer SELECT without its source before anything changes.
  std::set<std::string> output_aliases;
  bool ok = true;
  for (const Expression& item : outer.expressions) {
    if (const auto* a = item.get_if<Kind::Alias>()) output_aliases.insert(name_key(a->alias));
    ok = ok && merge.covers(item, inner_sources);
  }
  Expression source = std::move(outer.from->expressions.front());
  outer.from.reset();
  std::vector<Expression> checked_items = std::move(outer.expressions);
  Expression outer_view = Expression::make<Kind::Select>(std::move(outer));
  ok = ok && merge.covers(outer_view, inner_sources, output_aliases);
  outer = std::move(*outer_view.get_if<Kind::Select>());
  outer.expressions = std::move(checked_items);
  auto& in = *source.get_if<Kind::Subquery>()->this_.get_if<Kind::Select>();
  if (!ok) {
    outer.from.emplace();
    outer.from->expressions.push_back(std::move(source));
    return;
  }
  for (Expression& item : outer.expressions) merge.substitute(item, true);
  std::vector<Expression> items = std::move(outer.expressions);
  {
    Expression rest = Expression::make<Kind::Select>(std::move(outer));
    merge.substitute(rest, false);
    outer = std::move(*rest.get_if<Kind::Select>());
  }
  outer.expressions = std::move(items);
  outer.from = std::move(in.from);
  outer.joins = std::move(in.joins);
  if (in.where_clause) {
    std::optional<Expression> present;
    if (outer.where_clause) present = std::move(outer.where_clause->this_);
    outer.where_clause.emplace();
    outer.where_clause->this_ = and_conditions(std::move(present), std::move(in.where_clause->this_));
  }
  if (!outer.order_by && in.order_by && !outer.group_by && !outer.distinct && !outer.having) {
    bool aggregate = false;
    for (const Expression& item : outer.expressions) {
      DfsIter walk(item);
      while (const Expression* node = walk.next()) aggregate = aggregate || is_aggregate_kind(*node);
    }
    if (!aggregate) outer.order_by = std::move(in.order_by);
  }
}

// The join kinds a derived join source may be merged under, and whether
// they keep every row of the source (no NULL row stands in for it).
bool mergeable_join_kind(ast::JoinKind kind) {
  using K = ast::JoinKind;
  return kind == K::Inner || kind == K::Cross || kind == K::Implicit || kind == K::Left || kind == K::Right ||
         kind == K::Full;
}

bool keeps_rows_intact(ast::JoinKind kind) {
  using K = ast::JoinKind;
  return kind == K::Inner || kind == K::Cross || kind == K::Implicit;
}

// Whether `e` reads only columns qualified by `source_key` (upper-cased),
// with no nested query or star.
bool reads_only(const Expression& e, const std::string& source_key) {
  DfsIter walk(e);
  while (const Expression* node = walk.next()) {
    if (is_query_node(*node) || node->is(Kind::Star)) return false;
    const auto* c = node->get_if<Kind::Column>();
    if (c && (c->name.name == "*" || !c->table || ascii_upper(c->table->name) != source_key)) return false;
  }
  return true;
}

// The name the columns of a plain table source are qualified with.
std::optional<std::string> table_source_key(const Expression& e) {
  const auto* t = e.get_if<Kind::Table>();
  if (!t || !t->column_aliases.empty() || t->name.name.empty()) return std::nullopt;
  return ascii_upper(t->alias ? t->alias->name : t->name.name);
}

// Dissolves the derived table that is FROM item `index` (`in_from`) or the
// source of join `index` into the SELECT when the result stays the same:
// the inner SELECT reads one plain table through qualified columns only,
// the table's name is new to the SELECT, every column of the SELECT is
// qualified, and where a join can put NULL rows in its place, every output
// is a plain column (a computed one would not turn NULL) and no inner WHERE
// is moved. The inner WHERE joins the outer WHERE, or a join's ON.
bool merge_listed_source(ast::Select& outer, bool in_from, std::size_t index) {
  ast::Join* join = in_from ? nullptr : &outer.joins[index];
  if (join && (!mergeable_join_kind(join->kind) || !join->using_.empty() || join->match_condition ||
               !join->pivots.empty() || join->join_hint || join->directed || join->nesting_group != 0))
    return false;
  Expression& slot = in_from ? outer.from->expressions[index] : join->this_;
  auto* sub = slot.get_if<Kind::Subquery>();
  if (!sub || !plain_subquery(*sub) || !sub->alias) return false;
  auto* inner = sub->this_.get_if<Kind::Select>();
  if (!inner || !is_mergeable_select(*inner) || !inner->joins.empty() || inner->from->expressions.size() != 1)
    return false;
  const std::optional<std::string> source_key = table_source_key(inner->from->expressions.front());
  if (!source_key) return false;
  const std::optional<std::map<std::string, Expression>> map = projection_map(*inner);
  if (!map) return false;
  bool rows_intact = true;
  for (std::size_t j = in_from ? 0 : index; j < outer.joins.size(); ++j) {
    const ast::JoinKind kind = outer.joins[j].kind;
    rows_intact =
        rows_intact && (join && j == index ? keeps_rows_intact(kind)
                                           : kind != ast::JoinKind::Right && kind != ast::JoinKind::Full);
  }
  if (inner->where_clause) {
    const bool takes_where = join ? keeps_rows_intact(join->kind) && join->on.has_value() : rows_intact;
    if (!takes_where || !reads_only(inner->where_clause->this_, *source_key)) return false;
  }
  for (const auto& [name, value] : *map) {
    if (!reads_only(value, *source_key) || (!rows_intact && !value.is(Kind::Column))) return false;
  }
  std::set<std::string> other_sources = source_names(outer);
  other_sources.erase(ascii_upper(sub->alias->name));
  if (other_sources.count(*source_key) || other_sources.count("")) return false;
  Merge merge{ascii_upper(sub->alias->name), *map, false};
  // The check looks at the SELECT without the merged source and without its
  // other derived tables, which cannot see the SELECT's sources.
  std::vector<std::pair<Expression*, Expression>> set_aside;
  const auto put_aside = [&](Expression& slot, bool always) {
    const auto* other = slot.get_if<Kind::Subquery>();
    if (always || (other && !other->lateral)) {
      set_aside.emplace_back(&slot, std::move(slot));
      slot = Expression::make<Kind::Null>();
    }
  };
  put_aside(slot, true);
  if (outer.from) {
    for (std::size_t k = 0; k < outer.from->expressions.size(); ++k) {
      if (!in_from || k != index) put_aside(outer.from->expressions[k], false);
    }
  }
  for (std::size_t j = 0; j < outer.joins.size(); ++j) {
    if (in_from || j != index) put_aside(outer.joins[j].this_, false);
  }
  Expression view = Expression::make<Kind::Select>(std::move(outer));
  const bool ok = merge.covers(view, {*source_key});
  outer = std::move(*view.get_if<Kind::Select>());
  if (ok) {
    // Rewritten with the other derived tables still set aside: a name
    // inside them is never this SELECT's source.
    for (Expression& item : outer.expressions) merge.substitute(item, true);
    std::vector<Expression> items = std::move(outer.expressions);
    Expression rest = Expression::make<Kind::Select>(std::move(outer));
    merge.substitute(rest, false);
    outer = std::move(*rest.get_if<Kind::Select>());
    outer.expressions = std::move(items);
  }
  Expression source = std::move(set_aside.front().second);
  for (std::size_t k = 1; k < set_aside.size(); ++k) *set_aside[k].first = std::move(set_aside[k].second);
  Expression& place = in_from ? outer.from->expressions[index] : outer.joins[index].this_;
  if (!ok) {
    place = std::move(source);
    return false;
  }
  auto& in = *source.get_if<Kind::Subquery>()->this_.get_if<Kind::Select>();
  place = std::move(in.from->expressions.front());
  if (!in.where_clause) return true;
  if (in_from) {
    std::optional<Expression> present;
    if (outer.where_clause) present = std::move(outer.where_clause->this_);
    outer.where_clause.emplace();
    outer.where_clause->this_ = and_conditions(std::move(present), std::move(in.where_clause->this_));
  } else {
    ast::Join& merged = outer.joins[index];
    merged.on = make_and(std::move(*merged.on), std::move(in.where_clause->this_));
  }
  return true;
}

void merge_listed_sources(ast::Select& outer) {
  for (const Expression& item : outer.expressions) {
    if (item.is(Kind::Star)) return;
  }
  // A single FROM item without joins is merge_single_source's.
  if (outer.from && (outer.from->expressions.size() > 1 || !outer.joins.empty())) {
    for (std::size_t i = 0; i < outer.from->expressions.size(); ++i) merge_listed_source(outer, true, i);
  }
  for (std::size_t i = 0; i < outer.joins.size(); ++i) merge_listed_source(outer, false, i);
}

Expression merge_in(Expression e, bool single_source_only) {
  return stack::grow_stack([&]() -> Expression {
    if (auto* select = e.get_if<Kind::Select>()) {
      if (select->from) {
        for (Expression& item : select->from->expressions)
          item = merge_in(std::move(item), single_source_only);
      }
      for (ast::Join& join : select->joins) join.this_ = merge_in(std::move(join.this_), single_source_only);
      merge_single_source(*select);
      if (!single_source_only) merge_listed_sources(*select);
    } else if (e.is(Kind::Union) || e.is(Kind::Intersect) || e.is(Kind::Except)) {
      auto& op = *static_cast<ast::Union*>(e.payload());
      op.left = merge_in(std::move(op.left), single_source_only);
      op.right = merge_in(std::move(op.right), single_source_only);
    } else if (auto* sub = e.get_if<Kind::Subquery>()) {
      sub->this_ = merge_in(std::move(sub->this_), single_source_only);
    }
    return std::move(e);
  });
}

// The CTE name a FROM item or join source refers to: a plain table name.
std::optional<std::string> cte_reference(const Expression& e) {
  const auto* t = e.get_if<Kind::Table>();
  if (!t || t->schema || t->catalog || t->when || t->table_sample || !t->column_aliases.empty())
    return std::nullopt;
  return name_key(t->name);
}

// Inlines the CTEs of the top-level SELECT that are used exactly once in
// the whole statement, that once as a top-level FROM item or join source.
void inline_ctes(Expression& statement) {
  ast::Select& select = *statement.get_if<Kind::Select>();
  if (!select.with || select.with->recursive || select.with->search) return;
  for (const Expression& item : select.expressions) {
    if (item.is(Kind::Star)) return;
  }
  std::map<std::string, int> uses;
  for (const ast::Cte& cte : select.with->ctes) uses[name_key(cte.alias)] = 0;
  // Every table node of the statement that could name a CTE, nested
  // queries and other CTEs included.
  DfsIter walk(statement);
  while (const Expression* node = walk.next()) {
    if (const auto* t = node->get_if<Kind::Table>()) {
      auto it = uses.find(name_key(t->name));
      if (it == uses.end()) it = uses.find(ascii_upper(t->name.name));
      if (it != uses.end()) ++it->second;
    }
  }
  std::map<std::string, Expression> chosen;
  std::set<std::string> names_seen;
  const std::vector<ast::Cte>& ctes = select.with->ctes;
  // The last CTE under each name, by either comparison of names.
  std::unordered_map<std::string, std::size_t> last_by_key, last_by_upper;
  for (std::size_t j = 0; j < ctes.size(); ++j) {
    last_by_key[name_key(ctes[j].alias)] = j;
    last_by_upper[ascii_upper(ctes[j].alias.name)] = j;
  }
  const auto named_at_or_after = [](const std::unordered_map<std::string, std::size_t>& last,
                                    const std::string& name, std::size_t i) {
    auto it = last.find(name);
    return it != last.end() && it->second >= i;
  };
  for (std::size_t i = 0; i < ctes.size(); ++i) {
    const ast::Cte& cte = ctes[i];
    const std::string key = name_key(cte.alias);
    const bool repeated = !names_seen.insert(key).second;
    // A table its query reads that a CTE at or after it names would read
    // that CTE once the query stands in the main SELECT.
    bool shadowed = false;
    DfsIter tables(cte.this_);
    while (const Expression* node = tables.next()) {
      const auto* t = node->get_if<Kind::Table>();
      if (!t) continue;
      shadowed = named_at_or_after(last_by_key, name_key(t->name), i) ||
                 named_at_or_after(last_by_upper, ascii_upper(t->name.name), i);
      if (shadowed) break;
    }
    if (shadowed) continue;
    const auto* q = cte.this_.get_if<Kind::Select>();
    if (repeated || uses[key] != 1 || !q || !cte.columns.empty() || cte.materialized ||
        !is_mergeable_select(*q))
      continue;
    chosen.emplace(key, cte.this_);
  }
  if (chosen.empty()) return;
  std::set<std::string> inlined;
  const auto inline_item = [&](Expression& item) {
    const std::optional<std::string> key = cte_reference(item);
    if (!key) return;
    auto it = chosen.find(*key);
    if (it == chosen.end()) return;
    const auto& t = *item.get_if<Kind::Table>();
    ast::Subquery sub;
    sub.this_ = it->second;
    ast::Identifier alias;
    alias.name = t.alias ? t.alias->name : t.name.name;
    alias.quoted = t.alias ? t.alias->quoted : t.name.quoted;
    sub.alias = std::move(alias);
    sub.alias_explicit_as = t.alias_explicit_as;
    item = Expression::make<Kind::Subquery>(std::move(sub));
    inlined.insert(*key);
  };
  if (select.from) {
    for (Expression& item : select.from->expressions) inline_item(item);
  }
  for (ast::Join& join : select.joins) inline_item(join.this_);
  // Only CTEs whose one use was replaced leave the WITH clause.
  std::vector<ast::Cte> kept;
  for (ast::Cte& cte : select.with->ctes) {
    if (!inlined.count(name_key(cte.alias))) kept.push_back(std::move(cte));
  }
  if (kept.empty()) {
    select.with.reset();
  } else {
    select.with->ctes = std::move(kept);
  }
}

}  // namespace

Expression merge_subqueries(Expression statement, bool single_source_only) {
  // With `single_source_only` clear, derived tables among several FROM
  // items and derived join sources are merged too.
  if (statement.is(Kind::Select)) inline_ctes(statement);
  return merge_in(std::move(statement), single_source_only);
}

}  // namespace tarnwick
