// What every normalizer of one run shares: whether a construct that cannot
// keep its meaning is refused (strict) or passed as it was, the two
// dialects, and the budget that the nodes a rewrite copies are counted
// against.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"
#include "transforms/refusal.h"

namespace tarnwick {

// The AST-node budget of one run: rewrites that repeat an operand (a CASE
// that tests an array four times, XOR, the REGEXP_INSTR emulation) would let
// nested input grow exponentially after the parse's budget check ran, so
// every node they copy is counted here and the run fails with the budget's
// guard error once the count passes the limit. No limit: nothing is counted.
struct NormalizationBudget {
  std::optional<std::uint64_t> limit;
  std::uint64_t used = 0;
};

struct NormalizationContext {
  bool strict = false;
  DialectType source = DialectType::Generic;
  DialectType target = DialectType::Generic;
  NormalizationBudget* budget = nullptr;
  // Where a lenient run keeps the refusals it passed by (`decline`), so
  // that each is noted; none: they are not kept.
  std::vector<Refusal>* refusals = nullptr;

  bool same_pair() const { return source == target; }
  bool from(DialectSet set) const { return set.contains(source); }
  bool to(DialectSet set) const { return set.contains(target); }
  std::string target_name() const { return std::string(dialect_name(target)); }
  std::string source_name() const { return std::string(dialect_name(source)); }

  // A copy of `e` for a rewrite that uses it once more, its nodes counted
  // against the budget.
  Result<Expression> copy(const Expression& e) const;
};

// The refusal of a construct the target cannot be given: Unsupported with
// the feature sentence and the target's name.
Error refusal(const NormalizationContext& c, std::string feature);

// How a normalizer declines a construct it cannot rewrite safely: under
// strict the refusal, otherwise the node as it was, the refusal kept among
// the run's `refusals`, so that a statement with several such constructs
// names each.
Result<Expression> decline(Expression node, const NormalizationContext& c, std::string feature);

// The same for a rule that goes on below strict (to another form, or to
// the rows after it): the refusal under strict, success otherwise, the
// refusal kept.
Status declining(const NormalizationContext& c, std::string feature);
Status declining(const NormalizationContext& c, Error refusal);
// The same for the refusal of `construct`, a node kept as it is.
Status declining(const NormalizationContext& c, Error refusal, const Expression& construct);

}  // namespace tarnwick
