// Writing MySQL, TiDB or SQLite: a number series in FROM (GENERATE_SERIES(1, 10,
// 2) AS t(n)) becomes a derived table over a recursive CTE that yields the
// same rows: the start when it does not pass the end, then each value plus
// the step while that does not pass the end (a negative step counts down).
// MySQL stops a recursive CTE after 1000 levels (MySQL with an error,
// MariaDB silently), and types the CTE's column by its first row, so there
// the series is written only when its bounds and step are number literals
// (or integer arithmetic of them, 5 - 1) that give at most that many rows, its first value cast to a type
// that holds every value; any other series in FROM is reported for both targets. A series under
// LATERAL whose bounds read no column is the same series; one that reads the
// columns of the items before it is reported (neither target has LATERAL).
// A series of zoneless date or timestamp literals is the same CTE where the
// target's date arithmetic gives the source's values, each value the one
// before it plus the step: for SQLite by whole days or weeks over DATETIME
// texts (its months carry past a month's end, 2024-01-31 to 2024-03-02), for
// MySQL by days, weeks, months or years with DATE_ADD (which keeps to a
// month's last day, as the source does), under its cap on rows. Any other
// series of dates or times is reported.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "normalization/features.h"
#include "stack.h"
#include "text.h"
#include "transforms/date_series/date_arrays.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "tree/build.h"
#include "tree/iter.h"
#include "tree/number_literal.h"

namespace tarnwick {

namespace {

// The target and the recursive form it writes a series in.
struct SeriesTarget {
  DialectType dialect;
  const RecursiveSeriesForm& form;
};

constexpr std::string_view kCte = "_tarnwick_series";

// The value of integer literals under + - * and parentheses (5 - 1), when
// it fits 64 bits; constant arithmetic is shallow, so a deeper one is left
// unread.
std::optional<std::int64_t> folded_integer(const Expression& e, int depth = 0) {
  if (depth > 32) return std::nullopt;
  return stack::grow_stack([&]() -> std::optional<std::int64_t> {
    if (const auto* p = e.get_if<Kind::Paren>()) return folded_integer(p->this_, depth + 1);
    if (const auto* n = e.get_if<Kind::Neg>()) {
      const std::optional<std::int64_t> v = folded_integer(n->this_, depth + 1);
      if (!v || *v == std::numeric_limits<std::int64_t>::min()) return std::nullopt;
      return -*v;
    }
    if (const auto* lit = e.get_if<Kind::Literal>()) {
      const auto* text = std::get_if<ast::Literal::Number>(&lit->value);
      if (!text) return std::nullopt;
      std::int64_t v = 0;
      const char* end = text->_0.data() + text->_0.size();
      const auto [ptr, ec] = std::from_chars(text->_0.data(), end, v);
      if (ec != std::errc() || ptr != end) return std::nullopt;
      return v;
    }
    const ast::BinaryOp* op = nullptr;
    if (const auto* b = e.get_if<Kind::Add>()) op = b;
    if (const auto* b = e.get_if<Kind::Sub>()) op = b;
    if (const auto* b = e.get_if<Kind::Mul>()) op = b;
    if (!op) return std::nullopt;
    const std::optional<std::int64_t> l = folded_integer(op->left, depth + 1);
    const std::optional<std::int64_t> r = l ? folded_integer(op->right, depth + 1) : std::nullopt;
    if (!r) return std::nullopt;
    std::int64_t out = 0;
    const bool overflow = e.is(Kind::Add)   ? __builtin_add_overflow(*l, *r, &out)
                          : e.is(Kind::Sub) ? __builtin_sub_overflow(*l, *r, &out)
                                            : __builtin_mul_overflow(*l, *r, &out);
    if (overflow) return std::nullopt;
    return out;
  });
}

// A number literal's text, with its sign when it is negated; integer
// arithmetic of literals as its value.
std::optional<std::string> literal_number(const Expression& e) {
  if (const std::optional<SignedNumberLiteral> number = signed_number_literal(e))
    return number->signed_text();
  if (std::optional<std::int64_t> folded = folded_integer(e)) return std::to_string(*folded);
  return std::nullopt;
}

std::size_t scale_of(const std::string& number) {
  const std::size_t point = number.find('.');
  return point == std::string::npos ? 0 : number.size() - point - 1;
}

Expression cte_table() {
  ast::TableRef t;
  t.name = make_identifier(std::string(kCte));
  return Expression::make<Kind::Table>(std::move(t));
}

bool references_columns(const Expression& e) {
  DfsIter walk(e);
  while (const Expression* node = walk.next())
    if (node->is(Kind::Column)) return true;
  return false;
}

// (step > 0 AND value <= end) OR (step < 0 AND value >= end), reduced to its
// branch when the step's sign is known.
Expression within(Expression value, const Expression& end, const Expression& step, int sign) {
  if (sign > 0) return make_binary<Kind::Lte>(std::move(value), end);
  if (sign < 0) return make_binary<Kind::Gte>(std::move(value), end);
  Expression up = make_binary<Kind::And>(make_binary<Kind::Gt>(step, make_number_literal("0")),
                                         make_binary<Kind::Lte>(value, end));
  Expression down = make_binary<Kind::And>(make_binary<Kind::Lt>(step, make_number_literal("0")),
                                           make_binary<Kind::Gte>(std::move(value), end));
  ast::Paren left;
  left.this_ = std::move(up);
  ast::Paren right;
  right.this_ = std::move(down);
  return make_binary<Kind::Or>(Expression::make<Kind::Paren>(std::move(left)),
                               Expression::make<Kind::Paren>(std::move(right)));
}

// The text of a date or timestamp bound without a zone or a fraction of a
// second (DATE '2024-01-31', TIMESTAMP '2024-01-31 10:00', '2024-01-31'::DATE),
// or none.
std::optional<std::string> date_text(const Expression& e) {
  const Expression* v = &e;
  if (const auto* c = v->get_if<Kind::Cast>()) {
    // A zoneless timestamp may be named as MySQL names it (DATETIME) by then.
    const auto* stamp = std::get_if<ast::DataType::Timestamp>(&c->to.value);
    const auto* named = std::get_if<ast::DataType::Custom>(&c->to.value);
    if (!std::holds_alternative<ast::DataType::Date>(c->to.value) && !(stamp && !stamp->timezone) &&
        !(named && word_equal(named->name, "DATETIME")))
      return std::nullopt;
    v = &c->this_;
  }
  const auto* lit = v->get_if<Kind::Literal>();
  if (!lit) return std::nullopt;
  const std::string* text = nullptr;
  if (const auto* d = std::get_if<ast::Literal::Date>(&lit->value)) text = &d->_0;
  if (const auto* t = std::get_if<ast::Literal::Timestamp>(&lit->value)) text = &t->_0;
  if (const auto* t = std::get_if<ast::Literal::String>(&lit->value); t && v != &e) text = &t->_0;
  if (!text) return std::nullopt;
  // YYYY-MM-DD, then HH:MM or HH:MM:SS after a space.
  static constexpr std::string_view kShapes[] = {"dddd-dd-dd", "dddd-dd-dd dd:dd", "dddd-dd-dd dd:dd:dd"};
  for (std::string_view shape : kShapes) {
    if (text->size() != shape.size()) continue;
    bool fits = true;
    for (std::size_t i = 0; i < shape.size() && fits; ++i)
      fits = shape[i] == 'd' ? ((*text)[i] >= '0' && (*text)[i] <= '9') : (*text)[i] == shape[i];
    if (fits) return *text;
  }
  return std::nullopt;
}

// A calendar step: whole days (weeks as 7) or whole months (years as 12).
struct CalendarStep {
  std::int64_t amount;
  bool months;
};

// The calendar step of an interval of days, weeks, months or years
// (INTERVAL '3 days', INTERVAL 2 WEEK, -INTERVAL 1 MONTH), not 0; none for
// any other step.
std::optional<CalendarStep> calendar_step(const Expression& step) {
  if (const auto* n = step.get_if<Kind::Neg>(); n && n->this_.is(Kind::Interval)) {
    std::optional<CalendarStep> inner = calendar_step(n->this_);
    if (inner) inner->amount = -inner->amount;
    return inner;
  }
  const auto* interval = step.get_if<Kind::Interval>();
  if (!interval || !interval->this_) return std::nullopt;
  const Expression* value = &*interval->this_;
  bool negative = false;
  if (const auto* n = value->get_if<Kind::Neg>()) {
    value = &n->this_;
    negative = true;
  }
  const auto* lit = value->get_if<Kind::Literal>();
  if (!lit) return std::nullopt;
  std::string_view text;
  if (const auto* str = std::get_if<ast::Literal::String>(&lit->value)) text = str->_0;
  if (const auto* num = std::get_if<ast::Literal::Number>(&lit->value)) text = num->_0;
  std::string_view word;
  if (interval->unit) {
    const auto* simple = std::get_if<ast::IntervalUnitSpec::Simple>(&interval->unit->value);
    if (!simple) return std::nullopt;
    switch (simple->unit) {
      case ast::IntervalUnit::Day:
        word = "day";
        break;
      case ast::IntervalUnit::Week:
        word = "week";
        break;
      case ast::IntervalUnit::Month:
        word = "month";
        break;
      case ast::IntervalUnit::Year:
        word = "year";
        break;
      default:
        return std::nullopt;
    }
  } else {
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    word = text.substr(space + 1);
    text = text.substr(0, space);
  }
  std::int64_t amount = 0;
  if (text.size() > 1 && text.front() == '-' && !negative) {
    text.remove_prefix(1);
    negative = true;
  }
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), amount);
  if (ec != std::errc() || ptr != text.data() + text.size() || amount == 0 || amount > 1000000)
    return std::nullopt;
  struct Unit {
    std::string_view one;
    std::int64_t times;
    bool months;
  };
  static constexpr Unit kUnits[] = {
      {"day", 1, false}, {"week", 7, false}, {"month", 1, true}, {"year", 12, true}};
  for (const Unit& u : kUnits) {
    const bool plural = word.size() == u.one.size() + 1 && (word.back() == 's' || word.back() == 'S');
    if (!word_equal(plural ? word.substr(0, u.one.size()) : word, u.one)) continue;
    return CalendarStep{(negative ? -amount : amount) * u.times, u.months};
  }
  return std::nullopt;
}

// The days since 1970-01-01 of a date text's date part, and its months since
// year 0 (YYYY-MM-DD..., as date_text gives it).
std::int64_t civil_days(std::string_view t) {
  auto digits = [&t](std::size_t at, std::size_t n) {
    std::int64_t v = 0;
    for (std::size_t i = at; i < at + n; ++i) v = v * 10 + (t[i] - '0');
    return v;
  };
  std::int64_t y = digits(0, 4);
  const std::int64_t m = digits(5, 2);
  const std::int64_t d = digits(8, 2);
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = y / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

std::int64_t civil_months(std::string_view t) {
  return ((t[0] - '0') * 1000 + (t[1] - '0') * 100 + (t[2] - '0') * 10 + (t[3] - '0')) * 12 +
         (t[5] - '0') * 10 + (t[6] - '0');
}

// At least as many rows as a series of dates from `start` to `end` by
// `step` gives.
std::int64_t most_date_rows(const std::string& start, const std::string& end, const CalendarStep& step) {
  const std::int64_t span =
      step.months ? civil_months(end) - civil_months(start) : civil_days(end) - civil_days(start);
  const std::int64_t steps = span / step.amount;
  return steps < 0 ? 1 : steps + 2;
}

Expression date_time_call(std::vector<Expression> args) {
  return make_function_expression("DATETIME", std::move(args));
}

struct Item {
  const Expression* series;
  std::optional<ast::Identifier> alias;
  std::optional<ast::Identifier> column;
};

// The series of a FROM item, bare, aliased or under LATERAL; none for other
// items.
std::optional<Item> series_item(const Expression& item, std::string_view unnamed_column) {
  Item out{&item, std::nullopt, std::nullopt};
  if (const auto* a = item.get_if<Kind::Alias>()) {
    out.series = &a->this_;
    if (!a->alias.name.empty()) out.alias = a->alias;
    if (!a->column_aliases.empty()) out.column = a->column_aliases.front();
  } else if (const auto* l = item.get_if<Kind::Lateral>()) {
    out.series = &l->this_;
    if (l->alias && !l->alias->empty()) {
      out.alias = make_identifier(*l->alias);
      out.alias->quoted = l->alias_quoted;
    }
    if (!l->column_aliases.empty()) out.column = make_identifier(l->column_aliases.front());
  }
  if (!series_bounds(*out.series)) return std::nullopt;
  if (!out.column) out.column = out.alias ? *out.alias : make_identifier(std::string(unnamed_column));
  return out;
}

// The derived table over a recursive CTE of one column: its first row
// `first` where `first_within` holds, then `next` of each row while
// `next_within` holds.
Expression series_table(Expression first, Expression next, Expression first_within, Expression next_within,
                        const ast::Identifier& column, const std::optional<ast::Identifier>& alias) {
  ast::Select anchor;
  ast::Alias named;
  named.this_ = std::move(first);
  named.alias = column;
  named.alias_explicit_as = true;
  anchor.expressions.push_back(Expression::make<Kind::Alias>(std::move(named)));
  anchor.where_clause.emplace();
  anchor.where_clause->this_ = std::move(first_within);

  ast::Select recursive;
  recursive.expressions.push_back(std::move(next));
  recursive.from.emplace();
  recursive.from->expressions.push_back(cte_table());
  recursive.where_clause.emplace();
  recursive.where_clause->this_ = std::move(next_within);

  ast::Union body;
  body.left = Expression::make<Kind::Select>(std::move(anchor));
  body.right = Expression::make<Kind::Select>(std::move(recursive));
  body.all = true;
  ast::Cte cte;
  cte.alias = make_identifier(std::string(kCte));
  cte.this_ = Expression::make<Kind::Union>(std::move(body));
  cte.columns.push_back(column);

  ast::Select read;
  read.expressions.push_back(make_column(column.name));
  read.from.emplace();
  read.from->expressions.push_back(cte_table());
  read.with.emplace();
  read.with->recursive = true;
  read.with->ctes.push_back(std::move(cte));
  ast::Subquery derived;
  derived.this_ = Expression::make<Kind::Select>(std::move(read));
  derived.alias = alias ? *alias : make_identifier(std::string(kCte));
  derived.alias_explicit_as = true;
  return Expression::make<Kind::Subquery>(std::move(derived));
}

// A series of dates by whole days as DATETIME texts: the start, then each
// value plus the days while it does not pass the end. Each step adds to the
// value before it, as the source's series does; the texts compare in time
// order. None when the series is no such series.
std::optional<Expression> day_series_table(const SeriesBounds& bounds, const Item& found) {
  const std::optional<std::string> start = date_text(*bounds.start);
  const std::optional<std::string> end = date_text(*bounds.end);
  const std::optional<CalendarStep> step = bounds.step ? calendar_step(*bounds.step) : std::nullopt;
  if (!start || !end || !step || step->months) return std::nullopt;
  const std::int64_t* days = &step->amount;
  auto at = [](const std::string& text) {
    std::vector<Expression> args;
    args.push_back(make_string_literal(text));
    return date_time_call(std::move(args));
  };
  std::vector<Expression> args;
  args.push_back(make_column(found.column->name));
  std::string modifier = std::to_string(*days);
  if (*days > 0) modifier.insert(modifier.begin(), '+');
  modifier += " days";
  args.push_back(make_string_literal(std::move(modifier)));
  Expression next = date_time_call(std::move(args));
  const bool up = *days > 0;
  auto within_end = [&](Expression value) {
    return up ? make_binary<Kind::Lte>(std::move(value), at(*end))
              : make_binary<Kind::Gte>(std::move(value), at(*end));
  };
  Expression next_within = within_end(next);
  return series_table(at(*start), std::move(next), within_end(at(*start)), std::move(next_within),
                      *found.column, found.alias);
}

// A series of dates by days or months as DATETIME values, each the value
// before it plus the step, while it does not pass the end; none when the
// series is no such series. Refused past the target's cap on rows.
Result<std::optional<Expression>> date_add_series_table(const SeriesBounds& bounds, const Item& found,
                                                        const SeriesTarget& target) {
  const std::optional<std::string> start = date_text(*bounds.start);
  const std::optional<std::string> end = date_text(*bounds.end);
  const std::optional<CalendarStep> step = bounds.step ? calendar_step(*bounds.step) : std::nullopt;
  if (!start || !end || !step) return std::optional<Expression>();
  if (target.form.max_rows != 0 && most_date_rows(*start, *end, *step) > target.form.max_rows)
    return refuse("GENERATE_SERIES of more than " + std::to_string(target.form.max_rows) +
                      " rows in FROM (a recursive CTE stops there)",
                  std::string(dialect_name(target.dialect)));
  auto at = [](const std::string& text) {
    ast::Cast c;
    c.this_ = make_string_literal(text);
    c.to = ast::DataType(ast::DataType::Timestamp{});
    return Expression::make<Kind::Cast>(std::move(c));
  };
  ast::DateAddFunc add;
  add.this_ = make_column(found.column->name);
  add.interval = make_number_literal(step->amount);
  add.unit = step->months ? ast::IntervalUnit::Month : ast::IntervalUnit::Day;
  Expression next = Expression::make<Kind::DateAdd>(std::move(add));
  const bool up = step->amount > 0;
  auto within_end = [&](Expression value) {
    return up ? make_binary<Kind::Lte>(std::move(value), at(*end))
              : make_binary<Kind::Gte>(std::move(value), at(*end));
  };
  Expression next_within = within_end(next);
  return std::optional<Expression>(series_table(at(*start), std::move(next), within_end(at(*start)),
                                                std::move(next_within), *found.column, found.alias));
}

Result<std::optional<Expression>> series_source(const Expression& item, const SeriesTarget& target) {
  std::optional<Item> found = series_item(item, target.form.unnamed_column);
  if (!found) return std::optional<Expression>();
  const SeriesBounds bounds = *series_bounds(*found->series);
  const std::string where(dialect_name(target.dialect));
  const Expression* unsigned_step = bounds.step;
  if (unsigned_step && unsigned_step->is(Kind::Neg)) unsigned_step = &unsigned_step->get<Kind::Neg>().this_;
  const bool number_step = !unsigned_step || !unsigned_step->is(Kind::Interval);
  if (!number_step || !is_number_or_clock_series(*found->series)) {
    if (target.form.dates_as_day_texts) {
      if (std::optional<Expression> days = day_series_table(bounds, *found)) return days;
    } else {
      TW_TRY(std::optional<Expression> dates, date_add_series_table(bounds, *found, target));
      if (dates) return dates;
    }
    return refuse("GENERATE_SERIES of dates or times in FROM", where);
  }
  if (references_columns(*bounds.start) || references_columns(*bounds.end) ||
      (bounds.step && references_columns(*bounds.step)))
    return refuse(
        "GENERATE_SERIES in FROM with bounds that read columns (a series of each row needs LATERAL)", where);
  const Expression one = make_number_literal("1");
  const Expression& step = bounds.step ? *bounds.step : one;
  const std::optional<std::string> start_text = literal_number(*bounds.start);
  const std::optional<std::string> end_text = literal_number(*bounds.end);
  const std::optional<std::string> step_text = literal_number(step);
  int sign = 0;
  if (step_text) {
    const double s = std::strtod(step_text->c_str(), nullptr);
    if (s == 0) return refuse("GENERATE_SERIES with a step of zero", where);
    sign = s > 0 ? 1 : -1;
  }
  std::optional<ast::DataType> start_type;
  if (target.form.max_rows != 0 || target.form.typed_start) {
    if (!start_text || !end_text || !step_text)
      return refuse("GENERATE_SERIES in FROM whose bounds and step are not number literals", where);
    const double a = std::strtod(start_text->c_str(), nullptr);
    const double b = std::strtod(end_text->c_str(), nullptr);
    const double s = std::strtod(step_text->c_str(), nullptr);
    const double rows = (b - a) / s < 0 ? 0 : std::floor((b - a) / s + 1e-9) + 1;
    if (target.form.max_rows != 0 && rows > target.form.max_rows)
      return refuse("GENERATE_SERIES of more than " + std::to_string(target.form.max_rows) +
                        " rows in FROM (a recursive CTE stops there)",
                    where);
    const std::size_t scale = std::max(scale_of(*start_text), scale_of(*step_text));
    if (target.form.typed_start) {
      if (scale == 0) {
        start_type = ast::DataType(ast::DataType::BigInt{});
      } else {
        ast::DataType::Decimal d;
        d.precision = 38;
        d.scale = static_cast<std::uint32_t>(scale);
        start_type = ast::DataType(d);
      }
    }
  }
  Expression first = *bounds.start;
  if (start_type) {
    ast::Cast c;
    c.this_ = std::move(first);
    c.to = *start_type;
    first = Expression::make<Kind::Cast>(std::move(c));
  }
  const ast::Identifier& column = *found->column;
  Expression next = make_binary<Kind::Add>(make_column(column.name), step);
  Expression next_within = within(next, *bounds.end, step, sign);
  return std::optional<Expression>(series_table(std::move(first), std::move(next),
                                                within(*bounds.start, *bounds.end, step, sign),
                                                std::move(next_within), column, found->alias));
}

Result<Expression> number_series_sources(Expression node, const StatementContext& c) {
  const SeriesTarget target{c.write_kind(), normalization_features(c.write_kind()).recursive_series};
  if (!target.form.written) return node;
  auto& select = node.get<Kind::Select>();
  if (select.from) {
    for (Expression& item : select.from->expressions) {
      TW_TRY(std::optional<Expression> r, series_source(item, target));
      if (r) item = std::move(*r);
    }
  }
  for (ast::Join& join : select.joins) {
    TW_TRY(std::optional<Expression> r, series_source(join.this_, target));
    if (r) join.this_ = std::move(*r);
  }
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_number_series_sources){
    .name = "rewrite_number_series_sources",
    .stage = Stage::WriteSide,
    .after = {"name_postgres_series_columns",
              "an unaliased series of PostgreSQL's has its column named by then"},
    .action = Action::Node,
    .write = DialectSet{DialectType::MySQL, DialectType::TiDB, DialectType::SQLite},
    .node = number_series_sources,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
