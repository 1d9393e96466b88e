/*
 * One engine callback serves three rewrites and picks by node kind: a DATE_BIN node or call
 * becomes DATE_BUCKET, and a SELECT has its FETCH and its search conditions looked at. The
 * interval is read in layers: interval_unit_and_amount finds the text or the unit,
 * split_interval_text cuts the text into two words, and parse_positive_integer_literal checks the
 * count. Forms that do not fit are handed back through untouched, so checks run before operands
 * are moved out of the node.
 */
#include "transforms/tsql/date_bucket.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "parser/core/core.h"
#include "text.h"
#include "transforms/engine.h"
#include "transforms/tsql/overlaps.h"
#include "transforms/untouched.h"
#include "tree/build.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;
using Unit = ast::IntervalUnit;

// A row with fewer than seven spellings is filled up with empty views, which a search has to skip.
struct UnitWords {
  std::string_view unit;
  std::array<std::string_view, 7> words;
};

// The accepted spellings of each date part, upper case, matched whole.
constexpr std::array<UnitWords, 6> kUnitWords{{
    {"WEEK", {"W", "WK", "WW", "WKS", "WEEK", "WEEKS"}},
    {"DAY", {"D", "DD", "DAY", "DAYS"}},
    {"HOUR", {"H", "HH", "HR", "HRS", "HOUR", "HOURS"}},
    {"MINUTE", {"N", "MI", "MIN", "MINS", "MINUTE", "MINUTES"}},
    {"SECOND", {"S", "SS", "SEC", "SECS", "SECOND", "SECONDS"}},
    {"MILLISECOND", {"MS", "MSEC", "MSECS", "MILLISEC", "MILLISECS", "MILLISECOND", "MILLISECONDS"}},
}};

// The result is a view of the table's own literal, not of `upper`, so it stays valid after the
// return. "mins" gives MINUTE.
std::optional<std::string_view> unit_of_word(std::string_view word) {
  const std::string upper = ascii_upper(word);
  for (const UnitWords& u : kUnitWords) {
    for (std::string_view w : u.words) {
      // Without the empty test, an empty word would match the unused slot of the first row and be
      // read as WEEK.
      if (!w.empty() && w == upper) return u.unit;
    }
  }
  return std::nullopt;
}

// A unit outside these six gives nothing, which leaves the DATE_BIN as it was.
std::optional<std::string_view> unit_name(Unit unit) {
  switch (unit) {
    case Unit::Week:
      return "WEEK";
    case Unit::Day:
      return "DAY";
    case Unit::Hour:
      return "HOUR";
    case Unit::Minute:
      return "MINUTE";
    case Unit::Second:
      return "SECOND";
    case Unit::Millisecond:
      return "MILLISECOND";
    default:
      return std::nullopt;
  }
}

// Whether the text starts with a Unicode white-space character.
bool starts_with_space(std::string_view s) {
  // A white-space character takes one to three bytes in UTF-8, so prefixes of those lengths are
  // tried; one that trims to nothing is a space.
  for (std::size_t n = 1; n <= 3 && n <= s.size(); ++n) {
    if (trim_unicode_space(s.substr(0, n)).empty()) return true;
  }
  return false;
}

// The text is trimmed before the loop and after each word, so a pass starts on a non-space and
// takes at least one byte. "  15   minutes " gives "15" and "minutes", both views into the
// caller's text.
std::vector<std::string_view> split_words(std::string_view s) {
  std::vector<std::string_view> words;
  s = trim_unicode_space(s);
  while (!s.empty()) {
    std::size_t end = 0;
    while (end < s.size() && !starts_with_space(s.substr(end))) ++end;
    words.push_back(s.substr(0, end));
    s = trim_unicode_space(s.substr(end));
  }
  return words;
}

// Points into the node, so it holds only while `e` lives unchanged. A number literal gives null.
const std::string* string_text(const Expression& e) {
  const auto* lit = e.get_if<K::Literal>();
  if (!lit) return nullptr;
  if (const auto* s = std::get_if<ast::Literal::String>(&lit->value)) return &s->_0;
  return nullptr;
}

// DATE_BUCKET(part, count, timestamp [, origin]).
Expression date_bucket(IntervalUnitAmount unit, Expression timestamp, std::optional<Expression> origin) {
  // DATE_BIN('15 minutes', ts, o) becomes DATE_BUCKET(MINUTE, 15, ts, o). The date part goes in as
  // a bare name because T-SQL does not take it as a string.
  std::vector<Expression> args;
  args.push_back(make_var(std::move(unit.first)));
  args.push_back(std::move(unit.second));
  args.push_back(std::move(timestamp));
  if (origin) args.push_back(std::move(*origin));
  return make_function_expression("DATE_BUCKET", std::move(args));
}

// A column or literal: no node below it.
bool is_leaf(const Expression& e) { return e.is(K::Column) || e.is(K::Literal); }

// Whether `condition` holds an OVERLAPS the rewrite has not seen. The rows
// visit queries bottom-up, so the search conditions of the queries nested
// in it are rewritten already and are not looked into: each condition is
// searched once, not once per query around it.
bool holds_new_overlaps(const Expression& condition) {
  // A comparison of two leaves, the most common condition, holds none.
  if (const auto* op = condition.get_if<K::Eq>(); op && is_leaf(op->left) && is_leaf(op->right)) return false;
  // Holds the addresses of conditions to skip. They are entered when the walk meets their SELECT,
  // so this relies on a node being visited before its children, and on the tree not changing
  // during the walk.
  std::unordered_set<const Expression*> done;
  bool found = false;
  walk_tree(condition, [&](const Expression& e) {
    if (done.count(&e) != 0) return WalkStep::SkipChildren;
    if (e.is(K::Overlaps)) {
      found = true;
      return WalkStep::Stop;
    }
    if (const auto* q = e.get_if<K::Select>()) {
      if (q->where_clause) done.insert(&q->where_clause->this_);
      if (q->having) done.insert(&q->having->this_);
      if (q->qualify) done.insert(&q->qualify->this_);
      for (const ast::Join& join : q->joins) {
        if (join.on) done.insert(&*join.on);
        if (join.match_condition) done.insert(&*join.match_condition);
      }
    }
    // Only the listed conditions are skipped; the walk goes on into the rest of a nested query,
    // where an OVERLAPS still counts.
    return WalkStep::Continue;
  });
  return found;
}

Result<Expression> select_rewrite(Expression node) {
  auto& s = node.get<K::Select>();
  bool rewritten = false;
  // T-SQL does not allow TOP and OFFSET in one query, and an existing TOP must not be overwritten,
  // so in both cases the FETCH stays.
  if (!s.top && !s.offset && s.fetch) {
    // The FETCH is passed as a copy, so it is still whole if no TOP comes back; it is reset only
    // after the TOP is in place.
    if (std::optional<ast::Top> top = fetch_with_ties_to_top(*s.fetch)) {
      s.top = std::move(*top);
      s.fetch.reset();
      rewritten = true;
    }
  }
  // Each search condition with an OVERLAPS the rewrite has not seen.
  auto condition = [&rewritten](Expression& c) -> Status {
    if (!holds_new_overlaps(c)) return {};
    rewritten = true;
    TW_TRY(c, transform(std::move(c), overlaps_callback));
    return {};
  };
  if (s.where_clause) TW_CHECK(condition(s.where_clause->this_));
  if (s.having) TW_CHECK(condition(s.having->this_));
  if (s.qualify) TW_CHECK(condition(s.qualify->this_));
  for (ast::Join& join : s.joins) {
    if (join.on) TW_CHECK(condition(*join.on));
    if (join.match_condition) TW_CHECK(condition(*join.match_condition));
  }
  // `s` refers into `node`, so the node may be moved only here, after the last use of `s`. One
  // change in any clause is enough to return it as rewritten.
  if (!rewritten) return untouched(std::move(node));
  return node;
}

}  // namespace

// " +007 " gives the literal 7; "0", "-5", "++5" and "1.5" give nothing.
std::optional<Expression> parse_positive_integer_literal(std::string_view text) {
  text = trim_unicode_space(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reports an overflow as an error, so 9223372036854775808 gives nothing instead of a
  // wrapped value.
  if (ec != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
  return make_number_literal(std::to_string(value));
}

std::optional<IntervalUnitAmount> split_interval_text(std::string_view text) {
  const std::vector<std::string_view> words = split_words(text);
  // Exactly one count and one unit: '1 day 2 hours' has four words and '15minutes' has one, so
  // neither is taken.
  if (words.size() != 2) return std::nullopt;
  const std::optional<std::string_view> unit = unit_of_word(words[1]);
  if (!unit) return std::nullopt;
  std::optional<Expression> amount = parse_positive_integer_literal(words[0]);
  if (!amount) return std::nullopt;
  return IntervalUnitAmount{std::string(*unit), std::move(*amount)};
}

std::optional<IntervalUnitAmount> interval_unit_and_amount(const Expression& e) {
  if (const std::string* text = string_text(e)) return split_interval_text(*text);
  const auto* interval = e.get_if<K::Interval>();
  if (!interval) return std::nullopt;
  // INTERVAL '15 minutes' carries its unit inside the string, which is then read like a plain
  // text.
  if (!interval->unit) {
    if (!interval->this_) return std::nullopt;
    const std::string* inner = string_text(*interval->this_);
    return inner ? split_interval_text(*inner) : std::nullopt;
  }
  const auto* simple = std::get_if<ast::IntervalUnitSpec::Simple>(&interval->unit->value);
  if (!simple) return std::nullopt;
  const std::optional<std::string_view> name = unit_name(simple->unit);
  if (!name || !interval->this_) return std::nullopt;
  const Expression& amount = *interval->this_;
  // A literal amount has to pass the integer check, quoted or not: INTERVAL '15' MINUTE and
  // INTERVAL 15 MINUTE both give 15, while INTERVAL '1.5' HOUR gives nothing.
  if (const auto* lit = amount.get_if<K::Literal>()) {
    const std::string* digits = nullptr;
    if (const auto* s = std::get_if<ast::Literal::String>(&lit->value)) digits = &s->_0;
    if (const auto* n = std::get_if<ast::Literal::Number>(&lit->value)) digits = &n->_0;
    if (!digits) return std::nullopt;
    std::optional<Expression> parsed = parse_positive_integer_literal(*digits);
    if (!parsed) return std::nullopt;
    return IntervalUnitAmount{std::string(*name), std::move(*parsed)};
  }
  // An amount that is no literal, such as a column, is copied as it is; its value is not known
  // here, so it is not checked for being positive or whole.
  return IntervalUnitAmount{std::string(*name), amount};
}

// A FETCH without WITH TIES gives nothing, so the caller keeps it as a FETCH.
std::optional<ast::Top> fetch_with_ties_to_top(ast::Fetch fetch) {
  if (!fetch.with_ties || !fetch.count) return std::nullopt;
  ast::Top top;
  top.this_ = std::move(*fetch.count);
  top.percent = fetch.percent;
  top.with_ties = true;
  top.parenthesized = true;
  return top;
}

Result<Expression> tsql_date_bin_and_select_callback(Expression node) {
  if (auto* bin = node.get_if<K::DateBin>()) {
    // DATE_BUCKET has no argument for a separate unit or zone, so such a node is kept.
    if (bin->unit || bin->zone) return untouched(std::move(node));
    std::optional<IntervalUnitAmount> unit = interval_unit_and_amount(bin->this_);
    if (!unit) return untouched(std::move(node));
    return date_bucket(std::move(*unit), std::move(bin->expression), std::move(bin->origin));
  }
  if (auto* f = node.get_if<K::Function>()) {
    if (!word_equal(f->name, "date_bin") || f->args.size() < 2 || f->args.size() > 3)
      return untouched(std::move(node));
    // Read before any argument is moved, and the amount is a copy, so a call whose interval does
    // not fit is returned with all its arguments.
    std::optional<IntervalUnitAmount> unit = interval_unit_and_amount(f->args[0]);
    if (!unit) return untouched(std::move(node));
    std::optional<Expression> origin;
    if (f->args.size() == 3) origin = std::move(f->args[2]);
    return date_bucket(std::move(*unit), std::move(f->args[1]), std::move(origin));
  }
  if (node.is(K::Select)) return select_rewrite(std::move(node));
  return untouched(std::move(node));
}

}  // namespace tarnwick
