#include "optimizer/qualify_columns.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "binding/name_case.h"
#include "expressions/nodes.h"
#include "expressions/walk.h"
#include "optimizer/qualify_steps.h"
#include "optimizer/qualify_tables.h"
#include "scope/query_nodes.h"
#include "scope/select_scope.h"
#include "stack.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

std::string fold_column(std::string_view name, std::optional<DialectType> dialect) {
  return normalize_name_case(name, dialect, false, true);
}

}  // namespace

bool claim_source_columns(const std::string& source, ColumnClaims& claims, Resolver& resolver) {
  auto columns = resolver.get_source_columns(source);
  const auto* list = std::get_if<ColumnList>(&columns);
  if (!list || list->empty()) return false;
  const bool complete =
      std::none_of(list->begin(), list->end(), [](const std::string& n) { return n == "*" || n.empty(); });
  for (const auto& name : *list) {
    if (claims.source_of.try_emplace(fold_column(name, resolver.dialect()), source).second) {
      claims.names.push_back(name);
    }
  }
  return complete;
}

bool contains_folded_name(const std::vector<std::string>& names, std::optional<DialectType> dialect,
                          std::string_view folded) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& n) { return fold_column(n, dialect) == folded; });
}

std::string qualify_error_text(const QualifyError& error) {
  switch (error.kind) {
    case QualifyErrorKind::UnknownTable:
      return "Unknown table: " + error.text;
    case QualifyErrorKind::UnknownColumn:
      return "Unknown column: " + error.text;
    case QualifyErrorKind::AmbiguousColumn:
      return "Ambiguous column: " + error.text;
    case QualifyErrorKind::CannotAutomaticallyJoin:
      return "Cannot automatically join: " + error.text;
    case QualifyErrorKind::UnknownOutputColumn:
      return "Unknown output column: " + error.text;
    case QualifyErrorKind::ColumnNotResolved:
      return "Column could not be resolved: " + error.text + error.more;
    case QualifyErrorKind::ResolverFailure:
      return "Resolver error: " + error.text;
  }
  return {};
}

namespace {

ast::Union* set_operation_of_mut(Expression& e) {
  switch (e.kind()) {
    case Kind::Union:
      return &e.get<Kind::Union>();
    case Kind::Intersect:
      return &e.get<Kind::Intersect>();
    case Kind::Except:
      return &e.get<Kind::Except>();
    default:
      return nullptr;
  }
}

// What a query level hands to the levels nested in it.
struct LevelInputs {
  const SchemaLookup& schema;
  const QualifyOptions& options;  // resolved: both optional fields present
  const SourceMap& visible_ctes;
  const std::vector<const Scope*>& outer_scopes;  // outermost first
};

std::optional<QualifyError> qualify_level(Expression& statement, const LevelInputs& in);

std::optional<QualifyError> qualify_query(Expression& query, const LevelInputs& in) {
  return stack::grow_stack([&] { return qualify_level(query, in); });
}

// Every query node inside `e` (`e` itself included) is qualified as a level
// of its own; other nodes are only walked through.
std::optional<QualifyError> qualify_nested_queries(Expression& e, const LevelInputs& in) {
  std::vector<Expression*> stack{&e};
  std::vector<Expression*> children;
  while (!stack.empty()) {
    Expression* node = stack.back();
    stack.pop_back();
    if (is_query_kind(node->kind())) {
      if (auto error = qualify_query(*node, in)) return error;
      continue;
    }
    children.clear();
    collect_children_mut(*node, children);
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  return std::nullopt;
}

// The same for each child slot of `node`, in slot order.
std::optional<QualifyError> qualify_children(Expression& node, const LevelInputs& in) {
  std::vector<Expression*> children;
  collect_children_mut(node, children);
  for (Expression* child : children) {
    if (auto error = qualify_nested_queries(*child, in)) return error;
  }
  return std::nullopt;
}

std::string fold_cte_name(std::string_view name, const QualifyOptions& options) {
  return normalize_name_case(name, options.name_dialect, true, true);
}

// `ctes` without the entries named like `name` (CTE folding), then `cte`
// under its name as written: a copy of the record while its body is still
// to be qualified, else the record itself, which stays as it is while the
// levels that see `ctes` are qualified (a copy would hold every WITH nested
// in the body, at each level of such nesting). `folded_names` holds the
// folded names of `ctes`: where none is the CTE's, the CTE is appended in
// place of a rebuilt map, so a chain of CTEs costs its length, not its
// square.
void put_visible_cte(SourceMap& ctes, std::unordered_set<std::string>& folded_names, const ast::Cte& cte,
                     const QualifyOptions& options, bool qualified) {
  std::string folded = fold_cte_name(cte.alias.name, options);
  ScopeNode node = qualified ? ScopeNode::borrowed<Kind::Cte>(ScopeNode(), cte)
                             : ScopeNode(Expression::make<Kind::Cte>(cte));
  ScopeSource source{std::move(node), std::nullopt, std::nullopt, true, SourceKind::Cte};
  if (folded_names.insert(folded).second) {
    ctes.insert_or_assign(cte.alias.name, std::move(source));
    return;
  }
  SourceMap kept;
  for (const auto& [key, entry] : ctes) {
    if (fold_cte_name(key, options) != folded) kept.insert_or_assign(key, entry);
  }
  kept.insert_or_assign(cte.alias.name, std::move(source));
  ctes = std::move(kept);
}

// A CTE's column list names the items of its SELECT body.
void push_down_cte_columns(ast::Cte& cte) {
  auto* body = cte.this_.get_if<Kind::Select>();
  if (!body || cte.columns.empty()) return;
  for (std::size_t i = 0; i < body->expressions.size() && i < cte.columns.size(); ++i) {
    Expression& item = body->expressions[i];
    if (auto* alias = item.get_if<Kind::Alias>()) {
      alias->alias = cte.columns[i];
    } else {
      item = make_alias(std::move(item), cte.columns[i].name);
    }
  }
}

std::optional<QualifyError> qualify_ctes(ast::With& with, SourceMap& ctes, const LevelInputs& in) {
  for (auto& cte : with.ctes) push_down_cte_columns(cte);
  std::unordered_set<std::string> folded_names;
  for (const auto& entry : ctes) folded_names.insert(fold_cte_name(entry.first, in.options));
  for (auto& cte : with.ctes) {
    if (with.recursive) put_visible_cte(ctes, folded_names, cte, in.options, false);
    const LevelInputs body_inputs{in.schema, in.options, ctes, in.outer_scopes};
    if (auto error = qualify_nested_queries(cte.this_, body_inputs)) return error;
    put_visible_cte(ctes, folded_names, cte, in.options, true);
  }
  return std::nullopt;
}

// A FROM item or joined source that may read the sources before it.
bool is_lateral_source(const Expression& item) {
  const Expression* node = &item;
  while (true) {
    if (const auto* alias = node->get_if<Kind::Alias>()) {
      node = &alias->this_;
    } else if (const auto* paren = node->get_if<Kind::Paren>()) {
      node = &paren->this_;
    } else {
      break;
    }
  }
  if (node->is(Kind::Lateral)) return true;
  const auto* sub = node->get_if<Kind::Subquery>();
  return sub && sub->lateral;
}

bool is_lateral_join_kind(ast::JoinKind kind) {
  using J = ast::JoinKind;
  return kind == J::CrossApply || kind == J::OuterApply || kind == J::Lateral || kind == J::LeftLateral;
}

// A derived table whose columns its select list names alone: no star.
bool names_its_columns(const ast::Subquery& sub) {
  const auto* inner = sub.this_.get_if<Kind::Select>();
  if (!inner) return false;
  for (const Expression& item : inner->expressions) {
    if (item.is(Kind::Star)) return false;
    const auto* column = item.get_if<Kind::Column>();
    if (column && column->name.name == "*") return false;
  }
  return true;
}

// The derived table as the scope of its enclosing level reads it: its
// select list only. The levels below are done by now; copying them into
// the scope of every level above would cost the square of the depth.
Expression select_list_view(const Expression& source) {
  const auto& sub = source.get<Kind::Subquery>();
  ast::Select list;
  list.expressions = sub.this_.get<Kind::Select>().expressions;
  ast::Subquery view;
  view.this_ = Expression::make<Kind::Select>(std::move(list));
  view.alias = sub.alias;
  view.column_aliases = sub.column_aliases;
  view.lateral = sub.lateral;
  return Expression::make<Kind::Subquery>(std::move(view));
}

// The flat scope of `select`, its derived tables read through their
// select lists where those name every column.
Scope scope_of_select(Expression& select, const SourceMap& ctes) {
  auto& node = select.get<Kind::Select>();
  std::vector<std::pair<Expression*, Expression>> set_aside;
  const auto view_of = [&](Expression& source) {
    const auto* sub = source.get_if<Kind::Subquery>();
    if (!sub || !names_its_columns(*sub)) return;
    Expression view = select_list_view(source);
    set_aside.emplace_back(&source, std::move(source));
    source = std::move(view);
  };
  if (node.from) {
    for (Expression& item : node.from->expressions) view_of(item);
  }
  for (ast::Join& join : node.joins) view_of(join.this_);
  Scope scope = build_select_scope(select, ctes);
  for (auto& [slot, source] : set_aside) *slot = std::move(source);
  return scope;
}

// Qualifies a FROM item or joined source; a lateral one also sees the
// sources already in `node`'s SELECT.
std::optional<QualifyError> qualify_source(Expression& source, bool lateral, Expression& node,
                                           const LevelInputs& in) {
  if (!lateral) return qualify_nested_queries(source, in);
  const Scope before = scope_of_select(node, in.visible_ctes);
  std::vector<const Scope*> scopes = in.outer_scopes;
  scopes.push_back(&before);
  return qualify_nested_queries(source, LevelInputs{in.schema, in.options, in.visible_ctes, scopes});
}

std::optional<QualifyError> qualify_select(Expression& node, const LevelInputs& in) {
  auto& select = node.get<Kind::Select>();
  // Sources first: each as a level of its own, a lateral one seeing the
  // sources before it.
  std::vector<Expression> items;
  if (select.from) items = std::move(select.from->expressions);
  std::vector<ast::Join> joins = std::move(select.joins);
  select.joins.clear();
  if (select.from) select.from->expressions.clear();
  for (auto& item : items) {
    if (auto error = qualify_source(item, is_lateral_source(item), node, in)) return error;
    select.from->expressions.push_back(std::move(item));
  }
  for (auto& join : joins) {
    const bool lateral = is_lateral_source(join.this_) || is_lateral_join_kind(join.kind);
    if (auto error = qualify_source(join.this_, lateral, node, in)) return error;
    select.joins.push_back(std::move(join));
  }

  const Scope scope = scope_of_select(node, in.visible_ctes);
  std::vector<const Scope*> scopes = in.outer_scopes;
  scopes.push_back(&scope);
  {
    // The other clauses' nested queries may correlate with this level.
    const LevelInputs nested{in.schema, in.options, in.visible_ctes, scopes};
    std::optional<ast::From> from = std::move(select.from);
    select.from.reset();
    joins = std::move(select.joins);
    select.joins.clear();
    std::optional<QualifyError> error = qualify_children(node, nested);
    for (auto& join : joins) {
      if (error) break;
      if (join.on) error = qualify_nested_queries(*join.on, nested);
    }
    select.from = std::move(from);
    select.joins = std::move(joins);
    if (error) return error;
  }

  std::vector<const Scope*> outer(in.outer_scopes.rbegin(), in.outer_scopes.rend());
  const bool assume_unknown = *in.options.assume_unknown_sources;
  Resolver resolver(outer, scope, in.schema, assume_unknown, in.schema.dialect());
  SelectLevel level(select, resolver, in.options, assume_unknown, std::move(outer));
  rewrite_using_joins(level);
  if (!level.using_tables.empty()) coalesce_using_references(level);
  if (in.options.inline_projection_aliases) inline_projection_aliases(level);
  rewrite_field_access_in_select(level);
  if (auto error = qualify_select_columns(level)) return error;
  if (in.options.expand_star_projections) {
    if (auto error = expand_select_stars(level)) return error;
  }
  name_select_outputs(select);
  return resolve_group_by_ordinals(select);
}

std::optional<QualifyError> qualify_level(Expression& statement, const LevelInputs& in) {
  if (!is_query_kind(statement.kind())) {
    // Not a query: every query inside it is a top level of its own.
    return qualify_children(statement, in);
  }
  std::optional<ast::With> with;
  if (auto* select = statement.get_if<Kind::Select>()) {
    if (select->with) with = std::move(*select->with);
    select->with.reset();
  } else if (auto* setop = set_operation_of_mut(statement)) {
    if (setop->with) with = std::move(*setop->with);
    setop->with.reset();
  }
  SourceMap ctes = in.visible_ctes;
  if (with && !with->ctes.empty()) {
    if (auto error = qualify_ctes(*with, ctes, in)) return error;
  }
  const LevelInputs level{in.schema, in.options, ctes, in.outer_scopes};
  std::optional<QualifyError> error;
  if (auto* setop = set_operation_of_mut(statement)) {
    error = qualify_nested_queries(setop->left, level);
    if (!error) error = qualify_nested_queries(setop->right, level);
    if (!error && with) setop->with = std::move(*with);
  } else {
    error = qualify_select(statement, level);
    if (!error && with) statement.get<Kind::Select>().with = std::move(*with);
  }
  return error;
}

}  // namespace

QualifyResult run_qualify_rule(Expression statement, const SchemaLookup& schema,
                               const QualifyOptions& options, const SourceMap& visible_ctes,
                               const std::vector<const Scope*>& outer_scopes) {
  QualifyOptions resolved = options;
  if (!resolved.assume_unknown_sources) resolved.assume_unknown_sources = schema.is_empty();
  if (!resolved.name_dialect) resolved.name_dialect = schema.dialect();
  const LevelInputs in{schema, resolved, visible_ctes, outer_scopes};
  if (auto error = qualify_query(statement, in)) return std::move(*error);
  return statement;
}

QualifyResult qualify_with_schema(Expression statement, const SchemaLookup& schema,
                                  std::optional<DialectType> dialect) {
  if (!dialect) dialect = schema.dialect();
  QualifyTablesOptions tables;
  tables.alias_prefix = "_";
  tables.alias_unaliased_tables = true;
  tables.canonicalize_table_aliases = false;
  tables.alias_unaliased_subqueries = false;
  tables.normalize_set_operation_subqueries = false;
  tables.dialect = dialect;
  statement = qualify_tables_statement(std::move(statement), tables);
  QualifyOptions options;
  options.inline_projection_aliases = true;
  options.expand_star_projections = true;
  options.tolerate_unresolved_columns = true;
  options.name_dialect = dialect;
  return run_qualify_rule(std::move(statement), schema, options, {}, {});
}

}  // namespace tarnwick
