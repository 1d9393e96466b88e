// The steps that column qualification runs on one SELECT level, in the
// order the level runs them: the join rewrites (USING and NATURAL become ON
// conditions), the COALESCE of bare USING columns, alias inlining, field
// access through struct columns, column qualification, star expansion,
// output names and GROUP BY positions. Each works in place on the level's
// SELECT and never enters a nested query: nested queries are levels of
// their own.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/walk.h"
#include "optimizer/qualify_columns.h"
#include "resolver/resolver.h"
#include "scope/scope.h"

namespace tarnwick {

// Folded USING column name -> the sources that share it, in join order.
using UsingColumnTables = std::unordered_map<std::string, std::vector<std::string>>;

// What one SELECT level works with and what its steps hand on to the next.
struct SelectLevel {
  SelectLevel(ast::Select& select_, Resolver& resolver_, const QualifyOptions& options_, bool assume_unknown,
              std::vector<const Scope*> outer)
      : select(select_),
        resolver(resolver_),
        options(options_),
        assume_unknown_sources(assume_unknown),
        outer_scopes(std::move(outer)) {}

  ast::Select& select;
  Resolver& resolver;
  const QualifyOptions& options;
  bool assume_unknown_sources = false;
  // The enclosing levels' scopes, innermost first.
  std::vector<const Scope*> outer_scopes;

  // Filled by the join step.
  UsingColumnTables using_tables;
  // Folded names of USING columns whose join stays as written: a bare
  // reference to one means the merged column and stays bare.
  std::unordered_set<std::string> kept_using;
  // A NATURAL join stays as written: its shared columns are not known, so
  // no bare column of the level is qualified.
  bool kept_natural = false;

  // The resolver of this SELECT, then one per enclosing scope without the
  // sources an inner scope hides (built on first use).
  std::optional<std::string> outer_column_source(std::string_view column);
  bool outer_scopes_have_column(std::string_view column);

 private:
  void build_outer_resolvers();
  bool outer_built_ = false;
  std::vector<std::unique_ptr<Scope>> outer_views_;
  std::vector<std::unique_ptr<Resolver>> outer_resolvers_;
};

// The name under which a FROM item or joined source is known: a table's
// alias or name, a subquery's alias, a PIVOT / UNPIVOT's source name; none
// for other kinds.
std::optional<std::string> from_item_name(const Expression& item);
// The names of the FROM items, then of the joined sources except semi and
// anti joins; unnamed items are skipped.
std::vector<std::string> output_source_names(const ast::Select& select);
// COALESCE(s1.name, s2.name, ...).
Expression coalesce_using_column(const std::string& name, const std::vector<std::string>& sources);

// The columns of the scope's source `name` when they are all known: a
// failure, no columns, an empty name or a star give none.
std::optional<ColumnList> known_source_columns(Resolver& resolver, const std::string& name);

// Whether `item` is `*`, `t.*`, or a Star node.
bool is_star_item(const Expression& item);
bool is_unqualified_star_item(const Expression& item);

// A literal, TRUE / FALSE or NULL, also negated or in parentheses: as a
// GROUP BY item an engine reads such a value as a position or refuses it.
bool is_constant_item(const Expression& e);

// The SELECT's USING and NATURAL joins become ON conditions where the
// columns of both sides allow it; fills `using_tables`, `kept_using` and
// `kept_natural`.
void rewrite_using_joins(SelectLevel& level);
// Bare references to USING columns become COALESCE over their sources.
void coalesce_using_references(SelectLevel& level);
// References to select-list aliases that no source can mean are replaced by
// the aliased expressions.
void inline_projection_aliases(SelectLevel& level);
// `s.f` where `s` is no source but a column of one becomes a field access.
void rewrite_field_access_in_select(SelectLevel& level);
// Every column of the level's clauses gets the source that provides it.
std::optional<QualifyError> qualify_select_columns(SelectLevel& level);

// Stars become the columns of their sources, or stay when those are not all
// known.
std::optional<QualifyError> expand_select_stars(SelectLevel& level);
// Every select-list item gets an output name: a column's own, else
// "_col_<position>".
void name_select_outputs(ast::Select& select);
// GROUP BY positions become the select-list expressions they point at.
std::optional<QualifyError> resolve_group_by_ordinals(ast::Select& select);

// Hands every `Column` of `root` to `step` (by mutable reference, so the
// step may replace the node), without entering nested queries or lambdas,
// in depth-first order, children in slot order. A replaced node is not
// walked again.
template <class Step>
void for_each_level_column(Expression& root, Step&& step) {
  std::vector<Expression*> stack{&root};
  std::vector<Expression*> children;
  while (!stack.empty()) {
    Expression* node = stack.back();
    stack.pop_back();
    if (node->is(Kind::Column)) {
      step(*node);
      continue;
    }
    if (is_query_kind(node->kind()) || node->is(Kind::Lambda)) continue;
    children.clear();
    collect_children_mut(*node, children);
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
}

}  // namespace tarnwick
