// SUBSTRING(s, 'pattern') and SUBSTRING(s FROM 'pattern') of a source whose
// SUBSTRING of a text pattern is a regular-expression match (PostgreSQL's):
// its value is the first match, or, when the pattern has a parenthesised
// group, what the first group matched; NULL when nothing matches. The
// target's form is its `pattern_substring_form`: an extraction call that
// gives '' for no match stands under a CASE on the match (DuckDB's); the
// Trino family's REGEXP_EXTRACT gives NULL for no match and stands without
// it; REGEXP_SUBSTR(s, p), the whole match only, is handed to the rule of
// that call between the two dialects (which gives MySQL's the test of the
// match). A pattern with a group is reported where the form gives the whole
// match only.
//
// The source takes the longest match at the first place where one starts;
// the targets' engines (DuckDB's, MySQL's, the Trino family's) take the
// first one their backtracking finds. The two agree when every repetition
// is greedy and of one character, one class or one escape, and there are no
// alternatives: only such patterns are written; others are reported, as are
// escapes whose meaning differs (PostgreSQL's \b is a backspace, \m a word
// start), lookarounds and embedded options. The source's dot takes a newline
// and its $ is the end of the text alone: the written pattern starts with
// (?s) and has \z for $ (which MariaDB's engine also finds before a last
// newline).
//
// A pattern given as other text (a concatenation, a cast of a column, an
// escape string) is reported: its shape is not known here. (SQLite, without
// regular expressions, reports the call in its own check of SUBSTRING.)
//
// The nodes written here go through the normalization of the pair as any
// node of the tree does.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/normalize.h"
#include "normalization/scalar_rules.h"
#include "transforms/refusal.h"
#include "tree/build.h"
#include "tree/node_queries.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;
using F = PatternSubstringForm;

// The pattern a literal writes: a quoted or dollar-quoted string, also
// under a cast to a character type ('o.'::text). An escape string's
// pattern is not read here (its backslashes are the literal's escapes
// before they are the pattern's).
const std::string* pattern_literal(const Expression& e) {
  const Expression* x = &e;
  while (const ast::Cast* cast = cast_record(*x)) {
    if (!shown_as_text(*x)) return nullptr;
    x = &cast->this_;
  }
  const auto* lit = x->get_if<K::Literal>();
  if (!lit) return nullptr;
  if (const auto* s = lit->get_if<ast::Literal::String>()) return &s->_0;
  if (const auto* s = lit->get_if<ast::Literal::DollarString>()) return &s->_0;
  return nullptr;
}

// The escapes that mean the same in the engines.
bool plain_escape(char c) {
  return std::string_view("dDwWsStnr.\\()[]{}*+?|^$-/").find(c) != std::string_view::npos;
}

// The end of the bracket expression opening at p[i] (the index of its
// ']'), or nothing when it holds what the engines read otherwise
// (collating elements, equivalence classes, other escapes).
std::optional<std::size_t> bracket_end(std::string_view p, std::size_t i) {
  std::size_t j = i + 1;
  if (j < p.size() && p[j] == '^') ++j;
  if (j < p.size() && p[j] == ']') ++j;
  while (j < p.size() && p[j] != ']') {
    if (p[j] == '[' && j + 1 < p.size()) {
      if (p[j + 1] == '.' || p[j + 1] == '=') return std::nullopt;
      if (p[j + 1] == ':') {
        const std::size_t close = p.find(":]", j + 2);
        if (close == std::string_view::npos) return std::nullopt;
        j = close + 2;
        continue;
      }
    }
    if (p[j] == '\\') {
      if (j + 1 >= p.size() || !plain_escape(p[j + 1])) return std::nullopt;
      ++j;
    }
    ++j;
  }
  if (j >= p.size()) return std::nullopt;
  return j;
}

// The end of a bound {m}, {m,} or {m,n} opening at p[i] (the index of its
// '}'), or nothing.
std::optional<std::size_t> bound_end(std::string_view p, std::size_t i) {
  std::size_t j = i + 1;
  const std::size_t first = j;
  while (j < p.size() && p[j] >= '0' && p[j] <= '9') ++j;
  if (j == first) return std::nullopt;
  if (j < p.size() && p[j] == ',') {
    ++j;
    while (j < p.size() && p[j] >= '0' && p[j] <= '9') ++j;
  }
  if (j >= p.size() || p[j] != '}') return std::nullopt;
  return j;
}

struct PatternShape {
  // Whether the first match of a backtracking engine is the source's.
  bool plain = true;
  bool has_group = false;
  // The pattern as the targets read it.
  std::string written = "(?s)";
};

PatternShape shape_of(std::string_view p) {
  PatternShape s;
  const PatternShape other{false, false, {}};
  bool repeatable = false;  // the item before may take a repetition
  int depth = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const std::size_t from = i;
    switch (p[i]) {
      case '\\':
        if (i + 1 >= p.size() || !plain_escape(p[i + 1])) return other;
        ++i;
        repeatable = true;
        break;
      case '[': {
        const std::optional<std::size_t> end = bracket_end(p, i);
        if (!end) return other;
        i = *end;
        repeatable = true;
        break;
      }
      case '(':
        if (i + 1 < p.size() && p[i + 1] == '?') {
          if (i + 2 >= p.size() || p[i + 2] != ':') return other;
          i += 2;
        } else {
          s.has_group = true;
        }
        ++depth;
        repeatable = false;
        break;
      case ')':
        if (depth == 0) return other;
        --depth;
        repeatable = false;
        break;
      case '|':
        return other;
      case '{': {
        const std::optional<std::size_t> end = bound_end(p, i);
        if (!end || !repeatable) return other;
        i = *end;
        if (i + 1 < p.size() && (p[i + 1] == '?' || p[i + 1] == '+')) return other;
        repeatable = false;
        break;
      }
      case '*':
      case '+':
      case '?':
        if (!repeatable) return other;
        if (i + 1 < p.size() && (p[i + 1] == '?' || p[i + 1] == '+')) return other;
        repeatable = false;
        break;
      case '$':
        s.written += "\\z";
        repeatable = false;
        continue;
      case '^':
        repeatable = false;
        break;
      default:
        repeatable = true;
        break;
    }
    s.written.append(p, from, i + 1 - from);
  }
  if (depth != 0) return other;
  return s;
}

}  // namespace

Result<Expression> pattern_substring(Expression node, const NormalizationContext& c) {
  if (!node.is(K::Substring)) return node;
  auto& s = node.get<K::Substring>();
  const F form = target_row(c).pattern_substring_form;
  auto refused = [&](std::string what) { return refuse(std::move(node), c, std::move(what)); };
  // SUBSTRING(s FROM pattern FOR escape): a SIMILAR TO pattern.
  if (s.length && shown_as_text(s.start))
    return refused("SUBSTRING with a SIMILAR TO pattern and its escape");
  const std::string* pattern = pattern_literal(s.start);
  if (!pattern) {
    // Text whose pattern the text does not show: its shape cannot be
    // checked, nor its group seen.
    if (shown_as_text(s.start)) return refused("SUBSTRING with a regular expression that is not a literal");
    return node;
  }
  if (form == F::Other) return node;
  PatternShape shape = shape_of(*pattern);
  if (!shape.plain) {
    return refused(
        "SUBSTRING with a regular expression of alternatives, repeated groups, lazy repetitions, lookarounds "
        "or escapes that PostgreSQL reads otherwise");
  }
  const bool takes_group = form != F::SubstrWholeMatch;
  if (shape.has_group && !takes_group)
    return refused("SUBSTRING with a regular expression of a parenthesised group");
  std::string written = std::move(shape.written);
  // The group whose match the call gives is written always, 0 for the
  // whole match: the dialects differ in the group they take without one.
  auto extraction = [&](Expression text) {
    std::vector<Expression> args = make_expression_list(std::move(text), make_string_literal(written));
    if (takes_group) args.push_back(make_number_literal(std::int64_t{shape.has_group ? 1 : 0}));
    return normalize_node(
        make_named_function(takes_group ? "REGEXP_EXTRACT" : "REGEXP_SUBSTR", std::move(args)), c);
  };
  if (form != F::ExtractGroupUnderMatch) return extraction(std::move(s.this_));
  TW_TRY(Expression tested, c.copy(s.this_));
  ast::RegexpFunc matches;
  matches.this_ = std::move(tested);
  matches.pattern = make_string_literal(written);
  TW_TRY(Expression test, normalize_node(Expression::make<K::RegexpLike>(std::move(matches)), c));
  TW_TRY(Expression value, extraction(std::move(s.this_)));
  ast::Case choice;
  choice.whens.emplace_back(std::move(test), std::move(value));
  return normalize_node(Expression::make<K::Case>(std::move(choice)), c);
}

}  // namespace tarnwick::scalar
