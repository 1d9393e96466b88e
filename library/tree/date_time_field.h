// The EXTRACT field of a date part, by the part name the date-part words
// give (tokens/date_part_words.h): YEAR, DAYOFWEEK, TIMEZONE_HOUR, ...
#pragma once

#include <optional>
#include <string_view>

#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

// The field of the part named `part`, or none for a part EXTRACT has no
// field of its own for.
std::optional<ast::DateTimeField> date_time_field_of_part(std::string_view part);

}  // namespace tarnwick
