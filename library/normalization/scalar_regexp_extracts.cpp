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
#include <cstddef>
#include <string>
#include <utility>

#include "expressions/nodes/regex_functions.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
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
      return decline(std::move(node), c,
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

}  // namespace tarnwick::scalar
