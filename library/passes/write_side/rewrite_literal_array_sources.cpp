// Writing MySQL or SQLite, which have no arrays: UNNEST of an array written
// out element by element (UNNEST(ARRAY[1, 2]) AS t(x), a DuckDB list, a
// BigQuery array with its offset) in FROM becomes the VALUES list of its
// elements, one row each, with the position as a literal column when the
// source asks for one (WITH ORDINALITY counts from one, BigQuery's WITH
// OFFSET from zero); the VALUES rewrite that follows writes that list as
// each target reads it. An empty array gives a derived table with no rows.
// UNNEST of a number series is the series itself, which the series rewrite
// takes. An UNNEST of anything else stays as read and is reported.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/queries/queries.h"
#include "transforms/date_series/date_arrays.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"
#include "tree/iter.h"

namespace tarnwick {

namespace {

// The name of a derived table that the source left unnamed, and of the value
// column of an UNNEST that names none (the name the source engines give).
constexpr std::string_view kUnnamedTable = "_tarnwick_unnest";
constexpr std::string_view kUnnamedValue = "unnest";

// The elements of an array constructor whose elements are plain values (no
// nested array, no query), or none. An element that reads a column would
// read it from a FROM item beside the derived table, which neither target
// allows (no LATERAL), so such an array stays as read.
const std::vector<Expression>* literal_elements(const Expression& e) {
  const Expression* inner = &e;
  while (const auto* p = inner->get_if<Kind::Paren>()) inner = &p->this_;
  const std::vector<Expression>* elements = nullptr;
  if (const auto* a = inner->get_if<Kind::ArrayFunc>()) elements = &a->expressions;
  if (const auto* a = inner->get_if<Kind::Array>()) elements = &a->expressions;
  if (!elements) return nullptr;
  for (const Expression& x : *elements)
    if (x.is(Kind::ArrayFunc) || x.is(Kind::Array) || x.is(Kind::Select) || x.is(Kind::Subquery))
      return nullptr;
  for (const Expression& x : *elements) {
    DfsIter walk(x);
    while (const Expression* node = walk.next())
      if (node->is(Kind::Column)) return nullptr;
  }
  return elements;
}

// SELECT NULL AS x [, NULL AS n] FROM (SELECT 1) AS t WHERE 1 = 0: the
// columns of an empty array, and no row.
Expression empty_source(const std::vector<ast::Identifier>& names, ast::Identifier alias) {
  ast::Select select;
  for (const ast::Identifier& name : names) {
    ast::Alias named;
    named.this_ = Expression::make<Kind::Null>();
    named.alias = name;
    named.alias_explicit_as = true;
    select.expressions.push_back(Expression::make<Kind::Alias>(std::move(named)));
  }
  ast::Select one;
  one.expressions.push_back(make_number_literal("1"));
  ast::Subquery dual;
  dual.this_ = Expression::make<Kind::Select>(std::move(one));
  dual.alias = make_identifier(std::string(kUnnamedTable));
  dual.alias_explicit_as = true;
  select.from.emplace();
  select.from->expressions.push_back(Expression::make<Kind::Subquery>(std::move(dual)));
  select.where_clause.emplace();
  select.where_clause->this_ = make_binary<Kind::Eq>(make_number_literal("1"), make_number_literal("0"));
  ast::Subquery derived;
  derived.this_ = Expression::make<Kind::Select>(std::move(select));
  derived.alias = std::move(alias);
  derived.alias_explicit_as = true;
  return Expression::make<Kind::Subquery>(std::move(derived));
}

// The rows of a literal array source, or none when the item is no such
// source or its names do not fit it.
std::optional<Expression> array_rows(const Expression& item, const StatementContext& c) {
  const auto* alias = item.get_if<Kind::Alias>();
  const auto* unnest = alias ? alias->this_.get_if<Kind::Unnest>() : item.get_if<Kind::Unnest>();
  if (!unnest || !unnest->expressions.empty()) return std::nullopt;
  const std::vector<Expression>* elements = literal_elements(unnest->this_);
  if (!elements) return std::nullopt;
  const bool ordinal = unnest->with_ordinality;
  std::vector<ast::Identifier> names;
  ast::Identifier table;
  if (alias) {
    table = alias->alias;
    names = alias->column_aliases;
    // AS t: the value column takes the table's name.
    if (names.empty()) names.push_back(alias->alias);
    if (ordinal && names.size() == 1) names.push_back(make_identifier("ordinality"));
  } else {
    ast::Identifier value = unnest->alias ? *unnest->alias : make_identifier(std::string(kUnnamedValue));
    table = unnest->alias ? *unnest->alias : make_identifier(std::string(kUnnamedTable));
    names.push_back(std::move(value));
    if (ordinal) {
      ast::Identifier position = unnest->offset_alias ? *unnest->offset_alias : make_identifier("offset");
      // OFFSET is a keyword of the targets.
      if (!unnest->offset_alias) position.quoted = true;
      names.push_back(std::move(position));
    }
  }
  if (table.name.empty() || names.size() != (ordinal ? 2u : 1u)) return std::nullopt;
  if (elements->empty()) return empty_source(names, std::move(table));
  const bool from_zero = ordinal && unnest_position_counts_from_zero(
                                        *unnest, c.read_kind(), c.write.settings->with_ordinality_keyword);
  ast::Values values;
  values.expressions.reserve(elements->size());
  for (std::size_t i = 0; i < elements->size(); ++i) {
    ast::Tuple row;
    row.expressions.push_back((*elements)[i]);
    if (ordinal)
      row.expressions.push_back(make_number_literal(static_cast<std::int64_t>(from_zero ? i : i + 1)));
    values.expressions.push_back(std::move(row));
  }
  values.alias = std::move(table);
  values.column_aliases = std::move(names);
  return Expression::make<Kind::Values>(std::move(values));
}

// UNNEST(GENERATE_SERIES(...)) AS t(g): the series AS t(g).
std::optional<Expression> series_of_unnest(Expression& item) {
  auto* alias = item.get_if<Kind::Alias>();
  auto* unnest = alias ? alias->this_.get_if<Kind::Unnest>() : nullptr;
  if (!unnest || !unnest->expressions.empty() || unnest->with_ordinality || alias->column_aliases.size() > 1)
    return std::nullopt;
  // A number series only: a series of dates or times stays an UNNEST.
  const std::optional<SeriesBounds> bounds = series_bounds(unnest->this_);
  if (!bounds || (bounds->step && bounds->step->is(Kind::Interval)) ||
      !is_number_or_clock_series(unnest->this_))
    return std::nullopt;
  ast::Alias out;
  out.this_ = std::move(unnest->this_);
  out.alias = alias->alias;
  out.column_aliases = alias->column_aliases;
  out.alias_explicit_as = true;
  return Expression::make<Kind::Alias>(std::move(out));
}

void rewrite_item(Expression& item, const StatementContext& c) {
  if (std::optional<Expression> rows = array_rows(item, c)) {
    item = std::move(*rows);
  } else if (std::optional<Expression> series = series_of_unnest(item)) {
    item = std::move(*series);
  }
}

Result<Expression> literal_array_sources(Expression node, const StatementContext& c) {
  auto& select = node.get<Kind::Select>();
  if (select.from)
    for (Expression& item : select.from->expressions) rewrite_item(item, c);
  for (ast::Join& join : select.joins) rewrite_item(join.this_, c);
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_literal_array_sources){
    .name = "rewrite_literal_array_sources",
    .stage = Stage::WriteSide,
    .after = {{"rewrite_ordered_group_concat_for_sqlite",
               "both can change a Select, from any dialect but sqlite to sqlite"},
              {"rewrite_range_sources_as_series", "both can change a Select, from duckdb to mysql"},
              {"convert_unnest_position_base",
               "it reads BigQuery's offsets at the position base that row moves"}},
    .action = Action::Node,
    .write = DialectSet{DialectType::MySQL, DialectType::SQLite},
    .node = literal_array_sources,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
