// Parsing texts into points in time and turning epoch numbers into
// timestamps, in each target's functions and format notation.
#pragma once

#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

Status generate_str_to_time(Generator& g, const Rec<Kind::StrToTime>& node);
Status generate_str_to_unix(Generator& g, const Rec<Kind::StrToUnix>& node);
Status generate_unix_to_time(Generator& g, const Rec<Kind::UnixToTime>& node);

}  // namespace tarnwick
