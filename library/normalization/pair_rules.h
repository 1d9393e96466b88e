// The pair rules: small rewrites of a node kept for one group of read and
// write dialects, tried by the node driver in table order before it routes
// the node to a category normalizer. One table holds them all; the rule
// listing spells a rule "pair.<name>".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"
#include "normalization/context.h"
#include "transforms/change_trace.h"
#include "tree/kind_set.h"

namespace tarnwick {

// The names of the pair rules whose rows admit the pair `read` to `write`
// ("pair.division_made_real"), in the order the driver tries them, before
// the routed rules. A row with a further condition (a kind, a test of the
// node) is listed: it may run for the pair.
std::vector<std::string> pair_rules_of_pair(DialectType read, DialectType write);

namespace norm {

// A rewrite that applies gives its replacement (or an error); nullopt lets
// the node pass on to the next rule.
using Rewrite = std::optional<Result<Expression>>;

// The first pair rule that admits the pair and the node's kind and gives a
// node. A rule that gives nothing leaves the node's kind as it was. `tried`
// is set when a rule was asked that may edit a node it gives nothing for.
// With a trace, the rule that gave a node is recorded.
Rewrite first_pair_rewrite(Expression& node, const NormalizationContext& c, bool& tried, ChangeTrace* trace);

// Whether a pair rule that admits the pair may give a node for `node`, read
// without changing anything.
bool pair_rule_may_apply(const Expression& node, const NormalizationContext& c);

// Which rules `pair_rule_kinds` counts of those that admit the pair: all;
// all but those that change only trees whose facts hold some kind or form
// (`PairRule::needs`, `PairRule::needs_forms`); all but the timestamp
// literal rule, which looks at literals of one form only.
enum class PairRuleKinds : std::uint8_t { All, NotNeedingFacts, ButTimestampLiteral };

// The kinds of node the pair rules counted by `which` look at for the pair.
KindSet pair_rule_kinds(const NormalizationContext& c, PairRuleKinds which = PairRuleKinds::All);

// What the pair rules that need kinds or forms of the tree and admit the
// pair and a node of `kind` need: the kinds, the forms, and whether there
// is such a rule.
struct RuleNeeds {
  KindSet kinds;
  std::uint32_t forms = 0;
  bool any = false;
};
RuleNeeds pair_rule_needs(const NormalizationContext& c, Kind kind);

}  // namespace norm
}  // namespace tarnwick
