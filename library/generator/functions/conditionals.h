// CASE and the conditional functions: IF under its per-target forms, NVL,
// NVL2, NULLIF, DECODE and EQUAL_NULL.
#pragma once

#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

// CASE [x] WHEN .. THEN .. [ELSE ..] END, over several lines when pretty
// printing is on and the one-line pieces exceed the line width.
Status generate_case(Generator& g, const Rec<Kind::Case>& node);
Status generate_if_func(Generator& g, const Rec<Kind::IfFunc>& node);
Status generate_nvl(Generator& g, const Rec<Kind::Nvl>& node);
Status generate_nvl2(Generator& g, const Rec<Kind::Nvl2>& node);
Status generate_nullif(Generator& g, const Rec<Kind::Nullif>& node);
Status generate_decode(Generator& g, const Rec<Kind::Decode>& node);
Status generate_decode_case(Generator& g, const Rec<Kind::DecodeCase>& node);
Status generate_equal_null(Generator& g, const Rec<Kind::EqualNull>& node);

}  // namespace tarnwick
