/*
 * Derives the output column names of a scope source or query from its syntax tree, asking the
 * schema for plain tables. columns_of dispatches on the node kind, in a strict mode behind
 * source_value_columns that can return an error and a lenient one behind expression_source_columns
 * that gives an empty list instead. Query bodies go through query_output_names or
 * set_operation_output_names, which follow set operations down their left side. An empty list
 * usually means that the names are not known, and "*" marks an unexpanded star. The functions call
 * one another recursively, so the entries that recurse run through stack::grow_stack.
 */
#include "resolver/source_columns.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "ast_json/json_value.h"
#include "ast_json/writer.h"
#include "binding/name_case.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/query_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "scope/features.h"
#include "scope/pivot_names.h"
#include "scope/query_nodes.h"
#include "scope/source_name.h"
#include "stack.h"
#include "text.h"
#include "tree/iter.h"

namespace tarnwick {
namespace {

// The dialects whose engines name unaliased VALUES columns, with the prefix
// they use.

bool has_star(const ColumnList& columns) {
  return std::find(columns.begin(), columns.end(), "*") != columns.end();
}

// The i-th name becomes the i-th alias name, as far as both lists reach.
ColumnList apply_alias_columns(ColumnList columns, const std::vector<ast::Identifier>& aliases) {
  // Columns a, b, c with aliases x, y become x, y, c. Surplus aliases are dropped, so an empty
  // list stays empty even when aliases are given.
  for (std::size_t i = 0; i < columns.size() && i < aliases.size(); ++i) columns[i] = aliases[i].name;
  return columns;
}

ColumnList identifier_names(const std::vector<ast::Identifier>& ids) {
  ColumnList out;
  for (const auto& id : ids) out.push_back(id.name);
  return out;
}

// An alias over UNNEST: its column aliases, else one column named by it.
ColumnList unnest_alias_columns(const ast::Alias& alias) {
  if (!alias.column_aliases.empty()) return identifier_names(alias.column_aliases);
  return {alias.alias.name};
}

// UNNEST's alias, then its offset alias, those present.
ColumnList unnest_default_columns(const ast::UnnestFunc& unnest) {
  ColumnList out;
  if (unnest.alias) out.push_back(unnest.alias->name);
  if (unnest.offset_alias) out.push_back(unnest.offset_alias->name);
  return out;
}

ColumnList table_function_output_columns(const ast::Lateral& lateral) {
  // Aliases replace the whole list here, whatever the function would produce; they are not merged
  // by position as in apply_alias_columns.
  if (!lateral.column_aliases.empty()) return lateral.column_aliases;
  const Expression& inner = lateral.this_;
  if (const auto* alias = inner.get_if<Kind::Alias>(); alias && alias->this_.is(Kind::Unnest)) {
    return unnest_alias_columns(*alias);
  }
  // FLATTEN, in any letter case, gets these six columns whatever its arguments. An enclosing alias
  // renames them by position, so their order matters.
  if (const auto* fn = inner.get_if<Kind::Function>(); fn && word_equal(fn->name, "flatten")) {
    return {"seq", "key", "path", "index", "value", "this"};
  }
  if (const auto* unnest = inner.get_if<Kind::Unnest>()) return unnest_default_columns(*unnest);
  return {};
}

// A column name folded by the column rule (keep-case off).
std::string fold_column(const std::string& name, std::optional<DialectType> dialect) {
  // The arguments match those of Resolver::fold_column, so a column is matched here by the same
  // rule as in the resolver.
  return normalize_name_case(name, dialect, false, true);
}

// The folded names of every column referenced anywhere in `expressions`.
void add_referenced_columns(const std::vector<Expression>& expressions, std::optional<DialectType> dialect,
                            std::unordered_set<std::string>& out) {
  for (const auto& e : expressions) {
    DfsIter walk(e);
    while (const Expression* node = walk.next()) {
      if (const auto* column = node->get_if<Kind::Column>()) {
        out.insert(fold_column(quoted_identifier_text(column->name), dialect));
      }
    }
  }
}

ColumnList source_columns_without(const ColumnList& source, const std::unordered_set<std::string>& used,
                                  std::optional<DialectType> dialect) {
  ColumnList out;
  for (const auto& name : source) {
    // Only the comparison is folded; the names that remain keep their source spelling and order.
    // `used` must already hold folded names, or matches would be missed.
    if (!used.contains(fold_column(name, dialect))) out.push_back(name);
  }
  return out;
}

ColumnList pivot_columns(const Resolver& resolver, const ast::Pivot& pivot) {
  const auto dialect = resolver.dialect();
  const ColumnList source = expression_source_columns(resolver, pivot.this_);
  if (pivot.unpivot) {
    // A star hides which columns the source has, so the consumed ones cannot be taken out and the
    // result is unknown.
    if (has_star(source)) return {};
    std::unordered_set<std::string> used;
    add_referenced_columns(pivot.expressions, dialect, used);
    ColumnList out = source_columns_without(source, used, dialect);
    if (pivot.into) {
      if (const auto* into = pivot.into->get_if<Kind::UnpivotColumns>()) {
        if (auto name = pivot_value_name(into->this_)) out.push_back(std::move(*name));
        for (const auto& e : into->expressions) {
          if (auto name = pivot_value_name(e)) out.push_back(std::move(*name));
        }
      }
    }
    return apply_alias_columns(std::move(out), pivot.alias_columns);
  }
  // Another PIVOT as the source also ends here, because the lenient lookup gives no columns for
  // it.
  if (source.empty() || has_star(source)) return {};
  std::unordered_set<std::string> used;
  // Columns read by the expressions, the fields or USING are consumed by the pivot and leave the
  // output; the other source columns pass through.
  add_referenced_columns(pivot.expressions, dialect, used);
  add_referenced_columns(pivot.fields_, dialect, used);
  add_referenced_columns(pivot.using_, dialect, used);
  const std::vector<std::string> generated = pivot_output_names(pivot);
  // If either list is empty, the effect of the pivot is not known, so no names are given rather
  // than a partial list.
  if (used.empty() || generated.empty()) return {};
  ColumnList out = source_columns_without(source, used, dialect);
  // Source id, quarter, amount with quarter and amount consumed and generated names Q1, Q2 gives
  // id, Q1, Q2. Alias columns then rename from the left, so the first alias falls on id.
  out.insert(out.end(), generated.begin(), generated.end());
  return apply_alias_columns(std::move(out), pivot.alias_columns);
}

ColumnList unpivot_columns(const Resolver& resolver, const ast::Unpivot& unpivot) {
  const auto dialect = resolver.dialect();
  const ColumnList source = expression_source_columns(resolver, unpivot.this_);
  if (has_star(source)) return {};
  std::unordered_set<std::string> used;
  add_referenced_columns(unpivot.columns, dialect, used);
  ColumnList out = source_columns_without(source, used, dialect);
  // The order decides which alias lands where: remaining source columns, name column, value
  // column, extra value columns. Source id, jan, feb with jan and feb unpivoted into month and
  // amount gives id, month, amount.
  out.push_back(unpivot.name_column.name);
  out.push_back(unpivot.value_column.name);
  for (const auto& extra : unpivot.extra_value_columns) out.push_back(extra.name);
  return apply_alias_columns(std::move(out), unpivot.alias_columns);
}

ColumnList table_columns(const Resolver& resolver, const ast::TableRef& table) {
  auto found = resolver.schema().schema_find_table(table_dotted_name(table));
  // Any result but a column list becomes an empty list, so a failed lookup is not reported as an
  // error, even in strict mode.
  if (auto* columns = std::get_if<ColumnList>(&found)) return std::move(*columns);
  return {};
}

ColumnList cte_columns(const Resolver& resolver, const ast::Cte& cte) {
  // A declared column list is taken whole: WITH c(x) AS (SELECT a) gives x, and the body is not
  // read.
  if (!cte.columns.empty()) return identifier_names(cte.columns);
  return query_output_names(resolver, cte.this_);
}

// The one dispatch behind both entries: `strict` is source_value_columns
// (set-operation failures are returned, PIVOT and UNPIVOT have columns),
// otherwise expression_source_columns (failures give no columns, a table may
// name a visible CTE).
ColumnsOrError columns_of(const Resolver& resolver, const Expression& start, bool strict) {
  const Expression& node = skip_parens(start);
  switch (node.kind()) {
    case Kind::Table: {
      const auto& table = node.get<Kind::Table>();
      // Only a bare name can mean a CTE. In strict mode the CTEs are not tried and the table goes
      // straight to the schema.
      if (!strict && !table.schema && !table.catalog) {
        if (const ScopeSource* cte = resolver.scope().cte_sources.find(table.name.name)) {
          auto columns = source_value_columns(resolver, *cte);
          if (auto* list = std::get_if<ColumnList>(&columns)) return std::move(*list);
          // A CTE hides a schema table of the same name even when its own columns cannot be found,
          // so this does not fall through to the schema.
          return ColumnList{};
        }
      }
      return table_columns(resolver, table);
    }
    case Kind::Select:
      return select_output_names(node.get<Kind::Select>());
    case Kind::Union:
    case Kind::Intersect:
    case Kind::Except: {
      auto columns = set_operation_output_names(resolver, node);
      // Lenient callers get no columns; in strict mode the error travels up to the resolver, which
      // does not cache it.
      if (!strict && std::holds_alternative<ResolverError>(columns)) return ColumnList{};
      return columns;
    }
    case Kind::Subquery: {
      const auto& sub = node.get<Kind::Subquery>();
      // query_output_names has no way to return an error, so even in strict mode a subquery whose
      // columns cannot be determined gives an empty list.
      return apply_alias_columns(query_output_names(resolver, sub.this_), sub.column_aliases);
    }
    case Kind::Values:
      return values_column_names(node.get<Kind::Values>(), resolver.dialect());
    case Kind::Alias: {
      const auto& alias = node.get<Kind::Alias>();
      // Handled before the recursion because the alias itself names the UNNEST column;
      // apply_alias_columns could only rename columns of the inner list.
      if (alias.this_.is(Kind::Unnest)) return unnest_alias_columns(alias);
      auto columns = stack::grow_stack([&] { return columns_of(resolver, alias.this_, strict); });
      auto* list = std::get_if<ColumnList>(&columns);
      if (!list) return strict ? std::move(columns) : ColumnList{};
      return apply_alias_columns(std::move(*list), alias.column_aliases);
    }
    case Kind::Cte:
      return cte_columns(resolver, node.get<Kind::Cte>());
    case Kind::LateralView:
      return identifier_names(node.get<Kind::LateralView>().column_aliases);
    case Kind::Unnest:
      return unnest_default_columns(node.get<Kind::Unnest>());
    case Kind::Lateral:
      return table_function_output_columns(node.get<Kind::Lateral>());
    case Kind::Pivot:
      if (strict) return pivot_columns(resolver, node.get<Kind::Pivot>());
      return ColumnList{};
    case Kind::Unpivot:
      if (strict) return unpivot_columns(resolver, node.get<Kind::Unpivot>());
      return ColumnList{};
    default:
      // A kind without a rule gives an empty list, not an error, so the resolver remembers it as a
      // successful result.
      return ColumnList{};
  }
}

// Whether a set operation pairs its sides' columns by name (BY NAME,
// CORRESPONDING): its columns then come from both sides, which the lists
// here do not derive.
bool aligned_by_name(const ast::Union& setop) { return setop.by_name || setop.corresponding; }

ColumnList query_output_names_here(const Resolver& resolver, const Expression& query) {
  const Expression* node = &query;
  while (true) {
    if (const auto* setop = set_operation_of(*node)) {
      if (aligned_by_name(*setop)) return {};  // not known
      // Moving the pointer instead of recursing lets a long left-nested chain such as a UNION b
      // UNION c run in one stack frame; the right side is never read.
      node = &setop->left;
      continue;
    }
    switch (node->kind()) {
      case Kind::Select:
        return select_output_names(node->get<Kind::Select>());
      case Kind::Subquery: {
        const auto& sub = node->get<Kind::Subquery>();
        return apply_alias_columns(query_output_names(resolver, sub.this_), sub.column_aliases);
      }
      case Kind::Values:
        return values_column_names(node->get<Kind::Values>(), resolver.dialect());
      case Kind::Paren:
        node = &node->get<Kind::Paren>().this_;
        continue;
      case Kind::Alias: {
        const auto& alias = node->get<Kind::Alias>();
        return apply_alias_columns(query_output_names(resolver, alias.this_), alias.column_aliases);
      }
      default:
        return {};
    }
  }
}

// A structural dump of a node for the text of `UnknownSetOperation`.
std::string node_dump(const Expression& node) {
  auto plain = ast_json::serialize_expression(node);
  // If the node cannot be serialized, its kind name alone goes into the error text.
  return plain.ok() ? plain->dump() : std::string(node.kind_name());
}

ColumnsOrError set_operation_output_names_here(const Resolver& resolver, const Expression& query) {
  const Expression* node = &query;
  while (true) {
    // Set operations aligned by position take their names from the left
    // side; name-aligned ones count as not determinable rather than as the
    // left side's names.
    if (const auto* setop = set_operation_of(*node)) {
      if (aligned_by_name(*setop)) {
        return ResolverError{ResolverErrorKind::InvalidSetOperation,
                             "query output columns cannot be determined statically",
                             {}};
      }
      node = &setop->left;
      continue;
    }
    switch (node->kind()) {
      case Kind::Subquery: {
        const auto& sub = node->get<Kind::Subquery>();
        if (set_operation_of(sub.this_)) {
          node = &sub.this_;
          continue;
        }
        return query_output_names(resolver, sub.this_);
      }
      case Kind::Paren:
        node = &node->get<Kind::Paren>().this_;
        continue;
      case Kind::Alias: {
        const auto& alias = node->get<Kind::Alias>();
        // This step recurses instead of moving `node`, because the aliases have to be applied to
        // the list after it comes back.
        auto columns = set_operation_output_names(resolver, alias.this_);
        auto* list = std::get_if<ColumnList>(&columns);
        if (!list) return columns;
        return apply_alias_columns(std::move(*list), alias.column_aliases);
      }
      case Kind::Select:
        return select_output_names(node->get<Kind::Select>());
      default:
        // The descent ended in a kind with no rule above, so the caller gets an error that shows
        // the node, not an empty list.
        return ResolverError{ResolverErrorKind::UnknownSetOperation, node_dump(*node), {}};
    }
  }
}

}  // namespace

ColumnsOrError source_value_columns(const Resolver& resolver, const ScopeSource& source) {
  return stack::grow_stack([&] { return columns_of(resolver, source.expression, true); });
}

ColumnList expression_source_columns(const Resolver& resolver, const Expression& node) {
  auto columns = stack::grow_stack([&] { return columns_of(resolver, node, false); });
  if (auto* list = std::get_if<ColumnList>(&columns)) return std::move(*list);
  return {};
}

ColumnList query_output_names(const Resolver& resolver, const Expression& query) {
  return stack::grow_stack([&] { return query_output_names_here(resolver, query); });
}

ColumnsOrError set_operation_output_names(const Resolver& resolver, const Expression& query) {
  return stack::grow_stack([&] { return set_operation_output_names_here(resolver, query); });
}

ColumnList select_output_names(const ast::Select& select) {
  ColumnList out;
  // SELECT t.a, b AS c, * gives a, c, *: the qualifier is dropped, and the star stays as one
  // marker entry.
  for (const auto& item : select.expressions) {
    switch (item.kind()) {
      case Kind::Alias:
        out.push_back(item.get<Kind::Alias>().alias.name);
        break;
      case Kind::Column:
        out.push_back(item.get<Kind::Column>().name.name);
        break;
      case Kind::Identifier:
        out.push_back(item.get<Kind::Identifier>().name);
        break;
      case Kind::Star:
        out.push_back("*");
        break;
      default:
        break;
    }
  }
  return out;
}

ColumnList values_column_names(const ast::Values& values, std::optional<DialectType> dialect) {
  const std::string_view prefix = analysis_features(dialect).values_column_prefix;
  // Without a prefix for the dialect only the written aliases name the columns; with no aliases
  // the list is empty.
  if (prefix.empty()) return identifier_names(values.column_aliases);
  // The first row alone sets the width. With a prefix p and a first row of three values the names
  // are p1, p2, p3, and a single alias x makes them x, p2, p3.
  const std::size_t n = values.expressions.empty() ? 0 : values.expressions.front().expressions.size();
  ColumnList out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(std::string(prefix) + std::to_string(i + 1));
  return apply_alias_columns(std::move(out), values.column_aliases);
}

}  // namespace tarnwick
