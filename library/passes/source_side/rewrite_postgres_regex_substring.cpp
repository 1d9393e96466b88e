// PostgreSQL's SUBSTRING(s, 'pattern') and SUBSTRING(s FROM 'pattern'):
// a pattern given as text makes SUBSTRING a regular-expression match, whose
// value is the first match, or, when the pattern has a parenthesised group,
// what the first group matched; NULL when nothing matches. DuckDB's
// extraction call gives '' for no match, so the call stands under a CASE on
// the match. For MySQL the call is PostgreSQL's own regexp_substr(s, p),
// NULL where nothing matches as here, whose meaning the normalization
// carries to MySQL (MariaDB's gives '').
//
// PostgreSQL takes the longest match at the first place where one starts;
// the targets' engines (DuckDB's, MySQL's, the Trino family's) take the first one their backtracking finds.
// The two agree when every repetition is greedy and of one character, one
// class or one escape, and there are no alternatives: only such patterns
// are written; others are reported, as are escapes whose meaning differs
// (PostgreSQL's \b is a backspace, \m a word start), lookarounds and
// embedded options. PostgreSQL's dot takes a newline and its $ is the end
// of the text alone: the written pattern starts with (?s) and has \z for
// $ (which MariaDB's engine also finds before a last newline).
//
// A target whose extraction call gives no group reports a pattern with a
// group. The Trino family's REGEXP_EXTRACT gives NULL for no match, so it
// stands without the CASE, as does PostgreSQL's regexp_substr. A pattern
// given as other text (a concatenation, a cast of a column, an escape
// string) is reported: its shape is not known here.
// (SQLite, without regular expressions, reports the call in its own check
// of SUBSTRING.)
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/core_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"
#include "tree/node_queries.h"

namespace tarnwick {

namespace {

using D = DialectType;
using K = Kind;

// How a target writes the extraction: its call, whether the call takes
// the number of the group whose match it gives (written always, 0 for the
// whole match: the dialects differ in the group they take without one), and
// whether it gives NULL when nothing matches (then no CASE on the match is
// written: the Trino family's REGEXP_EXTRACT, and for MySQL PostgreSQL's
// regexp_substr, which the normalization gives MySQL's test of the match).
struct ExtractionForm {
  DialectType target;
  std::string_view call;
  bool takes_group;
  bool null_without_match = false;
};

constexpr ExtractionForm kForms[] = {
    {D::DuckDB, "REGEXP_EXTRACT", true},       {D::MySQL, "REGEXP_SUBSTR", false, true},
    {D::Trino, "REGEXP_EXTRACT", true, true},  {D::Presto, "REGEXP_EXTRACT", true, true},
    {D::Athena, "REGEXP_EXTRACT", true, true},
};

const ExtractionForm* form_for(DialectType target) {
  for (const ExtractionForm& f : kForms)
    if (f.target == target) return &f;
  return nullptr;
}

Error reported(std::string what, const StatementContext& c) {
  return Error::unsupported(std::move(what), std::string(dialect_name(c.write_kind())));
}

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

// The escapes that mean the same in the three engines.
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
  // Whether the first match of a backtracking engine is PostgreSQL's.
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

Result<Expression> regex_substring(Expression node, const StatementContext& c) {
  auto& s = node.get<K::Substring>();
  // SUBSTRING(s FROM pattern FOR escape): a SIMILAR TO pattern.
  if (s.length && shown_as_text(s.start))
    return reported("SUBSTRING with a SIMILAR TO pattern and its escape", c);
  const std::string* pattern = pattern_literal(s.start);
  if (!pattern) {
    // Text whose pattern the text does not show: its shape cannot be
    // checked, nor its group seen.
    if (shown_as_text(s.start))
      return reported("SUBSTRING with a regular expression that is not a literal", c);
    return node;
  }
  const ExtractionForm* form = form_for(c.write_kind());
  if (!form) return node;
  PatternShape shape = shape_of(*pattern);
  if (!shape.plain) {
    return reported(
        "SUBSTRING with a regular expression of alternatives, repeated groups, lazy repetitions, lookarounds "
        "or "
        "escapes that PostgreSQL reads otherwise",
        c);
  }
  if (shape.has_group && !form->takes_group)
    return reported("SUBSTRING with a regular expression of a parenthesised group", c);
  std::string written = std::move(shape.written);
  if (form->null_without_match) {
    std::vector<Expression> args = make_expression_list(std::move(s.this_), make_string_literal(written));
    if (form->takes_group) args.push_back(make_number_literal(std::int64_t{shape.has_group ? 1 : 0}));
    return make_named_function(form->call, std::move(args));
  }
  Expression text = std::move(s.this_);
  ast::RegexpFunc matches;
  matches.this_ = text;
  matches.pattern = make_string_literal(written);
  std::vector<Expression> args;
  args.push_back(std::move(text));
  args.push_back(make_string_literal(std::move(written)));
  if (form->takes_group) args.push_back(make_number_literal(std::int64_t{shape.has_group ? 1 : 0}));
  ast::Case choice;
  choice.whens.emplace_back(Expression::make<K::RegexpLike>(std::move(matches)),
                            make_named_function(form->call, std::move(args)));
  return Expression::make<K::Case>(std::move(choice));
}

}  // namespace

TW_PASS_ROW(rewrite_postgres_regex_substring){
    .name = "rewrite_postgres_regex_substring",
    .stage = Stage::SourceSide,
    .after = {"rewrite_math_domains_as_nulls", "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{D::PostgreSQL},
    .write = DialectSet{D::MySQL, D::DuckDB, D::Trino, D::Presto, D::Athena},
    .node = regex_substring,
    .kinds = {K::Substring},
};

}  // namespace tarnwick
