// Regular-expression predicates of PostgreSQL-family sources, which T-SQL
// and Fabric cannot express; checked before any rewrite, under raise and
// immediate.
#include "expressions/records_fwd.h"
#include "passes/check_support.h"
#include "passes/checks.h"
#include "passes/context.h"
#include "passes/dialect_groups.h"
#include "transforms/pass_row.h"

namespace tarnwick {

namespace {

using K = Kind;

Status check_row(const Expression& statement, const StatementContext& c) {
  return check_regexp_predicates_for_tsql(statement, c.write_kind());
}

}  // namespace

Status check_regexp_predicates_for_tsql(const Expression& statement, DialectType write) {
  return first_refusal(statement, [&](const Expression& node) -> Status {
    const Kind k = node.kind();
    if (k == K::RegexpLike || k == K::SimilarTo || k == K::RegexpILike || is_named(node, "regexp_like") ||
        is_named(node, "REGEXP_I_LIKE") || is_named(node, "REGEXP_ILIKE")) {
      return refuse("regular expression predicates", write);
    }
    return {};
  });
}

TW_PASS_ROW(check_regexp_predicates_for_tsql){
    .name = "check_regexp_predicates_for_tsql",
    .stage = Stage::Portability,
    .step = 70,
    .action = Action::Check,
    .read = kPostgresFamily,
    .write = kTsqlFamily,
    .least_level = ErrorLevel::Raise,
    .check = check_row,
    .kinds = {K::RegexpLike, K::SimilarTo, K::RegexpILike, K::Function, K::AggregateFunction},
};

}  // namespace tarnwick
