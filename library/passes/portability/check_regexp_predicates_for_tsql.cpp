// Regular-expression predicates of PostgreSQL-family sources that T-SQL and
// Fabric cannot express; checked before any rewrite, under raise and
// immediate. The normalization writes a match whose pattern LIKE can read
// as PATINDEX (and refuses the other matches itself) and a SIMILAR TO
// without regular-expression operators as LIKE: the check refuses only
// what neither reaches.
#include <string>

#include "expressions/nodes/operators_clauses.h"
#include "normalization/helpers.h"
#include "passes/check_support.h"
#include "passes/checks.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using K = Kind;

// REGEXP_LIKE(x, p) called by name, whose literal pattern LIKE can read:
// the normalization writes it as PATINDEX.
bool patindex_reads(const Expression& node) {
  const auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() != 2) return false;
  const std::string* pattern = plain_string_text(f->args[1]);
  return pattern && regex_as_like_contains(*pattern).has_value();
}

Status check_row(const Expression& statement, const StatementContext& c, const TranspileOptions&) {
  return check_regexp_predicates_for_tsql(statement, c.write_kind());
}

}  // namespace

Status check_regexp_predicates_for_tsql(const Expression& statement, DialectType write) {
  return first_refusal(statement, [&](const Expression& node) -> Status {
    const Kind k = node.kind();
    const bool refused = k == K::SimilarTo
                             ? !similar_to_pattern_is_like_safe(node)
                             : (is_named(node, "regexp_like") && !patindex_reads(node)) ||
                                   is_named(node, "REGEXP_I_LIKE") || is_named(node, "REGEXP_ILIKE");
    if (refused) return refuse("regular expression predicates", write);
    return {};
  });
}

TW_PASS_ROW(check_regexp_predicates_for_tsql){
    .name = "check_regexp_predicates_for_tsql",
    .stage = Stage::Portability,
    .action = Action::Check,
    .read = kPostgresFamily,
    .write = kTsqlFamily,
    .least_level = ErrorLevel::Raise,
    .check = check_row,
    .kinds = {K::SimilarTo, K::Function, K::AggregateFunction},
};

}  // namespace tarnwick
