// Cross-dialect normalization: a parsed statement rewritten so that, written
// for the target dialect, it means what the source text meant in the
// source dialect, or a failure (`Unsupported`) where that cannot be kept.
// It runs for every dialect pair, also between equal dialects.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"
#include "normalization/context.h"
#include "transforms/change_trace.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "tree/budget.h"

namespace tarnwick {

// The whole tree: the HANA DUMMY rewrite (read as HANA, written as another
// dialect), the statement pass, then `normalize_node` bottom-up over every
// node through the transform engine. `node_budget` is the AST-node limit the
// nodes copied by the rewrites are counted against (none: not counted).
// With `edited`, set to false only when the tree comes back as it came.
// With `trace`, the rules that rewrote a node are added to its `rules`.
// With `held`, the known facts of the tree (its kinds, those below its root
// and the forms of its literals): a tree that holds none the pair may
// change is not read node by node, nor below its root where only the root
// may hold such a node. With
// `same_nodes`, set where the tree comes back with the very nodes it came
// with (the same kinds in the same places), only flags of its records
// changed, so that what was known of its shape still holds. With
// `refusals`, a lenient run keeps there the refusals of the rules that
// `decline` a construct; with `worded` (and no `refusals`), those about one
// node, for their words (`NormalizationContext::worded`). With `said`, a change that says nothing: where
// `held` was known and the tree was walked node by node, set to what the
// rewrites did to those facts (`FactsChange`: the kinds they brought in,
// the forms and call names of the nodes they handed back, and at most how
// many nodes and levels they added); left as it is elsewhere, and where
// that is not worth telling.
Result<Expression> normalize_between_dialects(Expression tree, DialectType source, DialectType target,
                                              bool strict,
                                              std::optional<std::uint64_t> node_budget = std::nullopt,
                                              bool* edited = nullptr, ChangeTrace* trace = nullptr,
                                              const TreeFacts* held = nullptr, bool* same_nodes = nullptr,
                                              std::vector<Refusal>* refusals = nullptr,
                                              FactsChange* said = nullptr);
// The same on the tree where it stands. On a failure the tree is left as
// the failed step left it, to be dropped with the failure.
Status normalize_in_place(Expression& tree, DialectType source, DialectType target, bool strict,
                          std::optional<std::uint64_t> node_budget, bool* edited, ChangeTrace* trace,
                          const TreeFacts* held, bool* same_nodes, std::vector<Refusal>* refusals,
                          FactsChange* said, std::vector<Refusal>* worded = nullptr);

// What the normalization can have work on for the pair `source` to
// `target`: a statement whose known facts show none of it comes back from
// `normalize_in_place` as it came (as the facts handed there decide).
PairWork normalization_work_of_pair(DialectType source, DialectType target);
// One node whose children are normalized: the first rule that applies gives
// its replacement, which is not normalized again.
Result<Expression> normalize_node(Expression node, const NormalizationContext& c);
// As `normalize_node`, for the node a rule reads the source's own construct
// as: it is not marked built, so the rules for the source's constructs
// hold for it.
Result<Expression> normalize_node_as_read(Expression node, const NormalizationContext& c);

}  // namespace tarnwick
