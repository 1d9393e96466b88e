// PostgreSQL, MySQL and SQLite read neither DISTINCT in an aggregate used as
// a window function (COUNT(DISTINCT x) OVER (...)) nor IGNORE NULLS on a
// window function (LAST_VALUE(x IGNORE NULLS) OVER (...)); copied, each is
// an error there. Both are reported (a count over a whole partition has a
// form: rewrite_distinct_window_counts, and so have most IGNORE NULLS windows
// for PostgreSQL: rewrite_ignore_nulls_windows_for_postgres). RESPECT NULLS, what the window
// functions do without a word, is left out.
#include <string>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "tree/field_lookup.h"

namespace tarnwick {

namespace {

using K = Kind;

Result<Expression> node_row(Expression node, const StatementContext& c) {
  Expression& call = node.get<K::WindowFunction>().this_;
  if (const bool* distinct = field_lookup::field<bool>(call, "distinct"); distinct && *distinct)
    return refuse("DISTINCT in an aggregate used as a window function",
                  std::string(dialect_name(c.write_kind())));
  auto* nulls = field_lookup::field<std::optional<bool>>(call, "ignore_nulls");
  if (!nulls || !nulls->has_value()) return node;
  if (**nulls) return refuse("IGNORE NULLS in a window function", std::string(dialect_name(c.write_kind())));
  nulls->reset();
  return node;
}

}  // namespace

TW_PASS_ROW(report_window_forms_engines_lack){
    .name = "report_window_forms_engines_lack",
    .stage = Stage::FinalWriteSide,
    .after = {"rewrite_ignore_nulls_windows_for_postgres",
              "the DISTINCT counts and IGNORE NULLS windows with a form are rewritten by then"},
    .action = Action::Node,
    .write = DialectSet{DialectType::PostgreSQL, DialectType::MySQL, DialectType::SQLite},
    .relation = Relation::Different,
    .node = node_row,
    .kinds = {K::WindowFunction},
    // The windows the rewrites before it write (DENSE_RANK, MAX, ARRAY_AGG
    // with a FILTER, COUNT) have neither DISTINCT nor IGNORE NULLS.
    .shares_walk = true,
    .keeps_shape = true,
};

}  // namespace tarnwick
