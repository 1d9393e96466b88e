// Reading MySQL for PostgreSQL, SQLite, DuckDB or ClickHouse: a CAST of a
// text literal to DATE or DATETIME is decided as MySQL reads the text,
// where the targets fail on a text that is no date (PostgreSQL, DuckDB) or
// read it otherwise (SQLite's DATE of '2024-02-30', ClickHouse's day after
// February). A text with no digit, or a date of a day the calendar lacks,
// is NULL there: the literal becomes NULL. A date (and time) in the shape
// YYYY-MM-DD[ HH:MM:SS[.ffffff]] stays; any other text with digits, which MySQL may
// still read as a date by rules of its own, is reported, and so is a choice
// among texts (a CASE or COALESCE of them) of which one is no such date.
// (A text cast to a number is read by its leading number in the
// normalization.)
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "dialect_set.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using D = DialectType;
using DT = ast::DataType;

enum class Goal : std::uint8_t { None, Date, Datetime };

Goal goal_of(const DT& to) {
  if (to.is<DT::Date>()) return Goal::Date;
  // DATETIME, read as a TIMESTAMP by the row before this one.
  if (to.is<DT::Timestamp>()) return Goal::Datetime;
  if (const auto* custom = to.get_if<DT::Custom>()) {
    const std::string_view name = custom->name;
    if (word_equal(name, "DATETIME") || (name.size() > 9 && word_equal(name.substr(0, 9), "DATETIME(")))
      return Goal::Datetime;
  }
  return Goal::None;
}

bool digit(char ch) { return ch >= '0' && ch <= '9'; }

std::size_t skip_digits(std::string_view text, std::size_t i) {
  while (i < text.size() && digit(text[i])) ++i;
  return i;
}

std::optional<int> two_or_four_digits(std::string_view text, std::size_t at, std::size_t n) {
  if (at + n > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (!digit(text[i])) return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

enum class DateText : std::uint8_t { Kept, Null, Reported };

// How MySQL reads a text as a DATE or a DATETIME.
DateText date_text(std::string_view text) {
  bool any_digit = false;
  for (char ch : text) any_digit = any_digit || digit(ch);
  if (!any_digit) return DateText::Null;
  const auto year = two_or_four_digits(text, 0, 4);
  const auto month = two_or_four_digits(text, 5, 2);
  const auto day = two_or_four_digits(text, 8, 2);
  if (!year || !month || !day || text.size() < 10 || text[4] != '-' || text[7] != '-')
    return DateText::Reported;
  if (text.size() != 10) {
    // A time of day after the date, which MySQL's DATE drops as the
    // targets' casts do.
    if (text.size() < 19 || text[10] != ' ' || text[13] != ':' || text[16] != ':') return DateText::Reported;
    // A fraction of a second of up to six digits.
    if (text.size() > 19 &&
        (text[19] != '.' || text.size() == 20 || text.size() > 26 || skip_digits(text, 20) != text.size()))
      return DateText::Reported;
    const auto h = two_or_four_digits(text, 11, 2);
    const auto m = two_or_four_digits(text, 14, 2);
    const auto s = two_or_four_digits(text, 17, 2);
    if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59) return DateText::Reported;
  }
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (*month < 1 || *month > 12 || *day < 1) return DateText::Null;
  const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
  const int last = kDays[*month - 1] + (*month == 2 && leap ? 1 : 0);
  if (*year == 0) return DateText::Reported;
  return *day > last ? DateText::Null : DateText::Kept;
}

// Whether the value is one of text literals and NULLs, through CASE,
// COALESCE, IFNULL, IF, NULLIF and MIN or MAX (`known`), and one of those texts is
// no date kept as it is.
bool choice_of_texts(const Expression& e, bool& known, bool& otherwise) {
  if (e.is(K::Null)) return true;
  if (const auto* lit = e.get_if<K::Literal>()) {
    const auto* string = std::get_if<ast::Literal::String>(&lit->value);
    if (!string) return false;
    if (date_text(string->_0) != DateText::Kept) otherwise = true;
    return true;
  }
  if (const auto* p = e.get_if<K::Paren>()) return choice_of_texts(p->this_, known, otherwise);
  if (const auto* m = e.get_if<K::Min>()) return choice_of_texts(m->this_, known, otherwise);
  if (const auto* m = e.get_if<K::Max>()) return choice_of_texts(m->this_, known, otherwise);
  if (const auto* n = e.get_if<K::NullIf>()) return choice_of_texts(n->this_, known, otherwise);
  if (const auto* c = e.get_if<K::Coalesce>()) {
    for (const Expression& x : c->expressions)
      if (!choice_of_texts(x, known, otherwise)) return false;
    return true;
  }
  if (const auto* n = e.get_if<K::Nvl>())
    return choice_of_texts(n->this_, known, otherwise) && choice_of_texts(n->expression, known, otherwise);
  if (const auto* i = e.get_if<K::IfFunc>())
    return choice_of_texts(i->true_value, known, otherwise) &&
           (!i->false_value || choice_of_texts(*i->false_value, known, otherwise));
  if (const auto* c = e.get_if<K::Case>()) {
    for (const auto& [when, then] : c->whens)
      if (!choice_of_texts(then, known, otherwise)) return false;
    return !c->else_ || choice_of_texts(*c->else_, known, otherwise);
  }
  if (const auto* f = e.get_if<K::Function>();
      f && (word_equal(f->name, "IFNULL") || word_equal(f->name, "NVL") || word_equal(f->name, "COALESCE"))) {
    for (const Expression& x : f->args)
      if (!choice_of_texts(x, known, otherwise)) return false;
    return true;
  }
  known = false;
  return false;
}

bool choice_reads_otherwise(const Expression& e) {
  bool known = true;
  bool otherwise = false;
  return choice_of_texts(e, known, otherwise) && known && otherwise;
}

Result<Expression> read_cast(Expression node, const StatementContext& c) {
  ast::Cast& cast = node.get<K::Cast>();
  if (cast.format || cast.default_) return untouched(std::move(node));
  const Goal goal = goal_of(cast.to);
  const auto* lit = cast.this_.get_if<K::Literal>();
  const auto* string = lit ? std::get_if<ast::Literal::String>(&lit->value) : nullptr;
  if (!string) {
    // A choice among text literals (a CASE, COALESCE or IF of them, their
    // MIN or MAX) of which one is no date the targets read: NULL (or a date
    // by MySQL's own rules) in MySQL, an error on the targets.
    if (goal != Goal::None && lit == nullptr && choice_reads_otherwise(cast.this_))
      return refuse(
          "MySQL's CAST to a date of a choice among texts of which one is no date in the shape "
          "YYYY-MM-DD (NULL in MySQL)",
          c.write_kind());
    return untouched(std::move(node));
  }
  const std::string_view text = string->_0;
  switch (goal) {
    case Goal::None:
      return untouched(std::move(node));
    case Goal::Date:
    case Goal::Datetime:
      switch (date_text(text)) {
        case DateText::Kept:
          return untouched(std::move(node));
        case DateText::Null:
          cast.this_ = Expression::make<K::Null>();
          return node;
        case DateText::Reported:
          return refuse(
              "MySQL's CAST to a date of a text with digits not in the shape YYYY-MM-DD, which it reads by "
              "rules of its own",
              c.write_kind());
      }
      break;
  }
  return untouched(std::move(node));
}

}  // namespace

TW_PASS_ROW(read_mysql_text_literal_casts){
    .name = "read_mysql_text_literal_casts",
    .stage = Stage::SourceSide,
    .before = {{"read_mysql_binary_literals_in_context", "it reads the casts of plain text literals"},
               {"rewrite_mysql_decimal_default", "it reads the casts of plain text literals"},
               {"round_integer_casts_for_sqlite", "it reads the casts of plain text literals"}},
    .action = Action::Node,
    .read = DialectSet{D::MySQL},
    .write = DialectSet{D::PostgreSQL, D::SQLite, D::DuckDB, D::ClickHouse},
    .node = read_cast,
    .kinds = {K::Cast},
};

}  // namespace tarnwick
