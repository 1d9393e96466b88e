// T-SQL spellings of data types: the types T-SQL names differently become
// custom type names written as they stand (BIT, NUMERIC(p, s), VARCHAR(MAX),
// DATETIME2, UNIQUEIDENTIFIER); the Fabric mapping builds on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"

namespace tarnwick {

// The T-SQL form of a type, as a DataType node; never fails.
Result<Expression> tsql_map_data_type(ast::DataType type);
// The type T-SQL writes for `type` where it names it differently; nothing
// for a type T-SQL writes as it stands.
std::optional<ast::DataType> tsql_spelling_of_type(const ast::DataType& type);

// A custom type name read as base name and its first two numeric
// parameters: "NUMERIC(10,2)" gives NUMERIC, 10 and 2. A parameter is an
// unsigned 32-bit number with an optional leading "+" and no blanks.
struct TypeNameParameters {
  std::string_view base;
  std::optional<std::uint32_t> first;
  std::optional<std::uint32_t> second;
};
TypeNameParameters split_type_name_parameters(std::string_view text);

}  // namespace tarnwick
