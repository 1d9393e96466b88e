// The write-side transform of Solr, where || is the logical OR: a `DPipe`
// becomes an `Or` of its operands.
#include "transforms/solr/transform.h"

#include <utility>

#include "expressions/nodes/properties.h"
#include "stack.h"
#include "transforms/pass_row.h"
#include "tree/build.h"

namespace tarnwick {

// Operands that are themselves `DPipe` nodes are rewritten here too, so the
// result holds no `DPipe` whichever order the walk reaches them in.
Result<Expression> transform_for_solr(Expression node) {
  auto* pipe = node.get_if<Kind::DPipe>();
  if (!pipe) return node;
  TW_TRY(Expression left, stack::grow_stack([&] { return transform_for_solr(std::move(pipe->this_)); }));
  TW_TRY(Expression right,
         stack::grow_stack([&] { return transform_for_solr(std::move(pipe->expression)); }));
  return make_or(std::move(left), std::move(right));
}

TW_PASS_ROW(transform_for_solr){
    .name = "transform_for_solr",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::Solr},  // the write side only: not when Solr is read
    .dialects = DialectSet{DialectType::Solr},
    .node = node_only<transform_for_solr>,
    .kinds = {Kind::DPipe},
};

}  // namespace tarnwick
