// SQLite reads a column in HAVING that is neither grouped nor inside an
// aggregate as its value in one row of the group. The other engines refuse
// it (PostgreSQL and DuckDB: it must be grouped; MariaDB: no such column in
// HAVING): the query is reported for them. A column of one of the query's
// own sources is looked at (a column of an enclosing query is one value
// for the whole group), outside aggregates, windows and subqueries; one
// within a grouped expression, or named as a GROUP BY key or by a grouped
// place of the select list, is grouped.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes.h"
#include "expressions/sql_text.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/aggregate_kinds.h"
#include "tree/subtree_queries.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;

// The name a source of the query gives its columns: its alias, else a
// table's name.
std::optional<std::string> source_name(const Expression& source) {
  if (const auto* t = source.get_if<K::Table>()) return t->alias ? t->alias->name : t->name.name;
  if (const auto* q = source.get_if<K::Subquery>(); q && q->alias) return q->alias->name;
  return std::nullopt;
}

// The texts of the grouped expressions: each GROUP BY key, a place of the
// select list standing for the item there (without its alias).
std::vector<std::string> grouped_texts(const ast::Select& select) {
  std::vector<std::string> out;
  if (!select.group_by) return out;
  for (const Expression& key : select.group_by->expressions) {
    const Expression* grouped = &key;
    if (const auto place = numeric_literal_class(key); place.cls == 1) {
      if (auto text = default_sql_text(key)) {
        const std::size_t at = static_cast<std::size_t>(std::stoul(*text));
        if (at >= 1 && at <= select.expressions.size()) {
          grouped = &select.expressions[at - 1];
          if (const auto* a = grouped->get_if<K::Alias>()) grouped = &a->this_;
        }
      }
    }
    if (auto text = default_sql_text(*grouped)) out.push_back(std::move(*text));
  }
  return out;
}

bool listed(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& n : names)
    if (word_equal(n, name)) return true;
  return false;
}

Result<Expression> node_row(Expression node, const StatementContext& c) {
  const auto& select = node.get<K::Select>();
  if (!select.having) return untouched(std::move(node));
  std::vector<std::string> sources;
  if (select.from) {
    for (const Expression& item : select.from->expressions)
      if (auto name = source_name(item)) sources.push_back(std::move(*name));
  }
  for (const ast::Join& join : select.joins)
    if (auto name = source_name(join.this_)) sources.push_back(std::move(*name));
  const std::vector<std::string> grouped = grouped_texts(select);
  bool bare = false;
  walk_tree(select.having->this_, [&](const Expression& e) {
    if (is_query_or_subquery(e) || is_aggregate_kind(e) || e.is(K::WindowFunction))
      return WalkStep::SkipChildren;
    if (!grouped.empty()) {
      if (auto text = default_sql_text(e); text && listed(grouped, *text)) return WalkStep::SkipChildren;
    }
    if (const auto* column = e.get_if<K::Column>();
        column && column->table && listed(sources, column->table->name)) {
      bare = true;
      return WalkStep::Stop;
    }
    return WalkStep::Continue;
  });
  if (!bare) return untouched(std::move(node));
  return refuse("a column in HAVING neither grouped nor aggregated (SQLite's value of one row of the group)",
                std::string(dialect_name(c.write_kind())));
}

}  // namespace

TW_PASS_ROW(report_sqlite_bare_columns_in_having){
    .name = "report_sqlite_bare_columns_in_having",
    .stage = Stage::SourceSide,
    .after = {{"report_sqlite_bare_columns_beside_extremes",
               "both only report a query: the first report is the one given, the order is only fixed"}},
    .before = {{"inline_select_alias_references", "the HAVING clause is looked at as read"},
               {"mark_self_naming_ctes_recursive", "the HAVING clause is looked at as read"}},
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite},
    .relation = Relation::Different,
    .node = node_row,
    .kinds = {K::Select},
};

}  // namespace tarnwick
