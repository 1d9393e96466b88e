// Boolean normal form: a connector tree rewritten by the distributive law
// into conjunctive form (an AND of ORs of plain operands) or disjunctive
// form (an OR of ANDs), when an estimated cost stays within a budget.
// Parentheses are looked through; the connectors built carry no comments
// and no type.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "expressions/expression.h"

namespace tarnwick {

// The failure of a distribution that grew past the budget.
struct FormCostExceeded {
  std::int64_t cost = 0;
  std::int64_t max_cost = 0;
};

bool and_chain_has_or(const Expression& e);
bool or_chain_has_and(const Expression& e);
bool breaks_conjunctive_form(const Expression& e);
bool breaks_disjunctive_form(const Expression& e);

std::int64_t count_connectors(const Expression& e);
std::vector<std::int64_t> clause_lengths(const Expression& e, bool dnf, std::int64_t max_cost,
                                         std::int64_t depth);

Expression distribute_or_over_and(const Expression& e);
Expression distribute_and_over_or(const Expression& e);

// The tree in the asked form; a tree already in form, or too costly at the
// start, comes back unchanged. When the cost grows past the budget after
// some passes, the failure is set and the tree is the one given. The step
// gives no tree on failure.
struct NormalFormResult {
  std::optional<Expression> tree;
  std::optional<FormCostExceeded> failure;
};
NormalFormResult normalize_boolean_form(Expression e, bool dnf, std::int64_t max_cost);
NormalFormResult normalize_boolean_form_step(const Expression& e, bool dnf, std::int64_t max_cost);

}  // namespace tarnwick
