// CAST, TRY_CAST, SAFE_CAST, CONVERT and the other cast-like kinds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

Status generate_cast(Generator& g, const Rec<Kind::Cast>& cast);
Status generate_try_cast(Generator& g, const Rec<Kind::TryCast>& cast);
Status generate_safe_cast(Generator& g, const Rec<Kind::SafeCast>& cast);
Status generate_convert(Generator& g, const Rec<Kind::Convert>& convert);
Status generate_json_cast(Generator& g, const Rec<Kind::JSONCast>& cast);
Status generate_to_double(Generator& g, const Rec<Kind::ToDouble>& node);
Status generate_cast_to_str_type(Generator& g, const Rec<Kind::CastToStrType>& node);

// The value of an integer literal, also under unary minus.
std::optional<std::int64_t> integer_literal_value(const Expression& e);
// CAST(TRUNC(x, s) AS DECIMAL(p, s)): a decimal conversion that truncates
// (the HANA decimal conversion, after `check_hana_to_decimal` accepted p, s).
Status write_truncating_decimal_cast(Generator& g, const Expression& value, std::uint32_t precision,
                                     std::uint32_t scale);
// "HH" not followed by 1 or 2 becomes "HH12".
std::string convert_cast_format_hours(std::string_view text);

}  // namespace tarnwick
