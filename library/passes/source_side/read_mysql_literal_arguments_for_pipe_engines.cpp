// Reading MySQL for PostgreSQL, DuckDB or SQLite: a literal given where a
// string call wants the other type. MySQL converts it as it reads the call;
// the targets find no function for the pair of types (REPLACE(s, 1, 2)),
// refuse the text as a number (LEFT(s, 'a')) or compare it as a text
// (SQLite's LPAD form tests LENGTH(s) >= 'a'). The literal is written as
// the value MySQL reads:
//
// - a number literal where a text is taken (the texts of REPLACE, INSTR,
//   LOCATE, LPAD's padding, the patterns of the REGEXP_ calls) as the text
//   of its digits: INSTR(s, 2) searches for '2';
// - a string literal where a count or a position is taken (LEFT, RIGHT,
//   LPAD, RPAD, REPEAT, SUBSTRING, LOCATE's start) as the integer its
//   leading digits give, after blanks and a sign, or 0 when it starts with
//   none: LEFT(s, 'a') is LEFT(s, 0), LEFT(s, '2x') is LEFT(s, 2).
//
// A literal MySQL reads with a fraction or an exponent ('2.5', 1e3) is left
// as it came.
//
// The literal positions and counts that PostgreSQL and DuckDB read
// otherwise (SQLite's SUBSTRING positions are MySQL's by the SQLite rows of
// the text positions, which take the literal read here):
//
// - SUBSTRING(s, 0 [, n]) is '': SUBSTRING(s FROM 1 FOR 0) (the targets
//   start at the first character);
// - SUBSTRING(s, -k [, n]) starts k characters from the end, and is ''
//   when s is shorter: CASE WHEN LENGTH(s) < k THEN '' ELSE
//   SUBSTRING(s FROM LENGTH(s) - k + 1 [FOR n]) END (PostgreSQL starts
//   before the text, DuckDB at its start when s is shorter);
// - a position known only at run time gets both tests in a CASE, and a
//   count known only at run time '' when negative (DuckDB's counts back);
// - a negative count n of SUBSTRING gives '' (PostgreSQL refuses it): 0;
// - LEFT(s, -k) and RIGHT(s, -k) are '': LEFT(s, 0) (PostgreSQL's keep
//   all but k characters); a count known only at run time is taken as 0
//   when negative where the target's LEFT and RIGHT count back
//   (`negative_left_right_count`, FromOtherEnd):
//   LEFT(s, CASE WHEN n < 0 THEN 0 ELSE n END), a NULL count staying NULL
//   (GREATEST(n, 0) would skip it and give '').
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/node_text.h"
#include "expressions/nodes/core_functions.h"
#include "expressions/nodes/more_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/features.h"
#include "text.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using namespace duckdb_build;

// The argument positions of a call that MySQL reads as a text and as an
// integer, one bit per position.
struct ArgumentTypes {
  std::string_view name;  // upper case
  std::uint8_t text = 0;
  std::uint8_t integer = 0;
};

constexpr std::uint8_t bit(int i) { return static_cast<std::uint8_t>(1u << i); }

constexpr std::array kCalls{
    ArgumentTypes{"LEFT", bit(0), bit(1)},
    ArgumentTypes{"LPAD", bit(0) | bit(2), bit(1)},
    ArgumentTypes{"REGEXP_INSTR", bit(0) | bit(1), 0},
    ArgumentTypes{"REGEXP_LIKE", bit(0) | bit(1), 0},
    ArgumentTypes{"REGEXP_REPLACE", bit(0) | bit(1) | bit(2), 0},
    ArgumentTypes{"REGEXP_SUBSTR", bit(0) | bit(1), 0},
    ArgumentTypes{"REPEAT", bit(0), bit(1)},
    ArgumentTypes{"REPLACE", bit(0) | bit(1) | bit(2), 0},
    ArgumentTypes{"RIGHT", bit(0), bit(1)},
    ArgumentTypes{"RPAD", bit(0) | bit(2), bit(1)},
};

// Whether the target's SUBSTRING positions are rewritten here.
struct Target {
  DialectType dialect;
  bool positions;
};

constexpr std::array kTargets{
    Target{DialectType::PostgreSQL, true},
    Target{DialectType::DuckDB, true},
    Target{DialectType::SQLite, false},
};

bool rewrites_positions(DialectType target) {
  const auto* row =
      std::find_if(kTargets.begin(), kTargets.end(), [&](const Target& t) { return t.dialect == target; });
  return row != kTargets.end() && row->positions;
}

bool is_zero(const Expression& e) {
  const std::string* n = number_text(e);
  return n && *n == "0";
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The digits of a number literal, or of its negation, as MySQL writes the
// number as a text; nullopt for an exponent or a hexadecimal literal.
std::optional<std::string> number_as_text(const Expression& e) {
  const Expression* x = &e;
  std::string sign;
  if (const auto* neg = e.get_if<Kind::Neg>()) {
    x = &neg->this_;
    sign = "-";
  }
  const std::string* digits = number_text(*x);
  if (!digits || digits->empty()) return std::nullopt;
  for (char c : *digits) {
    if (!is_digit(c) && c != '.') return std::nullopt;
  }
  return sign + *digits;
}

// The integer MySQL reads from a text: blanks, a sign and the digits that
// follow, 0 when no digit comes first; nullopt for a text whose digits go
// on with a fraction or an exponent, or that does not fit 18 digits.
std::optional<std::int64_t> text_as_integer(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t first = i;
  std::int64_t value = 0;
  while (i < text.size() && is_digit(text[i])) {
    if (i - first >= 18) return std::nullopt;
    value = value * 10 + (text[i] - '0');
    ++i;
  }
  if (i == first) {
    // No digit: a sign or a point before the text goes on is read otherwise.
    if (first > 0 && (text[first - 1] == '-' || text[first - 1] == '+')) return std::nullopt;
    if (i < text.size() && text[i] == '.') return std::nullopt;
    return 0;
  }
  if (i < text.size() && (text[i] == '.' || text[i] == 'e' || text[i] == 'E')) return std::nullopt;
  return negative ? -value : value;
}

void as_text(Expression& e) {
  if (std::optional<std::string> text = number_as_text(e)) e = make_string_literal(std::move(*text));
}

void as_integer(Expression& e) {
  const std::string* text = string_text(e);
  if (!text) return;
  std::optional<std::int64_t> n = text_as_integer(*text);
  if (!n) return;
  if (*n >= 0) {
    e = make_number_literal(*n);
    return;
  }
  ast::UnaryOp neg;
  neg.this_ = make_number_literal(-*n);
  e = Expression::make<Kind::Neg>(std::move(neg));
}

void as_text(std::optional<Expression>& e) {
  if (e) as_text(*e);
}
void as_integer(std::optional<Expression>& e) {
  if (e) as_integer(*e);
}

// The count k of a negative whole number literal -k.
std::optional<std::int64_t> negative_count(const Expression& e) {
  const auto* neg = e.get_if<Kind::Neg>();
  if (!neg) return std::nullopt;
  std::optional<std::int64_t> n = number_literal_value(neg->this_);
  if (!n || *n <= 0) return std::nullopt;
  return n;
}

Expression length_of(Expression s) {
  ast::UnaryFunc u;
  u.this_ = std::move(s);
  return Expression::make<Kind::Length>(std::move(u));
}

Expression substring_of(Expression s, Expression start, std::optional<Expression> length) {
  ast::SubstringFunc sub;
  sub.this_ = std::move(s);
  sub.start = std::move(start);
  sub.length = std::move(length);
  return Expression::make<Kind::Substring>(std::move(sub));
}

Expression substring_from_start(ast::SubstringFunc& s) {
  if (is_zero(s.start)) return substring_of(std::move(s.this_), number(1), number(0));
  const std::int64_t k = *negative_count(s.start);
  Expression start = make_binary<Kind::Add>(
      make_binary<Kind::Sub>(length_of(Expression(s.this_)), make_number_literal(k)), number(1));
  std::vector<std::tuple<Expression, Expression>> whens;
  whens.emplace_back(make_binary<Kind::Lt>(length_of(Expression(s.this_)), make_number_literal(k)),
                     make_empty_string_literal());
  return searched_case(std::move(whens),
                       substring_of(std::move(s.this_), std::move(start), std::move(s.length)));
}

bool is_number_literal(const Expression& e) { return number_text(e) || negative_count(e); }

// A position known only at run time: '' for 0, before the start or a
// negative count, and a negative position counted from the end.
Expression substring_at_run_time(ast::SubstringFunc& s) {
  Expression empty_when =
      make_or(make_binary<Kind::Eq>(Expression(s.start), number(0)),
              make_binary<Kind::Lt>(
                  make_binary<Kind::Add>(length_of(Expression(s.this_)), Expression(s.start)), number(0)));
  // '' of a count known only at run time is NULL when the count is.
  Expression none = number(0);
  if (s.length && !is_number_literal(*s.length)) {
    empty_when = make_or(std::move(empty_when), make_binary<Kind::Lt>(Expression(*s.length), number(0)));
    none = make_binary<Kind::Mul>(number(0), Expression(*s.length));
  }
  std::vector<std::tuple<Expression, Expression>> whens;
  whens.emplace_back(std::move(empty_when), substring_of(Expression(s.this_), number(1), std::move(none)));
  Expression from_end = make_binary<Kind::Add>(
      make_binary<Kind::Add>(length_of(Expression(s.this_)), Expression(s.start)), number(1));
  whens.emplace_back(make_binary<Kind::Lt>(Expression(s.start), number(0)),
                     substring_of(Expression(s.this_), std::move(from_end), s.length));
  return searched_case(std::move(whens),
                       substring_of(std::move(s.this_), std::move(s.start), std::move(s.length)));
}

Result<Expression> read_literals(Expression node, const StatementContext& c) {
  switch (node.kind()) {
    case Kind::StrPosition: {
      auto& p = node.get<Kind::StrPosition>();
      as_text(p.this_);
      as_text(p.substr);
      as_integer(p.position);
      return node;
    }
    case Kind::Substring: {
      auto& s = node.get<Kind::Substring>();
      as_text(s.this_);
      as_integer(s.start);
      as_integer(s.length);
      if (!rewrites_positions(c.write_kind())) return node;
      if (s.length && negative_count(*s.length)) s.length = number(0);
      if (is_zero(s.start) || negative_count(s.start)) return substring_from_start(s);
      if (!is_number_literal(s.start)) return substring_at_run_time(s);
      if (s.length && !is_number_literal(*s.length)) {
        std::vector<std::tuple<Expression, Expression>> whens;
        whens.emplace_back(make_binary<Kind::Lt>(Expression(*s.length), number(0)),
                           substring_of(Expression(s.this_), number(1), number(0)));
        return searched_case(std::move(whens), std::move(node));
      }
      return node;
    }
    case Kind::RegexpLike: {
      auto& r = node.get<Kind::RegexpLike>();
      as_text(r.this_);
      as_text(r.pattern);
      return node;
    }
    default:
      break;
  }
  auto& f = node.get<Kind::Function>();
  if (f.quoted || !f.qualified_name.empty()) return untouched(std::move(node));
  char upper[16] = {};
  if (f.name.size() >= sizeof(upper)) return untouched(std::move(node));
  const std::string_view name = fold_upper_into(f.name, upper);
  for (const ArgumentTypes& row : kCalls) {
    if (row.name != name) continue;
    for (std::size_t i = 0; i < f.args.size() && i < 8; ++i) {
      if (row.text & bit(static_cast<int>(i))) as_text(f.args[i]);
      if (row.integer & bit(static_cast<int>(i))) as_integer(f.args[i]);
    }
    const bool left_or_right = row.name == "LEFT" || row.name == "RIGHT";
    if (left_or_right && f.args.size() == 2) {
      if (negative_count(f.args[1])) {
        f.args[1] = number(0);
      } else if (!is_number_literal(f.args[1]) && !f.args[1].is(Kind::Literal) && !f.args[1].is(Kind::Null) &&
                 normalization_features(c.write_kind()).negative_left_right_count ==
                     NegativeLeftRightCount::FromOtherEnd) {
        std::vector<std::tuple<Expression, Expression>> whens;
        whens.emplace_back(make_binary<Kind::Lt>(Expression(f.args[1]), number(0)), number(0));
        f.args[1] = searched_case(std::move(whens), std::move(f.args[1]));
      }
    }
    return node;
  }
  return untouched(std::move(node));
}

}  // namespace

TW_PASS_ROW(read_mysql_literal_arguments_for_pipe_engines){
    .name = "read_mysql_literal_arguments_for_pipe_engines",
    .stage = Stage::SourceSide,
    .after = {"rewrite_snowflake_repeat_space", "shares the walk of the node rows before it"},
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL, DialectType::TiDB},
    .write = DialectSet{DialectType::PostgreSQL, DialectType::DuckDB, DialectType::SQLite},
    .node = read_literals,
    .kinds = {Kind::Function, Kind::StrPosition, Kind::Substring, Kind::RegexpLike},
    .shares_walk = true,
};

}  // namespace tarnwick
