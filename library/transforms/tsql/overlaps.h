// (s1, e1) OVERLAPS (s2, e2) for targets without OVERLAPS, as comparisons
// of the bounds of the two periods.
#pragma once

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

// An OVERLAPS with two bounds on each side becomes, with S1 / T1 the lesser
// and greater bound of the first period and S2 / T2 those of the second
// (CASE forms, so a pair written end-first gives the same answer):
//   (S1 = S2 OR (S1 > S2 AND S1 < T2) OR (S2 > S1 AND S2 < T1))
// The periods are half-open, as OVERLAPS defines them: two periods that
// only touch do not overlap, and a period of one instant overlaps a period
// that starts with it or holds it. A bound that is NULL (not a literal)
// takes the period's other bound, so the period is one instant. Any other
// node comes back unchanged.
Expression overlaps_callback(Expression node);

}  // namespace tarnwick
