// Arms of the second half for month and timestamp arithmetic and interval
// construction: ADD_MONTHS, TIMESTAMP_ADD / DATETIME_ADD / TIME_ADD, their
// _SUB forms, and MAKE_INTERVAL.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/other_scalar_arms.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::other_scalar {

namespace {
using K = Kind;
using DT = ast::DataType;
using U = ast::IntervalUnit;

// Which of the three names a timestamp arithmetic call uses.
enum class Clock : std::uint8_t { Timestamp, Datetime, Time };
// Only the start of the name is compared, so the _ADD and _SUB forms take the same path:
// TIMESTAMP_SUB matches on its first nine characters and DATETIME_ADD on its first eight. Whatever
// matches neither prefix, such as TIME_ADD, counts as Time.
Clock clock_of(std::string_view name) {
  if (word_equal(name.substr(0, std::min<std::size_t>(name.size(), 9)), "TIMESTAMP")) return Clock::Timestamp;
  if (word_equal(name.substr(0, std::min<std::size_t>(name.size(), 8)), "DATETIME")) return Clock::Datetime;
  return Clock::Time;
}

// A TIMESTAMP literal as CAST('text' AS TIMESTAMP [WITH TIME ZONE]).
Expression cast_timestamp_literal(Expression e, bool zoned) {
  return cast_literal_of(std::move(e), kTimestampLiteral, timestamp_type(zoned));
}

// Both directions fill the same DateAddFunc record, and only the node kind tells them apart. A
// kind other than DateSub yields a DateAdd.
Expression date_node(Kind kind, Expression x, Expression amount, U unit) {
  ast::DateAddFunc d;
  d.this_ = std::move(x);
  d.interval = std::move(amount);
  d.unit = unit;
  return kind == K::DateSub ? Expression::make<K::DateSub>(std::move(d))
                            : Expression::make<K::DateAdd>(std::move(d));
}

// amount * -1; a compound amount keeps its parentheses.
Expression negated(Expression amount) {
  // The factor is built as a Neg node over the literal 1, so an amount of 5 becomes 5 * -1 and a +
  // b becomes (a + b) * -1. Without the parentheses the factor would apply to b alone.
  ast::UnaryOp neg;
  neg.this_ = make_number_literal(std::int64_t{1});
  return make_binary<K::Mul>(paren_if_arithmetic(std::move(amount)),
                             Expression::make<K::Neg>(std::move(neg)));
}

// MySQL's TIMESTAMP(x) around the value, unless it already is one.
Expression mysql_timestamp_value(Expression x) {
  // A value that is already a TIMESTAMP call is returned as it is, so the wrapper is not nested in
  // itself.
  if (const auto* f = x.get_if<K::Function>(); f && word_equal(f->name, "TIMESTAMP")) return x;
  if (const std::string* t = literal_text_of(x, kTimestampLiteral))
    return fresh("TIMESTAMP", make_string_literal(*t));
  return fresh("TIMESTAMP", std::move(x));
}

// Shared body of the add and subtract arms. It splits the second argument into amount and unit,
// then tries the target's call styles and feature flags in order. The first match returns, so x
// and s.amount are moved at most once into a result, and reordering the tests changes the output
// of a target that meets several of them.
Result<Expression> clock_arithmetic(ast::Function f, const NormalizationContext& c, bool subtract) {
  if (f.args.size() != 2) return rebuilt_call(std::move(f));
  const Clock clock = clock_of(f.name);
  const bool zoned_name = f.name.size() > 8 && clock == Clock::Timestamp;
  Expression x = std::move(f.args[0]);
  // The amount and the unit travel separately from here on, because some targets take the unit as
  // an argument of its own while others want it inside an interval or a date node.
  IntervalSplit s = split_interval_argument(std::move(f.args[1]));
  const Kind date_kind = subtract ? K::DateSub : K::DateAdd;
  const std::string_view n = interval_unit_name(s.unit);
  if (writes_date_calls(c, DateCallStyle::DateAddIntervalNodes)) {
    if (clock == Clock::Timestamp) x = mysql_timestamp_value(std::move(x));
    return date_node(date_kind, std::move(x), std::move(s.amount), s.unit);
  }
  if (writes_date_calls(c, DateCallStyle::DateaddOfTimestamps)) {
    // TIMESTAMPADD serves both directions here, so a subtraction is carried by the sign of the
    // amount: taking away 5 days adds 5 * -1 days.
    Expression amount = subtract ? negated(std::move(s.amount)) : std::move(s.amount);
    return fresh("TIMESTAMPADD", unit_identifier(n), std::move(amount),
                 cast_timestamp_literal(std::move(x), zoned_name));
  }
  if (writes_date_calls(c, DateCallStyle::IntervalValueSums)) {
    // The cast depends on the name called: a TIMESTAMP literal gets the zoned type under a
    // TIMESTAMP name, a string literal under a DATETIME name is cast to a timestamp, and a Time
    // operand is left untouched.
    if (clock == Clock::Timestamp) x = cast_timestamp_literal(std::move(x), zoned_name);
    if (clock == Clock::Datetime) x = cast_string_literal_to_timestamp(std::move(x));
    return date_node(date_kind, std::move(x), std::move(s.amount), s.unit);
  }
  const NormalizationFeatures& t = target_row(c);
  if (!subtract) {
    // On addition the interval form is limited to DATETIME names; a TIMESTAMP name goes on to the
    // tests below. The subtraction counterpart further down covers both.
    if (t.datetime_arithmetic_as_interval && clock == Clock::Datetime) {
      return make_binary<K::Add>(std::move(x), unit_interval(std::move(s.amount), s.unit));
    }
    if (t.datetime_add_as_timestampadd && clock == Clock::Datetime) {
      return fresh("TIMESTAMPADD", unit_identifier(n), std::move(s.amount), std::move(x));
    }
    if (c.to(norm::kSparkDatabricks)) {
      if (clock == Clock::Timestamp) x = cast_timestamp_literal(std::move(x), false);
      return fresh("DATE_ADD", unit_identifier(n), std::move(s.amount), std::move(x));
    }
    return date_node(date_kind, std::move(x), std::move(s.amount), s.unit);
  }
  // Time is kept out of the interval subtraction and ends up in a DateSub node, unless the Spark
  // branch takes it first.
  if (t.datetime_arithmetic_as_interval && clock != Clock::Time) {
    if (clock == Clock::Timestamp) x = cast_timestamp_literal(std::move(x), false);
    return make_binary<K::Sub>(std::move(x), unit_interval(std::move(s.amount), s.unit));
  }
  if (c.to(norm::kSparkDatabricks)) {
    // The subtraction is written as an addition with the amount negated, so 3 hours become 3 * -1.
    return fresh("TIMESTAMPADD", unit_identifier(n), negated(std::move(s.amount)), std::move(x));
  }
  return date_node(date_kind, std::move(x), std::move(s.amount), s.unit);
}

// The unit word of a MAKE_INTERVAL argument: positions count year, month,
// day, hour, minute, second.
constexpr std::array<std::string_view, 6> kMakeIntervalPositions{"year", "month",  "day",
                                                                 "hour", "minute", "second"};

// Sort key for named MAKE_INTERVAL arguments: day 0, hour 1, minute 2, second 3. Every other name,
// year and month included, shares rank 4 and so lands after second.
int make_interval_part_rank(std::string_view name) {
  static constexpr std::array<std::string_view, 4> kRanked{"day", "hour", "minute", "second"};
  for (std::size_t i = 0; i < kRanked.size(); ++i) {
    if (word_equal(name, kRanked[i])) return static_cast<int>(i);
  }
  return 4;
}

// A number literal (or its negation) as its text.
std::optional<std::string> number_amount_text(const Expression& e) {
  if (const std::string* t = number_text(e)) return *t;
  // The sign is put back in front of the digits, so -5, parsed as a Neg over 5, gives the text
  // "-5". Anything else, such as a column or a sum, gives nullopt, which the caller treats as not
  // writable.
  if (const auto* neg = e.get_if<K::Neg>()) {
    if (const std::string* t = number_text(neg->this_)) return "-" + *t;
  }
  return std::nullopt;
}

}  // namespace

// Expects exactly a date and a month count. For example, ADD_MONTHS(d, 3) turns into
// DATEADD(MONTH, 3, d), d plus a 3 month interval, or DATE_ADD('MONTH', 3, d), depending on the
// target.
Result<Expression> add_months_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() != 2) return rebuilt_call(std::move(f));
  // These are references into f.args, not moved values: the branches that keep ADD_MONTHS pass the
  // whole argument list on, so nothing may be moved out before a branch is chosen.
  Expression& x = f.args[0];
  Expression& n = f.args[1];
  if (writes_date_calls(c, DateCallStyle::DateaddOfTimestamps)) {
    // When source and target are the same pair, the call keeps its own name instead of being
    // turned into DATEADD.
    if (c.same_pair()) return fresh_call("ADD_MONTHS", std::move(f.args));
    return fresh("DATEADD", unit_identifier("MONTH"), std::move(n), std::move(x));
  }
  if (writes_date_calls(c, DateCallStyle::IntervalValueSums))
    return make_binary<K::Add>(std::move(x), unit_interval(std::move(n), U::Month));
  // The unit is a string literal here, whereas the DATEADD forms take it as a bare identifier.
  if (c.to(norm::kTrinoFamily))
    return fresh("DATE_ADD", make_string_literal("MONTH"), std::move(n), std::move(x));
  if (target_row(c).dateadd_casts_text_to_datetime2) {
    return fresh("DATEADD", unit_identifier("MONTH"), std::move(n),
                 cast_string_literal_to_datetime2(std::move(x)));
  }
  return fresh_call("ADD_MONTHS", std::move(f.args));
}

Result<Expression> timestamp_add_arm(ast::Function f, const NormalizationContext& c) {
  return clock_arithmetic(std::move(f), c, false);
}

Result<Expression> timestamp_sub_arm(ast::Function f, const NormalizationContext& c) {
  return clock_arithmetic(std::move(f), c, true);
}

// Every part is carried: positions past the second are days, hours,
// minutes and seconds; an amount that is no number literal cannot be
// written in interval text and is refused.
Result<Expression> make_interval_arm(ast::Function f, const NormalizationContext& c) {
  // Interval text is assembled from the parts in the order written: (1, 2, day => 3) gives "1 year
  // 2 month 3 day", with ", " between the parts for the targets that want commas.
  if (target_row(c).make_interval_as_interval_text) {
    std::string text;
    const std::string_view separator = writes_date_calls(c, DateCallStyle::DateaddOfTimestamps) ? ", " : " ";
    std::size_t position = 0;
    bool readable = true;
    // The loop only reads the arguments, which leaves f whole for rebuilt_call if a part turns out
    // not to be writable.
    for (const Expression& a : f.args) {
      std::string_view unit;
      const Expression* value = &a;
      // A named part brings its own unit and does not advance position, so only unnamed arguments
      // use up the year-to-second slots. A seventh unnamed one has no slot and makes the call
      // unreadable.
      if (const auto* named = a.get_if<K::NamedArgument>()) {
        unit = named->name.name;
        value = &named->value_;
      } else if (position < kMakeIntervalPositions.size()) {
        unit = kMakeIntervalPositions[position++];
      } else {
        readable = false;
        break;
      }
      std::optional<std::string> amount = number_amount_text(*value);
      if (!amount) {
        readable = false;
        break;
      }
      if (!text.empty()) text += separator;
      text += *amount + " " + std::string(unit);
    }
    if (!readable) {
      // If the refusal does not end the arm here, the original call is passed on rather than an
      // interval lacking some of its parts.
      TW_CHECK(refuse(c, "BigQuery MAKE_INTERVAL with a part that is not a number literal"));
      return rebuilt_call(std::move(f));
    }
    // A call without arguments still needs a valid interval text, so it becomes a zero interval.
    if (text.empty()) text = "0 day";
    ast::Interval iv;
    iv.this_ = make_string_literal(std::move(text));
    return Expression::make<K::Interval>(std::move(iv));
  }
  if (!writes_date_calls(c, DateCallStyle::DatetimeIntervalCalls))
    return fresh_call("MAKE_INTERVAL", std::move(f.args));
  std::vector<Expression> out;
  std::vector<Expression> named;
  // Unnamed arguments keep their order and go first, since their position gives their meaning;
  // named ones are collected apart for sorting.
  for (Expression& a : f.args) (a.is(K::NamedArgument) ? named : out).push_back(std::move(a));
  // The sort has to be stable because several names share rank 4: second, year, month, day comes
  // out as day, second, year, month, with year still ahead of month.
  std::stable_sort(named.begin(), named.end(), [](const Expression& a, const Expression& b) {
    return make_interval_part_rank(a.get<K::NamedArgument>().name.name) <
           make_interval_part_rank(b.get<K::NamedArgument>().name.name);
  });
  for (Expression& a : named) out.push_back(std::move(a));
  return fresh_call("MAKE_INTERVAL", std::move(out));
}

}  // namespace tarnwick::other_scalar
