// Reading SQLite's SUBSTR for other engines. SQLite reads a text given as a
// position or a length as an integer by its leading digits ('2a' is 2, 'a'
// and '' are 0, '1.9' is 1), where the other engines refuse the text or,
// for PostgreSQL's SUBSTRING(x FROM 'a'), read it as a pattern. A text
// literal there is written as the integer SQLite reads.
//
// A negative length takes the characters before the start (SUBSTR('Alice',
// 3, -2) is 'Al'), which the other engines refuse or read as none; where
// both are integer literals the span is written as its start and length.
//
// A start of 0 takes the text from its first character, one fewer than
// the length: SUBSTR('Alice', 0) is 'Alice', SUBSTR('Alice', 0, 2) is 'A'.
// A target whose SUBSTRING gives no characters from 0 is given the start 1
// and the length less one (a length below 1 gives none there too). A
// negative start counts from the end (SUBSTR('Alice', -2) is 'ce', and
// SUBSTR('Alice', -7, 3) is 'A', the characters of the span that fall in the
// text). A target that reads it as a position before the first character is
// given the position from the end, LENGTH(x) + 1 - 2; one that gives no
// characters from a start before the text is given RIGHT(x, 7) without a
// length, and with one LEFT(x, 3 + LENGTH(x) - 7) where the start falls
// before the text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "normalization/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using D = DialectType;
using K = Kind;

// How a target's SUBSTRING reads a negative start.
enum class NegativeStart : std::uint8_t {
  FromTheEnd,      // as SQLite does
  BeforeFirst,     // a position before the first character
  EmptyPastStart,  // from the end, but nothing where it falls before the text
};

// How a target's SUBSTRING reads the starts where it differs from SQLite's.
struct StartForm {
  DialectType target;
  bool empty_from_zero;  // no characters from the start 0
  NegativeStart negative;
};

constexpr StartForm kStartForms[] = {
    {D::MySQL, true, NegativeStart::EmptyPastStart},
    {D::PostgreSQL, false, NegativeStart::BeforeFirst},
};

const StartForm* start_form(DialectType target) {
  for (const StartForm& f : kStartForms)
    if (f.target == target) return &f;
  return nullptr;
}

// The integer SQLite reads from a text: blanks skipped, a sign, then the
// digits up to the first other character; none gives 0. Empty when the
// digits do not fit in 64 bits.
std::optional<std::int64_t> sqlite_integer_of_text(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::uint64_t value = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    value = value * 10 + static_cast<std::uint64_t>(s[i] - '0');
    if (value > std::uint64_t{1} << 62) return std::nullopt;
  }
  const auto v = static_cast<std::int64_t>(value);
  return negative ? -v : v;
}

Expression integer_literal(std::int64_t v) {
  if (v >= 0) return make_number_literal(v);
  ast::UnaryOp neg;
  neg.this_ = make_number_literal(-v);
  return Expression::make<K::Neg>(std::move(neg));
}

// A text literal as the integer SQLite reads; other values as they are.
void read_text_as_integer(Expression& x) {
  const auto* literal = x.get_if<K::Literal>();
  const auto* text = literal ? std::get_if<ast::Literal::String>(&literal->value) : nullptr;
  if (!text) return;
  if (const auto v = sqlite_integer_of_text(text->_0)) x = integer_literal(*v);
}

bool is_zero_literal(const Expression& x) {
  const auto* literal = x.get_if<K::Literal>();
  const auto* n = literal ? std::get_if<ast::Literal::Number>(&literal->value) : nullptr;
  return n && n->_0 == "0";
}

// The count of a negative number literal (-2 gives 2).
const Expression* negative_count(const Expression& x) {
  const auto* neg = x.get_if<K::Neg>();
  const auto* literal = neg ? neg->this_.get_if<K::Literal>() : nullptr;
  return literal && std::holds_alternative<ast::Literal::Number>(literal->value) ? &neg->this_ : nullptr;
}

Expression call2(std::string_view name, Expression a, Expression b) {
  std::vector<Expression> args;
  args.push_back(std::move(a));
  args.push_back(std::move(b));
  return make_named_function(name, std::move(args));
}

// RIGHT(x, k), or with a length L:
// CASE WHEN LENGTH(x) >= k THEN SUBSTRING(x, -k, L) ELSE LEFT(x, L + LENGTH(x) - k) END
Expression from_the_end_within(Expression node, const Expression& count) {
  auto& s = node.get<K::Substring>();
  if (!s.length) return call2("RIGHT", std::move(s.this_), count);
  Expression kept =
      make_binary<K::Sub>(make_binary<K::Add>(*s.length, make_length(Expression(s.this_))), count);
  ast::Case span;
  span.whens.emplace_back(make_binary<K::Gte>(make_length(Expression(s.this_)), count), node);
  span.else_ = call2("LEFT", s.this_, std::move(kept));
  return Expression::make<K::Case>(std::move(span));
}

// The value of an integer literal, with or without a minus sign.
std::optional<std::int64_t> integer_value(const Expression& x) {
  const auto* neg = x.get_if<K::Neg>();
  const std::string* text = number_text(neg ? neg->this_ : x);
  const std::optional<std::int64_t> v = text ? parse_i64(*text) : std::nullopt;
  if (!v || *v < 0) return std::nullopt;
  return neg ? -*v : *v;
}

// A span of -n characters before a start y >= 0: the n before it, those
// from the first character where fewer are.
void read_negative_length(ast::SubstringFunc& s) {
  const std::optional<std::int64_t> y = integer_value(s.start);
  const std::optional<std::int64_t> z = s.length ? integer_value(*s.length) : std::nullopt;
  if (!y || !z || *y < 0 || *z >= 0) return;
  std::int64_t start = *y + *z;
  std::int64_t length = -*z;
  if (start < 1) {
    length = *y > 1 ? *y - 1 : 0;
    start = 1;
  }
  s.start = make_number_literal(start);
  s.length = make_number_literal(length);
}

Result<Expression> read_positions(Expression node, const StatementContext& c) {
  auto& s = node.get<K::Substring>();
  read_text_as_integer(s.start);
  if (s.length) read_text_as_integer(*s.length);
  read_negative_length(s);
  const StartForm* form = start_form(c.write_kind());
  if (!form) return node;
  if (form->empty_from_zero && is_zero_literal(s.start)) {
    s.start = make_number_literal(std::int64_t{1});
    if (s.length) s.length = make_binary<K::Sub>(std::move(*s.length), make_number_literal(std::int64_t{1}));
    return node;
  }
  const Expression* negative =
      form->negative == NegativeStart::FromTheEnd ? nullptr : negative_count(s.start);
  if (!negative) return node;
  Expression count = *negative;
  if (form->negative == NegativeStart::EmptyPastStart) return from_the_end_within(std::move(node), count);
  Expression end =
      make_binary<K::Add>(make_length(Expression(s.this_)), make_number_literal(std::int64_t{1}));
  s.start = make_binary<K::Sub>(std::move(end), std::move(count));
  return node;
}

}  // namespace

TW_PASS_ROW(read_sqlite_text_positions){
    .name = "read_sqlite_text_positions",
    .stage = Stage::SourceSide,
    .action = Action::Node,
    .read = DialectSet{D::SQLite},
    .write = DialectSet::all().without(DialectSet{D::SQLite}),
    .node = read_positions,
    .kinds = {K::Substring},
};

}  // namespace tarnwick
