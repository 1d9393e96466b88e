// The check that a stage of the transpile left no slot empty. A rewrite
// that moves a child out of its slot and does not put a node back leaves a
// `Null` there (the state of a moved-from expression): a join whose source
// is gone, a FROM item that is no table any more. The check counts the
// `Null` nodes that stand in a field of a record nested in a node (a join's
// source, a FROM item, a WHERE condition), found through the generated
// child walk with its field paths; a NULL that the statement holds as a
// value stands in a node's own operand slot (an operator's, a function's, a
// CASE branch) and is not counted.
//
// The driver runs it around each stage in builds with assertions on
// (NDEBUG unset): a stage after which the count rose fails the transpile
// with an internal error naming the stage and the slot. Release builds do
// not run it.
#pragma once

#include <cstddef>
#include <string>

#include "expressions/expression.h"

namespace tarnwick {

struct EmptySlots {
  std::size_t count = 0;
  std::string first;  // the path of the first one, from its node ("Select joins[0].this")
};

EmptySlots empty_nested_slots(const Expression& statement);

}  // namespace tarnwick
