// The state of a measuring walk: nodes and greatest depth of a tree, checked
// against a node and a depth limit as the walk goes.
//
// Each kind's row of the kind table (`KindOps::measure`) walks the children
// of its record straight from the record's field list, in slot order,
// without gathering them into a list first: each child is counted where it
// is met, and its own children walked from its row in turn. A connector
// chain's links and the stack checks go back to the walk (tree/budget.cpp).
#pragma once

#include <cstdint>

#include "expressions/expression.h"
#include "expressions/kind_ops.h"

namespace tarnwick::detail {

struct MeasureState {
  // What the walk does with a node of a kind, once counted.
  enum Form : std::uint8_t {
    kInner = 0,      // walks its children from its record
    kLeaf = 1,       // never has children
    kConnector = 2,  // an And / Or, whose chain may keep its depth
  };
  // The walk checks that the stack has room every this many levels of
  // calls, not at every node: the frames of so many levels are far below
  // the room that check leaves.
  static constexpr std::uint32_t kLevelsPerStackCheck = 32;

  std::uint64_t nodes = 0;
  std::uint64_t depth = 0;
  std::uint64_t node_limit = 0;
  std::uint64_t depth_limit = 0;
  // Per kind, its `Form`.
  const std::uint8_t* forms = nullptr;
  // The walk of a node already counted at depth `d`, `level` calls deep, for
  // a connector and at a stack check: false once a limit is passed.
  bool (*rest)(MeasureState&, const Expression&, std::uint64_t d, std::uint32_t level) = nullptr;

  // Counts a node at depth `d`: false once a limit is passed.
  bool count(std::uint64_t d) {
    ++nodes;
    if (d > depth) depth = d;
    return nodes <= node_limit && depth <= depth_limit;
  }
  // A child at depth `d`, `level` calls deep.
  bool child(const Expression& e, std::uint64_t d, std::uint32_t level) {
    if (!count(d)) return false;
    const std::uint8_t form = forms[static_cast<std::size_t>(e.kind())];
    if (form == kLeaf) return true;
    if (form == kConnector || level % kLevelsPerStackCheck == 0) return rest(*this, e, d, level);
    return children(e, d, level);
  }
  // The children of a node at depth `d`, from its kind's row.
  bool children(const Expression& e, std::uint64_t d, std::uint32_t level) {
    const void* payload = e.payload();
    return !payload || kKindOps[static_cast<std::size_t>(e.kind())]->measure(payload, *this, d, level);
  }
  // The levels below a node that the data types nested in it add (a
  // STRUCT<a STRUCT<b INT>> nests three types deep in one node: two levels
  // below the node; a flat type adds none), found before its children are
  // walked: false once the depth limit is passed.
  bool add_type_levels(std::uint64_t d, std::uint64_t deepest) {
    if (deepest <= 1) return true;
    if (d + deepest - 1 > depth) depth = d + deepest - 1;
    return depth <= depth_limit;
  }
};

}  // namespace tarnwick::detail
