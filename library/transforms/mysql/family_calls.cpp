/*
 * Rewrites function calls and aggregates of other dialects into expressions the MySQL family
 * reads. A call enters through the table lookup, which folds its name, checks its argument count
 * against the row found and only then hands it to one switch that builds the row's shape. Operands
 * are moved out of the old node into the new one, so a shape must read whatever it needs from an
 * operand before moving it. What no row covers comes back unchanged, while a known call with no
 * equivalent becomes a refusal naming the dialect. The aggregate and date arithmetic helpers
 * bypass the table and are called directly, and they share the cast and interval builders with the
 * shapes.
 */
#include "transforms/mysql/family_calls.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "text.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/format_tokens.h"
#include "transforms/interval_text.h"
#include "transforms/json_path_brackets.h"
#include "transforms/mysql/function_calls.h"
#include "transforms/refusal.h"
#include "transforms/shared/name_lookup.h"
#include "tree/build.h"

namespace tarnwick::mysql_family {

namespace {

using K = Kind;

ast::DataType custom_type(std::string name) { return ast::DataType{ast::DataType::Custom{std::move(name)}}; }

// TIME with six fractional digits. A plain TIME keeps none in MySQL, so a format that prints
// microseconds would find them already rounded away.
ast::DataType time6() {
  ast::DataType::Time t;
  t.precision = 6;
  return ast::DataType{t};
}

// Builds the function node by hand instead of through make_named_function so that the DISTINCT of
// the source call can be carried over.
Expression renamed(std::string_view name, std::vector<Expression> args, bool distinct) {
  ast::Function f = make_function(std::string(name), std::move(args));
  f.distinct = distinct;
  return Expression::make<K::Function>(std::move(f));
}

// The unit may be written as a text, as a bare word that was read as a column without a table, or
// as an identifier or variable node. A qualified column is a value and not a unit word, so it
// gives an empty view, as other nodes do. The view points into the expression, which must outlive
// it and must not be moved from meanwhile.
std::string_view unit_word(const Expression& e) {
  if (const std::string* s = string_literal_text(e)) return *s;
  if (const auto* c = e.get_if<K::Column>(); c && !c->table) return c->name.name;
  if (const auto* id = e.get_if<K::Identifier>()) return id->name;
  if (const auto* v = e.get_if<K::Var>()) return v->this_;
  return {};
}

Expression call1(std::string_view name, Expression x) {
  std::vector<Expression> args;
  args.push_back(std::move(x));
  return make_named_function(name, std::move(args));
}

Expression as_datetime(Expression x) { return plain_cast(std::move(x), custom_type("DATETIME")); }

// The DATE_FORMAT patterns that keep a timestamp down to a unit.
struct TruncPattern {
  // Compared with the unit word through word_equal.
  std::string_view unit;
  // The parts below the unit are fixed text in the pattern: 2024-08-15 13:47:09 under the minute
  // row gives 2024-08-15 13:47:00.
  std::string_view pattern;
};
// Day is missing because the DateTrunc shape handles it first, as DATE(x). Quarter and week are
// missing because no pattern can give their first day; they are computed below.
constexpr TruncPattern kTruncPatterns[] = {
    {"year", "%Y-01-01"},
    {"month", "%Y-%m-01"},
    {"hour", "%Y-%m-%d %H:00:00"},
    {"minute", "%Y-%m-%d %H:%i:00"},
    {"second", "%Y-%m-%d %H:%i:%s"},
};

// DATE_TRUNC(unit, x) as a DATETIME: the start of the year, month, hour,
// minute or second as a formatted text read back; the quarter as the
// year's first day plus its whole quarters; the week as the date less its
// days since Monday.
std::optional<Expression> truncated_datetime(const Expression& unit, const Expression& x) {
  // Nothing is moved here: x is copied into each place that needs it, since quarter and week use
  // it twice, and the unit word is a view into the unit expression.
  const std::string_view word = unit_word(unit);
  for (const TruncPattern& row : kTruncPatterns) {
    if (!word_equal(word, row.unit)) continue;
    std::vector<Expression> args;
    args.push_back(x);
    args.push_back(make_string_literal(std::string(row.pattern)));
    return as_datetime(make_named_function("DATE_FORMAT", std::move(args)));
  }
  // For 2024-08-15, MAKEDATE(2024, 1) is 2024-01-01 and QUARTER is 3, so 3 - 1 = 2 quarters are
  // added, giving 2024-07-01. Subtracting one keeps a date of the first quarter in January.
  if (word_equal(word, "quarter")) {
    std::vector<Expression> args;
    args.push_back(call1("YEAR", x));
    args.push_back(make_number_literal(std::int64_t{1}));
    Expression first_day = make_named_function("MAKEDATE", std::move(args));
    ast::Paren quarters;
    quarters.this_ = make_binary<K::Sub>(call1("QUARTER", x), make_number_literal(std::int64_t{1}));
    return as_datetime(make_binary<K::Add>(
        std::move(first_day),
        make_unit_interval(Expression::make<K::Paren>(std::move(quarters)), ast::IntervalUnit::Quarter)));
  }
  // WEEKDAY counts from Monday as 0. Thursday 2024-08-15 has WEEKDAY 3, so the result is Monday
  // 2024-08-12, and a Monday stays where it is. DATE drops the time of day first, which would
  // otherwise survive the subtraction.
  if (word_equal(word, "week")) {
    return as_datetime(make_binary<K::Sub>(call1("DATE", x),
                                           make_unit_interval(call1("WEEKDAY", x), ast::IntervalUnit::Day)));
  }
  // An unknown unit, or an expression that is no unit word, ends here, and the caller turns it
  // into a refusal.
  return std::nullopt;
}

// Accepts the same four spellings of a unit as unit_word, and is asked first so that a day
// truncation stays a DATE and is not cast to DATETIME.
bool is_day_word(const Expression& e) {
  std::string_view word;
  if (const std::string* s = string_literal_text(e)) {
    word = *s;
  } else if (const auto* c = e.get_if<K::Column>(); c && !c->table) {
    word = c->name.name;
  } else if (const auto* id = e.get_if<K::Identifier>()) {
    word = id->name;
  } else if (const auto* v = e.get_if<K::Var>()) {
    word = v->this_;
  } else {
    return false;
  }
  return word_equal(word, "day");
}

// Gives a literal path the leading $ that MySQL's JSON paths need. After the brackets are
// rewritten, a.b becomes $.a.b, [0] becomes $[0] without a dot, and a path already starting with $
// gets no second one. A path that is not a literal cannot be inspected and is passed on as it
// stands.
Expression json_path(Expression path) {
  const std::string* text = string_literal_text(path);
  if (!text) return path;
  std::string r = rewrite_json_path_brackets(*text);
  if (r.starts_with("$")) return make_string_literal(std::move(r));
  if (r.starts_with("[")) return make_string_literal("$" + r);
  return make_string_literal("$." + r);
}

// The DATETIME type a timestamp text needs for its fraction of a second.
std::string datetime_for(const Expression& e) {
  // A value that is not a literal shows no fraction to measure, so it takes the plain DATETIME.
  const std::string* text = string_literal_text(e);
  if (!text) return "DATETIME";
  const std::size_t dot = text->find('.');
  if (dot == std::string::npos) return "DATETIME";
  // Counts every character after the first dot. A text ending in .123 counts 3 and gives
  // DATETIME(3), and one ending in .1234 counts 4 and gives DATETIME(6). Without a precision MySQL
  // would round the fraction to whole seconds.
  std::size_t digits = 0;
  for (std::size_t i = dot + 1; i < text->size(); ++i) {
    // Count characters, not bytes: continuation bytes do not start one.
    if ((static_cast<unsigned char>((*text)[i]) & 0xC0) != 0x80) ++digits;
  }
  if (digits == 0) return "DATETIME";
  return digits <= 3 ? "DATETIME(3)" : "DATETIME(6)";
}

// Reads an unsigned number only when the entire literal is digits that fit 32 bits: 6 is read,
// while 1.5 stops at the dot, and 4294967296 overflows, so both give nothing.
std::optional<std::uint32_t> whole_number(const Expression& e) {
  const auto* literal = e.get_if<K::Literal>();
  const auto* n = literal ? std::get_if<ast::Literal::Number>(&literal->value) : nullptr;
  if (!n) return std::nullopt;
  std::uint32_t value = 0;
  const std::string& t = n->_0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (ec != std::errc{} || end != t.data() + t.size()) return std::nullopt;
  return value;
}

// Builds the replacement for a call whose argument count rewrite_call has already checked. The
// shapes index the arguments without testing again, so a row's least count must cover the highest
// argument its shape reads: 2 for Swap, 3 for ConvertTimezone. The references f and a point into
// call, which therefore has to stay in place until the new node is built.
Result<Expression> build(const CallRow& row, Expression call, std::string_view dialect) {
  ast::Function& f = call.get<K::Function>();
  std::vector<Expression>& a = f.args;
  const std::size_t n = a.size();
  switch (row.shape) {
    case Shape::Rename:
      return renamed(row.text, std::move(a), f.distinct);
    case Shape::RenameFirst:
      // Needs at least one argument: resize on an empty list would add a default expression
      // instead of dropping the surplus.
      a.resize(1);
      return renamed(row.text, std::move(a), f.distinct);
    case Shape::RenameNoArgs:
      return make_named_function(row.text, {});
    case Shape::Swap: {
      std::vector<Expression> args;
      args.push_back(std::move(a[1]));
      args.push_back(std::move(a[0]));
      return make_named_function(row.text, std::move(args));
    }
    case Shape::CharIndex: {
      // INSTR has no start position; LOCATE(substring, text, start) keeps it.
      if (n == 3) return make_named_function("LOCATE", std::move(a));
      // INSTR takes the text first and the substring second, so CHARINDEX('b', 'abc') becomes
      // INSTR('abc', 'b').
      std::vector<Expression> args;
      args.push_back(std::move(a[1]));
      args.push_back(std::move(a[0]));
      return make_named_function("INSTR", std::move(args));
    }
    case Shape::AppendTwo:
      a.push_back(make_number_literal(std::int64_t{2}));
      return make_named_function(row.text, std::move(a));
    case Shape::CurrentTimestamp:
      return Expression::make<K::CurrentTimestamp>(ast::CurrentTimestamp{});
    case Shape::CurrentTimestampP: {
      ast::CurrentTimestamp t;
      // An argument that is not a whole number leaves the precision unset instead of refusing the
      // call.
      if (n >= 1) t.precision = whole_number(a[0]);
      return Expression::make<K::CurrentTimestamp>(t);
    }
    case Shape::CurrentTime:
      return Expression::make<K::CurrentTime>(ast::CurrentTime{});
    case Shape::Coalesce: {
      return make_coalesce(std::move(a));
    }
    case Shape::IfNull: {
      ast::BinaryFunc b;
      b.this_ = std::move(a[0]);
      b.expression = std::move(a[1]);
      return Expression::make<K::IfNull>(std::move(b));
    }
    case Shape::Mod:
      return make_binary<K::Mod>(std::move(a[0]), std::move(a[1]));
    case Shape::Rand:
      return Expression::make<K::Rand>(ast::Rand{});
    case Shape::TimePart:
      return time_part(std::move(a[0]), row.text);
    case Shape::DateFormatWith: {
      std::vector<Expression> args;
      args.push_back(std::move(a[0]));
      args.push_back(make_string_literal(std::string(row.text)));
      return make_named_function("DATE_FORMAT", std::move(args));
    }
    // Turns DAYOFWEEK, where Sunday is 1, into a count from Monday as 0: Monday gives (2 + 5) % 7
    // = 0 and Sunday (1 + 5) % 7 = 6. The parentheses are needed because % binds tighter than +.
    case Shape::Weekday: {
      std::vector<Expression> args;
      args.push_back(std::move(a[0]));
      ast::Paren p;
      p.this_ = make_binary<K::Add>(make_named_function("DAYOFWEEK", std::move(args)),
                                    make_number_literal(std::int64_t{5}));
      return make_binary<K::Mod>(Expression::make<K::Paren>(std::move(p)),
                                 make_number_literal(std::int64_t{7}));
    }
    case Shape::TimeFormat: {
      std::vector<Expression> args;
      args.push_back(plain_cast(std::move(a[0]), time6()));
      args.push_back(std::move(a[1]));
      return make_named_function("DATE_FORMAT", std::move(args));
    }
    case Shape::DayInterval: {
      // A second argument that is already an interval must not be wrapped in another one. The call
      // then comes back whole, under its own name and not the row's.
      if (a[1].is(K::Interval)) return call;
      std::vector<Expression> args;
      args.push_back(std::move(a[0]));
      args.push_back(make_unit_interval(std::move(a[1]), ast::IntervalUnit::Day));
      return make_named_function(row.text, std::move(args));
    }
    case Shape::GroupConcat: {
      // GROUP_CONCAT(x, ',') would concatenate x and ',': the separator is
      // a clause of its own, and DISTINCT stays.
      ast::GroupConcatFunc g;
      g.this_ = std::move(a[0]);
      // With one argument the separator stays unset, so MySQL's own default, a comma, applies.
      if (n == 2) g.separator = std::move(a[1]);
      g.distinct = f.distinct;
      return Expression::make<K::GroupConcat>(std::move(g));
    }
    case Shape::DateTrunc: {
      // DATE(d) for the day; the other units as a DATETIME, as the source's
      // truncation gives a timestamp.
      if (is_day_word(a[0])) {
        std::vector<Expression> args;
        args.push_back(std::move(a[1]));
        return make_named_function("DATE", std::move(args));
      }
      // Refused instead of left alone, since MySQL has no DATE_TRUNC to fall back on.
      std::optional<Expression> truncated = truncated_datetime(a[0], a[1]);
      if (!truncated)
        return refuse(
            "DATE_TRUNC to a unit other than YEAR, QUARTER, MONTH, WEEK, DAY, HOUR, "
            "MINUTE or SECOND",
            std::string(dialect));
      return std::move(*truncated);
    }
    case Shape::Itself:
      return std::move(a[0]);
    case Shape::ShortenTimeFormat: {
      // Only a literal pattern can be shortened. It is compared before the assignment because
      // pattern points into the argument that is about to be replaced.
      if (const std::string* pattern = string_literal_text(a[1])) {
        std::string shorter = shorten_mysql_time_format(*pattern);
        if (shorter != *pattern) a[1] = make_string_literal(std::move(shorter));
      }
      return call;
    }
    case Shape::ConvertTimezone: {
      std::vector<Expression> args;
      args.push_back(std::move(a[2]));
      args.push_back(std::move(a[0]));
      args.push_back(std::move(a[1]));
      return make_named_function(row.text, std::move(args));
    }
    case Shape::JsonPath: {
      ast::JsonExtractFunc j;
      j.this_ = std::move(a[0]);
      j.path = json_path(std::move(a[1]));
      return Expression::make<K::JsonExtract>(std::move(j));
    }
    case Shape::TimeStrToTime: {
      // With a second argument only the first is kept, and TIMESTAMP reads it. A single argument
      // is cast instead, to a type wide enough for its fraction.
      if (n >= 2) {
        a.resize(1);
        return make_named_function("TIMESTAMP", std::move(a));
      }
      // The type has to be worked out before the argument is moved into the cast.
      std::string type = datetime_for(a[0]);
      return plain_cast(std::move(a[0]), custom_type(std::move(type)));
    }
    case Shape::JsonTextAtPath: {
      // JSON_EXTRACT gives a JSON value, in which a string still has its double quotes;
      // JSON_UNQUOTE takes them off, so "abc" comes out as abc.
      std::vector<Expression> args;
      args.push_back(make_named_function("JSON_EXTRACT", std::move(a)));
      return make_named_function("JSON_UNQUOTE", std::move(args));
    }
    case Shape::TokenFormat: {
      // DATE_FORMAT and STR_TO_DATE read %-codes: a pattern such as
      // 'YYYY-MM-DD' would be printed or matched as it stands. A pattern
      // with a token that has no code here is refused.
      const std::string* pattern = n == 2 ? string_literal_text(a[1]) : nullptr;
      std::optional<std::string> codes;
      if (pattern) codes = element_format_to_percent(*pattern, ElementNotation::Tokens, true);
      // One refusal covers three cases: a count other than two arguments, a pattern that is not a
      // literal, and a token without a code. Past this point there are two arguments, so a[1]
      // exists.
      if (!codes) return refuse(std::string(row.key) + " with this format", std::string(dialect));
      a[1] = make_string_literal(std::move(*codes));
      return renamed(row.text, std::move(a), false);
    }
    case Shape::NumberTrunc: {
      // TRUNCATE needs its digit count; a text second argument is a date
      // unit (TRUNC(d, 'MM')), which TRUNCATE does not read.
      if (n == 1) a.push_back(make_number_literal(std::int64_t{0}));
      // n is still the count from before the zero was appended, so only an argument the source
      // wrote is tested here.
      if (n == 2 && string_literal_text(a[1]))
        return refuse("TRUNC of a date to a unit", std::string(dialect));
      return renamed("TRUNCATE", std::move(a), f.distinct);
    }
    case Shape::Keep:
      return call;
  }
  // Each case above returns, so this is reached only for a value outside the enumerators, and the
  // call is then left unchanged.
  return call;
}

}  // namespace

Expression plain_cast(Expression x, ast::DataType to) {
  ast::Cast cast;
  cast.this_ = std::move(x);
  cast.to = std::move(to);
  return make_cast_node(std::move(cast));
}

// The outer cast makes a number of the formatted text: for 09:05:00 the format %H prints '09',
// which becomes 9.
Expression time_part(Expression x, std::string_view format) {
  std::vector<Expression> args;
  args.push_back(plain_cast(std::move(x), time6()));
  args.push_back(make_string_literal(std::string(format)));
  return plain_cast(make_named_function("DATE_FORMAT", std::move(args)), ast::DataType{ast::DataType::Int{}});
}

// Only name is folded; key has to be given in upper case already, or it never matches.
bool upper_name_is(std::string_view name, std::string_view key) { return FoldedName(name).view() == key; }

Result<Expression> rewrite_call(std::span<const CallRow> rows, Expression call, std::string_view dialect) {
  const ast::Function& f = call.get<K::Function>();
  const CallRow* row = find_keyed_row(rows, FoldedName(f.name).view());
  if (!row) return call;
  // The count is read before call is moved into build. The row points into the table and not into
  // the call, so it stays valid after the move.
  const std::size_t n = f.args.size();
  // An argument count outside the row's range means the call is not the one the row describes, so
  // it is left as written and not refused. This check is also what lets build index the arguments.
  if (n < row->least || (row->most != kAny && n > row->most)) return call;
  return build(*row, std::move(call), dialect);
}

// The ELSE 0 also catches a condition that is NULL: true, NULL, true adds up as 1 + 0 + 1 = 2.
Expression count_if_as_sum(ast::AggFunc count_if) {
  ast::Case c;
  c.whens.emplace_back(std::move(count_if.this_), make_number_literal(std::string("1")));
  c.else_ = make_number_literal(std::string("0"));
  ast::AggFunc sum;
  sum.this_ = Expression::make<K::Case>(std::move(c));
  sum.distinct = count_if.distinct;
  sum.filter = std::move(count_if.filter);
  return Expression::make<K::Sum>(std::move(sum));
}

// Repacks the generic aggregate as the record count_if_as_sum takes, so both spellings of COUNT_IF
// end in the same CASE. Only the first argument, the DISTINCT and the FILTER are carried over.
Expression aggregate_count_if_as_sum(Expression aggregate) {
  ast::AggregateFunction& a = aggregate.get<K::AggregateFunction>();
  if (a.args.empty() || !upper_name_is(a.name, "COUNT_IF")) return aggregate;
  ast::AggFunc count_if;
  count_if.this_ = std::move(a.args[0]);
  count_if.distinct = a.distinct;
  count_if.filter = std::move(a.filter);
  return count_if_as_sum(std::move(count_if));
}

Result<Expression> aggregate_as_call(Expression aggregate, std::string_view when_named, std::string_view name,
                                     std::string_view dialect) {
  ast::AggregateFunction& a = aggregate.get<K::AggregateFunction>();
  // The name is tested before the FILTER and LIMIT, so another aggregate that has either passes
  // through unchanged instead of being refused.
  if (a.args.empty() || !upper_name_is(a.name, when_named)) return aggregate;
  if (a.filter || a.limit)
    return refuse(std::string(when_named) + " with a FILTER or LIMIT", std::string(dialect));
  return renamed(name, std::move(a.args), a.distinct);
}

Expression make_unit_interval(Expression amount, ast::IntervalUnit unit) {
  ast::IntervalUnitSpec::Simple simple;
  simple.unit = unit;
  ast::Interval i;
  i.this_ = std::move(amount);
  i.unit = ast::IntervalUnitSpec{simple};
  return Expression::make<K::Interval>(std::move(i));
}

namespace {

// Both node kinds hold the same operand record, so the callers can edit a sum or a difference
// through one pointer. It points into the node and must not be used once that node is moved; any
// other kind gives null.
ast::BinaryOp* sum_operands(Expression& sum) {
  if (auto* add = sum.get_if<K::Add>()) return add;
  if (auto* sub = sum.get_if<K::Sub>()) return sub;
  return nullptr;
}

}  // namespace

// Takes the sum by reference and moves from it only on success, so that after an empty result the
// caller can still try the next rewrite on the same node.
std::optional<Expression> date_moved_by_days(Expression& sum) {
  ast::BinaryOp* op = sum_operands(sum);
  if (op == nullptr) return std::nullopt;
  const bool taken = sum.is(K::Sub);
  // Puts the date on the left, so 3 + date is handled as date + 3. A difference is not turned
  // round, since n - date is not date - n. The swap happens only when the test below will then
  // succeed, so a node that is not rewritten keeps its operand order.
  if (!taken && shown_date(op->right) && shows_day_count(op->left, false)) std::swap(op->left, op->right);
  if (!shown_date(op->left) || !shows_day_count(op->right, taken)) return std::nullopt;
  // The node keeps its kind, Add or Sub, and only the count changes: 2024-01-30 plus 3 becomes
  // 2024-01-30 + INTERVAL 3 DAY, which is 2024-02-02.
  op->right = make_unit_interval(std::move(op->right), ast::IntervalUnit::Day);
  return std::move(sum);
}

std::optional<Expression> time_of_day_moved(Expression& sum) {
  ast::BinaryOp* op = sum_operands(sum);
  if (op == nullptr) return std::nullopt;
  // An interval written first in a sum is moved to the right, because the left operand is the one
  // wrapped in TIMESTAMP below. As the swap already requires a time of day and an interval, the
  // next test cannot fail after it.
  if (sum.is(K::Add) && op->left.is(K::Interval) && shows_time_of_day(op->right))
    std::swap(op->left, op->right);
  if (!shows_time_of_day(op->left) || !op->right.is(K::Interval)) return std::nullopt;
  std::vector<Expression> day_and_time;
  // The day itself does not matter, since TIME discards it at the end; it only gives the move room
  // to cross midnight. 02:00 less 3 hours becomes 1999-12-31 23:00, so the result is 23:00:00, and
  // 23:00 plus 2 hours gives 01:00:00.
  day_and_time.push_back(make_string_literal("2000-01-01"));
  day_and_time.push_back(std::move(op->left));
  op->left = make_function_expression("TIMESTAMP", std::move(day_and_time));
  std::vector<Expression> moment;
  // The left operand has to be replaced before this move, because op points into sum.
  moment.push_back(std::move(sum));
  return make_function_expression("TIME", std::move(moment));
}

}  // namespace tarnwick::mysql_family
