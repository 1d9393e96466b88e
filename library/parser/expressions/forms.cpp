// Keyword forms with a shape of their own: NEXT VALUE FOR, the ClickHouse
// parametric aggregate tail, CAST / TRY_CAST / SAFE_CAST, LAMBDA, INTERVAL
// and CASE.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/system_functions.h"
#include "parser/expressions/internal.h"
#include "parser/expressions/interval_spans.h"
#include "text.h"
#include "tokens/function_names.h"
#include "tokens/unit_words.h"

namespace tarnwick {

using namespace parser_detail;

// ============================================================ NEXT VALUE FOR

Result<std::optional<Expression>> parse_next_value_for(Parser& p) {
  using R = std::optional<Expression>;
  // The caller has already consumed NEXT, so giving up means stepping back one token, which lets
  // NEXT be read again as a plain name. The step is right as long as a failed match leaves the
  // cursor just after NEXT.
  if (!p.match_text_seq({"VALUE", "FOR"})) {
    // The position is unsigned, so the test keeps a cursor at 0 from wrapping round.
    if (p.position > 0) --p.position;
    return R{};
  }
  // Plain words arrive as Var tokens; quoted names as QuotedIdentifier.
  if (!is_name_token(p.peek_type()) || p.at_end()) {
    // Once VALUE FOR has been read there is no way back to a plain name, so a missing sequence
    // name is an error and not an empty result.
    return p.error_at_current("Expected sequence name after NEXT VALUE FOR");
  }
  std::vector<ast::Identifier> parts;
  parts.push_back(identifier_from_token(p, *p.current(), p.check(TT::QuotedIdentifier)));
  p.bump();
  while (p.match(TT::Dot)) {
    // After a dot the rule is looser than for the first part: a non-reserved keyword also serves
    // as a name, so a sequence may be called by such a word when it is qualified.
    if (!(is_name_token(p.peek_type()) || p.check_non_reserved()) || p.at_end()) break;
    // The quoting is read off the current token before advance moves past it.
    const bool quoted = p.check(TT::QuotedIdentifier);
    TW_TRY(const Token* t, p.advance());
    parts.push_back(identifier_from_token(p, *t, quoted));
  }
  // The shape depends on the number of parts. One part is a Column, two parts are a Column with a
  // table, and three or more nest to the left: a.b.c becomes Dot(Dot(a, b), c).
  Expression reference;
  if (parts.size() == 1) {
    ast::Column c;
    // The span is copied out first, because the next statement moves the whole identifier away.
    c.span = parts[0].span;
    c.name = std::move(parts[0]);
    reference = Expression::make<Kind::Column>(std::move(c));
  } else if (parts.size() == 2) {
    ast::Column c;
    if (parts[0].span && parts[1].span) {
      // The joined span runs from the start of the table part to the end of the name part, while
      // line and column are those of the name. It stays unset unless both parts have a span.
      c.span = Span{parts[0].span->start, parts[1].span->end, parts[1].span->line, parts[1].span->column};
    }
    c.table = std::move(parts[0]);
    c.name = std::move(parts[1]);
    reference = Expression::make<Kind::Column>(std::move(c));
  } else {
    reference = identifier_node(std::move(parts[0]));
    for (std::size_t i = 1; i < parts.size(); ++i) {
      ast::DotAccess d;
      d.this_ = std::move(reference);
      d.field = std::move(parts[i]);
      reference = Expression::make<Kind::Dot>(std::move(d));
    }
  }
  ast::NextValueFor nv;
  nv.this_ = std::move(reference);
  if (p.match(TT::Over) && p.match(TT::LParen)) {
    TW_TRY(nv.order, parse_order_by_clause_opt(p));
    TW_TRY(const Token* close, p.expect(TT::RParen));
    (void)close;
  }
  return R(Expression::make<Kind::NextValueFor>(std::move(nv)));
}

// ==================================================== parameterized aggregate

Result<Expression> parse_parameterized_agg_tail(Parser& p, Expression call) {
  // For quantile(0.5)(x) the call read so far is quantile(0.5) and the cursor is on the second
  // parenthesis. The arguments already parsed become the params and the new list becomes the
  // expressions.
  if (!p.features().parameterized_aggregates || !p.check(TT::LParen)) return call;
  std::string name;
  bool quoted = false;
  std::vector<Expression> params;
  if (auto* f = call.get_if<Kind::Function>()) {
    // From here the call is taken apart by moves, so this branch must go on to build the new node
    // and can no longer hand the call back.
    name = std::move(f->name);
    quoted = f->quoted;
    params = std::move(f->args);
  } else if (auto* a = call.get_if<Kind::AggregateFunction>();
             a && !a->distinct && !a->filter && a->order_by.empty() && !a->limit && !a->ignore_nulls) {
    // Just the name and the arguments are carried over. A call that has DISTINCT, FILTER, ORDER
    // BY, LIMIT or a null treatment fails the condition above and is returned whole, so that none
    // of these is lost.
    name = std::move(a->name);
    params = std::move(a->args);
  } else {
    return call;
  }
  p.bump();  // (
  // f(params)(DISTINCT x) is ClickHouse's -Distinct combinator: it is kept
  // in the name as fDistinct(params)(x), which means the same.
  if (p.match(TT::Distinct)) name += "Distinct";
  ast::CombinedParameterizedAgg agg;
  // An empty second list, as in f(1)(), is accepted and leaves the expressions empty.
  if (!p.check(TT::RParen)) {
    TW_TRY(agg.expressions, parse_expression_list(p));
  }
  TW_TRY(const Token* close, p.expect(TT::RParen));
  (void)close;
  ast::Identifier id;
  id.name = std::move(name);
  id.quoted = quoted;
  agg.this_ = identifier_node(std::move(id));
  agg.params = std::move(params);
  return Expression::make<Kind::CombinedParameterizedAgg>(std::move(agg));
}

// =================================================================== CAST

namespace {

// Wraps an expression in an Alias node; CAST operands and CASE results use it for a name given in
// the middle of an expression.
Expression alias_of(Expression e, ast::Identifier name) {
  ast::Alias a;
  a.this_ = std::move(e);
  a.alias = std::move(name);
  return Expression::make<Kind::Alias>(std::move(a));
}

// Closes the comma forms of CAST: the finished node is passed in and comes back once the closing
// parenthesis has been read, otherwise the error does.
Result<Expression> expect_rparen_then(Parser& p, Expression e) {
  TW_TRY(const Token* close, p.expect(TT::RParen));
  (void)close;
  return e;
}

// Builds the node for a cast whose target type is an expression, such as a string, and not a
// parsed data type.
Expression cast_to_str_type(Expression operand, Expression to) {
  ast::CastToStrType c;
  c.this_ = std::move(operand);
  c.to = std::move(to);
  return Expression::make<Kind::CastToStrType>(std::move(c));
}

}  // namespace

// Reads the operand, then tries the dialect forms in turn before the common `AS type` tail. The
// order matters: a ternary or a bare alias belongs to the operand and has to be taken before the
// comma or AS that ends it.
Result<Expression> parse_cast(Parser& p) {
  TW_TRY(const Token* kw, p.expect(TT::Cast));
  TW_TRY(const Token* open, p.expect(TT::LParen));
  (void)kw, (void)open;
  TW_TRY(Expression operand, logical_chain(p));
  // The operand comes from logical_chain, so the ternary is picked up here, with `?` arriving as a
  // Parameter token. CAST(a ? b : c AS T) gives an IfFunc as the operand; without the `: c` part
  // the false value is a null node.
  if (p.features().question_mark_ternary && p.match(TT::Parameter)) {
    if (p.check(TT::Colon))
      return p.error_at_current("Expected true expression after ? in ClickHouse ternary");
    TW_TRY(Expression true_value, logical_chain(p));
    Expression false_value = null_node();
    if (p.match(TT::Colon)) {
      TW_TRY(false_value, logical_chain(p));
    }
    ast::IfFunc f;
    f.condition = std::move(operand);
    f.true_value = std::move(true_value);
    f.false_value = std::move(false_value);
    operand = Expression::make<Kind::IfFunc>(std::move(f));
  }
  TW_TRY(operand, parse_clickhouse_bare_alias(p, std::move(operand)));
  // CAST(x, 'T'): the target is an ordinary expression and the node is CastToStrType. AS is not
  // read on this path.
  if (p.features().cast_comma_form && p.match(TT::Comma)) {
    TW_TRY(Expression to, parse_expression_stacked(p));
    TW_TRY(to, parse_clickhouse_alias(p, std::move(to)));
    return expect_rparen_then(p, cast_to_str_type(std::move(operand), std::move(to)));
  }
  TW_TRY(const Token* as, p.expect(TT::As));
  (void)as;
  // The AS just read may introduce an alias and not the type, and the token after the name
  // decides. In CAST(x AS y AS T) a second AS follows, so y is an alias; in CAST(x AS y, 'T') a
  // comma follows, so y is an alias and the comma form begins. In CAST(x AS T) neither follows,
  // nothing is consumed here and T is left for the type reader.
  if (p.features().aliases_anywhere && can_be_name(p)) {
    if (p.check_next(TT::As)) {
      TW_TRY(ast::Identifier name, expect_identifier(p));
      TW_TRY(const Token* as2, p.expect(TT::As));
      (void)as2;
      operand = alias_of(std::move(operand), std::move(name));
    } else if (p.check_next(TT::Comma)) {
      TW_TRY(ast::Identifier name, expect_identifier(p));
      operand = alias_of(std::move(operand), std::move(name));
      TW_TRY(const Token* comma, p.expect(TT::Comma));
      (void)comma;
      TW_TRY(Expression to, parse_expression_stacked(p));
      TW_TRY(to, parse_clickhouse_alias(p, std::move(to)));
      return expect_rparen_then(p, cast_to_str_type(std::move(operand), std::move(to)));
    }
  }
  ast::Cast c;
  // AS FORMAT '...' names no target type. The cast gets the Unknown type and returns here, because
  // the steps below start by reading a type.
  if (p.features().format_phrase && p.match(TT::Format)) {
    TW_TRY(c.format, parse_expression_stacked(p));
    TW_TRY(const Token* close, p.expect(TT::RParen));
    (void)close;
    c.this_ = std::move(operand);
    c.to = ast::DataType::Unknown{};
    c.trailing_comments = p.previous_trailing_comments();
    return Expression::make<Kind::Cast>(std::move(c));
  }
  TW_TRY(c.to, parse_guarded_data_type(p));
  // A DEFAULT value must be followed by the whole phrase ON CONVERSION ERROR. The value is read as
  // a primary, which leaves ON for that check.
  if (p.match(TT::Default)) {
    TW_TRY(c.default_, parse_primary_guarded(p));
    if (!p.match_text_seq({"ON", "CONVERSION", "ERROR"}))
      return p.error_at_current("Expected ON CONVERSION ERROR");
  }
  // The format has two spellings, a comma after the type or the word FORMAT, and both end up in
  // the same field. One cast takes one of them, not both.
  if (p.match(TT::Comma)) {
    TW_TRY(c.format, parse_expression_stacked(p));
  } else if (p.match(TT::Format)) {
    const bool parenthesised = p.match(TT::LParen);
    // Read as a primary and not as a full expression, so that an AT TIME ZONE after it is still
    // there for the check below.
    TW_TRY(Expression format, parse_primary_guarded(p));
    if (parenthesised) {
      TW_TRY(const Token* close, p.expect(TT::RParen));
      (void)close;
    }
    // The zone has no field of its own: it wraps the format, so FORMAT 'f' AT TIME ZONE 'z' stores
    // AtTimeZone('f', 'z') as the format. The phrase is looked for after the optional closing
    // parenthesis of the format.
    if (p.match_text_seq({"AT", "TIME", "ZONE"})) {
      TW_TRY(Expression zone, parse_primary_guarded(p));
      ast::AtTimeZone a;
      a.this_ = std::move(format);
      a.zone = std::move(zone);
      format = Expression::make<Kind::AtTimeZone>(std::move(a));
    }
    c.format = std::move(format);
  }
  TW_TRY(const Token* close, p.expect(TT::RParen));
  (void)close;
  // Taken straight after the closing parenthesis has been consumed, so that these are the comments
  // behind the whole cast; another token read in between would change which comments are found.
  c.trailing_comments = p.previous_trailing_comments();
  c.this_ = std::move(operand);
  return Expression::make<Kind::Cast>(std::move(c));
}

namespace {

// Shared reader of TRY_CAST and SAFE_CAST. Both fill the same ast::Cast record and differ in the
// keyword they expect and in the Kind of the node. Unlike parse_cast it requires `AS type`, with
// an optional FORMAT expression, and has no ternary, alias, comma or DEFAULT form.
template <Kind K>
Result<Expression> try_or_safe_cast(Parser& p, TT keyword) {
  TW_TRY(const Token* kw, p.expect(keyword));
  TW_TRY(const Token* open, p.expect(TT::LParen));
  (void)kw, (void)open;
  ast::Cast c;
  TW_TRY(c.this_, logical_chain(p));
  TW_TRY(const Token* as, p.expect(TT::As));
  (void)as;
  TW_TRY(c.to, parse_guarded_data_type(p));
  if (p.match(TT::Format)) {
    TW_TRY(c.format, parse_expression_stacked(p));
  }
  TW_TRY(const Token* close, p.expect(TT::RParen));
  (void)close;
  c.trailing_comments = p.previous_trailing_comments();
  return Expression::make<K>(std::move(c));
}

}  // namespace

Result<Expression> parse_try_cast(Parser& p) { return try_or_safe_cast<Kind::TryCast>(p, TT::TryCast); }
Result<Expression> parse_safe_cast(Parser& p) { return try_or_safe_cast<Kind::SafeCast>(p, TT::SafeCast); }

// ================================================================= LAMBDA

Result<std::optional<Expression>> parse_lambda(Parser& p) {
  using R = std::optional<Expression>;
  // Tested before the keyword is consumed, so the cursor is still on LAMBDA and the caller can
  // read it as a name.
  if (p.features().lambda_is_name) return R{};
  p.bump();  // LAMBDA
  ast::LambdaExpr l;
  while (is_name_token(p.peek_type()) && !p.at_end()) {
    const bool quoted = p.check(TT::QuotedIdentifier);
    TW_TRY(const Token* t, p.advance());
    l.parameters.push_back(identifier_from_token(p, *t, quoted));
    if (!p.match(TT::Comma)) break;
  }
  // With LAMBDA consumed the form is settled: a missing parameter or colon is an error and not an
  // empty result.
  if (l.parameters.empty()) return p.error_at_current("LAMBDA requires at least one parameter");
  if (!p.match(TT::Colon)) return p.error_at_current("Expected ':' after LAMBDA parameters");
  TW_TRY(l.body, parse_expression_stacked(p));
  // Marks the lambda as written with a colon after its parameters.
  l.colon = true;
  return R(Expression::make<Kind::Lambda>(std::move(l)));
}

// ================================================================= CASE

Result<Expression> parse_case_expression(Parser& p) {
  TW_TRY(const Token* kw, p.expect(TT::Case));
  ast::Case c;
  // Comments that follow the CASE keyword have no expression of their own to hang on, so the Case
  // node keeps them.
  c.comments = kw->trailing_comments();
  // Anything but WHEN after CASE is the operand of the simple form, as in CASE x WHEN 1 THEN 'a'
  // END. The searched form CASE WHEN x = 1 ... leaves the operand unset.
  if (!p.check(TT::When)) {
    TW_TRY(c.operand, parse_expression_stacked(p));
  }
  const bool aliases = p.features().aliases_anywhere;
  while (p.match(TT::When)) {
    TW_TRY(Expression condition, parse_expression_stacked(p));
    TW_TRY(const Token* then, p.expect(TT::Then));
    (void)then;
    TW_TRY(Expression result, parse_expression_stacked(p));
    // Where aliases may stand inside expressions, THEN 1 AS a names the result of that branch, and
    // the Alias node becomes the second half of the WHEN pair.
    if (aliases && p.match(TT::As)) {
      TW_TRY(std::string name, expect_identifier_name(p));
      result = alias_of(std::move(result), make_identifier(std::move(name)));
    }
    c.whens.emplace_back(std::move(condition), std::move(result));
  }
  if (p.match(TT::Else)) {
    TW_TRY(c.else_, parse_expression_stacked(p));
  }
  TW_TRY(const Token* end, p.expect(TT::End));
  (void)end;
  return Expression::make<Kind::Case>(std::move(c));
}

// =============================================================== INTERVAL

namespace {

// The spellings that set the plural flag of a unit. A word missing here can still be a valid unit
// through parse_interval_unit_name, but it then counts as singular.
constexpr std::array<std::string_view, 27> kPluralWords = {
    "YRS",      "WKS",       "HRS",       "QTRS",        "MONS",         "DAYS",        "MINS",
    "SECS",     "YEARS",     "WEEKS",     "HOURS",       "MSECS",        "USECS",       "NSECS",
    "MONTHS",   "MINUTES",   "SECONDS",   "QUARTERS",    "MSECONDS",     "USECONDS",    "NSECONDS",
    "NANOSECS", "MILLISECS", "MICROSECS", "NANOSECONDS", "MILLISECONDS", "MICROSECONDS"};

// Expects upper-case text, as its callers pass. The number found in the word table is cast
// straight to the enum, so the table's numbering must agree with the order of ast::IntervalUnit.
std::optional<ast::IntervalUnit> lookup_unit_upper(std::string_view upper) {
  const std::uint8_t unit = interval_unit_from_word(upper);
  if (unit == kNoIntervalUnit) return std::nullopt;
  return static_cast<ast::IntervalUnit>(unit);
}

// Indexed by the value of ast::IntervalUnit in interval_unit_var, so the order here has to follow
// the enum, and a new unit needs an entry at its own position.
constexpr std::array<std::string_view, 11> kCanonicalUnitNames = {
    "YEAR",   "QUARTER", "MONTH",       "WEEK",        "DAY",       "HOUR",
    "MINUTE", "SECOND",  "MILLISECOND", "MICROSECOND", "NANOSECOND"};

// Tokens that show, right after the word INTERVAL, that it was a column name: `interval = 5`,
// `interval, x` or `interval IS NULL`. Clause words such as FROM are caught later by
// at_interval_value_end.
bool value_ends_interval(TT t) {
  switch (t) {
    case TT::RParen:
    case TT::Comma:
    case TT::DColon:
    case TT::Lt:
    case TT::Lte:
    case TT::Gt:
    case TT::Gte:
    case TT::Eq:
    case TT::Neq:
    case TT::And:
    case TT::Or:
    case TT::Between:
    case TT::Else:
    case TT::End:
    case TT::ILike:
    case TT::In:
    case TT::Is:
    case TT::Like:
    case TT::Then:
    case TT::When:
      return true;
    default:
      return false;
  }
}

bool is_split_space(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

// '5 days' -> ("5", "days"); none when the text is not number, white space
// and letters.
std::optional<std::pair<std::string_view, std::string_view>> split_number_and_unit(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  const std::size_t digits_start = i;
  while (i < text.size() && is_ascii_digit(text[i])) ++i;
  // At least one digit must come before the point, so '.5 days' and '- days' do not split.
  if (i == digits_start) return std::nullopt;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_ascii_digit(text[i])) ++i;
  }
  const std::size_t number_end = i;
  while (i < text.size() && is_split_space(text[i])) ++i;
  // The white space is required: '5 days' splits into "5" and "days", while '5days' does not.
  if (i == number_end) return std::nullopt;
  const std::size_t rest_start = i;
  while (i < text.size() && is_ascii_letter(text[i])) ++i;
  // The letters must reach the end of the text, so '5 days 3 hours' is refused as a whole and not
  // cut down to its first pair. Both results are views into the caller's text.
  if (i == rest_start || i != text.size()) return std::nullopt;
  return std::make_pair(text.substr(0, number_end), text.substr(rest_start));
}

// True for an unquoted name without a table part. Quoted or qualified names cannot be the alias in
// `interval x`, so the interval reader does not give up on them.
bool is_bare_name(const Expression& e) {
  if (const auto* id = e.get_if<Kind::Identifier>()) return !id->quoted;
  if (const auto* c = e.get_if<Kind::Column>()) return !c->table && !c->name.quoted;
  return false;
}

ast::IntervalUnitSpec simple_unit(ast::IntervalUnit u, bool plural) {
  ast::IntervalUnitSpec::Simple s;
  s.unit = u;
  s.use_plural = plural;
  return ast::IntervalUnitSpec(std::move(s));
}

// A span with at least one end that is an expression; a plain unit word on the other side comes in
// as a Var node. Spans of two plain words use IntervalUnitSpec::Span.
ast::IntervalUnitSpec expr_span(Expression a, Expression b) {
  ast::IntervalUnitSpec::ExprSpan s;
  s._0.this_ = std::move(a);
  s._0.expression = std::move(b);
  return ast::IntervalUnitSpec(std::move(s));
}

ast::IntervalUnitSpec expr_unit(Expression e) {
  ast::IntervalUnitSpec::Expr x;
  x._0 = std::move(e);
  return ast::IntervalUnitSpec(std::move(x));
}

// A unit word with the count of its digits after it, DAY(3) (0 to 9); none,
// with nothing consumed, for any other text. The count bounds the digits of
// the field and leaves the value as it is: a target that takes it writes
// it from the digits of the text.
std::optional<IntervalUnitToken> read_unit_with_precision(Parser& p) {
  // The whole shape, word ( number ), is checked by looking ahead before the cursor moves, so a
  // failure needs no restoring. The end test comes first because the current token is read below.
  if (at_eof(p) || p.peek_type_at(1) != TT::LParen || p.peek_type_at(2) != TT::Number ||
      p.peek_type_at(3) != TT::RParen)
    return std::nullopt;
  const std::string_view word = p.current()->text();
  const auto unit = parse_interval_unit_name(word);
  const auto digits = parse_u32(p.token_at_offset(2)->text());
  if (!unit || !digits || *digits > 9) return std::nullopt;
  // Skips the word, the parenthesis, the number and the closing parenthesis in one step.
  p.position += 4;
  return IntervalUnitToken{*unit, is_plural_interval_unit_word(word)};
}

// The count of digits after the point of an interval's text ('4 5:12:10.222'
// has 3, '4 5:12' none); none for a value that is no string literal.
std::optional<std::uint32_t> fraction_digits_of_text(const Expression& value) {
  const auto* literal = value.get_if<Kind::Literal>();
  const auto* text = literal ? std::get_if<ast::Literal::String>(&literal->value) : nullptr;
  if (!text) return std::nullopt;
  // The last point is the one that counts, the same choice as in fraction_rounded_text, so both
  // functions see the same fraction.
  const std::size_t point = text->_0.rfind('.');
  if (point == std::string::npos) return 0;
  std::uint32_t digits = 0;
  for (std::size_t i = point + 1; i < text->_0.size() && is_ascii_digit(text->_0[i]); ++i) ++digits;
  return digits;
}

// The text of a day-time interval ending in SECOND with its fraction
// rounded to `count` digits, half away from zero, as Oracle reads a
// fraction longer than its count ('4 5:12:10.2225' DAY TO SECOND(3) is
// 4 5:12:10.223). A carry goes up through the fields from `lead` to SECOND
// ('4 23:59:59.9995' is 5 00:00:00.000); the leading field takes any
// value. None for a text of another shape (one Oracle refuses).
std::optional<std::string> fraction_rounded_text(std::string_view text, ast::IntervalUnit lead,
                                                 std::uint32_t count) {
  using U = ast::IntervalUnit;
  // The number of digit runs the text must have for its leading unit: DAY TO SECOND has four
  // (days, hours, minutes, seconds), while SECOND alone has one.
  std::size_t fields = 0;
  switch (lead) {
    case U::Day:
      fields = 4;
      break;
    case U::Hour:
      fields = 3;
      break;
    case U::Minute:
      fields = 2;
      break;
    case U::Second:
      fields = 1;
      break;
    default:
      return std::nullopt;
  }
  const std::size_t point = text.rfind('.');
  if (point == std::string_view::npos) return std::nullopt;
  std::size_t end = point + 1;
  while (end < text.size() && is_ascii_digit(text[end])) ++end;
  // After the fraction nothing but blanks may follow; they are copied back at the end.
  for (std::size_t i = end; i < text.size(); ++i)
    if (text[i] != ' ') return std::nullopt;
  const std::string_view fraction = text.substr(point + 1, end - point - 1);
  // Leaves at least one digit beyond the count, so fraction[count] below is in range.
  if (fraction.size() <= count) return std::nullopt;
  // The digit runs before the point, the fields from `lead` to SECOND; only
  // blanks and one sign may stand before the first.
  struct Run {
    std::size_t at;
    std::size_t size;
  };
  std::vector<Run> runs;
  for (std::size_t i = 0; i < point;) {
    if (!is_ascii_digit(text[i])) {
      ++i;
      continue;
    }
    const std::size_t at = i;
    while (i < point && is_ascii_digit(text[i])) ++i;
    runs.push_back({at, i - at});
  }
  // The last run has to touch the point: it is the seconds field, and '10 .5' has no seconds
  // directly before its fraction.
  if (runs.size() != fields || runs.back().at + runs.back().size != point) return std::nullopt;
  // A day is set off by blanks, the clock's fields by colons.
  for (std::size_t i = 1; i < runs.size(); ++i) {
    const std::size_t from = runs[i - 1].at + runs[i - 1].size;
    const std::string_view gap = text.substr(from, runs[i].at - from);
    const bool day = i == 1 && lead == U::Day;
    // For a DAY lead the gap between runs 0 and 1 must be blanks; the other gaps must be exactly
    // one colon. '4 5:12:10.2' passes, '4:5:12:10.2' does not.
    if (day ? gap.find_first_not_of(' ') != std::string_view::npos : gap != ":") return std::nullopt;
  }
  bool sign = false;
  for (std::size_t i = 0; i < runs.front().at; ++i) {
    if (text[i] == ' ') continue;
    if ((text[i] != '-' && text[i] != '+') || sign) return std::nullopt;
    sign = true;
  }
  // Adds one to the decimal digits in `digits`; true when it carries out.
  auto increment = [](std::string& digits) {
    // Works from the last digit: "129" becomes "130" without a carry, and "99" becomes "00" with
    // one. An empty string carries at once, which is what a count of 0 needs.
    for (std::size_t i = digits.size(); i-- > 0;) {
      if (digits[i] != '9') {
        ++digits[i];
        return false;
      }
      digits[i] = '0';
    }
    return true;
  };
  std::vector<std::string> values;
  for (const Run& r : runs) values.emplace_back(text.substr(r.at, r.size));
  // The fields after the leading one: two digits at most, seconds and
  // minutes below 60, hours below 24.
  auto limit = [fields](std::size_t i) { return fields - i == 3 ? 24U : 60U; };
  auto value_of = [](std::string_view digits) {
    unsigned v = 0;
    for (const char d : digits) v = v * 10 + static_cast<unsigned>(d - '0');
    return v;
  };
  for (std::size_t i = 1; i < values.size(); ++i) {
    // The length is tested first, so value_of sees two digits at most and cannot overflow. The
    // leading field is skipped, as it may be of any length.
    if (values[i].size() > 2 || value_of(values[i]) >= limit(i)) return std::nullopt;
  }
  std::string kept(fraction.substr(0, count));
  // The first dropped digit decides, and increment changes `kept` as it runs. For '59.96' with
  // count 1, kept is "9" and the dropped digit is 6, so kept becomes "0" and a carry goes to the
  // seconds.
  bool carry = fraction[count] >= '5' && increment(kept);
  // Runs from the seconds back to index 1 while there is a carry. In '4 23:59:59.9995' with count
  // 3 the values 59, 59 and 23 each reach their limit and become 00, and the carry is left for the
  // day.
  for (std::size_t i = values.size(); carry && i-- > 1;) {
    unsigned v = value_of(values[i]) + 1;
    carry = v == limit(i);
    if (carry) v = 0;
    std::string digits = std::to_string(v);
    // Puts back the zeros that to_string drops, so the field keeps its width: "09" plus one is
    // "10", and "08" plus one is "09" and not "9".
    if (digits.size() < values[i].size())
      digits.insert(digits.begin(), values[i].size() - digits.size(), '0');
    values[i] = std::move(digits);
  }
  // The leading field grows as text and so has no upper bound: "4" becomes "5", and "99" turns
  // into "00" with a carry and then "100".
  if (carry && increment(values[0])) values[0].insert(values[0].begin(), '1');
  std::string out(text.substr(0, runs.front().at));
  // Rebuilds the text around the new values: the prefix with its sign, then the fields with their
  // original gaps between them.
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (i > 0)
      out += text.substr(runs[i - 1].at + runs[i - 1].size, runs[i].at - runs[i - 1].at - runs[i - 1].size);
    out += values[i];
  }
  // With a count of 0 the point goes as well: '10.5' becomes '11'.
  if (count > 0) {
    out.push_back('.');
    out += kept;
  }
  out += text.substr(end);
  return out;
}

// INTERVAL '100' DAY(3), INTERVAL '400 5' DAY(3) TO HOUR and INTERVAL
// '4 5:12:10.222' DAY TO SECOND(3), where the leading field takes its count
// of digits and a last SECOND the count of its fraction's; none, with
// nothing consumed, for another unit. A text with more fraction digits than
// the count is rounded to them, as the value the reader takes; one that
// cannot be (no day-time text) is left to the general reading.
std::optional<ast::IntervalUnitSpec> read_unit_of_counted_digits(Parser& p, Expression& value) {
  // Both ends of the unit are tried from here. Giving up restores the cursor but not the value, so
  // the value must not be changed while a later check can still fail.
  const std::size_t entry = p.position;
  auto give_up = [&p, entry] {
    p.position = entry;
    return std::optional<ast::IntervalUnitSpec>{};
  };
  std::optional<IntervalUnitToken> lead = read_unit_with_precision(p);
  const bool counted_lead = lead.has_value();
  if (!lead) {
    // Without a count on the leading unit, a plain word followed by TO can still be of this kind,
    // as in DAY TO SECOND(3). A parenthesis after the word is some other call and is left alone.
    if (at_eof(p) || p.peek_type_at(1) == TT::LParen) return std::nullopt;
    lead = read_interval_unit_token(p);
    if (!lead || !p.check_text("TO")) return give_up();
  }
  // DAY(3) on its own: the count has been checked and consumed, and the unit is a simple one that
  // does not record it.
  if (!p.check_text("TO")) return simple_unit(lead->unit, lead->plural);
  p.bump();
  const std::optional<IntervalUnitToken> last = read_interval_unit_token(p);
  if (!last) return give_up();
  if (p.check(TT::LParen)) {
    // A count on the last unit is accepted for SECOND alone.
    if (last->unit != ast::IntervalUnit::Second || p.peek_type_at(1) != TT::Number ||
        p.peek_type_at(2) != TT::RParen)
      return give_up();
    const auto count = parse_u32(p.token_at_offset(1)->text());
    const auto digits = fraction_digits_of_text(value);
    if (!count || *count > 9 || !digits) return give_up();
    // The text is changed just when it has more digits than the count: '4 5:12:10.222' with
    // SECOND(3) stays as it is, and '4 5:12:10.2225' becomes '4 5:12:10.223'.
    if (*digits > *count) {
      auto& text = std::get<ast::Literal::String>(value.get<Kind::Literal>().value)._0;
      std::optional<std::string> rounded = fraction_rounded_text(text, lead->unit, *count);
      if (!rounded) return give_up();
      text = std::move(*rounded);
    }
    // Past the parenthesis, the number and the closing parenthesis, now that the last check has
    // succeeded.
    p.position += 3;
  } else if (!counted_lead) {
    // DAY TO HOUR without a count on either side is the ordinary span, which read_interval_unit
    // reads after this returns none.
    return give_up();
  }
  ast::IntervalUnitSpec::Span s;
  s._0.this_ = lead->unit;
  s._0.expression = last->unit;
  return ast::IntervalUnitSpec(std::move(s));
}

// The unit part after the value; none when no unit follows.
Result<std::optional<ast::IntervalUnitSpec>> read_interval_unit(Parser& p, Expression& value) {
  using R = std::optional<ast::IntervalUnitSpec>;
  // Has to come before the function-like test below, which would take DAY(3) for a call of a
  // function named DAY. It may also rewrite the value, which is why that is passed by reference.
  if (p.features().interval_field_precision) {
    if (std::optional<ast::IntervalUnitSpec> counted = read_unit_of_counted_digits(p, value)) return counted;
  }
  if (starts_function_like_expression(p)) {
    TW_TRY(Expression first, parse_primary_guarded(p));
    if (!p.check_text("TO")) return R(expr_unit(std::move(first)));
    // Remembered because TO is consumed on trial: if neither an expression nor a unit word
    // follows, the cursor goes back and TO is left for the caller.
    const std::size_t to_at = p.position;
    p.bump();
    if (starts_function_like_expression(p)) {
      TW_TRY(Expression second, parse_primary_guarded(p));
      return R(expr_span(std::move(first), std::move(second)));
    }
    if (auto u2 = read_interval_unit_token(p))
      return R(expr_span(std::move(first), interval_unit_var(u2->unit)));
    p.position = to_at;
    return R(expr_unit(std::move(first)));
  }
  if (p.features().underscore_interval_spans && !at_eof(p)) {
    // One word that stands for a whole span, so it yields both ends without a TO.
    if (const auto* span = underscore_interval_span(p.current()->text())) {
      p.bump();
      ast::IntervalUnitSpec::Span s;
      s._0.this_ = span->first;
      s._0.expression = span->last;
      return R(ast::IntervalUnitSpec(std::move(s)));
    }
  }
  auto u1 = read_interval_unit_token(p);
  if (!u1) return R{};
  if (!p.check_text("TO")) return R(simple_unit(u1->unit, u1->plural));
  const std::size_t to_at = p.position;
  p.bump();
  if (starts_function_like_expression(p)) {
    TW_TRY(Expression second, parse_primary_guarded(p));
    // One end is an expression, so the plain first unit is turned into a Var node to fit the
    // expression span.
    return R(expr_span(interval_unit_var(u1->unit), std::move(second)));
  }
  if (auto u2 = read_interval_unit_token(p)) {
    ast::IntervalUnitSpec::Span s;
    s._0.this_ = u1->unit;
    s._0.expression = u2->unit;
    return R(ast::IntervalUnitSpec(std::move(s)));
  }
  p.position = to_at;
  return R(simple_unit(u1->unit, u1->plural));
}

}  // namespace

std::optional<ast::IntervalUnit> parse_interval_unit_name(std::string_view word) {
  const std::string upper = ascii_upper(trim_white_space(word));
  // The whole word is looked up before a final S is dropped, so a unit that itself ends in S, such
  // as MS, is not first cut to another word. A lone "S" is not shortened to nothing.
  if (auto u = lookup_unit_upper(upper)) return u;
  if (upper.size() > 1 && upper.back() == 'S')
    return lookup_unit_upper(std::string_view(upper).substr(0, upper.size() - 1));
  return std::nullopt;
}

bool is_plural_interval_unit_word(std::string_view word) {
  const std::string upper = ascii_upper(trim_white_space(word));
  for (std::string_view w : kPluralWords) {
    if (w == upper) return true;
  }
  return false;
}

std::optional<IntervalUnitToken> read_interval_unit_token(Parser& p) {
  if (at_eof(p)) return std::nullopt;
  const std::string_view text = p.current()->text();
  auto unit = parse_interval_unit_name(text);
  if (!unit) return std::nullopt;
  // The unit and its plural flag are both taken from the text before the cursor moves on.
  IntervalUnitToken out{*unit, is_plural_interval_unit_word(text)};
  p.bump();
  return out;
}

// Looks without consuming. Words for a whole span count too where the dialect has them, so that
// parse_interval_body does not take `INTERVAL x` before such a word for a name with an alias.
bool current_token_is_interval_unit(const Parser& p) {
  if (at_eof(p)) return false;
  if (p.features().underscore_interval_spans && underscore_interval_span(p.current()->text())) return true;
  return parse_interval_unit_name(p.current()->text()).has_value();
}

Expression interval_unit_var(ast::IntervalUnit unit) {
  return var_node(std::string(kCanonicalUnitNames[static_cast<std::size_t>(unit)]));
}

// Tokens that cannot begin a value. With one of these after INTERVAL, as in SELECT interval FROM
// t, the word is a name and the reader gives up.
bool at_interval_value_end(const Parser& p) {
  if (p.at_end()) return true;
  switch (p.peek_type()) {
    case TT::RParen:
    case TT::RBracket:
    case TT::Comma:
    case TT::Semicolon:
    case TT::Else:
    case TT::End:
    case TT::Except:
    case TT::From:
    case TT::GroupBy:
    case TT::Having:
    case TT::Intersect:
    case TT::Limit:
    case TT::OrderBy:
    case TT::Then:
    case TT::Union:
    case TT::When:
    case TT::Where:
    case TT::Eof:
      return true;
    default:
      return false;
  }
}

// Tells a unit given as an expression from a plain unit word: functions written without
// parentheses, the cast keywords, and a name with a parenthesis right after it.
bool starts_function_like_expression(const Parser& p) {
  if (at_eof(p)) return false;
  const Token& t = *p.current();
  const bool timestamp_needs_parens = p.features().current_timestamp_needs_parens;
  switch (t.token_type) {
    case TT::CurrentDate:
    case TT::CurrentDateTime:
    case TT::CurrentTime:
    case TT::CurrentUser:
    case TT::CurrentRole:
    case TT::CurrentSchema:
    case TT::CurrentCatalog:
    case TT::LocalTime:
    case TT::LocalTimestamp:
    case TT::SysTimestamp:
    case TT::UtcDate:
    case TT::UtcTime:
    case TT::UtcTimestamp:
    case TT::SessionUser:
      return true;
    case TT::CurrentTimestamp:
      // Where the dialect wants parentheses, the bare word does not count as a call; the checks
      // below exclude it by its text as well.
      if (!timestamp_needs_parens) return true;
      break;
    case TT::Cast:
    case TT::TryCast:
    case TT::SafeCast:
      return true;
    default:
      break;
  }
  const std::string upper = ascii_upper(t.text());
  if (is_no_paren_function_name(upper) && !(timestamp_needs_parens && upper == "CURRENT_TIMESTAMP"))
    return true;
  return is_name_token(t.token_type) && p.check_next(TT::LParen);
}

// The `+` chain at the end of the body calls back here and not the body directly, so each further
// link passes through guarded too.
Result<std::optional<Expression>> parse_interval(Parser& p, bool keyword_required) {
  return guarded(p, [&p, keyword_required] { return parse_interval_body(p, keyword_required); });
}

Result<std::optional<Expression>> parse_interval_body(Parser& p, bool keyword_required) {
  using R = std::optional<Expression>;
  const std::size_t entry = p.position;
  auto give_up = [&p, entry] {
    p.position = entry;
    return R{};
  };
  if (keyword_required) {
    if (!p.check(TT::Interval)) return R{};
    p.bump();
    // INTERVAL has been consumed on trial; the cursor goes back to it so that it can be read as a
    // name.
    if (at_eof(p) || value_ends_interval(p.peek_type())) return give_up();
  }
  // The value.
  Expression value;
  // A string is the complete value, with no operators read after it. In INTERVAL '1' + ... the
  // plus is therefore left for the chain step below.
  if (p.check(TT::String)) {
    value = string_literal(std::string(p.current()->text()));
    p.bump();
  } else {
    if (at_eof(p) || at_interval_value_end(p)) return give_up();
    // The levels run from the tightest to the loosest and stop at addition, so INTERVAL a + 1 DAY
    // has the value a + 1, while comparisons and bitwise operators stay outside the interval.
    TW_TRY(value, parse_unary(p));
    TW_TRY(value, parse_exponent(p, std::move(value)));
    TW_TRY(value, parse_multiplicative(p, std::move(value)));
    TW_TRY(value, parse_at_time_zone(p, std::move(value)));
    TW_TRY(value, parse_additive(p, std::move(value)));
    // INTERVAL x with neither a unit nor AS after it is a column named
    // interval with the alias x.
    if (is_bare_name(value) && !current_token_is_interval_unit(p) && !p.check(TT::As)) return give_up();
    // INTERVAL(n, n1, n2, ...) with no unit is the call that counts the
    // bounds n reaches; no interval has a list for its value. The list's
    // parentheses may have taken the alias after them.
    Expression* list = &value;
    // The call replaces the tuple through this pointer, so an alias around the tuple stays in
    // place: INTERVAL(5, 1, 10) becomes a call with three arguments, under its alias if it has
    // one.
    if (auto* alias = value.get_if<Kind::Alias>()) list = &alias->this_;
    if (auto* tuple = list->get_if<Kind::Tuple>(); tuple && !current_token_is_interval_unit(p)) {
      *list = make_named_function("INTERVAL", std::move(tuple->expressions));
      return R(std::move(value));
    }
  }
  // The unit.
  TW_TRY(std::optional<ast::IntervalUnitSpec> unit, read_interval_unit(p, value));
  // INTERVAL '5 days' with no unit after it: the string is split into the value '5' and the plural
  // unit DAY. If the text does not split or the word is no unit, the interval keeps the whole
  // string and has no unit.
  if (!unit && p.features().interval_unit_from_string) {
    if (auto* lit = value.get_if<Kind::Literal>();
        lit && std::holds_alternative<ast::Literal::String>(lit->value)) {
      const std::string_view text = trim_white_space(std::get<ast::Literal::String>(lit->value)._0);
      if (auto split = split_number_and_unit(text)) {
        const std::string rest(split->second);
        if (auto u = parse_interval_unit_name(rest)) {
          unit = simple_unit(*u, is_plural_interval_unit_word(rest));
          // split->first is a view into the literal held by `value`; it is copied into a new
          // string before the assignment replaces that literal.
          value = string_literal(std::string(split->first));
        }
      }
    }
  }
  if (unit) {
    // With a unit, a bare number becomes a string literal, so INTERVAL 5 DAY and INTERVAL '5' DAY
    // give the same value. Without a unit the number stays a number.
    if (auto* lit = value.get_if<Kind::Literal>();
        lit && std::holds_alternative<ast::Literal::Number>(lit->value)) {
      value = string_literal(std::move(std::get<ast::Literal::Number>(lit->value)._0));
    }
  }
  ast::Interval iv;
  iv.this_ = std::move(value);
  iv.unit = std::move(unit);
  Expression interval = Expression::make<Kind::Interval>(std::move(iv));
  // INTERVAL '1' DAY + '2' HOUR: a chain of intervals.
  if (p.check(TT::Plus)) {
    // The plus is taken on trial and belongs to the chain just when a string or number follows;
    // for `+ x` or `+ INTERVAL ...` it is put back for the additive level. Since the rest is read
    // by recursion, the chain groups to the right: '1' DAY + '2' HOUR + '3' MINUTE is Add(1 DAY,
    // Add(2 HOUR, 3 MINUTE)).
    const std::size_t plus_at = p.position;
    p.bump();
    if (p.check(TT::String) || p.check(TT::Number)) {
      TW_TRY(std::optional<Expression> next, parse_interval(p, false));
      if (next) return R(binary<Kind::Add>(std::move(interval), std::move(*next)));
    }
    p.position = plus_at;
  }
  return R(std::move(interval));
}

}  // namespace tarnwick
