// Reading DuckDB's calls that give NaN for the targets whose DOUBLE holds no
// NaN (the MySQL family, SQLite): their form gives NULL there. Reported
// where the tree shows the NaN for every row:
//
// - acosh(x) of a number literal below 1;
// - corr(y, x) with a number literal for either operand, regr_slope(y, x)
//   with one for x: a constant has no variance, so the quotient is 0 / 0.
//   (A column without variance is known only at run time.)
#include <string>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/statements.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using K = Kind;

bool number_literal(const Expression& e) { return numeric_literal_class(e).cls != 3; }

// A number literal below 1: negative, or of a smaller magnitude.
bool below_one(const Expression& e) {
  const Expression* p = &e;
  while (const auto* x = p->get_if<K::Paren>()) p = &x->this_;
  const LiteralClass c = numeric_literal_class(*p);
  if (c.cls > 1) return false;
  return (p->is(K::Neg) && c.cls == 1) || c.value < 1;
}

Error nan_result(const StatementContext& c, std::string what) {
  return refuse(std::move(what) + ", which DuckDB gives as NaN", std::string(dialect_name(c.write_kind())));
}

Result<Expression> nan_call(Expression node, const StatementContext& c) {
  if (const auto* f = node.get_if<K::Function>()) {
    if (!f->quoted && f->qualified_name.empty() && word_equal(f->name, "acosh") && f->args.size() == 1 &&
        below_one(f->args[0]))
      return nan_result(c, "ACOSH of a number below 1");
    return node;
  }
  const auto& agg = node.get<K::AggregateFunction>();
  if (agg.args.size() != 2) return node;
  if (word_equal(agg.name, "corr") && (number_literal(agg.args[0]) || number_literal(agg.args[1])))
    return nan_result(c, "CORR of a constant");
  if (word_equal(agg.name, "regr_slope") && number_literal(agg.args[1]))
    return nan_result(c, "REGR_SLOPE of a constant x");
  return node;
}

}  // namespace

TW_PASS_ROW(report_duckdb_nan_results){
    .name = "report_duckdb_nan_results",
    .stage = Stage::SourceSide,
    .after = {"read_string_aggregate_default_separators", "a report that changes nothing: last of its stage"},
    .action = Action::Node,
    .read = DialectSet{DialectType::DuckDB},
    .write = DialectSet{DialectType::MySQL, DialectType::TiDB, DialectType::SingleStore, DialectType::Doris,
                        DialectType::StarRocks, DialectType::SQLite},
    .node = nan_call,
    .kinds = {Kind::Function, Kind::AggregateFunction},
    .keeps_shape = true,
};

}  // namespace tarnwick
