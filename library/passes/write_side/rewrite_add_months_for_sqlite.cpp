// ADD_MONTHS(d, n) written for SQLite: d plus an interval of n months
// through SQLite's date modifiers (transforms/sqlite/date_modifiers), which
// keep a day past the target month's end at that month's last day. Oracle
// and Snowflake move the last day of a month to the last day of the target
// month too (2000-02-29 plus a month is 2000-03-31): for them a value on its
// month's last day takes that day of the month n later, at its own time of
// day. A month count that is no number literal is written into the
// modifiers as text ((n) || ' months'). MySQL's ADD_MONTHS of a DATE is a
// DATE, of a timestamp a timestamp.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/node_text.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "normalization/features.h"
#include "transforms/pass_row.h"
#include "transforms/sqlite/date_modifiers.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using D = DialectType;
using K = Kind;

Expression call1(std::string_view name, Expression x) {
  return make_named_function(name, make_expression_list(std::move(x)));
}

// The modifier of the count plus `more` months: '+3 months', or
// ((n) + 1) || ' months' for a count that is no literal.
Expression months_step(std::optional<std::int64_t> literal, const Expression& count, std::int64_t more) {
  if (literal) {
    const std::int64_t months = *literal + more;
    std::string step = std::to_string(months);
    if (months >= 0) step.insert(step.begin(), '+');
    step += " months";
    return make_string_literal(std::move(step));
  }
  ast::Paren amount;
  amount.this_ = Expression(count);
  ast::Paren sum;
  sum.this_ = make_binary<K::Add>(Expression::make<K::Paren>(std::move(amount)), make_number_literal(more));
  return make_binary<K::Concat>(Expression::make<K::Paren>(std::move(sum)), make_string_literal(" months"));
}

Expression last_day_months_on(const Expression& d, Expression step) {
  return make_named_function(
      "DATE", make_expression_list(Expression(d), make_string_literal("start of month"), std::move(step),
                                   make_string_literal("-1 days")));
}

Expression months_interval(std::optional<std::int64_t> months, const Expression& count) {
  ast::Interval interval;
  interval.this_ = months ? make_number_literal(*months) : Expression(count);
  interval.unit.emplace(ast::IntervalUnitSpec::Simple{ast::IntervalUnit::Month, false});
  return Expression::make<K::Interval>(std::move(interval));
}

Result<Expression> add_months(Expression node, const StatementContext& context) {
  auto& f = node.get<K::AddMonths>();
  std::optional<std::int64_t> months = number_literal_value(f.expression);
  if (const auto* neg = f.expression.get_if<K::Neg>()) {
    months = number_literal_value(neg->this_);
    if (months) months = -*months;
  }
  const std::string target(dialect_name(context.write_kind()));
  Expression sum = make_binary<K::Add>(Expression(f.this_), months_interval(months, f.expression));
  const NormalizationFeatures& read = normalization_features(context.read_kind());
  const SqliteDateResult result =
      read.add_months_keeps_operand_type ? SqliteDateResult::OfOperand : SqliteDateResult::Timestamp;
  TW_TRY(Expression moved, sqlite_date_arithmetic(std::move(sum), result, target));
  if (!read.add_months_keeps_month_end) return moved;
  const Expression& d = f.this_;
  Expression at_end = make_binary<K::Eq>(call1("DATE", Expression(d)),
                                         last_day_months_on(d, make_string_literal("+1 months")));
  ast::DPipe with_space;
  with_space.this_ = last_day_months_on(d, months_step(months, f.expression, 1));
  with_space.expression = make_string_literal(" ");
  ast::DPipe with_time;
  with_time.this_ = Expression::make<K::DPipe>(std::move(with_space));
  with_time.expression = call1("TIME", Expression(d));
  ast::Case c;
  c.whens.emplace_back(std::move(at_end),
                       call1("DATETIME", Expression::make<K::DPipe>(std::move(with_time))));
  c.else_ = std::move(moved);
  return Expression::make<K::Case>(std::move(c));
}

}  // namespace

TW_PASS_ROW(rewrite_add_months_for_sqlite){
    .name = "rewrite_add_months_for_sqlite",
    .stage = Stage::WriteSide,
    .after = {"write_unsigned_literal_casts_for_postgres",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .write = DialectSet{D::SQLite},
    .relation = Relation::Different,
    .node = add_months,
    .kinds = {Kind::AddMonths},
};

}  // namespace tarnwick
