// The Vertica target's unit words: the unit of TIMESTAMPADD and
// TIMESTAMPDIFF written unquoted in upper case (day as DAY).
#include <utility>

#include "expressions/nodes/statements_operators_clauses.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/vertica/unquoted_names.h"

namespace tarnwick {

namespace {

using K = Kind;

Result<Expression> rewrite(Expression node) {
  auto& f = node.get<K::Function>();
  if (f.args.size() != 3) return node;
  const FoldedName name(f.name);
  if (name.view() == "TIMESTAMPADD" || name.view() == "TIMESTAMPDIFF") uppercase_unquoted_name(f.args[0]);
  return node;
}

}  // namespace

TW_PASS_ROW(vertica_unit_words){
    .name = "vertica_unit_words",
    .stage = Stage::DialectNodes,
    .step = 35,  // the dialect's number
    .action = Action::Node,
    .write = DialectSet{DialectType::Vertica},
    .dialects = DialectSet{DialectType::Vertica},
    .node = node_only<rewrite>,
    .kinds = {K::Function},
    .keeps_shape = true,
};

}  // namespace tarnwick
