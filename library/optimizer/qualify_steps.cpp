// Column qualification of one SELECT level: alias inlining, field access
// through struct columns and the qualification of each column reference.
#include <algorithm>
#include <utility>

#include "expressions/nodes.h"
#include "optimizer/qualify_steps.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

// Whether some source of the scope has columns that are not known: such a
// source may have any name.
bool has_unknown_source(Resolver& resolver) {
  return std::any_of(resolver.scope().sources.begin(), resolver.scope().sources.end(),
                     [&](const auto& entry) { return !known_source_columns(resolver, entry.first); });
}

// The one source whose columns are not known, when there is exactly one.
std::optional<std::string> sole_unknown_source(Resolver& resolver) {
  std::optional<std::string> found;
  for (const auto& [name, source] : resolver.scope().sources) {
    if (known_source_columns(resolver, name)) continue;
    if (found) return std::nullopt;
    found = name;
  }
  return found;
}

// The select list's alias named like `column` (folded), if any.
const ast::Alias* select_alias_named(const ast::Select& select, Resolver& resolver,
                                     const ast::Column& column) {
  if (column.table) return nullptr;
  const std::string folded = resolver.fold_column(column.name.name);
  for (const auto& item : select.expressions) {
    const auto* alias = item.get_if<Kind::Alias>();
    if (alias && resolver.fold_column(alias->alias.name) == folded) return alias;
  }
  return nullptr;
}

Expression paren_of(const Expression& e) {
  ast::Paren paren;
  paren.this_ = e;
  return Expression::make<Kind::Paren>(std::move(paren));
}

struct AliasEntry {
  Expression expression;
  std::size_t position = 0;  // 1-based
  bool after_star = false;   // a star comes before it in the select list
};
using AliasMap = std::unordered_map<std::string, AliasEntry>;

}  // namespace

void SelectLevel::build_outer_resolvers() {
  outer_built_ = true;
  // A source name of an inner scope hides the same name further out.
  std::unordered_set<std::string> hidden;
  for (const auto& [name, source] : resolver.scope().sources) hidden.insert(resolver.fold_source(name));
  for (const Scope* outer : outer_scopes) {
    auto view = std::make_unique<Scope>();
    view->cte_sources = outer->cte_sources;
    for (const auto& [name, source] : outer->sources) {
      if (!hidden.contains(resolver.fold_source(name))) view->sources.insert_or_assign(name, source);
    }
    for (const auto& [name, source] : view->sources) hidden.insert(resolver.fold_source(name));
    outer_resolvers_.push_back(std::make_unique<Resolver>(*view, resolver.schema(), resolver.dialect()));
    outer_views_.push_back(std::move(view));
  }
}

std::optional<std::string> SelectLevel::outer_column_source(std::string_view column) {
  if (!outer_built_) build_outer_resolvers();
  for (const auto& outer : outer_resolvers_) {
    if (outer->is_ambiguous(column)) return std::nullopt;
    if (auto source = outer->find_column_source(column)) return source;
  }
  return std::nullopt;
}

bool SelectLevel::outer_scopes_have_column(std::string_view column) {
  if (!outer_built_) build_outer_resolvers();
  return std::any_of(outer_resolvers_.begin(), outer_resolvers_.end(),
                     [&](const auto& outer) { return !outer->sources_with_column(column).empty(); });
}

void inline_projection_aliases(SelectLevel& level) {
  ast::Select& select = level.select;
  Resolver& resolver = level.resolver;
  // An alias stands for its expression only where no source can be meant:
  // every source's columns are known and none has the name.
  const bool sources_known = !has_unknown_source(resolver);
  AliasMap aliases;
  auto inline_in = [&](Expression& e, bool group_by) {
    if (!sources_known) return;
    for_each_level_column(e, [&](Expression& node) {
      const auto& column = node.get<Kind::Column>();
      if (column.table) return;
      const auto it = aliases.find(column.name.name);
      if (it == aliases.end()) return;
      if (!resolver.sources_with_column(column.name.name).empty() ||
          level.outer_scopes_have_column(column.name.name))
        return;
      const AliasEntry& entry = it->second;
      if (group_by && is_constant_item(entry.expression)) {
        // A position, which a later star would shift: then the name stays.
        if (!entry.after_star) node = make_unsigned_number_literal(entry.position);
        return;
      }
      node = paren_of(entry.expression);
    });
  };
  bool star_seen = false;
  for (std::size_t i = 0; i < select.expressions.size(); ++i) {
    Expression& item = select.expressions[i];
    inline_in(item, false);
    if (const auto* alias = item.get_if<Kind::Alias>()) {
      aliases.insert_or_assign(alias->alias.name, AliasEntry{alias->this_, i + 1, star_seen});
    }
    star_seen = star_seen || is_star_item(item);
  }
  if (select.where_clause) inline_in(select.where_clause->this_, false);
  if (select.group_by) {
    for (auto& e : select.group_by->expressions) inline_in(e, true);
  }
  if (select.having) inline_in(select.having->this_, false);
  if (select.qualify) inline_in(select.qualify->this_, false);
  if (select.order_by) {
    for (auto& ordered : select.order_by->expressions) {
      // A bare ORDER BY name means the output column of that name, even
      // when a source has a column so named.
      if (const auto* column = ordered.this_.get_if<Kind::Column>()) {
        if (const ast::Alias* alias = select_alias_named(select, resolver, *column)) {
          // A constant in its place could be read as a position.
          if (!is_constant_item(alias->this_)) ordered.this_ = paren_of(alias->this_);
          continue;
        }
      }
      inline_in(ordered.this_, false);
    }
  }
}

void rewrite_field_access_in_select(SelectLevel& level) {
  ast::Select& select = level.select;
  Resolver& resolver = level.resolver;
  auto rewrite = [&](Expression& e) {
    for_each_level_column(e, [&](Expression& node) {
      const auto& column = node.get<Kind::Column>();
      if (!column.table || column.name.name == "*") return;
      const std::string& qualifier = column.table->name;
      for (const auto& [name, source] : resolver.scope().sources) {
        if (word_equal(name, qualifier)) return;
      }
      if (resolver.outer_scope_has_source(qualifier)) return;
      const auto source = resolver.find_column_source(qualifier);
      if (!source || source->empty()) return;
      ast::Column inner;
      inner.name = *column.table;
      inner.table = make_identifier(*source);
      ast::DotAccess dot;
      dot.this_ = Expression::make<Kind::Column>(std::move(inner));
      dot.field = column.name;
      node = Expression::make<Kind::Dot>(std::move(dot));
    });
  };
  for (auto& item : select.expressions) rewrite(item);
  if (select.where_clause) rewrite(select.where_clause->this_);
  if (select.group_by) {
    for (auto& e : select.group_by->expressions) rewrite(e);
  }
  if (select.having) rewrite(select.having->this_);
  if (select.qualify) rewrite(select.qualify->this_);
  if (select.order_by) {
    for (auto& ordered : select.order_by->expressions) rewrite(ordered.this_);
  }
  for (auto& join : select.joins) {
    rewrite(join.this_);
    if (join.on) rewrite(*join.on);
  }
}

namespace {

// The qualification of one column reference; records the first failure.
class ColumnQualifier {
 public:
  explicit ColumnQualifier(SelectLevel& level) : level_(level), resolver_(level.resolver) {}

  std::optional<QualifyError> run(Expression& e) {
    Expression copy = e;
    for_each_level_column(copy, [&](Expression& node) { step(node.get<Kind::Column>()); });
    if (error_) return std::move(error_);
    e = std::move(copy);
    return std::nullopt;
  }

 private:
  bool tolerate() const { return level_.options.tolerate_unresolved_columns; }

  void fail(QualifyErrorKind kind, const std::string& text) {
    if (!error_) error_ = QualifyError{kind, text, {}};
  }

  void step(ast::Column& column) {
    if (error_ || column.name.name == "*") return;
    if (column.table) {
      qualified(column);
    } else {
      unqualified(column);
    }
  }

  void unqualified(ast::Column& column) {
    const std::string& name = column.name.name;
    if (level_.kept_natural || level_.kept_using.contains(resolver_.fold_column(name))) return;
    if (resolver_.is_ambiguous(name)) {
      if (!tolerate()) fail(QualifyErrorKind::AmbiguousColumn, name);
      return;
    }
    std::optional<std::string> source = resolver_.find_column_source(name);
    if (!source) source = level_.outer_column_source(name);
    if (!source && level_.assume_unknown_sources) source = sole_unknown_source(resolver_);
    if (source) {
      // A source without a name (an unaliased derived table) cannot be
      // named: the column stays bare, where it already means that source.
      if (!source->empty()) column.table = make_identifier(*source);
      return;
    }
    if (!tolerate()) fail(QualifyErrorKind::UnknownColumn, name);
  }

  void qualified(const ast::Column& column) {
    const std::string folded = resolver_.fold_source(column.table->name);
    for (const auto& [key, source] : resolver_.scope().sources) {
      if (resolver_.fold_source(key) != folded) continue;
      const ColumnList* list = resolver_.find_source_columns(key);
      if (!list || tolerate() || list->empty()) return;
      if (std::find(list->begin(), list->end(), "*") != list->end()) return;
      if (!resolver_.source_has_folded_column(key, resolver_.fold_column(column.name.name)))
        fail(QualifyErrorKind::UnknownColumn, column.name.name);
      return;
    }
    if (!resolver_.outer_scope_has_source(column.table->name))
      fail(QualifyErrorKind::UnknownTable, column.table->name);
  }

  SelectLevel& level_;
  Resolver& resolver_;
  std::optional<QualifyError> error_;
};

}  // namespace

std::optional<QualifyError> qualify_select_columns(SelectLevel& level) {
  ast::Select& select = level.select;
  ColumnQualifier qualifier(level);
  for (auto& item : select.expressions) {
    if (auto error = qualifier.run(item)) return error;
  }
  if (select.where_clause) {
    if (auto error = qualifier.run(select.where_clause->this_)) return error;
  }
  if (select.group_by) {
    for (auto& e : select.group_by->expressions) {
      if (auto error = qualifier.run(e)) return error;
    }
  }
  if (select.having) {
    if (auto error = qualifier.run(select.having->this_)) return error;
  }
  if (select.qualify) {
    if (auto error = qualifier.run(select.qualify->this_)) return error;
  }
  if (select.order_by) {
    for (auto& ordered : select.order_by->expressions) {
      // A bare ORDER BY name of an output column stays: it means that
      // column, not a source's.
      if (const auto* column = ordered.this_.get_if<Kind::Column>();
          column && select_alias_named(select, level.resolver, *column))
        continue;
      if (auto error = qualifier.run(ordered.this_)) return error;
    }
  }
  for (auto& join : select.joins) {
    if (auto error = qualifier.run(join.this_)) return error;
    if (join.on) {
      if (auto error = qualifier.run(*join.on)) return error;
    }
  }
  return std::nullopt;
}

}  // namespace tarnwick
