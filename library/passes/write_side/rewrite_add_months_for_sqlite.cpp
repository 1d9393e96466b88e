// ADD_MONTHS(d, n) written for SQLite: d plus an interval of n months
// through SQLite's date modifiers (transforms/sqlite/date_modifiers), which
// keep a day past the target month's end at that month's last day. (A
// source whose ADD_MONTHS takes a month's last day to the new month's last
// day has that case written by the normalization, around this node.) A
// month count that is no number literal is written into the modifiers as
// text ((n) || ' months'). MySQL's ADD_MONTHS of a DATE is a DATE, of a
// timestamp a timestamp.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/node_text.h"
#include "expressions/nodes/common/binary_func.h"
#include "expressions/nodes/common/interval.h"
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
  return sqlite_date_arithmetic(std::move(sum), result, target);
}

}  // namespace

TW_PASS_ROW(rewrite_add_months_for_sqlite){
    .name = "rewrite_add_months_for_sqlite",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .write = DialectSet{D::SQLite},
    .relation = Relation::Different,
    .node = add_months,
    .kinds = {Kind::AddMonths},
};

}  // namespace tarnwick
