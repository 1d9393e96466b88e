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
  // Where a lenient run keeps the refusals it passed by (`refuse`), so
  // that each is noted; none: they are not kept.
  std::vector<Refusal>* refusals = nullptr;
  // Where a lenient run that keeps no refusals (under ignore) keeps those
  // about one node all the same, for their words alone: the generator
  // writes the construct's comment in them. The rules' choices do not
  // depend on it.
  std::vector<Refusal>* worded = nullptr;
  // Set for the nodes a rule builds and normalizes (`normalize_node`), which
  // are no construct of the source's as read.
  bool built = false;

  bool same_pair() const { return source == target; }
  bool from(DialectSet set) const { return set.contains(source); }
  bool to(DialectSet set) const { return set.contains(target); }
  std::string target_name() const { return std::string(dialect_name(target)); }
  std::string source_name() const { return std::string(dialect_name(source)); }

  // A copy of `e` for a rewrite that uses it once more, its nodes counted
  // against the budget.
  Result<Expression> copy(const Expression& e) const;
};

}  // namespace tarnwick
