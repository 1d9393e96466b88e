// Parsing texts into points in time and turning epoch numbers into
// timestamps, in each target's functions and format notation.
#pragma once

#include <string>
#include <string_view>

#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

Status generate_str_to_time(Generator& g, const Rec<Kind::StrToTime>& node);
Status generate_str_to_unix(Generator& g, const Rec<Kind::StrToUnix>& node);
Status generate_unix_to_time(Generator& g, const Rec<Kind::UnixToTime>& node);
// A text parsed into a date: CONVERT with a style for T-SQL, each other
// target's parse function and format notation.
Status generate_str_to_date(Generator& g, const Rec<Kind::StrToDate>& node);
// A %-notation format in the template notation of TO_DATE ("%Y-%m-%d" gives
// "YYYY-MM-DD", "%-d" gives "FMDD"); unknown codes keep their "%".
std::string convert_strftime_to_parse_format(std::string_view format);

}  // namespace tarnwick
