// Whole statements between dialects: T-SQL's SELECT ... INTO and #temporary
// names, VALUES bodies of common table expressions, CREATE VIEW column lists
// for Trino, and the statement rules of the node pass (temporary-table
// prefixes, CREATE TABLE ... LIKE).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "error.h"
#include "expressions/expression.h"
#include "normalization/context.h"
#include "normalization/node_rows.h"

namespace tarnwick {

enum class StatementRule : std::uint8_t {
  SetVariableKind,
  ValuesColumnAliases,
  StripTempTablePrefix,
  ReservoirSample,
  DropColumnComments,
  StraightJoinColumn,
  BareSampleSize,
  LikeAsSelectLimitZero,
  LikeSelectTopZeroInto,
  LikeAsSourceTable,
  IgnoreAsDoNothing,
  ReplaceAsInsertOrReplace,
  ConflictAsDuplicateKey,
  DuplicateKeyAsConflict,
};

// The rows of the statement rules (tables, statements, a VALUES subquery,
// a column named STRAIGHT_JOIN).
std::span<const norm::NodeRow> statement_rows();

// The rule's name as the planned rules and messages spell it
// ("statement.strip_temp_table_prefix").
std::string_view statement_rule_name(StatementRule rule);

// The node rewritten by `rule`; a node of a kind the rule does not take
// comes back unchanged.
Result<Expression> apply_statement_rule(StatementRule rule, Expression node, const NormalizationContext& c);

}  // namespace tarnwick
