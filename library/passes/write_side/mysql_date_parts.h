// MySQL's one-argument date-part calls (YEAR(d), MONTH(d), ...) by kind,
// with the part each names; the write-side rows that spell them for other
// engines share this list.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "expressions/kinds.h"

namespace tarnwick {

inline constexpr std::array<std::pair<Kind, std::string_view>, 7> kMySqlDatePartCalls = {{
    {Kind::Year, "YEAR"},
    {Kind::Quarter, "QUARTER"},
    {Kind::Month, "MONTH"},
    {Kind::Day, "DAY"},
    {Kind::DayOfMonth, "DAYOFMONTH"},
    {Kind::DayOfYear, "DAYOFYEAR"},
    {Kind::Second, "SECOND"},
}};

}  // namespace tarnwick
