// The action table of a rule category: one row per action, in the order of
// the category's action enum, each with its name (as the pair's list of
// rules and the messages spell it), its routine and the node kinds it
// takes. An action finds its row by index, so the table is checked to stand
// in that order; the routing rows' codes are checked (by test) to name a row.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "error.h"
#include "expressions/expression.h"
#include "normalization/context.h"
#include "tree/kind_set.h"

namespace tarnwick::norm {

using ActionRoutine = Result<Expression> (*)(Expression node, const NormalizationContext& c);

template <class Action>
struct ActionRow {
  Action action;
  std::string_view name;
  ActionRoutine routine;
  // The kinds the action takes (empty: any node). A node of another kind
  // comes back unchanged, or, for an action whose routing rows never hand
  // it one, is the Internal error `invariant` (a broken router).
  KindSet kinds = {};
  const char* invariant = nullptr;
};

// Whether row i is the row of action i.
template <class Action, std::size_t N>
constexpr bool actions_in_order(const std::array<ActionRow<Action>, N>& rows) {
  for (std::size_t i = 0; i < N; ++i) {
    if (static_cast<std::size_t>(rows[i].action) != i) return false;
  }
  return true;
}

// Runs the routine of `action` on a node of a kind it takes; an action past
// the table leaves the node.
template <class Action, std::size_t N>
Result<Expression> run_action(const std::array<ActionRow<Action>, N>& rows, Action action, Expression node,
                              const NormalizationContext& c) {
  const auto index = static_cast<std::size_t>(action);
  if (index >= N) return node;
  const ActionRow<Action>& row = rows[index];
  if (!row.kinds.empty() && !row.kinds.has(node.kind())) {
    if (row.invariant != nullptr) return Error::internal(row.invariant);
    return node;
  }
  return row.routine(std::move(node), c);
}

// The name of `action`, empty past the table.
template <class Action, std::size_t N>
constexpr std::string_view action_name(const std::array<ActionRow<Action>, N>& rows, Action action) {
  const auto index = static_cast<std::size_t>(action);
  return index < N ? rows[index].name : std::string_view();
}

}  // namespace tarnwick::norm
