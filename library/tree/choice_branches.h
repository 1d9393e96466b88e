// Whether a choice gives a value of one kind, asked of its branches: the
// arguments of COALESCE, or the results and ELSE of CASE. The choice shows
// the kind where every branch shows it or is NULL and one branch is no NULL.
#pragma once

#include <optional>

#include "expressions/nodes/common/var_arg_func.h"
#include "expressions/nodes/operators_clauses.h"

namespace tarnwick {

// `shows_or_null` answers for one branch (a NULL counts). No answer where
// the node is no COALESCE or CASE.
template <class ShowsOrNull>
std::optional<bool> choice_branches_show(const Expression& e, ShowsOrNull shows_or_null) {
  if (const auto* coalesce = e.get_if<Kind::Coalesce>()) {
    bool any = false;
    for (const Expression& x : coalesce->expressions) {
      if (!shows_or_null(x)) return false;
      any = any || !x.is(Kind::Null);
    }
    return any;
  }
  if (const auto* choice = e.get_if<Kind::Case>()) {
    bool any = false;
    for (const auto& [when, then] : choice->whens) {
      if (!shows_or_null(then)) return false;
      any = any || !then.is(Kind::Null);
    }
    if (choice->else_ && !shows_or_null(*choice->else_)) return false;
    return any || (choice->else_ && !choice->else_->is(Kind::Null));
  }
  return std::nullopt;
}

}  // namespace tarnwick
