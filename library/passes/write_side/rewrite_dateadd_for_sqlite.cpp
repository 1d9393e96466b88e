// The unit-first date additions of other dialects written for SQLite, which
// has none of them:
//
// - DATEADD(unit, n, d) (also DATE_ADD and TIMESTAMPADD of that shape): d
//   plus an interval of n units through SQLite's date modifiers
//   (transforms/sqlite/date_modifiers), which keep a day past the target
//   month's end at that month's last day, as the sources do. A DATE moved
//   by days or more stays a date where the source keeps the operand's type;
//   a source whose DATEADD gives a timestamp whatever the operand
//   (`dateadd_gives_timestamps`) gets datetime(). The unit abbreviations
//   that name other units in other dialects (m, y, w, n, ...) and units
//   below a second have no one reading and are reported.
// - DATE_ADD(d, n) and DATEADD(d, n) with a number of days: date(d, '+n
//   days'), a date whatever the operand, as the sources give it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialect_type.h"
#include "expressions/node_text.h"
#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/common/interval_unit.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "normalization/features.h"
#include "text.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/postgres/name_table.h"
#include "transforms/refusal.h"
#include "transforms/sqlite/date_modifiers.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using U = ast::IntervalUnit;

struct UnitWord {
  std::string_view word;
  U unit;
};

// The unit words every dialect with DATEADD reads alike.
constexpr UnitWord kUnitWords[] = {
    {"year", U::Year},     {"years", U::Year},     {"yy", U::Year},         {"yyyy", U::Year},
    {"yr", U::Year},       {"yrs", U::Year},       {"quarter", U::Quarter}, {"quarters", U::Quarter},
    {"qq", U::Quarter},    {"qtr", U::Quarter},    {"qtrs", U::Quarter},    {"month", U::Month},
    {"months", U::Month},  {"mm", U::Month},       {"mon", U::Month},       {"mons", U::Month},
    {"week", U::Week},     {"weeks", U::Week},     {"wk", U::Week},         {"wks", U::Week},
    {"day", U::Day},       {"days", U::Day},       {"dd", U::Day},          {"hour", U::Hour},
    {"hours", U::Hour},    {"hh", U::Hour},        {"hr", U::Hour},         {"hrs", U::Hour},
    {"minute", U::Minute}, {"minutes", U::Minute}, {"mi", U::Minute},       {"min", U::Minute},
    {"mins", U::Minute},   {"second", U::Second},  {"seconds", U::Second},  {"ss", U::Second},
    {"sec", U::Second},    {"secs", U::Second},
};

std::optional<U> unit_of(const Expression& e) {
  std::optional<std::string_view> word = bare_word(e);
  if (!word) {
    const std::string* text = string_literal_text(e);
    if (!text) return std::nullopt;
    word = *text;
  }
  for (const UnitWord& w : kUnitWords) {
    if (word_equal(*word, w.word)) return w.unit;
  }
  return std::nullopt;
}

bool named(const ast::Function& f, std::string_view name) { return !f.quoted && word_equal(f.name, name); }

Expression interval_of(Expression amount, U unit) {
  ast::Interval interval;
  interval.this_ = std::move(amount);
  interval.unit.emplace(ast::IntervalUnitSpec::Simple{unit, false});
  return Expression::make<K::Interval>(std::move(interval));
}

// A number literal, a column or the negation of one.
bool count_leaf(const Expression& n) {
  const Expression* x = &n;
  if (const auto* neg = n.get_if<K::Neg>()) x = &neg->this_;
  return number_literal_value(*x).has_value() || x->is(K::Column);
}

// Two leaves joined by +, - or *, in parentheses or not.
bool count_arithmetic(const Expression& n) {
  const Expression* x = &n;
  if (const auto* p = n.get_if<K::Paren>()) x = &p->this_;
  const ast::BinaryOp* op = x->get_if<K::Add>();
  if (!op) op = x->get_if<K::Sub>();
  if (!op) op = x->get_if<K::Mul>();
  return op && count_leaf(op->left) && count_leaf(op->right);
}

// The second argument of DATE_ADD(d, n) known to be a number of days: a
// whole number literal, its negation, a column, or such joined by +, - or
// * (a negated count: n * -1), the left one in parentheses or not
// (DuckDB's date_add(d, INTERVAL ...) and calls that give an interval are
// left alone).
bool day_count(const Expression& n) {
  if (count_leaf(n) || count_arithmetic(n)) return true;
  const auto* product = n.get_if<K::Mul>();
  return product && count_arithmetic(product->left) && count_leaf(product->right);
}

// DATE_ADD(d, n): n days on, a date.
Expression days_on(Expression d, Expression n) {
  Expression step;
  if (const std::optional<std::int64_t> days = number_literal_value(n)) {
    std::string text = *days < 0 ? "" : "+";
    text += std::to_string(*days);
    text += " days";
    step = make_string_literal(std::move(text));
  } else {
    ast::Paren amount;
    amount.this_ = std::move(n);
    step =
        make_binary<K::Concat>(Expression::make<K::Paren>(std::move(amount)), make_string_literal(" days"));
  }
  if (const auto* lit = d.get_if<K::Literal>()) {
    if (const auto* date = std::get_if<ast::Literal::Date>(&lit->value)) d = make_string_literal(date->_0);
  }
  if (auto* cast = d.get_if<K::Cast>()) {
    Expression inner = std::move(cast->this_);
    d = std::move(inner);
  }
  return make_named_function("date", make_expression_list(std::move(d), std::move(step)));
}

Result<Expression> node_row(Expression node, const StatementContext& context) {
  auto& f = node.get<K::Function>();
  const std::string target(dialect_name(context.write_kind()));
  const bool add_name = named(f, "DATEADD") || named(f, "DATE_ADD");
  if (f.args.size() == 2 && add_name && day_count(f.args[1]) && !f.args[0].is(K::Interval))
    return days_on(std::move(f.args[0]), std::move(f.args[1]));
  if (!(add_name || named(f, "TIMESTAMPADD")) || f.args.size() != 3 || f.args[0].is(K::Interval)) return node;
  if (!bare_word(f.args[0]) && !string_literal_text(f.args[0])) return node;
  const std::optional<U> unit = unit_of(f.args[0]);
  if (!unit) return refuse(ascii_upper(f.name) + " by this unit", target);
  const SqliteDateResult result = normalization_features(context.read_kind()).dateadd_gives_timestamps
                                      ? SqliteDateResult::Timestamp
                                      : SqliteDateResult::OfOperand;
  Expression sum = make_binary<K::Add>(std::move(f.args[2]), interval_of(std::move(f.args[1]), *unit));
  return sqlite_date_arithmetic(std::move(sum), result, target);
}

}  // namespace

TW_PASS_ROW(rewrite_dateadd_for_sqlite){
    .name = "rewrite_dateadd_for_sqlite",
    .stage = Stage::WriteSide,
    .after = {"rewrite_make_interval_for_sqlite", "both can change a Function, from postgresql to sqlite"},
    .action = Action::Node,
    .write = DialectSet{DialectType::SQLite},
    .relation = Relation::Different,
    .node = node_row,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
