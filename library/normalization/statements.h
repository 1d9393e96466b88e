// Whole statements between dialects: T-SQL's SELECT ... INTO and #temporary
// names, VALUES bodies of common table expressions, CREATE VIEW column lists
// for Trino, and the statement rules of the node pass (temporary-table
// prefixes, CREATE TABLE ... LIKE).
#pragma once

#include <cstdint>

#include "error.h"
#include "expressions/expression.h"
#include "normalization/context.h"
#include "normalization/routing.h"

namespace tarnwick {

enum class StatementRule : std::uint8_t {
  SetVariableKind,
  ValuesColumnAliases,
  UnqualifiedRenameTarget,
  StripTempTablePrefix,
  ReservoirSample,
  DropColumnComments,
  RenameTableProcedure,
  StraightJoinColumn,
  BareSampleSize,
  LikeAsSelectLimitZero,
  LikeSelectTopZeroInto,
  LikeAsSourceTable,
};

// The statement rule of a table or statement node for the dialect pair;
// none when no rule applies.
Route route_statement_rule(const Expression& node, const NormalizationContext& c);

// The node rewritten by `rule`; a node of a kind the rule does not take
// comes back unchanged.
Result<Expression> apply_statement_rule(StatementRule rule, Expression node, const NormalizationContext& c);

}  // namespace tarnwick
