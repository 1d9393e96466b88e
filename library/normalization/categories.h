// The category normalizers the node driver hands a node to with a rule
// code. The operator normalizer is built (operators.h); the others keep
// their node until their rules land, and the statement pass keeps its
// statement.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialect_type.h"

#include "error.h"
#include "expressions/expression.h"
#include "normalization/context.h"
#include "normalization/routing.h"
#include "tree/kind_set.h"

namespace tarnwick {

// The name of the rule `route` reaches ("scalar.nvl2", "temporal.add_months",
// "operator.logical_xor").
std::string route_name(Route route);

// The names of the rules whose rows admit the pair `read` to `write`, each
// once, in the order the router tries them. A row with a further condition
// (argument count, a test of the node) is listed: it may run for the pair.
std::vector<std::string> normalization_rules_of_pair(DialectType read, DialectType write);

// Hands `node` to the normalizer of `route`; a route without category keeps it.
Result<Expression> run_route(Route route, Expression node, const NormalizationContext& c);

// The whole-statement step before the node pass, on the statement where it
// stands; it fails only where a CREATE TABLE option the target cannot keep
// is refused under strict.
// `edited` is set when a step that may edit the statement ran.
Status normalize_statement(Expression& statement, const NormalizationContext& c, bool& edited);
// What `normalize_statement` may edit for the pair of `c`, read from the
// same table of its steps: a statement whose kinds hold none of `kinds`,
// nor its forms in fields one of `forms` (`TreeFacts::forms`), comes back
// from it as it came (every statement may be edited where `any`).
struct StatementKinds {
  bool any = false;
  KindSet kinds = {};
  std::uint32_t forms = 0;
};
StatementKinds statement_kinds_of_pair(const NormalizationContext& c);
// The last step of every node no rule replaced: PostgreSQL interval
// arithmetic and the residual per-dialect rewrites. With `kept`, set when the
// node comes back as it was handed in.
Result<Expression> normalize_postgres_interval(Expression node, const NormalizationContext& c,
                                               bool* kept = nullptr);
// The kinds that last step may change for the pair; a node of another kind
// comes back from it as it was.
const KindSet& last_step_kinds(const NormalizationContext& c);
// Whether that last step may change `node` (or count it as edited), read
// without changing anything.
bool last_step_may_change(const Expression& node, const NormalizationContext& c);

}  // namespace tarnwick
