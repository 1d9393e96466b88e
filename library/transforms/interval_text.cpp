/*
 * Reads SQL intervals into amounts with units, and judges from an expression's form alone whether
 * it gives a date, a timestamp, a time of day or a count of days. interval_parts sends a node
 * without a unit to text_parts and one with a unit span to span_parts, and handles a single unit
 * itself. shown_date asks temporal_operand first, then looks through wrappers and date arithmetic,
 * where the other operand goes to interval_parts or shows_day_count. No state is kept between
 * calls. An unrecognised form gives nothing, Unknown or false, which means "not known" rather than
 * "known to be otherwise".
 */
#include "transforms/interval_text.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "text.h"
#include "tokens/unit_words.h"
#include "tree/build.h"
#include "tree/choice_branches.h"
#include "tree/kind_set.h"

namespace tarnwick {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

using Unit = ast::IntervalUnit;

// One row of kTextUnits. The view points at a string literal, so a row owns no memory.
struct UnitWord {
  std::string_view word;
  Unit unit;
};

// The unit words of an interval text; single letters are left out, as the
// dialects read them differently ('m' is a minute or a month).
constexpr std::array kTextUnits = {
    UnitWord{"year", Unit::Year},     UnitWord{"years", Unit::Year},      UnitWord{"yr", Unit::Year},
    UnitWord{"yrs", Unit::Year},      UnitWord{"quarter", Unit::Quarter}, UnitWord{"quarters", Unit::Quarter},
    UnitWord{"month", Unit::Month},   UnitWord{"months", Unit::Month},    UnitWord{"mon", Unit::Month},
    UnitWord{"mons", Unit::Month},    UnitWord{"week", Unit::Week},       UnitWord{"weeks", Unit::Week},
    UnitWord{"day", Unit::Day},       UnitWord{"days", Unit::Day},        UnitWord{"hour", Unit::Hour},
    UnitWord{"hours", Unit::Hour},    UnitWord{"hr", Unit::Hour},         UnitWord{"hrs", Unit::Hour},
    UnitWord{"minute", Unit::Minute}, UnitWord{"minutes", Unit::Minute},  UnitWord{"min", Unit::Minute},
    UnitWord{"mins", Unit::Minute},   UnitWord{"second", Unit::Second},   UnitWord{"seconds", Unit::Second},
    UnitWord{"sec", Unit::Second},    UnitWord{"secs", Unit::Second},
};

// An empty word matches no row, so a number at the end of a text with no unit after it ends up
// refused in text_parts.
std::optional<Unit> text_unit(std::string_view word) {
  for (const UnitWord& u : kTextUnits) {
    if (word_equal(word, u.word)) return u.unit;
  }
  return std::nullopt;
}

// Takes a text only when all of it is one 64-bit whole number. '1.5' stops the parse at the point,
// and a number too large sets an error; both give nothing.
std::optional<std::int64_t> whole_number(std::string_view text) {
  // from_chars accepts a leading minus but not a plus, so the plus is dropped first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Returns a pointer into the node's own text, valid only while `e` lives and is unchanged.
// `number` chooses which literal kind is wanted; the other kind gives null.
const std::string* literal_text(const Expression& e, bool number) {
  const auto* lit = e.get_if<Kind::Literal>();
  if (!lit) return nullptr;
  if (number) {
    if (const auto* n = std::get_if<ast::Literal::Number>(&lit->value)) return &n->_0;
    return nullptr;
  }
  if (const auto* s = std::get_if<ast::Literal::String>(&lit->value)) return &s->_0;
  return nullptr;
}

// Reads number and unit in turn until the text ends: '1 day 2 hours' gives (1, Day) and (2, Hour).
// A blank must part the two, so '5days' is one word, fails as a number and refuses the whole text.
std::optional<std::vector<IntervalPart>> text_parts(std::string_view text) {
  std::vector<IntervalPart> parts;
  std::size_t i = 0;
  for (;;) {
    while (i < text.size() && is_blank(text[i])) ++i;
    if (i == text.size()) break;
    std::size_t start = i;
    while (i < text.size() && !is_blank(text[i])) ++i;
    const std::optional<std::int64_t> value = whole_number(text.substr(start, i - start));
    // One bad word drops the parts already read, since a partial list would stand for a different
    // interval.
    if (!value) return std::nullopt;
    while (i < text.size() && is_blank(text[i])) ++i;
    start = i;
    while (i < text.size() && !is_blank(text[i])) ++i;
    const std::optional<Unit> unit = text_unit(text.substr(start, i - start));
    if (!unit) return std::nullopt;
    // The literal is built from the parsed number, so it and `value` agree.
    parts.push_back({make_number_literal(*value), *unit, *value});
  }
  // An empty or blank text reaches this point with no parts and is refused, so a list that is
  // returned holds at least one.
  if (parts.empty()) return std::nullopt;
  return parts;
}

// Tests the shape of the first ten characters, not the range of month or day. Whatever follows
// them is left to the caller, which tells a date from a timestamp by the length.
bool date_shaped(std::string_view t) {
  auto digits = [&](std::size_t from, std::size_t n) {
    for (std::size_t k = from; k < from + n; ++k) {
      if (k >= t.size() || t[k] < '0' || t[k] > '9') return false;
    }
    return true;
  };
  // The length test must come first, as t[4] and t[7] are read without a check of their own.
  return t.size() >= 10 && digits(0, 4) && t[4] == '-' && digits(5, 2) && t[7] == '-' && digits(8, 2);
}

// Matches an unquoted call against up to three names; callers with more names chain several calls.
// A quoted name is refused, since it may be a user's own function. An empty `b` or `c` is an
// unused slot.
bool named_call(const Expression& e, std::string_view a, std::string_view b = {}, std::string_view c = {}) {
  const auto* f = e.get_if<Kind::Function>();
  if (!f || f->quoted) return false;
  return word_equal(f->name, a) || (!b.empty() && word_equal(f->name, b)) ||
         (!c.empty() && word_equal(f->name, c));
}

}  // namespace

std::optional<std::pair<Expression, std::uint8_t>> split_interval_text(std::string_view text) {
  std::string_view words[2];
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < text.size() && count < 2) {
    while (i < text.size() && is_blank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !is_blank(text[i])) ++i;
    // Trailing blanks produce no word: for '5 ' the second pass finds nothing between start and i,
    // count stays 1 and the text is refused.
    if (i > start) words[count++] = text.substr(start, i - start);
  }
  if (count < 2) return std::nullopt;
  const std::uint8_t unit = interval_unit_from_text(words[1]);
  if (unit == kNoIntervalUnit) return std::nullopt;
  // The first word is copied into the literal as it stands, with no check that it is a number, so
  // the result does not depend on the life of `text`.
  Expression literal =
      Expression::make<Kind::Literal>(ast::Literal(ast::Literal::String{std::string(words[0])}));
  return std::make_pair(std::move(literal), unit);
}

// The parts of a unit span (HOUR TO MINUTE, MySQL's HOUR_MINUTE) whose text
// gives every unit of the span, in order, with any separators between the
// numbers and one sign before them ('1:30', '-1 2:30'); nothing for a text
// that leaves units out, which the dialects read differently.
std::optional<std::vector<IntervalPart>> span_parts(const ast::IntervalSpan& span, const Expression& amount) {
  // Ordered from largest to smallest, so the units of a span are the neighbouring entries from
  // `first` to `last`. Week and quarter are absent, and a span that names them is refused.
  static constexpr Unit kOrder[] = {Unit::Year, Unit::Month,  Unit::Day,
                                    Unit::Hour, Unit::Minute, Unit::Second};
  // The array size marks a unit that was not found. A missing `first` then fails the first >= last
  // test below, as does a reversed span or one that names the same unit twice.
  std::size_t first = std::size(kOrder);
  std::size_t last = std::size(kOrder);
  for (std::size_t i = 0; i < std::size(kOrder); ++i) {
    if (kOrder[i] == span.this_) first = i;
    if (kOrder[i] == span.expression) last = i;
  }
  // Years and months do not span into days.
  if (first >= last || last == std::size(kOrder) || (first < 2 && last >= 2)) return std::nullopt;
  const std::string* text = literal_text(amount, false);
  if (!text) return std::nullopt;
  std::string_view t = *text;
  while (!t.empty() && is_blank(t.front())) t.remove_prefix(1);
  // The one leading sign applies to every number: '-1 2:30' as DAY TO MINUTE gives -1 day, -2
  // hours and -30 minutes.
  bool negative = false;
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  std::vector<std::int64_t> numbers;
  for (std::size_t i = 0; i < t.size();) {
    // Past the leading sign a hyphen is a separator, so '1-2' as YEAR TO MONTH is 1 year and 2
    // months. Any other character, such as the point of a fraction, refuses the text.
    if (t[i] < '0' || t[i] > '9') {
      if (t[i] != ':' && t[i] != '-' && !is_blank(t[i])) return std::nullopt;
      ++i;
      continue;
    }
    std::size_t start = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    const std::optional<std::int64_t> n = whole_number(t.substr(start, i - start));
    // The run holds digits alone, so this fails only on overflow. The number is not negative, so
    // negating it below cannot overflow.
    if (!n) return std::nullopt;
    numbers.push_back(negative ? -*n : *n);
  }
  // HOUR TO MINUTE has first 3 and last 4, so it needs two numbers and '1:30' fits. The same text
  // as HOUR TO SECOND would need three and is refused.
  if (numbers.size() != last - first + 1) return std::nullopt;
  std::vector<IntervalPart> parts;
  for (std::size_t i = 0; i < numbers.size(); ++i)
    parts.push_back({make_number_literal(numbers[i]), kOrder[first + i], numbers[i]});
  return parts;
}

std::optional<std::vector<IntervalPart>> interval_parts(const Expression& interval) {
  const auto* i = interval.get_if<Kind::Interval>();
  if (!i || !i->this_) return std::nullopt;
  // Without a unit keyword the units must stand in the text itself, so an amount that is not a
  // string literal has nothing to read.
  if (!i->unit) {
    const std::string* text = literal_text(*i->this_, false);
    if (!text) return std::nullopt;
    return text_parts(*text);
  }
  if (const auto* span = std::get_if<ast::IntervalUnitSpec::Span>(&i->unit->value))
    return span_parts(span->_0, *i->this_);
  const auto* simple = std::get_if<ast::IntervalUnitSpec::Simple>(&i->unit->value);
  if (!simple) return std::nullopt;
  // Only these units pass; a finer or special unit gives nothing, so users of the parts need not
  // handle it.
  switch (simple->unit) {
    case Unit::Year:
    case Unit::Quarter:
    case Unit::Month:
    case Unit::Week:
    case Unit::Day:
    case Unit::Hour:
    case Unit::Minute:
    case Unit::Second:
      break;
    default:
      return std::nullopt;
  }
  std::vector<IntervalPart> parts;
  const Expression& amount = *i->this_;
  const std::string* text = literal_text(amount, true);
  // A quoted amount counts as much as a bare one: INTERVAL '1' MONTH and INTERVAL 1 MONTH give the
  // same part.
  if (!text) text = literal_text(amount, false);
  if (text) {
    const std::optional<std::int64_t> value = whole_number(*text);
    // A fraction or an overflowing amount is refused here and does not fall through to the
    // expression case below.
    if (!value) return std::nullopt;
    parts.push_back({make_number_literal(*value), simple->unit, *value});
    return parts;
  }
  if (amount.is(Kind::Literal)) return std::nullopt;
  // A column or other expression is kept as the amount with an empty `value`, so callers must test
  // `value` before they use it.
  parts.push_back({amount, simple->unit, std::nullopt});
  return parts;
}

// Looks at the node itself and not through parentheses, MIN or subqueries; shown_date adds those.
// Literals and casts are settled in their own branches, and the tests after them serve the current
// date and time forms.
TemporalOperand temporal_operand(const Expression& e) {
  using T = TemporalOperand;
  if (const auto* lit = e.get_if<Kind::Literal>()) {
    if (std::holds_alternative<ast::Literal::Date>(lit->value)) return T::Date;
    if (std::holds_alternative<ast::Literal::Timestamp>(lit->value) ||
        std::holds_alternative<ast::Literal::Datetime>(lit->value))
      return T::Timestamp;
    if (const auto* s = std::get_if<ast::Literal::String>(&lit->value); s && date_shaped(s->_0))
      return s->_0.size() == 10 ? T::Date : T::Timestamp;
    return T::Unknown;
  }
  if (const auto* c = e.get_if<Kind::Cast>()) {
    if (std::holds_alternative<ast::DataType::Date>(c->to.value)) return T::Date;
    if (std::holds_alternative<ast::DataType::Timestamp>(c->to.value)) return T::Timestamp;
    // DATETIME, or DATETIME(n) with its fraction of a second.
    if (const auto* custom = std::get_if<ast::DataType::Custom>(&c->to.value);
        custom &&
        (word_equal(custom->name, "DATETIME") ||
         (custom->name.size() > 9 && word_equal(std::string_view(custom->name).substr(0, 9), "DATETIME("))))
      return T::Timestamp;
    return T::Unknown;
  }
  if (e.is(Kind::CurrentDate)) return T::Date;
  if (e.is(Kind::CurrentTimestamp) || e.is(Kind::CurrentDatetime)) return T::Timestamp;
  // The current date or time may be a node of its own kind or a plain function call, so both forms
  // are tested.
  if (named_call(e, "CURRENT_DATE", "CURDATE")) return T::Date;
  if (named_call(e, "NOW", "CURRENT_TIMESTAMP", "LOCALTIMESTAMP")) return T::Timestamp;
  return T::Unknown;
}

namespace {

// A value given in place of a date that leaves the date's type: NULL, or a
// date.
bool date_or_null(const Expression& e) { return e.is(Kind::Null) || shown_date(e); }

// The whole days or more of an INTERVAL node (INTERVAL n DAY, '2 MONTH').
bool whole_days_interval(const Expression& e) {
  // Judges by the units alone, so INTERVAL n DAY passes although n is not known. '1 day 2 hours'
  // fails on its hour, because hours can move a date off midnight.
  if (!e.is(Kind::Interval)) return false;
  const std::optional<std::vector<IntervalPart>> parts = interval_parts(e);
  if (!parts || parts->empty()) return false;
  for (const IntervalPart& p : *parts) {
    switch (p.unit) {
      case Unit::Year:
      case Unit::Quarter:
      case Unit::Month:
      case Unit::Week:
      case Unit::Day:
        break;
      default:
        return false;
    }
  }
  return true;
}

}  // namespace

bool shown_date(const Expression& e) {
  if (temporal_operand(e) == TemporalOperand::Date) return true;
  // DATE(x), and SQLite's date(d, modifiers) written for a date moved.
  if (named_call(e, "DATE")) return true;
  if (const auto* paren = e.get_if<Kind::Paren>()) return shown_date(paren->this_);
  if (const auto* m = e.get_if<Kind::Min>()) return shown_date(m->this_);
  if (const auto* m = e.get_if<Kind::Max>()) return shown_date(m->this_);
  // An empty result means the helper gave no verdict and the tests go on; otherwise its answer is
  // final.
  if (const std::optional<bool> shown = choice_branches_show(e, date_or_null)) return *shown;
  // A scalar subquery's value is its one output column's.
  if (const auto* sub = e.get_if<Kind::Subquery>()) {
    const auto* select = sub->this_.get_if<Kind::Select>();
    // With several output columns, or none, there is no single value to judge.
    if (!select || select->expressions.size() != 1) return false;
    const Expression* x = &select->expressions.front();
    if (const auto* alias = x->get_if<Kind::Alias>()) x = &alias->this_;
    return shown_date(*x);
  }
  if (e.is(Kind::Add) || e.is(Kind::Sub)) {
    const bool taken = e.is(Kind::Sub);
    const ast::BinaryOp& op = taken ? e.get<Kind::Sub>() : e.get<Kind::Add>();
    // A date less a date is a count of days, not a date: shows_day_count refuses the right-hand
    // date, so the whole is not shown as one.
    if (shown_date(op.left) && (whole_days_interval(op.right) || shows_day_count(op.right, taken)))
      return true;
    // Addition works in either order, so 5 + d is a date. Subtraction does not, so 5 - d never
    // reaches the swapped test.
    return !taken && shown_date(op.right) &&
           (whole_days_interval(op.left) || shows_day_count(op.left, false));
  }
  return false;
}

// Parentheses are not looked through; the node itself must be the literal or the cast.
bool shows_time_of_day(const Expression& e) {
  if (const auto* lit = e.get_if<Kind::Literal>())
    return std::holds_alternative<ast::Literal::Time>(lit->value);
  const auto* c = e.get_if<Kind::Cast>();
  return c && std::holds_alternative<ast::DataType::Time>(c->to.value);
}

// `taken` is passed down unchanged through signs, parentheses, aggregates and subqueries, so a
// bare column inside them is still refused when subtracted.
bool shows_day_count(const Expression& e, bool taken) {
  if (const auto* neg = e.get_if<Kind::Neg>()) return shows_day_count(neg->this_, taken);
  if (const auto* paren = e.get_if<Kind::Paren>()) return shows_day_count(paren->this_, taken);
  if (const auto* lit = e.get_if<Kind::Literal>())
    return std::holds_alternative<ast::Literal::Number>(lit->value);
  // A cast settles the answer by its target type alone, whatever it is applied to.
  if (const auto* cast = e.get_if<Kind::Cast>())
    return cast->to.is<ast::DataType::Int>() || cast->to.is<ast::DataType::BigInt>() ||
           cast->to.is<ast::DataType::SmallInt>() || cast->to.is<ast::DataType::TinyInt>();
  // A count, a length or a position is a number whatever the operands.
  static constexpr KindSet kCounts{Kind::Count,     Kind::Length,     Kind::ByteLength, Kind::StrPosition,
                                   Kind::Ascii,     Kind::Unicode,    Kind::Sign,       Kind::JsonArrayLength,
                                   Kind::ArraySize, Kind::Cardinality};
  if (kCounts.has(e.kind())) return true;
  if (named_call(e, "CHAR_LENGTH", "CHARACTER_LENGTH", "OCTET_LENGTH") ||
      named_call(e, "LENGTH", "ASCII", "ORD") || named_call(e, "STRPOS", "INSTR", "LOCATE") ||
      named_call(e, "JSON_ARRAY_LENGTH", "JSON_LENGTH", "CARDINALITY") || named_call(e, "UNICODE"))
    return true;
  if (const auto* m = e.get_if<Kind::Min>()) return shows_day_count(m->this_, taken);
  if (const auto* m = e.get_if<Kind::Max>()) return shows_day_count(m->this_, taken);
  if (const auto* m = e.get_if<Kind::Sum>()) return shows_day_count(m->this_, taken);
  // A window function is judged by the function it wraps, so a COUNT with an OVER clause still
  // shows a count.
  if (const auto* w = e.get_if<Kind::WindowFunction>()) return shows_day_count(w->this_, taken);
  // The number calls give a number of whatever they take: no moment, no
  // interval (ROUND of a fraction is refused beside a date by the reader).
  static constexpr KindSet kNumberCalls{Kind::Abs, Kind::Ceil,    Kind::Floor, Kind::Round,
                                        Kind::Mod, Kind::ModFunc, Kind::IntDiv};
  if (kNumberCalls.has(e.kind())) return true;
  if (named_call(e, "ABS", "CEIL", "CEILING") || named_call(e, "FLOOR", "ROUND", "TRUNC") ||
      named_call(e, "TRUNCATE", "GCD", "LCM") || named_call(e, "MOD"))
    return true;
  // A CASE or COALESCE of counts, and a subquery that selects one.
  auto count_or_null = [taken](const Expression& x) { return x.is(Kind::Null) || shows_day_count(x, taken); };
  if (const std::optional<bool> shown = choice_branches_show(e, count_or_null)) return *shown;
  if (const auto* sub = e.get_if<Kind::Subquery>()) {
    const auto* select = sub->this_.get_if<Kind::Select>();
    if (!select || select->expressions.size() != 1) return false;
    const Expression* x = &select->expressions.front();
    if (const auto* alias = x->get_if<Kind::Alias>()) x = &alias->this_;
    return shows_day_count(*x, taken);
  }
  // All tests above hold for both directions; those below would take a column that may itself be a
  // date, so they serve addition only.
  if (taken) return false;
  // Added to a date, where no other date may go: a column, or arithmetic of
  // columns and numbers, a quotient among it (a call may give an interval).
  if (e.is(Kind::Column)) return true;
  const ast::BinaryOp* op = e.is(Kind::Add)   ? &e.get<Kind::Add>()
                            : e.is(Kind::Sub) ? &e.get<Kind::Sub>()
                            : e.is(Kind::Mul) ? &e.get<Kind::Mul>()
                            : e.is(Kind::Div) ? &e.get<Kind::Div>()
                                              : nullptr;
  // Both sides must pass, and `taken` is known to be false here: d + (n - 1) goes through the
  // parentheses to a difference of a column and a number, and is accepted.
  return op && shows_day_count(op->left, false) && shows_day_count(op->right, false);
}

}  // namespace tarnwick
