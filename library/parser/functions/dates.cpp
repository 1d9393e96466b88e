// Date forms: DATEADD and DATEDIFF, EXTRACT and its field words,
// DATE_PART, LAST_DAY and the FROM_PARTS constructors; and the unit-word
// services (a unit named by an argument, the rewrite of a date call's unit
// argument into a word).
#include <array>
#include <variant>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "parser/functions/internal.h"
#include "tokens/date_part_words.h"
#include "tree/date_time_field.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

// The word of a Var, an Identifier or an unqualified Column; none otherwise.
std::optional<std::string_view> word_of(const Expression& e) {
  // The returned view borrows the text held in the node, so it is valid only while `e` is alive
  // and unmoved; callers copy the text or finish comparing before they replace the expression.
  if (const auto* v = e.get_if<Kind::Var>()) return std::string_view(v->this_);
  if (const auto* id = e.get_if<Kind::Identifier>()) return std::string_view(id->name);
  // A table qualifier shows a real column reference: `day` gives the word "day", while `t.day`
  // gives none and stays a column.
  if (const auto* c = e.get_if<Kind::Column>(); c && !c->table) return std::string_view(c->name.name);
  return std::nullopt;
}

// Resolves in two steps: the upper-cased word is looked up as a date part for unit arguments, and
// the canonical name found there goes to the interval-unit parser. A word unknown to the first
// lookup is tried as it stands; an empty one names no unit.
std::optional<ast::IntervalUnit> unit_of_word(std::string_view word) {
  if (word.empty()) return std::nullopt;
  const std::string upper = ascii_upper(word);
  // Once a canonical name is found its result is final: if that part is no interval unit the
  // answer is none, with no second try on `upper`.
  if (const auto canonical = date_part_of_word(upper, DatePartReader::UnitArgument))
    return parse_interval_unit_name(*canonical);
  return parse_interval_unit_name(upper);
}

// Takes bare words only. A string literal such as 'day' gives none here, while
// `interval_unit_of_unit_argument` accepts it.
std::optional<ast::IntervalUnit> interval_unit_of_expression(const Expression& e) {
  const auto word = word_of(e);
  if (!word) return std::nullopt;
  return unit_of_word(*word);
}

bool is_character_type(const ast::DataType& t) {
  if (std::holds_alternative<ast::DataType::Char>(t.value) ||
      std::holds_alternative<ast::DataType::VarChar>(t.value) ||
      std::holds_alternative<ast::DataType::String>(t.value) ||
      std::holds_alternative<ast::DataType::Text>(t.value) ||
      std::holds_alternative<ast::DataType::TextWithLength>(t.value)) {
    return true;
  }
  // Some character types arrive as custom names, which are compared whole; the "(MAX)" spellings
  // are therefore separate entries, and a custom name with another suffix does not count.
  if (const auto* c = std::get_if<ast::DataType::Custom>(&t.value)) {
    for (std::string_view n : {"varchar", "NVARCHAR", "VARCHAR(MAX)", "NVARCHAR(MAX)"}) {
      if (word_equal(c->name, n)) return true;
    }
  }
  return false;
}

// Null for anything but a string literal, number literals included. The pointer refers into `e`
// and must not outlive it.
const std::string* string_text(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  if (!lit) return nullptr;
  const auto* s = std::get_if<ast::Literal::String>(&lit->value);
  return s ? &s->_0 : nullptr;
}

// Reads a unit written as 'day', as CAST('day' AS VARCHAR) or as the bare word day, in that order.
std::optional<ast::IntervalUnit> interval_unit_of_unit_argument(const Expression& e) {
  if (const std::string* text = string_text(e)) return unit_of_word(*text);
  // A cast is looked through only if it merely retypes the string. With a FORMAT, a default or a
  // non-character target it falls to the last line, where a cast is no word and so gives none.
  if (const auto* c = e.get_if<Kind::Cast>(); c && !c->format && !c->default_ && is_character_type(c->to)) {
    if (const std::string* text = string_text(c->this_)) return unit_of_word(*text);
  }
  return interval_unit_of_expression(e);
}

// Passes on just the name text, so a column `day` becomes the Var `day`. Qualified columns,
// existing Vars and all other expressions come back unchanged.
Expression unit_word_to_var(Expression e) {
  if (const auto* id = e.get_if<Kind::Identifier>()) return var_node(id->name);
  if (const auto* c = e.get_if<Kind::Column>(); c && !c->table) return var_node(c->name.name);
  return e;
}

Expression unit_argument_to_var(Expression e) {
  // For a unit that has an argument of its own, as in WEEK(MONDAY), the function node is kept and
  // the rewrite descends into its first argument, so MONDAY becomes the Var. The recursion ends at
  // a non-function or at a call without arguments.
  if (auto* f = e.get_if<Kind::Function>(); f && !f->args.empty()) {
    f->args[0] = unit_argument_to_var(std::move(f->args[0]));
    return e;
  }
  return unit_word_to_var(std::move(e));
}

// The comparison is exact, so both the name and the list must already be in upper case.
bool name_in(std::string_view upper, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names) {
    if (n == upper) return true;
  }
  return false;
}

// ------------------------------------------------------------ EXTRACT

// The field an upper-cased EXTRACT word names (DOW: the day of the week).
std::optional<ast::DateTimeField> extract_field_of_word(std::string_view upper) {
  const std::optional<std::string_view> part = date_part_of_word(upper, DatePartReader::ExtractKeyword);
  if (!part) return std::nullopt;
  return date_time_field_of_part(*part);
}

Result<ast::DateTimeField> parse_extract_field(Parser& p) {
  TW_TRY(const Token* t, p.advance());
  std::string text;
  if (t->token_type == TT::String) {
    text = std::string(t->text());
  } else {
    text = std::string(t->text());
  }
  const std::string upper = ascii_upper(text);
  // The parenthesis is consumed only after WEEK. WEEK(MONDAY) keeps MONDAY as the modifier, while
  // a plain WEEK goes on to the ordinary field lookup.
  if (upper == "WEEK" && p.match(TT::LParen)) {
    TW_TRY(std::string modifier, expect_identifier_name(p));
    TW_CHECK(expect_rparen(p));
    ast::DateTimeField::WeekWithModifier w;
    w._0 = std::move(modifier);
    return ast::DateTimeField(std::move(w));
  }
  // An unknown word is no error: it becomes a custom field in its written case, which is why
  // `text` is kept beside `upper`.
  if (auto field = extract_field_of_word(upper)) return *field;
  ast::DateTimeField::Custom c;
  c._0 = std::move(text);
  return ast::DateTimeField(std::move(c));
}

// Chooses among three readings by looking at two tokens before any is consumed: an ordinary call,
// a call whose first argument is a string, and the field form. The order matters, since the field
// reader would take the first token of an ordinary call as its field.
Result<Expression> parse_extract(Parser& p, const CallName& name) {
  const TT t = p.peek_type();
  const TT next = p.peek_type_at(1);
  // With call syntax on, EXTRACT(a, b) has a comma as its second token and is read as a plain
  // function, while EXTRACT(YEAR FROM d) has FROM there and goes on to the field form.
  if (p.features().extract_call_syntax && !at_eof(p) &&
      (t == TT::Identifier || t == TT::Var || t == TT::Number || t == TT::String || p.check_non_reserved()) &&
      (next == TT::LParen || next == TT::LBracket || next == TT::Comma || next == TT::Var ||
       next == TT::Identifier)) {
    std::vector<Expression> args;
    TW_TRY(args, parse_expression_list(p));
    TW_CHECK(expect_rparen(p));
    return make_named_function(name.written, std::move(args));
  }
  // A leading string is a field only directly before FROM: EXTRACT('year' FROM d) passes this
  // test, and EXTRACT('abc', 'b') becomes a plain call.
  if (t == TT::String && (!p.token_at_offset(1) || next != TT::From)) {
    std::vector<Expression> args;
    TW_TRY(args, parse_argument_list(p, 0));
    TW_CHECK(expect_rparen(p));
    return make_named_function(name.written, std::move(args));
  }
  TW_TRY(ast::DateTimeField field, parse_extract_field(p));
  if (!p.match(TT::From) && !p.match(TT::Comma)) {
    return p.error_at_current("Expected FROM or comma after EXTRACT field");
  }
  TW_TRY(Expression source, parse_expression_stacked(p));
  // Must run before the closing parenthesis is expected, because an inline alias stands inside the
  // call.
  source = apply_clickhouse_inline_alias(p, std::move(source));
  TW_CHECK(expect_rparen(p));
  const auto* custom = std::get_if<ast::DateTimeField::Custom>(&field.value);
  const ParserFeatures& f = p.features();
  // The ISO count wins if both features are set.
  const DayOfWeekCount count = f.day_of_week_is_iso                  ? DayOfWeekCount::Iso
                               : f.extract_dayofweek_from_sunday_one ? DayOfWeekCount::SundayOne
                                                                     : DayOfWeekCount::SundayZero;
  // DAY_OF_WEEK comes as a custom field and counts as the weekday only under ISO counting;
  // elsewhere it stays custom. `custom` points into `field`, so this test has to precede the move
  // of `field` below.
  if (std::holds_alternative<ast::DateTimeField::DayOfWeek>(field.value) ||
      (count == DayOfWeekCount::Iso && custom && word_equal(custom->_0, "DAY_OF_WEEK"))) {
    return day_of_week_node(count, std::move(source));
  }
  ast::ExtractFunc e;
  e.this_ = std::move(source);
  e.field = std::move(field);
  return Expression::make<Kind::Extract>(std::move(e));
}

// ----------------------------------------------------- DATEADD, DATEDIFF

Result<Expression> read_date_argument(Parser& p) {
  TW_TRY(Expression e, parse_expression_stacked(p));
  return apply_clickhouse_inline_alias(p, std::move(e));
}

// Accepts two or three arguments. The two-argument form is returned without any unit rewrite, as
// its first argument is not taken for a unit.
Result<Expression> parse_dateadd(Parser& p, const CallName& name) {
  TW_TRY(Expression a, read_date_argument(p));
  TW_TRY(const Token* comma, p.expect(TT::Comma));
  (void)comma;
  TW_TRY(Expression b, read_date_argument(p));
  std::vector<Expression> args;
  if (!p.match(TT::Comma)) {
    TW_CHECK(expect_rparen(p));
    args.reserve(2);
    args.push_back(std::move(a));
    args.push_back(std::move(b));
    return make_named_function(name.written, std::move(args));
  }
  TW_TRY(Expression c, read_date_argument(p));
  TW_CHECK(expect_rparen(p));
  // Rewrites `a` only if it names a known unit: in DATEADD(day, 1, d) the column `day` becomes a
  // Var, while an unknown word stays a column at this step.
  if (p.features().unit_word_date_arithmetic && interval_unit_of_expression(a))
    a = unit_word_to_var(std::move(a));
  args.reserve(3);
  args.push_back(std::move(a));
  args.push_back(std::move(b));
  args.push_back(std::move(c));
  normalize_date_unit_argument(p, name.written, args);
  return make_named_function(name.written, std::move(args));
}

// Reads at least two arguments with no upper limit; only exactly three with a recognised leading
// unit give the typed node, and the rest stay a named function.
Result<Expression> parse_datediff(Parser& p, const CallName& name) {
  std::vector<Expression> args;
  args.reserve(3);
  TW_TRY(Expression a, read_date_argument(p));
  args.push_back(std::move(a));
  TW_TRY(const Token* comma, p.expect(TT::Comma));
  (void)comma;
  do {
    TW_TRY(Expression more, read_date_argument(p));
    args.push_back(std::move(more));
  } while (p.match(TT::Comma));
  TW_CHECK(expect_rparen(p));
  if (p.features().unit_word_date_arithmetic && args.size() == 3) {
    // DATEDIFF(day, a, b) stores b in `this_` and a in `expression`, the reverse of the written
    // order. The unit is copied out before the arguments are moved, and if none is found `args` is
    // still whole for the fallback.
    if (const auto unit = interval_unit_of_unit_argument(args[0])) {
      ast::DateDiffFunc d;
      d.this_ = std::move(args[2]);
      d.expression = std::move(args[1]);
      d.unit = *unit;
      return Expression::make<Kind::DateDiff>(std::move(d));
    }
  }
  normalize_date_unit_argument(p, name.written, args);
  return make_named_function(name.written, std::move(args));
}

// ----------------------------------------------- DATE_PART and LAST_DAY

Expression normalize_date_part_word(Expression e) {
  const auto word = word_of(e);
  if (!word) return e;
  const std::string upper = ascii_upper(*word);
  // The canonical date-part name of an abbreviated word (yy -> YEAR).
  if (const auto canonical = date_part_of_word(upper, DatePartReader::DatePart))
    return var_node(std::string(*canonical));
  return e;
}

Result<Expression> parse_date_part(Parser& p) {
  TW_TRY(Expression part, parse_expression_stacked(p));
  // T-SQL's W is the weekday's short name (DW too), as WK and WW are the
  // week's; elsewhere W is the week.
  bool weekday_w = false;
  // Recorded before the rewrite below replaces `part`, after which the written W can no longer be
  // told from other spellings of the same part.
  if (const auto written = word_of(part); written && p.features().datepart_weekday_from_sunday_one)
    weekday_w = word_equal(*written, "W");
  if (p.features().datepart_unit_arguments) part = normalize_date_part_word(std::move(part));
  if (!p.match(TT::From) && !p.match(TT::Comma))
    return p.error_at_current("Expected FROM or comma in DATE_PART");
  TW_TRY(Expression source, parse_expression_stacked(p));
  TW_CHECK(expect_rparen(p));
  if (p.features().datepart_weekday_from_sunday_one) {
    // Weekday and day-of-year leave here as typed nodes, so the unit rewrites further down see
    // only the remaining parts.
    if (const auto word = word_of(part); weekday_w || (word && word_equal(*word, "DAYOFWEEK")))
      return day_of_week_node(DayOfWeekCount::SundayOne, std::move(source));
    if (const auto word = word_of(part); word && word_equal(*word, "DAYOFYEAR")) {
      ast::ExtractFunc e;
      e.this_ = std::move(source);
      e.field = ast::DateTimeField::DayOfYear{};
      return Expression::make<Kind::Extract>(std::move(e));
    }
  }
  // Unlike in `parse_dateadd`, the word need not name a known unit: any bare word becomes a Var.
  if (p.features().unit_word_date_arithmetic && word_of(part)) part = unit_word_to_var(std::move(part));
  std::vector<Expression> args;
  args.push_back(std::move(part));
  args.push_back(std::move(source));
  // This reader gets no call name, so both the lookup and the resulting node use the fixed name
  // DATE_PART.
  normalize_date_unit_argument(p, "DATE_PART", args);
  return make_named_function("DATE_PART", std::move(args));
}

Result<Expression> parse_last_day(Parser& p) {
  ast::LastDayFunc l;
  TW_TRY(l.this_, parse_expression_stacked(p));
  // The optional second argument is read as a field word and not as an expression, so an unknown
  // word there ends up as a custom field.
  if (p.match(TT::Comma)) {
    TW_TRY(ast::DateTimeField unit, parse_extract_field(p));
    l.unit = std::move(unit);
  }
  TW_CHECK(expect_rparen(p));
  return Expression::make<Kind::LastDay>(std::move(l));
}

bool is_from_parts_name(std::string_view c) {
  return name_in(c, {"TIMESTAMP_FROM_PARTS", "TIMESTAMP_NTZ_FROM_PARTS", "TIMESTAMP_LTZ_FROM_PARTS",
                     "TIMESTAMP_TZ_FROM_PARTS", "DATE_FROM_PARTS", "TIME_FROM_PARTS"});
}

// Lifts a reader's result into the optional form the dispatch expects. A failure stays an error
// and does not turn into "none", which would let the dispatch try another reading after tokens
// were consumed.
template <class F>
Result<std::optional<Expression>> some(F&& read) {
  auto r = read();
  if (!r.ok()) return std::move(r).error();
  return std::optional<Expression>(std::move(r).value());
}

}  // namespace

namespace parser_detail {

// The count decides the node's shape: Sunday as one gives a DayOfWeek node, ISO an Extract with
// the custom field ISODOW, and Sunday as zero an Extract with the DayOfWeek field. Anything that
// reads weekdays back must handle all three.
Expression day_of_week_node(DayOfWeekCount count, Expression value) {
  if (count == DayOfWeekCount::SundayOne) {
    ast::UnaryFunc day;
    day.this_ = std::move(value);
    return Expression::make<Kind::DayOfWeek>(std::move(day));
  }
  ast::ExtractFunc e;
  e.this_ = std::move(value);
  if (count == DayOfWeekCount::Iso) {
    ast::DateTimeField::Custom iso;
    iso._0 = "ISODOW";
    e.field = std::move(iso);
  } else {
    e.field = ast::DateTimeField::DayOfWeek{};
  }
  return Expression::make<Kind::Extract>(std::move(e));
}

// Rewrites at most one argument, in place. Each matching rule overwrites `at`, so a later rule
// wins: for a three-argument DATE_DIFF with both trailing and leading units enabled, index 2 is
// replaced by 0. Without a dialect, an argument or a matching rule nothing changes.
void normalize_date_unit_argument(const Parser& p, std::string_view written, std::vector<Expression>& args) {
  if (!p.dialect() || args.empty()) return;
  const std::string upper = ascii_upper(written);
  const std::size_t n = args.size();
  std::optional<std::size_t> at;
  const ParserFeatures& f = p.features();
  if (f.trailing_date_unit_arguments) {
    // The count tests keep the index in range and spare shorter calls: DATE_DIFF(a, b, day)
    // selects index 2, DATE_TRUNC(d, MONTH) index 1. The index 0 rules rely on the empty check
    // above.
    if (n == 3 && name_in(upper, {"DATE_DIFF", "TIME_DIFF", "DATETIME_DIFF", "TIMESTAMP_DIFF"})) at = 2;
    if (n >= 2 && name_in(upper, {"DATE_TRUNC", "TIME_TRUNC", "DATETIME_TRUNC", "TIMESTAMP_TRUNC"})) at = 1;
  }
  if (f.date_trunc_unit_words && name_in(upper, {"DATETRUNC", "DATE_TRUNC"})) at = 0;
  if (f.leading_date_unit_arguments && name_in(upper, {"DATEADD", "DATE_ADD", "DATEDIFF", "DATE_DIFF",
                                                       "DATEPART", "DATE_PART", "DATETRUNC", "DATE_TRUNC"})) {
    at = 0;
  }
  if (f.datepart_unit_arguments && name_in(upper, {"DATEADD", "DATEDIFF", "DATEDIFF_BIG", "DATEPART",
                                                   "DATE_PART", "DATENAME", "DATETRUNC"})) {
    at = 0;
  }
  if (!at) return;
  args[*at] = unit_argument_to_var(std::move(args[*at]));
}

// Expects the cursor after the opening parenthesis and selects by canonical name, while readers
// given `name` build their node with the written one.
Result<std::optional<Expression>> parse_date_form(Parser& p, const CallName& name) {
  const std::string_view c = name.canonical;
  if (c == "DATEADD") return some([&] { return parse_dateadd(p, name); });
  if (c == "DATEDIFF") return some([&] { return parse_datediff(p, name); });
  if (c == "EXTRACT") return some([&] { return parse_extract(p, name); });
  if (c == "DATE_PART") return some([&] { return parse_date_part(p); });
  if (c == "LAST_DAY") return some([&] { return parse_last_day(p); });
  if (is_from_parts_name(c)) {
    return some([&]() -> Result<Expression> {
      std::vector<Expression> args;
      TW_TRY(args, parse_argument_list(p, 0));
      TW_CHECK(expect_rparen(p));
      return make_named_function(name.written, std::move(args));
    });
  }
  // No token has been read at this point, so the caller can still try its other forms.
  return std::optional<Expression>{};
}

}  // namespace parser_detail

}  // namespace tarnwick
