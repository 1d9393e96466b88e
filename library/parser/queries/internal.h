// Small helpers shared by the query readers (not part of the parser's
// public surface).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"
#include "expressions/records_fwd.h"
#include "parser/core/core.h"
#include "parser/core/helpers.h"
#include "parser/core/parser.h"
#include "parser/expressions/expressions.h"
#include "parser/queries/query.h"
#include "parser/queries/query_records.h"

namespace tarnwick::parser_detail {

// The type of the token `offset` places after the current one, when there is
// such a token.
inline std::optional<TokenType> type_at(const Parser& p, std::size_t offset) {
  const Token* t = p.token_at_offset(offset);
  if (!t) return std::nullopt;
  return t->token_type;
}

// Calls `fn` with the shared fields of a Union / Intersect / Except record.
template <class E, class F>
decltype(auto) with_set_operation(E& e, F&& fn) {
  switch (e.kind()) {
    case Kind::Intersect:
      return fn(e.template get<Kind::Intersect>());
    case Kind::Except:
      return fn(e.template get<Kind::Except>());
    default:
      return fn(e.template get<Kind::Union>());
  }
}

// The display text of an expression as the tree's debug form gives it for
// the simple kinds (literal value, TRUE/FALSE, NULL, names, "*").
std::string display_text(const Expression& e);

}  // namespace tarnwick::parser_detail
