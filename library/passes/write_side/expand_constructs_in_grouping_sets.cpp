// A CUBE or ROLLUP among the sets of GROUPING SETS, written for a target
// whose GROUPING SETS lists plain sets only (Trino's): the list of the sets
// they stand for, in their place:
//   GROUP BY GROUPING SETS (a, ROLLUP (b, c))
//     -> GROUP BY GROUPING SETS ((a), (b, c), (b), ())
// Past the bound of the expansion the statement is reported.
#include <algorithm>
#include <utility>
#include <vector>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/operators_clauses.h"
#include "text.h"
#include "transforms/grouping/grouping_sets.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

using D = DialectType;
using K = Kind;

// The sets of a GROUPING SETS element, node or call so named.
const std::vector<Expression>* listed_sets(const Expression& node) {
  if (const auto* sets = node.get_if<K::GroupingSets>()) return &sets->expressions;
  const auto* f = node.get_if<K::Function>();
  if (f && !f->quoted && word_equal(f->name, "GROUPING SETS")) return &f->args;
  return nullptr;
}

Result<Expression> expand_nested(Expression node, const StatementContext& c) {
  const std::vector<Expression>* listed = listed_sets(node);
  if (listed == nullptr) return untouched(std::move(node));
  const std::vector<Expression>& items = *listed;
  if (std::none_of(items.begin(), items.end(), [](const Expression& e) { return is_grouping_construct(e); }))
    return untouched(std::move(node));
  TW_TRY(GroupingSetList sets, expand_grouping_sets(items, c.write_kind()));
  return grouping_sets_call(std::move(sets));
}

}  // namespace

TW_PASS_ROW(expand_constructs_in_grouping_sets){
    .name = "expand_constructs_in_grouping_sets",
    .stage = Stage::WriteSide,
    .after = {"rewrite_postgres_functions",
              "a call's own rewrite comes first; the sets are plain items then"},
    .action = Action::Node,
    .write = DialectSet{D::Trino, D::Presto, D::Athena, D::Dune},
    .node = expand_nested,
    .kinds = {K::GroupingSets, K::Function},
};

}  // namespace tarnwick
