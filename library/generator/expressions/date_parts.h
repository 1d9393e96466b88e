// Date-part arguments of function calls ('day', day, dd, CAST('dd' AS
// VARCHAR)) and their canonical names, written as a keyword or a string.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

// True for the character types and custom VARCHAR / NVARCHAR names.
bool is_string_data_type(const ast::DataType& type);

// The unit text of a date-part argument, or none.
std::optional<std::string> date_part_unit_text(const Expression& e);
// DAY, HOUR, MINUTE, MONTH, QUARTER, SECOND, WEEK, YEAR, MILLISECOND,
// MICROSECOND for their spellings; any other text upper-cased.
std::string canonical_date_part(std::string_view unit);

// The canonical unit as a keyword; the argument itself when it holds no
// unit text, or when the unit is not one bare word.
Status write_date_part_keyword(Generator& g, const Expression& e);
// The canonical unit as a string literal; else the argument itself.
Status write_date_part_string(Generator& g, const Expression& e);
// A DATE literal as CAST('text' AS DATE); any other expression as it is.
Status generate_date_literal_as_cast(Generator& g, const Expression& e);

// MySQL's TIMESTAMPDIFF counts elapsed units in a way nothing verified maps
// to Vertica: such calls are refused.
Status check_vertica_timestampdiff(const Rec<Kind::Function>& call, std::optional<DialectType> dialect);

// INTERVAL <expression> [unit].
Status generate_interval_op(Generator& g, const Rec<Kind::IntervalOp>& node);

}  // namespace tarnwick
