// PostgreSQL's CORR and REGR_SLOPE are NULL where they have no value (fewer
// than two rows, or no variance); DuckDB's are NaN there. Written for DuckDB
// they are NULLIF(..., NaN), which is NULL for DuckDB's NaN only (DuckDB
// compares NaN equal to itself). Under OVER the window call is wrapped
// whole.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

constexpr std::string_view kNaN = "NaN";

bool no_value_is_nan(const ast::AggregateFunction& f) {
  return f.args.size() == 2 && (word_equal(f.name, "CORR") || word_equal(f.name, "REGR_SLOPE"));
}

Expression null_for_nan(Expression e) {
  ast::Cast nan;
  nan.this_ = make_string_literal(std::string(kNaN));
  nan.to = ast::DataType{ast::DataType::Double{}};
  return make_named_function("NULLIF", {std::move(e), make_cast_node(std::move(nan))});
}

// The NULLIF made here: its first argument is one of the aggregates.
bool is_nan_guard(const Expression& e) {
  const auto* f = e.get_if<K::Function>();
  if (!f || !word_equal(f->name, "NULLIF") || f->args.size() != 2) return false;
  const auto* agg = f->args[0].get_if<K::AggregateFunction>();
  return agg && no_value_is_nan(*agg) && f->args[1].is(K::Cast);
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  if (auto* w = node.get_if<K::WindowFunction>()) {
    if (!is_nan_guard(w->this_)) return node;
    Expression agg = std::move(w->this_.get<K::Function>().args[0]);
    w->this_ = std::move(agg);
    return null_for_nan(std::move(node));
  }
  const auto& f = node.get<K::AggregateFunction>();
  if (!no_value_is_nan(f)) return node;
  return null_for_nan(std::move(node));
}

}  // namespace

TW_PASS_ROW(write_nan_statistics_for_duckdb){
    .name = "write_nan_statistics_for_duckdb",
    .stage = Stage::WriteSide,
    .before = {"report_unbounded_text_comparisons",
               "both can change a WindowFunction, from postgresql or cockroachdb to duckdb"},
    .action = Action::Node,
    .read = kPostgresFamily,
    .write = DialectSet{DialectType::DuckDB},
    .node = node_row,
    .kinds = {Kind::AggregateFunction, Kind::WindowFunction},
};

}  // namespace tarnwick
