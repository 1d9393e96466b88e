// The arguments of a call as the source reads them (source_arguments.h).
//
// Match parameters (`regexp_match_parameters`, for a target with
// `regexp_flag_letters`): the match parameter of REGEXP_LIKE, REGEXP_COUNT,
// REGEXP_SUBSTR, REGEXP_INSTR and REGEXP_REPLACE ('i' and 'c', the last
// deciding; 'n', a dot that matches a newline; 'm', lines for ^ and $) is
// written in the target's letters, with the source's defaults spelled out
// where the target's differ (PostgreSQL's dot matches a newline unless told
// 'p'). A parameter that is not a literal, 'x', and 'm' for a target
// without lines are reported.
//
// Literals of the other type (`string_call_literals_converted`, for a
// target with `string_call_literals_typed`): the source converts a literal
// given where a string call wants the other type as it reads the call; the
// targets find no function for the pair of types (REPLACE(s, 1, 2)), refuse
// the text as a number (LEFT(s, 'a')) or compare it as a text (SQLite's
// LPAD form tests LENGTH(s) >= 'a'). The literal is written as the value
// the source reads:
//
// - a number literal where a text is taken (the texts of REPLACE, INSTR,
//   LOCATE, LPAD's padding, the patterns of the REGEXP_ calls) as the text
//   of its digits: INSTR(s, 2) searches for '2';
// - a string literal where a count or a position is taken (LEFT, RIGHT,
//   LPAD, RPAD, REPEAT, SUBSTRING, LOCATE's start) as the integer its
//   leading digits give, after blanks and a sign, or 0 when it starts with
//   none: LEFT(s, 'a') is LEFT(s, 0), LEFT(s, '2x') is LEFT(s, 2).
//
// A literal read with a fraction or an exponent ('2.5', 1e3) is left as it
// came.
//
// The positions and counts that a target with
// `substring_positions_from_first` reads otherwise (SQLite's SUBSTRING
// positions are the source's by the SQLite rows of the text positions,
// which take the literal read here):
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
#include "normalization/source_arguments.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "expressions/node_text.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

Expression number(std::int64_t n) { return make_number_literal(n); }

Expression searched_case(std::vector<std::tuple<Expression, Expression>> whens,
                         std::optional<Expression> else_) {
  ast::Case c;
  c.whens = std::move(whens);
  c.else_ = std::move(else_);
  return Expression::make<K::Case>(std::move(c));
}

bool plain_call(const ast::Function& f) { return !f.quoted && f.qualified_name.empty(); }

// A copy of an operand that may be absent (absent stays absent).
Result<std::optional<Expression>> copy_of(const std::optional<Expression>& e, const NormalizationContext& c) {
  if (!e) return std::optional<Expression>();
  TW_TRY(Expression copy, c.copy(*e));
  return std::optional<Expression>(std::move(copy));
}

// ------------------------------------------------------------ match parameters

using L = RegexpFlagLetters;

struct ParameterPlace {
  std::string_view name;
  std::size_t index;  // the match parameter's argument
};

constexpr ParameterPlace kPlaces[] = {
    {"REGEXP_COUNT", 3}, {"REGEXP_INSTR", 5}, {"REGEXP_LIKE", 2}, {"REGEXP_REPLACE", 5}, {"REGEXP_SUBSTR", 4},
};

bool reads_match_parameters(const NormalizationContext& c) {
  return source_row(c).regexp_match_parameters && target_row(c).regexp_flag_letters != L::Other;
}

// The parameters in the target's letters, or what cannot be written.
struct Flags {
  std::optional<std::string> letters;
  std::string refused;
};

Flags target_flags(const std::string& parameters, L letters) {
  bool insensitive = false;
  bool dot_all = false;
  bool lines = false;
  for (char ch : parameters) {
    if (ch == 'i' || ch == 'c')
      insensitive = ch == 'i';
    else if (ch == 'n')
      dot_all = true;
    else if (ch == 'm')
      lines = true;
    else
      return {std::nullopt, "the match parameter '" + std::string(1, ch) + "'"};
  }
  std::string out;
  switch (letters) {
    case L::PostgresFlags:
      if (insensitive) out += 'i';
      if (lines)
        out += dot_all ? 'w' : 'n';
      else if (!dot_all)
        out += 'p';
      return {out, {}};
    case L::DotAllOptions:
      if (lines) return {std::nullopt, "the match parameter 'm' (lines for ^ and $)"};
      if (insensitive) out += 'i';
      if (dot_all) out += 's';
      return {out, {}};
    case L::MatchType:
      out += insensitive ? 'i' : 'c';
      if (dot_all) out += 'n';
      if (lines) out += 'm';
      return {out, {}};
    case L::Other:
      break;
  }
  return {std::nullopt, "match parameters"};
}

Result<Expression> match_parameters(Expression node, const NormalizationContext& c, bool& changed) {
  auto& f = node.get<K::Function>();
  if (!plain_call(f)) return node;
  for (const ParameterPlace& place : kPlaces) {
    if (!word_equal(f.name, place.name)) continue;
    if (f.args.size() <= place.index) return node;
    Expression& parameter = f.args[place.index];
    auto refused = [&](std::string what) {
      return refuse(std::move(node), c, "Oracle " + std::string(place.name) + " with " + std::move(what));
    };
    const std::string* text = plain_string_text(parameter);
    if (!text) return refused("match parameters that are not a literal");
    Flags flags = target_flags(*text, target_row(c).regexp_flag_letters);
    if (!flags.letters) return refused(std::move(flags.refused));
    parameter = make_string_literal(std::move(*flags.letters));
    changed = true;
    return node;
  }
  return node;
}

// ------------------------------------------------------------ literals of the other type

bool reads_converted_literals(const NormalizationContext& c) {
  return source_row(c).string_call_literals_converted && target_row(c).string_call_literals_typed;
}

// The argument positions of a call that the source reads as a text and as
// an integer, one bit per position.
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

bool is_zero(const Expression& e) {
  const std::string* n = number_text(e);
  return n && *n == "0";
}

// The digits of a number literal, or of its negation, as the source writes
// the number as a text; nullopt for an exponent or a hexadecimal literal.
std::optional<std::string> number_as_text(const Expression& e) {
  const Expression* x = &e;
  std::string sign;
  if (const auto* neg = e.get_if<K::Neg>()) {
    x = &neg->this_;
    sign = "-";
  }
  const std::string* digits = number_text(*x);
  if (!digits || digits->empty()) return std::nullopt;
  for (char c : *digits) {
    if (!is_ascii_digit(c) && c != '.') return std::nullopt;
  }
  return sign + *digits;
}

// The integer the source reads from a text: blanks, a sign and the digits
// that follow, 0 when no digit comes first; nullopt for a text whose digits
// go on with a fraction or an exponent, or that does not fit 18 digits.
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
  while (i < text.size() && is_ascii_digit(text[i])) {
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

// Each sets `changed` where it writes the literal anew.
void as_text(Expression& e, bool& changed) {
  if (std::optional<std::string> text = number_as_text(e)) {
    e = make_string_literal(std::move(*text));
    changed = true;
  }
}

void as_integer(Expression& e, bool& changed) {
  const std::string* text = plain_string_text(e);
  if (!text) return;
  std::optional<std::int64_t> n = text_as_integer(*text);
  if (!n) return;
  changed = true;
  if (*n >= 0) {
    e = make_number_literal(*n);
    return;
  }
  ast::UnaryOp neg;
  neg.this_ = make_number_literal(-*n);
  e = Expression::make<K::Neg>(std::move(neg));
}

void as_text(std::optional<Expression>& e, bool& changed) {
  if (e) as_text(*e, changed);
}
void as_integer(std::optional<Expression>& e, bool& changed) {
  if (e) as_integer(*e, changed);
}

// The count k of a negative whole number literal -k.
std::optional<std::int64_t> negative_count(const Expression& e) {
  const auto* neg = e.get_if<K::Neg>();
  if (!neg) return std::nullopt;
  std::optional<std::int64_t> n = number_literal_value(neg->this_);
  if (!n || *n <= 0) return std::nullopt;
  return n;
}

Result<Expression> substring_from_start(ast::SubstringFunc& s, const NormalizationContext& c) {
  if (is_zero(s.start)) return make_substring(std::move(s.this_), number(1), number(0));
  const std::int64_t k = *negative_count(s.start);
  TW_TRY(Expression text, c.copy(s.this_));
  TW_TRY(Expression tested, c.copy(s.this_));
  Expression start = make_binary<K::Add>(
      make_binary<K::Sub>(character_count(std::move(text), c), make_number_literal(k)), number(1));
  std::vector<std::tuple<Expression, Expression>> whens;
  whens.emplace_back(make_binary<K::Lt>(character_count(std::move(tested), c), make_number_literal(k)),
                     make_empty_string_literal());
  return searched_case(std::move(whens),
                       make_substring(std::move(s.this_), std::move(start), std::move(s.length)));
}

bool is_number_literal(const Expression& e) { return number_text(e) || negative_count(e); }

// A position known only at run time: '' for 0, before the start or a
// negative count, and a negative position counted from the end.
Result<Expression> substring_at_run_time(ast::SubstringFunc& s, const NormalizationContext& c) {
  TW_TRY(Expression start_zero, c.copy(s.start));
  TW_TRY(Expression text_one, c.copy(s.this_));
  TW_TRY(Expression start_one, c.copy(s.start));
  Expression empty_when = make_or(
      make_binary<K::Eq>(std::move(start_zero), number(0)),
      make_binary<K::Lt>(make_binary<K::Add>(character_count(std::move(text_one), c), std::move(start_one)),
                         number(0)));
  // '' of a count known only at run time is NULL when the count is.
  Expression none = number(0);
  if (s.length && !is_number_literal(*s.length)) {
    TW_TRY(Expression length_tested, c.copy(*s.length));
    TW_TRY(Expression length_none, c.copy(*s.length));
    empty_when = make_or(std::move(empty_when), make_binary<K::Lt>(std::move(length_tested), number(0)));
    none = make_binary<K::Mul>(number(0), std::move(length_none));
  }
  TW_TRY(Expression text_empty, c.copy(s.this_));
  std::vector<std::tuple<Expression, Expression>> whens;
  whens.emplace_back(std::move(empty_when),
                     make_substring(std::move(text_empty), number(1), std::move(none)));
  TW_TRY(Expression text_two, c.copy(s.this_));
  TW_TRY(Expression start_two, c.copy(s.start));
  TW_TRY(Expression start_test, c.copy(s.start));
  TW_TRY(Expression text_end, c.copy(s.this_));
  TW_TRY(std::optional<Expression> length_end, copy_of(s.length, c));
  Expression from_end = make_binary<K::Add>(
      make_binary<K::Add>(character_count(std::move(text_two), c), std::move(start_two)), number(1));
  whens.emplace_back(make_binary<K::Lt>(std::move(start_test), number(0)),
                     make_substring(std::move(text_end), std::move(from_end), std::move(length_end)));
  return searched_case(std::move(whens),
                       make_substring(std::move(s.this_), std::move(s.start), std::move(s.length)));
}

Result<Expression> substring_literals(Expression node, const NormalizationContext& c, bool& changed) {
  auto& s = node.get<K::Substring>();
  as_text(s.this_, changed);
  as_integer(s.start, changed);
  as_integer(s.length, changed);
  if (!target_row(c).substring_positions_from_first) return node;
  if (s.length && negative_count(*s.length)) {
    s.length = number(0);
    changed = true;
  }
  changed = changed || is_zero(s.start) || negative_count(s.start) || !is_number_literal(s.start) ||
            (s.length && !is_number_literal(*s.length));
  if (is_zero(s.start) || negative_count(s.start)) return substring_from_start(s, c);
  if (!is_number_literal(s.start)) return substring_at_run_time(s, c);
  if (s.length && !is_number_literal(*s.length)) {
    TW_TRY(Expression length, c.copy(*s.length));
    TW_TRY(Expression text, c.copy(s.this_));
    std::vector<std::tuple<Expression, Expression>> whens;
    whens.emplace_back(make_binary<K::Lt>(std::move(length), number(0)),
                       make_substring(std::move(text), number(1), number(0)));
    return searched_case(std::move(whens), std::move(node));
  }
  return node;
}

Result<Expression> call_literals(Expression node, const NormalizationContext& c, bool& changed) {
  auto& f = node.get<K::Function>();
  if (!plain_call(f)) return node;
  char upper[16] = {};
  if (f.name.size() >= sizeof(upper)) return node;
  const std::string_view name = fold_upper_into(f.name, upper);
  for (const ArgumentTypes& row : kCalls) {
    if (row.name != name) continue;
    for (std::size_t i = 0; i < f.args.size() && i < 8; ++i) {
      if (row.text & bit(static_cast<int>(i))) as_text(f.args[i], changed);
      if (row.integer & bit(static_cast<int>(i))) as_integer(f.args[i], changed);
    }
    const bool left_or_right = row.name == "LEFT" || row.name == "RIGHT";
    if (left_or_right && f.args.size() == 2) {
      if (negative_count(f.args[1])) {
        f.args[1] = number(0);
        changed = true;
      } else if (!is_number_literal(f.args[1]) && !f.args[1].is(K::Literal) && !f.args[1].is(K::Null) &&
                 target_row(c).negative_left_right_count == NegativeLeftRightCount::FromOtherEnd) {
        TW_TRY(Expression count, c.copy(f.args[1]));
        std::vector<std::tuple<Expression, Expression>> whens;
        whens.emplace_back(make_binary<K::Lt>(std::move(count), number(0)), number(0));
        f.args[1] = searched_case(std::move(whens), std::move(f.args[1]));
        changed = true;
      }
    }
    return node;
  }
  return node;
}

Result<Expression> converted_literals(Expression node, const NormalizationContext& c, bool& changed) {
  switch (node.kind()) {
    case K::StrPosition: {
      auto& p = node.get<K::StrPosition>();
      as_text(p.this_, changed);
      as_text(p.substr, changed);
      as_integer(p.position, changed);
      return node;
    }
    case K::Substring:
      return substring_literals(std::move(node), c, changed);
    case K::RegexpLike: {
      auto& r = node.get<K::RegexpLike>();
      as_text(r.this_, changed);
      as_text(r.pattern, changed);
      return node;
    }
    case K::Function:
      return call_literals(std::move(node), c, changed);
    default:
      return node;
  }
}

// ------------------------------------------------------------ substring starts

// Where the source's SUBSTRING counts a negative start from the end (or a
// start of 0 as the first character) and the target reads it otherwise:
// BigQuery's positions for any other target (the forms written start at 1
// or after, which every target reads alike), DuckDB's for a target that
// counts the length from a start before the text.
bool reads_substring_starts(const NormalizationContext& c) {
  using N = NegativeSubstringStart;
  const NormalizationFeatures& s = source_row(c);
  const NormalizationFeatures& t = target_row(c);
  if (c.target == DialectType::Generic) return false;
  if (s.negative_substring_start == N::FromEndAtFirst || s.substring_zero_start_is_first)
    return t.negative_substring_start != s.negative_substring_start ||
           t.substring_zero_start_is_first != s.substring_zero_start_is_first;
  return s.negative_substring_start == N::FromEndCountedBefore &&
         t.negative_substring_start != N::FromEndCountedBefore;
}

// SUBSTRING(s, -k [, n]) counted before the text, for a target whose start
// before the text is read otherwise: `start` is LENGTH(s) - k + 1.
Result<Expression> counted_before_text(ast::SubstringFunc& s, Expression start, std::int64_t k,
                                       const NormalizationContext& c) {
  TW_TRY(Expression long_enough, c.copy(s.this_));
  TW_TRY(Expression head, c.copy(s.this_));
  std::vector<std::tuple<Expression, Expression>> whens;
  Expression tail = make_substring(std::move(s.this_), std::move(start), std::nullopt);
  if (!s.length) {
    whens.emplace_back(make_binary<K::Gte>(character_count(std::move(long_enough), c), number(k)),
                       std::move(tail));
    return searched_case(std::move(whens), make_substring(std::move(head), number(1), std::nullopt));
  }
  TW_TRY(Expression length_of, c.copy(*s.length));
  TW_TRY(Expression kept_of, c.copy(*s.length));
  TW_TRY(Expression measured, c.copy(head));
  TW_TRY(Expression kept_measured, c.copy(head));
  TW_TRY(Expression none_of, c.copy(head));
  tail.get<K::Substring>().length = std::move(*s.length);
  whens.emplace_back(make_binary<K::Gte>(character_count(std::move(long_enough), c), number(k)),
                     std::move(tail));
  auto kept = [&](Expression text, Expression n) {
    return make_binary<K::Sub>(
        make_binary<K::Add>(character_count(std::move(text), c), paren_if_arithmetic(std::move(n))),
        number(k));
  };
  whens.emplace_back(
      make_binary<K::Gt>(kept(std::move(measured), std::move(length_of)), number(0)),
      make_substring(std::move(head), number(1), kept(std::move(kept_measured), std::move(kept_of))));
  return searched_case(std::move(whens), make_substring(std::move(none_of), number(1), number(0)));
}

// SUBSTRING(s, 0 [, n]) of a source that counts the place before the first
// character, for a target that reads a start of 0 otherwise (as '' or
// refused): SUBSTRING(s, 1 [, n - 1]); a length known only at run time is
// CASE WHEN n > 1 THEN SUBSTRING(s, 1, n - 1) ELSE SUBSTRING(s, 1, 0) END.
Result<Expression> zero_start_counted_before(Expression node, const NormalizationContext& c, bool& changed) {
  auto& s = node.get<K::Substring>();
  changed = true;
  s.start = number(1);
  if (!s.length) return node;
  if (const std::optional<std::int64_t> n = literal_as_i64(*s.length)) {
    if (*n < -(std::int64_t{1} << 40)) return node;
    s.length = number(std::max<std::int64_t>(*n - 1, 0));
    return node;
  }
  TW_TRY(Expression tested, c.copy(*s.length));
  TW_TRY(Expression none_of, c.copy(s.this_));
  // The substrings made here are not met again by the rule that writes a
  // character count for a target whose SUBSTRING counts bytes.
  auto counted = [&c](Expression sub) -> Result<Expression> {
    if (scalar::string_counts_differ(c) && target_row(c).string_calls_count_bytes)
      return scalar::character_calls_as_utf8(std::move(sub), c);
    return sub;
  };
  TW_TRY(Expression shortened,
         counted(make_substring(std::move(s.this_), number(1),
                                make_binary<K::Sub>(paren_if_arithmetic(std::move(*s.length)), number(1)))));
  TW_TRY(Expression none, counted(make_substring(std::move(none_of), number(1), number(0))));
  std::vector<std::tuple<Expression, Expression>> whens;
  whens.emplace_back(make_binary<K::Gt>(std::move(tested), number(1)), std::move(shortened));
  return searched_case(std::move(whens), std::move(none));
}

// SUBSTRING(s, p [, n]) of such a source:
// - from 0, where it is the first character: from 1;
// - from -k, at the first character where s is shorter: CASE WHEN
//   LENGTH(s) < k THEN SUBSTRING(s, 1 [, n]) ELSE SUBSTRING(s, LENGTH(s) -
//   k + 1 [, n]) END; counted before the text there: SUBSTRING(s, LENGTH(s)
//   - k + 1 [, n]) where the target counts so too, else CASE WHEN
//   LENGTH(s) >= k THEN SUBSTRING(s, LENGTH(s) - k + 1 [, n]) [WHEN
//   LENGTH(s) + n - k > 0 THEN SUBSTRING(s, 1, LENGTH(s) + n - k)] ELSE
//   SUBSTRING(s, 1, 0) (SUBSTRING(s, 1) without n) END;
// - from a start known only at run time: its start worked out in a CASE
//   (left as read where the source counts before the text and the target
//   does not).
Result<Expression> substring_start(Expression node, const NormalizationContext& c, bool& changed) {
  auto& s = node.get<K::Substring>();
  const bool zero_first = source_row(c).substring_zero_start_is_first;
  const NegativeSubstringStart from_end = source_row(c).negative_substring_start;
  const bool at_first = from_end == NegativeSubstringStart::FromEndAtFirst;
  const std::optional<std::int64_t> k = literal_as_i64(s.start);
  if (k && *k > 0) return node;
  if (k && *k == 0) {
    if (zero_first) {
      s.start = number(1);
      changed = true;
      return node;
    }
    if (from_end != NegativeSubstringStart::FromEndCountedBefore ||
        target_row(c).substring_start_before_one_counts_length)
      return node;
    return zero_start_counted_before(std::move(node), c, changed);
  }
  if (from_end == NegativeSubstringStart::Unknown) return node;
  if (!k && !at_first && !target_row(c).substring_start_before_one_counts_length) return node;
  if (k) {
    if (*k < -(std::int64_t{1} << 40)) return node;
    changed = true;
    TW_TRY(Expression measured, c.copy(s.this_));
    Expression start = make_binary<K::Add>(
        make_binary<K::Sub>(character_count(std::move(measured), c), number(-*k)), number(1));
    if (!at_first && target_row(c).substring_start_before_one_counts_length) {
      s.start = std::move(start);
      return node;
    }
    if (!at_first) return counted_before_text(s, std::move(start), -*k, c);
    TW_TRY(Expression tested, c.copy(s.this_));
    TW_TRY(Expression whole, c.copy(s.this_));
    TW_TRY(std::optional<Expression> whole_length, copy_of(s.length, c));
    std::vector<std::tuple<Expression, Expression>> whens;
    whens.emplace_back(make_binary<K::Lt>(character_count(std::move(tested), c), number(-*k)),
                       make_substring(std::move(whole), number(1), std::move(whole_length)));
    return searched_case(std::move(whens),
                         make_substring(std::move(s.this_), std::move(start), std::move(s.length)));
  }
  changed = true;
  // CASE [WHEN p < 0 AND LENGTH(s) + p < 0 THEN 1] WHEN p < 0 THEN LENGTH(s)
  // + p + 1 [WHEN p = 0 THEN 1] ELSE p END.
  std::vector<std::tuple<Expression, Expression>> whens;
  if (at_first) {
    TW_TRY(Expression p_short, c.copy(s.start));
    TW_TRY(Expression p_sum, c.copy(s.start));
    TW_TRY(Expression text_short, c.copy(s.this_));
    whens.emplace_back(
        make_and(
            make_binary<K::Lt>(std::move(p_short), number(0)),
            make_binary<K::Lt>(
                make_binary<K::Add>(character_count(std::move(text_short), c), std::move(p_sum)), number(0))),
        number(1));
  }
  TW_TRY(Expression p_end, c.copy(s.start));
  TW_TRY(Expression p_from, c.copy(s.start));
  TW_TRY(Expression text_end, c.copy(s.this_));
  whens.emplace_back(
      make_binary<K::Lt>(std::move(p_end), number(0)),
      make_binary<K::Add>(make_binary<K::Add>(character_count(std::move(text_end), c), std::move(p_from)),
                          number(1)));
  if (zero_first) {
    TW_TRY(Expression p_zero, c.copy(s.start));
    whens.emplace_back(make_binary<K::Eq>(std::move(p_zero), number(0)), number(1));
  }
  s.start = searched_case(std::move(whens), std::move(s.start));
  return node;
}

// ------------------------------------------------------------ search starts

// Where the source and the target read a search from a start below 1 or
// for the empty text otherwise. A target that writes a search from a start
// over the rest of the text (`search_from_start_by_position_form`) shifts
// the position found by the start, which must be 1 or more.
bool low_start_held_at_first(const NormalizationContext& c) {
  const NormalizationFeatures& t = target_row(c);
  return source_row(c).search_from_low_start_from_first &&
         (t.search_from_low_start_finds_nothing || t.search_from_negative_start_backwards ||
          t.search_from_start_by_position_form);
}

// A source whose search from a start below 1 finds nothing, for a target
// whose search from there runs from the first character.
bool low_start_finds_nothing_there(const NormalizationContext& c) {
  return source_row(c).search_from_low_start_finds_nothing && target_row(c).search_from_low_start_from_first;
}

bool reads_search_starts(const NormalizationContext& c) {
  const NormalizationFeatures& s = source_row(c);
  const NormalizationFeatures& t = target_row(c);
  if (low_start_held_at_first(c) || low_start_finds_nothing_there(c)) return true;
  if (s.search_from_negative_start_backwards && !t.search_from_negative_start_backwards) return true;
  if (s.empty_search == EmptySearch::AtFirst && t.empty_search == EmptySearch::AtFirst)
    return t.search_from_start_by_position_form || t.search_from_start_by_strpos;
  return s.empty_search != EmptySearch::Unknown && t.empty_search != EmptySearch::Unknown &&
         s.empty_search != t.empty_search;
}

// A search (CHARINDEX, LOCATE, INSTR, POSITION) as the source reads it:
// - from a start below 1 that runs from the first character, for a target
//   whose search from there finds nothing, runs backwards or is shifted by
//   the start: the start held at 1 (CASE WHEN p < 1 THEN 1 ELSE p END where
//   it is known at run time);
// - from a negative literal start that runs backwards from the end, for a
//   target that reads it otherwise: reported;
// - from a start below 1 that finds nothing, for a target whose search runs
//   from the first character: the search times 0 there (times CASE WHEN p <
//   1 THEN 0 ELSE 1 END where p is known at run time), which keeps NULL;
// - for the empty text, found at the start where the target finds it
//   nowhere, or the other way round (a NULL text stays NULL):
//   - with no start, found at 1: the target's 0, plus 1; or times 0;
//   - from a start p, found at p where p is in the text or just after it
//     (LOCATE('', s, 3) is 3 where s has 2 characters or more, and a start
//     below 1 finds nothing): the target's 0 plus CASE WHEN p < 1 OR p >
//     LENGTH(s) + 1 THEN 0 ELSE p END, the target's 0 being the search with
//     no start times 0 where the target's search from a start, over the
//     rest of the text, finds it past the end too; found nowhere (T-SQL's
//     CHARINDEX('', s, 3) is 0): the search with no start, times 0.
// T-SQL's CHARINDEX(sub, s[, start]) is a call until its target's form is
// written: its start and its text are found here.
bool is_charindex(const Expression& node) {
  const auto* f = node.get_if<K::Function>();
  return f && plain_call(*f) && word_equal(f->name, "CHARINDEX") &&
         (f->args.size() == 2 || f->args.size() == 3);
}

// CASE WHEN p < 1 OR p > LENGTH(s) + 1 THEN 0 ELSE p END: where a search
// from p finds the empty text (the test of p < 1 left out for a literal p).
Result<Expression> empty_found_from(const Expression& text, const Expression& start,
                                    const NormalizationContext& c) {
  TW_TRY(Expression measured, c.copy(text));
  TW_TRY(Expression past, c.copy(start));
  TW_TRY(Expression found, c.copy(start));
  Expression after_end = make_binary<K::Gt>(
      std::move(past), make_binary<K::Add>(character_count(std::move(measured), c), number(1)));
  if (!literal_as_i64(start)) {
    TW_TRY(Expression low, c.copy(start));
    after_end = make_or(make_binary<K::Lt>(std::move(low), number(1)), std::move(after_end));
  }
  std::vector<std::tuple<Expression, Expression>> whens;
  whens.emplace_back(std::move(after_end), number(0));
  return searched_case(std::move(whens), std::move(found));
}

Result<Expression> search_start(Expression node, const NormalizationContext& c, bool& changed) {
  const NormalizationFeatures& s = source_row(c);
  const NormalizationFeatures& t = target_row(c);
  Expression* start = nullptr;
  const Expression* sub = nullptr;
  const Expression* text_searched = nullptr;
  if (auto* p = node.get_if<K::StrPosition>()) {
    if (p->position) start = &*p->position;
    if (p->substr) sub = &*p->substr;
    text_searched = &p->this_;
  } else if (is_charindex(node)) {
    auto& args = node.get<K::Function>().args;
    if (args.size() == 3) start = &args[2];
    sub = &args[0];
    text_searched = &args[1];
  } else {
    return node;
  }
  if (start) {
    const std::optional<std::int64_t> k = literal_as_i64(*start);
    if (low_start_held_at_first(c) && !(k && *k >= 1)) {
      if (k) {
        *start = number(1);
      } else {
        TW_TRY(Expression tested, c.copy(*start));
        std::vector<std::tuple<Expression, Expression>> whens;
        whens.emplace_back(make_binary<K::Lt>(std::move(tested), number(1)), number(1));
        *start = searched_case(std::move(whens), std::move(*start));
      }
      changed = true;
    } else if (s.search_from_negative_start_backwards && !t.search_from_negative_start_backwards && k &&
               *k < 0) {
      return refuse(std::move(node), c, "a search from a negative start, which runs backwards from the end");
    }
  }
  const std::string* text = sub ? plain_string_text(*sub) : nullptr;
  const bool known = s.empty_search != EmptySearch::Unknown && t.empty_search != EmptySearch::Unknown;
  // The targets whose search from a start runs over the rest of the text
  // find the empty text at every start, past the end too.
  const bool found_past_end = start && s.empty_search == EmptySearch::AtFirst &&
                              t.empty_search == EmptySearch::AtFirst &&
                              (t.search_from_start_by_position_form || t.search_from_start_by_strpos);
  if (!text || !text->empty() || !known || (s.empty_search == t.empty_search && !found_past_end)) {
    if (!start || !low_start_finds_nothing_there(c)) return node;
    const std::optional<std::int64_t> k = literal_as_i64(*start);
    if (k && *k >= 1) return node;
    changed = true;
    if (k) return make_binary<K::Mul>(std::move(node), number(0));
    TW_TRY(Expression tested, c.copy(*start));
    std::vector<std::tuple<Expression, Expression>> whens;
    whens.emplace_back(make_binary<K::Lt>(std::move(tested), number(1)), number(0));
    return make_binary<K::Mul>(std::move(node), searched_case(std::move(whens), number(1)));
  }
  // The search with no start: the same search from the first character.
  auto without_start = [&](Expression search) {
    if (auto* p = search.get_if<K::StrPosition>()) {
      p->position.reset();
    } else {
      search.get<K::Function>().args.pop_back();
    }
    return make_binary<K::Mul>(std::move(search), number(0));
  };
  if (s.empty_search == EmptySearch::Nothing) {
    changed = true;
    if (start) return without_start(std::move(node));
    return make_binary<K::Mul>(std::move(node), number(0));
  }
  if (!start) {
    changed = true;
    return make_binary<K::Add>(std::move(node), number(1));
  }
  const std::optional<std::int64_t> k = literal_as_i64(*start);
  if (k && *k < 1) {
    // Found nowhere from a literal start below 1.
    if (!found_past_end) return node;
    changed = true;
    return without_start(std::move(node));
  }
  changed = true;
  TW_TRY(Expression found, empty_found_from(*text_searched, *start, c));
  if (found_past_end) node = without_start(std::move(node));
  return make_binary<K::Add>(std::move(node), std::move(found));
}

}  // namespace

KindSet source_argument_kinds(const NormalizationContext& c) {
  if (c.same_pair()) return {};
  KindSet kinds;
  if (reads_match_parameters(c)) kinds.add(K::Function);
  if (reads_search_starts(c)) {
    kinds.add(K::StrPosition);
    kinds.add(K::Function);
  }
  if (reads_substring_starts(c)) kinds.add(K::Substring);
  if (reads_converted_literals(c)) {
    kinds.add(K::Function);
    kinds.add(K::StrPosition);
    kinds.add(K::Substring);
    kinds.add(K::RegexpLike);
  }
  return kinds;
}

bool source_arguments_may_change(const Expression& node, const NormalizationContext& c) {
  const auto* f = node.get_if<K::Function>();
  if (!f) return true;
  // A call that no row of either step names comes back as it came.
  if (!plain_call(*f)) return false;
  if (reads_search_starts(c) && is_charindex(node)) return true;
  if (reads_match_parameters(c)) {
    for (const ParameterPlace& place : kPlaces) {
      if (word_equal(f->name, place.name)) return true;
    }
  }
  if (!reads_converted_literals(c)) return false;
  char upper[16] = {};
  if (f->name.size() >= sizeof(upper)) return false;
  const std::string_view name = fold_upper_into(f->name, upper);
  return std::any_of(kCalls.begin(), kCalls.end(),
                     [&](const ArgumentTypes& row) { return row.name == name; });
}

Result<Expression> read_source_arguments(Expression node, const NormalizationContext& c, bool& changed) {
  if (node.is(K::Function) && reads_match_parameters(c)) {
    TW_TRY(node, match_parameters(std::move(node), c, changed));
  }
  if (reads_converted_literals(c)) {
    TW_TRY(node, converted_literals(std::move(node), c, changed));
  }
  if ((node.is(K::StrPosition) || is_charindex(node)) && reads_search_starts(c))
    return search_start(std::move(node), c, changed);
  if (node.is(K::Substring) && reads_substring_starts(c)) return substring_start(std::move(node), c, changed);
  return node;
}

}  // namespace tarnwick
