// Writing MySQL, SQLite, BigQuery or Hive: a VALUES list in FROM that names its columns
// ((VALUES (1, 'a'), (2, 'b')) AS v(id, name)) becomes a derived table that
// names them in a SELECT, as none of them reads a column list on a
// derived table. SQLite reads the VALUES list itself, with the columns
// column1, column2 ...: the SELECT renames those. MySQL, BigQuery and Hive
// read none there:
// the table is a UNION ALL of one SELECT per row, the first naming the
// columns. The rows keep their order.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/features.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

// The SELECT of one row, its values named by `names` when given.
Expression row_select(ast::Tuple row, const std::vector<ast::Identifier>* names) {
  ast::Select select;
  for (std::size_t i = 0; i < row.expressions.size(); ++i) {
    if (!names) {
      select.expressions.push_back(std::move(row.expressions[i]));
      continue;
    }
    ast::Alias named;
    named.this_ = std::move(row.expressions[i]);
    named.alias = (*names)[i];
    named.alias_explicit_as = true;
    select.expressions.push_back(Expression::make<Kind::Alias>(std::move(named)));
  }
  return Expression::make<Kind::Select>(std::move(select));
}

// SELECT column1 AS name1, column2 AS name2 ... FROM (VALUES ...).
Expression renamed_values(ast::Values& values, const std::vector<ast::Identifier>& names) {
  ast::Select select;
  for (std::size_t i = 0; i < names.size(); ++i) {
    ast::Alias named;
    named.this_ = make_column("column" + std::to_string(i + 1));
    named.alias = names[i];
    named.alias_explicit_as = true;
    select.expressions.push_back(Expression::make<Kind::Alias>(std::move(named)));
  }
  ast::Values rows;
  rows.expressions = std::move(values.expressions);
  ast::Subquery body;
  body.this_ = Expression::make<Kind::Values>(std::move(rows));
  select.from.emplace();
  select.from->expressions.push_back(Expression::make<Kind::Subquery>(std::move(body)));
  return Expression::make<Kind::Select>(std::move(select));
}

Expression rows_as_union(ast::Values& values, const std::vector<ast::Identifier>& names) {
  Expression query = row_select(std::move(values.expressions.front()), &names);
  for (std::size_t i = 1; i < values.expressions.size(); ++i) {
    ast::Union both;
    both.left = std::move(query);
    both.right = row_select(std::move(values.expressions[i]), nullptr);
    both.all = true;
    query = Expression::make<Kind::Union>(std::move(both));
  }
  return query;
}

// The derived table `alias` over the rows of `values` named by `names`;
// none when a row's width differs from the list of names.
std::optional<Expression> named_rows(ast::Values& values, std::vector<ast::Identifier>& names,
                                     std::optional<ast::Identifier> alias, DialectType target) {
  if (values.expressions.empty() || names.empty()) return std::nullopt;
  for (const ast::Tuple& row : values.expressions)
    if (row.expressions.size() != names.size()) return std::nullopt;
  Expression query = generator_features(target).values_columns_numbered ? renamed_values(values, names)
                                                                        : rows_as_union(values, names);
  ast::Subquery derived;
  derived.this_ = std::move(query);
  derived.alias = std::move(alias);
  derived.alias_explicit_as = derived.alias.has_value();
  return Expression::make<Kind::Subquery>(std::move(derived));
}

// The VALUES list under a derived table's parentheses: (VALUES ...) or
// ((VALUES ...)).
ast::Values* values_body(Expression& e) {
  Expression* inner = &e;
  while (true) {
    if (auto* p = inner->get_if<Kind::Paren>()) {
      inner = &p->this_;
    } else if (auto* s = inner->get_if<Kind::Subquery>(); s && !s->alias && s->column_aliases.empty()) {
      inner = &s->this_;
    } else {
      break;
    }
  }
  return inner->get_if<Kind::Values>();
}

Result<Expression> values_as_union(Expression node, const StatementContext& c) {
  const DialectType target = c.write_kind();
  std::optional<Expression> out;
  if (auto* sub = node.get_if<Kind::Subquery>(); sub && !sub->column_aliases.empty()) {
    if (ast::Values* values = values_body(sub->this_); values && !values->alias)
      out = named_rows(*values, sub->column_aliases, sub->alias, target);
  } else if (auto* alias = node.get_if<Kind::Alias>(); alias && !alias->column_aliases.empty()) {
    if (ast::Values* values = values_body(alias->this_); values && !values->alias)
      out = named_rows(*values, alias->column_aliases, alias->alias, target);
  } else if (auto* values = node.get_if<Kind::Values>(); values && !values->column_aliases.empty()) {
    out = named_rows(*values, values->column_aliases, values->alias, target);
  }
  if (out) return std::move(*out);
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_values_sources_as_unions){
    .name = "rewrite_values_sources_as_unions",
    .stage = Stage::WriteSide,
    .after = {"rewrite_literal_array_sources",
              "the VALUES sources that row makes of literal arrays are written as UNIONs here; before it, "
              "they stay VALUES lists with column aliases, which MySQL and SQLite do not read"},
    .action = Action::Node,
    .write = DialectSet{DialectType::MySQL, DialectType::SQLite, DialectType::BigQuery, DialectType::Hive},
    .node = values_as_union,
    .kinds = {Kind::Subquery, Kind::Alias, Kind::Values},
};

}  // namespace tarnwick
