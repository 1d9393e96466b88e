// Casts that mean the same in the target: Spark's lenient CAST as TRY_CAST,
// PostgreSQL's rounding of a float cast to an integer, DATETIME where the
// target's TIMESTAMP means another thing, CAST ... FORMAT as a parse call,
// MySQL's SIGNED and UNSIGNED as the target's 64-bit integers, and the type
// spellings that differ between engines.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"
#include "normalization/context.h"
#include "normalization/node_rows.h"

namespace tarnwick {

enum class TypeAction : std::uint8_t {
  DropCast,
  RoundFloatToInt,
  TimestampToDatetime,
  DateTruncKeepType,
  CastFormatToParse,
  LenientCastToTryCast,
  DropTimeZone,
  BitwiseAggIntArgument,
  TimestampToNtz,
  DuckdbDecimalDefault,
  DatePartOfStringLiteral,
  CharToText,
  CharToString,
  TimestampTzToTimestampCall,
  IntegerCastWords,
  BitwiseAggRoundedOperand,
  BytesOfHexText,
  BitwiseAggOperandByDecimal,
  UnsizedTextLength,
  NationalTextType,
  SqliteNumericAsNumber,
  SqliteTextNumberPrefix,
};

// The rows of the type actions: casts (`Cast`, `SafeCast`) whose type
// differs between the pair, and the nodes whose result or argument type does
// (DATE_TRUNC's result for DuckDB, DuckDB's bitwise aggregates, date parts of
// a string for targets that want a date); in the order they are tried.
std::span<const norm::NodeRow> type_rows();

// The action's name as the planned rules and messages spell it
// ("type.drop_cast").
std::string_view type_action_name(TypeAction action);

// The node rewritten by `action`; a node of a kind the action does not take
// comes back unchanged.
Result<Expression> normalize_data_type(TypeAction action, Expression node, const NormalizationContext& c);

// The DATETIME type (DATETIME(6), DATETIME) that keeps the fraction of a
// second the source's timestamp type `to` keeps, as the target spells it.
std::string datetime_keeping_fraction(const ast::DataType& to, const NormalizationContext& c);

bool is_floating_type(const ast::DataType& type);
// Whether the cast's operand is floating and its type an integer.
bool is_float_to_int_cast(const Expression& cast);
// Char and VarChar (also inside a struct) as STRING.
ast::DataType char_types_to_string(ast::DataType type);
bool data_type_has_character_type(const ast::DataType& type);

}  // namespace tarnwick
