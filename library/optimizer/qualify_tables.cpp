#include "optimizer/qualify_tables.h"
#include "optimizer/features.h"

#include <string_view>
#include <utility>
#include <vector>

#include "expressions/walk.h"
#include "plain_name.h"
#include "scope/build.h"
#include "stack.h"
#include "tree/iter.h"

namespace tarnwick {
namespace {

using Names = std::set<std::string, std::less<>>;
using Renames = std::map<std::string, std::string>;

struct Qualifier {
  const QualifyTablesOptions& options;
  QualifyContext& context;

  ast::Identifier folded(std::string name) const {
    ast::Identifier id;
    id.name = std::move(name);
    return fold_identifier_case(std::move(id), context.rule);
  }

  // A db or catalog name from the options, or an alias made from a
  // caller's prefix or a table's own name: folded when a plain word, else
  // marked quoted, so it stays one name whatever it holds.
  ast::Identifier given_name(std::string name) const {
    if (stays_unquoted_name(name, false)) return folded(std::move(name));
    ast::Identifier id;
    id.name = std::move(name);
    id.quoted = true;
    return id;
  }

  Expression query(Expression q, const Names& visible_ctes);
  void select_tables(ast::Select& select, const Names& outer_ctes);
  Expression table_source(Expression source, const Names& ctes, Renames& renames);
  void alias_table(ast::TableRef& table, Renames& renames);
  void alias_subquery(ast::Subquery& sub, Renames& renames);
  Expression set_operation_side(Expression side, const Names& ctes);
};

bool is_set_operation(const Expression& e) {
  return e.is(Kind::Union) || e.is(Kind::Intersect) || e.is(Kind::Except);
}

bool is_plain_star(const Expression& e) {
  const auto* star = e.get_if<Kind::Star>();
  return star && !star->table && !star->except && !star->replace && !star->rename &&
         star->trailing_comments.empty();
}

// A subquery that only parenthesizes its query: no alias, modifiers,
// comments or type.
bool is_bare_subquery(const ast::Subquery& s) {
  return !s.alias && s.column_aliases.empty() && !s.alias_explicit_as && !s.alias_keyword && !s.order_by &&
         !s.limit && !s.offset && !s.distribute_by && !s.sort_by && !s.cluster_by && !s.lateral &&
         !s.modifiers_inside && s.trailing_comments.empty() && !s.inferred_type;
}

Expression select_star_from(Expression source) {
  ast::Select select;
  select.expressions.push_back(Expression::make<Kind::Star>(ast::Star{}));
  select.from.emplace();
  select.from->expressions.push_back(std::move(source));
  return Expression::make<Kind::Select>(std::move(select));
}

// The CTE names visible below a WITH: the outer ones, and the WITH's own
// put together in `own`. A query without CTEs of its own reads the outer
// set as it is, so a long chain of CTEs does not copy the set into each body.
const Names& with_cte_names(const Names& outer, const ast::With* with, Names& own) {
  if (!with || with->ctes.empty()) return outer;
  own = outer;
  for (const ast::Cte& cte : with->ctes) own.insert(cte.alias.name);
  return own;
}

Expression Qualifier::query(Expression q, const Names& visible_ctes) {
  return stack::grow_stack([&]() -> Expression {
    if (auto* select = q.get_if<Kind::Select>()) {
      if (options.normalize_set_operation_subqueries) {
        if (std::optional<Expression> set_op = unwrap_set_operation_select(*select))
          return query(std::move(*set_op), visible_ctes);
      }
      select_tables(*select, visible_ctes);
      return std::move(q);
    }
    if (is_set_operation(q)) {
      auto& op = *static_cast<ast::Union*>(q.payload());
      // CTEs of a WITH on the set operation itself are visible to both
      // sides, so their names are never qualified as tables.
      Names own;
      const Names& ctes = with_cte_names(visible_ctes, op.with ? &*op.with : nullptr, own);
      if (op.with) {
        for (ast::Cte& cte : op.with->ctes) cte.this_ = query(std::move(cte.this_), ctes);
      }
      op.left = set_operation_side(std::move(op.left), ctes);
      op.right = set_operation_side(std::move(op.right), ctes);
      return std::move(q);
    }
    return std::move(q);
  });
}

void Qualifier::select_tables(ast::Select& select, const Names& outer_ctes) {
  // A name that resolves to a CTE in scope (this SELECT's or an enclosing
  // query's) is a CTE reference, never a table to qualify.
  Names own;
  const Names& ctes = with_cte_names(outer_ctes, select.with ? &*select.with : nullptr, own);
  if (select.with) {
    for (ast::Cte& cte : select.with->ctes) cte.this_ = query(std::move(cte.this_), ctes);
  }
  Renames renames;
  if (select.from) {
    for (Expression& source : select.from->expressions)
      source = table_source(std::move(source), ctes, renames);
  }
  for (ast::Join& join : select.joins) join.this_ = table_source(std::move(join.this_), ctes, renames);
  if (!options.canonicalize_table_aliases || renames.empty()) return;
  for (Expression& item : select.expressions) item = rewrite_column_qualifiers(std::move(item), renames);
  if (select.where_clause)
    select.where_clause->this_ = rewrite_column_qualifiers(std::move(select.where_clause->this_), renames);
  if (select.group_by) {
    for (Expression& e : select.group_by->expressions) e = rewrite_column_qualifiers(std::move(e), renames);
  }
  if (select.having)
    select.having->this_ = rewrite_column_qualifiers(std::move(select.having->this_), renames);
  if (select.order_by) {
    for (ast::Ordered& item : select.order_by->expressions)
      item.this_ = rewrite_column_qualifiers(std::move(item.this_), renames);
  }
  for (ast::Join& join : select.joins) {
    if (join.on) join.on = rewrite_column_qualifiers(std::move(*join.on), renames);
  }
}

Expression Qualifier::table_source(Expression source, const Names& ctes, Renames& renames) {
  if (auto* table = source.get_if<Kind::Table>()) {
    if (!ctes.contains(table->name.name)) {
      if (options.db && !table->schema) {
        table->schema = given_name(*options.db);
      }
      if (options.catalog && table->schema && !table->catalog) table->catalog = given_name(*options.catalog);
    }
    alias_table(*table, renames);
    return source;
  }
  if (auto* sub = source.get_if<Kind::Subquery>()) {
    sub->this_ = query(std::move(sub->this_), ctes);
    alias_subquery(*sub, renames);
    return source;
  }
  if (auto* paren = source.get_if<Kind::Paren>()) {
    paren->this_ = table_source(std::move(paren->this_), ctes, renames);
    return source;
  }
  return source;
}

void Qualifier::alias_table(ast::TableRef& table, Renames& renames) {
  if (options.canonicalize_table_aliases) {
    std::string alias = next_unique_alias(context);
    renames[table.alias ? table.alias->name : table.name.name] = alias;
    table.alias = given_name(std::move(alias));
  } else if (!table.alias && options.alias_unaliased_tables) {
    table.alias = given_name(table.name.name);
    table.alias_explicit_as = true;
  }
}

void Qualifier::alias_subquery(ast::Subquery& sub, Renames& renames) {
  if (options.canonicalize_table_aliases) {
    std::string alias = next_unique_alias(context);
    if (sub.alias) renames[sub.alias->name] = alias;
    sub.alias = given_name(std::move(alias));
    sub.alias_explicit_as = true;
  } else if (!sub.alias && options.alias_unaliased_subqueries) {
    sub.alias = given_name(next_unique_alias(context));
    sub.alias_explicit_as = true;
  }
}

Expression Qualifier::set_operation_side(Expression side, const Names& ctes) {
  if (auto* sub = side.get_if<Kind::Subquery>();
      sub && is_bare_subquery(*sub) && !is_set_operation(sub->this_)) {
    sub->this_ = query(std::move(sub->this_), ctes);
    Renames discarded;
    alias_subquery(*sub, discarded);
    return select_star_from(std::move(side));
  }
  return query(std::move(side), ctes);
}

}  // namespace

IdentifierCaseRule qualify_case_rule(std::optional<DialectType> dialect) {
  return optimizer_features(dialect).qualify_name_case;
}

std::string next_unique_alias(QualifyContext& context) {
  for (;;) {
    std::string candidate = context.prefix + std::to_string(context.counter++);
    ast::Identifier id;
    id.name = candidate;
    if (context.taken.insert(fold_identifier_case(std::move(id), context.rule).name).second) return candidate;
  }
}

Expression rewrite_column_qualifiers(Expression e, const Renames& renames) {
  return stack::grow_stack([&]() -> Expression {
    if (auto* column = e.get_if<Kind::Column>()) {
      if (column->table) {
        if (auto it = renames.find(column->table->name); it != renames.end()) {
          column->table->name = it->second;
          // A made-up alias that is no plain word is quoted, as its source's.
          column->table->quoted = !stays_unquoted_name(it->second, false);
          column->table->span.reset();
        }
      }
      return std::move(e);
    }
    // Every qualifier that reads a renamed source is renamed, wherever it
    // stands (UPPER(t.x) too: a qualifier left behind names no source).
    // A nested SELECT's own sources hide the names they share.
    Renames hidden_less;
    const Renames* visible = &renames;
    if (const auto* select = e.get_if<Kind::Select>()) {
      hidden_less = renames;
      const auto hide = [&](const Expression& source) {
        if (const auto* t = source.get_if<Kind::Table>()) {
          hidden_less.erase(t->alias ? t->alias->name : t->name.name);
        } else if (const auto* sub = source.get_if<Kind::Subquery>(); sub && sub->alias) {
          hidden_less.erase(sub->alias->name);
        }
      };
      if (select->from) {
        for (const Expression& source : select->from->expressions) hide(source);
      }
      for (const ast::Join& join : select->joins) hide(join.this_);
      if (select->with) {
        for (const ast::Cte& cte : select->with->ctes) hidden_less.erase(cte.alias.name);
      }
      if (hidden_less.empty()) return std::move(e);
      visible = &hidden_less;
    }
    std::vector<Expression*> children;
    collect_children_mut(e, children);
    for (Expression* child : children) *child = rewrite_column_qualifiers(std::move(*child), *visible);
    return std::move(e);
  });
}

std::optional<Expression> unwrap_set_operation_select(const ast::Select& select) {
  if (select.expressions.size() != 1 || !is_plain_star(select.expressions.front())) return std::nullopt;
  if (!select.from || select.from->expressions.size() != 1) return std::nullopt;
  // The set operation is found first, so that a SELECT over anything else
  // is not copied for the comparison below.
  const Expression* source = &select.from->expressions.front();
  while (!is_set_operation(*source)) {
    if (const auto* paren = source->get_if<Kind::Paren>()) {
      source = &paren->this_;
    } else if (const auto* sub = source->get_if<Kind::Subquery>(); sub && is_bare_subquery(*sub)) {
      source = &sub->this_;
    } else {
      return std::nullopt;
    }
  }
  ast::Select probe;
  probe.expressions.push_back(select.expressions.front());
  probe.from.emplace();
  probe.from->expressions.push_back(select.from->expressions.front());
  if (!(probe == select)) return std::nullopt;
  return *source;
}

Expression qualify_tables_statement(Expression statement, const QualifyTablesOptions& options) {
  QualifyContext context;
  context.prefix = options.alias_prefix.empty() ? "_" : options.alias_prefix;
  context.rule = qualify_case_rule(options.dialect);
  // The names every query level's sources take, found level by level
  // without building (and copying) the statement's scope tree, whose copies
  // grow with the square of the nesting depth.
  const auto take = [&](std::string name) {
    ast::Identifier id;
    id.name = std::move(name);
    context.taken.insert(fold_identifier_case(std::move(id), context.rule).name);
  };
  DfsIter walk(statement);
  while (const Expression* node = walk.next()) {
    if (node->is(Kind::Select)) {
      for (std::string& name : query_source_names(*node)) take(std::move(name));
    } else if (is_set_operation(*node)) {
      const auto& op = *static_cast<const ast::Union*>(node->payload());
      if (op.with) {
        for (const ast::Cte& cte : op.with->ctes) take(cte.alias.name);
      }
    }
  }
  Qualifier qualifier{options, context};
  return qualifier.query(std::move(statement), {});
}

}  // namespace tarnwick
