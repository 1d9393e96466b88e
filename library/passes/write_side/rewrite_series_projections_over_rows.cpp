// Writing MySQL or SQLite from PostgreSQL: GENERATE_SERIES in the select
// list of a query with FROM gives each source row once per value of its
// series (SELECT id, GENERATE_SERIES(1, 3) AS n FROM people). Only a query
// whose other outputs are plain values moves: no star, aggregate, window or
// second series beside it, no grouping or DISTINCT.
//
// - A series whose bounds read no column is the same for every row: it joins
//   the rows as a source of its own (... FROM people CROSS JOIN
//   GENERATE_SERIES(1, 3) AS _tarnwick_series_rows(n)), which the series
//   rewrite then writes for the target.
// - A series whose bounds read the row's columns needs a series per row.
//   Where the target's recursive CTEs have no cap on their rows (SQLite),
//   the query becomes one whose anchor is the source's rows, each with the
//   series' start, stop and step, and whose recursive step adds the step
//   while the value does not pass the stop; a query with ORDER BY or LIMIT
//   is left as read. Elsewhere (MySQL caps its recursion, and
//   MariaDB has no LATERAL) it is reported.
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/walk.h"
#include "normalization/features.h"
#include "transforms/date_series/date_arrays.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "tree/build.h"
#include "tree/iter.h"
#include "tree/number_literal.h"

namespace tarnwick {

namespace {

constexpr std::string_view kRows = "_tarnwick_series_rows";
constexpr std::string_view kStop = "_tarnwick_stop";
constexpr std::string_view kStep = "_tarnwick_step";
// The output name of an unnamed series, as the source names it.
constexpr std::string_view kUnnamedOutput = "generate_series";

bool reads_columns(const Expression& e) {
  DfsIter walk(e);
  while (const Expression* node = walk.next())
    if (node->is(Kind::Column)) return true;
  return false;
}

bool has_star(const Expression& e) {
  if (e.is(Kind::Star)) return true;
  const auto* c = e.get_if<Kind::Column>();
  return c && c->name.name == "*";
}

// The sign of a number literal step (1 without one), 0 when it is not known.
int step_sign(const Expression* step) {
  if (!step) return 1;
  const std::optional<SignedNumberLiteral> number = signed_number_literal(*step);
  if (!number) return 0;
  const double s = std::strtod(number->text->c_str(), nullptr);
  if (s == 0) return 2;  // a step of zero
  return (s > 0) != number->negative ? 1 : -1;
}

// value <= stop going up, value >= stop going down; both tests under the
// step's sign when it is not known.
Expression within(const Expression& value, const Expression& stop, const Expression& step, int sign) {
  if (sign > 0) return make_binary<Kind::Lte>(value, stop);
  if (sign < 0) return make_binary<Kind::Gte>(value, stop);
  Expression up = make_binary<Kind::And>(make_binary<Kind::Gt>(step, make_number_literal("0")),
                                         make_binary<Kind::Lte>(value, stop));
  Expression down = make_binary<Kind::And>(make_binary<Kind::Lt>(step, make_number_literal("0")),
                                           make_binary<Kind::Gte>(value, stop));
  return make_binary<Kind::Or>(make_paren(std::move(up)), make_paren(std::move(down)));
}

ast::Identifier output_name(const Expression& item, bool series) {
  if (const auto* a = item.get_if<Kind::Alias>()) return a->alias;
  if (const auto* c = item.get_if<Kind::Column>()) return c->name;
  return make_identifier(std::string(series ? kUnnamedOutput : ""));
}

Expression named(Expression e, ast::Identifier name) {
  if (name.name.empty()) return e;
  ast::Alias a;
  a.this_ = std::move(e);
  a.alias = std::move(name);
  a.alias_explicit_as = true;
  return Expression::make<Kind::Alias>(std::move(a));
}

Expression rows_table() {
  ast::TableRef t;
  t.name = make_identifier(std::string(kRows));
  return Expression::make<Kind::Table>(std::move(t));
}

std::string carried(std::size_t i) { return "_tarnwick_c" + std::to_string(i + 1); }

// Each copy of `series` below `root` (an ORDER BY key that a rewrite before
// this one spelled out from a position) becomes `by`.
void replace_copies(Expression& root, const Expression& series, const Expression& by) {
  std::vector<Expression*> stack{&root};
  std::vector<Expression*> children;
  while (!stack.empty()) {
    Expression* e = stack.back();
    stack.pop_back();
    if (same_tree(*e, series)) {
      *e = by;
      continue;
    }
    children.clear();
    collect_children_mut(*e, children);
    stack.insert(stack.end(), children.begin(), children.end());
  }
}

// The series beside the rows as a source joined to them.
Expression joined_series(Expression node, std::size_t at) {
  auto& select = node.get<Kind::Select>();
  Expression& item = select.expressions[at];
  ast::Identifier name = output_name(item, true);
  Expression series = item.is(Kind::Alias) ? std::move(item.get<Kind::Alias>().this_) : std::move(item);
  const Expression value = make_column_reference(name.name, std::string(kRows));
  item = named(value, name);
  if (select.order_by)
    for (ast::Ordered& key : select.order_by->expressions) replace_copies(key.this_, series, value);
  ast::Alias source;
  source.this_ = std::move(series);
  source.alias = make_identifier(std::string(kRows));
  source.column_aliases.push_back(std::move(name));
  source.alias_explicit_as = true;
  ast::Join join;
  join.this_ = Expression::make<Kind::Alias>(std::move(source));
  join.kind = ast::JoinKind::Cross;
  select.joins.push_back(std::move(join));
  return node;
}

// The query as a recursive CTE whose anchor is its rows, each with its
// series' first value, stop and step.
Expression series_per_row(Expression node, std::size_t at, const SeriesBounds& bounds, int sign) {
  auto& select = node.get<Kind::Select>();
  const Expression one = make_number_literal("1");
  const Expression start = *bounds.start;
  const Expression stop = *bounds.end;
  const Expression step = bounds.step ? *bounds.step : one;
  const std::size_t n = select.expressions.size();

  std::vector<ast::Identifier> names;
  ast::Cte cte;
  cte.alias = make_identifier(std::string(kRows));
  for (std::size_t i = 0; i < n; ++i) {
    names.push_back(output_name(select.expressions[i], i == at));
    cte.columns.push_back(make_identifier(carried(i)));
  }
  cte.columns.push_back(make_identifier(std::string(kStop)));
  cte.columns.push_back(make_identifier(std::string(kStep)));

  // The anchor: the query's own rows, FROM, joins and WHERE, where the
  // series has a first value.
  ast::Select anchor = std::move(select);
  std::optional<ast::With> with;
  if (anchor.with) with = std::move(*anchor.with);
  anchor.with.reset();
  for (std::size_t i = 0; i < n; ++i) {
    Expression& item = anchor.expressions[i];
    Expression value =
        i == at ? start : std::move(item.is(Kind::Alias) ? item.get<Kind::Alias>().this_ : item);
    item = named(std::move(value), make_identifier(carried(i)));
  }
  anchor.expressions.push_back(named(stop, make_identifier(std::string(kStop))));
  anchor.expressions.push_back(named(step, make_identifier(std::string(kStep))));
  Expression first = within(start, stop, step, sign);
  if (anchor.where_clause) {
    anchor.where_clause->this_ = make_binary<Kind::And>(make_paren(std::move(anchor.where_clause->this_)),
                                                        make_paren(std::move(first)));
  } else {
    anchor.where_clause.emplace();
    anchor.where_clause->this_ = std::move(first);
  }

  // The recursive step: the next value of each row's series.
  const Expression stop_column = make_column(std::string(kStop));
  const Expression step_column = make_column(std::string(kStep));
  Expression next = make_binary<Kind::Add>(make_column(carried(at)), step_column);
  ast::Select recursive;
  for (std::size_t i = 0; i < n; ++i)
    recursive.expressions.push_back(i == at ? next : make_column(carried(i)));
  recursive.expressions.push_back(stop_column);
  recursive.expressions.push_back(step_column);
  recursive.from.emplace();
  recursive.from->expressions.push_back(rows_table());
  recursive.where_clause.emplace();
  recursive.where_clause->this_ = within(next, stop_column, step_column, sign);

  ast::Union body;
  body.left = Expression::make<Kind::Select>(std::move(anchor));
  body.right = Expression::make<Kind::Select>(std::move(recursive));
  body.all = true;
  cte.this_ = Expression::make<Kind::Union>(std::move(body));

  ast::Select read;
  for (std::size_t i = 0; i < n; ++i) read.expressions.push_back(make_column(carried(i)));
  read.from.emplace();
  read.from->expressions.push_back(rows_table());
  read.with.emplace();
  read.with->recursive = true;
  read.with->ctes.push_back(std::move(cte));
  ast::Subquery derived;
  derived.this_ = Expression::make<Kind::Select>(std::move(read));
  derived.alias = make_identifier(std::string(kRows));
  derived.alias_explicit_as = true;

  ast::Select out;
  for (std::size_t i = 0; i < n; ++i) out.expressions.push_back(named(make_column(carried(i)), names[i]));
  out.from.emplace();
  out.from->expressions.push_back(Expression::make<Kind::Subquery>(std::move(derived)));
  if (with) out.with = std::move(*with);
  return Expression::make<Kind::Select>(std::move(out));
}

Result<Expression> series_projection(Expression node, const StatementContext& c) {
  const RecursiveSeriesForm& form = normalization_features(c.write_kind()).recursive_series;
  if (!form.written) return node;
  const auto& select = node.get<Kind::Select>();
  if (!select.from || select.group_by || select.having || select.qualify || select.distinct ||
      select.distinct_on || select.windows || select.connect || select.into || !select.lateral_views.empty())
    return node;
  const std::optional<std::size_t> at = lone_series_output(select.expressions);
  if (!at) return node;
  const Expression& series = unaliased_output(select.expressions[*at]);
  const SeriesBounds bounds = *series_bounds(series);
  // A series of dates or times stays as read (and reported).
  if ((bounds.step && bounds.step->is(Kind::Interval)) || !is_number_or_clock_series(series)) return node;
  // A star would read the joined series' column too, and names no column
  // the CTE could carry.
  for (const Expression& item : select.expressions)
    if (has_star(unaliased_output(item))) return node;
  const int sign = step_sign(bounds.step);
  const std::string where(dialect_name(c.write_kind()));
  if (sign == 2) return refuse("GENERATE_SERIES with a step of zero", where);
  if (!reads_columns(*bounds.start) && !reads_columns(*bounds.end) &&
      !(bounds.step && reads_columns(*bounds.step)))
    return joined_series(std::move(node), *at);
  // Whether a recursive CTE yields any number of rows, so that a series of
  // each row's bounds can be written as one.
  if (form.max_rows != 0)
    return refuse(
        "GENERATE_SERIES in the select list with bounds that read columns (a series of each row needs "
        "LATERAL)",
        where);
  if (select.order_by || select.limit || select.offset || select.fetch || select.top) return node;
  return series_per_row(std::move(node), *at, bounds, sign);
}

}  // namespace

TW_PASS_ROW(rewrite_series_projections_over_rows){
    .name = "rewrite_series_projections_over_rows",
    .stage = Stage::WriteSide,
    .after = {"rewrite_series_projections_as_sources", "the same reading for a query with FROM, beside it"},
    // and so before rewrite_number_series_sources, which writes out the
    // series it joins to the rows
    .action = Action::Node,
    .read = DialectSet{DialectType::PostgreSQL, DialectType::CockroachDB, DialectType::Materialize,
                       DialectType::RisingWave},
    .write = DialectSet{DialectType::MySQL, DialectType::SQLite},
    .node = series_projection,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
