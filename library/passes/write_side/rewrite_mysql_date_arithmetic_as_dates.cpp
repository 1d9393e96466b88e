// MySQL's date plus (or minus) an interval of whole days or more is a DATE;
// PostgreSQL's and DuckDB's is a timestamp. Where the operand is known to
// be a date (a DATE literal, a cast to DATE, the current date) the sum is
// cast back to DATE there, so the source's type holds (a recursive CTE over
// dates keeps its column type, a comparison with a date text stays one).
// Where its type is not known (a column) the sum is a DATE for a DATE and a
// timestamp for a DATETIME in MySQL, a timestamp for both on the target:
// it is written as it stands and reported.
#include <optional>
#include <utility>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/scalar_dates.h"
#include "passes/driver.h"
#include "text.h"
#include "transforms/interval_text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/untouched.h"
#include "tree/budget.h"

namespace tarnwick {

namespace {

using D = DialectType;
using Unit = ast::IntervalUnit;

bool date_add_name(const Expression& e) {
  const auto* f = e.get_if<Kind::Function>();
  if (!f || f->quoted || f->args.size() != 2 || !f->args[1].is(Kind::Interval)) return false;
  return word_equal(f->name, "DATE_ADD") || word_equal(f->name, "DATE_SUB") ||
         word_equal(f->name, "ADDDATE") || word_equal(f->name, "SUBDATE");
}

// What the operand of an addition or subtraction of whole days or more is
// known to be, in any of the forms the tree holds them at this stage;
// nothing for any other node.
std::optional<TemporalOperand> moved_by_days(const Expression& node) {
  if (node.is(Kind::DateAdd) || node.is(Kind::DateSub)) {
    const auto& d = node.is(Kind::DateAdd) ? node.get<Kind::DateAdd>() : node.get<Kind::DateSub>();
    if (!scalar::whole_days_or_more(d.unit)) return std::nullopt;
    return temporal_operand(d.this_);
  }
  const Expression* date = nullptr;
  const Expression* interval = nullptr;
  if (date_add_name(node)) {
    const auto& f = node.get<Kind::Function>();
    date = &f.args[0];
    interval = &f.args[1];
  } else if (node.is(Kind::Add) || node.is(Kind::Sub)) {
    const auto& op = node.is(Kind::Sub) ? node.get<Kind::Sub>() : node.get<Kind::Add>();
    date = &op.left;
    interval = &op.right;
    if (node.is(Kind::Add) && op.left.is(Kind::Interval)) std::swap(date, interval);
  } else {
    return std::nullopt;
  }
  if (!interval->is(Kind::Interval)) return std::nullopt;
  const std::optional<std::vector<IntervalPart>> parts = interval_parts(*interval);
  if (!parts || parts->empty()) return std::nullopt;
  for (const IntervalPart& p : *parts) {
    if (!scalar::whole_days_or_more(p.unit)) return std::nullopt;
  }
  return temporal_operand(*date);
}

Result<Expression> node_row(Expression node, const StatementContext& context) {
  const std::optional<TemporalOperand> operand = moved_by_days(node);
  if (!operand || *operand == TemporalOperand::Timestamp) return untouched(std::move(node));
  if (*operand == TemporalOperand::Unknown) {
    TW_CHECK(refuse(context, refuse("MySQL's date arithmetic by days or more of an "
                                    "operand not known to be a date or a timestamp "
                                    "(a DATE stays a DATE in MySQL)",
                                    std::string(dialect_name(context.write_kind())))));
    return untouched(std::move(node));
  }
  ast::Cast cast;
  cast.this_ = std::move(node);
  cast.to = ast::DataType(ast::DataType::Date{});
  return Expression::make<Kind::Cast>(std::move(cast));
}

}  // namespace

TW_PASS_ROW(rewrite_mysql_date_arithmetic_as_dates){
    .name = "rewrite_mysql_date_arithmetic_as_dates",
    .stage = Stage::WriteSide,
    .after = {"write_mysql_chr_codes", "the date rows of MySQL follow its call rows"},
    .action = Action::Node,
    .read = DialectSet{D::MySQL, D::TiDB},
    .write = DialectSet{D::PostgreSQL, D::DuckDB},
    .node = node_row,
    .kinds = {Kind::Add, Kind::Sub, Kind::Function, Kind::DateAdd, Kind::DateSub},
    // A sum or a call of these names moves a date only by an interval; the
    // date nodes hold their unit. A statement without them walks no tree.
    .needs = {Kind::Interval, Kind::DateAdd, Kind::DateSub},
    .calls = call_name_classes({"DATE_ADD", "DATE_SUB", "ADDDATE", "SUBDATE"}),
};

}  // namespace tarnwick
