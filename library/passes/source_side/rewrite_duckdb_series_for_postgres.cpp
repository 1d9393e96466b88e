// Reading DuckDB's generate_series for PostgreSQL. DuckDB's of one argument
// counts from 0 to n, where PostgreSQL's takes a start and a stop; and
// outside FROM DuckDB's is a list, where PostgreSQL's gives rows:
//
// - as a FROM item (aliased, LATERAL, unnested or a joined table) it gives
//   rows: generate_series(n) is GENERATE_SERIES(0, n);
// - anywhere else generate_series(...) is ARRAY(SELECT GENERATE_SERIES(...)),
//   NULL where an argument is NULL (DuckDB's list is NULL there,
//   PostgreSQL's array of no rows empty): CASE WHEN a IS NOT NULL AND ...
//   THEN ARRAY(...) END, the number literals left out of the test.
#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes.h"
#include "expressions/walk.h"
#include "text.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using namespace duckdb_build;

bool series_call(const Expression& e) {
  const auto* f = e.get_if<K::Function>();
  return f && !f->quoted && f->qualified_name.empty() && !f->args.empty() && f->args.size() <= 3 &&
         word_equal(f->name, "generate_series");
}

bool counted_series(const Expression& e) { return series_call(e) && e.get<K::Function>().args.size() == 1; }

void start_at_zero(Expression& series) {
  auto& args = series.get<K::Function>().args;
  args.insert(args.begin(), number(0));
}

// A FROM item's series gives rows: one of one argument counts from 0. The
// series is noted, so that the walk leaves it a series.
void take_table_item(Expression& item, std::vector<const Expression*>& rows) {
  Expression* e = &item;
  if (auto* alias = e->get_if<K::Alias>()) e = &alias->this_;
  if (auto* lateral = e->get_if<K::Lateral>()) e = &lateral->this_;
  if (auto* unnest = e->get_if<K::Unnest>(); unnest && unnest->expressions.empty()) e = &unnest->this_;
  if (!series_call(*e)) return;
  if (counted_series(*e)) start_at_zero(*e);
  rows.push_back(e);
}

Expression series_list(Expression series) {
  std::optional<Expression> known;
  for (const Expression& arg : series.get<K::Function>().args) {
    const auto* neg = arg.get_if<K::Neg>();
    if (number_text(neg ? neg->this_ : arg)) continue;
    Expression test = is_null(arg, true);
    known = known ? make_and(std::move(*known), std::move(test)) : std::move(test);
  }
  if (counted_series(series)) start_at_zero(series);
  ast::Select rows;
  rows.expressions.push_back(std::move(series));
  std::vector<Expression> query;
  query.push_back(Expression::make<K::Select>(std::move(rows)));
  Expression list = make_function_expression("ARRAY", std::move(query));
  if (!known) return list;
  std::vector<std::tuple<Expression, Expression>> whens;
  whens.emplace_back(std::move(*known), std::move(list));
  return searched_case(std::move(whens), std::nullopt);
}

Result<Expression> statement_row(Expression statement, const StatementContext&) {
  // Explicit stack: the walk reaches every node, however deep. A query's
  // FROM items are taken before its children are looked at: a series met
  // as a child stands for a list, and the one built here holds a series
  // that is no child of a FROM item but reads as rows in its SELECT list.
  std::vector<Expression*> stack{&statement};
  std::vector<Expression*> children;
  std::vector<const Expression*> rows;
  while (!stack.empty()) {
    Expression* node = stack.back();
    stack.pop_back();
    if (auto* select = node->get_if<K::Select>()) {
      if (select->from) {
        for (Expression& item : select->from->expressions) take_table_item(item, rows);
      }
      for (ast::Join& join : select->joins) take_table_item(join.this_, rows);
    }
    children.clear();
    collect_children_mut(*node, children);
    for (Expression* child : children) {
      if (series_call(*child) && std::find(rows.begin(), rows.end(), child) == rows.end()) {
        *child = series_list(std::move(*child));
        continue;
      }
      stack.push_back(child);
    }
  }
  return statement;
}

}  // namespace

TW_PASS_ROW(rewrite_duckdb_series_for_postgres){
    .name = "rewrite_duckdb_series_for_postgres",
    .stage = Stage::SourceSide,
    .after = {"cast_call_operands_for_postgres", "both can change a Function, from duckdb to postgresql"},
    .action = Action::Statement,
    .read = DialectSet{DialectType::DuckDB},
    .write = DialectSet{DialectType::PostgreSQL},
    .statement = statement_row,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
