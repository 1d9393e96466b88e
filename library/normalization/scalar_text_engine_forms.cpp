// Text and pattern built-ins that one of PostgreSQL, MySQL and DuckDB has
// and another spells otherwise.
//
// REGEXP_SUBSTR(s, p) of PostgreSQL and MySQL for DuckDB, which spells the
// first match REGEXP_EXTRACT(s, p). DuckDB's call gives '' where nothing
// matches, as MariaDB's does, so MySQL's call is renamed; PostgreSQL's
// gives NULL there, which an empty match ('x*' of 'abc') is not, so its
// call is the extract of a text the pattern matches:
//
//   CASE WHEN REGEXP_MATCHES(s, p) THEN REGEXP_EXTRACT(s, p) END
//
// (a NULL text or pattern gives NULL in both). PostgreSQL's start, a
// position from 1, is the text from there, SUBSTRING(s, start), for a
// literal pattern with no ^ or escape: PostgreSQL's ^ (and \m, \y, \A)
// still look at the whole text ('^B' from 2 of 'aBc' matches nothing),
// where the substring's would match; other patterns are reported.
//
// DuckDB's REGEXP_EXTRACT(s, p[, group]) the other way: MariaDB's
// REGEXP_SUBSTR(s, p) of the whole match; PostgreSQL's REGEXP_SUBSTR(s, p
// [, 1, 1, '', group]) with the '' of no match, COALESCE(..., CASE WHEN s
// IS NOT NULL AND p IS NOT NULL THEN '' END) (a literal operand untested).
//
// PostgreSQL's REGEXP_COUNT(s, p) for DuckDB: the number of the matches
// REGEXP_EXTRACT_ALL gives, the empty ones too (4 of '' in 'abc', as
// PostgreSQL counts).
//
// DuckDB's NFC_NORMALIZE(s) for PostgreSQL: NORMALIZE(s), whose form is NFC
// by default.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/text_functions.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::scalar {

Result<Expression> regexp_substr_as_extract(Expression node, const NormalizationContext&) {
  if (arity(node) != 2) return node;
  return renamed(std::move(node), "REGEXP_EXTRACT");
}

Result<Expression> regexp_substr_as_matched_extract(Expression node, const NormalizationContext& c) {
  const std::size_t n = arity(node);
  if (n != 2 && n != 3) return node;
  auto& a = args_of(node);
  if (n == 3) {
    const std::string* pattern = plain_string_text(a[1]);
    if (!pattern || pattern->find_first_of("^\\") != std::string::npos)
      return refuse(std::move(node), c,
                    "REGEXP_SUBSTR from a start, of a pattern that may hold an anchor or an escape (which "
                    "PostgreSQL reads against the whole text)");
    a[0] = call("SUBSTRING", exprs(std::move(a[0]), std::move(a[2])));
    a.pop_back();
  }
  ast::RegexpFunc match;
  TW_TRY(match.this_, c.copy(a[0]));
  TW_TRY(match.pattern, c.copy(a[1]));
  return case_when(Expression::make<Kind::RegexpLike>(std::move(match)),
                   renamed(std::move(node), "REGEXP_EXTRACT"), std::nullopt);
}

Result<Expression> regexp_extract_as_substr(Expression node, const NormalizationContext&) {
  if (arity(node) != 2) return node;
  return renamed(std::move(node), "REGEXP_SUBSTR");
}

Result<Expression> regexp_extract_as_substr_or_empty(Expression node, const NormalizationContext& c) {
  const std::size_t n = arity(node);
  if (n != 2 && n != 3) return node;
  auto& a = args_of(node);
  std::vector<Expression> known;
  for (std::size_t i = 0; i < 2; ++i) {
    if (a[i].is(Kind::Literal)) continue;
    ast::IsNull test;
    TW_TRY(test.this_, c.copy(a[i]));
    test.not_ = true;
    known.push_back(Expression::make<Kind::IsNull>(std::move(test)));
  }
  std::vector<Expression> args = exprs(std::move(a[0]), std::move(a[1]));
  if (n == 3) {
    args.push_back(number(1));
    args.push_back(number(1));
    args.push_back(make_string_literal(""));
    args.push_back(std::move(a[2]));
  }
  Expression substr = call("REGEXP_SUBSTR", std::move(args));
  Expression empty = make_empty_string_literal();
  if (!known.empty()) {
    Expression all = std::move(known[0]);
    for (std::size_t i = 1; i < known.size(); ++i)
      all = make_binary<Kind::And>(std::move(all), std::move(known[i]));
    empty = case_when(std::move(all), std::move(empty), std::nullopt);
  }
  return make_coalesce(std::move(substr), std::move(empty));
}

Result<Expression> regexp_count_by_extract_all(Expression node, const NormalizationContext&) {
  if (arity(node) != 2) return node;
  return make_length(renamed(std::move(node), "REGEXP_EXTRACT_ALL"));
}

Result<Expression> nfc_normalize_as_normalize(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  ast::Normalize n;
  n.this_ = std::move(args_of(node)[0]);
  return Expression::make<Kind::Normalize>(std::move(n));
}

}  // namespace tarnwick::scalar
